// Posted VAT documents for the journal tests: a document with its postings through the
// fixture's helper, and its VAT journal row (and deal lines) through the journal procedures.
#pragma once

#include "DDSTables.h"
#include "Database.h"
#include "FbFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace vattest {

struct DealLine
{
    int oper = 0;
    double suma = 0, dds = 0;
};

struct VatDoc
{
    mirt::test::DocSpec doc;
    bool journal = true; // a journal row is written
    int sdelka = 0;
    QString dan, bul, name, pred;
    double suma = 0, dds = 0;
    QList<DealLine> lines;
    int docStatus = 0;
};

// A posting debit `dt` / credit `kt` of the amount, without analytics.
inline mirt::test::Posting Post(const QString &dt, const QString &kt, double suma)
{
    mirt::test::Posting p;
    p.dt.smet = dt;
    p.kt.smet = kt;
    p.suma = suma;
    return p;
}

// Writes the document and its journal row; the DOC key, 0 on failure (error set).
inline int PostVatDoc(mirt::db::Database &db, const VatDoc &d, QString *error)
{
    mirt::db::WriteGuard g(db.IBTrans());
    const int key = mirt::test::postDocument(db, d.doc, error);
    if (!key)
        return 0;
    if (d.journal) {
        QSqlQuery q = db.query();
        if (!db.exec(q,
                     "EXECUTE PROCEDURE UPDATE_DNEV(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {d.doc.year, d.doc.month, key, d.sdelka, d.dan, d.bul, d.name, d.pred, d.suma,
                      d.dds, 0.0, d.docStatus, d.doc.type, d.doc.numb, d.doc.date, d.doc.arc,
                      d.doc.arcn})) {
            *error = db.lastError();
            return 0;
        }
        for (const DealLine &l : d.lines) {
            QSqlQuery ql = db.query();
            if (!db.exec(ql, "EXECUTE PROCEDURE UPDATE_DNEVDDS(?, ?, ?, ?, ?, ?)",
                         {d.doc.year, d.doc.month, key, l.oper, l.suma, l.dds})) {
                *error = db.lastError();
                return 0;
            }
        }
    }
    if (!g.commit()) {
        *error = g.lastError();
        return 0;
    }
    return key;
}

inline mirt::test::DocSpec Spec(const QString &type, const QString &numb, QDate date,
                                const QString &arc, const QString &arcn,
                                QList<mirt::test::Posting> postings = {})
{
    mirt::test::DocSpec s;
    s.year = date.year();
    s.month = date.month();
    s.type = type;
    s.numb = numb;
    s.date = date;
    s.arc = arc;
    s.arcn = arcn;
    s.text = type + " " + numb;
    s.postings = std::move(postings);
    return s;
}

// The fixture of the VAT journal tests: one database per suite with the small chart, the VAT
// operations checked and the suite's documents posted with their journal rows.
template <class Suite>
class VatLedgerSuite : public ::testing::Test
{
protected:
    static void SetUpLedger(const QList<VatDoc> &docs = {})
    {
        fb = new mirt::test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << fb->error().toStdString();
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << error.toStdString();
        QStringList warnings;
        ASSERT_TRUE(mirt::CheckDDSOper(fb->db(), &warnings)) << warnings.join("\n").toStdString();
        for (const VatDoc &d : docs)
            ASSERT_TRUE(PostVatDoc(fb->db(), d, &error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }

    static inline mirt::test::FbDatabase *fb = nullptr;
};

} // namespace vattest
