/*
 * Keeps the opening balances or the monthly turnovers of one account at a time, with the mode
 * picked by mMode. SmetStru chooses the account and fixes its levels and quantity kind; Load then
 * fills rows from the ledger tables, and the editing methods change those rows in memory. Save
 * recomputes the sums with Validate, clears the old figures and writes the new ones through stored
 * procedures in one transaction. Rows are also copied to local work tables and the month and
 * account to a DEF file, from which FormActivate restores the last session. SmetStru must come
 * before Load or LoadWork, since both depend on the levels and on QuantSet.
 */
#include "Opening.h"

#include "BalCommon.h"
#include "EntryRules.h"
#include "Database.h"
#include "IndexStats.h"
#include "LookupModel.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SmetStru.h"
#include "StoredProc.h"
#include "SysPar.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace mirt::bal {

namespace {

// The spelling matters beyond display: WriteDef stores the month by this name and FormActivate
// finds it again by exact match. If a name changes here, an older DEF file no longer matches and
// the month falls back to the first one.
const char *const kMonths[] = {"януари", "февруари", "март",     "април",   "маи",      "юни",
                               "юли",    "август",   "септември", "октомври", "ноември", "декември"};

// Takes months counted from 1 and does not check the range, so callers must pass 1 to 12; 3 reads
// kMonths[2], "март".
QString MonthItem(int m) { return QString::fromUtf8(kMonths[m - 1]); }

bool IsSaldo(OpeningMode m) { return m == OpeningMode::Saldo; }

// "Dt" for the accounts whose new analytic rows start on the debit side.
bool NewRowDebit(const QString &smetka)
{
    // The group is the number made by the first two characters, so "501" gives 50 and starts on
    // the debit side. An empty account gives 0, which is in no group. This list is not the same as
    // the one in InDebitGroup: 54, 55, 69 and 80 are only here, while 21, 22, 31, 44 and 60 are
    // only there.
    static const std::set<int> groups = {20, 30, 41, 50, 51, 52, 53, 54, 55, 61, 62, 69, 80};
    return groups.count(smetka.left(2).toInt()) > 0;
}

// Result is kept in DebitGroup when an account is chosen; the side of a new row comes from
// NewRowDebit instead, so the two lists must be changed separately.
bool InDebitGroup(const QString &smetka)
{
    static const std::set<int> groups = {20, 21, 22, 30, 31, 41, 44, 50, 51, 52, 53, 60, 61, 62};
    return groups.count(smetka.left(2).toInt()) > 0;
}

// Ordered by QuantSet starting at 2: KindWord subtracts 2 to index it, so a word added or moved
// here must follow the QuantSet numbering.
const char *const kKindWords[] = {"материал", "продукция", "стока", "амбалаж", "вид млади животни",
                                  "вид животни за угояване"};

} // namespace

QString OpeningCaption(OpeningMode mode)
{
    return IsSaldo(mode) ? QStringLiteral(" Начални салда по сметките")
                         : QStringLiteral("Обороти по сметката за месеца");
}

OpeningParams OpeningParams::FromSession()
{
    // Takes a snapshot of the session globals, so later changes to them are not seen until the
    // next call. FormActivate takes a fresh one on each activation. A current month outside 1 to
    // 12 becomes 1, which keeps the month loops and month names within range.
    OpeningParams p;
    p.workYear = mirt::WorkYear;
    p.sysTekMes = mirt::SysTekMes >= 1 && mirt::SysTekMes <= 12 ? mirt::SysTekMes : 1;
    p.sysNom = mirt::SysNom;
    p.totalDec = mirt::SysTotalDec;
    p.valDec = mirt::SysValDec;
    p.cenaDec = mirt::SysCenaDec;
    // Indexed directly by QuantSet. Slot 0 is a filler for accounts without quantities, slot 1 is
    // currency, and slots 2 to 7 follow the order of kKindWords.
    p.quantDec = {0, mirt::SysValDec, mirt::SysMatDec, mirt::SysProdDec, mirt::SysStokiDec,
                  mirt::SysAmbalDec, mirt::SysMladiDec, mirt::SysUgoDec};
    p.workDir = mirt::WorkDir;
    return p;
}

TOpeningDoc::TOpeningDoc(db::Database &db, const QSqlDatabase &work, OpeningMode mode)
    : mDb(db), mWork(work), mMode(mode)
{
    params = OpeningParams::FromSession();
    // The list must hold twelve entries from the start, because FormActivate overwrites them by
    // index and does not append.
    for (int m = 1; m <= 12; ++m)
        monthList << MonthItem(m);
}

QString TOpeningDoc::KindWord() const
{
    // QuantSet 2 gives "материал" and 7 the last word. Accounts without quantities (0) and
    // currency accounts (1) have no word and get an empty string.
    return QuantSet >= 2 && QuantSet <= 7 ? QString::fromUtf8(kKindWords[QuantSet - 2]) : QString();
}

// ---- Activation ----------------------------------------------------------------------------

bool TOpeningDoc::CreateWTables()
{
    // Stops at the first table that cannot be created, shows the reason and leaves it in mError.
    // Tables created before the failure stay.
    for (const char *t : {"WANAL", "WMAT", "WVAL"}) {
        QString error;
        if (CreateWorkTable(mWork, QString::fromLatin1(t), &error))
            continue;
        static const QHash<QString, QString> files = {
            {"WANAL", "WAnal.dat"}, {"WMAT", "WMat.dat"}, {"WVAL", "WVal.dat"}};
        prompt().beep();
        prompt().message(
            PromptIcon::Error, QString(),
            QStringLiteral("Грешка ") + error + "\r" +
                QStringLiteral("В работната директория на потребителя не може да бъде") +
                QStringLiteral("създадена работната таблица ") + files.value(QString::fromLatin1(t)) +
                QStringLiteral(". Възможна причина: ") +
                QStringLiteral("недостатъчно място на диска или забрана за създаване на файла. ") +
                QStringLiteral("Въевеждане на начални салда е невъзможно. ") +
                QStringLiteral("Моля инсталирайте отново работна база данни!"));
        mError = error;
        return false;
    }
    return true;
}

// Each mode has a DEF file of its own, so the balances and the turnovers remember their last month
// and account separately.
QString TOpeningDoc::DefFile() const
{
    return QDir(params.workDir).filePath(IsSaldo(mMode) ? QStringLiteral("SALDA.DEF")
                                                        : QStringLiteral("OBOROTI.DEF"));
}

// Writes two lines in windows-1251, the month name and the account text, which FormActivate reads
// back in that order. QSaveFile replaces the old file only on commit, so an interrupted write
// leaves the previous one intact. A file that cannot be opened is passed over silently, and then
// only the remembered position is lost.
void TOpeningDoc::WriteDef(bool withAccount)
{
    QSaveFile f(DefFile());
    if (!f.open(QIODevice::WriteOnly))
        return;
    QStringEncoder enc("windows-1251");
    const QString month = CurMesec >= 1 && CurMesec <= 12 ? MonthItem(CurMesec) : QString();
    f.write(enc.encode(month + "\r\n" + (withAccount ? SmetText : QString()) + "\r\n"));
    f.commit();
}

// Builds "code name" items after an empty first item that stands for no account. SmetStru can take
// an item back unchanged because it reads only the part before the first space. When the read
// cannot start, the empty item is still returned.
QStringList TOpeningDoc::AccountItems()
{
    QStringList items{QString()};
    if (!BeginRead(mDb))
        return items;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME FROM SMETDEF ORDER BY SDEF_SMETKA")))
        while (q.next())
            items << q.value(0).toString() + ' ' + q.value(1).toString();
    return items;
}

