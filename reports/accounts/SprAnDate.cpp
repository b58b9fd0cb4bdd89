/*
 * Builds the analytical statement of one account for a period: balances and turnovers for each
 * combination of levels, with the documents behind the turnovers. Process checks the input, reads
 * the rows through ReadAccountRows unless the last read still fits, and hands over to Build. Build
 * classes the rows, sums them into SheetRows and DocLineSums, lets MakeSalda turn the sums into
 * balances and totals, and replaces SPRANAL and SPRANALD in one transaction. SheetSql and DocsSql
 * make the queries that read the sheet and its documents back. Amounts are summed as Cents and
 * converted when they are stored.
 */
#include "SprAnDate.h"

#include "Database.h"
#include "LocalDb.h"
#include "MirtLibQt.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::accounts {

namespace {

// The separator after every part keeps different splits apart: "1", "23" and "12", "3" would
// otherwise give the same key.
QString JoinKey(const std::array<QString, MaxLevels> &a)
{
    QString k;
    for (const QString &s : a)
        k += s + QChar(0x1f);
    return k;
}

// Field numbers are 1-based positions in this array, and kDocLabels runs parallel to it. Both must
// change together, and a reordering changes what a saved field number means.
const char *const kDocFields[] = {"AccDate", "DocType", "DocName", "DocNumb", "DocDate", "DocArc",
                                  "DocArcN", "DtSmet",  "KtSmet",  "DtSuma",  "KtSuma"};
const char *const kDocLabels[] = {"Осчетоводен", "Тип док.", "Описание", "Номер",
                                  "Дата",        "Архив",    "Арх. No",  "Дт сметка",
                                  "Кт сметка",   "Дт сума",  "Кт сума"};

} // namespace

// Builds the posting date condition and appends its values in the order of the placeholders, years
// first and then dates. The SQL it returns must therefore stand where `values` has been filled up
// to that point.
QString AccountedIn(const QDate &from, const QDate &to, bool toIncluded, QVariantList *values)
{
    // With an excluded end the last day is the one before it: 01.12.2023 to 01.01.2024 gives 2023,
    // so the single-year condition is enough.
    const int last = toIncluded ? to.year() : to.addDays(-1).year();
    QString year;
    if (from.year() == last) {
        year = QStringLiteral("CONT_YEAR = ?");
        *values << from.year();
    } else {
        year = QStringLiteral("CONT_YEAR BETWEEN ? AND ?");
        *values << from.year() << last;
    }
    *values << from << to;
    return year + (toIncluded ? QStringLiteral(" AND CONT_DOCACC >= ? AND CONT_DOCACC <= ?")
                              : QStringLiteral(" AND CONT_DOCACC >= ? AND CONT_DOCACC < ?"));
}

// Both dates are written even when the check fails, so the caller may use them only when ok is
// set. A workYear of 0 or less switches the working year check off.
RunResult CheckPeriod(const QString &startText, const QString &endText, int workYear, QDate *from,
                      QDate *to)
{
    RunResult r;
    *from = QDate::fromString(startText, QStringLiteral("dd.MM.yyyy"));
    *to = QDate::fromString(endText, QStringLiteral("dd.MM.yyyy"));
    // Preset for the refusals below; the reset at the end clears it for a valid period.
    r.error = true;
    if (!from->isValid()) {
        r.message = QStringLiteral("Неправилно зададен период!\rНачалната дата е невалидна.");
        r.focus = Focus::StartDate;
        return r;
    }
    if (!to->isValid()) {
        r.message = QStringLiteral("Неправилно зададен период!\rКрайната дата е невалидна.");
        r.focus = Focus::EndDate;
        return r;
    }
    if (*to < *from) {
        r.message = QStringLiteral(
            "Неправилно зададен период!\rКрайната дата на периода е по-малка от началната.");
        r.focus = Focus::EndDate;
        return r;
    }
    // The balances are kept for the working year only.
    if (workYear > 0 && (from->year() != workYear || to->year() != workYear)) {
        r.message = QStringLiteral("Неправилно зададен период!\rПериодът трябва да е в работната "
                                   "година %1.")
                        .arg(workYear);
        // When both dates lie outside the working year, the start date gets the focus.
        r.focus = from->year() != workYear ? Focus::StartDate : Focus::EndDate;
        return r;
    }
    r = {};
    r.ok = true;
    return r;
}

RunResult CheckMonths(int from, int to)
{
    RunResult r;
    if (to < from) {
        r.error = true;
        r.message = QStringLiteral(
            "Неправилно зададен период!\rКрайният месец от периода е по-малък от началния.");
        r.focus = Focus::EndDate;
        return r;
    }
    r.ok = true;
    return r;
}

