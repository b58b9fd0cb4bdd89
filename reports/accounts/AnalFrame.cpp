/*
 * Supplies the common groundwork of the analytical account sheets, from an account's levels to the
 * texts of a period. GetSmetStru reads the levels, the option grid says which are shown and under
 * what filter, and a RowClassifier built from both turns a posting into display texts and keys, or
 * rejects it. Postings come from SQL through one reader, which hands them to a callback or
 * collects them in a list or in the compact PostRows. Names are looked up through ElementNames,
 * which keeps a single reader until Clear. Pick lists are text files that the classifier loads
 * when it is built, so they must be written before that.
 */
#include "AnalFrame.h"

#include "Database.h"
#include "ItemNames.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "WorkDb.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>

namespace mirt::accounts {

namespace {

// Units per whole amount: 2 decimals give 100, and 0 or fewer give 1. The result fits qint64 up to
// 18 decimals.
qint64 Scale(int decimals)
{
    qint64 s = 1;
    for (int i = 0; i < decimals; ++i)
        s *= 10;
    return s;
}

} // namespace

// Amounts are added and compared as whole units, so that sums do not collect binary fractions.
// FromCents with the same decimals turns them back.
Cents ToCents(double value, int decimals)
{
    // RealRound is decimal-safe (2.675 -> 2.68); the scaled result is then an exact integer.
    return std::llround(double(RealRound(decimals, value)) * double(Scale(decimals)));
}

double FromCents(Cents c, int decimals)
{
    // Below 10^15 units the quotient is already the nearest double of the exact amount, which
    // RealRound gives back as it is.
    if (c > -1000000000000000LL && c < 1000000000000000LL && decimals >= 0 && decimals <= 15)
        return double(c) / double(Scale(decimals));
    return RealRound(decimals, double(c) / double(Scale(decimals)));
}

// The kinds count from 1 while the array counts from 0: kind 1 gives "Валута", kind 7 the last
// name, anything else an empty string.
QString QuantLevelName(int quantKind)
{
    static const char *names[] = {"Валута",  "Материали",     "Продукция",          "Стоки",
                                  "Амбалаж", "Млади животни", "Животни за угояване"};
    if (quantKind < 1 || quantKind > 7)
        return {};
    return QString::fromUtf8(names[quantKind - 1]);
}

// Resets *out first and fills it only at the end, so a false return leaves an empty structure. An
// account without a SMETDEF row also returns false.
bool GetSmetStru(db::Database &db, const QString &smetka, SmetStru *out)
{
    *out = {};
    if (!db::ensureRead(db))
        return false;
    QSqlQuery q = db.query();
    if (!db.exec(
            q,
            QStringLiteral("SELECT SDEF_NAME, SDEF_STATUS, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, "
                           "SDEF_ANAL3, SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6, SDEF_QUANT "
                           "FROM SMETDEF WHERE SDEF_SMETKA = ?"),
            {smetka}) ||
        !q.next())
        return false;
    SmetStru s;
    s.smetka = smetka;
    s.name = q.value(0).toString();
    s.SmetStat = q.value(1).toInt();
    // Held to 0..6, the number of SDEF_ANAL columns, because it bounds the loops over the level
    // arrays. The code of level i is in result column 2 + i, so level 1 is column 3.
    const int anals = qBound(0, q.value(2).toInt(), 6);
    std::array<int, 7> codes{};
    for (int i = 1; i <= 6; ++i)
        codes[i] = q.value(2 + i).toInt();
    s.QuantKind = q.value(9).toInt();
    q.finish();
    QSqlQuery n = db.query();
    // A code with no NOMDEF row leaves the level's fields as they were, and the account still
    // loads.
    auto nomdef = [&](int code, int level, bool takeName) {
        if (!db.exec(
                n,
                QStringLiteral("SELECT NDEF_CODE, NDEF_NAME, NDEF_ALIGN, NDEF_MAXLEN FROM NOMDEF "
                               "WHERE NDEF_CODE = ?"),
                {code}) ||
            !n.next())
            return;
        s.LevelCode[level] = n.value(0).toInt();
        if (takeName)
            s.LevelName[level] = n.value(1).toString();
        const QString align = n.value(2).toString();
        s.LevelAlign[level] = align.isEmpty() ? QChar() : align.at(0);
        s.LevelMaxLen[level] = n.value(3).toInt();
        n.finish();
    };
    s.LevelCount = anals;
    for (int i = 1; i <= anals; ++i)
        nomdef(codes[i], i, true);
    // A quantity kind adds one level after the analytic ones, so six levels become seven, the most
    // there can be. Its code is the kind plus 8: kind 1 gives 9, kind 7 gives 15. ElementOf and
    // LevelFilterValue test for these codes.
    if (s.QuantKind > 0) {
        const int l = ++s.LevelCount;
        nomdef(s.QuantKind + 8, l, false);
        // Set again after the lookup, so that the level has its code even when NOMDEF has no row
        // for it. NOMDEF supplies just the alignment and length here; the name comes from
        // QuantLevelName.
        s.LevelCode[l] = s.QuantKind + 8;
        s.LevelName[l] = QuantLevelName(s.QuantKind);
    }
    *out = s;
    return true;
}

// The level number is carried by the first character of the grid label: "3 Стоки" gives 3. An
// empty label, or one that starts with anything but 1..7, gives 0, meaning no level.
int RowLevel(const QString &label)
{
    if (label.isEmpty())
        return 0;
    const QChar c = label.at(0);
    return c >= QChar('1') && c <= QChar('7') ? c.digitValue() : 0;
}

// Writes labels in the form RowLevel reads back, the level number first. Rows past LevelCount keep
// an empty label and so count as no level.
OptGrid DefaultGrid(const SmetStru &s)
{
    OptGrid g;
    for (int n = 1; n <= s.LevelCount; ++n)
        g[n - 1].label = QString::number(n) + ' ' + s.LevelName[n];
    return g;
}

bool IsNotShown(const QString &filter)
{
    return UpCaseStr(filter) == QStringLiteral("НЕ");
}

QString PickLists::Path(int level) const
{
    return QDir(mDir).filePath(QStringLiteral("LIST%1.TXT").arg(level));
}

bool PickLists::Write(int level, const QStringList &lines) const
{
    // QSaveFile replaces the old list only in commit(), so a failed write leaves the previous file
    // whole and returns false.
    QSaveFile f(Path(level));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QStringEncoder enc("windows-1251");
    for (const QString &l : lines) {
        f.write(enc.encode(l));
        f.write("\r\n");
    }
    return f.commit();
}

// Both ends are included, and nothing happens when from is greater than to.
void PickLists::EmptyRange(int from, int to) const
{
    for (int n = from; n <= to; ++n)
        Empty(n);
}

// Clears the lines even when the file can't be opened. Empty lines are dropped, among them the one
// that splitting leaves after the last line end.
bool PickLists::Read(int level, QStringList *lines) const
{
    lines->clear();
    QFile f(Path(level));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder dec("windows-1251");
    const QString text = dec.decode(f.readAll());
    for (QString l : text.split('\n')) {
        if (l.endsWith('\r'))
            l.chop(1);
        if (!l.isEmpty())
            lines->append(l);
    }
    return true;
}

// The code is the part of the line before the first space: "12 Хляб" gives "12". It is put through
// UpCaseStr because FilterPasses compares it with a value treated the same way. A list that can't
// be read gives no codes, so a filter by it admits no row.
QStringList PickLists::Codes(int level) const
{
    QStringList lines, codes;
    Read(level, &lines);
    for (const QString &l : lines)
        codes << UpCaseStr(l.section(' ', 0, 0));
    return codes;
}

// Four forms of filter: "избор" takes the picked codes, "%АБ" wants АБ somewhere after the first
// character, "АБ%" wants it at the start, and anything else must equal the whole value. "%АБ"
// admits "1АБ" but not "АБ1". An empty filter would match only an empty value here, so callers
// test for it first and let the row through.
bool FilterPasses(const QString &filter, const QString &rawValue, const QStringList &pickCodes)
{
    const QString value = UpCaseStr(Trim(rawValue));
    // Compared before the filter is upper-cased, so the word must be in small letters, just as the
    // RowClassifier constructor expects it when it loads the list.
    if (filter == QStringLiteral("избор"))
        return pickCodes.contains(value);
    const QString mask = UpCaseStr(filter);
    if (mask.startsWith('%')) {
        const QString rest = mask.mid(1);
        if (rest.isEmpty())
            return false;
        // Found from the value's second character on, never at its first.
        return value.indexOf(rest, 1) > 0;
    }
    const int pct = mask.indexOf('%');
    if (pct > 0)
        return value.startsWith(mask.left(pct));
    return value == mask;
}

// Makes the shown text and the key of one element. A right-aligned code is padded to maxLen, so
// that as text "  9" comes before " 10"; spaces are removed from the key only when the code is not
// right-aligned. The name-first form shows the code without padding. The display is cut to 61
// characters and the key to 20.
void FillAnalFld(bool byCode, bool rightAligned, int maxLen, const QString &code,
                 const QString &name, QString *display, QString *key, bool removeSpace)
{
    const QString shown = rightAligned ? LeftPad(code, maxLen) : code;
    *key = rightAligned ? LeftPad(code, maxLen) : removeSpace ? RemoveSpace(code) : code;
    *display = byCode ? shown + ' ' + name : name + ' ' + code;
    *display = display->left(61);
    *key = key->left(20);
}

// Status 1 keeps the net on the debit side and status 2 on the credit side, whatever its sign; any
// other status picks the side by sign. For a net of -500, status 1 gives dt = -500, while status 2
// and the others give kt = 500. The credit side holds the net negated, so dt minus kt equals the
// net, given that the unused side starts at zero.
Sides BalanceSides(int smetStat, Cents net)
{
    Sides s;
    if (smetStat == 1)
        s.dt = net;
    else if (smetStat == 2)
        s.kt = -net;
    else if (net > 0)
        s.dt = net;
    else
        s.kt = -net;
    return s;
}

// The special keys begin with "яя" so that, by character code, they come after keys that start
// with digits, Latin or other Russian letters. Among themselves the order is total, balance, then
// the subtotal mark, since a space precedes "я".
QString TotalKey()
{
    return QStringLiteral("яя ОБЩО");
}
QString SaldoKey()
{
    return QStringLiteral("яя САЛДО");
}
QString SubtotalMark()
{
    return QStringLiteral("яяя");
}

QString MonthStart(int month, int year)
{
    return QStringLiteral("01.%1.%2").arg(month, 2, 10, QChar('0')).arg(year);
}

// The last day follows the calendar: month 2 of 2024 gives "29.02.2024". The month must be 1..12,
// as an invalid date has 0 days.
QString MonthEnd(int month, int year)
{
    return QStringLiteral("%1.%2.%3")
        .arg(QDate(year, month, 1).daysInMonth())
        .arg(month, 2, 10, QChar('0'))
        .arg(year);
}

// Turns the two sorting keys into readable words; other texts, the subtotal mark included, come
// back unchanged.
QString TotalCaption(const QString &anal1)
{
    if (anal1 == TotalKey())
        return QStringLiteral("ОБЩО");
    if (anal1 == SaldoKey())
        return QStringLiteral("САЛДО");
    return anal1;
}

bool CreateWTables(const QSqlDatabase &work, QString *error)
{
    const char *tables[] = {"SPRANAL", "SPRANALD"};
    QString script;
    for (const QString &s : seed::WorkTableScripts())
        if (s.contains(QStringLiteral("TABLE IF NOT EXISTS SPRANAL (")))
            script = s;
    QString why;
    // Success is judged by the tables, not by the script: if both exist afterwards, the result is
    // true even when the script failed or was not found. Its message is used only for the error
    // text about the first absent table.
    const bool ran = !script.isEmpty() && local::ExecScript(work, script, &why);
    for (const char *t : tables) {
        if (local::TableExists(work, QString::fromLatin1(t)))
            continue;
        if (error)
            *error = QStringLiteral("Грешка ") +
                     (ran || why.isEmpty() ? QStringLiteral("?") : why) +
                     QStringLiteral("\rВ работната директория на потребителя не може да бъде"
                                    "създадена работната таблица ") +
                     QString::fromLatin1(t) +
                     QStringLiteral(".DAT. Възможна причина: недостатъчно място на диска или "
                                    "забрана за създаване на файла. Обработката на документи е "
                                    "невъзможна. Моля инсталирайте отново работна база данни!");
        return false;
    }
    return true;
}

// Created at the first lookup and kept for the later ones until Clear, after which the next lookup
// starts with a new reader.
db::AnalItemNames &ElementNames::Items()
{
    if (!mItems)
        mItems.emplace(mDb);
    return *mItems;
}

QString ElementNames::NomName(int nomCode, const QString &code)
{
    return Items().Nom(nomCode, code);
}

// Both outputs are written in either case; an unknown contractor leaves them empty and returns
// false.
bool ElementNames::Kontr(const QString &code, QString *bulstat, QString *name)
{
    const db::AnalItemNames::Contractor *k = Items().Kontr(code);
    *bulstat = k ? k->bulstat : QString();
    *name = k ? k->name : QString();
    return k != nullptr;
}

QString ElementNames::ValName(const QString &code)
{
    return Items().Item(9, code);
}

// Does not create a reader just to ask for its error. Call it before Clear, which drops the reader
// together with any error it holds.
QString ElementNames::TakeError()
{
    return mItems ? mItems->takeError() : QString();
}

// For an unknown material the code is the key without its first character, so "2105" gives "105",
// and the name is empty.
bool ElementNames::Mat(const QString &key, QString *code, QString *name)
{
    const db::AnalItemNames::Material *m = Items().Mat(key);
    *code = m ? m->code : key.mid(1);
    *name = m ? m->name : QString();
    return m != nullptr;
}

void ElementNames::Clear()
{
    mItems.reset();
}

// Finds the code and name of one level for a posting. The order of the tests matters: the quantity
// levels take the posting's own quantity fields only in their own pass, contractors have their own
// lookup, and the rest go by the nomenclature number of the row. filterValue does not depend on
// the pass.
LevelValue ElementOf(const SmetStru &s, int level, Pass pass, const PostRow &row, bool kontByCode,
                     ElementNames &names)
{
    LevelValue v;
    const int code = s.LevelCode[level];
    // The posting has six analytic fields, so a seventh level, which only the quantity can be,
    // must not index them.
    const QString anal = level <= 6 ? row.anal[level - 1] : QString();
    const int rowNom = level <= 6 ? row.nom[level - 1] : 0;
    v.filterValue = LevelFilterValue(s, level, row);
    if (code == 9 && pass == Pass::Val) {
        v.code = row.qcode;
        v.name = row.qname;
    } else if (code >= 10 && code <= 15 && pass == Pass::Nal) {
        v.code = row.qcode;
        v.name = row.qname;
    } else if (code == 8) {
        v.contractor = true;
        QString bulstat, name;
        const bool found = names.Kontr(anal, &bulstat, &name);
        v.code = kontByCode ? anal : bulstat;
        v.name = name;
        // A question mark marks data that could not be found: contractor "15" without a bulstat is
        // shown as "15?", and a missing name is replaced by the one from nomenclature 8 with "?"
        // after it.
        if (v.code.isEmpty())
            v.code = anal + '?';
        if (!found || v.name.isEmpty())
            v.name = names.NomName(8, anal) + '?';
    } else if (rowNom >= 9000 && rowNom <= 9999) {
        v.code = anal;
    } else {
        v.code = anal;
        v.name = names.NomName(rowNom, anal);
    }
    return v;
}

// Gives the raw value that filters compare: the quantity code for a quantity level, otherwise the
// analytic code. For a contractor this is the code in the posting, even when the sheet shows the
// bulstat.
QString LevelFilterValue(const SmetStru &s, int level, const PostRow &row)
{
    const int code = s.LevelCode[level];
    if ((s.QuantKind == 1 && code == 9) || (s.QuantKind > 0 && code >= 10 && code <= 15))
        return row.qcode;
    return level <= 6 ? row.anal[level - 1] : QString();
}

// Collects the shown levels in grid order, not in level order. Entries are numbered from 1, and
// ShowRow too holds the row number from 1. With rows for levels 2, 1 and 3 and "НЕ" on the second,
// ShowCount is 2, ShowLevel is 2 and 3, and ShowRow is 1 and 3.
ShownLevels ShowLevels(const OptGrid &grid)
{
    ShownLevels s;
    for (int r = 0; r < MaxLevels; ++r) {
        const int n = RowLevel(grid[r].label);
        if (grid[r].label.isEmpty() || n == 0 || IsNotShown(grid[r].filter))
            continue;
        ++s.ShowCount;
        s.ShowLevel[s.ShowCount] = n;
        s.ShowRow[s.ShowCount] = r + 1;
    }
    return s;
}

RowClassifier::RowClassifier(const SmetStru &s, const OptGrid &grid, const PickLists &lists,
                             bool byCode, bool kontByCode, ElementNames &names)
    : mS(s), mGrid(grid), mByCode(byCode), mKontByCode(kontByCode), mNames(names),
      mShown(ShowLevels(grid))
{
    // The lists are read once here, so a list written later does not affect this classifier. They
    // are stored by level number, not by grid row.
    for (int r = 0; r < MaxLevels; ++r) {
        const int n = RowLevel(grid[r].label);
        if (n > 0 && grid[r].filter == QStringLiteral("избор"))
            mPick[n] = lists.Codes(n);
    }
}

// Fills display and key by position among the shown levels, starting from 0. On false *out may
// already hold the levels before the one that failed, so it must not be used.
bool RowClassifier::Classify(Pass pass, const PostRow &row, ElementKey *out) const
{
    *out = {};
    for (int i = 1; i <= mShown.ShowCount; ++i) {
        const OptRow &r = mGrid[mShown.ShowRow[i] - 1];
        const int level = RowLevel(r.label);
        const LevelValue v = ElementOf(mS, level, pass, row, mKontByCode, mNames);
        if (!r.filter.isEmpty() && !FilterPasses(r.filter, v.filterValue, mPick[level]))
            return false;
        FillAnalFld(mByCode, mS.RightAligned(level), mS.LevelMaxLen[level], v.code, v.name,
                    &out->display[i - 1], &out->key[i - 1], removeSpaceKeys);
        // The contractor's own code replaces the key, because the code in v may be a bulstat or
        // carry a "?". Contractors that share a bulstat thus stay apart.
        if (v.contractor)
            out->key[i - 1] = (level <= 6 ? row.anal[level - 1] : QString()).left(20);
    }
    return true;
}

// Gives the same verdict as Classify, since both compare LevelFilterValue, but builds no texts and
// looks up no names.
bool RowClassifier::Passes(const PostRow &row) const
{
    for (int i = 1; i <= mShown.ShowCount; ++i) {
        const OptRow &r = mGrid[mShown.ShowRow[i] - 1];
        const int level = RowLevel(r.label);
        if (!r.filter.isEmpty() &&
            !FilterPasses(r.filter, LevelFilterValue(mS, level, row), mPick[level]))
            return false;
    }
    return true;
}

// A shortcut past Trim for the common case: at most 255 characters, no double space, and nothing
// at or below a space at either end. If Trim comes to change more than that, these conditions must
// follow.
QString TrimLedgerText(const QString &s)
{
    if (s.isEmpty() || (s.size() <= 255 && s.front() > u' ' && s.back() > u' ' &&
                        !s.contains(QLatin1String("  "))))
        return s;
    return Trim(s);
}

// Pads on the left, so "42" to width 5 becomes three spaces and "42"; longer text is not cut.
// Widths above 255 are left to LeftPad.
QString PadLedgerText(const QString &s, int width)
{
    if (s.size() >= width)
        return s;
    if (width <= 255)
        return QString(width - s.size(), QChar(' ')) + s;
    return LeftPad(s, width);
}

namespace {

// The one reader behind all the ReadRows forms. The SQL must give column 0 as a date or a month
// number, 1 as the account and 2..7 as the codes; without defs, 8 must be the level count and
// 9..14 the nomenclature numbers. The other columns are found by name and may be absent. error
// must not be null.
bool ReadRowsWith(db::Database &db, const QString &sql, const QVariantList &values,
                  const AccountDefs *defs, const std::function<void(PostRow &)> &take,
                  QString *error)
{
    if (!db::ensureRead(db)) {
        *error = db.IBTrans().lastError();
        return false;
    }
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, sql, values)) {
        *error = db.lastError();
        return false;
    }
    const QSqlRecord rec = q.record();
    auto col = [&](const char *name) { return rec.indexOf(QString::fromLatin1(name)); };
    const int cSaldo = col("ANAL_SALDO"), cDt = col("ANAL_DTOBOROT"), cKt = col("ANAL_KTOBOROT"),
              cOb = col("OBOROT"), cTip = col("TIPKONT"), cVal = col("VAL_CODE"),
              cValN = col("VAL_NAME"), cMat = col("MAT_CODE"), cMatN = col("MAT_NAME"),
              cType = col("DOC_TYPE"), cNumb = col("DOC_NUMB"), cDate = col("DOC_DATE"),
              cArc = col("DOC_ARC"), cArcN = col("DOC_ARCN"), cText = col("DOC_TEXT"),
              cDtS = col("CONT_DTSMET"), cKtS = col("CONT_KTSMET"), cKey = col("DOC_KEY");
    // An absent column has index -1 and reads as empty text or zero, so one reader serves queries
    // with different sets of columns.
    auto str = [&](int c) { return c >= 0 ? TrimLedgerText(q.value(c).toString()) : QString(); };
    auto num = [&](int c) { return c >= 0 ? q.value(c).toDouble() : 0.0; };
    // A read of one account has the codes of its levels only.
    const int anals = defs ? qBound(0, defs->anals, 6) : 6;
    // One row object serves the whole read and is overwritten at each step, so take must copy
    // whatever it wants to keep.
    PostRow r;
    bool haveDoc = false;
    while (q.next()) {
        const QVariant first = q.value(0);
        if (first.metaType().id() == QMetaType::QDate ||
            first.metaType().id() == QMetaType::QDateTime) {
            r.acc = first.toDate();
            r.month = 0;
        } else {
            r.acc = QDate();
            r.month = first.toInt();
        }
        r.smetka = str(1);
        for (int i = 0; i < 6; ++i)
            r.anal[i] = i < anals ? q.value(2 + i).toString().trimmed() : QString();
        if (defs) {
            r.nom = defs->nom;
            r.anals = defs->anals;
        } else {
            for (int i = 0; i < 6; ++i)
                r.nom[i] = q.value(9 + i).toInt();
            r.anals = q.value(8).toInt();
        }
        r.saldo = num(cSaldo);
        r.dtOb = num(cDt);
        r.ktOb = num(cKt);
        r.value = num(cOb);
        r.tipkont = cTip >= 0 ? q.value(cTip).toInt() : 0;
        r.qcode.clear();
        r.qname.clear();
        // The presence of the column decides, not its value: a query with VAL_CODE takes the
        // currency even where it is empty, and MAT_CODE is then ignored.
        if (cVal >= 0) {
            r.qcode = str(cVal);
            r.qname = str(cValN);
        } else if (cMat >= 0) {
            r.qcode = str(cMat);
            r.qname = str(cMatN);
        }
        // A document's postings come together and its columns are its own: they are read
        // at its first posting and kept for the rest.
        const int docKey = cKey >= 0 ? q.value(cKey).toInt() : 0;
        // Key 0 or no DOC_KEY column means the document is unknown, so its columns are read at
        // each row. If a document's postings are split by another's, the key differs and the
        // columns are read again, so the order affects only speed.
        if (!haveDoc || docKey == 0 || docKey != r.docKey) {
            r.docType = str(cType);
            r.docNumb = str(cNumb);
            r.docDate = cDate >= 0 ? q.value(cDate).toDate() : QDate();
            r.docArc = str(cArc);
            r.docArcN = str(cArcN);
            r.docText = cText >= 0 ? q.value(cText).toString() : QString();
            haveDoc = cKey >= 0;
        }
        r.docKey = docKey;
        r.dtSmet = str(cDtS);
        r.ktSmet = str(cKtS);
        take(r);
    }
    return true;
}

} // namespace

