#include "HronCond.h"

#include "Database.h"
#include "MirtLibQt.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>

namespace mirt::chrono {

const QStringList &Oper1Texts()
{
    static const QStringList t = {"не", "=", ">", ">=", "<", "<=", "<>", "от", "започва с",
                                  "съдържа", "избор"};
    return t;
}

const QStringList &Oper2Texts()
{
    static const QStringList t = {"не", "<", "<=", "до"};
    return t;
}

const QStringList &FieldNames()
{
    static const QStringList t = {"Тип документ", "Номер документ", "Дата на документа", "Архив",
                                  "Архивен номер", "Дебит сметка",  "Кредит сметка", "Сума"};
    return t;
}

QString FieldColumn(int field)
{
    static const char *const cols[] = {"DOC_TYPE",    "DOC_NUMB",    "DOC_DATE", "DOC_ARC",
                                       "DOC_ARCN",    "CONT_DTSMET", "CONT_KTSMET", "DOC_SUMA"};
    if (field < 1 || field > FieldCount)
        return {};
    return QString::fromLatin1(cols[field - 1]);
}

void SqlText::add(const QString &line, const QVariantList &v)
{
    lines << line;
    values << v;
}

bool IsChange(const SqlText &composed, const SqlText &current)
{
    return composed.lines != current.lines || composed.values != current.values;
}

SqlCond InList(const QString &column, const QStringList &codes, const QString &prefix)
{
    SqlCond c;
    QStringList parts;
    for (int from = 0; from < codes.size(); from += InChunk) {
        const int n = std::min<int>(InChunk, codes.size() - from);
        QStringList marks(n, QStringLiteral("?"));
        parts << column + " IN (" + marks.join(", ") + ")";
        for (int i = 0; i < n; ++i)
            c.values << prefix + codes.at(from + i);
    }
    if (parts.size() == 1)
        c.text = parts.first();
    else if (!parts.isEmpty())
        c.text = "(" + parts.join(" OR ") + ")";
    return c;
}

QString PickListPath(const QString &workDir, const QString &stem, int n)
{
    return workDir + '/' + stem + QString::number(n) + ".TXT";
}

bool ReadPickList(const QString &path, QStringList *codes, QString *error)
{
    codes->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Грешка при четене на файла %1: %2").arg(path, f.errorString());
        return false;
    }
    QStringDecoder dec("windows-1251");
    const QString text = dec(f.readAll());
    for (const QString &raw : text.split('\n')) {
        const QString line = QString(raw).remove('\r');
        if (line.trimmed().isEmpty())
            continue;
        const int blank = line.indexOf(' ');
        const QString code = blank < 0 ? line : line.left(blank);
        if (!code.isEmpty())
            *codes << code;
    }
    return true;
}

QStringList MemoLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines) {
        if (QString(l).remove(' ').isEmpty())
            break;
        out << l;
    }
    return out;
}