// An empty account is refused before the database is asked. On success `stru` holds the structure
// of the account, which Process relies on from then on.
RunResult CheckAccount(db::Database &db, const QString &smetka, SmetStru *stru)
{
    RunResult r;
    r.focus = Focus::Smetka;
    if (smetka.isEmpty()) {
        r.message = QStringLiteral("Моля въведете сметка.");
        return r;
    }
    if (!GetSmetStru(db, smetka, stru)) {
        r.message = QStringLiteral("В сметкоплана не е намерена сметка ") + smetka;
        return r;
    }
    r = {};
    r.ok = true;
    return r;
}

RunResult RunError(const QString &message)
{
    RunResult r;
    r.error = true;
    r.message = message;
    return r;
}

// Amounts and the document name stay out of the key, so postings that differ only there count as
// the same line.
QString DocLine::Key() const
{
    return QStringList{DateSql(acc), type,   numb,   DateSql(date),           arc,
                       arcn,         dtSmet, ktSmet, QString::number(docKey)}
        .join(QChar(0x1f));
}

// Number and archive texts are trimmed and then padded to the common widths in `lens`. Without
// smetFldsIn the two accounts stay empty, so postings of one document that differ only by account
// share a key.
DocLine MakeDocLine(const PostRow &r, const DocLens &lens, bool smetFldsIn)
{
    DocLine l;
    l.acc = r.acc;
    l.type = r.docType;
    l.numb = PadLedgerText(TrimLedgerText(r.docNumb), lens.numb);
    l.date = r.docDate;
    l.arc = PadLedgerText(TrimLedgerText(r.docArc), lens.arc);
    l.arcn = PadLedgerText(TrimLedgerText(r.docArcN), lens.arcn);
    if (smetFldsIn) {
        l.dtSmet = r.dtSmet;
        l.ktSmet = r.ktSmet;
    }
    l.docKey = r.docKey;
    l.name = r.docText.left(60);
    return l;
}

void DocLineSums::Clear()
{
    mLines = {};
    mIndex.clear();
    mSmet.clear();
    // Number 0 is reserved for the empty account text, which SmetOf returns without a lookup.
    mSmetTexts = {QString()};
    mKeyIndex.clear();
    mKeys = {};
}

// Gives each distinct set of level codes a number, its index in mKeys, so that line keys compare
// one integer instead of seven texts.
qint32 DocLineSums::KeysOf(const std::array<QString, MaxLevels> &keys)
{
    // Shortcut for a repeat of the set added last; it saves building the joined text.
    if (!mKeys.empty() && mKeys.back() == keys)
        return qint32(mKeys.size() - 1);
    const QString joined = JoinKey(keys);
    auto it = mKeyIndex.constFind(joined);
    if (it != mKeyIndex.constEnd())
        return *it;
    const qint32 n = qint32(mKeys.size());
    mKeys.push_back(keys);
    mKeyIndex.insert(joined, n);
    return n;
}

qint32 DocLineSums::SmetOf(const QString &s)
{
    if (s.isEmpty())
        return 0;
    auto it = mSmet.constFind(s);
    if (it == mSmet.constEnd()) {
        it = mSmet.insert(s, qint32(mSmetTexts.size()));
        mSmetTexts.push_back(s);
    }
    return *it;
}

// Accounts that are not shown become number 0, so they cannot split the lines of a document.
DocLineSums::Line &DocLineSums::Of(qint32 keys, int list, qsizetype row, const PostRow &r,
                                   bool smetFldsIn)
{
    return Of(keys, list, row, r.docKey, r.acc.toJulianDay(), smetFldsIn ? SmetOf(r.dtSmet) : 0,
              smetFldsIn ? SmetOf(r.ktSmet) : 0);
}

// Finds or starts the line for a set of levels, document, day and accounts. `list` and `row` are
// not part of the key: a debit and a credit posting may meet in one line, which keeps pointing at
// the posting that came first, and its document texts are taken from there.
DocLineSums::Line &DocLineSums::Of(qint32 keys, int list, qsizetype row, qint32 docKey,
                                   qint64 acc, qint32 dtSmet, qint32 ktSmet)
{
    const Key k{keys, docKey, acc, dtSmet, ktSmet};
    auto it = mIndex.constFind(k);
    if (it == mIndex.constEnd()) {
        // The number is taken before the line is appended, so it equals the index the new line
        // will get.
        it = mIndex.insert(k, qint32(mLines.size()));
        Line l;
        l.keys = keys;
        l.list = list;
        l.row = qint32(row);
        l.dtSmet = dtSmet;
        l.ktSmet = ktSmet;
        mLines.push_back(l);
    }
    return mLines[size_t(*it)];
}

// Collects the ids of nine neighbouring text slots from SmetkaText on, so the order of the slots
// in PostRows matters. The ids are looked up in the rows they came from, so such keys compare only
// within one list.
CodesKey CodesOf(const PostRows::Rec &r)
{
    CodesKey k;
    for (int i = 0; i < 9; ++i)
        k.ids[size_t(i)] = r.text[size_t(PostRows::SmetkaText + i)];
    return k;
}

