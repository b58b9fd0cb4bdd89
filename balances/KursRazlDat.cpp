/*
 * Reads the currency balances of a month, values each line at the fixing of AccDate and turns the
 * differences into a document. SetMonth fixes the month and a default date, CheckAccDate tests the
 * two against each other, and ProcessQuery fills the three sheets, running Value on each currency
 * line as it is read. PrepareRef works from those sheets, so ProcessQuery has to come before it,
 * while CheckKurs queries the database again for the same month and date. Balances stay in the
 * sheets with their stored sign; calculations turn it for suppliers.
 */
#include "KursRazlDat.h"

#include "BalCommon.h"
#include "Database.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace mirt::bal {

namespace {
const QString kCurrency = QStringLiteral("Валута");
const char *const kPrefixes[] = {"50", "40", "41"};
} // namespace

TKursRazlDat::TKursRazlDat(db::Database &db) : mDb(db) {}

void TKursRazlDat::FormActivate()
{
    workYear = mirt::WorkYear;
    sysNom = mirt::SysNom;
    totalDec = mirt::SysTotalDec;
    valDec = mirt::SysValDec;
    LossAccount = SpecialAccount(mDb, QStringLiteral("624"));
    GainAccount = SpecialAccount(mDb, QStringLiteral("724"));
    // SetMonth comes last since it builds AccDate from workYear. A current month outside 1 to 12
    // falls back to January.
    SetMonth(mirt::SysTekMes >= 1 && mirt::SysTekMes <= 12 ? mirt::SysTekMes : 1);
}

void TKursRazlDat::SetMonth(int month)
{
    ProcMonth = month;
    AccDate = LastDayText(workYear, month);
    for (auto &s : sheets)
        s.clear();
}

bool TKursRazlDat::CheckAccDate()
{
    const QDate d = QDate::fromString(AccDate, QStringLiteral("dd.MM.yyyy"));
    // The two characters from position 3 are the month: a date beginning "31.03" gives 3. An
    // unreadable date gets the same message as one in another month.
    if (d.isValid() && AccDate.mid(3, 2).toInt() == ProcMonth)
        return true;
    prompt().message(PromptIcon::Error, QString(),
                     QStringLiteral("В датата за осчетоводяване на документа е посочен месец различен "
                                    "от месеца за обработка на документа!"));
    return false;
}

double TKursRazlDat::Fixing(const QString &val)
{
    QSqlQuery k = mDb.query();
    // Only a rate entered for exactly this date counts; no earlier one is looked for. A missing
    // row and a failed query both come back as 0, which the callers take as no fixing.
    if (mDb.exec(k, QStringLiteral("SELECT VALK_BNBKURS FROM VKURS WHERE VALK_DATA = ? AND VALK_VAL = ?"),
                 {QDate::fromString(AccDate, QStringLiteral("dd.MM.yyyy")), val}) &&
        k.next())
        return k.value(0).toDouble();
    return 0;
}

void TKursRazlDat::Value(KursLine &l, bool supplier)
{
    // The fixing is quoted for valMe units: 5000 at 3.2 per 100 makes 160. A unit of 0, as for a
    // currency missing from VAL, counts as 1.
    const double unit = l.valMe == 0 ? 1 : l.valMe;
    l.valKurs = l.fixVal = l.valRazl = 0;
    // This matches the formula below with a fixing value of 0. A client's 12.40 becomes -12.40, a
    // loss; a supplier's stored -12.40 stays -12.40, which on that sheet is a gain.
    if (l.quant == 0) {
        // A leva remainder without currency is written off.
        l.valRazl = supplier ? l.suma : -l.suma;
        return;
    }
    const double rate = Fixing(l.val);
    // Without a fixing the difference stays 0, so PrepareRef skips the line.
    if (rate <= 0)
        return;
    l.valKurs = rate;
    // Suppliers are turned so that a debt counts as a positive amount: -1000 held at -1950 with a
    // rate of 1.95583 gives a = 1000, b = 1950, fixVal 1955.83 and valRazl 5.83. The same 5.83 is
    // a gain on a client's account and a loss on a supplier's.
    const double a = supplier ? -l.quant : l.quant, b = supplier ? -l.suma : l.suma;
    l.fixVal = RealRound(totalDec, rate * a / unit);
    l.valRazl = RealRound(totalDec, l.fixVal - b);
}