bool ReadRows(db::Database &db, const QString &sql, const QVariantList &values,
              const std::function<void(PostRow &)> &take, QString *error)
{
    return ReadRowsWith(db, sql, values, nullptr, take, error);
}

// A missing definition is not an error: the result is true with zeros, and a read with such defs
// gives empty codes at all levels.
bool ReadAccountDefs(db::Database &db, const QString &smetka, AccountDefs *out, QString *error)
{
    *out = {};
    if (!db::ensureRead(db)) {
        *error = db.IBTrans().lastError();
        return false;
    }
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q,
                 QStringLiteral("SELECT SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, SDEF_ANAL3, "
                                "SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6 FROM SMETDEF "
                                "WHERE SDEF_SMETKA = ?"),
                 {smetka})) {
        *error = db.lastError();
        return false;
    }
    // No definition reads as the outer join's nulls did: zeros.
    if (q.next()) {
        out->anals = q.value(0).toInt();
        for (int i = 0; i < 6; ++i)
            out->nom[i] = q.value(1 + i).toInt();
    }
    return true;
}

// For one account whose definition was read beforehand, so the SQL needs no columns for the level
// count and numbers. A tipkont other than 0 replaces the one from the query; 0 keeps it.
bool ReadRows(db::Database &db, const QString &sql, const QVariantList &values, int tipkont,
              const AccountDefs &defs, PostRows *rows, QString *error)
{
    rows->Clear();
    return ReadRowsWith(
        db, sql, values, &defs,
        [rows, tipkont](PostRow &r) {
            if (tipkont != 0)
                r.tipkont = tipkont;
            rows->Append(r);
        },
        error);
}