// The caches get their sizes from the counts in `sums` at this moment, so all lines must be in
// before this object is made. The flag arrays are sized from mSmets and mKeys, which must be
// initialised before them.
DocLineTexts::DocLineTexts(const DocLineSums &sums, const DocLens &lens)
    : mSums(sums), mLens(lens), mSmets(size_t(sums.SmetCount())), mKeys(size_t(sums.KeyCount())),
      mSmetMade(mSmets.size(), 0), mKeysMade(mKeys.size(), 0)
{
}

namespace {

// `s` after `pad` blanks as UTF-8 into `out`, whose room is kept for the next document.
void SetUtf8(QByteArray &out, QStringView s, qsizetype pad)
{
    out.resize(0);
    out.append(pad, ' ');
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            out.append(char(u));
        } else if (u < 0x800) {
            // Two bytes cover Cyrillic: U+0410 gives 0xC0 | 0x10 = 0xD0 and 0x80 | 0x10 = 0x90.
            out.append(char(0xC0 | (u >> 6)));
            out.append(char(0x80 | (u & 0x3F)));
        } else if (QChar::isSurrogate(u)) {
            // Never in a ledger text (Windows-1251): the library's conversion for the rest.
            out.append(s.mid(i).toUtf8());
            return;
        } else {
            // Three bytes for the rest of the basic plane: the sign № (U+2116) becomes E2 84 96.
            out.append(char(0xE0 | (u >> 12)));
            out.append(char(0x80 | ((u >> 6) & 0x3F)));
            out.append(char(0x80 | (u & 0x3F)));
        }
    }
}

// The blanks DocLine's padding puts before a trimmed text.
qsizetype PadOf(const QString &trimmed, int width)
{
    // A text of 3 characters in a width of 10 gets 7 blanks. Widths above 255 give 0 here, because
    // DocOf sends them through PadLedgerText instead.
    return width <= 255 && trimmed.size() < width ? width - trimmed.size() : 0;
}

} // namespace

// Returns a buffer that the next different document overwrites, so the caller must bind the texts
// before asking for another row.
const DocLineTexts::Doc &DocLineTexts::DocOf(const PostRows &rows, qsizetype row)
{
    const PostRows::Rec &c = rows.Record(row);
    // Lines of one document that follow each other reuse the texts. Key 0 does not identify a
    // document, so such rows are made anew each time.
    if (mHaveDoc && c.docKey == mDocKey && c.docKey != 0)
        return mDoc;
    // As MakeDocLine makes them, written straight into the buffers.
    auto text = [&](int slot) -> const QString & { return rows.Text(c.text[size_t(slot)]); };
    auto padded = [&](QByteArray &out, int slot, int width) {
        const QString t = TrimLedgerText(text(slot));
        if (width > 255)
            SetUtf8(out, PadLedgerText(t, width), 0);
        else
            SetUtf8(out, t, PadOf(t, width));
    };
    SetUtf8(mDoc.type, text(PostRows::DocTypeText), 0);
    padded(mDoc.numb, PostRows::DocNumbText, mLens.numb);
    SetUtf8(mDoc.date, DateSql(QDate::fromJulianDay(c.docDate)), 0);
    padded(mDoc.arc, PostRows::DocArcText, mLens.arc);
    padded(mDoc.arcn, PostRows::DocArcNText, mLens.arcn);
    // Cut to 60 characters before the conversion, since in UTF-8 a cut by bytes could split a
    // letter.
    SetUtf8(mDoc.name, QStringView(text(PostRows::DocTextText)).left(60), 0);
    mDocKey = c.docKey;
    mHaveDoc = true;
    return mDoc;
}

const QByteArray &DocLineTexts::Day(qint64 julianDay)
{
    auto it = mDays.constFind(julianDay);
    if (it == mDays.constEnd())
        it = mDays.insert(julianDay, DateSql(QDate::fromJulianDay(julianDay)).toUtf8());
    return *it;
}

// Converts an account text on first use. mSmets keeps its size, so the references for the debit
// and the credit account of one line can be held together.
const QByteArray &DocLineTexts::Smet(qint32 n)
{
    if (!mSmetMade[size_t(n)]) {
        mSmets[size_t(n)] = mSums.Smet(n).toUtf8();
        mSmetMade[size_t(n)] = 1;
    }
    return mSmets[size_t(n)];
}

const std::array<QByteArray, MaxLevels> &DocLineTexts::Keys(qint32 n)
{
    if (!mKeysMade[size_t(n)]) {
        for (int i = 0; i < MaxLevels; ++i)
            mKeys[size_t(n)][size_t(i)] = mSums.Keys(n)[size_t(i)].toUtf8();
        mKeysMade[size_t(n)] = 1;
    }
    return mKeys[size_t(n)];
}