// Restores the last session: refreshes the parameters, works out which months are open, then reads
// the DEF file and reloads the rows from the work tables, not from the ledger. Figures that were
// edited but not saved to the ledger are therefore not replaced by ledger values here.
bool TOpeningDoc::FormActivate()
{
    params = OpeningParams::FromSession();
    // Months after the current one become empty strings but keep their place, so an index in the
    // list still equals the month number less one. SetMonth refuses the empty ones.
    for (int m = 1; m <= 12; ++m)
        monthList[m - 1] = m > params.sysTekMes ? QString() : MonthItem(m);
    OpenMonths.clear();
    if (!IsSaldo(mMode)) {
        // Turnovers start with the months up to the current one open, and a month for which
        // CHK_DOCCOUNT returns a count above 0 is closed again. With current month 4 and a count
        // of 7 for month 2, the open ones are 1, 3 and 4. CanSave relies on this set. If the read
        // cannot start, no month is closed.
        for (int m = 1; m <= params.sysTekMes; ++m)
            OpenMonths.insert(m);
        if (BeginRead(mDb)) {
            db::StoredProc sp(mDb, QStringLiteral("CHK_DOCCOUNT"));
            sp.setParam(QStringLiteral("WYEAR"), params.workYear);
            QSqlQuery q = sp.open();
            while (q.next())
                if (q.value(QStringLiteral("WCOUNT")).toInt() > 0)
                    OpenMonths.erase(q.value(QStringLiteral("WMESEC")).toInt());
        }
    }
    CurMesec = 1;
    CurSmetka.clear();
    SmetText.clear();
    rows.clear();
    Modified = false;
    QFile f(DefFile());
    if (!f.open(QIODevice::ReadOnly)) {
        // Without a DEF file there is no account to attach the work rows to, so leftovers in the
        // work tables are emptied; the tables themselves remain.
        for (const char *t : {"WANAL", "WMAT", "WVAL"})
            EmptyWorkTable(mWork, QString::fromLatin1(t), nullptr);
        return true;
    }
    QStringDecoder dec("windows-1251");
    const QString text = dec.decode(f.readAll());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const QString month = lines.value(0).trimmed();
    // An empty month must not be searched for, because the months after the current one are empty
    // strings in monthList. With current month 3, looking up "" would return index 3 and select
    // month 4. An unknown or empty name selects month 1.
    const int m = month.isEmpty() ? -1 : int(monthList.indexOf(month));
    CurMesec = m >= 0 ? m + 1 : 1;
    const QString account = lines.value(1).trimmed();
    // The order matters: SmetStru sets QuantSet, which tells LoadWork whether to read lines from
    // WVAL or WMAT, and Validate then rebuilds the totals, which the work tables do not hold.
    if (!account.isEmpty() && SmetStru(account) == Stru::Ok) {
        LoadWork();
        Validate();
    }
    return true;
}

// ---- Account -------------------------------------------------------------------------------

TOpeningDoc::Stru TOpeningDoc::SmetStru(const QString &boxText)
{
    // Accepts either a bare code or a whole "code name" item. The levels and quantity settings are
    // cleared before any check, so a refused account leaves none of the previous account's
    // structure behind. The refusals also clear CurSmetka, which makes CanSave false.
    const QString text = boxText.trimmed();
    const QString code = text.section(' ', 0, 0);
    AnalLevels = 0;
    QuantSet = 0;
    QuantDec = 0;
    SmetStatus = 0;
    levels = {};
    if (code.isEmpty()) {
        CurSmetka.clear();
        SmetText.clear();
        return Stru::None;
    }
    db::ReadWatch watch(mDb);
    QSqlQuery q = mDb.query();
    const bool found =
        BeginRead(mDb) &&
        mDb.exec(q,
                 QStringLiteral("SELECT SDEF_NAME, SDEF_STATUS, SDEF_SUBSMETS, SDEF_ANALS, SDEF_ANAL1, "
                                "SDEF_ANAL2, SDEF_ANAL3, SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6, SDEF_QUANT "
                                "FROM SMETDEF WHERE SDEF_SMETKA = ?"),
                 {code}) &&
        q.next();
    if (!found) {
        prompt().message(PromptIcon::Error, QString(),
                         watch.told(QStringLiteral("Непозната сметка ") + text));
        CurSmetka.clear();
        SmetText.clear();
        return Stru::Unknown;
    }
    // Balances are kept only on accounts without sub-accounts, so a parent account is refused.
    // MonthSheet follows the same rule and lists such accounts without figures.
    if (q.value(2).toInt() >= 1) {
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Не се допуска въвеждане на начални салда по сметка със "
                                        "подсметки!"));
        CurSmetka.clear();
        SmetText.clear();
        return Stru::HasSubAccounts;
    }
    CurSmetka = code;
    SmetText = code + ' ' + q.value(0).toString();
    ResetOrder();
    SmetStatus = q.value(1).toInt();
    // Limited to 0 to 6 because levels, the row codes and the selected SDEF_ANAL columns have six
    // places; a larger stored number would index past them.
    AnalLevels = std::clamp(q.value(3).toInt(), 0, 6);
    for (int i = 0; i < AnalLevels; ++i)
        levels[i].nom = q.value(4 + i).toInt();
    QuantSet = q.value(10).toInt();
    // The range check protects the index into quantDec; a value outside 1 to 7 works with no
    // decimals.
    QuantDec = QuantSet >= 1 && QuantSet <= 7 ? params.quantDec[QuantSet] : 0;
    DebitGroup = InDebitGroup(code);
    for (int i = 0; i < AnalLevels; ++i) {
        QSqlQuery n = mDb.query();
        if (mDb.exec(n, QStringLiteral("SELECT NDEF_NAME, NDEF_ALIGN, NDEF_MAXLEN FROM NOMDEF WHERE "
                                       "NDEF_CODE = ?"),
                     {levels[i].nom}) &&
            n.next()) {
            // If the nomenclature is not found, the level keeps its number but has no name, and
            // the account is still accepted. A blank alignment counts as "L"; only "R" makes
            // AlignCode change a code.
            levels[i].name = n.value(0).toString();
            const QString a = n.value(1).toString().trimmed();
            levels[i].align = a.isEmpty() ? QStringLiteral("L") : a.left(1);
            levels[i].maxLen = n.value(2).toInt();
        }
    }
    return Stru::Ok;
}

bool TOpeningDoc::CanSave() const
{
    if (CurSmetka.isEmpty())
        return false;
    // Opening balances can be saved only for the first month of the year, turnovers only for a
    // month left in OpenMonths. Save and Delete both ask this before they touch the ledger.
    return IsSaldo(mMode) ? CurMesec < 2 : OpenMonths.count(CurMesec) > 0;
}

bool TOpeningDoc::SetMonth(int month)
{
    // An empty entry in monthList marks a month after the current one, so it is refused just like
    // a number out of range. CurMesec stays unchanged on refusal.
    if (month < 1 || month > 12 || monthList.value(month - 1).isEmpty())
        return false;
    CurMesec = month;
    return true;
}

// Level counts from 1. Only right-aligned levels are changed: spaces are removed and the code is
// padded on the left to the level's length, so with maxLen 5 " 12" and "12" come out the same.
// This lets LoadRows compare codes as plain strings. NewLink removes the spaces again before the
// code goes to the ledger.
QString TOpeningDoc::AlignCode(int level, const QString &code) const
{
    if (level < 1 || level > 6 || levels[level - 1].align != QStringLiteral("R"))
        return code;
    return LeftPad(RemoveSpace(code), levels[level - 1].maxLen);
}

// ---- Loading -------------------------------------------------------------------------------

bool TOpeningDoc::Load()
{
    // Discards whatever was in memory, reads the ledger, then brings the work tables and the DEF
    // file into line with it. With no account chosen it only empties the work tables and returns
    // the result of that; otherwise the result is that of LoadRows.
    rows.clear();
    ResetOrder();
    DtTotal = KtTotal = 0;
    EditDt.clear();
    EditKt.clear();
    if (CurSmetka.isEmpty())
        return StoreWork();
    const bool ok = LoadRows();
    StoreWork();
    WriteDef();
    Modified = false;
    return ok;
}

