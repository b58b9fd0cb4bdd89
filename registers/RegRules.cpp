#include "RegRules.h"

#include "MirtLibQt.h"
#include "StrUtil.h"

#include <QHash>

namespace mirt::reg {

QString KontrSortField(int mode, bool codeRight)
{
    switch (mode) {
    case 1:
        return codeRight ? QStringLiteral("KONT_INDEX") : QStringLiteral("KONT_CODE");
    case 2:
        return QStringLiteral("KONT_BULSTAT");
    case 3:
        return QStringLiteral("KONT_DAN");
    case 4:
        return QStringLiteral("KONTNAME");
    default:
        return QString();
    }
}

SearchPlan KontrSearchPlan(const QString &sortField, const QString &text)
{
    SearchPlan p;
    p.field = sortField;
    if (text.isEmpty())
        return p;
    if (sortField == QLatin1String("KONT_BULSTAT")) {
        // A full identification number (9 or 13 characters) names one contractor: when none
        // has it, the register starts a new one; a shorter text only positions.
        QString t = RemoveSpace(text);
        p.value = t;
        if (t.size() > 8) {
            p.kind = SearchPlan::Exact;
            p.insertWhenMissing = true;
        } else {
            p.kind = SearchPlan::Prefix;
            p.caseBlind = true;
        }
    } else if (sortField == QLatin1String("KONT_INDEX")) {
        p.kind = SearchPlan::Exact;
        p.value = qlonglong(CodeIndex(RemoveSpace(text)));
    } else {
        p.kind = SearchPlan::ExactThenPrefix;
        p.caseBlind = true;
        p.value = UpCaseStr(text);
    }
    return p;
}

int Locate(const QList<QVariant> &rows, const SearchPlan &plan)
{
    if (rows.isEmpty())
        return -1;
    if (plan.kind == SearchPlan::First)
        return 0;
    auto textOf = [&](const QVariant &v) {
        return plan.caseBlind ? UpCaseStr(v.toString()) : v.toString();
    };
    if (plan.value.typeId() == QMetaType::LongLong) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].toLongLong() == plan.value.toLongLong())
                return i;
        return -1;
    }
    const QString want = plan.caseBlind ? UpCaseStr(plan.value.toString()) : plan.value.toString();
    if (plan.kind == SearchPlan::Exact || plan.kind == SearchPlan::ExactThenPrefix) {
        for (int i = 0; i < rows.size(); ++i)
            if (textOf(rows[i]) == want)
                return i;
        if (plan.kind == SearchPlan::Exact)
            return -1;
    }
    for (int i = 0; i < rows.size(); ++i)
        if (textOf(rows[i]).startsWith(want))
            return i;
    return -1;
}

QString NextIndexCode(std::optional<int64_t> maxIndex)
{
    if (!maxIndex || *maxIndex < 1)
        return QStringLiteral("1");
    return QString::number(*maxIndex + 1);
}

QString NextKontrCode(std::optional<int64_t> maxIndex, bool tableEmpty,
                      const std::function<bool(const QString &)> &codeExists)
{
    // The largest number in use, never the last row of some order (text order puts "99"
    // after "100", and a code with letters reads as 0).
    QString code;
    int64_t n;
    if (tableEmpty || !maxIndex || *maxIndex < 1) {
        code = QStringLiteral("000001");
        n = 1;
    } else {
        n = *maxIndex + 1;
        code = QString::number(n);
    }
    while (codeExists && codeExists(code))
        code = QString::number(++n);
    return code;
}

QString NextMatCode(std::optional<int64_t> maxMatIndex)
{
    if (!maxMatIndex || *maxMatIndex < 1)
        return QStringLiteral("1");
    // Take the kind digit off first, then add one: 199 -> "99" -> 100.
    const QString rest = QString::number(*maxMatIndex).mid(1);
    return QString::number(CodeIndex(rest) + 1);
}

const QStringList &MatKindNames()
{
    static const QStringList names{"Материали",     "Продукция",     "Стоки",
                                   "Амбалаж",       "Млади животни", "Животни за угояване"};
    return names;
}

int MatKindOf(const QString &name)
{
    return int(MatKindNames().indexOf(name)) + 1;
}

QString MatKey(int kind, const QString &code)
{
    return IntToStr(kind) + code;
}

int64_t CodeIndex(const QString &code)
{
    // Codes are digits when they are numbers at all; anything else reads as 0.
    QByteArray b = code.toLatin1();
    return mirtcore::StrToInt64(std::string_view(b.constData(), size_t(b.size())));
}

int64_t MatIndex(const QString &key)
{
    return CodeIndex(key);
}

QString CleanCode(const QString &text)
{
    return RemoveSpace(text);
}

bool NumericCodeOk(const QString &code)
{
    return CodeIndex(code) != 0;
}

QString CheckWidths(const QList<TextColumn> &columns, const QHash<QString, QVariant> &row)
{
    for (const TextColumn &c : columns) {
        auto it = row.constFind(c.field);
        if (it == row.constEnd())
            continue;
        const int len = int(it->toString().size());
        if (len > c.width)
            return QStringLiteral("ВНИМАНИЕ! Поле \"%1\" допуска най-много %2 знака (въведени са %3)."
                                  "\rЗаписът на данните се отхвърля!")
                .arg(c.caption)
                .arg(c.width)
                .arg(len);
    }
    return QString();
}

const QList<TextColumn> &KontrColumns()
{
    static const QList<TextColumn> cols{
        {"KONT_CODE", "Фирмен код", 20},
        {"KONT_DAN", "Идент.No по ДДС", 20},
        {"KONT_BULSTAT", "Идент. No", 20},
        {"KONT_NAME", "Наименование", 50},
        {"KONT_CITY", "Населено място", 40},
        {"KONT_ADRES", "Адрес", 60},
        {"KONT_BANKA", "Банка", 30},
        {"KONT_BANKSMET", "IBAN сметка", 34},
        {"KONT_BANKCODE", "BIC код", 20},
        {"KONT_MOL", "Материално-отговорно лице", 40},
        {"KONT_OBEKT", "Обект", 40},
        {"KONT_OBEKTCITY", "Населено място на обекта", 10},
        {"KONT_OBEKTADR", "Адрес на обекта", 60},
        {"KONT_KATEG", "Категория", 10},
        {"KONT_ZONA", "Зона", 10},
        {"KONT_RAYON", "Район", 10},
        {"KONT_AGENT", "Агент", 10},
    };
    return cols;
}

const QList<TextColumn> &MatColumns()
{
    static const QList<TextColumn> cols{
        {"MAT_CODE", "Номер", 20},   {"MAT_NAME", "Наименование", 40},
        {"MAT_METOD", "Метод", 10},  {"MAT_ME", "Мярка", 10},
        {"MAT_VAL", "Валута", 4},
    };
    return cols;
}

const QList<TextColumn> &ValColumns()
{
    static const QList<TextColumn> cols{
        {"VAL_CODE", "Вид", 4},
        {"VAL_NAME", "Наименование", 40},
        {"VAL_METOD", "Метод", 10},
    };
    return cols;
}

} // namespace mirt::reg