// A failed query also gives false, so false alone does not prove that the document is missing.
bool DocumentExists(db::Database &db, int docKey)
{
    QSqlQuery q = db.query();
    return db.exec(q, QStringLiteral("SELECT DOC_KEY FROM DOC WHERE DOC_KEY = ?"), {docKey}) &&
           q.next();
}

QString DocNotFoundText(const QString &type, const QString &numb, const QString &date,
                        const QString &arc, const QString &arcn)
{
    return QStringLiteral("Внимание!\rТип документ: ") + RemoveSpace(type) +
           QStringLiteral("\r       Номер: ") + RemoveSpace(numb) +
           QStringLiteral("\r     От дата: ") + RemoveSpace(date) +
           QStringLiteral("\r       Архив: ") + RemoveSpace(arc) +
           QStringLiteral("\r   Арх.номер: ") + RemoveSpace(arcn) +
           QStringLiteral("\rНе е намерен в базата данни");
}

// Mirrors the WHERE conditions of SheetSql; the two must change together, or the rows in memory
// and those read from the table would differ.
bool SheetRow::Shown(bool saldaOnly) const
{
    if (saldaOnly)
        return dtKr != 0 || ktKr != 0;
    return dtNac != 0 || ktNac != 0 || dtOb != 0 || ktOb != 0 || dtKr != 0 || ktKr != 0;
}

SheetRow &SheetRows::Row(const ElementKey &k)
{
    return mRows[IndexOf(k)];
}

// Rows are told apart by their display texts, not by their codes. Codes that display alike share
// one row, and that row keeps the codes of the first. The result is an index because an append can
// move the rows and leave references dangling.
int SheetRows::IndexOf(const ElementKey &k)
{
    const QString key = JoinKey(k.display);
    auto it = mIndex.constFind(key);
    if (it != mIndex.constEnd())
        return *it;
    SheetRow r;
    r.anal = k.display;
    r.code = k.key;
    mIndex.insert(key, int(mRows.size()));
    mRows.append(r);
    return int(mRows.size() - 1);
}

void SheetRows::Clear()
{
    mRows.clear();
    mIndex.clear();
}

// Subtotals are marked in the seventh level, while the two closing rows of the sheet are known by
// the first one.
bool IsSubtotal(const SheetRow &r)
{
    return r.anal[6] == SubtotalMark();
}

bool IsTotal(const SheetRow &r)
{
    return r.anal[0] == TotalKey() || r.anal[0] == SaldoKey();
}

// Turns raw sums into balances. With an opening of 100 debit and 30 credit the net is 70; a debit
// turnover of 50 makes the closing net 120. BalanceSides then places each net on its sides
// according to smetStat. Total and subtotal rows are left alone.
void BalanceRows(QList<SheetRow> &rows, int smetStat)
{
    for (SheetRow &r : rows) {
        if (IsTotal(r) || IsSubtotal(r))
            continue;
        const Cents net = r.dtNac - r.ktNac;
        const Sides open = BalanceSides(smetStat, net);
        const Sides kr = BalanceSides(smetStat, net + r.dtOb - r.ktOb);
        r.dtNac = open.dt;
        r.ktNac = open.kt;
        r.dtKr = kr.dt;
        r.ktKr = kr.kt;
    }
}

// Appends two rows: one adds the columns as they stand, the other nets them. Rows with opening
// balances of 100 debit and 30 credit give 100 and 30 in the first, and the sides of net 70 in the
// second. The detail rows must already have been through BalanceRows.
void AppendTotals(QList<SheetRow> &rows, int smetStat, bool saldaOnly)
{
    // Earlier totals go first, so that a repeated call neither sums them nor leaves them twice.
    rows.erase(std::remove_if(rows.begin(), rows.end(), IsTotal), rows.end());
    SheetRow sum;
    for (const SheetRow &r : std::as_const(rows)) {
        // Subtotals would count their rows a second time. With saldaOnly a row without a closing
        // balance is left out together with its turnovers, so the totals agree with the rows
        // SheetSql selects.
        if (IsSubtotal(r) || (saldaOnly && r.dtKr == 0 && r.ktKr == 0))
            continue;
        sum.dtNac += r.dtNac;
        sum.ktNac += r.ktNac;
        sum.dtOb += r.dtOb;
        sum.ktOb += r.ktOb;
        sum.dtKr += r.dtKr;
        sum.ktKr += r.ktKr;
    }
    SheetRow total = sum;
    total.anal[0] = total.code[0] = TotalKey();
    SheetRow saldo;
    saldo.anal[0] = saldo.code[0] = SaldoKey();
    const Cents net = sum.dtNac - sum.ktNac;
    const Sides open = BalanceSides(smetStat, net);
    saldo.dtNac = open.dt;
    saldo.ktNac = open.kt;
    saldo.dtOb = sum.dtOb;
    saldo.ktOb = sum.ktOb;
    const Sides kr = BalanceSides(smetStat, net + sum.dtOb - sum.ktOb);
    saldo.dtKr = kr.dt;
    saldo.ktKr = kr.kt;
    rows.append(total);
    rows.append(saldo);
}

