#include "FacViewDat.h"

#include "Database.h"
#include "MirtLibQt.h"

#include <QSqlQuery>
#include <QVariant>

namespace mirt::docs {

QString FacListCaption(int column)
{
    switch (column) {
    case ColKlient:
        return QStringLiteral("Клиент");
    case ColDocType:
        return QStringLiteral("Тип документ");
    case ColFacNumb:
        return QStringLiteral("Номер");
    case ColFacDate:
        return QStringLiteral("Дата");
    case ColSuma:
        return QStringLiteral("Стойност");
    default:
        return QString();
    }
}

int FacListWidth(int column)
{
    static const int widths[] = {50, 20, 20, 10, 14};
    return column >= 0 && column < FacListColumns ? widths[column] : 0;
}

QString ClientPatternOf(const QString &fragment)
{
    return UpCaseStr(RemoveSpace(fragment));
}

bool ClientMatches(const QString &klient, const QString &pattern)
{
    return pattern.isEmpty() || UpCaseStr(RemoveSpace(klient)).contains(pattern);
}

QString PatternComboText(const QString &fragment)
{
    return QStringLiteral("Шаблон: ") + fragment + QStringLiteral("...");
}

QString FacClientText(const QString &combo)
{
    return combo.isEmpty() ? QString() : QStringLiteral("КЛИЕНТ: ") + combo;
}

bool FacDateEmpty(const QString &text)
{
    const QString t = QString(text).remove(' ');
    return t.isEmpty() || t == QStringLiteral("..");
}

QString FacPeriodText(const QString &sDate, const QString &eDate)
{
    const bool s = !FacDateEmpty(sDate), e = !FacDateEmpty(eDate);
    if (s && e)
        return QStringLiteral("ЗА ПЕРИОДА ОТ ") + sDate + QStringLiteral(" ДО ") + eDate +
               QStringLiteral(" ГОД.");
    if (s)
        return QStringLiteral("ЗА PЕРИОДA ОТ ") + sDate + QStringLiteral(" ГОД.");
    if (e)
        return QStringLiteral("ЗА ПЕРИОДА ДО ") + eDate + QStringLiteral(" ГОД.");
    return QString();
}

namespace {

// The columns a title click may order by.
const char *const kFields[] = {"KLIENT", "DOCTYPE", "FACNUMB", "FACDATE", "SUMA"};

} // namespace

QStringList TFacViewDat::Clients() const
{
    QStringList out;
    if (!db::ensureRead(mDb, &mError)) {
        mError = db::errorMessage(mError);
        return out;
    }
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT DISTINCT KLIENT FROM FAKTURI ORDER BY KLIENT"))) {
        mError = db::errorMessage(mDb.lastError());
        return out;
    }
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool TFacViewDat::Run(FacListQuery &query, QList<FacListRow> *rows) const
{
    rows->clear();
    if (query.combo.isEmpty())
        query.clientPattern.clear();
    QStringList where;
    QVariantList args;
    if (query.clientPattern.isEmpty() && !query.combo.isEmpty()) {
        where << QStringLiteral("KLIENT = ?");
        args << query.combo;
    }
    const auto date = [this](const QString &text, QDate *d) {
        if (FacDateEmpty(text))
            return true;
        *d = QDate::fromString(QString(text).remove(' '), QStringLiteral("dd.MM.yyyy"));
        if (d->isValid())
            return true;
        mError = QStringLiteral("Невалидна дата: ") + text;
        return false;
    };
    QDate s, e;
    if (!date(query.sDate, &s) || !date(query.eDate, &e))
        return false;
    if (s.isValid()) {
        where << QStringLiteral("FACDATE >= ?");
        args << s;
    }
    if (e.isValid()) {
        where << QStringLiteral("FACDATE <= ?");
        args << e;
    }
    QString sql = QStringLiteral("SELECT KLIENT, DOCTYPE, FACNUMB, FACDATE, "
                                 "CAST(ROUND(SUMA, 2) * 100 AS BIGINT) FROM FAKTURI");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (query.orderColumn >= 0 && query.orderColumn < FacListColumns)
        sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(kFields[query.orderColumn]);
    else
        sql += QStringLiteral(" ORDER BY KLIENT, DOCTYPE, FACNUMB");
    if (!db::ensureRead(mDb, &mError)) {
        mError = db::errorMessage(mError);
        return false;
    }
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, sql, args)) {
        mError = db::errorMessage(mDb.lastError());
        return false;
    }
    while (q.next()) {
        FacListRow r;
        r.klient = q.value(0).toString();
        if (!ClientMatches(r.klient, query.clientPattern))
            continue;
        r.docType = q.value(1).toString();
        r.facNumb = q.value(2).toString();
        r.facDate = q.value(3).toDate();
        r.suma = q.value(4).toLongLong();
        rows->append(r);
    }
    return true;
}

qint64 FacListTotal(const QList<FacListRow> &rows)
{
    qint64 t = 0;
    for (const FacListRow &r : rows)
        t += r.suma;
    return t;
}

} // namespace mirt::docs
