/*
 * Keeps a working set of accounting documents in local work tables: loads them from the main
 * database by a filter, takes edits of headers and lines, and tracks what became of each document
 * through its status. BatchWork is the SQL layer over the work tables; TEntryViewDoc above it
 * holds the current document and line as keys and checks input. An edit reads a copy of the row,
 * changes it and writes it back, so nothing lasts until PutDoc or PutLine succeeds. SetSmetStru
 * fills the shared account structure that line handling reads, so it must run for a line's own
 * account first. FormActivate has to come before the rest, and FormClose ends the session but
 * leaves the batch stored.
 */
#include "EntrView.h"

#include "DataPacket.h"
#include "Database.h"
#include "DocPick.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QDir>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace mirt::documents {

using entry::KindLabel;
using entry::KindOfLabel;

namespace {

// A null QString would be bound as SQL NULL, so it is turned into an empty text. A cleared text
// field and one never filled therefore look the same in the work tables.
QVariant Txt(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
// Dates are stored as ISO text, for example 31.01.2024 as "2024-01-31"; an invalid date becomes
// NULL. DateOf reads both forms back, so the two functions have to change together.
QVariant DateV(const QDate &d)
{
    return d.isValid() ? QVariant(d.toString(Qt::ISODate))
                       : QVariant(QMetaType(QMetaType::QString));
}
// NULL or unreadable text gives an invalid QDate, which this code uses to mean "no date".
QDate DateOf(const QVariant &v)
{
    return QDate::fromString(v.toString(), Qt::ISODate);
}
// Anything that is not a date in this format comes back as an invalid QDate, so callers test
// isValid() before using the result.
QDate ParseDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}
// Removes inner blanks as well as those at the ends: " 12 3" becomes "123". The argument is a
// copy, so the caller's text stays as it was.
QString NoBlanks(QString s)
{
    return s.remove(QLatin1Char(' '));
}
// The whole text has to be a decimal number that fits in 64 bits: "120" passes, while "12A", an
// empty text or an overflowing number does not. That makes the later toLongLong in the number
// filter certain to succeed.
bool IsInteger(const QString &s)
{
    bool ok = false;
    s.toLongLong(&ok);
    return ok;
}

const char *const kLockCaption = "МИРТ-УЗА предупреждение...";

// The copy tables: MemDoc holds a copied document, MemCont (and MemDt, MemKt for the simple
// postings) its lines, MemMat and MemVal the lines' quantity rows.
struct MemTable
{
    // The name used in SQL, and the one handed to the createMemTable hook.
    const char *table;
    // The name shown to the user when creating the table fails; CreateMemTables also compares it
    // with "MemVal" to choose the closing sentence.
    const char *name;
    const char *ddl;
};

// The columns shared by MEMCONT, MEMDT and MEMKT. LineWhere reads MEMCONT with the column list
// kLineCols, so a column named there must exist here too, or CopiedLine finds nothing.
#define MIRT_LINE_FIELDS                                                                           \
    "DocKey INTEGER, ContKey INTEGER, Statia INTEGER, Dt VARCHAR(2), Smetka VARCHAR(10), "         \
    "AnalName1 VARCHAR(40), AnalName2 VARCHAR(40), AnalName3 VARCHAR(40), "                        \
    "AnalName4 VARCHAR(40), AnalName5 VARCHAR(40), AnalName6 VARCHAR(40), Suma FLOAT, "            \
    "Naturi VARCHAR(10), AnalCode1 VARCHAR(40), AnalCode2 VARCHAR(40), AnalCode3 VARCHAR(40), "    \
    "AnalCode4 VARCHAR(40), AnalCode5 VARCHAR(40), AnalCode6 VARCHAR(40), "                        \
    "PRIMARY KEY (DocKey, ContKey, Statia, Dt, Smetka)"

// Created in this order, and CreateMemTables stops at the first failure, so the tables after a
// failed one are not created in that run. DropMemTables walks the same list.
const MemTable kMemTables[] = {
    {"MEMDOC", "MemDoc",
     "CREATE TABLE IF NOT EXISTS MEMDOC (WKey INTEGER PRIMARY KEY, Status SMALLINT, "
     "OldMesec SMALLINT, NewMesec SMALLINT, DocType VARCHAR(20), DocNumb VARCHAR(20), "
     "DocDate DATE, AccDate DATE, DocArc VARCHAR(10), DocArcN VARCHAR(10), DocText VARCHAR(60), "
     "DocSuma FLOAT, DocDDS FLOAT, DocKey INTEGER)"},
    {"MEMCONT", "MemCont", "CREATE TABLE IF NOT EXISTS MEMCONT (" MIRT_LINE_FIELDS ")"},
    {"MEMMAT", "MemMat",
     "CREATE TABLE IF NOT EXISTS MEMMAT (WKey INTEGER, AnalKey INTEGER, Mat VARCHAR(20), "
     "MatName VARCHAR(40), MatME VARCHAR(10), Quant FLOAT, Val VARCHAR(4), ValCena FLOAT, "
     "ValSt FLOAT, Kurs FLOAT, Cena FLOAT, LevaSt FLOAT, DostSt FLOAT, DiscountProc FLOAT, "
     "Discount FLOAT, Akciz FLOAT, DDSProc FLOAT, DDS FLOAT, PRIMARY KEY (WKey, AnalKey))"},
    {"MEMVAL", "MemVal",
     "CREATE TABLE IF NOT EXISTS MEMVAL (WKey INTEGER, AnalKey INTEGER, Val VARCHAR(4), "
     "ValName VARCHAR(40), ValME SMALLINT, Quant FLOAT, Kurs FLOAT, Suma FLOAT, DostSt FLOAT, "
     "BNBKurs FLOAT, PRIMARY KEY (WKey, AnalKey))"},
    {"MEMDT", "MemDt", "CREATE TABLE IF NOT EXISTS MEMDT (" MIRT_LINE_FIELDS ")"},
    {"MEMKT", "MemKt", "CREATE TABLE IF NOT EXISTS MEMKT (" MIRT_LINE_FIELDS ")"},
};

} // namespace

// ---- States --------------------------------------------------------------------------------

QString StatusName(int status)
{
    // The position in the list is the status number, so the order must follow the St… constants
    // and the colours in StatusColour. Status 4, for instance, reads "КОПИРАН".
    static const QStringList names = {"НОВ",     "НАЛИЧЕН",   "ПРОМЕНЕН", "ИЗТРИТ",
                                      "КОПИРАН", "ПРЕМЕСТЕН", "Прикл.ДДС"};
    // A number outside the list gives a null text instead of an out-of-range access.
    return status >= 0 && status < names.size() ? names.at(status) : QString();
}

std::array<int, 3> StatusColour(int status)
{
    // One colour per status, in the same order as StatusName's texts; a status added to one list
    // needs its entry in the other, and the bound 7 below has to grow with it.
    static const std::array<std::array<int, 3>, 7> colours = {{{168, 255, 168},
                                                               {255, 255, 255},
                                                               {128, 255, 255},
                                                               {255, 0, 0},
                                                               {132, 193, 255},
                                                               {255, 176, 216},
                                                               {192, 192, 192}}};
    return status >= 0 && status < 7 ? colours[status] : std::array<int, 3>{255, 255, 255};
}

// Colours lines by the parity of their entry number, so the lines of one entry look alike and
// neighbouring entries stand apart: entry 1 gets 199,225,226 and entry 2 gets 210,255,255. Number
// 0 stays white.
std::array<int, 3> LineColour(int statia)
{
    if (statia == 0)
        return {255, 255, 255};
    return statia % 2 ? std::array<int, 3>{199, 225, 226} : std::array<int, 3>{210, 255, 255};
}

// Turns an amount into a whole number of its smallest units, so that sums are made on integers and
// gather no binary fractions. With 2 decimals 12.34 becomes 1234; llround absorbs a product such
// as 1233.9999999.
qint64 Units(double amount, int decimals)
{
    return std::llround(RealRound(decimals, amount) * std::pow(10.0, decimals));
}

// The way back from Units: 1234 with 2 decimals gives 12.34. Both calls must use the same number
// of decimals, or the result is off by powers of ten.
double FromUnits(qint64 units, int decimals)
{
    return RealRound(decimals, double(units) / std::pow(10.0, decimals));
}

// The position of a caption is the sort key that BuildFilterQuery's switch understands, 0 for the
// type up to 4 for the archive number. Reordering the captions without the switch would sort by
// another column than the one shown.
const QStringList &SortCaptions()
{
    static const QStringList c = {"Тип документ", "Номер докум.", "Дата на докум.", "Архив",
                                  "Архивен No"};
    return c;
}

// Checks the header fields in a fixed order and returns the first that is blank, with its field
// name and its label for the user. Blanks alone count as empty, and so does an invalid date, which
// is turned into an empty text first. Nullopt means the header is complete.
std::optional<HeaderField> FirstEmptyHeaderField(const BatchDoc &d)
{
    auto date = [](const QDate &v) { return v.isValid() ? entry::DateText(v) : QString(); };
    const struct
    {
        // The field name is plain Latin text of the kind DocColOf maps to a column; the label is
        // Cyrillic and therefore has to be decoded as UTF-8 below.
        const char *field, *label;
        QString value;
    } fields[] = {
        {"DocType", "Тип", d.DocType},
        {"DocNumb", "Номер", d.DocNumb},
        {"DocDate", "Дата док.", date(d.DocDate)},
        {"AccDate", "Осчетов.", date(d.AccDate)},
        {"DocArc", "Архив", d.DocArc},
        {"DocArcN", "Арх.номер", d.DocArcN},
        {"DocText", "Описание на документа", d.DocText},
    };
    for (const auto &f : fields)
        if (f.value.trimmed().isEmpty())
            return HeaderField{QString::fromLatin1(f.field), QString::fromUtf8(f.label)};
    return std::nullopt;
}

// Maps a header field's name, as in FirstEmptyHeaderField's result, to its grid column. An unknown
// name falls back to the month column.
int DocColOf(const QString &field)
{
    static const QHash<QString, int> cols = {
        {"NewMesec", DcNewMesec}, {"DocType", DcType}, {"DocNumb", DcNumb}, {"DocDate", DcDate},
        {"AccDate", DcAccDate},   {"DocArc", DcArc},   {"DocArcN", DcArcN}, {"DocText", DcText}};
    return cols.value(field, DcNewMesec);
}

// ---- Work tables -----------------------------------------------------------------------------

bool BatchWork::Exec(QSqlQuery &q)
{
    // The query must already be prepared and bound. The error text is written only on failure, so
    // lastError() describes the last failed statement and says nothing after a success.
    if (q.exec())
        return true;
    mError = q.lastError().text();
    return false;
}

// Runs one statement with its values bound by position, so their number and order must match the
// question marks. The key of the inserted row is passed out only on success and only when the
// caller supplies lastId.
bool BatchWork::Run(const QString &sql, const QVariantList &values, qint64 *lastId)
{
    QSqlQuery q(mDb);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!Exec(q))
        return false;
    if (lastId)
        *lastId = q.lastInsertId().toLongLong();
    return true;
}

// Empties the batch table by table and stops at the first failure with the earlier tables already
// emptied. It opens no transaction itself: InitGrids and BtnFilterClick wrap it in one so that a
// failure can be rolled back.
bool BatchWork::EmptyAll()
{
    QSqlQuery q(mDb);
    // Quantity rows first, then lines, then documents, so that no row is left for a moment without
    // its owner.
    for (const char *t : {kEDocMat, kEDocVal, kEDocCont, kEDoc})
        if (!q.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t))) {
            mError = q.lastError().text();
            return false;
        }
    return true;
}

// DocOf reads these columns by position, so the order here and the indexes there have to change
// together.
static const char *const kDocCols =
    "WKey, Status, OldMesec, NewMesec, DocType, DocNumb, DocDate, AccDate, DocArc, DocArcN, "
    "DocText, DocSuma, DocDDS, DocKey";

// The query must stand on a row selected with kDocCols. NULL dates come out invalid, other NULL
// columns as empty text or 0.
static BatchDoc DocOf(const QSqlQuery &q)
{
    BatchDoc d;
    d.WKey = q.value(0).toLongLong();
    d.Status = q.value(1).toInt();
    d.OldMesec = q.value(2).toInt();
    d.NewMesec = q.value(3).toInt();
    d.DocType = q.value(4).toString();
    d.DocNumb = q.value(5).toString();
    d.DocDate = DateOf(q.value(6));
    d.AccDate = DateOf(q.value(7));
    d.DocArc = q.value(8).toString();
    d.DocArcN = q.value(9).toString();
    d.DocText = q.value(10).toString();
    d.DocSuma = q.value(11).toDouble();
    d.DocDDS = q.value(12).toDouble();
    d.DocKey = q.value(13).toInt();
    return d;
}