void MakeSalda(QList<SheetRow> &rows, int smetStat, bool saldaOnly)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), IsTotal), rows.end());
    BalanceRows(rows, smetStat);
    AppendTotals(rows, smetStat, saldaOnly);
}

// Replaces the whole content of `table` but opens no transaction itself; the caller must hold one,
// or a failed insert would leave the table half filled.
bool StoreSheet(const QSqlDatabase &work, const QString &table, const QList<SheetRow> &rows,
                int decimals, QString *error)
{
    QSqlQuery q(work);
    bool ok = q.exec(QStringLiteral("DELETE FROM ") + table);
    ok =
        ok && q.prepare(QStringLiteral("INSERT INTO ") + table +
                        QStringLiteral(" (Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, Anal7, DtNac, "
                                       "KtNac, DtOb, KtOb, DtKr, KtKr, AnalCode1, AnalCode2, "
                                       "AnalCode3, AnalCode4, AnalCode5, AnalCode6, AnalCode7) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?)"));
    for (int i = 0; ok && i < rows.size(); ++i) {
        const SheetRow &r = rows[i];
        // Runs through all 20 placeholders in column order: 7 display texts, 6 amounts, 7 codes.
        int p = 0;
        for (const QString &s : r.anal)
            q.bindValue(p++, Text(s));
        for (Cents c : {r.dtNac, r.ktNac, r.dtOb, r.ktOb, r.dtKr, r.ktKr})
            q.bindValue(p++, FromCents(c, decimals));
        for (const QString &s : r.code)
            q.bindValue(p++, Text(s));
        ok = q.exec();
    }
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}

bool WriteSheet(const QSqlDatabase &work, const QString &table, const QList<SheetRow> &rows,
                int decimals, QString *error)
{
    // transaction() and commit() are not const; the copy refers to the same connection.
    QSqlDatabase w = work;
    if (!w.transaction()) {
        *error = w.lastError().text();
        return false;
    }
    if (StoreSheet(w, table, rows, decimals, error) && w.commit())
        return true;
    // StoreSheet reports its own failures, so an empty text here means that the commit failed.
    // `error` must be a valid pointer and empty on entry, and the message is taken before the
    // rollback.
    if (error->isEmpty())
        *error = w.lastError().text();
    w.rollback();
    return false;
}

QString DocField(int k)
{
    return k >= 1 && k <= 11 ? QString::fromLatin1(kDocFields[k - 1]) : QString();
}

QString DocFieldLabel(int k)
{
    return k >= 1 && k <= 11 ? QString::fromUtf8(kDocLabels[k - 1]) : QString();
}

// Leaves out the description (3) and the two amounts (10 and 11).
QList<int> DefaultDocOrder()
{
    return {1, 2, 4, 5, 6, 7, 8, 9};
}

// Selects the documents of one sheet row. The seven values to bind are the level codes of that
// row, not its display texts, because Build stores codes in DAnal1 to DAnal7.
QString DocsSql(const QList<int> &order)
{
    QStringList keys;
    for (int k : order) {
        const QString f = DocField(k);
        // One unknown number drops the whole order, not just that field: {1, 12} sorts by the
        // default order, as does an empty list.
        if (f.isEmpty()) {
            keys.clear();
            break;
        }
        keys << f;
    }
    if (keys.isEmpty())
        for (int k : DefaultDocOrder())
            keys << DocField(k);
    return QStringLiteral("SELECT DAnal1, DAnal2, DAnal3, DAnal4, DAnal5, DAnal6, DAnal7, AccDate, "
                          "DocType, DocName, DocNumb, DocDate, DocArc, DocArcN, DtSmet, KtSmet, "
                          "DtSuma, KtSuma, DocKey FROM SPRANALD WHERE DAnal1 = ? AND DAnal2 = ? "
                          "AND DAnal3 = ? AND DAnal4 = ? AND DAnal5 = ? AND DAnal6 = ? AND "
                          "DAnal7 = ? ORDER BY ") +
           keys.join(',');
}

QString SheetSql(const QString &table, bool saldaOnly)
{
    return QStringLiteral("SELECT * FROM ") + table +
           (saldaOnly ? QStringLiteral(" WHERE (DtKr <> 0 OR KtKr <> 0)")
                      : QStringLiteral(" WHERE (DtNac <> 0 OR KtNac <> 0 OR DtOb <> 0 OR KtOb <> 0 "
                                       "OR DtKr <> 0 OR KtKr <> 0)")) +
           QStringLiteral(" ORDER BY Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, Anal7");
}

