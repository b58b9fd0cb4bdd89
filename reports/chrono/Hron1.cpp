#include "Hron1.h"

#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "WorkDb.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace mirt::chrono {
namespace {

struct ColDef
{
    const char *expr;  // select expression
    const char *group; // GROUP BY / ORDER BY expression; empty: not grouped
    int width;         // 0: the caption's length
    char align;
};

// Index 0 the accounting date, 1..8 the fields, 9 the document text.
const ColDef kCols[] = {
    {"DOC_ACCDATE AS \"Осчетоводен\"", "DOC_ACCDATE", 0, 'L'},
    {"NOM_NAME AS \"Документ\"", "NOM_NAME", 0, 'L'},
    {"DOC_NUMB AS \"Номер\"", "DOC_NUMB", 0, 'L'},
    {"DOC_DATE AS \"Дата\"", "DOC_DATE", 0, 'L'},
    {"DOC_ARC AS \"Архив\"", "DOC_ARC", 0, 'L'},
    {"DOC_ARCN AS \"Арх.номер\"", "DOC_ARCN", 0, 'L'},
    {"CONT_DTSMET AS \"Дт сметка\"", "CONT_DTSMET", 0, 'L'},
    {"CONT_KTSMET AS \"Кт сметка\"", "CONT_KTSMET", 0, 'L'},
    {"SUM(CONT_SUMA) AS \"Стойност\"", "", 0, 'R'},
    {"DOC_TEXT", "DOC_TEXT", 60, 'L'},
};

Hron1Column Column(int i)
{
    const ColDef &d = kCols[i];
    Hron1Column c;
    c.expr = QString::fromUtf8(d.expr);
    const int as = c.expr.indexOf(QStringLiteral(" AS "));
    c.caption = i == 9 ? QStringLiteral("Описание на документа")
                       : Trim(ReplaceChr(c.expr.mid(as + 4), '"', ' '));
    c.width = d.width > 0 ? d.width : int(c.caption.size());
    c.align = QChar(d.align);
    return c;
}

QString CellText(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

} // namespace

QString NoColumnsMessage()
{
    return QStringLiteral("ВНИМАНИЕ! Не е избрано нито едно поле за справката. Маркирайте поне "
                          "едно поле и опитайте отново.");
}

bool ComposeHron1(const HronState &st, const NumSort &ns, TCondBuilder &cond, Hron1Sql *out,
                  QString *error)
{
    *out = {};
    QList<int> cols; // indexes into kCols
    if (!st.period.byMonths)
        cols << 0;
    bool numb = false;
    for (int r = 0; r < FieldCount; ++r) {
        const int f = st.order[r];
        if (f < 1 || f > FieldCount || !st.marked[r])
            continue;
        cols << f;
        numb = numb || f == FldNumb;
    }
    if (numb)
        cols << 9;
    if (cols.isEmpty()) {
        if (error)
            *error = NoColumnsMessage();
        return false;
    }

    SqlText &sql = out->sql;
    for (int i = 0; i < cols.size(); ++i) {
        const Hron1Column c = Column(cols[i]);
        sql.add((i == 0 ? QStringLiteral("SELECT ") : QStringLiteral(",")) + c.expr);
        out->cols << c;
    }
    sql.add(QStringLiteral("FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY INNER JOIN NOM ON "
                           "NDEF_CODE=2 AND DOC_TYPE=NOM_CODE"));
    sql.addCond(QStringLiteral("WHERE "), PeriodCond(st.period));
    if (!cond.FilterBlock(st.filters, st.logGroup, &sql)) {
        if (error)
            *error = cond.error();
        return false;
    }

    QStringList group, order;
    for (int i : cols) {
        const QString g = QString::fromLatin1(kCols[i].group);
        if (g.isEmpty())
            continue;
        group << g;
        if (i != 9)
            order << SortKey(g, ns);
    }
    for (int i = 0; i < group.size(); ++i)
        sql.add((i == 0 ? QStringLiteral("GROUP BY ") : QStringLiteral(",")) + group[i]);
    for (int i = 0; i < order.size(); ++i)
        sql.add((i == 0 ? QStringLiteral("ORDER BY ") : QStringLiteral(",")) + order[i]);
    return true;
}

bool RunHron1(db::Database &db, const Hron1Sql &q, int decimals, Hron1Result *out, QString *error,
              const Progress &progress, const Hron1Sink &sink)
{
    db::StatementRead read(db);
    if (!read.ok())
        return Fail(error, read.lastError());
    *out = {};
    out->cols = q.cols;
    out->decimals = decimals;
    const int n = int(q.cols.size());
    out->totals = QList<double>(n, 0.0);
    if (!db.IBTrans().InTransaction() && !db.IBTrans().StartTransaction()) {
        if (error)
            *error = db.IBTrans().lastError();
        return false;
    }
    int max = 0;
    if (progress) {
        QSqlQuery c = db.query();
        if (db.exec(c, "SELECT COUNT(*) FROM (" + q.sql.text() + ")", q.sql.values) && c.next())
            max = c.value(0).toInt();
        progress(0, max);
    }
    QSqlQuery qry = db.query();
    qry.setForwardOnly(true);
    if (!db.exec(qry, q.sql.text(), q.sql.values)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    int pos = 0;
    while (qry.next()) {
        QStringList row;
        for (int i = 0; i < n; ++i) {
            Hron1Column &col = out->cols[i];
            QString text;
            if (col.align == 'R') {
                const double x = RealRound(decimals, qry.value(i).toDouble());
                out->totals[i] = RealRound(decimals, out->totals[i] + x);
                text = Trim(RealToStr(16, decimals, true, x));
            } else {
                text = CellText(qry.value(i));
            }
            if (text.size() >= col.width)
                col.width = int(text.size()) + 1;
            row << text;
        }
        ++out->rowCount;
        if (!sink)
            out->rows << row;
        else if (!sink(row, error))
            return false;
        if (progress)
            progress(++pos, max);
    }
    if (qry.lastError().isValid()) {
        if (error)
            *error = db::errorMessage(qry.lastError());
        return false;
    }
    for (int i = 0; i < n; ++i)
        out->totalRow << (out->totals[i] != 0 ? Trim(RealToStr(16, decimals, true, out->totals[i]))
                                              : QString());
    if (out->totals.value(0) == 0)
        out->totalRow[0] = QStringLiteral("ОБЩО");
    else if (n > 1 && out->totals.value(1) == 0)
        out->totalRow[1] = QStringLiteral("ОБЩО");
    return true;
}

namespace {

const QString kHron1Insert = QStringLiteral(
    "INSERT INTO HR1DOC (Fld1, Fld2, Fld3, Fld4, Fld5, Fld6, Fld7, Fld8, Fld9, Fld10) VALUES "
    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

bool PutHron1(QSqlQuery &q, const QStringList &cells)
{
    for (int i = 0; i < Hron1MaxCols; ++i)
        q.bindValue(i, cells.value(i));
    return q.exec();
}

} // namespace

bool RunHron1Into(db::Database &db, const Hron1Sql &q, int decimals, const QSqlDatabase &work,
                  Hron1Result *out, QString *error, const Progress &progress)
{
    QSqlDatabase w = work;
    if (!w.transaction()) {
        if (error)
            *error = w.lastError().text();
        return false;
    }
    QSqlQuery ins(w);
    bool ok = ins.exec(QStringLiteral("DELETE FROM HR1DOC")) && ins.prepare(kHron1Insert);
    if (ok) {
        ok = RunHron1(db, q, decimals, out, error, progress,
                      [&ins](const QStringList &row, QString *e) {
                          if (PutHron1(ins, row))
                              return true;
                          if (e)
                              *e = ins.lastError().text();
                          return false;
                      });
        if (ok && !PutHron1(ins, out->totalRow)) {
            ok = false;
            if (error)
                *error = ins.lastError().text();
        }
    } else if (error) {
        *error = ins.lastError().text();
    }
    ins.finish();
    if (ok && !w.commit()) {
        ok = false;
        if (error)
            *error = w.lastError().text();
    }
    if (!ok)
        w.rollback();
    return ok;
}

QList<QStringList> LoadHron1Rows(const QSqlDatabase &work, int cols)
{
    QList<QStringList> rows;
    QSqlQuery q(work);
    q.setForwardOnly(true);
    if (!q.exec(Hron1TableSql(cols)))
        return rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < std::clamp(cols, 1, Hron1MaxCols); ++i)
            row << q.value(i).toString();
        rows << row;
    }
    if (!rows.isEmpty())
        rows.removeLast(); // the total row
    return rows;
}

bool CreateTblHron1(const QSqlDatabase &work, QString *error)
{
    return CreateWorkTable(work, QStringLiteral("HR1DOC"), error);
}

bool StoreHron1(const QSqlDatabase &work, const Hron1Result &res, QString *error)
{
    QSqlDatabase db = work;
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("DELETE FROM HR1DOC"));
    ok = ok && q.prepare(kHron1Insert);
    auto put = [&](const QStringList &cells) { return PutHron1(q, cells); };
    for (const QStringList &row : res.rows) {
        if (!ok)
            break;
        ok = put(row);
    }
    ok = ok && put(res.totalRow);
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

QString Hron1TableSql(int cols)
{
    QStringList f;
    for (int i = 1; i <= std::clamp(cols, 1, Hron1MaxCols); ++i)
        f << QStringLiteral("Fld%1").arg(i);
    return "SELECT " + f.join(", ") + " FROM HR1DOC ORDER BY WKey";
}

} // namespace mirt::chrono