// Builds rows from LINK and ANAL, and for accounts with quantities also their lines from VNAL or
// MNAL. In that case the sums of a row come from its lines and not from ANAL. A failed query shows
// its message, sets mError and returns false.
bool TOpeningDoc::LoadRows()
{
    const bool saldo = IsSaldo(mMode);
    const int dec = params.totalDec;
    if (!BeginRead(mDb))
        return false;
    QSqlQuery c = mDb.query();
    // The count only sets the length of the progress display. If this query fails it stays 0 and
    // loading goes on.
    int count = 0;
    if (mDb.exec(c,
                 QStringLiteral("SELECT COUNT(*) FROM LINK L JOIN ANAL A ON A.ANAL_KEY = L.ANAL_KEY "
                                "WHERE L.SMETKA = ? AND A.ANAL_YEAR = ? AND A.ANAL_MESEC = ? AND "
                                "A.ANAL_SALDO <> 0"),
                 {CurSmetka, params.workYear, CurMesec}) &&
        c.next())
        count = c.value(0).toInt();
    ProgressScope progress(QStringLiteral("ЗАРЕЖДАНЕ..."), QStringLiteral("СМЕТКА: ") + CurSmetka,
                           count);
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  QStringLiteral("SELECT L.ANAL_KEY, L.ANAL1, L.ANAL2, L.ANAL3, L.ANAL4, L.ANAL5, "
                                 "L.ANAL6, A.ANAL_SALDO, A.ANAL_DTOBOROT, A.ANAL_KTOBOROT FROM LINK L "
                                 "JOIN ANAL A ON A.ANAL_KEY = L.ANAL_KEY WHERE L.SMETKA = ? AND "
                                 "A.ANAL_YEAR = ? AND A.ANAL_MESEC = ? ORDER BY L.ANAL1, L.ANAL2, "
                                 "L.ANAL3, L.ANAL4, L.ANAL5, L.ANAL6"),
                  {CurSmetka, params.workYear, CurMesec})) {
        mError = mDb.lastError();
        prompt().message(PromptIcon::Error, QString(), QStringLiteral("Грешка: ") + mError);
        return false;
    }
    struct Found
    {
        int key;
        OpenRow row;
    };
    double dt = 0, kt = 0;
    while (q.next()) {
        prompt().progressStep();
        const int key = q.value(0).toInt();
        const double saldo_ = q.value(7).toDouble();
        const double dtO = q.value(8).toDouble(), ktO = q.value(9).toDouble();
        // In balance mode a zero balance is skipped even if the account has turnovers, and in
        // turnover mode a row is kept as soon as either side is not zero.
        if (saldo ? saldo_ == 0 : (dtO == 0 && ktO == 0))
            continue;
        OpenRow r;
        // The ledger keeps one signed balance, positive for debit and negative for credit; here it
        // is split into a side and an amount, so -80 becomes "Kt" with 80. Turnover rows have both
        // sides at once and share the constant "1", so only the codes tell them apart.
        r.vid = saldo ? (saldo_ >= 0 ? QStringLiteral("Dt") : QStringLiteral("Kt")) : QStringLiteral("1");
        for (int i = 0; i < 6; ++i) {
            const QString code = q.value(1 + i).toString();
            r.codes[i] = AlignCode(i + 1, code);
            if (i < AnalLevels && !code.isEmpty()) {
                const QString name = ItemName(mDb, levels[i].nom, code);
                r.names[i] = name;
            }
        }
        // Links that have equal codes after alignment are merged into one row and their amounts
        // are added. The side is part of the comparison, so a debit and a credit balance with the
        // same codes stay two rows.
        int at = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].vid == r.vid && rows[i].codes == r.codes) {
                at = i;
                break;
            }
        if (at < 0) {
            rows << r;
            at = int(rows.size()) - 1;
        }
        OpenRow &w = rows[at];
        if (!HasQuant()) {
            if (saldo) {
                w.suma = AddRound(w.suma, std::fabs(saldo_), dec);
                (w.vid == QStringLiteral("Dt") ? dt : kt) += std::fabs(saldo_);
            } else {
                w.dtSuma = AddRound(w.dtSuma, dtO, dec);
                w.ktSuma = AddRound(w.ktSuma, ktO, dec);
                dt += dtO;
                kt += ktO;
            }
            continue;
        }
        QSqlQuery l = mDb.query();
        const bool currency = QuantSet == 1;
        // The X_ prefix is replaced below by the prefix of VNAL or MNAL, so one condition serves
        // both tables. A line is kept if either its quantity or its amount is not zero.
        const QString cond = saldo ? QStringLiteral("(X_SALQ <> 0 OR X_SALS <> 0)")
                                   : QStringLiteral("(X_PRIHQ <> 0 OR X_PRIHS <> 0 OR X_RAZHQ <> 0 OR "
                                                    "X_RAZHS <> 0)");
        // Both queries return their columns in the same order, so the reading loop below is
        // shared. The last column is the key from the ledger line itself, which is present even
        // when the LEFT JOIN finds no currency or material.
        QString sql =
            currency
                ? QStringLiteral("SELECT V.VNAL_VAL, C.VAL_NAME, C.VAL_ME, V.VNAL_SALQ, V.VNAL_SALS, "
                                 "V.VNAL_PRIHQ, V.VNAL_PRIHS, V.VNAL_RAZHQ, V.VNAL_RAZHS, V.VNAL_VAL "
                                 "FROM VNAL V LEFT JOIN VAL C ON C.VAL_CODE = V.VNAL_VAL WHERE "
                                 "V.VNAL_YEAR = ? AND V.VNAL_MESEC = ? AND V.VNAL_ANALKEY = ? AND ") +
                      QString(cond).replace(QStringLiteral("X_"), QStringLiteral("V.VNAL_")) +
                      QStringLiteral(" ORDER BY V.VNAL_VAL")
                : QStringLiteral("SELECT M.MAT_CODE, M.MAT_NAME, M.MAT_ME, N.MNAL_SALQ, N.MNAL_SALS, "
                                 "N.MNAL_PRIHQ, N.MNAL_PRIHS, N.MNAL_RAZHQ, N.MNAL_RAZHS, N.MNAL_MAT "
                                 "FROM MNAL N LEFT JOIN MAT M ON M.MAT_KEY = N.MNAL_MAT WHERE "
                                 "N.MNAL_YEAR = ? AND N.MNAL_MESEC = ? AND N.MNAL_ANALKEY = ? AND ") +
                      QString(cond).replace(QStringLiteral("X_"), QStringLiteral("N.MNAL_")) +
                      QStringLiteral(" ORDER BY N.MNAL_MAT");
        if (!mDb.exec(l, sql, {params.workYear, CurMesec, key})) {
            mError = mDb.lastError();
            prompt().message(PromptIcon::Error, QString(), QStringLiteral("Грешка: ") + mError);
            return false;
        }
        while (l.next()) {
            OpenLine ln;
            ln.matKey = l.value(9).toString();
            ln.code = l.value(0).toString();
            // When the material is missing from MAT, its code is recovered from the key by
            // dropping the first character, the kind digit that SetLineCode puts in front: key
            // "3A12" gives code "A12".
            if (!currency && ln.code.isEmpty())
                ln.code = ln.matKey.mid(1);
            ln.name = l.value(1).toString();
            if (currency) {
                ln.valMe = l.value(2).toInt();
                ln.me = QString::number(ln.valMe);
            } else {
                ln.me = l.value(2).toString();
            }
            if (saldo) {
                ln.quant = l.value(3).toDouble();
                ln.value = l.value(4).toDouble();
                if (ln.quant != 0 && ln.value != 0)
                    ln.rate = RealRound(currency ? 6 : params.cenaDec, ln.value / ln.quant);
                const double v = w.vid == QStringLiteral("Kt") ? std::fabs(ln.value) : ln.value;
                w.suma = AddRound(w.suma, v, dec);
            } else {
                ln.dtQuant = l.value(5).toDouble();
                ln.dtSuma = l.value(6).toDouble();
                ln.ktQuant = l.value(7).toDouble();
                ln.ktSuma = l.value(8).toDouble();
                w.dtSuma = AddRound(w.dtSuma, ln.dtSuma, dec);
                w.ktSuma = AddRound(w.ktSuma, ln.ktSuma, dec);
            }
            w.lines << ln;
        }
    }
    if (HasQuant()) {
        // Analytic accounts without a line carry nothing of the account's kind.
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            if (rows[i].lines.isEmpty())
                rows.removeAt(i);
        // Totals of accounts with quantities are added only now, after rows without lines are
        // gone; until this point dt and kt are still zero for them, because only the branch
        // without quantities adds to them.
        for (const OpenRow &r : rows) {
            if (saldo) {
                (r.vid == QStringLiteral("Dt") ? dt : kt) += r.suma;
            } else {
                dt += r.dtSuma;
                kt += r.ktSuma;
            }
        }
    }
    DtTotal = RealRound(dec, dt);
    KtTotal = RealRound(dec, kt);
    SetBoxes(saldo, true);
    return true;
}