TSprAnDateDat::TSprAnDateDat(db::Database &db, const QSqlDatabase &work, const QString &workDir)
    : mDb(db), mWork(work), mWorkDir(workDir), mNames(db)
{
}

Pass PassOf(int quantKind)
{
    return quantKind == 0 ? Pass::Leva : quantKind == 1 ? Pass::Val : Pass::Nal;
}

// Reads the balance of the month in which the period starts, if asked for, and the postings from
// the first day of that month. The three lists in `out` are emptied first, so they hold nothing
// from an earlier account.
bool ReadAccountRows(db::Database &db, Pass pass, const QString &smetka, const QDate &from,
                     const QDate &to, bool balances, const Progress &progress, AccountRows *out,
                     QString *error)
{
    out->bal.Clear();
    out->dt.Clear();
    out->kt.Clear();
    const char *bal = pass == Pass::Leva  ? "SPRANAL_VIEW"
                      : pass == Pass::Val ? "SPRANALV_VIEW"
                                          : "SPRANALM_VIEW";
    // For a start of 10.03 the balance is that of month 3, so the postings of 01.03 to 09.03 are
    // needed too; Build adds them to the opening balance.
    const QDate monthStart(from.year(), from.month(), 1);
    const QString period = from.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" до ") +
                           to.toString(QStringLiteral("dd.MM.yyyy"));
    if (balances) {
        if (progress)
            progress(QStringLiteral("Салда към ") + MonthString(from.month()), 0, 100);
        if (!ReadRows(db,
                      QStringLiteral("SELECT * FROM %1 WHERE ANAL_MESEC = ? AND SMETKA = ?")
                          .arg(QString::fromLatin1(bal)),
                      {from.month(), smetka}, 0, &out->bal, error))
            return false;
    }
    const QString cond = QStringLiteral(" WHERE ACC_DATE >= ? AND ACC_DATE <= ? AND SMETKA = ?");
    // Both forms of the query, `cond` and the one made by `side`, expect the values in this order.
    const QVariantList values = {monthStart, to, smetka};
    if (pass == Pass::Leva) {
        // The rows of the SPRANAL_*CONTD views less their account definition columns, which
        // are one account's and read once: the join to SMETDEF for every posting was half
        // the server's time.
        AccountDefs defs;
        if (!ReadAccountDefs(db, smetka, &defs, error))
            return false;
        auto side = [&](const char *s) {
            const QString x = QString::fromLatin1(s);
            // The codes past the account's levels are never shown: not read.
            QString anals;
            // With two levels this gives C.CONT_DTANAL1 and C.CONT_DTANAL2, each with its trailing
            // comma; with none the list stays empty and the SELECT is still well formed.
            for (int i = 1; i <= qBound(0, defs.anals, 6); ++i)
                anals += QStringLiteral("C.CONT_%1ANAL") + QString::number(i) +
                         QStringLiteral(", ");
            return (QStringLiteral("SELECT C.CONT_DOCACC, C.CONT_%1SMET, ") + anals +
                    QStringLiteral("D.DOC_TYPE, D.DOC_NUMB, "
                                  "D.DOC_DATE, D.DOC_ARC, D.DOC_ARCN, D.DOC_TEXT, C.CONT_DTSMET, "
                                  "C.CONT_KTSMET, C.CONT_SUMA AS OBOROT, D.DOC_KEY "
                                  "FROM CONT C JOIN MIRT_WORKYEAR_VIEW W ON C.CONT_YEAR = W.Y "
                                  "JOIN DOC D ON D.DOC_KEY = C.CONT_DOCKEY "
                                  "WHERE C.CONT_DOCACC >= ? AND C.CONT_DOCACC <= ? "
                                  "AND C.CONT_%1SMET = ?"))
                .arg(x);
        };
        if (progress)
            progress(QStringLiteral("Дебитни обороти от ") + period, 0, 100);
        if (!ReadRows(db, side("DT"), values, 1, defs, &out->dt, error))
            return false;
        if (progress)
            progress(QStringLiteral("Кредитни обороти от ") + period, 0, 100);
        return ReadRows(db, side("KT"), values, 2, defs, &out->kt, error);
    }
    if (progress)
        progress(QStringLiteral("Обороти от ") + period, 0, 100);
    // One view supplies both sides here. All rows go to out->dt and out->kt stays empty, so the
    // side must be read from the row and not from the list.
    const QString view = pass == Pass::Val ? QStringLiteral("SPRANAL_VDOCD_VIEW")
                                           : QStringLiteral("SPRANAL_MDOCD_VIEW");
    return ReadRows(db, QStringLiteral("SELECT * FROM ") + view + cond, values, 0, &out->dt,
                    error);
}

