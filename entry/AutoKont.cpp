#include "AutoKont.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "ShellUi.h"

#include <QHash>
#include <QSqlQuery>

namespace mirt::entry {

const char *const kLimitWarning =
    "ВНИМАНИЕ!\rДо момента са заредени 200 счетоводни статии.\rС оглед на бързодействието при "
    "записа на документа в БД генерираният документ ще бъде ограничен до този брой.\rСлед "
    "неговото записване ще можете да гeнерирате следващ за останалата част от неприключените "
    "аналитични сметки.";
const char *const kSchemeGridFull =
    "Документът може да съдържа най-много 300 счетоводни статии (600 реда).\r"
    "Редовете на схемата след ред 600 не са прехвърлени.";

namespace {
constexpr int kAccWidth = 10;
constexpr int kLevelWidth = 20;
const QString kClosingCaption = QStringLiteral("Автоматично приключване....");
const QString kFixScheme = QStringLiteral("Моля коригирайте схемата за приключване.");
const QString kNoName = QStringLiteral("??????");

// Closes the message form and restores the cursor whichever way a closing run ends.
class ClosingProgress
{
public:
    ClosingProgress()
    {
        shell::Ui().MessShow(kClosingCaption, QString());
        shell::Ui().MessGauge(100, 0, true);
        shell::Ui().BusyCursor(true);
    }
    ~ClosingProgress() { Close(); }
    void Close()
    {
        if (!mOpen)
            return;
        mOpen = false;
        shell::Ui().MessClose();
        shell::Ui().MessGauge(100, 0, false);
        shell::Ui().BusyCursor(false);
    }

private:
    bool mOpen = true;
};

bool Read(db::Database &d, QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (!d.IBTrans().InTransaction() && !d.IBTrans().StartTransaction())
        return false;
    return d.exec(q, sql, values);
}
} // namespace

// ---- Scheme lines --------------------------------------------------------------------------

QString SchemeText(const SchemeLine &l)
{
    QString t = l.smetka.leftJustified(kAccWidth, ' ', true);
    for (const QString &a : l.anal)
        t += a.leftJustified(kLevelWidth, ' ', true);
    return t;
}

QString SchemeField(const QString &text, int field)
{
    if (field == 0)
        return text.left(kAccWidth).trimmed();
    return text.mid(kAccWidth + kLevelWidth * (field - 1), kLevelWidth).trimmed();
}

bool IsClosingKey(const QString &key)
{
    return !key.isEmpty() && key.indexOf('*') == key.size() - 1;
}

QString OperKey(const QString &entry)
{
    return entry.section(' ', 0, 0);
}
QString OperName(const QString &entry)
{
    const int blank = entry.indexOf(' ');
    return blank < 0 ? QString() : entry.mid(blank + 1);
}

bool PairHasStar(const QString &line1, const QString &line2)
{
    return line1.contains('*') || line2.contains('*');
}

ClosingPair SplitPair(const QString &line1, const QString &line2)
{
    ClosingPair p;
    p.closedDebit = line1.contains('*');
    const QString &closed = p.closedDebit ? line1 : line2;
    const QString &counter = p.closedDebit ? line2 : line1;
    p.closedAcc = SchemeField(closed, 0).section('*', 0, 0).trimmed();
    p.counterAcc = SchemeField(counter, 0);
    for (int i = 0; i < 6; ++i) {
        p.counter[i] = SchemeField(counter, i + 1);
        const QString t = SchemeField(closed, i + 1);
        LevelPattern &lp = p.patterns[i];
        if (t.startsWith('?')) {
            lp.kind = LevelPattern::Aggregate;
            lp.text = t.mid(1).trimmed();
            if (p.aggLevel == 0)
                p.aggLevel = i + 1;
            continue;
        }
        lp.text = t.section('*', 0, 0).trimmed();
        if (lp.text.isEmpty())
            lp.kind = LevelPattern::Any;
        else if (lp.text.contains('%') || lp.text.contains('_'))
            lp.kind = LevelPattern::Like;
        else
            lp.kind = LevelPattern::Exact;
    }
    return p;
}

BalanceQuery AutoContQuery(const ClosingPair &p, int year, int month)
{
    QStringList cols{QStringLiteral("L.SMETKA")};
    const int levels = p.aggLevel > 0 ? p.aggLevel - 1 : 6;
    for (int i = 1; i <= levels; ++i)
        cols << QStringLiteral("L.ANAL%1").arg(i);
    if (p.aggLevel == 0)
        cols << QStringLiteral("L.ANAL_KEY");
    const QString saldo = QStringLiteral("SUM(A.ANAL_SALDO + A.ANAL_DTOBOROT - A.ANAL_KTOBOROT)");
    BalanceQuery q;
    q.sql = QStringLiteral("SELECT ") + cols.join(", ") + ", " + saldo +
            QStringLiteral(" AS SALDO FROM LINK L JOIN ANAL A ON A.ANAL_KEY = L.ANAL_KEY "
                           "WHERE L.SMETKA = ? AND A.ANAL_YEAR = ? AND A.ANAL_MESEC = ?");
    q.values = {p.closedAcc, year, month};
    for (int i = 0; i < 6; ++i) {
        const LevelPattern &lp = p.patterns[i];
        if (lp.kind != LevelPattern::Like && lp.kind != LevelPattern::Exact)
            continue;
        q.sql += QStringLiteral(" AND L.ANAL%1 ").arg(i + 1) +
                 (lp.kind == LevelPattern::Like ? QStringLiteral("LIKE ?") : QStringLiteral("= ?"));
        q.values << lp.text;
    }
    q.sql += QStringLiteral(" GROUP BY ") + cols.join(", ") + QStringLiteral(" HAVING ") + saldo +
             QStringLiteral(" <> 0 ORDER BY ") + cols.join(", ");
    return q;
}

std::array<QString, 6> CounterCodes(const ClosingPair &p, const std::array<QString, 6> &codes)
{
    std::array<QString, 6> out = p.counter;
    for (QString &v : out) {
        if (v.size() < 2 || v[0] != '!' || v[1] < '1' || v[1] > '6')
            continue;
        const int n = v[1].digitValue();
        v = p.aggLevel == 0 || n < p.aggLevel ? codes[n - 1] : QString();
    }
    return out;
}

std::array<QString, 6> ClosedCodes(const ClosingPair &p, const std::array<QString, 6> &codes)
{
    if (p.aggLevel == 0)
        return codes;
    std::array<QString, 6> out;
    for (int i = 0; i < 6; ++i) {
        const LevelPattern &lp = p.patterns[i];
        if (i < p.aggLevel - 1)
            out[i] = codes[i];
        else if (lp.kind == LevelPattern::Aggregate || lp.kind == LevelPattern::Exact)
            out[i] = lp.text;
    }
    return out;
}

QString KindName(int kind)
{
    static const char *const names[] = {"валута",  "материали",     "продукция",          "стоки",
                                        "амбалаж", "млади животни", "животни за угояване"};
    return kind >= 1 && kind <= 7 ? QString::fromUtf8(names[kind - 1]) : QString();
}

// ---- The engine ------------------------------------------------------------------------------

void AutoKont::Error(const QString &text)
{
    prompt().beep();
    prompt().message(PromptIcon::Error, QString(), text);
}

bool AutoKont::Lines(const QString &key, QList<SchemeLine> *lines)
{
    db::Database &d = mDb.database();
    QSqlQuery q = d.query();
    if (!Read(
            d, q,
            QStringLiteral("SELECT SMETKA, ANAL1, ANAL2, ANAL3, ANAL4, ANAL5, ANAL6 FROM OPERSMET "
                           "WHERE TOPER_KEY = ? ORDER BY TOPER_KEY, STATIA, TIPSMET, SMETKA"),
            {key})) {
        prompt().message(PromptIcon::Error, QString(), QStringLiteral("Грешка: ") + d.lastError());
        return false;
    }
    while (q.next()) {
        SchemeLine l;
        l.smetka = q.value(0).toString().trimmed();
        for (int i = 0; i < 6; ++i)
            l.anal[i] = q.value(1 + i).toString().trimmed();
        lines->append(l);
    }
    return true;
}

QString AutoKont::LevelText(int nom, const QString &code, bool closing)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return {};
    if (mP.byCode || FreeTextNom(nom))
        return NoBlanks(c);
    const QString name = mDb.ItemName(nom, c);
    if (!name.isEmpty())
        return name;
    return closing || !mP.plainUnknownEmpty ? c + QStringLiteral(" ?") : QString();
}