bool TKursRazlDat::ProcessQuery()
{
    // Cleared before the checks, so a refused date leaves no rows of an earlier run behind.
    for (auto &s : sheets)
        s.clear();
    if (!CheckAccDate() || !BeginRead(mDb))
        return false;
    for (int sheet = 0; sheet < 3; ++sheet) {
        QSqlQuery q = mDb.query();
        // VNAL has a row per currency, so without DISTINCT an account holding three currencies
        // would come back three times. The columns are read by position below, so their order must
        // not change.
        if (!mDb.exec(q,
                      QStringLiteral("SELECT DISTINCT L.SMETKA, L.ANAL1, L.ANAL2, L.ANAL3, L.ANAL4, "
                                     "L.ANAL5, L.ANAL6, L.ANAL_KEY, S.SDEF_ANALS, S.SDEF_ANAL1, "
                                     "S.SDEF_ANAL2, S.SDEF_ANAL3, S.SDEF_ANAL4, S.SDEF_ANAL5, "
                                     "S.SDEF_ANAL6, S.SDEF_NAME FROM SMETDEF S JOIN LINK L ON L.SMETKA = "
                                     "S.SDEF_SMETKA JOIN VNAL V ON V.VNAL_ANALKEY = L.ANAL_KEY WHERE "
                                     "S.SDEF_SMETKA STARTING WITH ? AND S.SDEF_QUANT = 1 AND "
                                     "V.VNAL_YEAR = ? AND V.VNAL_MESEC = ? ORDER BY L.SMETKA, L.ANAL1, "
                                     "L.ANAL2, L.ANAL3, L.ANAL4, L.ANAL5, L.ANAL6"),
                      {QString::fromLatin1(kPrefixes[sheet]), workYear, ProcMonth})) {
            prompt().message(PromptIcon::Error, QString(), QStringLiteral("Грешка: ") + mDb.lastError());
            return false;
        }
        while (q.next()) {
            KursAccount a;
            a.smetka = q.value(0).toString();
            a.smetName = q.value(15).toString();
            a.analKey = q.value(7).toInt();
            // The account's arrays have six slots, so a larger count must not reach the loop.
            a.anals = std::clamp(q.value(8).toInt(), 0, 6);
            for (int i = 0; i < a.anals; ++i) {
                const int nom = q.value(9 + i).toInt();
                a.codes[i] = q.value(1 + i).toString();
                a.names[i] = ItemName(mDb, nom, a.codes[i]);
                QSqlQuery n = mDb.query();
                if (mDb.exec(n, QStringLiteral("SELECT NDEF_NAME FROM NOMDEF WHERE NDEF_CODE = ?"), {nom}) &&
                    n.next())
                    a.nomNames[i] = UpCaseStr(n.value(0).toString());
            }
            QSqlQuery l = mDb.query();
            // The balance is SAL + PRIH - RAZH, in quantity and in sum, but only the sum decides
            // whether a line is read. A currency with quantity 0 and a sum left over therefore
            // arrives here, and Value writes it off. The outer join keeps a currency unknown to
            // VAL, with an empty name.
            if (mDb.exec(l,
                         QStringLiteral("SELECT V.VNAL_VAL, C.VAL_NAME, C.VAL_ME, V.VNAL_SALQ + "
                                        "V.VNAL_PRIHQ - V.VNAL_RAZHQ, V.VNAL_SALS + V.VNAL_PRIHS - "
                                        "V.VNAL_RAZHS FROM VNAL V LEFT JOIN VAL C ON C.VAL_CODE = "
                                        "V.VNAL_VAL WHERE V.VNAL_YEAR = ? AND V.VNAL_MESEC = ? AND "
                                        "V.VNAL_ANALKEY = ? AND V.VNAL_SALS + V.VNAL_PRIHS - "
                                        "V.VNAL_RAZHS <> 0 ORDER BY V.VNAL_VAL"),
                         {workYear, ProcMonth, a.analKey}))
                while (l.next()) {
                    KursLine k;
                    k.val = l.value(0).toString();
                    k.valName = l.value(1).toString();
                    k.valMe = l.value(2).toInt();
                    k.quant = l.value(3).toDouble();
                    k.suma = l.value(4).toDouble();
                    Value(k, sheet == int(KursSheet::Dostav));
                    a.lines << k;
                }
            // An account is added even when it has no lines, so AnyRows and the tabs count it,
            // while the print skips it.
            sheets[sheet] << a;
        }
    }
    return true;
}

bool TKursRazlDat::AnyRows() const
{
    return std::any_of(sheets.begin(), sheets.end(), [](const auto &s) { return !s.isEmpty(); });
}

QStringList TKursRazlDat::CheckKurs()
{
    QStringList warnings;
    if (!BeginRead(mDb))
        return warnings;
    // Only a currency held on a revalued account needs its fixing.
    QSqlQuery q = mDb.query();
    // The quantity must be non-zero too, because Value writes off a bare sum without asking for a
    // rate. The prefixes repeat kPrefixes, so a change there has to be made here as well.
    if (!mDb.exec(q, QStringLiteral("SELECT C.VAL_CODE FROM VAL C WHERE EXISTS (SELECT 1 FROM VNAL V "
                                    "JOIN LINK L ON L.ANAL_KEY = V.VNAL_ANALKEY JOIN SMETDEF S ON "
                                    "S.SDEF_SMETKA = L.SMETKA WHERE V.VNAL_VAL = C.VAL_CODE AND "
                                    "V.VNAL_YEAR = ? AND V.VNAL_MESEC = ? AND S.SDEF_QUANT = 1 AND "
                                    "(L.SMETKA STARTING WITH '50' OR L.SMETKA STARTING WITH '40' OR "
                                    "L.SMETKA STARTING WITH '41') AND V.VNAL_SALS + V.VNAL_PRIHS - "
                                    "V.VNAL_RAZHS <> 0 AND V.VNAL_SALQ + V.VNAL_PRIHQ - "
                                    "V.VNAL_RAZHQ <> 0) ORDER BY C.VAL_CODE"),
                  {workYear, ProcMonth}))
        return warnings;
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (Fixing(code) <= 0)
            warnings << QStringLiteral("В таблицата на валутните курсове не е въведен фиксинга на БНБ за ") +
                            code + QStringLiteral(" за дата: ") + AccDate + "!";
    }
    return warnings;
}

