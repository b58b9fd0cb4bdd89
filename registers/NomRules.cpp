#include "NomRules.h"

#include "MirtLibQt.h"

#include <charconv>

namespace mirt::nom {

bool IsRegisterNom(int nomCode)
{
    return nomCode == 1 || (nomCode >= 8 && nomCode <= 15);
}

bool IsBuiltInNom(int nomCode)
{
    return nomCode >= 1 && nomCode <= 16;
}

bool IsFreeTextNom(int nomCode)
{
    return nomCode >= 9000 && nomCode <= 9999;
}

int StockKindOf(int nomCode)
{
    return nomCode >= 10 && nomCode <= 15 ? nomCode - 9 : 0;
}

QString AlignWord(const QString &align)
{
    return align == QLatin1String("L") ? QStringLiteral("ляво") : QStringLiteral("дясно");
}

QString AlignFromWord(const QString &word)
{
    return word == QStringLiteral("ляво") ? QStringLiteral("L") : QStringLiteral("R");
}

std::optional<int64_t> CodeNumber(const QString &code)
{
    QByteArray b = code.toLatin1();
    const char *p = b.constData();
    const char *end = p + b.size();
    const char *digits = p;
    if (p != end && *p == '+')
        digits = ++p;
    else if (p != end && *p == '-')
        digits = p + 1;
    if (digits == end)
        return std::nullopt;
    for (const char *q = digits; q != end; ++q)
        if (*q < '0' || *q > '9')
            return std::nullopt;
    int64_t v = 0;
    auto [stop, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || stop != end)
        return std::nullopt;
    return v;
}

int64_t CodeIndex(const QString &code)
{
    return CodeNumber(code.trimmed()).value_or(0);
}

OrderState DecideOrder(int nomCode, const OrderState &current, const QStringList &itemCodes)
{
    if (IsFreeTextNom(nomCode))
        return {QStringLiteral("R"), 10};
    std::optional<int64_t> largest;
    for (const QString &c : itemCodes) {
        std::optional<int64_t> v = CodeNumber(c);
        if (!v) // the database's cast of such a code fails
            return {QStringLiteral("L"), 0};
        if (!largest || *v > *largest)
            largest = v;
    }
    // The length of the largest number as MirtLib's IntToStr writes it ("" for 0).
    int d = largest && *largest != 0 ? int(QString::number(*largest).size()) : 0;
    if (d == 0)
        return {QStringLiteral("L"), 0};
    if (d > current.maxLen)
        return {QStringLiteral("R"), d};
    return current;
}

int64_t NomIndex(int nomCode, const QString &align, const QString &code)
{
    if (!IsRightAligned(align))
        return 0;
    int kind = StockKindOf(nomCode);
    QString text = kind ? QString::number(kind) + code : code;
    return CodeNumber(text).value_or(0);
}

int64_t RegisterIndex(const QString &align, const QString &code)
{
    return IsRightAligned(align) ? CodeNumber(code).value_or(0) : 0;
}

FilterMode FilterModeOf(const QString &mode)
{
    return mode == QLatin1String("S") ? FilterMode::BeginsWith : FilterMode::Contains;
}

bool FilterPasses(const QString &value, const QString &text, FilterMode mode)
{
    QString v = mirt::UpCaseStr(value);
    QString t = mirt::UpCaseStr(text);
    return mode == FilterMode::BeginsWith ? v.startsWith(t) : v.contains(t);
}

QString ProposedItemCode(std::optional<int64_t> maxIndex)
{
    if (!maxIndex || *maxIndex < 1)
        return QStringLiteral("1");
    return QString::number(*maxIndex + 1);
}

QString CleanItemCode(const QString &text)
{
    QString r = text;
    r.remove(QLatin1Char(' '));
    return r;
}

bool ItemCodeOk(const QString &align, const QString &code)
{
    if (!IsRightAligned(align))
        return true;
    return CodeIndex(CleanItemCode(code)) != 0;
}

ItemCheck CheckItem(int nomCode, const QString &code, const QString &name)
{
    if (code.isEmpty())
        return ItemCheck::EmptyCode;
    if (name.isEmpty())
        return ItemCheck::EmptyName;
    if (code == QLatin1String("0"))
        return ItemCheck::ZeroCode;
    if (IsRegisterNom(nomCode))
        return ItemCheck::RegisterNom;
    return ItemCheck::Ok;
}

QString ItemCheckMessage(ItemCheck check)
{
    switch (check) {
    case ItemCheck::EmptyCode:
        return QStringLiteral("ВНИМАНИЕ! Поле \"Код\" не е попълвано.\rЗаписът на данните се "
                              "отхвърля!");
    case ItemCheck::EmptyName:
        return QStringLiteral("ВНИМАНИЕ! Поле \"Наименование\" не е попълвано.\rЗаписът на "
                              "данните се отхвърля!");
    case ItemCheck::ZeroCode:
        return QStringLiteral("Не се допуска използването на елементи с код \"0\"\rСъздаването "
                              "на нов елемент се отхвърля.");
    case ItemCheck::RegisterNom:
        return QStringLiteral("ВНИМАНИЕ!\rКорекция на позиции от номенклатурите на операциите, "
                              "контрагентите и натурите не се допуска.\rМоля използвайте "
                              "съответните функции от меню ОБЩА БАЗА.");
    case ItemCheck::Ok:
        break;
    }
    return {};
}

namespace msg {

QString BadNumericCode()
{
    return QStringLiteral("Невалидни данни! Кодът трябва да е цифров.\rМоля коригирайте.");
}

QString NoNewRegisterItems()
{
    return QStringLiteral("ВНИМАНИЕ!\rЗапис на нови позиции в номенклатурите на операциите, "
                          "контрагентите и натурите не се допуска.\rМоля използвайте "
                          "съответните функции от меню ОБЩА БАЗА.");
}

QString NoItemDeleteRegister()
{
    return QStringLiteral("ВНИМАНИЕ!\rИзтриване на позиции от номенклатурите на операциите, "
                          "контрагентите и натуритете не се допуска.\rМоля използвайте "
                          "съответните функции от меню ОБЩА БАЗА.");
}

QString NoDeleteAllRegister()
{
    return QStringLiteral("ВНИМАНИЕ!\rИзтриване на позиции от номенклатурите на операциите, "
                          "контрагентите и натурите не се допуска.\rМоля използвайте "
                          "съответните функции от меню ОБЩА БАЗА.");
}

QString BuiltInNomDelete()
{
    return QStringLiteral("ВНИМАНИЕ!\rСлужебните номенклатури от 1 до 16 не могат да бъдат "
                          "изтрити!");
}

QString ZeroNomCode()
{
    return QStringLiteral("Не се допуска използването на номенклатура с код \"0\"\rСъздаването "
                          "на ноненклатурата се отхвърля.");
}

QString ItemUsed(const QString &code, const QString &name, int nomCode)
{
    return QStringLiteral("Код: ") + code + QStringLiteral("-") + name +
           QStringLiteral(" от номенклатура: ") + QString::number(nomCode) +
           QStringLiteral(" се използва в аналитични сметки.") + QStringLiteral("\r") +
           QStringLiteral("Изтриването се отхвърля.");
}

QString NomUsed(int nomCode, const QString &name)
{
    return QStringLiteral("Номенклатура: ") + QString::number(nomCode) + QStringLiteral("-") +
           name + QStringLiteral(" се използва в аналитични сметки.") + QStringLiteral("\r") +
           QStringLiteral("Изтриването се отхвърля.");
}

QString ConfirmDeleteNom(int nomCode, const QString &name)
{
    return QStringLiteral("Изтриване на ") + QString::number(nomCode) + QStringLiteral(" ") +
           name + QStringLiteral(". Сигурни ли сте ?");
}

QString ConfirmDeleteAll(int nomCode, const QString &name)
{
    return QStringLiteral("Изтриване на всички елементи от ") + QString::number(nomCode) +
           QStringLiteral(" ") + name + QStringLiteral(". Сигурни ли сте ?");
}

QString NotFound()
{
    return QStringLiteral("Не са намерени записи.");
}

QString BadNomSearchCode()
{
    return QStringLiteral("Моля въведете цифро вкод в диапазона от 1..32000");
}

QString NomWriteError(const QString &error, int nomCode, const QString &name)
{
    return QStringLiteral("ВНИМАНИЕ! Грешka: ") + mirt::UpCaseStr(error) +
           QStringLiteral(" при запис на номенклатура: ") + QString::number(nomCode) +
           QStringLiteral(" ") + name + QStringLiteral(" базата данни!");
}

static QString ItemError(const QString &head, const QString &error, const QString &code,
                         const QString &name, int nomCode, const QString &nomName)
{
    return QStringLiteral("ВНИМАНИЕ! Грешka: ") + mirt::UpCaseStr(error) + QStringLiteral("\r") +
           head + code + QStringLiteral(" ") + name + QStringLiteral("\r") +
           QStringLiteral("от номенклатура: ") + QString::number(nomCode) + QStringLiteral(" ") +
           nomName;
}

QString ItemWriteError(const QString &error, const QString &code, const QString &name,
                       int nomCode, const QString &nomName)
{
    return ItemError(QStringLiteral("при запис на елемент: "), error, code, name, nomCode,
                     nomName);
}

QString ItemDeleteError(const QString &error, const QString &code, const QString &name,
                        int nomCode, const QString &nomName)
{
    return ItemError(QStringLiteral("при изтриване на елемент: "), error, code, name, nomCode,
                     nomName);
}

QString EditError(const QString &error)
{
    return QStringLiteral("Грешка: ") + error + QStringLiteral("\r") +
           QStringLiteral("при опит за редактиране на номенклатура.") + QStringLiteral("\r") +
           QStringLiteral("Редактирането е невъзможно.");
}

QString RecalcCaption()
{
    return QStringLiteral("Предефиниаране на подреждането на номенклатурите...");
}

QString DeleteCaption()
{
    return QStringLiteral("Изтриване");
}

QString DeletingNom(const QString &name)
{
    return QStringLiteral("Изтриване на номенклатура ") + name + QStringLiteral("...");
}

QString DeletingAll(const QString &name)
{
    return QStringLiteral("Изтриване на всички елементи от номенклатура ") + name +
           QStringLiteral("...");
}

} // namespace msg

} // namespace mirt::nom