bool ReadRows(db::Database &db, const QString &sql, const QVariantList &values,
              QList<PostRow> *rows, QString *error)
{
    rows->clear();
    return ReadRows(
        db, sql, values, [rows](PostRow &r) { rows->append(r); }, error);
}

bool ReadRows(db::Database &db, const QString &sql, const QVariantList &values, int tipkont,
              PostRows *rows, QString *error)
{
    rows->Clear();
    return ReadRows(
        db, sql, values,
        [rows, tipkont](PostRow &r) {
            if (tipkont != 0)
                r.tipkont = tipkont;
            rows->Append(r);
        },
        error);
}

// Text number 0 is reserved for the empty string, which Id relies on; without this first entry the
// first stored text would get number 0 and be taken for empty.
void PostRows::Clear()
{
    mChunks = {};
    mSize = 0;
    mTexts = {QString()};
    mIds.clear();
}

// Returns the number of a text in mTexts, storing it if needed. It tries the same slot of the
// previous row first, and only texts outside the document's range are looked up in the hash. It
// must run before the new row is added, while the last record is still the previous row.
qint32 PostRows::Id(const QString &s, int slot)
{
    if (s.isEmpty())
        return 0;
    // A document's rows come together: its texts are those of the row before.
    if (mSize > 0) {
        const qint32 prev = Record(mSize - 1).text[size_t(slot)];
        if (prev != 0 && mTexts[prev] == s)
            return prev;
    }
    // A document's own texts (its number, its description) are mostly its alone: kept as they
    // come, equal ones need not share a number.
    if (slot >= DocTypeText && slot <= DocTextText) {
        mTexts.append(s);
        return qint32(mTexts.size() - 1);
    }
    auto it = mIds.constFind(s);
    if (it != mIds.constEnd())
        return *it;
    const qint32 id = qint32(mTexts.size());
    mTexts.append(s);
    mIds.insert(s, id);
    return id;
}