// WKey order is what the callers rely on: the first document becomes the current one after
// loading, and DelDocMenuClick looks for the next higher key. A failed read also gives an empty
// list, with the reason in lastError().
QList<BatchDoc> BatchWork::Docs()
{
    QList<BatchDoc> out;
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("SELECT %1 FROM EDOC ORDER BY WKey").arg(kDocCols));
    if (Exec(q))
        while (q.next())
            out << DocOf(q);
    return out;
}

// Nullopt stands for a missing document and for a failed read alike; callers treat both as having
// nothing to work on.
std::optional<BatchDoc> BatchWork::Doc(qint64 wkey)
{
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("SELECT %1 FROM EDOC WHERE WKey = ?").arg(kDocCols));
    q.addBindValue(wkey);
    if (Exec(q) && q.next())
        return DocOf(q);
    return std::nullopt;
}

// WKey 0 means a new document: it is inserted and its new key is written into d. Otherwise the row
// with that key is updated. Texts are cut to the column widths on the way to the table, while d
// keeps them in full, so a later read can give a shorter text than the caller holds.
bool BatchWork::PutDoc(BatchDoc &d)
{
    QSqlQuery q(mDb);
    if (d.WKey == 0)
        q.prepare(QStringLiteral("INSERT INTO EDOC (Status, OldMesec, NewMesec, DocType, DocNumb, "
                                 "DocDate, AccDate, DocArc, DocArcN, DocText, DocSuma, DocDDS, "
                                 "DocKey) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    else
        q.prepare(QStringLiteral("UPDATE EDOC SET Status=?, OldMesec=?, NewMesec=?, DocType=?, "
                                 "DocNumb=?, DocDate=?, AccDate=?, DocArc=?, DocArcN=?, DocText=?, "
                                 "DocSuma=?, DocDDS=?, DocKey=? WHERE WKey=?"));
    // The INSERT and the UPDATE name their columns in this same order, which lets one list of
    // values serve both; the UPDATE takes the key as one more value at the end.
    for (const QVariant &v :
         {QVariant(d.Status), QVariant(d.OldMesec), QVariant(d.NewMesec), Txt(d.DocType.left(20)),
          Txt(d.DocNumb.left(20)), DateV(d.DocDate), DateV(d.AccDate), Txt(d.DocArc.left(10)),
          Txt(d.DocArcN.left(10)), Txt(d.DocText.left(60)), QVariant(d.DocSuma), QVariant(d.DocDDS),
          QVariant(d.DocKey)})
        q.addBindValue(v);
    if (d.WKey != 0)
        q.addBindValue(d.WKey);
    if (!Exec(q))
        return false;
    // Loading needs this key straight away, because the document's lines are stored under it.
    if (d.WKey == 0)
        d.WKey = q.lastInsertId().toLongLong();
    return true;
}

// Removes a document with its lines and their quantity rows in several statements. The caller
// provides the transaction, as DelDocMenuClick does through WorkWrite, so that a failure halfway
// does not leave a document in pieces.
bool BatchWork::RemoveDoc(qint64 wkey)
{
    QSqlQuery q(mDb);
    // The quantity rows are found through the document's lines, so they have to go while the lines
    // still exist. With the lines deleted first the subquery would be empty and the rows would
    // stay behind.
    for (const char *t : {kEDocMat, kEDocVal}) {
        q.prepare(
            QStringLiteral("DELETE FROM ") + QString::fromLatin1(t) +
            QStringLiteral(" WHERE AnalKey IN (SELECT ContKey FROM EDOCCONT WHERE DocKey = ?)"));
        q.addBindValue(wkey);
        if (!Exec(q))
            return false;
    }
    q.prepare(QStringLiteral("DELETE FROM EDOCCONT WHERE DocKey = ?"));
    q.addBindValue(wkey);
    if (!Exec(q))
        return false;
    q.prepare(QStringLiteral("DELETE FROM EDOC WHERE WKey = ?"));
    q.addBindValue(wkey);
    return Exec(q);
}

// Shared by the reads from EDOCCONT and MEMCONT; LineOf depends on this order.
static const char *const kLineCols =
    "DocKey, ContKey, Statia, Dt, Smetka, AnalName1, AnalName2, AnalName3, AnalName4, "
    "AnalName5, AnalName6, Suma, Naturi, AnalCode1, AnalCode2, AnalCode3, AnalCode4, AnalCode5, "
    "AnalCode6";

// Positions follow kLineCols: the six names stand at 5 to 10, the amount at 11, the quantity label
// at 12 and the six codes at 13 to 18.
static BatchLine LineOf(const QSqlQuery &q)
{
    BatchLine l;
    l.DocKey = q.value(0).toLongLong();
    l.ContKey = q.value(1).toLongLong();
    l.Statia = q.value(2).toInt();
    l.Dt = q.value(3).toString();
    l.Smetka = q.value(4).toString();
    for (int i = 0; i < 6; ++i)
        l.AnalName[i] = q.value(5 + i).toString();
    l.Suma = q.value(11).toDouble();
    l.Naturi = q.value(12).toString();
    for (int i = 0; i < 6; ++i)
        l.AnalCode[i] = q.value(13 + i).toString();
    return l;
}

// The order matters to the callers: by entry, then side, with "Дт" sorting before "Кт", so the
// last line belongs to the highest entry. CheckStatiaOrder, GridContEnter and TabLine read the
// position of a line from this list.
QList<BatchLine> BatchWork::Lines(qint64 docWKey)
{
    QList<BatchLine> out;
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("SELECT %1 FROM EDOCCONT WHERE DocKey = ? "
                             "ORDER BY Statia, Dt, Smetka, ContKey")
                  .arg(kLineCols));
    q.addBindValue(docWKey);
    if (Exec(q))
        while (q.next())
            out << LineOf(q);
    return out;
}

// Table and column names cannot be bound as values, so they go into the SQL text and must be
// constants from the code, as in the two callers below. If several rows match, the first one the
// database returns is taken.
std::optional<BatchLine> BatchWork::LineWhere(const char *table, const char *key, qint64 value)
{
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                  .arg(QLatin1String(kLineCols), QLatin1String(table), QLatin1String(key)));
    q.addBindValue(value);
    if (Exec(q) && q.next())
        return LineOf(q);
    return std::nullopt;
}

std::optional<BatchLine> BatchWork::Line(qint64 contKey)
{
    return LineWhere("EDOCCONT", "ContKey", contKey);
}

// In the copy table the line is looked up by DocKey, not by ContKey as in Line.
std::optional<BatchLine> BatchWork::CopiedLine(int n)
{
    return LineWhere("MEMCONT", "DocKey", n);
}

// Follows PutDoc's rule: ContKey 0 inserts and receives the new key, another value updates that
// row. AddLoadedLine uses both in turn, first to get a key for the quantity rows and then to store
// the amount they add up to.
bool BatchWork::PutLine(BatchLine &l)
{
    QSqlQuery q(mDb);
    if (l.ContKey == 0)
        q.prepare(QStringLiteral("INSERT INTO EDOCCONT (DocKey, Statia, Dt, Smetka, AnalName1, "
                                 "AnalName2, AnalName3, AnalName4, AnalName5, AnalName6, Suma, "
                                 "Naturi, AnalCode1, AnalCode2, AnalCode3, AnalCode4, AnalCode5, "
                                 "AnalCode6) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    else
        q.prepare(QStringLiteral("UPDATE EDOCCONT SET DocKey=?, Statia=?, Dt=?, Smetka=?, "
                                 "AnalName1=?, AnalName2=?, AnalName3=?, AnalName4=?, AnalName5=?, "
                                 "AnalName6=?, Suma=?, Naturi=?, AnalCode1=?, AnalCode2=?, "
                                 "AnalCode3=?, AnalCode4=?, AnalCode5=?, AnalCode6=? "
                                 "WHERE ContKey=?"));
    // Bound in the column order of both statements above; ContKey follows at the end for the
    // UPDATE alone.
    q.addBindValue(l.DocKey);
    q.addBindValue(l.Statia);
    q.addBindValue(Txt(l.Dt.left(2)));
    q.addBindValue(Txt(l.Smetka.left(10)));
    for (const QString &a : l.AnalName)
        q.addBindValue(Txt(a.left(40)));
    q.addBindValue(l.Suma);
    q.addBindValue(Txt(l.Naturi.left(10)));
    for (const QString &c : l.AnalCode)
        q.addBindValue(Txt(c.left(40)));
    if (l.ContKey != 0)
        q.addBindValue(l.ContKey);
    if (!Exec(q))
        return false;
    if (l.ContKey == 0)
        l.ContKey = q.lastInsertId().toLongLong();
    return true;
}

// Clears both quantity tables without asking which kind the line has, so rows of either kind go.
// AnalKey in these tables is the line's ContKey.
bool BatchWork::RemoveQuant(qint64 contKey)
{
    QSqlQuery q(mDb);
    for (const char *t : {kEDocMat, kEDocVal}) {
        q.prepare(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t) +
                  QStringLiteral(" WHERE AnalKey = ?"));
        q.addBindValue(contKey);
        if (!Exec(q))
            return false;
    }
    return true;
}

// Removes the lines without account, amount and names, and reports the highest entry number among
// those kept, or 0 when none is left. With lines of entries 1, 1 and an empty one of entry 2, the
// third goes and lastStatia becomes 1. On failure lastStatia is not written.
bool BatchWork::RemoveEmptyLines(qint64 docWKey, int *lastStatia)
{
    int last = 0;
    // Lines returns a list in memory, so rows can be deleted while it is walked.
    for (const BatchLine &l : Lines(docWKey)) {
        // An amount alone, or a single name alone, is enough to keep a line.
        bool empty = l.Smetka.trimmed().isEmpty() && l.Suma == 0;
        for (const QString &a : l.AnalName)
            empty = empty && a.trimmed().isEmpty();
        if (!empty)
            last = std::max(last, l.Statia);
        else if (!RemoveLine(l.ContKey))
            return false;
    }
    if (lastStatia)
        *lastStatia = last;
    return true;
}

// The quantity rows go first; should that fail, the line is still there to own them.
bool BatchWork::RemoveLine(qint64 contKey)
{
    if (!RemoveQuant(contKey))
        return false;
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("DELETE FROM EDOCCONT WHERE ContKey = ?"));
    q.addBindValue(contKey);
    return Exec(q);
}

// Rows come back in WKey order. The positions below follow the SELECT list, and a failed read
// gives an empty list.
QList<entry::ValLine> BatchWork::ValLines(qint64 contKey)
{
    QList<entry::ValLine> out;
    QSqlQuery q(mDb);
    q.prepare(
        QStringLiteral("SELECT WKey, AnalKey, Val, ValName, ValME, Quant, Kurs, Suma, DostSt, "
                       "BNBKurs FROM EDOCVAL WHERE AnalKey = ? ORDER BY WKey"));
    q.addBindValue(contKey);
    if (Exec(q))
        while (q.next()) {
            entry::ValLine l;
            l.wkey = q.value(0).toLongLong();
            l.analKey = q.value(1).toInt();
            l.val = q.value(2).toString();
            l.valName = q.value(3).toString();
            l.valME = q.value(4).toInt();
            l.quant = q.value(5).toDouble();
            l.kurs = q.value(6).toDouble();
            l.suma = q.value(7).toDouble();
            l.dostSt = q.value(8).toDouble();
            l.bnbKurs = q.value(9).toDouble();
            out << l;
        }
    return out;
}

// The material counterpart of ValLines, with the same link to the line through AnalKey and
// positions that follow the SELECT list.
QList<entry::MatLine> BatchWork::MatLines(qint64 contKey)
{
    QList<entry::MatLine> out;
    QSqlQuery q(mDb);
    q.prepare(
        QStringLiteral("SELECT WKey, AnalKey, Mat, MatName, MatME, Quant, Val, ValCena, ValSt, "
                       "Kurs, Cena, LevaSt, DostSt, DiscountProc, Discount, Akciz, DDSProc, "
                       "DDS FROM EDOCMAT WHERE AnalKey = ? ORDER BY WKey"));
    q.addBindValue(contKey);
    if (Exec(q))
        while (q.next()) {
            entry::MatLine l;
            l.wkey = q.value(0).toLongLong();
            l.analKey = q.value(1).toInt();
            l.mat = q.value(2).toString();
            l.matName = q.value(3).toString();
            l.matME = q.value(4).toString();
            l.quant = q.value(5).toDouble();
            l.val = q.value(6).toString();
            l.valCena = q.value(7).toDouble();
            l.valSt = q.value(8).toDouble();
            l.kurs = q.value(9).toDouble();
            l.cena = q.value(10).toDouble();
            l.levaSt = q.value(11).toDouble();
            l.dostSt = q.value(12).toDouble();
            l.discountProc = q.value(13).toDouble();
            l.discount = q.value(14).toDouble();
            l.akciz = q.value(15).toDouble();
            l.ddsProc = q.value(16).toDouble();
            l.dds = q.value(17).toDouble();
            out << l;
        }
    return out;
}