// With net set, the two totals are reduced to one balance on one side: debit 250 and credit 100
// become debit 150 and credit 0. A negative debit crosses over, so -5 against 0 becomes credit 5.
// Netting an already netted pair changes nothing, so repeated calls are harmless. Turnovers are
// not netted, as both sides have a meaning of their own.
void TOpeningDoc::SetBoxes(bool net, bool showDecimals)
{
    const int dec = params.totalDec;
    if (!net) {
        EditDt = AmountText(DtTotal, dec, 16, showDecimals);
        EditKt = AmountText(KtTotal, dec, 16, showDecimals);
        return;
    }
    if (DtTotal <= KtTotal) {
        KtTotal = RealRound(dec, KtTotal - DtTotal);
        DtTotal = 0;
    } else {
        DtTotal = RealRound(dec, DtTotal - KtTotal);
        KtTotal = 0;
    }
    if (showDecimals) {
        // After a load only the side that holds the balance shows it.
        if (DtTotal == 0) {
            EditKt = AmountText(KtTotal, dec, 16, true);
            EditDt.clear();
        } else {
            EditDt = AmountText(DtTotal, dec, 16, true);
            EditKt.clear();
        }
    } else {
        EditDt = AmountText(DtTotal, dec, 16, false);
        EditKt = AmountText(KtTotal, dec, 16, false);
    }
}

// Empties the form and the work tables but leaves the ledger alone. Rows are cleared before
// StoreWork, which is what empties the tables. The DEF file keeps the month and gets a blank
// account, so the next activation starts without one.
void TOpeningDoc::ClearAll()
{
    rows.clear();
    StoreWork();
    CurSmetka.clear();
    SmetText.clear();
    AnalLevels = 0;
    QuantSet = 0;
    EditDt = EditKt = QStringLiteral("0.00");
    DtTotal = KtTotal = 0;
    Modified = false;
    WriteDef(false);
}

// ---- Editing -------------------------------------------------------------------------------

OpenRow TOpeningDoc::NewRow() const
{
    // The row is only returned and not added to rows; the caller does that. Turnover rows keep the
    // default vid, as they have no side.
    OpenRow r;
    if (IsSaldo(mMode))
        r.vid = NewRowDebit(CurSmetka) ? QStringLiteral("Dt") : QStringLiteral("Kt");
    return r;
}

// Sets the code and name of one level from typed text, read as a code when byCode is set and
// otherwise as a name. The row is changed only on success, so a false result leaves the previous
// element in place.
bool TOpeningDoc::SetLevelText(OpenRow &row, int level, const QString &text, bool byCode)
{
    if (level < 1 || level > AnalLevels)
        return false;
    const Level &lv = levels[level - 1];
    const QString t = text.trimmed();
    // Free-text levels have no nomenclature to look in, so the text serves as both code and name.
    // An empty text takes the same path and clears the level.
    if (t.isEmpty() || FreeText(lv.nom)) {
        row.codes[level - 1] = t;
        row.names[level - 1] = t;
        Modified = true;
        return true;
    }
    QString other;
    if (byCode) {
        other = ItemName(mDb, lv.nom, AlignCode(level, t).trimmed());
    } else {
        const entry::NamedCode found = entry::ResolveNamedCode(
            t, row.codes[level - 1], [&](const QString &c) { return ItemName(mDb, lv.nom, c); },
            [&](const QString &n) { return ItemCodes(mDb, lv.nom, n); });
        other = found.code;
        // A name shared by several elements is settled by the chooseAmong callback. No callback, a
        // cancel or an empty choice leaves the row alone without a message. The chosen code goes
        // through the same method with byCode set, so it is checked like a typed code and cannot
        // lead to a second question.
        if (found.ambiguous()) {
            const std::optional<QString> chosen =
                chooseAmong ? chooseAmong(lv.nom, lv.name, t) : std::nullopt;
            if (!chosen || chosen->trimmed().isEmpty())
                return false;
            return SetLevelText(row, level, *chosen, true);
        }
    }
    if (other.isEmpty()) {
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Непознат елемент в номенклатура ") + QString::number(lv.nom) +
                             "-" + lv.name + "!");
        return false;
    }
    row.codes[level - 1] = AlignCode(level, byCode ? t : other);
    row.names[level - 1] = byCode ? other : t;
    Modified = true;
    return true;
}