// Sums the rows in memory, then writes both work tables. It needs the rows in mRead and the
// period, account structure and text widths that Process has set.
bool TSprAnDateDat::Build(Pass pass, const Progress &progress, QString *error)
{
    const int dec = params.decimals;
    PickLists lists(mWorkDir);
    mNames.Clear();
    RowClassifier cls(mStru, params.grid, lists, params.byCode, params.kontByCode, mNames);
    mSheet.Clear();
    DocLineSums docs;
    const int total = int(mRead.bal.size() + mRead.dt.size() + mRead.kt.size());
    int done = 0;
    auto step = [&] {
        ++done;
        // Reports every 64th row and the last one, so that progress calls do not slow the loop.
        if (progress && (done % 64 == 0 || done == total))
            progress(QStringLiteral("Подготовка на справката..."), done, total);
    };
    ElementKey k;
    PostRow r;
    for (qsizetype i = 0; i < mRead.bal.size(); ++i) {
        step();
        mRead.bal.At(i, &r);
        if (!cls.Classify(pass, r, &k))
            continue;
        SheetRow &row = mSheet.Row(k);
        const Cents s = ToCents(r.saldo, dec);
        // A balance has a sign: -250 adds 250 to the credit side, because subtracting a negative
        // amount increases ktNac.
        if (s > 0)
            row.dtNac += s;
        else
            row.ktNac -= s;
    }
    const PostRows *lists2[] = {&mRead.dt, &mRead.kt};
    const qint64 from = mFrom.toJulianDay();
    for (int list = 0; list < 2; ++list) {
        const PostRows &rows = *lists2[list];
        // Rows with equal codes class alike: each set of codes is classed once, and each
        // account text numbered once.
        struct Classed
        {
            bool passes = false;
            // Kept as an index, since adding sheet rows may move those already there.
            int sheetRow = 0;
            qint32 keys = 0;
        };
        // Both caches are made anew for each list, because the text ids in them are resolved
        // through that list. The numbers from docs.SmetOf are common to both lists.
        QHash<CodesKey, Classed> classes;
        QHash<qint32, qint32> smets;
        auto smetOf = [&](qint32 id) {
            if (!params.smetFldsIn || id == 0)
                return qint32(0);
            auto it = smets.constFind(id);
            if (it == smets.constEnd())
                it = smets.insert(id, docs.SmetOf(rows.Text(id)));
            return *it;
        };
        for (qsizetype i = 0; i < rows.size(); ++i) {
            step();
            const PostRows::Rec &c = rows.Record(i);
            const CodesKey codes = CodesOf(c);
            auto cl = classes.constFind(codes);
            if (cl == classes.constEnd()) {
                rows.At(i, &r);
                Classed x;
                x.passes = cls.Classify(pass, r, &k);
                if (x.passes) {
                    x.sheetRow = mSheet.IndexOf(k);
                    x.keys = docs.KeysOf(k.key);
                }
                cl = classes.insert(codes, x);
            }
            if (!cl->passes)
                continue;
            SheetRow &row = mSheet.Rows()[cl->sheetRow];
            const Cents v = ToCents(c.value, dec);
            // The side comes from the posting itself, as one list may hold debit and credit rows
            // together.
            const bool debit = c.tipkont == 1;
            // For a period from 10.03 a debit posting of 05.03 goes to dtNac and one of 10.03 to
            // dtOb. The earlier one gets no document line, so the lines explain the turnovers
            // alone.
            const bool inPeriod = c.acc >= from;
            (debit ? (inPeriod ? row.dtOb : row.dtNac) : (inPeriod ? row.ktOb : row.ktNac)) += v;
            if (!inPeriod)
                continue;
            DocLineSums::Line &l =
                docs.Of(cl->keys, list, i, c.docKey, c.acc,
                        smetOf(c.text[PostRows::DtSmetText]), smetOf(c.text[PostRows::KtSmetText]));
            (debit ? l.dt : l.kt) += v;
        }
    }
    // Errors in looking up names are collected during the loops and checked here, before either
    // table is touched.
    const QString namesError = mNames.TakeError();
    if (!namesError.isEmpty()) {
        *error = namesError;
        return false;
    }
    if (progress)
        progress(QStringLiteral("Подготовка на салдата..."), 0, int(mSheet.Rows().size()));
    // Until now dtNac and ktNac hold plain sums; the balances and totals must be made before the
    // sheet is stored.
    MakeSalda(mSheet.Rows(), mStru.SmetStat, params.saldaOnly);

    // Sheet and documents are replaced in one transaction, so the tables cannot hold a sheet from
    // one run with documents from another.
    QSqlDatabase w = mWork;
    if (!w.transaction()) {
        *error = w.lastError().text();
        return false;
    }
    bool ok = StoreSheet(w, QStringLiteral("SPRANAL"), mSheet.Rows(), dec, error);
    QSqlQuery q(w);
    ok = ok && q.exec(QStringLiteral("DELETE FROM SPRANALD"));
    // Set only if the DELETE on SPRANALD failed; StoreSheet has already filled in the message for
    // its own failures.
    if (!ok && q.lastError().isValid())
        *error = q.lastError().text();
    // The lines are unique by their key: the table's unique index is built once they are in.
    QStringList indexes;
    ok = ok && local::DropIndexes(w, QStringLiteral("SPRANALD"), &indexes, error);
    if (ok) {
        local::BulkInsert put(
            w, QStringLiteral("INSERT INTO SPRANALD (DAnal1, DAnal2, DAnal3, DAnal4, DAnal5, "
                              "DAnal6, DAnal7, AccDate, DocType, DocNumb, DocDate, DocArc, "
                              "DocArcN, DtSmet, KtSmet, DtSuma, KtSuma, DocName, Saldo, DocKey) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', "
                              "?)"));
        ok = put.isValid();
        if (!ok)
            *error = put.lastError();
        // Made only now, when every line is in, because its caches are sized from `docs`.
        DocLineTexts texts(docs, mLens);
        for (const DocLineSums::Line &l : docs.Lines()) {
            if (!ok)
                break;
            const PostRows &rows = *lists2[l.list];
            const PostRows::Rec &c = rows.Record(l.row);
            const DocLineTexts::Doc &d = texts.DocOf(rows, l.row);
            // The 19 values follow the column list: 7 codes, 8 texts, 2 amounts, the name and the
            // document key. Saldo has no placeholder, as it is written as an empty text.
            int p = 0;
            for (const QByteArray &s : texts.Keys(l.keys))
                put.bindUtf8(p++, s);
            for (const QByteArray *s : {&texts.Day(c.acc), &d.type, &d.numb, &d.date, &d.arc,
                                        &d.arcn, &texts.Smet(l.dtSmet), &texts.Smet(l.ktSmet)})
                put.bindUtf8(p++, *s);
            put.bind(p++, FromCents(l.dt, dec));
            put.bind(p++, FromCents(l.kt, dec));
            put.bindUtf8(p++, d.name);
            put.bind(p++, c.docKey);
            ok = put.exec();
            if (!ok)
                *error = put.lastError();
        }
    }
    // Rebuilds the indexes noted by DropIndexes before the commit; a failure here rolls back the
    // new content as well.
    ok = ok && local::CreateIndexes(w, indexes, error);
    if (!ok) {
        w.rollback();
        return false;
    }
    if (!w.commit()) {
        *error = w.lastError().text();
        w.rollback();
        return false;
    }
    return true;
}