// Inserts a new row whatever l.wkey holds; the key given by the table is not passed back.
// l.analKey must already be the ContKey of a stored line.
bool BatchWork::AddVal(const entry::ValLine &l)
{
    QSqlQuery q(mDb);
    q.prepare(
        QStringLiteral("INSERT INTO EDOCVAL (AnalKey, Val, ValName, ValME, Quant, Kurs, Suma, "
                       "DostSt, BNBKurs) VALUES (?,?,?,?,?,?,?,?,?)"));
    for (const QVariant &v : {QVariant(l.analKey), Txt(l.val.left(4)), Txt(l.valName.left(40)),
                              QVariant(l.valME), QVariant(l.quant), QVariant(l.kurs),
                              QVariant(l.suma), QVariant(l.dostSt), QVariant(l.bnbKurs)})
        q.addBindValue(v);
    return Exec(q);
}

// As AddVal, a plain insert under the line in l.analKey, with the texts cut to their column
// widths.
bool BatchWork::AddMat(const entry::MatLine &l)
{
    QSqlQuery q(mDb);
    q.prepare(
        QStringLiteral("INSERT INTO EDOCMAT (AnalKey, Mat, MatName, MatME, Quant, Val, ValCena, "
                       "ValSt, Kurs, Cena, LevaSt, DostSt, DiscountProc, Discount, Akciz, "
                       "DDSProc, DDS) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (const QVariant &v :
         {QVariant(l.analKey), Txt(l.mat.left(20)), Txt(l.matName.left(40)), Txt(l.matME.left(10)),
          QVariant(l.quant), Txt(l.val.left(4)), QVariant(l.valCena), QVariant(l.valSt),
          QVariant(l.kurs), QVariant(l.cena), QVariant(l.levaSt), QVariant(l.dostSt),
          QVariant(l.discountProc), QVariant(l.discount), QVariant(l.akciz), QVariant(l.ddsProc),
          QVariant(l.dds)})
        q.addBindValue(v);
    return Exec(q);
}

// Adds up a line's quantity rows: the amounts of currency rows, or value less discount for
// material rows. Rows are rounded one by one before adding, so the total agrees with the rounded
// figures: 10.50 less 0.50 and 3.25 at 2 decimals are 1000 + 325 units, giving 13.25.
double BatchWork::QuantValue(qint64 contKey, bool currency, int decimals, bool *hasRows)
{
    qint64 units = 0;
    bool any = false;
    if (currency) {
        for (const entry::ValLine &l : ValLines(contKey)) {
            any = true;
            units += Units(l.suma, decimals);
        }
    } else {
        for (const entry::MatLine &l : MatLines(contKey)) {
            any = true;
            units += Units(l.levaSt - l.discount, decimals);
        }
    }
    // Lets the caller tell a line without rows from one whose rows add up to 0.
    if (hasRows)
        *hasRows = any;
    return FromUnits(units, decimals);
}

// ---- The editor ------------------------------------------------------------------------------

TEntryViewDoc::TEntryViewDoc(db::Database &db, const QSqlDatabase &work,
                             entry::EntryChoosers *choosers)
    : mDbRef(db), mDb(db), mWork(work), mChoosers(choosers)
{
    // The options and the work tables below are built from these parameters, so they have to be
    // read first.
    params = entry::EntryParams::FromSession();
    options = entry::EntryOptions::Defaults(params.sysNom);
    mTables = std::make_unique<entry::EntryWork>(work, params.workDir);
    // The list gets its twelve entries here because FormActivate assigns to them by index.
    for (int m = 1; m <= 12; ++m)
        monthList << entry::MonthName(m);
}

TEntryViewDoc::~TEntryViewDoc() = default;

// Starts a transaction on the main database only when none is open, so it can be called before a
// read without checking. The transaction is left open for the reads that follow.
bool TEntryViewDoc::Begin()
{
    if (!mDbRef.IBTrans().InTransaction())
        return mDbRef.IBTrans().StartTransaction();
    return true;
}

// Makes sure the work tables exist and brings a kept batch up to the present columns. It can be
// repeated: columns already there are skipped, so a run that failed partway is completed by the
// next one.
bool TEntryViewDoc::CreateWTables()
{
    for (const char *t : {"AUTONUMB", "ECONT", kEDocMat, "ENAT", kEDocVal, kEDoc, kEDocCont})
        if (!mTables->EnsureTable(QString::fromLatin1(t)))
            return false;
    // A batch kept by an earlier version has no codes beside its names: they are added empty.
    QSqlQuery q(mWork.db());
    // Names are compared in upper case because SQLite reports them as they were written in the
    // table's definition.
    QStringList columns;
    if (q.exec(QStringLiteral("PRAGMA table_info(EDOCCONT)")))
        while (q.next())
            columns << q.value(1).toString().toUpper();
    for (int i = 1; i <= 6; ++i) {
        const QString c = QStringLiteral("ANALCODE") + QString::number(i);
        if (columns.contains(c))
            continue;
        if (!q.exec(QStringLiteral("ALTER TABLE EDOCCONT ADD COLUMN AnalCode%1 VARCHAR(40)")
                        .arg(i))) {
            prompt().message(PromptIcon::Error, QString(),
                             entry::CreateTableError(q.lastError().text(),
                                                     QStringLiteral("EDocCont.dat"), false));
            return false;
        }
    }
    return true;
}

// Creates the copy tables, through the createMemTable hook when one is set and otherwise from the
// list's own SQL. The first failure is shown to the user and ends the run; FormActivate keeps the
// result in MemTablesOk and carries on without refusing the form.
bool TEntryViewDoc::CreateMemTables()
{
    for (const MemTable &m : kMemTables) {
        QString error;
        bool ok;
        if (createMemTable) {
            ok = createMemTable(QString::fromLatin1(m.table), &error);
        } else {
            QSqlQuery q(mWork.db());
            // CREATE IF NOT EXISTS leaves an existing table as it is, so its rows are deleted to
            // begin with nothing copied.
            ok = q.exec(QString::fromLatin1(m.ddl)) &&
                 q.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(m.table));
            if (!ok)
                error = q.lastError().text();
        }
        if (ok)
            continue;
        prompt().beep();
        const QString name = QString::fromLatin1(m.name);
        prompt().message(
            PromptIcon::Error, QString(),
            QStringLiteral("Грешка ") + error + "\r" +
                QStringLiteral("В оперативната памет не може да бъде") +
                QStringLiteral("създадена работната таблица ") + name + "." + "\r" +
                QStringLiteral(
                    "Възможна причина: недостатъчно оперативна памет или грешка в паметта.") +
                "\r" +
                (name == QStringLiteral("MemVal")
                     ? QStringLiteral("Операциите по копиране на документи ще бъдат недостъпни.")
                     : QStringLiteral(
                           "Операциите по копиране на доикументи ще бъдат недостъпни.")));
        return false;
    }
    return true;
}

// IF EXISTS lets this run after a creation that stopped partway; errors are ignored because
// nothing here depends on the outcome.
void TEntryViewDoc::DropMemTables()
{
    QSqlQuery q(mWork.db());
    for (const MemTable &m : kMemTables)
        q.exec(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(m.table));
}

// Sets the month before calling the hook, so the hook sees the new value. It is called even when
// the month has not changed.
void TEntryViewDoc::SetBatchMonth(int month)
{
    BatchMonth = month;
    if (workMonthChanged)
        workMonthChanged(month);
}

// Starts the batch again: keep = true takes up the documents found in the work tables, false
// empties them first. On success the first document becomes current, or none when the batch is
// empty.
bool TEntryViewDoc::InitGrids(bool keep)
{
    // The selection is dropped first, because the keys may point to rows that are about to be
    // deleted.
    curDoc = 0;
    curLine = 0;
    if (!keep) {
        QSqlDatabase db = mWork.db();
        // transaction() returns false when one is already open on this connection; then commit and
        // rollback are left to whoever opened it.
        const bool own = db.transaction();
        bool ok = mWork.EmptyAll();
        // The comma expression rolls back and yields false, so ok ends up true only after a
        // successful commit.
        if (own)
            ok = ok ? db.commit() : (db.rollback(), false);
        if (!ok) {
            prompt().beep();
            prompt().message(
                PromptIcon::Warning, QString(),
                QStringLiteral("Грешка ") + mWork.lastError() + "\r" +
                    QStringLiteral("В работната директория на потребителя не могат да "
                                   "бъдат инициализирани работните таблици.") +
                    "\r" +
                    QStringLiteral("Желателно е да излезете и рестартирате функцията от "
                                   "главното меню на системата."));
            return false;
        }
    }
    // The batch month follows the first document's stored month: a batch loaded from March sets
    // March. OldMesec is 0 for a document that was never stored, and then the month stays as it
    // is.
    const QList<BatchDoc> docs = mWork.Docs();
    if (!docs.isEmpty() && docs.first().OldMesec != 0)
        SetBatchMonth(docs.first().OldMesec);
    SetCurrentDoc(docs.isEmpty() ? 0 : docs.first().WKey);
    GridEventsOn = true;
    return true;
}

QString TEntryViewDoc::OptionsFile() const
{
    return QDir(params.workDir).filePath(QStringLiteral("DSPar2.XML"));
}

// Without a readable file holding a row the defaults apply, among them showing codes only when
// sysNom is 0. Needs params, both for the folder and for that default.
void TEntryViewDoc::LoadOptions()
{
    datapacket::DataPacket p;
    if (!datapacket::Load(OptionsFile(), &p) || p.rows.isEmpty()) {
        options.autoNumb = false;
        options.kodSort = params.sysNom == 0;
        options.analCheck = false;
        options.sortDocDef = true;
        options.autoArcNumb = false;
        return;
    }
    const QVariantList &row = p.rows.first();
    // A field that is missing from the file, or a row that is too short, reads as false; the
    // defaults above are not used for single fields.
    auto flag = [&](const char *name) {
        const int i = p.fieldIndex(QString::fromLatin1(name));
        return i >= 0 && i < row.size() && row.at(i).toBool();
    };
    options.autoNumb = flag("AutoNumb");
    options.kodSort = flag("KodSort");
    options.analCheck = flag("AnalCheck");
    options.sortDocDef = flag("SortDocDef");
    options.autoArcNumb = flag("AutoArcNumb");
}

void TEntryViewDoc::SaveOptions() const
{
    using datapacket::FieldType;
    // The field names must match those LoadOptions asks for, and the row below must list its
    // values in this order.
    datapacket::DataPacket p(QStringLiteral("DSPar2"), {{"AutoNumb", FieldType::Boolean},
                                                        {"KodSort", FieldType::Boolean},
                                                        {"AnalCheck", FieldType::Boolean},
                                                        {"SortDocDef", FieldType::Boolean},
                                                        {"AutoArcNumb", FieldType::Boolean}});
    p.rows.append({options.autoNumb, options.kodSort, options.analCheck, options.sortDocDef,
                   options.autoArcNumb});
    datapacket::Save(OptionsFile(), p); // a failure only loses the options
}

// Prepares the form once per opening: parameters, options, work tables, registers and the batch
// kept from before. Tag is set at the very end, so when the work tables cannot be created the next
// activation goes through it all again.
bool TEntryViewDoc::FormActivate(const QDate &today)
{
    if (Tag == 1)
        return true;
    // The hook runs before FromSession, so that the copy taken there has the refreshed values.
    if (reloadParams)
        reloadParams();
    params = entry::EntryParams::FromSession();
    VATPurchaseAcc = mDb.SpecSmet(QStringLiteral("4531"), QStringLiteral("453"));
    VATSalesAcc = mDb.SpecSmet(QStringLiteral("4532"), QStringLiteral("453"));
    SupplierAcc = mDb.SpecSmet(QStringLiteral("401"), QStringLiteral("401"));
    ClientAcc = mDb.SpecSmet(QStringLiteral("411"), QStringLiteral("411"));
    // Comes after the parameters, because the options file lies in params.workDir.
    LoadOptions();
    if (!CreateWTables())
        return false;
    archives = mDb.Archives();
    operations = mDb.Operations();
    MemTablesOk = CreateMemTables();
    ConfirmLineDelete = true;
    DocYear = params.workYear;
    // Months after the current one become empty texts but keep their place, so index + 1 is still
    // the month number. With sysTekMes 3 the entries from April on are blank, and CBoxMesecChange
    // refuses them.
    for (int m = 1; m <= 12; ++m)
        monthList[m - 1] = m <= params.sysTekMes ? entry::MonthName(m) : QString();
    editDate = entry::DateText(today);
    SetBatchMonth(params.sysTekMes);
    GridFocused = false;
    // The first entry is blank, which lets the user choose no type or no account.
    typeNames = QStringList{QString()};
    accounts = QStringList{QString()};
    // If the transaction or a query fails, the lists keep only what was read so far, at least
    // their blank entry, and the form still opens.
    if (Begin()) {
        QSqlQuery q = mDbRef.query();
        // Register 2 holds the document types; the same number is used wherever a type's name or
        // code is looked up.
        if (mDbRef.exec(q, "SELECT NOM_NAME FROM NOM WHERE NDEF_CODE=? ORDER BY NOM_NAME", {2}))
            while (q.next())
                typeNames << q.value(0).toString();
        if (mDbRef.exec(q, "SELECT SDEF_SMETKA FROM SMETDEF ORDER BY SDEF_SMETKA"))
            while (q.next())
                accounts << q.value(0).toString();
    }
    FilterDocType.clear();
    typeHint.clear();
    filter.accDateFrom.clear();
    filter.accDateTo.clear();
    // Has to follow SetBatchMonth above: a kept batch may move the month to the one it was loaded
    // from.
    InitGrids(true);
    // Tests BatchMonth as InitGrids left it. With the lock reaching February the message appears
    // for a batch of January or February and not for one of March.
    if (params.sysMesLock && params.sysExCheckMes >= BatchMonth)
        prompt().message(
            PromptIcon::Warning, QString::fromUtf8(kLockCaption),
            QStringLiteral("Включена е забрана за добавяне, корекция и изтриване на "
                           "документи за периода от януари до ") +
                MonthString(params.sysExCheckMes) + "\r" +
                QStringLiteral("Тези функции за посочения период няма да са достъпни."));
    DelEnabled = !params.sysDocLock;
    if (params.sysDocLock)
        prompt().message(PromptIcon::Warning, QString::fromUtf8(kLockCaption),
                         QStringLiteral("Включена е забрана за корекция и изтриване на "
                                        "документи.Някои от функциите на системата няма да са "
                                        "достъпни."));
    Tag = 1;
    return true;
}