bool WritePickList(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile f(path);
    QStringEncoder enc("windows-1251");
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += enc(l) + "\r\n";
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("Грешка при запис на файла %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

QDate ParseDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    return d;
}

SqlCond PeriodCond(const HronPeriod &p)
{
    if (p.byMonths)
        return {QStringLiteral("DOC_YEAR = ? AND DOC_MESEC BETWEEN ? AND ?"),
                {p.year, p.startMes, p.endMes}};
    return {QStringLiteral("DOC_ACCDATE >= ? AND DOC_ACCDATE <= ?"), {p.startDate, p.endDate}};
}

QString PeriodText(const HronPeriod &p, const QString &accounted)
{
    if (p.byMonths) {
        if (p.startMes == p.endMes)
            return "за месец " + MonthString(p.startMes) + " " + IntToStr(p.year) + " год.";
        return "за периода от месец " + MonthString(p.startMes) + " до месец " +
               MonthString(p.endMes) + " " + IntToStr(p.year) + " год.";
    }
    const QString s = p.startDate.toString(QStringLiteral("dd.MM.yyyy"));
    const QString e = p.endDate.toString(QStringLiteral("dd.MM.yyyy"));
    if (s != e)
        return accounted + " в периода от " + s + " до " + e + " год.";
    return accounted + " на " + s + " год.";
}

NumSort CheckNumSort(db::Database &db)
{
    auto probe = [&db](const char *column) {
        if (!db::ensureRead(db))
            return false;
        // A value that is not an integer makes the cast fail while the rows are read. Only the
        // values that are not plain digits can fail, and their index (DOC_*_TEXT_IDX) finds
        // them without reading every document of every year.
        QSqlQuery q = db.query();
        const QString sql =
            QStringLiteral("SELECT MAX(CAST(%1 AS BIGINT)) FROM DOC WHERE IIF(%1 SIMILAR TO "
                           "'[0-9]{1,18}', 0, 1) = 1")
                .arg(QLatin1String(column));
        if (!q.exec(sql))
            return false;
        while (q.next()) {
        }
        return !q.lastError().isValid();
    };
    NumSort ns;
    ns.numb = probe("DOC_NUMB");
    ns.arc = probe("DOC_ARC");
    ns.arcn = probe("DOC_ARCN");
    return ns;
}

QString SortKey(const QString &column, const NumSort &ns)
{
    if ((column == "DOC_NUMB" && ns.numb) || (column == "DOC_ARC" && ns.arc) ||
        (column == "DOC_ARCN" && ns.arcn))
        return "CAST(" + column + " AS BIGINT)";
    return column;
}

QString EmptyListMessage(const QString &what)
{
    return "ВНИМАНИЕ! Списъкът с избрани елементи за " + what +
           " е празен. Условието не избира нито един ред.";
}

bool TCondBuilder::Codes(const QString &path, QStringList *codes)
{
    return ReadPickList(path, codes, &mError);
}

bool TCondBuilder::ChoiceCond(const QString &column, const QStringList &codes,
                              const QString &prefix, const QString &what, SqlCond *out)
{
    if (codes.isEmpty()) {
        // An empty choice selects nothing rather than everything.
        out->text = QStringLiteral("1 = 0");
        out->values.clear();
        mWarnings << EmptyListMessage(what);
        return true;
    }
    *out = InList(column, codes, prefix);
    return true;
}

bool TCondBuilder::MakeWhere(int field, const FieldFilter &f, SqlCond *out)
{
    *out = {};
    const QString col = FieldColumn(field);
    if (col.isEmpty())
        return true;
    int op1 = f.oper1;
    if (op1 < O1None || op1 > O1Choice || (field == FldSuma && op1 >= O1From))
        op1 = O1None;
    if (op1 == O1None)
        return true;

    // The bound value of a pattern in the field's type.
    auto value = [&](const QString &text, QVariant *v) {
        if (field == FldDate) {
            const QDate d = ParseDate(text);
            if (!d.isValid()) {
                mError = QStringLiteral("Невалиден формат на поле за дата на документа");
                return false;
            }
            *v = d;
        } else if (field == FldSuma) {
            bool ok = false;
            const double x = QLocale::c().toDouble(QString(text).trimmed().replace(',', '.'), &ok);
            if (!ok) {
                mError = QStringLiteral("Невалидна стойност на поле Сума във филтъра на справката");
                return false;
            }
            *v = x;
        } else {
            *v = text;
        }
        return true;
    };

    static const char *const ops[] = {"", "=", ">", ">=", "<", "<=", "<>"};
    const QString &p1 = f.mask1, &p2 = f.mask2;
    QVariant v1, v2;
    switch (op1) {
    case O1Eq:
    case O1Lt:
    case O1Le:
    case O1Ne:
        if (p1.isEmpty())
            return true;
        if (!value(p1, &v1))
            return false;
        *out = {col + " " + ops[op1] + " ?", {v1}};
        return true;
    case O1Gt:
    case O1Ge: {
        QStringList parts;
        if (!p1.isEmpty()) {
            if (!value(p1, &v1))
                return false;
            parts << col + " " + ops[op1] + " ?";
            out->values << v1;
        }
        if ((f.oper2 == O2Lt || f.oper2 == O2Le) && !p2.isEmpty()) {
            if (!value(p2, &v2))
                return false;
            parts << col + (f.oper2 == O2Lt ? " < ?" : " <= ?");
            out->values << v2;
        }
        out->text = parts.size() > 1 ? "(" + parts.join(" AND ") + ")" : parts.value(0);
        return true;
    }
    case O1From:
        if (p1.isEmpty() || p2.isEmpty())
            return true;
        if (!value(p1, &v1) || !value(p2, &v2))
            return false;
        *out = {col + " BETWEEN ? AND ?", {v1, v2}};
        return true;
    case O1Starts:
    case O1Contains:
        if (p1.isEmpty())
            return true;
        if (field == FldDate) {
            // A date pattern is a whole date: it can only match that date.
            if (!value(p1, &v1))
                return false;
            *out = {col + " = ?", {v1}};
            return true;
        }
        *out = {col + " LIKE ?", {op1 == O1Starts ? p1 + "%" : "%" + p1 + "%"}};
        return true;
    case O1Choice: {
        QStringList codes;
        if (!Codes(PickListPath(mWorkDir, QStringLiteral("PARLIST"), field), &codes))
            return false;
        if (field == FldDate) {
            QVariantList dates;
            for (const QString &c : codes) {
                QVariant d;
                if (!value(c, &d))
                    return false;
                dates << d;
            }
            SqlCond c = InList(col, codes);
            c.values = dates;
            if (codes.isEmpty())
                return ChoiceCond(col, codes, {}, "\"" + FieldNames().at(field - 1) + "\"", out);
            *out = c;
            return true;
        }
        return ChoiceCond(col, codes, {}, "\"" + FieldNames().at(field - 1) + "\"", out);
    }
    default:
        return true;
    }
}

bool TCondBuilder::FilterBlock(const Filters &filters, int logGroup, SqlText *sql)
{
    std::array<SqlCond, FieldCount + 1> conds;
    for (int f = 1; f <= FieldCount; ++f)
        if (!MakeWhere(f, filters[f], &conds[f]))
            return false;
    const bool orGroup = logGroup == 1 && !conds[FldDtSmet].isEmpty() && !conds[FldKtSmet].isEmpty();
    for (int f = 1; f <= FieldCount; ++f) {
        if (conds[f].isEmpty())
            continue;
        if (orGroup && f == FldDtSmet)
            sql->addCond(QStringLiteral("AND ("), conds[f]);
        else if (orGroup && f == FldKtSmet)
            sql->add("OR " + conds[f].text + ")", conds[f].values);
        else
            sql->addCond(QStringLiteral("AND "), conds[f]);
    }
    return true;
}

bool TCondBuilder::AnalCond(const QString &column, const QString &cell, const QString &prefix,
                            const QString &listPath, SqlCond *out)
{
    *out = {};
    if (cell.isEmpty())
        return true;
    if (cell == QStringLiteral("избор")) {
        QStringList codes;
        if (!Codes(listPath, &codes))
            return false;
        return ChoiceCond(column, codes, prefix, column, out);
    }
    if (cell.startsWith('%'))
        *out = {column + " LIKE ?", {"%" + prefix + cell.mid(1)}};
    else if (!cell.contains('%'))
        *out = {column + " = ?", {prefix + cell}};
    else
        *out = {column + " LIKE ?", {prefix + cell}};
    return true;
}

bool TCondBuilder::MakeExtWhere(const AccountSide &dt, const AccountSide &kt, int logGroup,
                                SqlText *sql)
{
    if (!dt.smet.isEmpty() && dt.smet == kt.smet) {
        sql->add(QStringLiteral("AND (CONT_DTSMET = ? ") + (logGroup == 1 ? "OR" : "AND") +
                     " CONT_KTSMET = ?)",
                 {dt.smet, kt.smet});
    } else {
        if (!dt.smet.isEmpty())
            sql->add(QStringLiteral("AND CONT_DTSMET = ?"), {dt.smet});
        if (!kt.smet.isEmpty())
            sql->add(QStringLiteral("AND CONT_KTSMET = ?"), {kt.smet});
    }
    auto side = [&](const AccountSide &s, const char *anal, const char *stem) {
        const int rows = std::clamp(s.analCount, 0, 7);
        for (int r = 1; r <= rows; ++r) {
            const QString cell = s.cells[r];
            if (cell.trimmed().isEmpty())
                continue;
            QString column = QString::fromLatin1(anal) + QString::number(r);
            QString prefix;
            if (r == rows && s.quant > 0) {
                if (s.quant == 1) {
                    column = QStringLiteral("VDOC_VAL");
                } else if (s.quant <= 7) {
                    column = QStringLiteral("MDOC_MAT");
                    prefix = QString::number(s.quant - 1);
                }
            } else if (r > 6) {
                continue;
            }
            SqlCond c;
            if (!AnalCond(column, cell, prefix, PickListPath(mWorkDir, QString::fromLatin1(stem), r), &c))
                return false;
            if (!c.isEmpty())
                sql->addCond(QStringLiteral("AND "), c);
        }
        return true;
    };
    return side(dt, "CONT_DTANAL", "DTLIST") && side(kt, "CONT_KTANAL", "KTLIST");
}

} // namespace mirt::chrono
