#include "SmetStru.h"

#include "MirtLibQt.h"

namespace mirt::reg {

QString QuantCaption(int quant)
{
    static const char *const k[] = {"Без натури", "Валута",  "Материали",     "Продукция",
                                    "Стоки",      "Амбалаж", "Млади животни", "Животни за угояване"};
    return quant >= 0 && quant <= 7 ? QString::fromUtf8(k[quant]) : QString();
}

QString QuantWord(int quant)
{
    static const char *const k[] = {"",        "валута",  "материали",  "продукция",
                                    "стоки",   "амбалаж", "мл.животни", "животни за уг."};
    return quant >= 0 && quant <= 7 ? QString::fromUtf8(k[quant]) : QString();
}

QString StatusWord(int status)
{
    static const char *const k[] = {"смесена", "активна", "пасивна"};
    return status >= 0 && status <= 2 ? QString::fromUtf8(k[status]) : QString();
}

QString MainAccount(const QString &smetka)
{
    int p = smetka.indexOf(QLatin1Char('/'));
    return p < 0 ? smetka : smetka.left(p);
}

bool IsSubAccount(const QString &smetka) { return smetka.contains(QLatin1Char('/')); }

QString CombinationError(const AccountStru &s)
{
    for (int i = 0; i < s.anals && i < kMaxLevels; ++i) {
        if (s.quant == 1 && s.anal[i] == 9)
            return QStringLiteral("Недопустимо комбиниране на валутно аналитично ниво с отчитане на натури във валута.\rЗаписът се отхвърля.");
        if (s.quant >= 2 && s.quant <= 7 && s.anal[i] >= 10 && s.anal[i] <= 15)
            return QStringLiteral("Недопустимо комбиниране на материално аналитично ниво с отчитане на материални запаси в натура.\rЗаписът се отхвърля.");
    }
    return {};
}

AccountStru CloseUpLevels(const Levels &grid, int quant)
{
    AccountStru s;
    s.quant = quant;
    for (int code : grid)
        if (code > 0)
            s.anal[s.anals++] = code;
    return s;
}

bool StructureChanged(const AccountStru &stored, const AccountStru &wanted)
{
    if (stored.anals != wanted.anals)
        return true;
    for (int i = 0; i < stored.anals && i < kMaxLevels; ++i)
        if (stored.anal[i] != wanted.anal[i])
            return true;
    return false;
}

StruDecision DecideStru(const QString &smetka, const StruFacts &f, const AccountStru &wanted)
{
    if (!f.exists) {
        if (!IsSubAccount(smetka))
            return StruDecision::Accept;
        return f.mainHasData ? StruDecision::RefuseMainHasData : StruDecision::Accept;
    }
    if (!f.hasData)
        return StruDecision::Accept;
    const int q = f.stored.quant;
    if (q == 0 && wanted.quant > 0)
        return StruDecision::RefuseQuantOn;
    if (q > 0 && wanted.quant == 0)
        return StruDecision::RefuseQuantOff;
    if (q != wanted.quant)
        return StruDecision::RefuseQuantChange;
    return StructureChanged(f.stored, wanted) ? StruDecision::AskRestructure
                                               : StruDecision::Accept;
}

QString RefusalText(StruDecision d, const QString &smetka)
{
    QString reason;
    switch (d) {
    case StruDecision::RefuseMainHasData:
        return QStringLiteral("По главната сметка: ") + MainAccount(smetka)
               + QStringLiteral(" има въведени данни! ") + QLatin1Char('\r')
               + QStringLiteral("Сметката не може да бъде преструктурирана на подсметки.")
               + QLatin1Char('\r') + QStringLiteral("Моля, създайте нова сметка.");
    case StruDecision::RefuseQuantOn:
        reason = QStringLiteral("Отчитането на натури (валута,материални запаси) не може да бъде включено.");
        break;
    case StruDecision::RefuseQuantOff:
        reason = QStringLiteral("Отчитането на натури (валута,материални запаси) не може да бъде изключено.");
        break;
    case StruDecision::RefuseQuantChange:
        reason = QStringLiteral("Промяна на отчитането в натури (валута,материални запаси) не се допуска.");
        break;
    default:
        return {};
    }
    return QStringLiteral("По сметка: ") + smetka + QStringLiteral(" има въведени данни!")
           + QLatin1Char('\r') + reason + QLatin1Char('\r')
           + QStringLiteral("Моля, създайте нова сметка.");
}

QString RestructureWarning()
{
    return QStringLiteral("Направили сте промяна в структурата на сметката или промяна на номера на номенклатурата за аналитичните сметки.\rТова налага преструктуриране на информацията в:\r1. Свързващата таблица\r2. Аналитичните ведомости\r3. Контировките по сметките\r4. Наличностите и движението в натури\r5. Контировки за отчитане на валута и натури\rВ зависимост от обема на въведената инфорамация тази операция може да отнеме \rзначително и трудно определимо време. Ако по време на преструктурирането се компютърът или програмата блокират БАЗАТА ОТ ДАННИ МОЖЕ ДА БЪДЕ НЕПОПРАВИМО РАЗРУШЕНА!\rАко не сте направили АРХИВ НА ТЕКУЩОТО СЪСТОЯНИЕ и АНАЛИЗ НА БАЗААТА ДАННИ и не сте ОТСТРАНИЛИ ОТКРИТИТЕ ПРОБЛЕМИ установени при този анализ, НЕ ПРОДЪЛЖАВАЙТЕ С ТАЗИ ОПЕРАЦИЯ!\rЖЕЛАЕТЕ ЛИ ДА СЕ ПРОДЪЛЖИТЕ С ПРЕСТРУКТУРИРАНЕ НА СМЕТКАТА ?");
}

QString RestructureConfirm()
{
    return QStringLiteral("Моля потвърдете, че желаете да преструктурирате сметката ?");
}

std::array<int, kMaxLevels> LevelMap(const AccountStru &old, const AccountStru &wanted)
{
    std::array<int, kMaxLevels> map;
    map.fill(-1);
    for (int i = 0; i < old.anals && i < kMaxLevels; ++i)
        for (int j = 0; j < wanted.anals && j < kMaxLevels; ++j)
            if (wanted.anal[j] == old.anal[i]) {
                map[j] = i;
                break;
            }
    return map;
}

Codes MapCodes(const std::array<int, kMaxLevels> &map, int newAnals, const Codes &oldCodes)
{
    Codes c;
    for (int j = 0; j < newAnals && j < kMaxLevels; ++j)
        c[j] = map[j] < 0 ? QStringLiteral("0") : oldCodes[map[j]];
    return c;
}

QString RestructLine(qint64 key, const Codes &codes)
{
    QString line = QString::number(key).leftJustified(20, QLatin1Char(' '), true);
    for (const QString &c : codes)
        line += c.leftJustified(20, QLatin1Char(' '), true);
    return line;
}

bool ParseRestructLine(const QString &line, qint64 *key, Codes *codes)
{
    if (line.size() != 7 * 20)
        return false;
    bool ok = false;
    *key = line.left(20).trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    for (int i = 0; i < kMaxLevels; ++i)
        (*codes)[i] = mirt::RemoveSpace(line.mid(20 * (i + 1), 20));
    return true;
}

ObjectLevel GetObjectLevel(const AccountStru &s)
{
    ObjectLevel o;
    for (int i = 0; i < s.anals && i < kMaxLevels; ++i)
        if (s.anal[i] == 3 || s.anal[i] == 5)
            o = {i + 1, s.anal[i]};
    if (o.level == 0 && s.anals > 0)
        o = {1, s.anal[0]};
    return o;
}

QString RestructErrorText(const QString &error, const QString &smetka, qint64 oldKey,
                          qint64 newKey)
{
    return QStringLiteral("Грешка ") + error + QLatin1Char('\r')
           + QStringLiteral("Промяна на структурата на сметка ") + smetka + QLatin1Char('\r')
           + QStringLiteral("Стар ключ: ") + QString::number(oldKey) + QLatin1Char('\r')
           + QStringLiteral("Нов ключ : ") + QString::number(newKey) + QLatin1Char('\r')
           + QStringLiteral("Преструктурирането на сметката се прекратява.");
}

QString Placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

QList<QStringList> ChunkCodes(const QStringList &codes, int maxPerChunk)
{
    QList<QStringList> out;
    for (int i = 0; i < codes.size(); i += maxPerChunk)
        out << codes.mid(i, maxPerChunk);
    return out;
}

QString QuotedList(const QStringList &codes)
{
    QStringList q;
    for (const QString &c : codes)
        q << QLatin1Char('"') + c + QLatin1Char('"');
    return q.join(QLatin1Char(','));
}

} // namespace mirt::reg