// Setting Tag back to 0 lets the next FormActivate run in full. The batch tables are not touched,
// which is how InitGrids(true) finds the documents again.
void TEntryViewDoc::FormClose()
{
    SaveOptions();
    DropMemTables();
    Tag = 0;
}

// ---- Filter and loading ------------------------------------------------------------------------

void TEntryViewDoc::ProbeNumericSort()
{
    // The picker examines the columns and its verdicts are copied. 'R' makes BuildFilterQuery
    // order a column as a number; other values leave it as text.
    entry::TEntryDocPick pick(mDbRef);
    pick.ProbeNumericSort();
    NumbSortMode = pick.NumbSort;
    ArcSortMode = pick.ArcSort;
    ArcNSortMode = pick.ArcNSort;
}

// Builds the counting and the reading statement over one shared FROM and WHERE, so a single list
// of values serves both. The list must arrive empty, and a value must be added in the order in
// which its question mark enters the text.
void TEntryViewDoc::BuildFilterQuery(QString *countSql, QString *selectSql, QVariantList *values)
{
    // Must come before the conditions, since both the number bounds and the ORDER BY read the
    // modes it sets.
    if (options.sortDocDef)
        ProbeNumericSort();
    const bool deleted = ShowDeleted != 0;
    // Deleted documents and their postings live in tables of their own, so the choice covers both
    // names.
    const QString doc = deleted ? QStringLiteral("DOCD") : QStringLiteral("DOC");
    const QString cont = deleted ? QStringLiteral("CONTD") : QStringLiteral("CONT");
    QStringList where{QStringLiteral("D.DOC_YEAR=?"), QStringLiteral("D.DOC_MESEC=?")};
    *values << DocYear << BatchMonth;
    if (!FilterDocType.isEmpty()) {
        where << QStringLiteral("D.DOC_TYPE=?");
        *values << FilterDocType;
    }
    // Numbers compare as numbers when they are ordered as numbers.
    auto numbBound = [&](const QString &limit, const char *op) {
        const QString v = limit.trimmed();
        if (v.isEmpty())
            return;
        // As text "10" comes before "9", so a range from 9 to 10 would find nothing; the cast
        // cures that. A limit that is not a whole number, such as "12A", is compared as text even
        // in mode 'R'.
        if (NumbSortMode == 'R' && IsInteger(v)) {
            where << QStringLiteral("CAST(D.DOC_NUMB AS BIGINT)") + op + '?';
            *values << v.toLongLong();
        } else {
            where << QStringLiteral("D.DOC_NUMB") + op + '?';
            *values << v;
        }
    };
    numbBound(filter.fromNumb, ">=");
    numbBound(filter.toNumb, "<=");
    // Adds up to two conditions for one date column. An empty date sets no bound, and neither does
    // one that does not parse.
    auto dateBounds = [&](const QString &field, const QString &from, const QString &to) {
        for (const auto &[text, op] : {std::pair{from, ">="}, std::pair{to, "<="}}) {
            if (entry::DateEmpty(text))
                continue;
            const QDate d = ParseDate(text);
            if (!d.isValid())
                continue;
            where << field + QString::fromLatin1(op) + '?';
            *values << d;
        }
    };
    dateBounds(QStringLiteral("D.DOC_DATE"), filter.docDateFrom, filter.docDateTo);
    dateBounds(QStringLiteral("D.DOC_ACCDATE"), filter.accDateFrom, filter.accDateTo);
    if (!filter.arc.trimmed().isEmpty()) {
        where << QStringLiteral("D.DOC_ARC=?");
        *values << filter.arc.trimmed();
    }
    if (!filter.arcNumb.trimmed().isEmpty()) {
        where << QStringLiteral("D.DOC_ARCN=?");
        *values << filter.arcNumb.trimmed();
    }
    // Amount bounds: 0 is no bound; equal bounds select that amount.
    const QString t1 = Trim(RealToStr(20, 2, false, filter.suma1));
    const QString t2 = Trim(RealToStr(20, 2, false, filter.suma2));
    // Bounds of 100 and 100 give "=100", 100 and 200 give ">=100" and "<=200", 0 and 200 give only
    // "<=200". Conditions and values go to the caller's lists in step.
    auto amount = [&](const QString &field, QStringList *conds, QVariantList *vals) {
        const double s1 = filter.suma1, s2 = filter.suma2;
        if (s1 != 0 && s2 != 0 && t1 == t2) {
            *conds << field + QStringLiteral("=?");
            *vals << RealRound(2, s1);
            return;
        }
        if (s1 != 0) {
            *conds << field + QStringLiteral(">=?");
            *vals << RealRound(2, s1);
        }
        if (s2 != 0) {
            *conds << field + QStringLiteral("<=?");
            *vals << RealRound(2, s2);
        }
    };
    // Without an account the amount is matched against the document's total; with one it is
    // matched against the posting on that account.
    const QString dt = filter.dtSmet.trimmed(), kt = filter.ktSmet.trimmed();
    if (dt.isEmpty() && kt.isEmpty()) {
        QStringList conds;
        QVariantList vals;
        amount(QStringLiteral("D.DOC_SUMA"), &conds, &vals);
        where << conds;
        *values << vals;
    } else {
        // One posting for each account condition (a document is selected once however many
        // of its postings match); the amount goes with the first of them.
        bool amountDone = false;
        // The two subqueries read the same table, so each has its own alias. With both accounts
        // given, a document matches even when the debit and the credit come from different
        // postings.
        for (const auto &[acc, field, alias] :
             {std::tuple{dt, "CONT_DTSMET", "C1"}, std::tuple{kt, "CONT_KTSMET", "C2"}}) {
            if (acc.isEmpty())
                continue;
            const QString a = QString::fromLatin1(alias);
            // The account's value is added before the amounts, in the order of the question marks
            // inside this subquery.
            QStringList sub{a + QStringLiteral(".CONT_DOCKEY=D.DOC_KEY"),
                            a + '.' + QString::fromLatin1(field) + QStringLiteral("=?")};
            *values << acc;
            // With both accounts given the debit comes first and carries the amount; the credit
            // condition then tests its account alone.
            if (!amountDone) {
                QVariantList vals;
                amount(a + QStringLiteral(".CONT_SUMA"), &sub, &vals);
                *values << vals;
                amountDone = true;
            }
            where << QStringLiteral("EXISTS (SELECT 1 FROM ") + cont + ' ' + a +
                         QStringLiteral(" WHERE ") + sub.join(QStringLiteral(" AND ")) + ')';
        }
    }
    const QString fromWhere = QStringLiteral(" FROM ") + doc + QStringLiteral(" D WHERE ") +
                              where.join(QStringLiteral(" AND "));
    *countSql = QStringLiteral("SELECT COUNT(*)") + fromWhere;
    QStringList order;
    // The keys are positions in SortCaptions, applied in the order chosen; unknown keys are passed
    // over.
    for (int key : filter.order) {
        switch (key) {
        case 0:
            order << QStringLiteral("D.DOC_TYPE");
            break;
        case 1:
            // Casting a text that is no number would make the statement fail, so the cast depends
            // on the probe's verdict.
            order << (NumbSortMode == 'R' ? QStringLiteral("CAST(D.DOC_NUMB AS BIGINT)")
                                          : QStringLiteral("D.DOC_NUMB"));
            break;
        case 2:
            order << QStringLiteral("D.DOC_DATE");
            break;
        case 3:
            order << (ArcSortMode == 'R' ? QStringLiteral("CAST(D.DOC_ARC AS BIGINT)")
                                         : QStringLiteral("D.DOC_ARC"));
            break;
        case 4:
            order << (ArcNSortMode == 'R' ? QStringLiteral("CAST(D.DOC_ARCN AS BIGINT)")
                                          : QStringLiteral("D.DOC_ARCN"));
            break;
        default:
            break;
        }
    }
    // The key comes last, so documents equal in the chosen columns still have a definite order.
    order << QStringLiteral("D.DOC_KEY");
    *selectSql = QStringLiteral("SELECT D.DOC_TYPE,D.DOC_NUMB,D.DOC_DATE,D.DOC_ACCDATE,D.DOC_ARC,"
                                "D.DOC_ARCN,D.DOC_TEXT,D.DOC_SUMA,D.DOC_DDS,D.DOC_YEAR,D.DOC_MESEC,"
                                "D.DOC_STATUS,D.DOC_OPERATOR,D.DOC_LASTMODI,D.DOC_KEY") +
                 fromWhere + QStringLiteral(" ORDER BY ") + order.join(',');
}

// Replaces the batch with the documents that match the filter. Emptying and loading share one
// local transaction, so a failure on the way rolls back to the former batch, which InitGrids(true)
// then shows again.
bool TEntryViewDoc::BtnFilterClick()
{
    // Input still open in a header cell is dropped before its document disappears from the batch.
    if (resetDocInput)
        resetDocInput();
    // Off while rows are replaced; SetDocField changes no status and proposes no number as long as
    // it is off.
    GridEventsOn = false;
    GridFocused = false;
    curDoc = 0;
    curLine = 0;
    QSqlDatabase work = mWork.db();
    const bool own = work.transaction();
    QString error;
    bool ok = mWork.EmptyAll();
    if (!ok)
        error = mWork.lastError();
    QString countSql, selectSql;
    QVariantList values;
    BuildFilterQuery(&countSql, &selectSql, &values);
    const bool deleted = ShowDeleted != 0;
    int count = 0;
    QSqlQuery sel = mDbRef.query();
    if (ok) {
        ProgressScope progress(QStringLiteral("Избор на документите"), QString(), 100);
        QSqlQuery cnt = mDbRef.query();
        // Both statements take the same values. The count is needed only as the length of the
        // progress display for the loading loop.
        ok = Begin() && mDbRef.exec(cnt, countSql, values) && cnt.next() &&
             mDbRef.exec(sel, selectSql, values);
        if (ok)
            count = cnt.value(0).toInt();
        else
            error = mDbRef.lastError();
    }
    if (ok) {
        ProgressScope progress(QStringLiteral("Зареждане на документите"), QString(), count);
        QSqlQuery cont = mDbRef.query();
        const QString contSql =
            QStringLiteral("SELECT * FROM ") +
            (deleted ? QStringLiteral("CONTD") : QStringLiteral("CONT")) +
            QStringLiteral(" WHERE CONT_DOCKEY=? ORDER BY CONT_STATIA, CONT_KEY");
        while (ok && sel.next()) {
            BatchDoc d;
            d.Status = deleted ? StDeleted : StStored;
            // The positions follow the SELECT list in BuildFilterQuery: 10 is the month and 14 the
            // key. Equal months mean the document has not been moved; NewMesecChanged later
            // measures against OldMesec.
            d.OldMesec = d.NewMesec = sel.value(10).toInt();
            d.DocType = sel.value(0).toString();
            d.DocNumb = sel.value(1).toString();
            d.DocDate = sel.value(2).toDate();
            d.AccDate = sel.value(3).toDate();
            d.DocArc = sel.value(4).toString();
            d.DocArcN = sel.value(5).toString();
            d.DocText = sel.value(6).toString();
            d.DocSuma = sel.value(7).toDouble();
            d.DocDDS = sel.value(8).toDouble();
            d.DocKey = sel.value(14).toInt();
            // Stores the document before its postings, because AddLoadedLine needs the WKey that
            // PutDoc fills in.
            ok = mWork.PutDoc(d);
            if (!ok) {
                error = mWork.lastError();
                break;
            }
            if (!mDbRef.exec(cont, contSql, {d.DocKey})) {
                ok = false;
                error = mDbRef.lastError();
                break;
            }
            // Entries are numbered afresh from 1, following the order of CONT_STATIA: postings
            // stored as 2 and 5 become entries 1 and 2. One posting yields a debit and a credit
            // line with the same number.
            int statia = 0;
            while (ok && cont.next()) {
                ++statia;
                const QSqlRecord rec = cont.record();
                // AddLoadedLine returns nothing and reports through mLoadError, so it has to be
                // empty before the pair of calls and checked after it.
                mLoadError.clear();
                AddLoadedLine(true, rec, d.WKey, statia);
                AddLoadedLine(false, rec, d.WKey, statia);
                if (!mLoadError.isEmpty()) {
                    ok = false;
                    error = mLoadError;
                }
            }
            prompt().progressStep();
        }
    }
    // A failed commit also counts as a failed load and leads to the message below.
    if (own)
        ok = ok ? work.commit() : (work.rollback(), false);
    GridEventsOn = true;
    if (!ok) {
        prompt().message(PromptIcon::Error, QString(), QStringLiteral("Грешка: ") + error);
        InitGrids(true);
        return false;
    }
    const QList<BatchDoc> docs = mWork.Docs();
    SetCurrentDoc(docs.isEmpty() ? 0 : docs.first().WKey);
    return true;
}