qint64 AutoKont::WriteRow(AutoKontTarget &t, const AutoRow &row)
{
    std::array<QString, 6> texts;
    if (const std::optional<SmetInfo> s = mDb.Smet(row.smetka))
        for (int i = 0; i < std::clamp(s->stru.anals, 0, 6); ++i)
            texts[i] = LevelText(s->stru.anal[i], row.codes[i], row.closing);
    return t.AddRow(row, texts);
}

void AutoKont::Run(const QString &key, AutoKontTarget &target)
{
    QList<SchemeLine> lines;
    if (!Lines(key, &lines))
        return;
    const bool closing = IsClosingKey(key);
    if (!target.HasRoom(closing ? 2 : 1)) {
        prompt().message(PromptIcon::Warning, QString(), QString::fromUtf8(kSchemeGridFull));
        return;
    }
    if (!closing) {
        for (int i = 0; i < lines.size(); ++i) {
            if (!target.HasRoom(1)) {
                prompt().message(PromptIcon::Warning, QString(),
                                 QString::fromUtf8(kSchemeGridFull));
                break;
            }
            WriteRow(target, {i % 2 == 0, lines[i].smetka, lines[i].anal, std::nullopt, false});
        }
        target.Finish();
        return;
    }
    ClosingProgress progress;
    // An unpaired last line is left out.
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const QString l1 = SchemeText(lines[i]), l2 = SchemeText(lines[i + 1]);
        shell::Ui().MessLabel(QStringLiteral("Дт ") + lines[i].smetka + " / " +
                              QStringLiteral("Кт ") + lines[i + 1].smetka);
        shell::Ui().Pump();
        if (!PairHasStar(l1, l2)) {
            WriteRow(target, {true, lines[i].smetka, lines[i].anal, std::nullopt, false});
            WriteRow(target, {false, lines[i + 1].smetka, lines[i + 1].anal, std::nullopt, false});
        } else {
            FillEnd(l1, l2, target);
        }
        if (target.LimitReached()) {
            progress.Close();
            prompt().message(PromptIcon::Warning, QString(), QString::fromUtf8(kLimitWarning));
            break;
        }
    }
    progress.Close();
    target.Finish();
}

