#include "CashBookDat.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "PKODoc.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace mirt::docs {

Cents RoundCents(Cents c, int decimals)
{
    if (decimals >= 2)
        return c;
    const Cents unit = decimals <= 0 ? 100 : 10;
    const Cents half = unit / 2;
    const Cents q = (c >= 0 ? c + half : c - half) / unit;
    return q * unit;
}

QString CashAmountText(Cents c, int decimals)
{
    return RemoveSpace(RealToStr(16, decimals, true, double(c) / 100.0));
}

QString CashCaption(int field)
{
    switch (field) {
    case FldDate:
        return QStringLiteral("ДАТА");
    case FldNumb:
        return QStringLiteral("НОМЕР");
    case FldPerson:
        return QStringLiteral("ВНОСИТЕЛ/ПОЛУЧАТЕЛ");
    case FldPovod:
        return QStringLiteral("ПОВОД ЗА ПЛАЩАНЕ");
    case FldPrihod:
        return QStringLiteral("ПРИХОД");
    case FldRazhod:
        return QStringLiteral("РАЗХОД");
    case FldSaldo:
        return QStringLiteral("ОСТАТЪК");
    default:
        return QString();
    }
}

bool CashFieldShown(int field)
{
    return field != FldStatus;
}
bool CashFieldRight(int field)
{
    return field >= FldPrihod;
}

QString CashBookResult::Text(const CashRow &r, int field) const
{
    switch (field) {
    case FldDate:
        return r.date.toString(QStringLiteral("dd.MM.yyyy"));
    case FldStatus:
        return QString::number(r.status);
    case FldNumb:
        return r.numb;
    case FldPerson:
        return r.person;
    case FldPovod:
        return r.povod;
    case FldPrihod:
        return CashAmountText(r.prihod, decimals);
    case FldRazhod:
        return CashAmountText(r.razhod, decimals);
    case FldSaldo:
        return CashAmountText(r.saldo, decimals);
    default:
        return QString();
    }
}

QString CashPeriodText(const QString &sDate, const QString &eDate)
{
    if (sDate == eDate)
        return QStringLiteral("за ") + sDate + QStringLiteral(" год.");
    return QStringLiteral("от ") + sDate + QStringLiteral(" до ") + eDate + QStringLiteral(" год.");
}

QString MonthStartText(int month, int year)
{
    return QStringLiteral("01.%1.%2").arg(month, 2, 10, QChar('0')).arg(year);
}

QString MonthEndText(int month, int year)
{
    return QStringLiteral("%1.%2.%3")
        .arg(QDate(year, month, 1).daysInMonth())
        .arg(month, 2, 10, QChar('0'))
        .arg(year);
}

namespace {

// An empty date edit reads ".." once its blanks are gone.
bool DateEmpty(const QString &text)
{
    const QString t = QString(text).remove(' ');
    return t.isEmpty() || t == QStringLiteral("..");
}

QDate ParseDate(const QString &text)
{
    return QDate::fromString(QString(text).remove(' '), QStringLiteral("dd.MM.yyyy"));
}

const char *kWorkTable =
    "CREATE TABLE IF NOT EXISTS KASABOOK (ORDERDATE DATE, STATUS SMALLINT, ORDERNUMB "
    "VARCHAR(10), PERSON VARCHAR(60), POVOD VARCHAR(60), PRIHOD FLOAT, RAZHOD FLOAT, SALDO "
    "FLOAT, PRIMARY KEY (ORDERDATE,STATUS,ORDERNUMB))";

} // namespace

TCashBookDat::TCashBookDat(db::Database &db, const QSqlDatabase &work) : mDb(db), mWork(work) {}

bool TCashBookDat::CreateCashBookTable(QString *error, QString *warning)
{
    {
        QSqlQuery q(mWork);
        if (!q.exec(QString::fromLatin1(kWorkTable))) {
            *error = db::errorMessage(q.lastError()) + '\r' +
                     QStringLiteral("при създаване на работнa таблицa за касовата книга.");
            return false;
        }
    }
    // The schema has the table; a database made before it had one gets it here.
    TKasaOrderDoc orders(mDb);
    if (!orders.CreateKasaBook()) {
        *warning = QStringLiteral("В базата данни не може да бъде създадена таблицата за запис "
                                  "на ордерите. Можете само да отпечатвате ордери без да ги "
                                  "съхранявате.\rГрешка: ") +
                   orders.lastError();
        return false;
    }
    return true;
}

bool TCashBookDat::Sums(const QString &where, const QVariantList &args, Cents *in, Cents *out,
                        QString *error)
{
    // Two groups in one query: receipts, then payments.
    const QString sql = QStringLiteral("SELECT 1, CAST(COALESCE(SUM(SUMA), 0) * 100 AS BIGINT) "
                                       "FROM KASABOOK WHERE STATUS = 1 AND ") +
                        where +
                        QStringLiteral(" UNION ALL SELECT 2, CAST(COALESCE(SUM(SUMA), 0) * 100 "
                                       "AS BIGINT) FROM KASABOOK WHERE STATUS = 2 AND ") +
                        where;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, sql, args + args)) {
        *error = db::errorMessage(mDb.lastError());
        return false;
    }
    *in = *out = 0;
    while (q.next()) {
        const Cents c = q.value(1).toLongLong();
        if (q.value(0).toInt() == 1)
            *in = c;
        else
            *out = c;
    }
    return true;
}