// Stores one side of a posting as a line of its own. A line with quantities is written twice: the
// first time to obtain its ContKey, the second time with the amount that its quantity rows add up
// to.
void TEntryViewDoc::AddLoadedLine(bool debit, const QSqlRecord &cont, qint64 docWKey, int statia)
{
    BatchLine l;
    l.DocKey = docWKey;
    l.Statia = statia;
    l.Dt = QString::fromUtf8(debit ? kDebit : kCredit);
    const QString side = debit ? QStringLiteral("CONT_DTANAL") : QStringLiteral("CONT_KTANAL");
    l.Smetka = cont.value(debit ? "CONT_DTSMET" : "CONT_KTSMET").toString();
    // Loads the levels and quantity kind of this side's account, which the loop below and
    // FillNaturi read. Reporting is off, so an unknown account gives a line without levels and no
    // message.
    SetSmetStru(l.Smetka, false);
    for (int i = 0; i < 6; ++i) {
        if (i >= LineLevels)
            continue;
        // The columns are numbered from 1, so level index 0 reads CONT_DTANAL1 or CONT_KTANAL1.
        const QString code = cont.value(side + QString::number(i + 1)).toString();
        const int nom = LevelNomCode[i];
        // Showing codes, or for a free text level, the cell holds the stored value itself.
        // Otherwise it shows the name and the code is kept beside it in AnalCode.
        if (options.kodSort || entry::FreeTextNom(nom)) {
            l.AnalName[i] = NoBlanks(code);
        } else {
            const QString name = NomName(nom, code);
            // A code without a name is shown marked, "123 ?" for 123; SwitchWorkByCode recognises
            // the mark and takes it off again.
            l.AnalName[i] = name.isEmpty() ? code + QStringLiteral(" ?") : name;
            l.AnalCode[i] = NoBlanks(code);
        }
    }
    FillNaturi(l);
    const double suma = cont.value("CONT_SUMA").toDouble();
    // Without a quantity kind the amount stands on the credit line alone: a posting of 120 gives a
    // debit line with 0 and a credit line with 120.
    l.Suma = QuantKind <= 0 && debit ? 0 : suma;
    if (!mWork.PutLine(l)) {
        mLoadError = mWork.lastError();
        return;
    }
    if (QuantKind <= 0 || l.Naturi.isEmpty())
        return;
    // The label for kind 1 selects the currency rows, other labels the material rows. The side is
    // passed as 1 for debit and 2 for credit, the values the rows carry in their TIPKONT column.
    l.Suma = l.Naturi == KindLabel(1) ? LoadValLines(debit ? 1 : 2, cont, l.ContKey)
                                      : LoadMatLines(debit ? 1 : 2, cont, l.ContKey);
    if (mLoadError.isEmpty() && !mWork.PutLine(l))
        mLoadError = mWork.lastError();
}

// Copies one side's currency rows under the line contKey and returns their total. A return of 0
// can also mean failure, so the caller has to look at mLoadError.
double TEntryViewDoc::LoadValLines(int side, const QSqlRecord &cont, qint64 contKey)
{
    const QString vdoc = ShowDeleted ? QStringLiteral("VDOCD") : QStringLiteral("VDOC");
    QSqlQuery q = mDbRef.query();
    if (!mDbRef.exec(
            q,
            QStringLiteral("SELECT V.VDOC_VAL, V.VDOC_ME, V.VDOC_QUANT, V.VDOC_DOCST, "
                           "V.VDOC_DOSTST, V.VDOC_BNBKURS, VAL.VAL_NAME FROM ") +
                vdoc +
                QStringLiteral(" V LEFT JOIN VAL ON V.VDOC_VAL = VAL.VAL_CODE "
                               "WHERE V.VDOC_YEAR=? AND V.VDOC_MESEC=? AND V.VDOC_DOCKEY=? "
                               "AND V.VDOC_CONTKEY=? AND V.VDOC_TIPKONT=?"),
            {cont.value("CONT_YEAR"), cont.value("CONT_MESEC"), cont.value("CONT_DOCKEY"),
             cont.value("CONT_KEY"), side})) {
        mLoadError = mDbRef.lastError();
        return 0;
    }
    qint64 units = 0;
    while (q.next()) {
        entry::ValLine l;
        l.analKey = int(contKey);
        const QString val = q.value(0).toString();
        // Codes of a right-aligned register are padded on the left to its full length: with length
        // 4, "12" becomes "  12". Alignment and length come from the SetSmetStru call in
        // AddLoadedLine.
        l.val = QuantAlign == QStringLiteral("R") ? LeftPad(NoBlanks(val), QuantMaxLen) : val;
        // The LEFT JOIN keeps rows whose currency is no longer in the register; they get a
        // placeholder name and are not lost from the total.
        const QString name = q.value(6).toString();
        l.valName = name.isEmpty() ? QStringLiteral("??????") : name;
        // A unit of 0 is read as 1, as the rate below would otherwise come out as 0.
        l.valME = q.value(1).toInt() == 0 ? 1 : q.value(1).toInt();
        l.quant = q.value(2).toDouble();
        l.suma = q.value(3).toDouble();
        // The rate is worked out from the stored amount: 50 units worth 97.79 with unit 1 give
        // 97.79 * 1 / 50 = 1.9558. A quantity of 0 gives rate 0 and avoids the division.
        l.kurs = l.quant != 0 ? RealRound(6, l.suma * l.valME / l.quant) : 0;
        l.dostSt = q.value(4).toDouble();
        l.bnbKurs = q.value(5).toDouble();
        if (!mWork.AddVal(l)) {
            mLoadError = mWork.lastError();
            return 0;
        }
        // The total is kept with 4 decimals, unlike the material rows, which use params.totalDec.
        units += Units(l.suma, 4);
    }
    return FromUnits(units, 4);
}

// Copies one side's material rows under the line contKey and returns their value after discounts.
// As with LoadValLines, 0 may mean failure and mLoadError decides.
double TEntryViewDoc::LoadMatLines(int side, const QSqlRecord &cont, qint64 contKey)
{
    const QString mdoc = ShowDeleted ? QStringLiteral("MDOCD") : QStringLiteral("MDOC");
    QSqlQuery q = mDbRef.query();
    if (!mDbRef.exec(
            q,
            QStringLiteral(
                "SELECT M.MDOC_MAT, M.MDOC_QUANT, M.MDOC_VALKEY, M.MDOC_VALST, "
                "M.MDOC_DOCST, M.MDOC_DOSTST, M.MDOC_OTSPROC, M.MDOC_OTSSUMA, "
                "M.MDOC_AKCIZ, M.MDOC_DDSPROC, M.MDOC_DDSSUMA, MAT.MAT_NAME, MAT.MAT_ME, "
                "VAL.VAL_ME FROM ") +
                mdoc +
                QStringLiteral(" M LEFT JOIN MAT ON M.MDOC_MAT = MAT.MAT_KEY "
                               "LEFT JOIN VAL ON M.MDOC_VALKEY = VAL.VAL_CODE "
                               "WHERE M.MDOC_YEAR=? AND M.MDOC_MESEC=? AND M.MDOC_DOCKEY=? "
                               "AND M.MDOC_CONTKEY=? AND M.MDOC_TIPKONT=?"),
            {cont.value("CONT_YEAR"), cont.value("CONT_MESEC"), cont.value("CONT_DOCKEY"),
             cont.value("CONT_KEY"), side})) {
        mLoadError = mDbRef.lastError();
        return 0;
    }
    const int totalDec = params.totalDec;
    qint64 units = 0;
    while (q.next()) {
        entry::MatLine l;
        l.analKey = int(contKey);
        // The stored key has one character in front of the code, which is dropped for display; the
        // join in the query uses the key in full.
        const QString mat = q.value(0).toString().mid(1);
        l.mat = QuantAlign == QStringLiteral("R") ? LeftPad(NoBlanks(mat), QuantMaxLen) : mat;
        const QString name = q.value(11).toString();
        l.matName = name.isEmpty() ? QStringLiteral("??????") : name;
        // Depends on the name and not on the unit itself: when the material is not in the
        // register, both cells show the placeholder.
        l.matME = name.isEmpty() ? QStringLiteral("??????") : q.value(12).toString();
        l.quant = q.value(1).toDouble();
        l.val = q.value(2).toString();
        l.valSt = q.value(3).toDouble();
        const double docSt = q.value(4).toDouble();
        // Prices are not stored with the row but worked out from value and quantity, here in the
        // currency and below in the document's money; a quantity of 0 gives price 0.
        l.valCena = l.quant != 0 ? RealRound(mirt::SysValDec, l.valSt / l.quant) : 0;
        const int me = q.value(13).toInt() >= 1 ? q.value(13).toInt() : 1;
        // A rate needs a currency code and both values. A currency value of 100 against 195.58
        // with unit 1 gives 195.58 * 1 / 100 = 1.9558; without a currency the rate is 0.
        l.kurs = !l.val.trimmed().isEmpty() && l.valSt != 0 && docSt != 0
                     ? RealRound(6, docSt * me / l.valSt)
                     : 0;
        l.cena = l.quant != 0 ? RealRound(mirt::SysCenaDec, docSt / l.quant) : 0;
        l.levaSt = docSt;
        l.dostSt = q.value(5).toDouble();
        l.discountProc = q.value(6).toDouble();
        l.discount = q.value(7).toDouble();
        l.akciz = q.value(8).toDouble();
        l.ddsProc = q.value(9).toDouble();
        l.dds = q.value(10).toDouble();
        if (!mWork.AddMat(l)) {
            mLoadError = mWork.lastError();
            return 0;
        }
        // The same rule as in QuantValue, value less discount: 100 with a discount of 10 adds 90.
        // The two have to stay alike, or a line's amount would change when it is summed again.
        units += Units(docSt - l.discount, totalDec);
    }
    return FromUnits(units, totalDec);
}

// Takes the type's name as shown, keeps it as the hint and filters by the code found in register
// 2. A blank text removes the type from the filter.
void TEntryViewDoc::TipDocChange(const QString &text)
{
    typeHint = text;
    FilterDocType = text.trimmed().isEmpty() ? QString() : mDb.NomCode(2, text);
}

void TEntryViewDoc::DtSmetChange(const QString &text)
{
    // The typed account goes into the filter whether or not it exists; an unknown one only leaves
    // the hint empty.
    filter.dtSmet = text;
    const std::optional<entry::SmetInfo> s = mDb.Smet(text.trimmed());
    dtSmetHint = s ? s->name : QString();
}

void TEntryViewDoc::KtSmetChange(const QString &text)
{
    // Works as DtSmetChange does, for the credit side.
    filter.ktSmet = text;
    const std::optional<entry::SmetInfo> s = mDb.Smet(text.trimmed());
    ktSmetHint = s ? s->name : QString();
}

// ---- Lookups
// --------------------------------------------------------------------------------------

QString TEntryViewDoc::NomName(int nom, const QString &code)
{
    // A blank code has no name, so the register is not asked.
    if (NoBlanks(code).isEmpty())
        return {};
    return mDb.ItemName(nom, code);
}

QString TEntryViewDoc::NomCode(int nom, const QString &name)
{
    return mDb.ItemCode(nom, name);
}