bool AutoKont::Holdings(int kind, int linkKey, QList<Holding> *out)
{
    db::Database &d = mDb.database();
    QSqlQuery q = d.query();
    const QString sql =
        kind == 1 ? QStringLiteral(
                        "SELECT VNAL_VAL, SUM(VNAL_SALQ + VNAL_PRIHQ - VNAL_RAZHQ), "
                        "SUM(VNAL_SALS + VNAL_PRIHS - VNAL_RAZHS) FROM VNAL WHERE VNAL_YEAR = ? "
                        "AND VNAL_MESEC = ? AND VNAL_ANALKEY = ? GROUP BY VNAL_VAL HAVING "
                        "SUM(VNAL_SALQ + VNAL_PRIHQ - VNAL_RAZHQ) <> 0 OR "
                        "SUM(VNAL_SALS + VNAL_PRIHS - VNAL_RAZHS) <> 0 ORDER BY VNAL_VAL")
                  : QStringLiteral(
                        "SELECT MNAL_MAT, SUM(MNAL_SALQ + MNAL_PRIHQ - MNAL_RAZHQ), "
                        "SUM(MNAL_SALS + MNAL_PRIHS - MNAL_RAZHS) FROM MNAL WHERE MNAL_YEAR = ? "
                        "AND MNAL_MESEC = ? AND MNAL_ANALKEY = ? GROUP BY MNAL_MAT HAVING "
                        "SUM(MNAL_SALQ + MNAL_PRIHQ - MNAL_RAZHQ) <> 0 OR "
                        "SUM(MNAL_SALS + MNAL_PRIHS - MNAL_RAZHS) <> 0 ORDER BY MNAL_MAT");
    if (!Read(d, q, sql, {mP.year, mP.month, linkKey})) {
        prompt().message(PromptIcon::Error, QString(), QStringLiteral("Грешка: ") + d.lastError());
        return false;
    }
    while (q.next())
        out->append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
    return true;
}