// Accepts a comma or a dot as decimal sign and drops spaces, so "1 234,50" gives 1234.5, while
// "1,234.50" ends up with two dots and is refused. Text such as "inf" or "nan" converts without an
// error and is caught by the finite check. An empty text gives 0 or no value, depending on
// emptyIsZero.
std::optional<double> TOpeningDoc::ReadAmount(const QString &text, bool emptyIsZero)
{
    QString t = text.trimmed();
    t.replace(',', '.');
    t.remove(' ');
    if (t.isEmpty())
        return emptyIsZero ? std::optional<double>(0.0) : std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Keeps quantity, rate and amount of a line consistent after one of them was edited: column 0 is
// the quantity, 1 the rate, anything else the amount. Changing the quantity or the rate recomputes
// the amount, and changing the amount recomputes the rate. With quantity 0 the rate is left alone,
// which avoids a division by zero.
void TOpeningDoc::Recalc(OpenLine &line, int column) const
{
    const int dec = params.totalDec;
    if (QuantSet == 1) {
        // A currency rate is quoted for valMe units, so rate 250 per 100 units and quantity 40
        // give 250 * 40 / 100 = 100. Going back, 100 / 40 * 100 gives 250 again. A missing unit
        // count of 0 is taken as 1 to keep the division valid.
        const double units = line.valMe == 0 ? 1 : line.valMe;
        if (column == 0) {
            line.quant = RealRound(params.valDec, line.quant);
            line.value = RealRound(dec, line.rate * line.quant / units);
        } else if (column == 1) {
            line.rate = RealRound(6, line.rate);
            line.value = RealRound(dec, line.rate * line.quant / units);
        } else {
            line.value = RealRound(dec, line.value);
            if (line.quant != 0)
                line.rate = RealRound(6, line.value / line.quant * units);
        }
        return;
    }
    if (column == 0) {
        line.quant = RealRound(QuantDec, line.quant);
        // Without a rate the typed amount is kept, so an amount can be entered for a material
        // before its price is known. The currency branch differs here and sets the amount to 0.
        if (line.rate != 0)
            line.value = RealRound(dec, line.rate * line.quant);
    } else if (column == 1) {
        line.rate = RealRound(params.cenaDec, line.rate);
        if (line.rate != 0)
            line.value = RealRound(dec, line.rate * line.quant);
    } else {
        line.value = RealRound(dec, line.value);
        if (line.quant != 0)
            line.rate = RealRound(params.cenaDec, line.value / line.quant);
    }
}

// Looks the code up in VAL for currency accounts and in MAT, limited to the account's kind, for
// the others. The line is filled only when the code is found; an unknown code shows a message and
// leaves the line as it was.
bool TOpeningDoc::SetLineCode(OpenLine &line, const QString &code)
{
    const QString c = code.trimmed();
    if (!BeginRead(mDb))
        return false;
    QSqlQuery q = mDb.query();
    if (QuantSet == 1) {
        if (mDb.exec(q, QStringLiteral("SELECT VAL_NAME, VAL_ME FROM VAL WHERE VAL_CODE = ?"), {c}) &&
            q.next()) {
            line.code = c;
            line.name = q.value(0).toString();
            line.valMe = q.value(1).toInt();
            line.me = QString::number(line.valMe);
            Modified = true;
            return true;
        }
        prompt().message(PromptIcon::Error, QString(), QStringLiteral("Непознат вид валута!"));
        return false;
    }
    // Material kinds count from 1 while QuantSet starts them at 2, hence the subtraction. The key
    // is the kind followed by the code, so with QuantSet 4 the code "A12" gets the key "3A12",
    // which SaveAnal writes to the ledger.
    const int kind = QuantSet - 1;
    if (mDb.exec(q, QStringLiteral("SELECT MAT_NAME, MAT_ME, MAT_KEY FROM MAT WHERE MAT_VID = ? AND "
                                   "MAT_CODE = ?"),
                 {kind, c}) &&
        q.next()) {
        line.code = c;
        line.name = q.value(0).toString();
        line.me = q.value(1).toString();
        line.matKey = QString::number(kind) + c;
        Modified = true;
        return true;
    }
    prompt().message(PromptIcon::Error, QString(), QStringLiteral("Непознат вид материал!"));
    return false;
}

// Refuses a code that the row already has. The new line is filled in a local variable first, so an
// unknown code adds nothing to the row.
bool TOpeningDoc::AddChosenLine(OpenRow &row, const QString &code)
{
    for (const OpenLine &l : row.lines)
        if (l.code == code.trimmed()) {
            prompt().beep();
            prompt().message(PromptIcon::Warning, QString(),
                             l.code + ' ' + l.name +
                                 (QuantSet == 1 ? QStringLiteral(" вече е въведена!")
                                                : QStringLiteral(" вече е въведен!")));
            return false;
        }
    OpenLine l;
    if (!SetLineCode(l, code))
        return false;
    row.lines << l;
    return true;
}

// ---- Order ---------------------------------------------------------------------------------

void TOpeningDoc::ResetOrder()
{
    // Both modes start sorted by the first level, but the first click on its title differs. In
    // turnovers SortColumn is already 1, so the click reverses the order; in balances it is 0, so
    // the click selects the column and sorts ascending.
    mIndexLevel = 1;
    SortDir = QStringLiteral("v");
    // The turnovers count the first level as sorted; the balances mark no column.
    SortColumn = IsSaldo(mMode) ? 0 : 1;
    mTitleMarked = false;
}

// Level 0 exists only for balances and returns to the order in which the rows stand in the list. A
// click on the current column flips the direction, and a click on another one starts ascending
// again. Only the settings change here; Shown applies them.
void TOpeningDoc::TitleClick(int level)
{
    if (level < 0 || level > 6)
        return;
    if (level == 0) {
        if (!IsSaldo(mMode))
            return;
        SortColumn = 0;
        mIndexLevel = 0;
        mTitleMarked = false;
        return;
    }
    if (level == SortColumn) {
        SortDir = SortDir == QStringLiteral("v") ? QStringLiteral("^") : QStringLiteral("v");
    } else {
        SortColumn = level;
        SortDir = QStringLiteral("v");
    }
    mIndexLevel = level;
    mTitleMarked = true;
}

// Returns positions into rows in display order and leaves rows itself untouched, so an index into
// the result must be mapped through it before a row is used.
QList<int> TOpeningDoc::Shown(bool byCode) const
{
    QList<int> order;
    for (int i = 0; i < rows.size(); ++i)
        order << i;
    if (mIndexLevel < 1)
        return order;
    const int l = mIndexLevel - 1;
    const bool desc = SortDir == QStringLiteral("^") && mIndexLevel == SortColumn;
    QList<QString> keys;
    for (const OpenRow &r : rows)
        keys << UpCaseStr(byCode ? r.codes[l] : r.names[l]);
    // The stable sort leaves rows with equal keys in list order. For the descending order the
    // comparison itself is turned round, not the finished list, so that holds in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = lookup::CompareWin1251(keys[a], keys[b]);
        return desc ? c > 0 : c < 0;
    });
    return order;
}

QString TOpeningDoc::LevelTitle(int level) const
{
    // The numbered placeholder appears only for turnovers with no account chosen; a level beyond
    // the account's own has an empty title otherwise.
    if (level < 1 || level > AnalLevels)
        return IsSaldo(mMode) || !CurSmetka.isEmpty() ? QString() : QStringLiteral("Анал%1").arg(level);
    const QString name = levels[level - 1].name;
    // The direction sign is put before the name only after a title was clicked, which is why the
    // initial sort of the turnovers shows no mark.
    return mTitleMarked && level == SortColumn ? SortDir + ' ' + name : name;
}

// ---- Balancing -----------------------------------------------------------------------------

void TOpeningDoc::Validate()
{
    // Rebuilds the totals and boxes from the rows, and for accounts with quantities first the row
    // sums from their lines. Save depends on it running first, because SaveAnal takes the row sums
    // and the boxes as they stand.
    const int dec = params.totalDec;
    if (!IsSaldo(mMode)) {
        // Without analytic rows the two boxes are the input itself, so there is nothing to add up;
        // SaveAnal reads them directly.
        if (Plain())
            return;
        double dt = 0, kt = 0;
        for (OpenRow &r : rows) {
            if (HasQuant()) {
                double d = 0, k = 0;
                for (const OpenLine &l : r.lines) {
                    d = AddRound(d, l.dtSuma, dec);
                    k = AddRound(k, l.ktSuma, dec);
                }
                r.dtSuma = d;
                r.ktSuma = k;
            }
            dt = AddRound(dt, r.dtSuma, dec);
            kt = AddRound(kt, r.ktSuma, dec);
        }
        DtTotal = dt;
        KtTotal = kt;
        SetBoxes(false, false);
        return;
    }
    double dt = 0, kt = 0;
    if (Plain()) {
        // The boxes are the source for a plain account, and SetBoxes writes them back netted: 100
        // debit and 30 credit become 70 debit. Text that is not a number counts as 0.
        dt = ReadAmount(EditDt).value_or(0);
        kt = ReadAmount(EditKt).value_or(0);
    } else {
        for (OpenRow &r : rows) {
            if (HasQuant()) {
                double s = 0;
                for (const OpenLine &l : r.lines)
                    s = AddRound(s, l.value, dec);
                // SmetStatus 1 keeps the row on the debit side and 2 on the credit side whatever
                // the sign, and other accounts follow the sign. The amount is signed so that
                // SaveAnal, which negates credit rows, gets the line sum back. With status 2, a
                // sum of 5 becomes "Kt" with -5 and is saved as 5; with status 1, a sum of -5
                // stays "Dt" with -5.
                if (s >= 0) {
                    r.vid = SmetStatus == 2 ? QStringLiteral("Kt") : QStringLiteral("Dt");
                    r.suma = SmetStatus == 2 ? -s : s;
                } else {
                    r.vid = SmetStatus == 1 ? QStringLiteral("Dt") : QStringLiteral("Kt");
                    r.suma = SmetStatus == 1 ? s : std::fabs(s);
                }
            }
            if (r.vid.startsWith('D'))
                dt = AddRound(dt, r.suma, dec);
            else
                kt = AddRound(kt, r.suma, dec);
        }
    }
    DtTotal = RealRound(dec, dt);
    KtTotal = RealRound(dec, kt);
    SetBoxes(true, false);
}