// Loads an account's levels and quantity rules into the members that line handling reads. It
// returns false for a blank or unknown account and for one with sub-accounts; report decides
// whether the user is told about the last two.
bool TEntryViewDoc::SetSmetStru(const QString &smetka, bool report)
{
    // Everything is reset before the first return, so after a failure the members describe an
    // account without levels or quantities and not the previous one.
    LineLevels = 0;
    LevelNomCode.fill(0);
    LevelNomName.fill(QString());
    QuantKind = 0;
    QuantDecimals = 0;
    QuantMaxLen = 0;
    QuantAlign = QStringLiteral("L");
    const QString acc = smetka.trimmed();
    if (acc.isEmpty())
        return false;
    db::ReadWatch watch(mDb.database());
    const std::optional<entry::SmetInfo> s = mDb.Smet(acc);
    if (!s) {
        if (report) {
            prompt().beep();
            prompt().message(PromptIcon::Error, QString(),
                             watch.told(QStringLiteral("Непозната сметка ") + acc));
        }
        return false;
    }
    // Documents may be entered only on the lowest accounts of the chart, so an account that has
    // sub-accounts is refused.
    if (s->subSmets >= 1) {
        if (report) {
            prompt().beep();
            prompt().message(PromptIcon::Information, QString(),
                             QStringLiteral("Не се допуска въвеждане на документи по сметка със "
                                            "подсметки!"));
        }
        return false;
    }
    // The level arrays have six places, so a larger count in the register must not get through to
    // the loops.
    LineLevels = std::clamp(s->stru.anals, 0, 6);
    for (int i = 0; i < LineLevels; ++i) {
        LevelNomCode[i] = s->stru.anal[i];
        LevelNomName[i] = mDb.NomDefName(s->stru.anal[i]);
    }
    QuantKind = s->stru.quant;
    // Kinds outside 1 to 7 get 0 decimals and do not reach the array.
    QuantDecimals = QuantKind >= 1 && QuantKind <= 7 ? params.quantDec[QuantKind] : 0;
    if (QuantKind > 0) {
        QString align;
        int maxLen = 0;
        // The register of a quantity kind is its number plus 8, so kind 1 uses register 9. Without
        // an alignment there the default "L" set above stays.
        mDb.NomDefAlign(QuantKind + 8, &align, &maxLen);
        if (!align.isEmpty())
            QuantAlign = align.left(1);
        QuantMaxLen = maxLen;
    }
    return true;
}

// Fits a line to the account that SetSmetStru has just loaded, so the two calls belong together in
// that order. Levels the account does not have lose name and code: with 2 levels, places 3 to 6
// are cleared.
void TEntryViewDoc::FillNaturi(BatchLine &l)
{
    for (int i = LineLevels; i < 6; ++i) {
        l.AnalName[i].clear();
        l.AnalCode[i].clear();
    }
    l.Naturi = NaturiOf(QuantKind);
}

// ---- Documents
// ------------------------------------------------------------------------------------

std::optional<BatchDoc> TEntryViewDoc::CurrentDoc()
{
    // Key 0 means no selection, and a key whose row is gone gives nullopt as well. The result is a
    // copy, so changes to it count only once PutDoc has stored them.
    return curDoc ? mWork.Doc(curDoc) : std::nullopt;
}

std::optional<BatchLine> TEntryViewDoc::CurrentLine()
{
    // As with CurrentDoc, 0 means none and the line returned is a copy to be stored with PutLine.
    return curLine ? mWork.Line(curLine) : std::nullopt;
}

// Adds an unsaved document to the batch and selects it; the selection moves only after the row is
// written.
bool TEntryViewDoc::NewDocument()
{
    BatchDoc d;
    d.Status = StNew;
    // 0 says that no stored month exists yet, which keeps NewMesecChanged from altering the
    // status.
    d.OldMesec = 0;
    d.NewMesec = BatchMonth;
    // Both dates start as the last day of the batch month, found by going one month on and one day
    // back: for February 2024 that is 01.03.2024 less a day, 29.02.2024.
    d.DocDate = d.AccDate = QDate(DocYear, BatchMonth, 1).addMonths(1).addDays(-1);
    d.DocKey = 0;
    if (!mWork.PutDoc(d))
        return false;
    curDoc = d.WKey;
    curLine = 0;
    return true;
}

// Called after an edit of a line. Only an untouched document becomes "changed"; new, copied, moved
// and deleted ones keep their status, which already says more.
void TEntryViewDoc::ChangeDocStatus()
{
    std::optional<BatchDoc> d = CurrentDoc();
    if (d && (d->Status == StStored || d->Status == StVatLocked)) {
        d->Status = StChanged;
        mWork.PutDoc(*d);
    }
}

// Works out whether the current document's header may be edited. It starts from "editable" and "no
// VAT type" on each call, so nothing carries over from the document shown before.
void TEntryViewDoc::ChkEnables()
{
    std::optional<BatchDoc> d = CurrentDoc();
    DocFieldsReadOnly = false;
    VATDocType = d && entry::VatDocTypes().contains(d->DocType);
    if (!d || !params.sysDDSReg || !VATDocType)
        return;
    // The month tested is the one the document is meant for now, so moving it to another month can
    // change the answer.
    if (mDb.VatMonthLocked(DocYear, d->NewMesec)) {
        // Only an untouched document gets the locked status. An edited one keeps its own, though
        // its header becomes read-only all the same.
        if (d->Status == StStored) {
            d->Status = StVatLocked;
            mWork.PutDoc(*d);
        }
        DocFieldsReadOnly = true;
    }
}

// Moves the current document to another month and brings the accounting date and the status in
// line with it. The month must lie between 1 and the current one.
bool TEntryViewDoc::NewMesecChanged(int month)
{
    std::optional<BatchDoc> d = CurrentDoc();
    if (!d)
        return false;
    // Only the open months of the working year can be chosen.
    if (month < 1 || month > 12 || month > params.sysTekMes) {
        prompt().beep();
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Моля изберете коректен месец от списъка."));
        return false;
    }
    d->NewMesec = month;
    // The accounting date takes over the document's date when that falls in the new month, and is
    // otherwise the month's last day: a document of 15.03 moved to April 2024 gets 30.04.2024.
    if (d->DocDate.isValid() && d->DocDate.month() == month && d->DocDate.year() == DocYear)
        d->AccDate = d->DocDate;
    else
        d->AccDate = QDate(DocYear, month, 1).addMonths(1).addDays(-1);
    // Measured against the stored month. A stored document of March sent to April becomes copied,
    // and sent back to March it becomes changed, not stored, since edits may have been made
    // meanwhile. A deleted one becomes moved, and deleted again on its return. New documents are
    // left out.
    if (d->OldMesec != 0) {
        if (month == d->OldMesec) {
            if (d->Status == StCopied)
                d->Status = StChanged;
            else if (d->Status == StMoved)
                d->Status = StDeleted;
        } else if (d->Status == StStored || d->Status == StChanged || d->Status == StVatLocked) {
            d->Status = StCopied;
        } else if (d->Status == StDeleted) {
            d->Status = StMoved;
        }
    }
    return mWork.PutDoc(*d);
}

// Changes only the copy in d, so the caller has to store it. Without a proposal the number stays
// as it was.
void TEntryViewDoc::ProposeDocNumber(BatchDoc &d)
{
    if (std::optional<QString> n = mTables->ProposeDocNumber(d.DocType))
        d.DocNumb = *n;
}

// Takes the text of one header cell, chosen by field name, and stores the document. Refused input
// returns false before anything is written, as does an unknown field name.
bool TEntryViewDoc::SetDocField(const QString &field, const QString &text)
{
    std::optional<BatchDoc> d = CurrentDoc();
    if (!d)
        return false;
    if (field == QStringLiteral("DocType")) {
        d->DocType = text.trimmed();
    } else if (field == QStringLiteral("DocNumb")) {
        // The document's type goes into how the number is completed, so the type should be entered
        // before the number.
        d->DocNumb = entry::NumberOnLeave(d->DocType, text.trimmed());
    } else if (field == QStringLiteral("DocDate") || field == QStringLiteral("AccDate")) {
        const bool docDate = field == QStringLiteral("DocDate");
        QDate v;
        // An empty date is accepted and stored as no date; FirstEmptyHeaderField is what finds it
        // later.
        if (!entry::DateEmpty(text)) {
            v = ParseDate(text);
            if (!v.isValid()) {
                prompt().beep();
                prompt().message(PromptIcon::Error, QString(),
                                 QStringLiteral("Невалидна дата! Моля използвайте формат: "
                                                "\"дд.мм.гггг\""));
                return false;
            }
            // The document's date may lie at most one year from the working year: with 2024 the
            // years 2023 to 2025 pass. The accounting date has no such limit here.
            if (docDate && std::abs(v.year() - DocYear) > 1) {
                prompt().message(PromptIcon::Error, QString(),
                                 QStringLiteral("Невалидна година в датата на документа\rМоля "
                                                "Коригирайте."));
                return false;
            }
        }
        if (docDate) {
            d->DocDate = v;
            // The accounting date follows the document's date when it is still missing or when the
            // new date falls in the document's month; otherwise the one already entered is kept.
            if (!d->AccDate.isValid() ||
                (v.isValid() && v.month() == d->NewMesec && v.year() == DocYear))
                d->AccDate = v;
        } else {
            d->AccDate = v;
        }
    } else if (field == QStringLiteral("DocArc")) {
        d->DocArc = text.trimmed();
    } else if (field == QStringLiteral("DocArcN")) {
        d->DocArcN = text.trimmed();
    } else if (field == QStringLiteral("DocText")) {
        d->DocText = text;
    } else {
        return false;
    }
    // Status and automatic numbering react to the user's edits only, so they wait while
    // GridEventsOn is off.
    if (GridEventsOn) {
        if (d->Status == StStored || d->Status == StVatLocked)
            d->Status = StChanged;
        // A number that the user has just cleared is proposed again here, as long as automatic
        // numbering is on.
        if (d->DocNumb.trimmed().isEmpty() && options.autoNumb)
            ProposeDocNumber(*d);
    }
    return mWork.PutDoc(*d);
}

bool TEntryViewDoc::CBoxMesecChange(const QString &text)
{
    const int m = entry::MonthIndex(text);
    // The text has to match the list entry itself. Months not yet open are blank in the list, so a
    // correct name such as that of December is still refused while its entry is blank.
    if (m >= 1 && !monthList.at(m - 1).isEmpty() && monthList.at(m - 1) == text) {
        SetBatchMonth(m);
        return true;
    }
    prompt().message(PromptIcon::Warning, QString(),
                     QStringLiteral("Моля изберете коректен месец от списъка."));
    return false;
}

// Takes the document out of the working set only; its stored original stays in the main database.
// The selection then moves to a neighbour.
bool TEntryViewDoc::DelDocMenuClick(bool confirm)
{
    std::optional<BatchDoc> d = CurrentDoc();
    if (!d)
        return false;
    // The question comes before anything is removed, so that No keeps the lines too.
    if (confirm &&
        !prompt().ask(PromptIcon::Question, QString(),
                      QStringLiteral("ВНИМАНИЕ! Изтриване на ") + NomName(2, d->DocType) +
                          QStringLiteral(" номер: ") + d->DocNumb + QStringLiteral(" от дата: ") +
                          entry::DateText(d->DocDate) +
                          QStringLiteral(" от работния набор с документи. ") +
                          QStringLiteral("Документът има статус: ") + StatusName(d->Status) +
                          QStringLiteral(". Моля потвърдете."),
                      true))
        return false;
    const qint64 wkey = d->WKey;
    // RemoveDoc runs several statements, so it goes through WorkWrite to succeed or fail as a
    // whole.
    if (!WorkWrite([&] { return mWork.RemoveDoc(wkey); }))
        return false;
    qint64 next = 0;
    // Takes the next higher key, or the first document when there is none: of 1, 3 and 4 after
    // deleting 2, next is first 1 and then 3, where the loop ends. After deleting the highest key
    // it stays at the first, and in an empty batch it is 0.
    for (const BatchDoc &o : mWork.Docs())
        if (o.WKey > d->WKey || next == 0) {
            next = o.WKey;
            if (o.WKey > d->WKey)
                break;
        }
    SetCurrentDoc(next);
    return true;
}

// ---- Lines
// ----------------------------------------------------------------------------------------

void TEntryViewDoc::CheckStatiaOrder()
{
    // Sets the state from which NewLine chooses the side and entry of the next line. It has to run
    // after a change in the lines or their order.
    const QList<BatchLine> lines = curDoc ? mWork.Lines(curDoc) : QList<BatchLine>{};
    if (lines.isEmpty()) {
        CurStatia = 0;
        NewLineParity = true;
        return;
    }
    const BatchLine &last = lines.last();
    // Chosen so that the next line takes the side opposite to the last one. After debit, credit,
    // debit the count is 3 and the parity true, so NewLine gives a credit; after a credit with an
    // odd count it is false, and NewLine gives a debit.
    NewLineParity = !last.debit() ? lines.size() % 2 == 0 : lines.size() % 2 == 1;
    CurStatia = last.Statia;
}

