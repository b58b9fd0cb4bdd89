#include "DocPick.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "Prompt.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::entry {

const std::array<PickColumnDef, 8> kPickColumns{{
    {"DOC_TYPE", "Тип", "00 Тип документ"},
    {"DOC_NUMB", "Номер", "01 Номер документ"},
    {"DOC_DATE", "Дата", "02 Дата на документа"},
    {"DOC_ARC", "Архив", "03 Архив"},
    {"DOC_ARCN", "Арх.No", "04 Архивен номер"},
    {"DOC_TEXT", "Описание", "05 Описание"},
    {"DOC_SUMA", "Стойност", "06 Сума"},
    {"DOC_DDS", "ДДС", "07 ДДС"},
}};

namespace {
constexpr int kNumbCol = 1, kArcCol = 3, kArcNCol = 4, kSumaCol = 6, kDdsCol = 7, kDateCol = 2;

QDate ParseDate(const QString &s)
{
    return QDate::fromString(s.trimmed(), QStringLiteral("dd.MM.yyyy"));
}
bool IsInteger(const QString &s)
{
    bool ok = false;
    s.trimmed().toLongLong(&ok);
    return ok;
}
} // namespace

TEntryDocPick::TEntryDocPick(db::Database &db) : mDb(db)
{
    for (int i = 0; i < int(kPickColumns.size()); ++i)
        mColumns << i;
}

bool TEntryDocPick::Begin()
{
    return db::ensureRead(mDb);
}

QString TEntryDocPick::SortExpr(int column) const
{
    const QString f = QString::fromLatin1(kPickColumns[column].field);
    const char kind = column == kNumbCol ? NumbSort
                      : column == kArcCol ? ArcSort
                      : column == kArcNCol ? ArcNSort
                                           : 'L';
    return kind == 'R' ? QStringLiteral("CAST(") + f + QStringLiteral(" AS BIGINT)") : f;
}

bool TEntryDocPick::SetColumns(const QList<int> &columns)
{
    QList<int> chosen;
    for (int c : columns)
        if (c >= 0 && c < int(kPickColumns.size()) && !chosen.contains(c))
            chosen << c;
    if (chosen.isEmpty()) {
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Не сте избрали нито една колона.\rПреоформянето на "
                                        "таблицата се отхвърля."));
        return false;
    }
    mColumns = chosen;
    QStringList parts;
    for (int c : mColumns)
        parts << SortExpr(c);
    mOrderBy = QStringLiteral("ORDER BY ") + parts.join(',');
    return true;
}

void TEntryDocPick::ProbeNumericSort()
{
    // A column orders as numbers only when every stored and deleted value converts: the list of
    // deleted documents uses the same ordering.
    auto probe = [this](const char *field) {
        for (const char *table : {"DOC", "DOCD"}) {
            if (!Begin())
                return 'L';
            QSqlQuery q = mDb.query();
            const QString sql = QStringLiteral("SELECT FIRST 1 DOC_KEY FROM ") + table +
                                QStringLiteral(" ORDER BY CAST(") + field +
                                QStringLiteral(" AS BIGINT)");
            if (!mDb.exec(q, sql))
                return 'L';
            q.next();
            if (q.lastError().isValid())
                return 'L';
        }
        return 'R';
    };
    NumbSort = probe("DOC_NUMB");
    ArcSort = probe("DOC_ARC");
    ArcNSort = probe("DOC_ARCN");
}

void TEntryDocPick::Prepare()
{
    if (NumericSort)
        ProbeNumericSort();
    if (mOrderBy.isEmpty())
        mOrderBy = QStringLiteral("ORDER BY DOC_TYPE,") + SortExpr(kNumbCol) +
                   QStringLiteral(",DOC_DATE,") + SortExpr(kArcCol) + ',' + SortExpr(kArcNCol);
}