// ---- Save and delete -----------------------------------------------------------------------

int TOpeningDoc::NewLink(const OpenRow *row)
{
    // Asks the NEWLINK procedure for the key under which the analytic figures are stored. A null
    // row means a plain account, which gets empty codes and zero quantity and object settings. On
    // failure it returns 0 and sets mError without a message, so the caller has to check for 0 and
    // report.
    db::StoredProc sp(mDb, QStringLiteral("NEWLINK"));
    sp.setParam(QStringLiteral("WSMETKA"), CurSmetka);
    reg::AccountStru s;
    s.anals = AnalLevels;
    for (int i = 0; i < 6; ++i)
        s.anal[i] = levels[i].nom;
    s.quant = QuantSet;
    const reg::ObjectLevel obj = reg::GetObjectLevel(s);
    for (int i = 0; i < 6; ++i)
        sp.setParam(QStringLiteral("WANAL%1").arg(i + 1),
                    row && i < AnalLevels ? RemoveSpace(row->codes[i]) : QString());
    const bool plain = row == nullptr;
    sp.setParam(QStringLiteral("WQUANTSET"), plain ? 0 : QuantSet);
    sp.setParam(QStringLiteral("WOBEKTANAL"), plain ? 0 : obj.level);
    sp.setParam(QStringLiteral("WOBEKTNOM"), plain ? 0 : obj.nom);
    sp.setParam(QStringLiteral("OLDLINKKEY"), 0);
    if (!sp.ExecProc()) {
        mError = sp.lastError();
        return 0;
    }
    return sp.param(QStringLiteral("LINK_KEY")).toInt();
}

// Clears the account's stored figures for the year, and for turnovers only for the chosen month.
// It opens no transaction of its own; Save and Delete call it inside theirs, so a later failure
// brings the old figures back. It shows its own message on failure, so callers must not show a
// second one.
bool TOpeningDoc::DelAnal(bool clean)
{
    const bool saldo = IsSaldo(mMode);
    db::StoredProc sp(mDb, saldo ? QStringLiteral("CLR_SALDA") : QStringLiteral("CLR_OBOROTI"));
    sp.setParam(QStringLiteral("WYEAR"), params.workYear);
    if (!saldo)
        sp.setParam(QStringLiteral("WMESEC"), CurMesec);
    sp.setParam(QStringLiteral("WSMETKA"), CurSmetka);
    sp.setParam(QStringLiteral("UPDNEXTMONTH"), 1);
    if (!sp.ExecProc()) {
        mError = sp.lastError();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Грешка: ") + mError + "\r" +
                             (saldo ? QStringLiteral("при сторниране на стари салда по сметка: ")
                                    : QStringLiteral("при сторниране на стари обороти по сметка: ")) +
                             CurSmetka + QStringLiteral("Обработката се прекъсва."));
        return false;
    }
    // Save passes false because SaveAnal tidies up itself once the new figures are written; Delete
    // has nothing to write and tidies here.
    if (clean)
        Tidy();
    return true;
}

void TOpeningDoc::Tidy()
{
    // Each in a savepoint of its own: a failure undoes only that step and is not reported.
    for (const char *name : {"CLEAR_EMPTY_ANAL", "OPTIMIZE_LINK"}) {
        db::WriteGuard g(mDb.IBTrans());
        db::StoredProc sp(mDb, QString::fromLatin1(name));
        // The view compares the characters; comparing two plain char pointers would compare
        // addresses. Only this procedure is given the QUANTSET parameter.
        if (QByteArrayView(name) == "CLEAR_EMPTY_ANAL")
            sp.setParam(QStringLiteral("QUANTSET"), QuantSet);
        if (g.ok() && sp.ExecProc())
            g.commit();
    }
}

// Writes the current figures through stored procedures: for each row its link, its analytic amount
// and its lines, and at the end the account total. It expects Validate and DelAnal to have run and
// a transaction to be open, as Save arranges. The first failure is reported here and ends the
// work.
bool TOpeningDoc::SaveAnal()
{
    const bool saldo = IsSaldo(mMode);
    const int dec = params.totalDec;
    const int y = params.workYear, m = CurMesec;
    auto fail = [&](const QString &error) {
        mError = error;
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Грешка: ") + error + "\r" +
                             (saldo ? QStringLiteral("при запис на началните салда по сметка: ")
                                    : QStringLiteral("при запис на оборотите по сметка: ")) +
                             CurSmetka + QStringLiteral("Обработката се прекъсва."));
        return false;
    };
    // Runs one stored procedure with named parameters. On failure it only stores the error in
    // mError; the message comes from fail, so the two are used together.
    auto call = [&](const QString &name, const QList<std::pair<const char *, QVariant>> &args) {
        db::StoredProc sp(mDb, name);
        for (const auto &a : args)
            sp.setParam(QString::fromLatin1(a.first), a.second);
        if (sp.ExecProc())
            return true;
        mError = sp.lastError();
        return false;
    };
    if (Plain()) {
        const int key = NewLink(nullptr);
        if (key == 0)
            return fail(mError);
        if (saldo) {
            // After Validate at most one box is not zero, so testing the credit first is enough to
            // choose the side. Credit is stored as negative: credit 80 gives -80, debit 80 gives
            // 80. The same balance goes to the account total and to its single analytic record.
            const double kt = ReadAmount(EditKt).value_or(0);
            const double balance =
                RealRound(dec, kt != 0 ? -kt : ReadAmount(EditDt).value_or(0));
            if (!call("SET_OBOR_SALDO", {{"WYEAR", y}, {"WMES", m}, {"WSMETKA", CurSmetka},
                                         {"WSALDO", balance}, {"UPDNEXTMONTH", 1}}) ||
                !call("SET_ANAL_SALDO", {{"WYEAR", y}, {"WMES", m}, {"WANAL", key},
                                         {"WSALDO", balance}, {"UPDNEXTMONTH", 1}}))
                return fail(mError);
        } else {
            const double d = RealRound(dec, ReadAmount(EditDt).value_or(0));
            const double k = RealRound(dec, ReadAmount(EditKt).value_or(0));
            if (!call("SET_OBOR_OBOROT", {{"WYEAR", y}, {"WMES", m}, {"WSMETKA", CurSmetka},
                                          {"WDT_OBOROT", d}, {"WKT_OBOROT", k}, {"UPDNEXTMONTH", 1}}) ||
                !call("SET_ANAL_OBOROT", {{"WYEAR", y}, {"WMES", m}, {"WANAL", key},
                                          {"WDT_OBOROT", d}, {"WKT_OBOROT", k}, {"UPDNEXTMONTH", 1}}))
                return fail(mError);
        }
        return true;
    }
    ProgressScope progress(saldo ? QStringLiteral("ЗАПИС НА САЛДА...") : QStringLiteral("ЗАПИС НА ОБОРОТИ."),
                           QStringLiteral("СМЕТКА: ") + CurSmetka, int(rows.size()));
    double total = 0, dtTotal = 0, ktTotal = 0;
    for (OpenRow &r : rows) {
        prompt().progressStep();
        // A row without an amount gets neither a link nor an analytic record, and its lines are
        // passed over with it. LoadRows skips zero records too, so such a row does not return on
        // the next load.
        if (saldo ? r.suma == 0 : (r.dtSuma == 0 && r.ktSuma == 0))
            continue;
        const int key = NewLink(&r);
        if (key == 0)
            return fail(mError);
        if (saldo) {
            const double balance = RealRound(dec, r.vid == QStringLiteral("Kt") ? -r.suma : r.suma);
            // The account total is added up from the rounded balances actually written, so the
            // figure stored at the end agrees with the sum of its analytic records.
            total = AddRound(total, balance, dec);
            if (!call("SET_ANAL_SALDO", {{"WYEAR", y}, {"WMES", m}, {"WANAL", key},
                                         {"WSALDO", balance}, {"UPDNEXTMONTH", 1}}))
                return fail(mError);
        } else {
            r.dtSuma = RealRound(dec, r.dtSuma);
            r.ktSuma = RealRound(dec, r.ktSuma);
            dtTotal = AddRound(dtTotal, r.dtSuma, dec);
            ktTotal = AddRound(ktTotal, r.ktSuma, dec);
            if (!call("SET_ANAL_OBOROT", {{"WYEAR", y}, {"WMES", m}, {"WANAL", key},
                                          {"WDT_OBOROT", r.dtSuma}, {"WKT_OBOROT", r.ktSuma},
                                          {"UPDNEXTMONTH", 1}}))
                return fail(mError);
        }
        for (const OpenLine &l : r.lines) {
            const bool currency = QuantSet == 1;
            // Currencies are stored by code, materials by the key made of kind and code. A line
            // with neither, such as one where no element was chosen, is skipped and does not stop
            // the save.
            const QString code = currency ? RemoveSpace(l.code) : RemoveSpace(l.matKey);
            if (code.isEmpty())
                continue;
            bool ok;
            if (saldo)
                ok = call(currency ? QStringLiteral("SET_VNAL_SALDO") : QStringLiteral("SET_MNAL_SALDO"),
                          {{"WYEAR", y}, {"WMES", m}, {"WANAL", key},
                           {currency ? "WVAL" : "WMAT", code}, {"WSALQ", l.quant},
                           {"WSALS", RealRound(dec, l.value)}, {"UPDNEXTMONTH", 1}});
            else
                ok = call(currency ? QStringLiteral("SET_VNAL_OBOROT") : QStringLiteral("SET_MNAL_OBOROT"),
                          {{"WYEAR", y}, {"WMES", m}, {"WANAL", key},
                           {currency ? "WVAL" : "WMAT", code}, {"WDTQ", l.dtQuant},
                           {"WDTS", RealRound(dec, l.dtSuma)}, {"WKTQ", l.ktQuant},
                           {"WKTS", RealRound(dec, l.ktSuma)}, {"UPDNEXTMONTH", 1}});
            if (!ok)
                return fail(mError);
        }
    }
    const bool ok =
        saldo ? call("SET_OBOR_SALDO", {{"WYEAR", y}, {"WMES", m}, {"WSMETKA", CurSmetka},
                                        {"WSALDO", total}, {"UPDNEXTMONTH", 1}})
              : call("SET_OBOR_OBOROT", {{"WYEAR", y}, {"WMES", m}, {"WSMETKA", CurSmetka},
                                         {"WDT_OBOROT", dtTotal}, {"WKT_OBOROT", ktTotal},
                                         {"UPDNEXTMONTH", 1}});
    if (!ok)
        return fail(mError);
    Tidy();
    return true;
}