QString TKursRazlDat::DocText(KursSheet sheet)
{
    switch (sheet) {
    case KursSheet::Bank: return QStringLiteral("Преоценка на валута");
    case KursSheet::Dostav: return QStringLiteral("Преоценка на валутни задължния");
    case KursSheet::Klienti: break;
    }
    return QStringLiteral("Преоценка на валутни вземания");
}

QString TKursRazlDat::PrintTitle(KursSheet sheet)
{
    switch (sheet) {
    case KursSheet::Bank: return QStringLiteral("ПРЕОЦЕНКА НА ВАЛУТАТА");
    case KursSheet::Dostav: return QStringLiteral("ПРЕОЦЕНКА НА ЗАДЪЛЖЕНИЯТА КЪМ ДОСТАВЧИЦИ");
    case KursSheet::Klienti: break;
    }
    return QStringLiteral("ПРЕОЦЕНКА НА ВЗЕМАНИЯТА ОТ КЛИЕНТИ");
}

PreparedDocument TKursRazlDat::PrepareRef(KursSheet sheet)
{
    PreparedDocument d;
    const bool supplier = sheet == KursSheet::Dostav;
    entry::WorkHeader &h = d.header;
    h.month = EntryMonthName(ProcMonth);
    h.docDate = h.accDate = AccDate;
    h.opis = DocText(sheet);
    h.kodSort = sysNom == 0;
    int rowBase = -1;
    double total = 0;
    for (const KursAccount &a : sheets[int(sheet)]) {
        double loss = 0, gain = 0;
        // Each account reserves a pair of rows, 1 and 2 for the first. If it has both gains and
        // losses, the second kind opens another pair: a gain takes rows 1 and 2, a later loss 3
        // and 4, and the next account begins at 5.
        rowBase += 2;
        int lossRow = 0, gainRow = 0;
        for (const KursLine &l : a.lines) {
            if (l.valRazl == 0)
                continue;
            const bool isGain = supplier ? l.valRazl < 0 : l.valRazl > 0;
            int row;
            if (isGain) {
                if (gainRow == 0) {
                    if (lossRow != 0)
                        rowBase += 2;
                    gainRow = rowBase;
                }
                row = gainRow;
                gain = AddRound(gain, std::fabs(l.valRazl), totalDec);
            } else {
                if (lossRow == 0) {
                    if (gainRow != 0)
                        rowBase += 2;
                    // In a gain pair the account is on the first row, in a loss pair on the
                    // second, below LossAccount. Both gainRow and lossRow point to the account's
                    // own row, and the currency lines are attached to that one.
                    lossRow = rowBase + 1;
                }
                row = lossRow;
                loss = AddRound(loss, std::fabs(l.valRazl), totalDec);
            }
            PreparedVal v;
            v.row = row;
            v.val = l.val;
            v.valName = l.valName;
            v.valMe = l.valMe == 0 ? 1 : l.valMe;
            v.suma = RealRound(totalDec, std::fabs(l.valRazl));
            // The central bank's rate keeps its six decimals.
            v.bnbKurs = RealRound(6, l.valKurs);
            if (l.valName.isEmpty())
                prompt().message(PromptIcon::Warning, QString(), QStringLiteral("Непознат вид валута!"));
            d.vals << v;
        }
        if (gain == 0 && loss == 0) {
            // Gives the unused pair back, so the row numbers have no gap.
            rowBase -= 2;
            continue;
        }
        auto account = [&](PreparedRow &r) {
            r.smet = a.smetka;
            // With sysNom 1 the rows carry element names, otherwise codes; slots past the
            // account's levels stay empty.
            for (int i = 0; i < 6; ++i)
                r.anal[i] = sysNom == 1 ? a.names[i] : a.codes[i];
            r.naturi = kCurrency;
        };
        // Both rows of a pair carry the amount the save posts on them.
        if (gain > 0) {
            account(d.Row(gainRow));
            d.Row(gainRow).suma = AmountText(gain, valDec);
            d.Row(gainRow + 1).smet = GainAccount;
            d.Row(gainRow + 1).suma = AmountText(gain, valDec);
        }
        if (loss > 0) {
            d.Row(lossRow - 1).smet = LossAccount;
            d.Row(lossRow - 1).suma = AmountText(loss, valDec);
            account(d.Row(lossRow));
            d.Row(lossRow).suma = AmountText(loss, valDec);
        }
        // The header total adds gains and losses instead of netting them: 5.83 gained and 2.00
        // lost make 7.83.
        total = AddRound(total, gain + loss, totalDec);
    }
    h.total = AmountText(total, totalDec);
    return d;
}

} // namespace mirt::bal