// The checks run from period to account to its levels, and the first refusal ends the run before
// the work tables are touched. The dates and the structure they fill in are used by all later
// steps.
RunResult TSprAnDateDat::Process(const Progress &progress)
{
    // Every figure of the statement from one state that holds every committed document.
    db::StatementRead read(mDb);
    if (!read.ok())
        return RunError(db::errorMessage(read.lastError()));
    RunResult r = CheckPeriod(params.startText, params.endText, params.workYear, &mFrom, &mTo);
    if (!r.ok)
        return r;
    r = CheckAccount(mDb, params.smetka, &mStru);
    if (!r.ok)
        return r;
    // CheckAccount left ok set; it must be cleared so that the refusal below does not look like a
    // success.
    r = {};
    // An account without levels is still accepted if it has a quantity kind; only one with neither
    // is refused.
    if (mStru.LevelCount == 0 && mStru.QuantKind == 0) {
        r.message = QStringLiteral("Сметка ") + params.smetka +
                    QStringLiteral(" не е аналитична. Моля изполвайте оборотна ведомост.");
        r.focus = Focus::Smetka;
        return r;
    }
    QString err;
    if (!CreateWTables(mWork, &err))
        return RunError(err);
    mShown = ShowLevels(params.grid);
    mLens = GetDocLens(mDb, mFrom, mTo);
    const Pass pass = PassOf(mStru.QuantKind);
    // Holds just what the read depends on. A change of the level grid or of the display switches
    // rebuilds the sheet from the rows in memory, without asking the server again.
    const QString readKey = params.smetka + '|' + params.startText + '|' + params.endText;
    if (NeedRequery || mReadPass != pass || readKey != mReadKey) {
        if (!ReadAccountRows(mDb, pass, params.smetka, mFrom, mTo, true, progress, &mRead, &err))
            return RunError(db::errorMessage(err));
        mReadPass = pass;
        ++mReads;
        mReadKey = readKey;
    }
    if (!Build(pass, progress, &err))
        return RunError(db::errorMessage(err));
    // Cleared only after a successful build, so a requested fresh read stays pending if Build
    // fails.
    NeedRequery = false;
    r.ok = true;
    return r;
}

} // namespace mirt::accounts