void PostRows::Append(const PostRow &r)
{
    Rec c;
    c.acc = r.acc.toJulianDay();
    c.docDate = r.docDate.toJulianDay();
    c.month = r.month;
    c.anals = r.anals;
    c.tipkont = r.tipkont;
    c.docKey = r.docKey;
    for (int i = 0; i < 6; ++i)
        c.nom[size_t(i)] = r.nom[size_t(i)];
    // The order here is the slot numbering and must match the array in At, or texts would come
    // back in the wrong fields. The document's texts must stay next to each other, since
    // DocTypeText to DocTextText is tested as a range.
    const QString *texts[TextSlots] = {&r.smetka,  &r.anal[0], &r.anal[1],  &r.anal[2],
                                       &r.anal[3], &r.anal[4], &r.anal[5],  &r.qcode,
                                       &r.qname,   &r.docType, &r.docNumb,  &r.docArc,
                                       &r.docArcN, &r.docText, &r.dtSmet,   &r.ktSmet};
    // The next posting of the same document has its document's texts.
    const Rec *last = mSize > 0 ? &Record(mSize - 1) : nullptr;
    // Key 0 does not count as a shared document. Otherwise unrelated rows without a key would take
    // over the texts of the row before.
    const bool sameDoc = last && r.docKey != 0 && last->docKey == r.docKey;
    for (int i = 0; i < TextSlots; ++i)
        c.text[size_t(i)] = sameDoc && i >= DocTypeText && i <= DocTextText
                                ? last->text[size_t(i)]
                                : Id(*texts[i], i);
    c.saldo = r.saldo;
    c.dtOb = r.dtOb;
    c.ktOb = r.ktOb;
    c.value = r.value;
    // A new chunk starts whenever the size is a multiple of kChunk; the mask works only if kChunk
    // is a power of two. Reserving it in full means that adding rows never moves those already
    // stored.
    if ((mSize & (kChunk - 1)) == 0) {
        mChunks.emplace_back();
        mChunks.back().reserve(size_t(kChunk));
    }
    mChunks.back().push_back(c);
    ++mSize;
}

