#include "Hron1.h"

#include "Amounts.h"
#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "WorkDb.h"

#include <QFile>

#include <cmath>
#include <QSqlError>
#include <QSqlQuery>

#include <vector>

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

// dd.MM.yyyy of a date of four-digit year, without reading the format at every cell.
QString DateCell(const QDate &d)
{
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return d.toString(QStringLiteral("dd.MM.yyyy"));
    char16_t c[10] = {u'0', u'0', u'.', u'0', u'0', u'.', u'0', u'0', u'0', u'0'};
    auto digits = [&c](int at, int width, int v) {
        for (int k = width - 1; k >= 0; --k, v /= 10)
            c[at + k] = char16_t(u'0' + v % 10);
    };
    digits(0, 2, d.day());
    digits(3, 2, d.month());
    digits(6, 4, d.year());
    return QString(reinterpret_cast<const QChar *>(c), 10);
}

QString CellText(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return DateCell(v.toDate());
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

} // namespace

QString Hron1AmountText(double x, int decimals)
{
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
    if (decimals < 0 || decimals > 4 || !(std::fabs(x) < 1e13 / kScale[decimals]))
        return Trim(RealToStr(16, decimals, true, x));
    char buf[24];
    return QString::fromLatin1(
        buf, db::ScaledText(x < 0, std::llround(std::fabs(x) * kScale[decimals]), decimals, buf));
}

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
    const SqlText where = sql;
    for (int i = 0; i < group.size(); ++i)
        sql.add((i == 0 ? QStringLiteral("GROUP BY ") : QStringLiteral(",")) + group[i]);
    for (int i = 0; i < order.size(); ++i)
        sql.add((i == 0 ? QStringLiteral("ORDER BY ") : QStringLiteral(",")) + order[i]);

    if (!group.isEmpty()) {
        SqlText &run = out->run;
        QStringList select;
        for (int i = 0; i < cols.size(); ++i) {
            if (cols[i] == 8) {
                select << QStringLiteral("CONT_SUMA");
                out->sumCol = i;
            } else {
                select << QString::fromLatin1(kCols[cols[i]].group);
            }
        }
        run.add("SELECT " + select.join(','));
        run.lines << where.lines.mid(int(cols.size()));
        run.values = where.values;
        // The statement's order, then every grouped column, so that equal rows are adjacent.
        QStringList keys = order + group;
        keys.removeDuplicates(); // a key named again orders nothing more
        run.add("ORDER BY " + keys.join(','));
    }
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
    if (!db::ensureRead(db)) {
        if (error)
            *error = db.IBTrans().lastError();
        return false;
    }
    // The rows are counted while they are read: the bar learns its end at the end.
    if (progress)
        progress(0, 0);
    const bool merge = !q.run.lines.isEmpty();
    const SqlText &text = merge ? q.run : q.sql;
    QSqlQuery qry = db.query();
    qry.setForwardOnly(true);
    if (!db.exec(qry, text.text(), text.values)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // Each amount column's total in the smallest unit of the decimals, exact as RealRound keeps
    // it after every row (the sum of two such amounts rounds back to their exact sum).
    struct ExactTotal
    {
        qint64 cents = 0;
        bool exact = true;
    };
    std::vector<ExactTotal> exactTotals(static_cast<size_t>(n));
    constexpr qint64 kExactTotal = 10000000000000; // 13 digits
    const double scale = std::pow(10.0, decimals);
    auto put = [&](const QVariantList &v) {
        QStringList row;
        for (int i = 0; i < n; ++i) {
            Hron1Column &col = out->cols[i];
            QString cell;
            if (col.align == 'R') {
                const double a = v[i].toDouble();
                const qint64 units = db::AmountUnits(a);
                ExactTotal &t = exactTotals[size_t(i)];
                qint64 c = 0;
                double x;
                // An amount of whole ten-thousandths (every amount the server sums) rounds in
                // integers, and so does the total while it stays well within a double's digits.
                if (t.exact && double(units) / db::kAmountUnit == a &&
                    db::RoundUnits(units, decimals, &c) && std::llabs(t.cents + c) < kExactTotal) {
                    t.cents += c;
                    x = double(c) / scale;
                } else {
                    if (t.exact)
                        out->totals[i] = double(t.cents) / scale;
                    t.exact = false;
                    x = RealRound(decimals, a);
                    out->totals[i] = RealRound(decimals, out->totals[i] + x);
                }
                cell = Hron1AmountText(x, decimals);
            } else {
                cell = CellText(v[i]);
            }
            if (cell.size() >= col.width)
                col.width = int(cell.size()) + 1;
            row << cell;
        }
        ++out->rowCount;
        if (!sink)
            out->rows << row;
        else if (!sink(row, error))
            return false;
        return true;
    };
    // Texts compare as the server groups them: trailing blanks do not count.
    auto same = [n, &q](const QVariantList &a, const QVariantList &b) {
        for (int i = 0; i < n; ++i) {
            if (i == q.sumCol)
                continue;
            const QVariant &x = a[i], &y = b[i];
            if (x.metaType().id() == QMetaType::QString && y.metaType().id() == QMetaType::QString) {
                if (!SameAsServer(x.toString(), y.toString()))
                    return false;
            } else if (x != y) {
                return false;
            }
        }
        return true;
    };
    // The sum is kept in ten-thousandths, exactly as the server sums the amounts.
    QVariantList cur(n), row(n);
    qint64 sum = 0;
    bool have = false;
    int pos = 0;
    while (qry.next()) {
        for (int i = 0; i < n; ++i)
            row[i] = qry.value(i);
        if (progress && ++pos % 1024 == 0)
            progress(pos, 0);
        if (!merge) {
            if (!put(row))
                return false;
            continue;
        }
        const qint64 amount = q.sumCol >= 0 ? db::AmountUnits(row[q.sumCol].toDouble()) : 0;
        if (have && same(cur, row)) {
            sum += amount;
            continue;
        }
        if (have) {
            if (q.sumCol >= 0)
                cur[q.sumCol] = double(sum) / db::kAmountUnit;
            if (!put(cur))
                return false;
        }
        // The finished group's list is reused for the next row, never copied.
        std::swap(cur, row);
        sum = amount;
        have = true;
    }
    if (qry.lastError().isValid()) {
        if (error)
            *error = db::errorMessage(qry.lastError());
        return false;
    }
    if (have) {
        if (q.sumCol >= 0)
            cur[q.sumCol] = double(sum) / db::kAmountUnit;
        if (!put(cur))
            return false;
    }
    for (int i = 0; i < n; ++i)
        if (out->cols[i].align == 'R' && exactTotals[size_t(i)].exact)
            out->totals[i] = double(exactTotals[size_t(i)].cents) / scale;
    if (progress)
        progress(out->rowCount, out->rowCount);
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

// The rows through one insert of many rows. A cell equal to the one above it (a document's texts
// on each of its postings) is converted once.
class Hron1Writer
{
public:
    explicit Hron1Writer(const QSqlDatabase &work) : mIns(work, kHron1Insert) {}
    bool isValid() const { return mIns.isValid(); }
    QString lastError() const { return mIns.lastError(); }
    bool flush() { return mIns.flush(); }
    bool put(const QStringList &cells)
    {
        for (int i = 0; i < Hron1MaxCols; ++i) {
            const QString c = cells.value(i);
            if (c.isNull()) {
                mIns.bind(i, c);
                continue;
            }
            if (mLast[i].isNull() || c != mLast[i]) {
                mLast[i] = c;
                mBytes[i] = c.toUtf8();
            }
            mIns.bindUtf8(i, mBytes[i]);
        }
        return mIns.exec();
    }

private:
    local::BatchInsert mIns;
    QString mLast[Hron1MaxCols];
    QByteArray mBytes[Hron1MaxCols];
};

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
    QSqlQuery del(w);
    bool ok = del.exec(QStringLiteral("DELETE FROM HR1DOC"));
    if (!ok && error)
        *error = del.lastError().text();
    if (ok) {
        Hron1Writer ins(w);
        ok = ins.isValid();
        if (!ok && error)
            *error = ins.lastError();
        if (ok) {
            // The rows are written by a thread of their own while the next ones are read.
            TLineWriter<QStringList> writer([&ins](const QStringList &row, QString *e) {
                return ins.put(row) || Fail(e, ins.lastError());
            });
            QString readError, failed;
            const bool read =
                RunHron1(db, q, decimals, out, &readError, progress,
                         [&writer](const QStringList &row, QString *) { return writer.Add(row); });
            // A row that could not be written is why the read stopped.
            if (!writer.Finish(&failed))
                ok = Fail(error, failed);
            else if (!read)
                ok = Fail(error, readError);
        }
        if (ok && (!ins.put(out->totalRow) || !ins.flush())) {
            ok = false;
            if (error)
                *error = ins.lastError();
        }
    }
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