QString TEntryDocPick::PickDocType(QString *name)
{
    if (name)
        name->clear();
    const QString text = filter.type.trimmed();
    if (text.isEmpty() || !Begin())
        return text;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, QStringLiteral("SELECT NOM_CODE, NOM_NAME FROM NOM WHERE NDEF_CODE=2 AND "
                                   "NOM_NAME=?"),
                 {text}) &&
        q.next()) {
        if (name)
            *name = q.value(1).toString();
        return q.value(0).toString();
    }
    return text;
}

QString TEntryDocPick::FromWhere(QVariantList *values)
{
    const bool deleted = ShowDeleted != 0;
    const QString doc = deleted ? QStringLiteral("DOCD") : QStringLiteral("DOC");
    const QString cont = deleted ? QStringLiteral("CONTD") : QStringLiteral("CONT");
    QStringList where{QStringLiteral("DOC_YEAR=?"), QStringLiteral("DOC_MESEC=?")};
    *values << WorkYear << PickMonth;
    const QString type = PickDocType();
    if (!type.isEmpty()) {
        where << QStringLiteral("DOC_TYPE=?");
        *values << type;
    }
    // Numbers compare as numbers when they are ordered as numbers and the limit is one.
    auto numbBound = [&](const QString &limit, const char *op) {
        const QString v = limit.trimmed();
        if (v.isEmpty())
            return;
        if (NumbSort == 'R' && IsInteger(v)) {
            where << QStringLiteral("CAST(DOC_NUMB AS BIGINT)") + op + '?';
            *values << v.toLongLong();
        } else {
            where << QStringLiteral("DOC_NUMB") + op + '?';
            *values << v;
        }
    };
    numbBound(filter.fromNumb, ">=");
    numbBound(filter.toNumb, "<=");
    const QDate from = ParseDate(filter.fromDate), to = ParseDate(filter.toDate);
    if (from.isValid()) {
        where << QStringLiteral("DOC_DATE>=?");
        *values << from;
    }
    if (to.isValid()) {
        where << QStringLiteral("DOC_DATE<=?");
        *values << to;
    }
    if (!filter.arc.trimmed().isEmpty()) {
        where << QStringLiteral("DOC_ARC=?");
        *values << filter.arc.trimmed();
    }
    if (!filter.arcNumb.trimmed().isEmpty()) {
        where << QStringLiteral("DOC_ARCN=?");
        *values << filter.arcNumb.trimmed();
    }
    const QString dt = filter.dtSmet.trimmed(), kt = filter.ktSmet.trimmed();
    const bool byPosting = !dt.isEmpty() || !kt.isEmpty();
    const QString sumField = byPosting ? QStringLiteral("CONT_SUMA") : QStringLiteral("DOC_SUMA");
    QStringList amount;
    QVariantList amountValues;
    const double s1 = filter.suma1, s2 = filter.suma2;
    if (s1 != 0 && s2 != 0 && mirt::RealRound(2, s1) == mirt::RealRound(2, s2)) {
        amount << sumField + QStringLiteral("=?");
        amountValues << mirt::RealRound(2, s1);
    } else {
        if (s1 != 0) {
            amount << sumField + QStringLiteral(">=?");
            amountValues << s1;
        }
        if (s2 != 0) {
            amount << sumField + QStringLiteral("<=?");
            amountValues << s2;
        }
    }
    if (byPosting) {
        // A document with a matching posting (one row per document, as the selection is).
        QStringList sub{QStringLiteral("CONT_DOCKEY=DOC_KEY")};
        if (!dt.isEmpty()) {
            sub << QStringLiteral("CONT_DTSMET=?");
            *values << dt;
        }
        if (!kt.isEmpty()) {
            sub << QStringLiteral("CONT_KTSMET=?");
            *values << kt;
        }
        sub << amount;
        *values << amountValues;
        where << QStringLiteral("EXISTS (SELECT 1 FROM ") + cont + QStringLiteral(" WHERE ") +
                     sub.join(QStringLiteral(" AND ")) + ')';
    } else {
        where << amount;
        *values << amountValues;
    }
    return QStringLiteral(" FROM ") + doc + QStringLiteral(" WHERE ") +
           where.join(QStringLiteral(" AND "));
}

