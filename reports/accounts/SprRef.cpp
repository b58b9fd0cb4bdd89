/*
 * Computes one account's debit or credit turnover by analytic items and correspondent accounts.
 * Process checks the parameters, has ReadSums fetch the postings already grouped by the database,
 * and has Build filter, name and add them up into SPRANAL, from which ReadRefLines takes them back
 * for display. The grouped postings stay in mSums between runs, so a change of selections, order
 * or shown levels repeats only Build.
 */
#include "SprRef.h"

#include "Database.h"
#include "MirtLibQt.h"

#include <QSqlQuery>

namespace mirt::accounts {

namespace {

const QString kChoice = QStringLiteral("избор");

} // namespace

bool RefLevelPasses(const QString &selection, const QString &code, const QStringList &pickCodes)
{
    // Compared before the upper-casing below, since the keyword itself is in lower case.
    if (selection == kChoice)
        return pickCodes.contains(code);
    const QString p = UpCaseStr(selection);
    if (p.startsWith('%')) {
        // "%AB" passes "XAB1" (found at 1) and "ABAB" (found at 2) but not "ABX". A lone "%"
        // passes nothing, and a second "%" here is an ordinary character to be found.
        const QString rest = p.mid(1);
        // At the code's first character it does not count.
        return !rest.isEmpty() && code.indexOf(rest, 1) > 0;
    }
    // Only the text before the first "%" counts: "12%" and "12%9" both pass "1234".
    const int pct = p.indexOf('%');
    if (pct > 0)
        return code.startsWith(p.left(pct));
    return code == p;
}

QStringList RefPickCodes(const PickLists &lists, int level)
{
    QStringList lines, codes;
    lists.Read(level, &lines);
    // A line "12 Name" gives "12". Without any lines the result is empty, and the selection
    // "избор" then lets no code through.
    for (const QString &l : lines)
        codes << l.section(' ', 0, 0);
    return codes;
}

QString RefLinesSql()
{
    // ReadRefLines reads these columns by position: 0 to 6 the texts, 7 the sum, 8 to 14 the
    // codes. The order puts a subtotal before its group, because its trailing columns are blank,
    // and the total after the rest by its key.
    return QStringLiteral("SELECT Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, Anal7, DtOb, AnalCode1, "
                          "AnalCode2, AnalCode3, AnalCode4, AnalCode5, AnalCode6, AnalCode7 "
                          "FROM SPRANAL ORDER BY Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, Anal7");
}

QList<RefLine> ReadRefLines(const QSqlDatabase &work)
{
    QList<RefLine> lines;
    QSqlQuery q(work);
    // A failed query gives the same empty list as an empty table.
    if (!q.exec(RefLinesSql()))
        return lines;
    while (q.next()) {
        RefLine l;
        for (int i = 0; i < MaxLevels; ++i) {
            l.anal[i] = q.value(i).toString();
            l.code[i] = q.value(8 + i).toString();
        }
        l.suma = q.value(7).toDouble();
        // The total has no correspondent account either, so it must be recognised first and kept
        // out of the subtotal test.
        l.total = l.anal[0] == TotalKey();
        l.subtotal = !l.total && l.anal[6].isEmpty();
        lines << l;
    }
    return lines;
}

bool GetRefStru(db::Database &db, const QString &smetka, SmetStru *out)
{
    if (!GetSmetStru(db, smetka, out))
        return false;
    // The postings' analytic columns hold the account's own levels, never the quantity row.
    if (out->QuantKind > 0) {
        // The quantity level is the last one. With LevelCount 3, q is 3, the count becomes 2 and
        // slot 3 is blanked, so loops up to LevelCount no longer meet it.
        const int q = out->LevelCount--;
        out->LevelCode[q] = 0;
        out->LevelName[q].clear();
        out->LevelAlign[q] = QChar();
        out->LevelMaxLen[q] = 0;
    }
    return true;
}

TSprRefDat::TSprRefDat(db::Database &db, const QSqlDatabase &work, const QString &workDir)
    : mDb(db), mWork(work), mWorkDir(workDir), mNames(db)
{
}

RunResult TSprRefDat::Process(const Progress &progress)
{
    // Every figure of the statement from one state that holds every committed document.
    db::StatementRead read(mDb);
    if (!read.ok())
        return RunError(db::errorMessage(read.lastError()));
    QDate from, to;
    // The postings carry their dates; no year is implied.
    RunResult r = CheckPeriod(params.startText, params.endText, 0, &from, &to);
    if (!r.ok)
        return r;
    // Drops the successful result of the period check; the returns below then report failure until
    // ok is set at the very end.
    r = {};
    r.focus = Focus::Smetka;
    if (params.smetka.isEmpty()) {
        r.message = QStringLiteral("Моля въведете сметка.");
        return r;
    }
    if (!GetRefStru(mDb, params.smetka, &mStru)) {
        r.message = QStringLiteral("В сметкоплана не е намерена сметка ") + params.smetka;
        return r;
    }
    // Indexed by level from 1, with slot 0 unused. Numbers of an earlier account are wiped first,
    // and without a SMETDEF row they stay 0.
    mAnalNom = {};
    {
        QSqlQuery q = mDb.query();
        if (mDb.exec(q,
                     QStringLiteral("SELECT SDEF_ANAL1, SDEF_ANAL2, SDEF_ANAL3, SDEF_ANAL4, "
                                    "SDEF_ANAL5, SDEF_ANAL6 FROM SMETDEF WHERE SDEF_SMETKA = ?"),
                     {params.smetka}) &&
            q.next())
            for (int l = 1; l <= 6; ++l)
                mAnalNom[l] = q.value(l - 1).toInt();
    }
    if (mStru.LevelCount == 0) {
        r.message = QStringLiteral("Сметка ") + params.smetka +
                    QStringLiteral(" не е аналитична. Моля използвайте главна книга.");
        return r;
    }
    if (params.side == RefSide::None) {
        r.message = QStringLiteral("Моля изберете вида на интересуващата ви кореспонденция.");
        r.focus = Focus::Side;
        return r;
    }
    r.focus = Focus::None;
    QString err;
    // Comes after the parameter checks, so a refused run leaves the work tables untouched.
    if (!CreateWTables(mWork, &err)) {
        r.message = err;
        r.error = true;
        return r;
    }
    // Keeps only the shown levels the account really has and renumbers them without gaps. For
    // shown levels 1, 3 and 4 on an account with three levels, ShowCount becomes 2 with levels 1
    // and 3. ShowRow still holds the one-based row in params.grid.
    const ShownLevels all = ShowLevels(params.grid);
    mShown = {};
    for (int k = 1; k <= all.ShowCount; ++k) {
        if (all.ShowLevel[k] > mStru.LevelCount)
            continue;
        ++mShown.ShowCount;
        mShown.ShowLevel[mShown.ShowCount] = all.ShowLevel[k];
        mShown.ShowRow[mShown.ShowCount] = all.ShowRow[k];
    }
    // Holds just the parameters that ReadSums uses; a new parameter in its query must be added
    // here too, or stale sums would be reused. The separator keeps neighbouring fields from
    // running together into an equal key.
    const QString readKey = params.smetka + QChar(0x1f) + params.startText + QChar(0x1f) +
                            params.endText + QChar(0x1f) +
                            QString::number(int(params.side));
    if (NeedRequery || readKey != mReadKey) {
        // Forgotten before the read, so that sums left incomplete by a failure are not reused by
        // the next run.
        mReadKey.clear();
        if (!ReadSums(progress, &err)) {
            r.message = db::errorMessage(err);
            r.error = true;
            return r;
        }
        mReadKey = readKey;
    }
    if (!Build(progress, &err)) {
        r.message = db::errorMessage(err);
        r.error = true;
        return r;
    }
    // Cleared only after Build has succeeded; a failed run leaves the request for a fresh read
    // standing.
    NeedRequery = false;
    r.ok = true;
    return r;
}

bool TSprRefDat::ReadSums(const Progress &progress, QString *error)
{
    ++mReads;
    mSums.clear();
    const bool debit = params.side == RefSide::Debit;
    if (progress)
        progress((debit ? QStringLiteral("Дт контировки от ") : QStringLiteral("Кт контировки от ")) +
                     params.startText + QStringLiteral(" до ") + params.endText,
                 0, 100);
    const QString own = debit ? QStringLiteral("DT") : QStringLiteral("KT");
    const QString other = debit ? QStringLiteral("KT") : QStringLiteral("DT");
    // The same list serves SELECT and GROUP BY. It fixes the positions read below: 0 the account,
    // 1 to 6 its analytic codes, 7 the correspondent account, and the sum follows at 8.
    const QString cols = QStringLiteral("CONT_%1SMET, CONT_%1ANAL1, CONT_%1ANAL2, CONT_%1ANAL3, "
                                        "CONT_%1ANAL4, CONT_%1ANAL5, CONT_%1ANAL6, CONT_%2SMET")
                             .arg(own, other);
    const QDate from = QDate::fromString(params.startText, QStringLiteral("dd.MM.yyyy"));
    const QDate to = QDate::fromString(params.endText, QStringLiteral("dd.MM.yyyy"));
    // Through the account's index: the period's postings of the account alone.
    QVariantList values = {params.smetka};
    // The account's placeholder comes first in the text, as its value does in the list; the period
    // condition follows. The arg() call applies to the middle literal alone, not to the texts
    // joined around it.
    const QString sql = QStringLiteral("SELECT ") + cols +
                        QStringLiteral(", SUM(CONT_SUMA) AS SUMA FROM DOC INNER JOIN CONT ON "
                                       "DOC_KEY = CONT_DOCKEY WHERE CONT_%1SMET = ? AND ")
                            .arg(own) +
                        AccountedIn(from, to, true, &values) + QStringLiteral(" GROUP BY ") + cols;
    if (!db::ensureRead(mDb)) {
        *error = mDb.IBTrans().lastError();
        return false;
    }
    QSqlQuery q = mDb.query();
    // The rows are walked once, so Qt need not keep them for going back.
    q.setForwardOnly(true);
    if (!mDb.exec(q, sql, values)) {
        *error = mDb.lastError();
        return false;
    }
    while (q.next()) {
        Sum s;
        // Blanks around the codes would spoil the equality, prefix and pick list tests in Build.
        for (int i = 0; i < 6; ++i)
            s.anal[i] = q.value(1 + i).toString().trimmed();
        s.korSmet = q.value(7).toString().trimmed();
        s.suma = q.value(8).toDouble();
        mSums.append(s);
    }
    return true;
}

void TSprRefDat::Item(int level, const QString &code, QString *text, QString *name,
                      bool *contractor)
{
    // Turns a posting's code into what the sheet shows. The code itself is the starting text, and
    // the branches below replace it or add a name.
    const int nom = mAnalNom[level];
    *contractor = false;
    *text = code;
    name->clear();
    if (nom >= 9000 && nom <= 9999)
        return; // nomenclatures without an item list
    // Level code 8 marks contractors. They show their identification number unless kontByCode is
    // set; one not found, or without such a number, keeps its code and gets "?" as name.
    if (mStru.LevelCode[level] == 8) {
        *contractor = true;
        QString bulstat, kname;
        if (mNames.Kontr(code, &bulstat, &kname) && !bulstat.isEmpty()) {
            if (!params.kontByCode)
                *text = bulstat;
            *name = kname;
        } else {
            *name = QStringLiteral("?");
        }
        return;
    }
    // An item missing from its nomenclature keeps the posting's code, so that its line still
    // leads to its own documents.
    *name = mNames.NomName(nom, code);
}

bool TSprRefDat::Build(const Progress &progress, QString *error)
{
    const int dec = params.decimals;
    const PickLists lists(mWorkDir);
    std::array<QStringList, MaxLevels + 1> pick;
    for (int k = 1; k <= mShown.ShowCount; ++k) {
        // ShowRow counts from 1 and the grid from 0. The pick lists are read once here, not for
        // each posting, and are stored by account level.
        const OptRow &row = params.grid[mShown.ShowRow[k] - 1];
        if (row.filter == kChoice)
            pick[mShown.ShowLevel[k]] = RefPickCodes(lists, mShown.ShowLevel[k]);
    }
    mNames.Clear();
    mSheet.Clear();
    const int count = int(mSums.size());
    if (progress)
        progress(QStringLiteral("Подготовка на данните"), 0, count);
    Cents total = 0;
    for (int i = 0; i < count; ++i) {
        // Reports every 64th item and the last one: for 150 items at 64, 128 and 150.
        if (progress && ((i + 1) % 64 == 0 || i + 1 == count))
            progress(QStringLiteral("Подготовка на данните"), i + 1, count);
        const Sum &s = mSums[i];
        ElementKey k;
        bool passes = true;
        for (int n = 1; n <= mShown.ShowCount && passes; ++n) {
            const OptRow &row = params.grid[mShown.ShowRow[n] - 1];
            const int level = mShown.ShowLevel[n];
            const QString &code = s.anal[level - 1];
            // The selection is tested on the posting's own code, before Item may put an
            // identification number in its place.
            if (!row.filter.isEmpty() && !RefLevelPasses(row.filter, code, pick[level])) {
                passes = false;
                break;
            }
            QString text, name;
            bool contractor = false;
            Item(level, code, &text, &name, &contractor);
            FillAnalFld(params.byCode, mStru.RightAligned(level), mStru.LevelMaxLen[level], text,
                        name, &k.display[n - 1], &k.key[n - 1], false);
            // The text passed above may be an identification number, but the key must lead back to
            // the posting's own code, here up to 20 characters of it.
            if (contractor)
                k.key[n - 1] = code.left(20);
        }
        if (!passes)
            continue;
        // Converted before adding, so that details, subtotals and the total sum the same amounts
        // and agree with each other.
        const Cents a = ToCents(s.suma, dec);
        k.display[6] = k.key[6] = s.korSmet;
        mSheet.Row(k).dtOb += a;
        total += a;
        // One subtotal line per leading part of the shown levels, without the last one.
        k.display[6].clear();
        k.key[6].clear();
        // Shortens the key from the right. With 100 for items A, B and 50 for A, C, the first pass
        // clears B and adds 100 to line A, and the second clears C and brings it to 150. Empty
        // slots are passed over, and slot 0 is never cleared, so a single shown level gets no
        // subtotals.
        for (int n = 5; n >= 1; --n) {
            if (k.display[n].isEmpty())
                continue;
            k.display[n].clear();
            k.key[n].clear();
            mSheet.Row(k).dtOb += a;
        }
    }
    // The total is gathered once per posting group and not from the rows, where an amount also
    // sits in subtotals. It is written even when nothing passed, with a zero sum.
    SheetRow sum;
    sum.anal[0] = TotalKey();
    sum.dtOb = total;
    mSheet.Rows().append(sum);

    return WriteSheet(mWork, QStringLiteral("SPRANAL"), mSheet.Rows(), dec, error);
}

} // namespace mirt::accounts
