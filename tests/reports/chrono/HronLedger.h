// The fixture of the chronological statements' tests: a suite database with the small chart
// and the suite's documents, plain postings, and March 2024 as the period.
#pragma once

#include "Hron1.h"

#include "Database.h"
#include "DosText.h"
#include "SmallChartSuite.h"

#include <QSqlQuery>

namespace mirt::test {

// Debit `dt`, credit `kt`; 302 on object 1 and 401 on contractor 1.
inline Posting P(const char *dt, const char *kt, double suma)
{
    Posting p;
    p.dt.smet = dt;
    p.kt.smet = kt;
    if (p.dt.smet == "302")
        p.dt.anal = {"1"};
    if (p.kt.smet == "401")
        p.kt.anal = {"1"};
    p.suma = suma;
    return p;
}

template <class Suite>
class HronLedgerSuite : public SmallChartSuite<Suite>
{
protected:
    using Base = SmallChartSuite<Suite>;

    // The NOM rows (their five values each) and the documents, committed; the documents' keys
    // in their order.
    static void PostDocs(const QList<DocSpec> &docs, const QList<QVariantList> &nomRows = {},
                         QList<int> *keys = nullptr)
    {
        mirt::db::Database &d = Base::db();
        mirt::db::WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        for (const QVariantList &row : nomRows)
            ASSERT_TRUE(d.exec(q, "INSERT INTO NOM VALUES (?, ?, ?, ?, ?)", row))
                << d.lastError().toStdString();
        QString err;
        for (const DocSpec &doc : docs) {
            const int key = postDocument(d, doc, &err);
            ASSERT_GT(key, 0) << err.toStdString();
            if (keys)
                *keys << key;
        }
        ASSERT_TRUE(g.commit());
    }

    static chrono::HronState March()
    {
        chrono::HronState st;
        st.period = {true, 2024, 3, 3, {}, {}};
        return st;
    }
};

} // namespace mirt::test