QString TEntryDocPick::SelectSql(QVariantList *values)
{
    if (mOrderBy.isEmpty())
        Prepare();
    QStringList cols;
    for (int c : mColumns)
        cols << QString::fromLatin1(kPickColumns[c].field) + QStringLiteral(" AS \"") +
                    QString::fromUtf8(kPickColumns[c].alias) + '"';
    cols << QStringLiteral("DOC_KEY");
    return QStringLiteral("SELECT ") + cols.join(',') + FromWhere(values) + ' ' + mOrderBy;
}

QString TEntryDocPick::CountSql(QVariantList *values)
{
    return QStringLiteral("SELECT COUNT(*)") + FromWhere(values);
}

bool TEntryDocPick::PrepareDoc(PickResult *result, QString *error)
{
    *result = PickResult{};
    if (!Begin()) {
        if (error)
            *error = mDb.lastError();
        return false;
    }
    QVariantList countValues, values;
    int count = 0;
    {
        QSqlQuery q = mDb.query();
        if (mDb.exec(q, CountSql(&countValues), countValues) && q.next())
            count = q.value(0).toInt();
    }
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, SelectSql(&values), values)) {
        if (error)
            *error = mDb.lastError();
        return false;
    }
    ProgressScope progress(QString(), QStringLiteral("Форматиране на избора"), count);
    for (int c : mColumns) {
        const QString alias = QStringLiteral("AS \"") + QString::fromUtf8(kPickColumns[c].alias) + '"';
        result->titles << QString::fromUtf8(kPickColumns[c].alias);
        result->widths << int(alias.size());
    }
    double total = 0;
    result->hasTotal = mColumns.contains(kSumaCol);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < mColumns.size(); ++i) {
            const int c = mColumns[i];
            const QVariant v = q.value(i);
            QString text;
            if (c == kDateCol)
                text = v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
            else if (c == kSumaCol || c == kDdsCol)
                text = mirt::Trim(mirt::RealToStr(20, TotalDec, true, v.toDouble()));
            else
                text = v.toString().trimmed();
            if (c == kSumaCol)
                total += mirt::RealRound(TotalDec, v.toDouble());
            result->widths[i] = std::max(result->widths[i], int(text.size()) + 2);
            row << text;
        }
        result->rows << row;
        result->keys << q.value(mColumns.size()).toInt();
        prompt().progressStep();
    }
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError().text();
        *result = PickResult{};
        return false;
    }
    if (result->hasTotal)
        result->total = mirt::Trim(mirt::RealToStr(16, TotalDec, true, mirt::RealRound(TotalDec, total)));
    return true;
}

QStringList TEntryDocPick::DocTypeNames()
{
    QStringList out{QString()};
    if (!Begin())
        return out;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, QStringLiteral("SELECT NOM_NAME FROM NOM WHERE NDEF_CODE=2 ORDER BY NOM_NAME")))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

QStringList TEntryDocPick::Accounts()
{
    QStringList out{QString()};
    if (!Begin())
        return out;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, QStringLiteral("SELECT SDEF_SMETKA FROM SMETDEF ORDER BY SDEF_SMETKA")))
        while (q.next())
            out << q.value(0).toString().trimmed();
    return out;
}

QString TEntryDocPick::AccountName(const QString &smetka)
{
    if (smetka.trimmed().isEmpty() || !Begin())
        return QString();
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, QStringLiteral("SELECT SDEF_NAME FROM SMETDEF WHERE SDEF_SMETKA=?"),
                 {smetka.trimmed()}) &&
        q.next())
        return q.value(0).toString();
    return QString();
}

} // namespace mirt::entry