// Enters the lines of the current document: restores the numbering state, makes a first line when
// there is none and selects the first one. Without a document it refuses.
bool TEntryViewDoc::GridContEnter()
{
    if (!curDoc)
        return false;
    CurStatia = 0;
    NewLineParity = true;
    QList<BatchLine> lines = mWork.Lines(curDoc);
    if (!lines.isEmpty()) {
        const BatchLine &last = lines.last();
        CurStatia = last.Statia;
        // The same case as in CheckStatiaOrder: after a credit line with an odd count the next
        // line must be a debit.
        if (!last.debit() && lines.size() % 2 == 1)
            NewLineParity = false;
    } else {
        // Runs before GridFocused is set, so merely entering the lines of an empty document from
        // outside does not mark it as changed.
        NewLine(true);
        lines = mWork.Lines(curDoc);
    }
    GridFocused = true;
    lineCol = LcStatia;
    if (!lines.isEmpty()) {
        const BatchLine &first = lines.first();
        curLine = first.ContKey;
        // Kept so that SetLineSuma can tell whether the user altered the amount cell.
        AmountBeforeEdit = first.Suma;
        NaturiBeforeEdit = first.Naturi;
    }
    ShowSmetStru();
    Hints();
    return true;
}

void TEntryViewDoc::GridContExit()
{
    GridFocused = false;
    Hints();
}

// Loads the account structure of the current line, or clears it when there is no line or no valid
// account. The level titles are renewed only while the lines have the focus.
void TEntryViewDoc::ShowSmetStru()
{
    const std::optional<BatchLine> l = CurrentLine();
    if (GridFocused)
        levelTitles.fill(QString());
    SetSmetStru(l ? l->Smetka : QString(), false);
    if (GridFocused)
        for (int i = 0; i < LineLevels; ++i)
            levelTitles[i] = LevelNomName[i];
}

// Selects a line along with everything that depends on it: the values before editing, the account
// structure and the hint. Setting curLine alone would leave the structure of the previous line in
// force.
void TEntryViewDoc::SetCurrentLine(qint64 contKey)
{
    curLine = contKey;
    const std::optional<BatchLine> l = CurrentLine();
    AmountBeforeEdit = l ? l->Suma : 0;
    NaturiBeforeEdit = l ? l->Naturi : QString();
    ShowSmetStru();
    Hints();
}

// Moves one cell forward or back, passing over columns the line's account does not use and
// crossing to the neighbouring line at the ends. Going forward past the last line adds a new one.
void TEntryViewDoc::TabLine(bool back)
{
    const std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return;
    const QList<BatchLine> lines = mWork.Lines(curDoc);
    int at = 0;
    while (at < lines.size() && lines[at].ContKey != l->ContKey)
        ++at;
    SetSmetStru(l->Smetka, false);
    // True when the line's amount comes from quantity rows. Then the quantity column is its last
    // cell, and without them the amount is.
    const bool kind = QuantKind > 0 && !l->Naturi.isEmpty();
    const int pastLevels = LcAnal1 + LineLevels; // the first column after the last level
    const int lastLevel = LineLevels > 0 ? pastLevels - 1 : LcSmetka;
    if (!back) {
        if (lineCol >= LcSmetka && lineCol < LcSuma && l->Smetka.trimmed().isEmpty()) {
            // Nothing to do past an empty account: back to the line's start.
            lineCol = LcStatia;
        } else if (lineCol == LcNaturi || (lineCol == LcSuma && !kind)) {
            // NewLine selects the row it adds but does not load its structure, so SetCurrentLine
            // is called on it as well. If no line can be added, the current one stays and the
            // cursor returns to its start.
            if (at + 1 < lines.size())
                SetCurrentLine(lines[at + 1].ContKey);
            else if (NewLine())
                SetCurrentLine(curLine);
            lineCol = LcStatia;
        } else if (lineCol >= LcSmetka && lineCol < LcSuma && lineCol + 1 >= pastLevels) {
            // From the last used level the cursor jumps over the unused ones. It also skips the
            // amount when quantity rows supply it, since SetLineSuma would refuse a typed value.
            lineCol = kind ? LcNaturi : LcSuma;
        } else {
            ++lineCol;
        }
    } else {
        if (lineCol == LcStatia) {
            if (at > 0) {
                // This loads the previous line's account first, so QuantKind in the next statement
                // belongs to that line and not to the one just left.
                SetCurrentLine(lines[at - 1].ContKey);
                lineCol = QuantKind > 0 && !lines[at - 1].Naturi.isEmpty() ? LcNaturi : LcSuma;
            }
        } else if (lineCol == LcSuma || lineCol == LcNaturi || lineCol > lastLevel) {
            // From the amount or quantity column back to the last used level: with 2 levels that
            // is the second one, with none the account column.
            lineCol = lastLevel;
        } else {
            --lineCol;
        }
    }
    Hints();
}

// Adds an empty line to the current document and selects it, with the side and entry number taken
// from the state CheckStatiaOrder keeps. gridFirstRow asks for a debit when no entry exists yet.
bool TEntryViewDoc::NewLine(bool gridFirstRow)
{
    if (!curDoc)
        return false;
    const int count = int(mWork.Lines(curDoc).size());
    // An even count with NewLineParity true, or an odd count with it false, calls for a debit; the
    // other two cases call for a credit.
    const bool debit = (NewLineParity && count % 2 == 0) || (!NewLineParity && count % 2 == 1) ||
                       (gridFirstRow && CurStatia == 0);
    // A debit opens the next entry and a credit joins the current one: an empty document gets
    // debit 1, credit 1, debit 2, credit 2.
    if (debit)
        ++CurStatia;
    BatchLine l;
    l.DocKey = curDoc;
    l.Dt = QString::fromUtf8(debit ? kDebit : kCredit);
    l.Statia = CurStatia;
    if (!mWork.PutLine(l))
        return false;
    curLine = l.ContKey;
    AmountBeforeEdit = 0;
    NaturiBeforeEdit.clear();
    // Only lines added while the user works in the grid count as an edit of the document.
    if (GridFocused)
        ChangeDocStatus();
    CheckStatiaOrder();
    return true;
}

// Gives the current line another entry number, a whole number above 0. The line may change its
// place in the order, so the numbering state is worked out again at the end.
bool TEntryViewDoc::SetLineStatia(const QString &text)
{
    std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return false;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v <= 0) {
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Невалидни данни.Моля въведете число по-голямо от 0"));
        return false;
    }
    l->Statia = v;
    if (v > CurStatia)
        CurStatia = v;
    if (!mWork.PutLine(*l))
        return false;
    ChangeDocStatus();
    CheckStatiaOrder();
    return true;
}

// Accepts only the two side marks, since the order of the lines and the choice of the next side
// depend on them.
bool TEntryViewDoc::SetLineDt(const QString &text)
{
    std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return false;
    const QString t = text.trimmed();
    if (t != QString::fromUtf8(kDebit) && t != QString::fromUtf8(kCredit)) {
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Невалидни данни Моля въведете: \"Дт\" или \"Кт\"."));
        return false;
    }
    l->Dt = t;
    if (!mWork.PutLine(*l))
        return false;
    ChangeDocStatus();
    CheckStatiaOrder();
    return true;
}

// Puts an account on the current line after checking that it exists and has no sub-accounts. A
// blank text is accepted without touching the line, so the user can leave the cell.
bool TEntryViewDoc::SetLineSmetka(const QString &text)
{
    std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return false;
    const QString acc = text.trimmed();
    if (acc.isEmpty())
        return true;
    const std::optional<entry::SmetInfo> s = mDb.Smet(acc);
    if (!s) {
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Сметка ") + acc +
                             QStringLiteral(" не съществува в сметкоплана!"));
        return false;
    }
    if (s->subSmets >= 1) {
        prompt().beep();
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Не се допуска въвеждане на документи по сметка със "
                                        "подсметки!"));
        return false;
    }
    l->Smetka = acc;
    // Must come before FillNaturi, which trims the line to the levels loaded here and labels it
    // with the account's quantity kind.
    SetSmetStru(acc, false);
    FillNaturi(*l);
    NaturiBeforeEdit = l->Naturi;
    if (!mWork.PutLine(*l))
        return false;
    ChangeDocStatus();
    return true;
}

// Tells whether a text is a valid entry for a level, counted from 1. Looks among codes or names,
// depending on what the cells show, and reads the level's register from the structure of the
// current account. Free text passes unchecked.
bool TEntryViewDoc::AnalCheck(int level, const QString &text)
{
    if (level < 1 || level > 6)
        return false;
    const int nom = LevelNomCode[level - 1];
    if (entry::FreeTextNom(nom))
        return true;
    const QString t = text.trimmed();
    const bool found = options.kodSort ? !NomName(nom, t).isEmpty() : !NomCode(nom, t).isEmpty();
    if (found)
        return true;
    const QString nomName = LevelNomName[level - 1];
    prompt().beep();
    prompt().message(PromptIcon::Information, QString(),
                     QStringLiteral("В номенклатура ") + QString::number(nom) + "-" + nomName +
                         QStringLiteral(" не е намерена позиция ") + t);
    // An unknown item can be added on the spot only when codes are shown, because then the typed
    // text is the new code and only a name is missing. Built-in registers take no additions.
    if (!options.kodSort || entry::BuiltInNom(nom))
        return false;
    QString answer;
    if (!prompt().input(QStringLiteral("Номенклатура: ") + QString::number(nom) + " " + nomName,
                        QStringLiteral("Моля въведете наименование"), &answer) ||
        answer.trimmed().isEmpty())
        return false;
    QString error;
    // The register's new item is committed at once, whatever becomes of the document.
    if (!mDb.InsertNom(nom, t, answer.trimmed(), &error)) {
        prompt().message(PromptIcon::Error, QString(), QStringLiteral("Грешка ") + error);
        return false;
    }
    return true;
}

// Puts an analytic value on level 1 to 6 of the current line. The work is done on a copy, so a
// refused value or a cancelled choice leaves the stored line as it was.
bool TEntryViewDoc::SetLineAnal(int level, const QString &text)
{
    std::optional<BatchLine> l = CurrentLine();
    if (!l || level < 1 || level > 6)
        return false;
    if (!text.trimmed().isEmpty() && !AnalCheck(level, text))
        return false;
    const QString typed = text.trimmed();
    // The kept code belongs to the old text, so a changed text drops it. An unchanged text keeps
    // it, and a name shared by several items goes on meaning the same one.
    if (typed != l->AnalName[level - 1].trimmed())
        l->AnalCode[level - 1].clear();
    l->AnalName[level - 1] = typed;
    // A typed name that several items share: the user chooses which one the line means.
    const int nom = LevelNomCode[level - 1];
    if (!typed.isEmpty() && !options.kodSort && !entry::FreeTextNom(nom)) {
        const std::optional<QString> code = entry::CellCodeOfName(
            mDb, mChoosers, nom, LevelNomName[level - 1], typed, l->AnalCode[level - 1]);
        // No value means no item was settled on, and the edit is given up without writing; an
        // empty code is handled by KeepNamedCode.
        if (!code)
            return false;
        KeepNamedCode(*l, level - 1, *code);
    }
    if (!mWork.PutLine(*l))
        return false;
    ChangeDocStatus();
    return true;
}

// Ties a cell that shows a name to the item behind it. The level counts from 0 here, unlike in
// SetLineAnal and AnalCheck. An empty code leaves the line untouched.
void TEntryViewDoc::KeepNamedCode(BatchLine &l, int level, const QString &code)
{
    if (code.isEmpty())
        return;
    const QString name = NomName(LevelNomCode[level], code);
    // The text is replaced only when it does not already show this item, and is cut to the 40
    // characters the column holds.
    if (!name.isEmpty() && !entry::ShowsItem(l.AnalName[level], code, name))
        l.AnalName[level] = name.left(40);
    l.AnalCode[level] = code;
}

// Takes a typed amount with a comma or a point; a blank one means 0. Lines with a quantity label
// are closed to typing, as their amount is the total of their quantity rows.
bool TEntryViewDoc::SetLineSuma(const QString &text)
{
    std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return false;
    if (!l->Naturi.isEmpty()) {
        // Leaving the cell without a change must not raise an error, so the text is compared with
        // the old amount in two decimals: 12.5 matches "12.50".
        if (text.trimmed() != QString::number(AmountBeforeEdit, 'f', 2)) {
            prompt().beep();
            prompt().message(PromptIcon::Error, QString(),
                             QStringLiteral("Директното въвеждане на данни в това поле в "
                                            "забранено!"));
            return false;
        }
        return true;
    }
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.isEmpty() ? (ok = true, 0.0) : t.toDouble(&ok);
    if (!ok) {
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(), QStringLiteral("Невалидни данни!"));
        return false;
    }
    l->Suma = RealRound(params.totalDec, v);
    AmountBeforeEdit = l->Suma;
    if (!mWork.PutLine(*l))
        return false;
    ChangeDocStatus();
    return true;
}