bool TCashBookDat::Process(const QString &sDate, const QString &eDate, int decimals,
                           CashBookResult *out, QString *message, Focus *focus,
                           const Progress &progress)
{
    Focus dummy;
    if (!focus)
        focus = &dummy;
    *focus = Focus::None;
    // An empty date stops here: the queries would run on no date at all.
    const QDate start = ParseDate(sDate), end = ParseDate(eDate);
    if (DateEmpty(sDate) || !start.isValid()) {
        *message = QStringLiteral("Моля изберете начална дата за периода.");
        *focus = Focus::SDate;
        return false;
    }
    if (DateEmpty(eDate) || !end.isValid()) {
        *message = QStringLiteral("Моля изберете крайна дата за периода.");
        *focus = Focus::EDate;
        return false;
    }
    if (!db::ensureRead(mDb, message)) {
        *message = db::errorMessage(*message);
        return false;
    }

    CashBookResult r;
    r.sDate = sDate;
    r.eDate = eDate;
    r.decimals = decimals;

    Cents in = 0, outSum = 0;
    if (!Sums(QStringLiteral("ORDERDATE < ?"), {start}, &in, &outSum, message))
        return false;
    r.nacSaldo = RoundCents(RoundCents(in, decimals) - outSum, decimals);
    if (!Sums(QStringLiteral("ORDERDATE >= ? AND ORDERDATE <= ?"), {start, end}, &in, &outSum,
              message))
        return false;
    r.dtOborot = RoundCents(in, decimals);
    r.ktOborot = RoundCents(outSum, decimals);
    r.krSaldo = r.nacSaldo + r.dtOborot - r.ktOborot;

    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  QStringLiteral("SELECT ORDERDATE, STATUS, ORDERNUMB, PERSON, POVOD, "
                                 "CAST(SUMA * 100 AS BIGINT) FROM KASABOOK WHERE ORDERDATE >= ? "
                                 "AND ORDERDATE <= ? ORDER BY ORDERDATE, STATUS, ORDERNUMB"),
                  {start, end})) {
        *message = db::errorMessage(mDb.lastError());
        return false;
    }
    QList<CashRow> rows;
    while (q.next()) {
        CashRow c;
        c.date = q.value(0).toDate();
        c.status = q.value(1).toInt();
        c.numb = QString::number(q.value(2).toLongLong());
        c.person = q.value(3).toString();
        c.povod = q.value(4).toString();
        const Cents suma = q.value(5).toLongLong();
        if (c.status == 1)
            c.prihod = suma;
        else
            c.razhod = suma;
        rows << c;
    }

    // The work table: emptied and refilled in one local transaction.
    QSqlDatabase work = mWork;
    const auto workError = [&](const QSqlQuery &w) {
        *message = db::errorMessage(w.lastError());
        work.rollback();
        return false;
    };
    work.transaction();
    QSqlQuery w(work);
    if (!w.exec(QStringLiteral("DELETE FROM KASABOOK")))
        return workError(w);
    if (!w.prepare(QStringLiteral("INSERT INTO KASABOOK (ORDERDATE, STATUS, ORDERNUMB, PERSON, "
                                  "POVOD, PRIHOD, RAZHOD, SALDO) VALUES (?, ?, ?, ?, ?, ?, ?, 0)")))
        return workError(w);
    const int max = int(rows.size());
    for (int i = 0; i < max; ++i) {
        const CashRow &c = rows[i];
        w.bindValue(0, c.date.toString(Qt::ISODate));
        w.bindValue(1, c.status);
        w.bindValue(2, c.numb);
        w.bindValue(3, c.person);
        w.bindValue(4, c.povod);
        w.bindValue(5, double(c.prihod) / 100.0);
        w.bindValue(6, double(c.razhod) / 100.0);
        if (!w.exec())
            return workError(w);
        if (progress)
            progress(i + 1, max);
    }

    // The running balance walks the table's order; numbers count as numbers there.
    if (!w.exec(QStringLiteral("SELECT ORDERDATE, STATUS, ORDERNUMB, PERSON, POVOD, PRIHOD, RAZHOD "
                               "FROM KASABOOK ORDER BY ORDERDATE, STATUS, "
                               "CAST(ORDERNUMB AS INTEGER), ORDERNUMB")))
        return workError(w);
    QList<CashRow> walked;
    while (w.next()) {
        CashRow c;
        c.date = QDate::fromString(w.value(0).toString(), Qt::ISODate);
        c.status = w.value(1).toInt();
        c.numb = w.value(2).toString();
        c.person = w.value(3).toString();
        c.povod = w.value(4).toString();
        c.prihod = qRound64(w.value(5).toDouble() * 100.0);
        c.razhod = qRound64(w.value(6).toDouble() * 100.0);
        walked << c;
    }
    Cents balance = r.nacSaldo;
    QSqlQuery u(work);
    if (!u.prepare(
            QStringLiteral("UPDATE KASABOOK SET SALDO = ? WHERE ORDERDATE = ? AND STATUS = ? "
                           "AND ORDERNUMB = ?")))
        return workError(u);
    for (int f = 0; f < FldCount; ++f)
        r.widths[f] = int(CashCaption(f).size());
    for (CashRow &c : walked) {
        balance = RoundCents(balance + c.prihod - c.razhod, decimals);
        c.saldo = balance;
        u.bindValue(0, double(balance) / 100.0);
        u.bindValue(1, c.date.toString(Qt::ISODate));
        u.bindValue(2, c.status);
        u.bindValue(3, c.numb);
        if (!u.exec())
            return workError(u);
        for (int f = 0; f < FldCount; ++f)
            r.widths[f] = qMax(r.widths[f], int(r.Text(c, f).size()));
    }
    if (!work.commit())
        return workError(w);
    r.rows = walked;
    *out = r;
    return true;
}

} // namespace mirt::docs
