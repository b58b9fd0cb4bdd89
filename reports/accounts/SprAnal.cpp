/*
 * Builds the sheet of one account for a range of months or dates and stores it in MAINANAL, a
 * table with the definition of SPRANAL. Process checks the parameters, lets Read fetch the ledger
 * rows when they are out of date, and sums the classified rows in mSheet by their level keys.
 * Whole months take their turnovers from the monthly rows; other periods take them from single
 * postings, and those before the start date go into the opening balance. Closing balances,
 * subtotals and totals are then added in that order, since each step uses the result of the one
 * before, and the table is replaced in one transaction.
 */
#include "SprAnal.h"

#include "Database.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "WorkDb.h"

#include <QSqlError>
#include <QSqlQuery>

#include <map>

namespace mirt::accounts {

// Adds a sum row for each group of rows that agree in their first r levels, from the deepest level
// up. With shown 3 and sumLevel 2 it goes through r = 2 and then r = 1; with one shown level there
// is nothing to do. The rows need their closing balances beforehand, because these are both tested
// and summed here.
void MakeSubTotals(QList<SheetRow> &rows, int shown, int sumLevel, bool saldaOnly,
                   const std::function<void(int r)> &level)
{
    for (int r = shown - 1; r >= 1; --r) {
        if (r > sumLevel)
            continue;
        if (level)
            level(r);
        struct Group
        {
            SheetRow sum;
            int count = 0;
        };
        std::map<QString, Group> groups;
        for (const SheetRow &row : std::as_const(rows)) {
            // Subtotals appended for a deeper level are already in the list when the next level is
            // summed, so counting them would double the amounts. With saldaOnly, rows without a
            // closing balance stay out, as they do in the totals.
            if (IsTotal(row) || IsSubtotal(row) || (saldaOnly && row.dtKr == 0 && row.ktKr == 0))
                continue;
            QString key;
            // Both text and code are in the key, so equal names with different codes stay apart.
            // The separator keeps neighbouring parts from running together: "1" and "23" must not
            // equal "12" and "3".
            for (int i = 0; i < r; ++i)
                key += row.anal[i] + QChar(0x1f) + row.code[i] + QChar(0x1f);
            Group &g = groups[key];
            if (g.count == 0) {
                for (int i = 0; i < r; ++i) {
                    g.sum.anal[i] = row.anal[i];
                    g.sum.code[i] = row.code[i];
                }
                // The levels below the group get the mark instead of a name. As r is less than the
                // number of levels, the last one always has it, and that is where IsSubtotal
                // looks.
                for (int i = r; i < MaxLevels; ++i)
                    g.sum.anal[i] = SubtotalMark();
            }
            ++g.count;
            g.sum.dtNac += row.dtNac;
            g.sum.ktNac += row.ktNac;
            g.sum.dtOb += row.dtOb;
            g.sum.ktOb += row.ktOb;
            g.sum.dtKr += row.dtKr;
            g.sum.ktKr += row.ktKr;
        }
        // A group of one row would just repeat that row, so it gets no subtotal. The rows are
        // appended after the loop over them has ended, as appending inside it could invalidate its
        // iterators.
        for (const auto &[key, g] : groups)
            if (g.count >= 2)
                rows.append(g.sum);
    }
}

QString MonthPeriodText(int from, int to, int year)
{
    // A range such as 3 to 3 is worded as a single month; 1 to 3 names both months.
    if (from == to)
        return QStringLiteral("ЗА МЕСЕЦ ") + UpCaseStr(MonthString(from)) + ' ' +
               QString::number(year) + QStringLiteral(" ГОД.");
    return QStringLiteral("ОТ МЕСЕЦ ") + UpCaseStr(MonthString(from)) +
           QStringLiteral(" ДО МЕСЕЦ ") + UpCaseStr(MonthString(to)) + ' ' + QString::number(year) +
           QStringLiteral(" ГОД.");
}

bool CreateMainAnal(const QSqlDatabase &work, QString *error)
{
    // An existing table is kept as it is, so the definition is copied just when MAINANAL is
    // absent.
    if (local::TableExists(work, QStringLiteral("MAINANAL")))
        return true;
    QString script;
    for (const QString &s : seed::WorkTableScripts())
        if (s.contains(QStringLiteral("TABLE IF NOT EXISTS SPRANAL (")))
            script = s;
    // The same definition as SPRANAL under the month-range sheet's name.
    const int from = script.indexOf(QStringLiteral("CREATE TABLE IF NOT EXISTS SPRANAL ("));
    // The definition is cut from the start of SPRANAL to the start of SPRANALD, which must follow
    // it in the same script. If either is not found in that order, def stays empty and the
    // function ends in the error below.
    const int to = script.indexOf(QStringLiteral("CREATE TABLE IF NOT EXISTS SPRANALD ("));
    QString def = from >= 0 && to > from ? script.mid(from, to - from) : QString();
    // The names are replaced together with the text around them, so a column or table whose name
    // merely contains SPRANAL is not renamed by accident.
    def.replace(QStringLiteral("SPRANAL_Primary"), QStringLiteral("MAINANAL_Primary"));
    def.replace(QStringLiteral("EXISTS SPRANAL ("), QStringLiteral("EXISTS MAINANAL ("));
    def.replace(QStringLiteral("ON SPRANAL ("), QStringLiteral("ON MAINANAL ("));
    QString why;
    // The script's own success is not enough: the table is looked up again before true is
    // returned.
    if (!def.isEmpty() && local::ExecScript(work, def, &why) &&
        local::TableExists(work, QStringLiteral("MAINANAL")))
        return true;
    if (error)
        *error = QStringLiteral("Грешка ") + why +
                 QStringLiteral("\rВ работната директория на потребителя не може да бъде"
                                "създадена работната таблица MainAnal.dat. Възможна причина: "
                                "недостатъчно място на диска или забрана за създаване на файла. "
                                "Обработката на документи е невъзможна. Моля инсталирайте "
                                "отново работна база данни!");
    return false;
}

void DropMainAnal(const QSqlDatabase &work)
{
    QSqlQuery q(work);
    q.exec(QStringLiteral("DROP TABLE IF EXISTS MAINANAL"));
}

TSprAnalDat::TSprAnalDat(db::Database &db, const QSqlDatabase &work, const QString &workDir)
    : mDb(db), mWork(work), mWorkDir(workDir), mNames(db)
{
}

SheetRow TSprAnalDat::Saldo() const
{
    // The balance row is found by its key in the first level. Before a run, or when there is no
    // such row, the caller gets an empty row with zero sums.
    for (const SheetRow &r : mSheet.Rows())
        if (r.anal[0] == SaldoKey())
            return r;
    return {};
}

// Fills mMonthly with the monthly rows and, for a period that is not whole months, mDt and mKt
// with the postings. The view depends on the pass. A failure returns at once with the lists partly
// filled; Process then leaves mReadKey and NeedRequery as they were.
bool TSprAnalDat::Read(Pass pass, const Progress &progress, QString *error)
{
    const char *view = pass == Pass::Leva  ? "SPRANAL_VIEW"
                       : pass == Pass::Val ? "SPRANALV_VIEW"
                                           : "SPRANALM_VIEW";
    // The leva pass of a period that is not whole months needs only the start month's
    // balances; the quantity passes read up to the end month.
    const int emes = mWhole || pass != Pass::Leva ? mMesTo : mMesFrom;
    if (progress)
        progress(mWhole ? QStringLiteral("Обработка за периода от ") + MonthString(mMesFrom) +
                              QStringLiteral(" до ") + MonthString(mMesTo)
                        : QStringLiteral("Салда към ") + MonthString(mMesFrom),
                 0, 100);
    if (!ReadRows(mDb,
                  QStringLiteral("SELECT * FROM %1 WHERE ANAL_MESEC BETWEEN ? AND ? AND SMETKA = ?")
                      .arg(QString::fromLatin1(view)),
                  {mMesFrom, emes, params.smetka}, &mMonthly, error))
        return false;
    // A period of whole months reads no postings, so those of an earlier run must go, or Process
    // would add them to the monthly turnovers.
    mDt.clear();
    mKt.clear();
    if (!mWhole) {
        // The balances are those of the start month, so the postings are read from its first day.
        // For a period from 10.03 the postings of 01.03 to 09.03 are needed to bring the opening
        // balance up to the 10th.
        const QDate start(mFrom.year(), mFrom.month(), 1);
        const QString cond =
            QStringLiteral(" WHERE ACC_DATE >= ? AND ACC_DATE <= ? AND SMETKA = ?");
        const QVariantList values = {start, mTo, params.smetka};
        const QString period = params.startText + QStringLiteral(" до ") + params.endText;
        if (pass == Pass::Leva) {
            if (progress)
                progress(QStringLiteral("Дебитни обороти от ") + period, 0, 100);
            if (!ReadRows(mDb, QStringLiteral("SELECT * FROM SPRANAL_DTCONT_VIEW") + cond, values,
                          &mDt, error))
                return false;
            if (progress)
                progress(QStringLiteral("Кредитни обороти от ") + period, 0, 100);
            if (!ReadRows(mDb, QStringLiteral("SELECT * FROM SPRANAL_KTCONT_VIEW") + cond, values,
                          &mKt, error))
                return false;
            // The two leva views each give one side, so the side is marked here for Process to
            // tell them apart. In the other passes one view gives both sides into mDt, and mKt
            // stays empty.
            for (PostRow &r : mDt)
                r.tipkont = 1;
            for (PostRow &r : mKt)
                r.tipkont = 2;
        } else {
            if (progress)
                progress(QStringLiteral("Обороти от ") + period, 0, 100);
            const QString v = pass == Pass::Val ? QStringLiteral("SPRANAL_VDOC_VIEW")
                                                : QStringLiteral("SPRANAL_MDOC_VIEW");
            if (!ReadRows(mDb, QStringLiteral("SELECT * FROM ") + v + cond, values, &mDt, error))
                return false;
        }
    }
    ++mReads;
    return true;
}

RunResult TSprAnalDat::Process(const Progress &progress)
{
    // Every figure of the statement from one state that holds every committed document.
    db::StatementRead read(mDb);
    if (!read.ok())
        return RunError(QStringLiteral("Грешка: ") + read.lastError());
    RunResult r;
    const SprAnalParams &p = params;
    if (p.byDates) {
        r = CheckPeriod(p.startText, p.endText, p.workYear, &mFrom, &mTo);
        if (!r.ok)
            return r;
        mMesFrom = mFrom.month();
        mMesTo = mTo.month();
        // Whole means from a first day to a last day of a month: 01.03 to 30.04 qualifies, 01.03
        // to 29.04 does not and is read by postings.
        mWhole = mFrom.day() == 1 && mTo.day() == QDate(p.workYear, mMesTo, 1).daysInMonth();
    } else {
        r = CheckMonths(p.startMes, p.endMes);
        if (!r.ok)
            return r;
        mMesFrom = p.startMes;
        mMesTo = p.endMes;
        mWhole = true;
    }
    r = CheckAccount(mDb, p.smetka, &mStru);
    if (!r.ok)
        return r;
    // The result still holds the ok of the successful check. It is reset so that the early returns
    // below report a failure.
    r = {};
    // An account without levels has nothing to break down. The error flag stays false, so this is
    // a warning, with the focus on the account.
    if (mStru.LevelCount == 0) {
        r.message =
            QStringLiteral("Сметка ") + p.smetka +
            (p.byDates ? QStringLiteral(" не е аналитична. Моля изполвайте оборотна ведомост.")
                       : QStringLiteral(" не е аналитична. Моля използвайте оборотна ведомост."));
        r.focus = Focus::Smetka;
        return r;
    }
    QString err;
    if (!CreateMainAnal(mWork, &err)) {
        r.message = err;
        r.error = true;
        return r;
    }
    mShown = ShowLevels(p.grid);
    const Pass pass = mStru.QuantKind == 0   ? Pass::Leva
                      : mStru.QuantKind == 1 ? Pass::Val
                                             : Pass::Nal;
    // The key holds what decides which rows are read. The grid, the code options and the sum level
    // are not in it: a change of those regroups the rows in memory.
    const QString readKey = p.smetka + '|' + QString::number(mMesFrom) + '|' +
                            QString::number(mMesTo) + '|' + p.startText + '|' + p.endText + '|' +
                            QString::number(int(p.byDates));
    if (NeedRequery || readKey != mReadKey) {
        if (!Read(pass, progress, &err)) {
            r.message = QStringLiteral("Грешка: ") + err;
            r.error = true;
            return r;
        }
        mReadKey = readKey;
    }

    const int dec = p.decimals;
    PickLists lists(mWorkDir);
    mNames.Clear();
    RowClassifier cls(mStru, p.grid, lists, p.byCode, p.kontByCode, mNames);
    cls.removeSpaceKeys = false;
    mSheet.Clear();
    ElementKey k;
    const int total = int(mMonthly.size() + mDt.size() + mKt.size());
    int done = 0;
    auto step = [&] {
        ++done;
        // Progress is reported on each 64th row and on the last one: for 200 rows at 64, 128, 192
        // and 200.
        if (progress && (done % 64 == 0 || done == total))
            progress(QStringLiteral("Подготовка на справката..."), done, total);
    };
    for (const PostRow &row : std::as_const(mMonthly)) {
        step();
        if (!cls.Classify(pass, row, &k))
            continue;
        SheetRow &s = mSheet.Row(k);
        // The range may bring several months, but the opening balance is that of the first; adding
        // the later ones would count it again. A balance of 150 goes to dtNac, and one of -40 adds
        // 40 to ktNac, so both columns hold positive amounts.
        if (row.month == mMesFrom) {
            const Cents b = ToCents(row.saldo, dec);
            if (b > 0)
                s.dtNac += b;
            else
                s.ktNac -= b;
        }
        // In a period of partial months the monthly turnovers would include days outside it, so
        // the postings below supply them instead.
        if (mWhole) {
            s.dtOb += ToCents(row.dtOb, dec);
            s.ktOb += ToCents(row.ktOb, dec);
        }
    }
    for (const QList<PostRow> *list : {&mDt, &mKt})
        for (const PostRow &row : *list) {
            step();
            if (!cls.Classify(pass, row, &k))
                continue;
            SheetRow &s = mSheet.Row(k);
            const Cents v = ToCents(row.value, dec);
            // A posting before the start date belongs to the opening balance and a later one to
            // the turnover. For a period from 10.03, a debit of 05.03 goes to dtNac and one of
            // 12.03 to dtOb.
            const bool in = row.acc >= mFrom;
            (row.tipkont == 1 ? (in ? s.dtOb : s.dtNac) : (in ? s.ktOb : s.ktNac)) += v;
        }
    if (progress)
        progress(QStringLiteral("Равнение на салдата"), 0, int(mSheet.Rows().size()));
    QList<SheetRow> &rows = mSheet.Rows();
    // The order matters: the subtotals test and sum the closing balances set here, and the totals
    // come last and skip the subtotal rows. The steps append to the list directly, so the lookups
    // by key must be finished by now.
    BalanceRows(rows, mStru.SmetStat);
    MakeSubTotals(rows, mShown.ShowCount, p.sumLevel, p.saldaOnly, [&](int r) {
        if (progress)
            progress(QStringLiteral("Междинна сума - ") + p.grid[mShown.ShowRow[r] - 1].label, 0,
                     int(rows.size()));
    });
    AppendTotals(rows, mStru.SmetStat, p.saldaOnly);
    // The total rows of this sheet carry no keys: a drill-down from them filters nothing.
    for (SheetRow &row : rows)
        if (IsTotal(row))
            row.code[0].clear();

    QSqlDatabase w = mWork;
    // The old rows are replaced inside a transaction, so a failed write is rolled back and the
    // previous sheet remains. When the transaction itself does not start, err is still empty and
    // the connection's own error is used.
    if (!w.transaction() || !StoreSheet(w, QStringLiteral("MAINANAL"), rows, dec, &err)) {
        if (err.isEmpty())
            err = w.lastError().text();
        w.rollback();
        r.message = QStringLiteral("Грешка: ") + err;
        r.error = true;
        return r;
    }
    if (!w.commit()) {
        r.message = QStringLiteral("Грешка: ") + w.lastError().text();
        r.error = true;
        w.rollback();
        return r;
    }
    // Cleared after the commit, so a run that fails earlier leaves a pending request for a new
    // ledger read in force.
    NeedRequery = false;
    r.ok = true;
    return r;
}

} // namespace mirt::accounts