// The quantity label follows from the account and cannot be typed; only the text already there is
// accepted, so the cell can be left.
bool TEntryViewDoc::SetLineNaturi(const QString &text)
{
    const std::optional<BatchLine> l = CurrentLine();
    if (!l || text.trimmed() == l->Naturi)
        return true;
    prompt().beep();
    prompt().message(PromptIcon::Error, QString(),
                     QStringLiteral("Това поле не може да бъде променяно!"));
    return false;
}

// Runs several writes to the work tables as one: all are kept or, on a failure, rolled back, and
// the user sees the error. If a transaction is already open it joins that one and leaves its end
// to the opener.
bool TEntryViewDoc::WorkWrite(const std::function<bool()> &write)
{
    QSqlDatabase work = mWork.db();
    const bool own = work.transaction();
    bool ok = write();
    if (own)
        ok = ok ? work.commit() : (work.rollback(), false);
    if (!ok)
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Грешка ") + mWork.lastError());
    return ok;
}

bool TEntryViewDoc::AskLineDelete(const BatchLine &l)
{
    return prompt().ask(PromptIcon::Question, QString(),
                        QStringLiteral("ВНИМАНИЕ! Изтриване на контировка от статия ") +
                            QString::number(l.Statia) + " - " + l.Dt + " " + l.Smetka +
                            QStringLiteral(". Моля потвърдете."),
                        true);
}

// Deletes the current line with its quantity rows and selects a neighbour. Its own question comes
// only for a line with both account and quantity label, and only while ConfirmLineDelete is set.
bool TEntryViewDoc::DeleteCont()
{
    std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return false;
    if (ConfirmLineDelete && !l->Smetka.isEmpty() && !l->Naturi.isEmpty() && !AskLineDelete(*l))
        return false;
    if (!mWork.RemoveLine(l->ContKey))
        return false;
    ChangeDocStatus();
    const QList<BatchLine> lines = mWork.Lines(curDoc);
    curLine = 0;
    // Picks the first remaining line that lies after the deleted one by entry number and then by
    // key; if there is none, the last line is taken below.
    for (const BatchLine &o : lines)
        if (o.Statia > l->Statia || (o.Statia == l->Statia && o.ContKey > l->ContKey)) {
            curLine = o.ContKey;
            break;
        }
    if (!curLine && !lines.isEmpty())
        curLine = lines.last().ContKey;
    CheckStatiaOrder();
    return true;
}

// Rewrites the analytic cells of the whole batch from codes to names or back, then flips the
// option. Free text levels are the same in both views and are left alone.
void TEntryViewDoc::SwitchWorkByCode()
{
    const bool toNames = options.kodSort;
    const QList<BatchDoc> docs = mWork.Docs();
    int total = 0;
    // Counted beforehand to give the progress display its length, and to open neither display nor
    // transaction for a batch without lines.
    for (const BatchDoc &d : docs)
        total += int(mWork.Lines(d.WKey).size());
    if (total > 0) {
        ProgressScope progress(QStringLiteral("Презареждане на контировките"), QString(), total);
        QSqlDatabase work = mWork.db();
        const bool own = work.transaction();
        for (const BatchDoc &d : docs)
            for (BatchLine l : mWork.Lines(d.WKey)) {
                // Loaded for each line anew, since the registers of its levels depend on its
                // account.
                SetSmetStru(l.Smetka, false);
                for (int i = 0; i < LineLevels; ++i) {
                    const QString v = l.AnalName[i].trimmed();
                    const int nom = LevelNomCode[i];
                    if (v.isEmpty() || entry::FreeTextNom(nom))
                        continue;
                    if (toNames) {
                        // Code 100 with a name in the register shows that name, one without shows
                        // "100 ?". The code is kept in AnalCode either way.
                        const QString n = NomName(nom, v);
                        l.AnalName[i] = n.isEmpty() ? v + QStringLiteral(" ?") : n;
                        l.AnalCode[i] = v;
                    } else if (v.endsWith(QStringLiteral(" ?"))) {
                        // A code that had no name goes back as it was.
                        l.AnalName[i] = v.chopped(2);
                        l.AnalCode[i].clear();
                    } else {
                        // The kept code goes along, because a name alone may belong to several
                        // items. If no code results, the name stays with the mark " ?".
                        const QString c =
                            entry::CellCodeOfName(mDb, mChoosers, nom, LevelNomName[i], v,
                                                  l.AnalCode[i])
                                .value_or(QString());
                        l.AnalName[i] = c.isEmpty() ? v + QStringLiteral(" ?") : c;
                        // When codes are shown the cell itself holds the code, so nothing is kept
                        // beside it.
                        l.AnalCode[i].clear();
                    }
                }
                mWork.PutLine(l);
                prompt().progressStep();
            }
        if (own)
            work.commit();
    }
    options.kodSort = !options.kodSort;
    // The loop leaves the structure of the last line it handled, so that of the current line is
    // loaded again.
    if (const std::optional<BatchLine> l = CurrentLine())
        SetSmetStru(l->Smetka, false);
}

// Composes the hint for the place of the cursor: the document type outside the lines, and inside
// them the account's name or the name behind a code.
void TEntryViewDoc::Hints()
{
    hint.clear();
    if (!GridFocused) {
        if (const std::optional<BatchDoc> d = CurrentDoc()) {
            hint = NomName(2, d->DocType);
            if (hint.isEmpty())
                hint = QStringLiteral("ТИП ДОКУМЕНТ: ");
        } else if (mWork.Docs().isEmpty()) {
            hint = QStringLiteral("Няма документи в работния набор. Нов документ: въведете типа му "
                                  "(F1 - избор на тип); записани документи: филтър и F9.");
        }
        return;
    }
    const std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return;
    if (lineCol == LcSmetka) {
        if (const std::optional<entry::SmetInfo> s = mDb.Smet(l->Smetka.trimmed()))
            hint = QStringLiteral("СМЕТКА: ") + s->name;
        return;
    }
    // Negative for the columns before the first level, and LineLevels or more for those after the
    // last used one; the test below rules out both.
    const int level = lineCol - LcAnal1;
    // With names shown the cell already says what the hint would, so it is given only for codes.
    if (level >= 0 && level < LineLevels && options.kodSort &&
        !entry::FreeTextNom(LevelNomCode[level]))
        hint = LevelNomName[level] + QStringLiteral(": ") +
               NomName(LevelNomCode[level], l->AnalName[level].trimmed());
}

// ---- Choosers and menu commands --------------------------------------------------------------

bool TEntryViewDoc::ChooseAccount()
{
    const std::optional<BatchLine> l = CurrentLine();
    if (!l || !mChoosers)
        return false;
    const std::optional<QString> a = mChoosers->Account(l->Smetka);
    if (!a || a->trimmed().isEmpty())
        return false;
    // The chosen account passes through the same checks as a typed one, so an account with
    // sub-accounts is refused here too.
    if (!SetLineSmetka(*a))
        return false;
    ShowSmetStru();
    Hints();
    return true;
}

// Opens the register of a level and puts the chosen item on the line. The level must be one the
// current account uses, and free text levels have no register to choose from.
bool TEntryViewDoc::HelpActivate(int level)
{
    std::optional<BatchLine> l = CurrentLine();
    if (!l || !mChoosers || level < 1 || level > LineLevels)
        return false;
    const int nom = LevelNomCode[level - 1];
    if (entry::FreeTextNom(nom))
        return false;
    const std::optional<entry::ItemPick> p =
        mChoosers->Pick(nom, LevelNomName[level - 1], options.kodSort, l->AnalName[level - 1]);
    if (!p)
        return false;
    // Shows the code when codes are shown or when the item has no name, otherwise the name.
    const QString shown =
        (options.kodSort || p->name.trimmed().isEmpty() ? p->code : p->name).trimmed();
    if (shown.isEmpty())
        return false;
    l->AnalName[level - 1] = shown;
    // Beside a name the code is kept, so that the item stays known even if others share the name;
    // a cell showing the code needs none.
    l->AnalCode[level - 1] = options.kodSort ? QString() : p->code.trimmed();
    if (!mWork.PutLine(*l))
        return false;
    ChangeDocStatus();
    Hints();
    return true;
}

bool TEntryViewDoc::ChooseDocType()
{
    const std::optional<BatchDoc> d = CurrentDoc();
    if (!d || !mChoosers)
        return false;
    const std::optional<QString> t =
        mChoosers->Item(2, QStringLiteral(" Тип документи"), true, d->DocType);
    if (!t || t->trimmed().isEmpty())
        return false;
    // Goes through SetDocField, so the choice changes the status and may bring a proposed number
    // just as typing does.
    return SetDocField(QStringLiteral("DocType"), *t);
}

bool TEntryViewDoc::ESmetDelClick()
{
    const std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return false;
    // Asks for a line with an account even when it has no quantity label, which is a wider rule
    // than DeleteCont's own.
    if (!l->Smetka.trimmed().isEmpty() && !AskLineDelete(*l))
        return false;
    // The question has been asked already, so DeleteCont's is switched off for this one call; the
    // setting is put back whether or not the deletion succeeds.
    const bool confirm = std::exchange(ConfirmLineDelete, false);
    const bool ok = DeleteCont();
    ConfirmLineDelete = confirm;
    return ok;
}

bool TEntryViewDoc::ESmetDelAllClick()
{
    const std::optional<BatchDoc> d = CurrentDoc();
    if (!d)
        return false;
    if (!prompt().ask(PromptIcon::Warning, QString(),
                      QStringLiteral("ВНИМАНИЕ! Сигурни ли сте, че искане да изтриете всички "
                                     "работни контировки от документ: ") +
                          d->DocType + QStringLiteral(" номер: ") + d->DocNumb +
                          QStringLiteral(" от дата: ") + entry::DateText(d->DocDate) +
                          QStringLiteral(" ?"),
                      true))
        return false;
    const qint64 wkey = d->WKey;
    // All lines go in one transaction: if one cannot be removed, those removed before it come back
    // and the selection stays.
    if (!WorkWrite([&] {
            for (const BatchLine &l : mWork.Lines(wkey))
                if (!mWork.RemoveLine(l.ContKey))
                    return false;
            return true;
        }))
        return false;
    curLine = 0;
    ChangeDocStatus();
    // With no lines left the numbering starts over, so the next line will be the debit of entry 1.
    CheckStatiaOrder();
    return true;
}

// Makes a document current, or none with 0. No line is selected, since a line key belongs to the
// document left behind.
void TEntryViewDoc::SetCurrentDoc(qint64 wkey)
{
    // Runs while curDoc still names the old document, so pending cell input cannot end up in the
    // new one.
    if (resetDocInput)
        resetDocInput();
    curDoc = wkey;
    curLine = 0;
    // Every document sets the lock of its own columns: a document that is not a VAT document
    // must not stay read-only after a locked one.
    ChkEnables();
    Hints();
}

void TEntryViewDoc::GridDocEnter()
{
    GridFocused = false;
    Hints();
}

bool TEntryViewDoc::NewDocMenuClick()
{
    if (resetDocInput)
        resetDocInput();
    if (!NewDocument())
        return false;
    // NewDocument sets the key directly and not through SetCurrentDoc, so the read-only state and
    // the hint have to be renewed here.
    ChkEnables();
    Hints();
    return true;
}

bool TEntryViewDoc::BtnNewClick()
{
    if (resetDocInput)
        resetDocInput();
    const bool ok = InitGrids(false);
    // Set here as well because InitGrids returns early when emptying fails, before it reaches the
    // check that would clear it.
    DocFieldsReadOnly = false;
    Hints();
    return ok;
}

// Switching numbering on fills a blank number of the current document at once; a number already
// entered is kept.
void TEntryViewDoc::AutoNumbMenuClick(bool on)
{
    options.autoNumb = on;
    std::optional<BatchDoc> d = CurrentDoc();
    if (on && d && d->DocNumb.trimmed().isEmpty()) {
        ProposeDocNumber(*d);
        mWork.PutDoc(*d);
    }
}

void TEntryViewDoc::SortDefMenuClick(bool on)
{
    options.sortDocDef = on;
    // Back to text order at once. Switching it on sets nothing here, as the next BuildFilterQuery
    // probes the columns anew.
    if (!on)
        NumbSortMode = ArcSortMode = ArcNSortMode = 'L';
}

// Proposes the next archive number once an archive is entered. Only a new document without an
// archive number gets one, so typed numbers and stored documents are not overwritten. False means
// that nothing was filled in or stored.
bool TEntryViewDoc::ArcNumberEntered()
{
    std::optional<BatchDoc> d = CurrentDoc();
    if (!options.autoArcNumb || !d || d->Status != StNew || d->DocArc.trimmed().isEmpty() ||
        !d->DocArcN.trimmed().isEmpty())
        return false;
    const std::optional<qint64> n = mDb.NextArcNumber(d->DocArc.trimmed());
    if (!n)
        return false;
    d->DocArcN = QString::number(*n);
    return mWork.PutDoc(*d);
}

} // namespace mirt::documents