// Replaces the stored figures of the account: validate, delete the old ones, write the new ones,
// commit. Delete and write share one transaction, so a failure in between leaves the old figures
// in the ledger.
bool TOpeningDoc::Save()
{
    if (CurSmetka.isEmpty() || !CanSave())
        return false;
    const bool saldo = IsSaldo(mMode);
    Validate();
    bool ok = false;
    {
        ProgressScope progress(saldo ? QStringLiteral("ЗАПИС НА САЛДА...") : QStringLiteral("ЗАПИС НА ОБОРОТИ..."),
                               QStringLiteral("СМЕТКА: ") + CurSmetka, 0);
        db::WriteGuard g(mDb.IBTrans());
        if (!g.ok()) {
            mError = g.lastError();
        } else {
            bool deleted;
            {
                ProgressScope deleting(saldo ? QStringLiteral("ИЗТРИВАНЕ НА СТАРИ САЛДА...")
                                             : QStringLiteral("ИЗТРИВАНЕ НА СТАРИ ОБОРОТИ..."),
                                       QStringLiteral("СМЕТКА: ") + CurSmetka, 0);
                deleted = DelAnal(false);
            }
            // DelAnal and SaveAnal report their own errors, so this path leaves at once. Failures
            // to start or commit the transaction have not been reported yet and go on to the
            // common message below.
            if (!deleted || !SaveAnal())
                return false;  // the guard rolls back; the message was shown
            ok = g.commit();
            if (!ok)
                mError = g.lastError();
        }
    }
    // The block above has ended by now, so the transaction guard and the progress display are gone
    // before the message waits for the user.
    if (!ok) {
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Грешка ") + mError + "\r" +
                             (saldo ? QStringLiteral("Неуспешен запис на началното салдо на сметка ")
                                    : QStringLiteral("Неуспешен запис на обороти по сметка ")) +
                             SmetText + QStringLiteral(" в базата данни"));
        return false;
    }
    // Only after a successful commit is the form marked unmodified and the work copy refreshed. A
    // result of false from StoreWork does not undo the save, as the ledger is already written.
    Modified = false;
    StoreWork();
    RefreshBalanceStatistics();
    return true;
}

// Removes the account's figures from the ledger only. The rows, the boxes and the work tables stay
// as they are; ClearAll is what empties those. It is refused under the same conditions as a save.
bool TOpeningDoc::Delete()
{
    if (CurSmetka.isEmpty() || !CanSave())
        return false;
    const bool saldo = IsSaldo(mMode);
    ProgressScope progress(saldo ? QStringLiteral("ИЗТРИВАНЕ НА САЛДА...")
                                 : QStringLiteral("ИЗТРИВАНЕ НА ОБОРОТИ..."),
                           QStringLiteral("СМЕТКА: ") + CurSmetka, 0);
    // One transaction: a delete that cannot start or end leaves everything as it was.
    db::WriteGuard g(mDb.IBTrans());
    auto failed = [&](const QString &error) {
        mError = error;
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Грешка ") + mError + ' ' + CurSmetka);
        return false;
    };
    if (!g.ok())
        return failed(g.lastError());
    if (!DelAnal(true))
        return false;  // the guard rolls back; the message was shown
    if (!g.commit())
        return failed(g.lastError());
    RefreshBalanceStatistics();
    return true;
}

void TOpeningDoc::RefreshBalanceStatistics()
{
    // Only the balance tables changed; their indexes are small to measure at any ledger size.
    db::refreshIndexStatistics(mDb, nullptr, nullptr,
                               {QStringLiteral("OBOR"), QStringLiteral("ANAL"),
                                QStringLiteral("VNAL"), QStringLiteral("MNAL"),
                                QStringLiteral("LINK")});
}

// ---- Month sheet --------------------------------------------------------------------------

QString TOpeningDoc::MonthSheetTitle() const
{
    // CurMesec must be within 1 to 12, since the name is taken from the array without a check;
    // SetMonth and FormActivate keep it there.
    return (IsSaldo(mMode) ? QStringLiteral("НАЧАЛНИ САЛДА ЗА МЕСЕЦ ")
                           : QStringLiteral("НАЧАЛНИ ОБОРОТИ ЗА МЕСЕЦ ")) +
           UpCaseStr(MonthItem(CurMesec));
}