void AutoKont::FillEnd(const QString &line1, const QString &line2, AutoKontTarget &target)
{
    const ClosingPair p = SplitPair(line1, line2);
    const db::ReadWatch watch(mDb.database());
    const std::optional<SmetInfo> closedSmet = mDb.Smet(p.closedAcc);
    if (!closedSmet)
        return Error(watch.told(QStringLiteral("Непозната сметка ") + p.closedAcc));
    const int kind = closedSmet->stru.quant;
    QString align = QStringLiteral("L");
    int maxLen = 0;
    if (kind >= 1)
        mDb.NomDefAlign(kind + 8, &align, &maxLen);
    const std::optional<SmetInfo> counterSmet = mDb.Smet(p.counterAcc);
    if (!counterSmet)
        return Error(watch.told(QStringLiteral("Непозната сметка ") + p.counterAcc));
    const int counterKind = counterSmet->stru.quant;
    if (kind == 0 && counterKind >= 1)
        return Error(QStringLiteral("Не се допуска приключване на сметка без натури в сметка с "
                                    "натури.\rСметка ") +
                     p.closedAcc + QStringLiteral("не е се отчита в натура, а сметка ") +
                     p.counterAcc + QStringLiteral(" се отчита по ") + KindName(counterKind) +
                     "\r" + kFixScheme);
    if (kind >= 1 && counterKind >= 1 && kind != counterKind)
        return Error(QStringLiteral("Не се допуска приключване на сметка с различно отчитане на "
                                    "натура.\rСметка ") +
                     p.closedAcc + QStringLiteral("се отчита по ") + KindName(kind) +
                     QStringLiteral(", а сметка ") + p.counterAcc +
                     QStringLiteral(" се отчита по ") + KindName(counterKind) + "\r" + kFixScheme);
    if (kind >= 1 && p.aggLevel > 0)
        return Error(QStringLiteral("Не се допуска приключване на сметка за отчитане в натури със "
                                    "задаване на ниво за агрегиране.\rСметка ") +
                     p.closedAcc +
                     QStringLiteral(" се отчита в натура и е зададено ниво за агрегиране.") + "\r" +
                     kFixScheme);

    // QryAutoCont: the balances of the closed account's analytic accounts (or groups).
    struct Balance
    {
        std::array<QString, 6> codes;
        int linkKey = 0;
        double saldo = 0;
    };
    QList<Balance> balances;
    {
        const BalanceQuery bq = AutoContQuery(p, mP.year, mP.month);
        db::Database &d = mDb.database();
        QSqlQuery q = d.query();
        if (!Read(d, q, bq.sql, bq.values)) {
            prompt().message(PromptIcon::Error, QString(),
                             QStringLiteral("Грешка: ") + d.lastError());
            return;
        }
        const int levels = p.aggLevel > 0 ? p.aggLevel - 1 : 6;
        while (q.next()) {
            Balance b;
            for (int i = 0; i < levels; ++i)
                b.codes[i] = q.value(1 + i).toString().trimmed();
            if (p.aggLevel == 0)
                b.linkKey = q.value(7).toInt();
            b.saldo = q.value(p.aggLevel == 0 ? 8 : levels + 1).toDouble();
            balances.append(b);
        }
    }
    shell::Ui().MessGauge(int(balances.size()), 0, true);
    QuantDb quant(mDb.database());
    // A debit-side closing posts the balance with the opposite sign, its quantities too.
    const double sign = p.closedDebit ? -1 : 1;
    const int quantDec = kind >= 1 && kind <= 7 ? mP.quantDec[kind] : 0;
    for (int k = 0; k < balances.size(); ++k) {
        const Balance &b = balances[k];
        shell::Ui().MessGauge(int(balances.size()), k + 1, true);
        const std::array<QString, 6> counter = CounterCodes(p, b.codes);
        const std::array<QString, 6> closed = ClosedCodes(p, b.codes);
        if (p.counterAcc == p.closedAcc && counter == closed)
            continue; // never closed into itself
        QList<Holding> holdings;
        double amount = 0;
        if (kind == 0) {
            amount = RealRound(mP.totalDec, b.saldo);
        } else {
            if (!Holdings(kind, b.linkKey, &holdings))
                return;
            for (const Holding &h : holdings)
                amount += RealRound(mP.totalDec, h.value);
            amount = RealRound(mP.totalDec, mP.amountFromBalance ? b.saldo : amount);
        }
        if (amount == 0)
            continue;
        amount = RealRound(mP.totalDec, sign * amount);
        const AutoRow closedRow{p.closedDebit, p.closedAcc, closed, amount, true};
        const AutoRow counterRow{!p.closedDebit, p.counterAcc, counter, amount, true};
        const qint64 debitKey = WriteRow(target, p.closedDebit ? closedRow : counterRow);
        const qint64 creditKey = WriteRow(target, p.closedDebit ? counterRow : closedRow);
        QList<qint64> keys{p.closedDebit ? debitKey : creditKey};
        if (counterKind >= 1)
            keys << (p.closedDebit ? creditKey : debitKey);
        for (const Holding &h : holdings) {
            const double value = RealRound(mP.totalDec, h.value);
            for (qint64 key : keys) {
                if (key <= 0)
                    continue;
                if (kind == 1) {
                    ValLine l;
                    l.analKey = int(key);
                    l.val = PadCode(h.code, align, maxLen);
                    const std::optional<ValReg> v = quant.Val(NoBlanks(h.code));
                    l.valName = v && !v->name.isEmpty() ? v->name : kNoName;
                    l.valME = v && v->me >= 1 ? v->me : 1;
                    l.quant = sign * RealRound(quantDec, h.quant);
                    l.suma = l.dostSt = sign * value;
                    l.kurs = l.bnbKurs =
                        l.quant != 0 ? RealRound(6, l.valME * l.suma / l.quant) : 0;
                    target.AddVal(l);
                } else {
                    MatLine l;
                    l.analKey = int(key);
                    l.mat = PadCode(h.code.mid(1), align, maxLen);
                    const std::optional<MatReg> m = quant.MatByKey(h.code);
                    l.matName = m ? m->name : kNoName;
                    l.matME = m ? m->me : kNoName;
                    l.quant = sign * RealRound(quantDec, h.quant);
                    l.cena = h.quant != 0 ? RealRound(mP.cenaDec, h.value / h.quant) : 0;
                    l.levaSt = l.dostSt = sign * value;
                    target.AddMat(l);
                }
            }
        }
        if (target.LimitReached())
            return;
    }
}

} // namespace mirt::entry