// Rebuilds the row that Append packed, overwriting the caller's object so that it can be reused in
// a loop. The index must be below the number of rows.
void PostRows::At(qsizetype i, PostRow *r) const
{
    const Rec &c = Record(i);
    r->acc = QDate::fromJulianDay(c.acc);
    r->docDate = QDate::fromJulianDay(c.docDate);
    r->month = c.month;
    r->anals = c.anals;
    r->tipkont = c.tipkont;
    r->docKey = c.docKey;
    for (int k = 0; k < 6; ++k)
        r->nom[size_t(k)] = c.nom[size_t(k)];
    QString *texts[TextSlots] = {&r->smetka,  &r->anal[0], &r->anal[1], &r->anal[2],
                                 &r->anal[3], &r->anal[4], &r->anal[5], &r->qcode,
                                 &r->qname,   &r->docType, &r->docNumb, &r->docArc,
                                 &r->docArcN, &r->docText, &r->dtSmet,  &r->ktSmet};
    for (int k = 0; k < TextSlots; ++k)
        *texts[k] = mTexts[c.text[size_t(k)]];
    r->saldo = c.saldo;
    r->dtOb = c.dtOb;
    r->ktOb = c.ktOb;
    r->value = c.value;
}

// The width of each number column is the digit count of its largest value in the period: 1250
// gives 4. With no documents, or a largest value of 0 or less, the default width stays.
DocLens GetDocLens(db::Database &db, const QDate &from, const QDate &to)
{
    DocLens lens;
    const char *cols[] = {"DOC_NUMB", "DOC_ARC", "DOC_ARCN"};
    int *out[] = {&lens.numb, &lens.arc, &lens.arcn};
    auto take = [&](int i, const QVariant &v) {
        const qint64 max = v.toLongLong();
        if (max > 0)
            *out[i] = int(QString::number(max).size());
    };
    {
        // The three in one read of the documents; when a column is not numeric, each alone.
        QSqlQuery q = db.query();
        q.setForwardOnly(true);
        if (db.exec(q,
                    QStringLiteral("SELECT MAX(CAST(DOC_NUMB AS BIGINT)), MAX(CAST(DOC_ARC AS "
                                   "BIGINT)), MAX(CAST(DOC_ARCN AS BIGINT)) FROM DOC WHERE "
                                   "DOC_ACCDATE >= ? AND DOC_ACCDATE <= ?"),
                    {from, to}) &&
            q.next()) {
            for (int i = 0; i < 3; ++i)
                take(i, q.value(i));
            return lens;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // Each probe on its own: a column that is not numeric keeps its default.
        QSqlQuery q = db.query();
        const QString sql = QStringLiteral("SELECT MAX(CAST(%1 AS BIGINT)) FROM DOC "
                                           "WHERE DOC_ACCDATE >= ? AND DOC_ACCDATE <= ?")
                                .arg(QString::fromLatin1(cols[i]));
        if (!db.exec(q, sql, {from, to}) || !q.next())
            continue;
        take(i, q.value(0));
    }
    return lens;
}

QString PeriodText(const QString &start, const QString &end)
{
    if (start == end)
        return QStringLiteral("за ") + start + QStringLiteral(" год.");
    return QStringLiteral("за периода от ") + start + QStringLiteral(" до ") + end +
           QStringLiteral(" год.");
}

// The DOS, print and Excel captions differ only in the letter case of the closing word. Both
// months belong to the one year given.
PeriodTexts MonthPeriodTexts(int from, int to, int year)
{
    const QString m1 = UpCaseStr(MonthString(from)), m2 = UpCaseStr(MonthString(to));
    const QString y = QString::number(year);
    PeriodTexts t;
    if (from == to) {
        t.dos = QStringLiteral("ЗА МЕСЕЦ ") + m1 + ' ' + y + QStringLiteral(" год.");
        t.print = t.excel = QStringLiteral("ЗА МЕСЕЦ ") + m1 + ' ' + y + QStringLiteral(" ГОД.");
        return t;
    }
    const QString range =
        QStringLiteral("ОТ МЕСЕЦ ") + m1 + QStringLiteral(" ДО МЕСЕЦ ") + m2 + ' ' + y;
    t.dos = t.print = range + QStringLiteral(" ГОД.");
    t.excel = range + QStringLiteral(" ГОд.");
    return t;
}

// Gives "0.00" for 2 decimals and "0" for none.
QString SheetAmountFormat(int decimals)
{
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QChar('0')) : QStringLiteral("0");
}

// An invalid date becomes an empty text and not a null one.
QString DateSql(const QDate &d)
{
    return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("");
}

// Qt binds a null QString as SQL NULL, so it is replaced by an empty string, which is stored as a
// value.
QVariant Text(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

} // namespace mirt::accounts