// Lists the accounts that have figures in the chosen month, read from OBOR and not from the rows
// being edited, so unsaved changes do not appear. A failed read gives an empty list without a
// message.
QList<TOpeningDoc::SheetRow> TOpeningDoc::MonthSheet()
{
    QList<SheetRow> out;
    if (!BeginRead(mDb))
        return out;
    const bool saldo = IsSaldo(mMode);
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  QStringLiteral("SELECT O.OBOR_SMETKA, S.SDEF_NAME, S.SDEF_STATUS, S.SDEF_SUBSMETS, "
                                 "O.OBOR_SALDO, O.OBOR_DTOBOROT, O.OBOR_KTOBOROT FROM OBOR O LEFT JOIN "
                                 "SMETDEF S ON S.SDEF_SMETKA = O.OBOR_SMETKA WHERE O.OBOR_YEAR = ? AND "
                                 "O.OBOR_MESEC = ? AND ") +
                      (saldo ? QStringLiteral("O.OBOR_SALDO <> 0")
                             : QStringLiteral("(O.OBOR_DTOBOROT <> 0 OR O.OBOR_KTOBOROT <> 0)")) +
                      QStringLiteral(" ORDER BY O.OBOR_SMETKA"),
                  {params.workYear, CurMesec}))
        return out;
    while (q.next()) {
        SheetRow r;
        r.smetka = q.value(0).toString();
        r.name = q.value(1).toString();
        // An account with sub-accounts is listed by name but without figures. An account missing
        // from SMETDEF has a null count, which reads as 0, so its figures are shown with an empty
        // name.
        r.values = q.value(3).toInt() < 1;
        if (r.values) {
            if (saldo) {
                const double b = RealRound(2, q.value(4).toDouble());
                const int status = q.value(2).toInt();
                // Status 1 and 2 fix the column and let the amount turn negative: a balance of -20
                // shows as debit -20 for status 1 and credit 20 for status 2, while 20 under
                // status 2 shows as credit -20. Other accounts go by sign, so 30 is debit 30 and
                // -20 is credit 20.
                if (status == 1)
                    r.dt = b;
                else if (status == 2)
                    r.kt = -b;
                else if (b > 0)
                    r.dt = b;
                else
                    r.kt = std::fabs(b);
            } else {
                r.dt = q.value(5).toDouble();
                r.kt = std::fabs(q.value(6).toDouble());
            }
        }
        out << r;
    }
    return out;
}

// ---- Work tables ---------------------------------------------------------------------------

bool TOpeningDoc::StoreWork()
{
    // Replaces the contents of the work tables with the rows in memory, in one transaction, so a
    // failure leaves the earlier copy in place. The local QSqlDatabase is another handle to the
    // same connection, not a second connection.
    QSqlDatabase w = mWork;
    if (!w.transaction()) {
        mError = w.lastError().text();
        return false;
    }
    QSqlQuery q(w);
    bool ok = q.exec(QStringLiteral("DELETE FROM WVAL")) && q.exec(QStringLiteral("DELETE FROM WMAT")) &&
              q.exec(QStringLiteral("DELETE FROM WANAL"));
    QSqlQuery ia(w), iv(w), im(w);
    ok = ok &&
         ia.prepare(QStringLiteral("INSERT INTO WANAL (Vid, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, "
                                   "Suma, AnalName1, AnalName2, AnalName3, AnalName4, AnalName5, "
                                   "AnalName6, DtSuma, KtSuma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?)")) &&
         iv.prepare(QStringLiteral("INSERT INTO WVAL (AnalKey, Val, Quant, Kurs, Suma, DtQuant, DtSuma, "
                                   "KtQuant, KtSuma, ValName, ValME) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?)")) &&
         im.prepare(QStringLiteral("INSERT INTO WMAT (AnalKey, Mat, Quant, Cena, LevaSt, DtQuant, DtSuma, "
                                   "KtQuant, KtSuma, MatName, MatME, MatKey) VALUES (?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?)"));
    for (const OpenRow &r : rows) {
        if (!ok)
            break;
        QVariantList v{r.vid};
        for (const QString &c : r.codes)
            v << c;
        v << r.suma;
        for (const QString &n : r.names)
            v << n;
        v << r.dtSuma << r.ktSuma;
        for (int i = 0; i < v.size(); ++i)
            ia.bindValue(i, v[i]);
        ok = ia.exec();
        // The key generated for the row ties its lines to it; LoadWork selects the lines by this
        // key. It is meaningful only if the insert succeeded, which the check inside the line loop
        // ensures before any line is written.
        const qint64 key = ia.lastInsertId().toLongLong();
        for (const OpenLine &l : r.lines) {
            if (!ok)
                break;
            QSqlQuery &li = QuantSet == 1 ? iv : im;
            // The values must follow the column order of the INSERT for the same table, because
            // they are bound by position. Only the last fields differ: WVAL ends with the unit
            // count, WMAT with the unit text and the material key.
            const QVariantList lv =
                QuantSet == 1
                    ? QVariantList{key, l.code, l.quant, l.rate, l.value, l.dtQuant, l.dtSuma,
                                   l.ktQuant, l.ktSuma, l.name, l.valMe}
                    : QVariantList{key, l.code, l.quant, l.rate, l.value, l.dtQuant, l.dtSuma,
                                   l.ktQuant, l.ktSuma, l.name, l.me, l.matKey};
            for (int i = 0; i < lv.size(); ++i)
                li.bindValue(i, lv[i]);
            ok = li.exec();
        }
    }
    if (!ok) {
        // Any of the four queries may have failed, so their texts are joined. They are read before
        // the rollback and the message.
        mError = q.lastError().text() + ia.lastError().text() + iv.lastError().text() +
                 im.lastError().text();
        w.rollback();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("ВНИМАНИЕ! Грешka ->> ") + UpCaseStr(mError) +
                             QStringLiteral(" <<- при запис в базата данни! ") +
                             QStringLiteral("Вероятна причина дублиране на запис."));
        return false;
    }
    return w.commit();
}

// Rebuilds rows from the work tables. QuantSet must already be set for the account, as it decides
// which line table is read. Totals are not restored, so FormActivate calls Validate afterwards.
bool TOpeningDoc::LoadWork()
{
    rows.clear();
    QSqlQuery a(mWork), l(mWork);
    if (!a.exec(QStringLiteral("SELECT AnalKey, Vid, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, Suma, "
                               "AnalName1, AnalName2, AnalName3, AnalName4, AnalName5, AnalName6, "
                               "DtSuma, KtSuma FROM WANAL ORDER BY AnalKey")))
        return false;
    const bool currency = QuantSet == 1;
    // Both queries return twelve columns in the same order, with constants where a table lacks the
    // field, so one loop reads either. Prepared once, the query is run again for each row with
    // that row's key.
    l.prepare(currency ? QStringLiteral("SELECT Val, Quant, Kurs, Suma, DtQuant, DtSuma, KtQuant, "
                                        "KtSuma, ValName, ValME, '', '' FROM WVAL WHERE AnalKey = ? "
                                        "ORDER BY WKey")
                       : QStringLiteral("SELECT Mat, Quant, Cena, LevaSt, DtQuant, DtSuma, KtQuant, "
                                        "KtSuma, MatName, 0, MatME, MatKey FROM WMAT WHERE AnalKey = ? "
                                        "ORDER BY WKey"));
    while (a.next()) {
        OpenRow r;
        r.vid = a.value(1).toString();
        for (int i = 0; i < 6; ++i) {
            r.codes[i] = a.value(2 + i).toString();
            r.names[i] = a.value(9 + i).toString();
        }
        r.suma = a.value(8).toDouble();
        r.dtSuma = a.value(15).toDouble();
        r.ktSuma = a.value(16).toDouble();
        if (HasQuant()) {
            l.bindValue(0, a.value(0));
            if (l.exec())
                while (l.next()) {
                    OpenLine ln;
                    ln.code = l.value(0).toString();
                    ln.quant = l.value(1).toDouble();
                    ln.rate = l.value(2).toDouble();
                    ln.value = l.value(3).toDouble();
                    ln.dtQuant = l.value(4).toDouble();
                    ln.dtSuma = l.value(5).toDouble();
                    ln.ktQuant = l.value(6).toDouble();
                    ln.ktSuma = l.value(7).toDouble();
                    ln.name = l.value(8).toString();
                    ln.valMe = l.value(9).toInt();
                    ln.me = currency ? QString::number(ln.valMe) : l.value(10).toString();
                    ln.matKey = l.value(11).toString();
                    r.lines << ln;
                }
        }
        rows << r;
    }
    return true;
}

} // namespace mirt::bal
