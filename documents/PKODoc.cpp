#include "PKODoc.h"

#include "AmountWords.h"
#include "Database.h"
#include "MirtLibQt.h"

#include <QSqlQuery>

namespace mirt::docs {

namespace {

QVariant DateOrNull(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

const char *const kCreate =
    "CREATE TABLE KASABOOK (STATUS SMALLINT NOT NULL, ORDERNUMB BIGINT NOT NULL, "
    "ORDERDATE DATE NOT NULL, PERSON VARCHAR(60) NOT NULL, ADDRESS VARCHAR(60), "
    "CARDNUMB VARCHAR(10), CARDDATE DATE, FIRMA VARCHAR(60), POVOD VARCHAR(60), "
    "SUMA DECIMAL(18,2) NOT NULL, PRIMARY KEY (STATUS, ORDERNUMB))";

} // namespace

QString OrderCheckMessage(const QString &person, const QString &povod, double suma)
{
    if (!QString(person).remove(' ').isEmpty() && !QString(povod).remove(' ').isEmpty() &&
        suma != 0)
        return {};
    return QStringLiteral("ВНИМАНИЕ!\nВъвеждането на данни в полетата:\n"
                          "\"Име на платеца(получателя)\"\n"
                          "\"Повод за прихода(разхода) на сумата\"\n"
                          "\"Сума за получаване(изплащане)\"\nе задължително!");
}

QString OrderWords(double suma) { return AmountWithStotinki(suma, false); }

QString OrderFigures(double suma)
{
    return mirt::Trim(QString::asprintf("%-16.2f", mirt::RealRound(2, suma)));
}

bool SameFirm(const QString &a, const QString &b)
{
    return mirt::UpCaseStr(QString(a).remove(' ')) == mirt::UpCaseStr(QString(b).remove(' '));
}

bool ValidOrderNumber(const QString &number)
{
    const QString n = number.trimmed();
    if (n.isEmpty() || n.size() > 18)
        return false;
    for (QChar c : n)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool TKasaOrderDoc::CreateKasaBook()
{
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE "
                                    "RDB$RELATION_NAME = 'KASABOOK'"))) {
        mError = mDb.lastError();
        return false;
    }
    if (q.next() && q.value(0).toInt() > 0)
        return true;
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        mError = g.lastError();
        return false;
    }
    QSqlQuery c = mDb.query();
    if (!mDb.exec(c, QString::fromLatin1(kCreate))) {
        mError = mDb.lastError();
        return false;
    }
    if (!g.commit()) {
        mError = g.lastError();
        return false;
    }
    return true;
}

std::optional<KasaOrder> TKasaOrderDoc::Find(int status, const QString &number) const
{
    if (!ValidOrderNumber(number) || !db::ensureRead(mDb, &mError))
        return std::nullopt;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT ORDERDATE, PERSON, ADDRESS, CARDNUMB, CARDDATE, "
                                    "FIRMA, POVOD, SUMA FROM KASABOOK WHERE STATUS = ? AND "
                                    "ORDERNUMB = ?"),
                  {status, number.trimmed().toLongLong()})) {
        mError = mDb.lastError();
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    KasaOrder o;
    o.status = status;
    o.number = number.trimmed();
    o.date = q.value(0).toDate();
    o.person = q.value(1).toString();
    o.address = q.value(2).toString();
    o.cardNumb = q.value(3).toString();
    o.cardDate = q.value(4).toDate();
    o.firma = q.value(5).toString();
    o.povod = q.value(6).toString();
    o.suma = q.value(7).toDouble();
    return o;
}

bool TKasaOrderDoc::Store(const KasaOrder &o)
{
    if (!ValidOrderNumber(o.number)) {
        mError = QStringLiteral("Номерът на ордера \"") + o.number +
                 QStringLiteral("\" не е цяло число.");
        return false;
    }
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        mError = g.lastError();
        return false;
    }
    const qint64 numb = o.number.trimmed().toLongLong();
    const QVariantList values{o.person.left(60), o.address.left(60), o.cardNumb.left(10),
                              DateOrNull(o.cardDate), o.firma.left(60), o.povod.left(60),
                              mirt::RealRound(2, o.suma), o.status, numb};
    QSqlQuery q = mDb.query();
    // The card date is written only when one is given: an update keeps the stored one.
    const QString set = o.cardDate.isValid()
                            ? QStringLiteral("PERSON = ?, ADDRESS = ?, CARDNUMB = ?, CARDDATE = ?, ")
                            : QStringLiteral("PERSON = ?, ADDRESS = ?, CARDNUMB = ?, ");
    QVariantList upd = values;
    if (!o.cardDate.isValid())
        upd.removeAt(3);
    if (!mDb.exec(q, QStringLiteral("UPDATE KASABOOK SET ") + set +
                         QStringLiteral("FIRMA = ?, POVOD = ?, SUMA = ? WHERE STATUS = ? AND "
                                        "ORDERNUMB = ?"),
                  upd)) {
        mError = mDb.lastError();
        return false;
    }
    if (q.numRowsAffected() == 0) {
        QSqlQuery ins = mDb.query();
        if (!mDb.exec(ins, QStringLiteral("INSERT INTO KASABOOK (PERSON, ADDRESS, CARDNUMB, "
                                          "CARDDATE, FIRMA, POVOD, SUMA, STATUS, ORDERNUMB, "
                                          "ORDERDATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      values + QVariantList{o.date})) {
            mError = mDb.lastError();
            return false;
        }
    }
    if (!g.commit()) {
        mError = g.lastError();
        return false;
    }
    return true;
}

} // namespace mirt::docs
