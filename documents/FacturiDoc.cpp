/*
 * Holds the lines of the document being entered in the FACITEMS work table and moves them between
 * that table, the stock entry's rows and the stored invoices. The free functions do the line
 * arithmetic and the checks on plain structs, so they need no database. TFacDoc keeps two
 * connections apart: mWork carries FACITEMS and the stock rows, mDb carries invoices, contractors
 * and banks. CreateFacItems has to run before any method that touches the lines. Save reads the
 * finished lines and their sums back from FACITEMS and writes contractor, header and lines under
 * one guard. Failed queries and writes leave their text in mError.
 */
#include "FacturiDoc.h"

#include "DDSStavDat.h"
#include "Database.h"
#include "MirtLibQt.h"
#include "StoredProc.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace mirt::docs {

namespace {

// NRed is the primary key, so two lines can't share a number: Insert fails on a duplicate. The
// column widths of MatName and MatMe are the ones Insert cuts to.
const char *const kFacItemsDDL =
    "CREATE TABLE IF NOT EXISTS FACITEMS (NRed SMALLINT NOT NULL PRIMARY KEY, "
    "MatCode VARCHAR(20) COLLATE WIN1251, MatName VARCHAR(240) COLLATE WIN1251, "
    "MatMe VARCHAR(10) COLLATE WIN1251, Quant FLOAT, Cena FLOAT, LevaSt FLOAT, Discount FLOAT, "
    "Akciz FLOAT, DDS FLOAT, Total FLOAT)";

// One column order for three places: the SELECT in Lines, the INSERT in Insert and the positions
// LineFrom reads. A column added or moved here has to change in the bind list and in LineFrom too,
// or values land in the wrong fields.
const char *const kLineColumns =
    "NRed, MatCode, MatName, MatMe, Quant, Cena, LevaSt, Discount, Akciz, DDS, Total";

double R(int dec, double x) { return mirt::RealRound(dec, x); }

// A NUMERIC column arrives as a double that may miss the nearest one: round to its scale.
double Num(const QSqlQuery &q, int i, int scale) { return R(scale, q.value(i).toDouble()); }

QString Cut(const QString &s, int n) { return s.left(n); }

// Reads by position, so the query must have selected kLineColumns. No rounding is done here,
// unlike Num for the NUMERIC columns of the stored invoices.
FacLine LineFrom(const QSqlQuery &q)
{
    FacLine l;
    l.nred = q.value(0).toInt();
    l.matCode = q.value(1).toString();
    l.matName = q.value(2).toString();
    l.matMe = q.value(3).toString();
    l.quant = q.value(4).toDouble();
    l.cena = q.value(5).toDouble();
    l.levaSt = q.value(6).toDouble();
    l.discount = q.value(7).toDouble();
    l.akciz = q.value(8).toDouble();
    l.dds = q.value(9).toDouble();
    l.total = q.value(10).toDouble();
    return l;
}

// The empty test comes first because s[0] is not valid on an empty string.
bool StartsWithDigit(const QString &s) { return !s.isEmpty() && s[0].isDigit(); }

} // namespace

// Notes are the types that refer to an earlier invoice: RecordOkMessage demands its number and
// date for them, and Save stores that reference in KLMOL.
bool IsNoteType(const QString &t)
{
    return t == QStringLiteral("ДДС-ДИ") || t == QStringLiteral("ДДС-КИ") ||
           t == QStringLiteral("ДИ") || t == QStringLiteral("КИ");
}

// Decides whether RecordOkMessage looks at the VAT number of a customer from abroad.
bool IsVatType(const QString &t)
{
    return t == QStringLiteral("ДДС-ДФ") || t == QStringLiteral("ДДС-ДИ") ||
           t == QStringLiteral("ДДС-КИ");
}

// Blanks go first, so that the digit test sees the first real character: "12 abcd" becomes
// "BG12ABCD".
QString NormalizeIban(const QString &text)
{
    QString s = text;
    s.remove(' ');
    s = s.toUpper();
    // Only a Bulgarian account typed without its country gets "BG"; "DE89..." stays as it is.
    if (StartsWithDigit(s))
        s.prepend(QStringLiteral("BG"));
    return s;
}

// The register and the invoices keep a Bulgarian account without its "BG"; other accounts are
// stored whole. IbanFromStored reverses this by looking for a leading digit, which works because
// an IBAN starts with the letters of its country.
QString IbanToStored(const QString &iban)
{
    return iban.startsWith(QStringLiteral("BG")) ? iban.mid(2) : iban;
}

QString IbanFromStored(const QString &stored)
{
    return StartsWithDigit(stored) ? QStringLiteral("BG") + stored : stored;
}

// Groups a 22-character account for reading: five groups of four, each followed by a blank, then
// the last two characters, 27 in all. mid() past the end gives an empty text, so a short account
// is no error but still gets its blanks.
QString BankSmetFormat(const QString &iban)
{
    QString r;
    for (int i = 0; i < 20; i += 4)
        r += iban.mid(i, 4) + ' ';
    return r + iban.mid(20, 2);
}

// The rate is shown just as it was typed and converted only for the sum: a total of 200 at "20"
// gives a tax of 40.
QString CalcDDSEUText(const QString &country, const QString &rateText, double total)
{
    const double rate = mirt::StrToReal(rateText);
    return QStringLiteral("Ставка на данъка, дължим в ") + country + QStringLiteral(": ") +
           rateText + QStringLiteral("% / Дължим данък: ") +
           mirt::Trim(mirt::RealToStr(16, 2, true, total * rate / 100)) + QStringLiteral(" лв.");
}

QString MoneyLv(double x)
{
    return mirt::Trim(mirt::RealToStr(16, 2, true, x)) + QStringLiteral(" лв");
}

// Discount is taken off, excise and VAT are added, and only the result is rounded: 100 - 10 + 5 +
// 19 = 114.
double LineTotal(const FacLine &l, int totalDec)
{
    return R(totalDec, l.levaSt - l.discount + l.akciz + l.dds);
}

// VAT is due only from a company registered for it and only under the prefix "BG"; the export
// prefix, another country's or an empty one gives 0. The base is the value less the discount,
// without excise: (100 - 10) at 20% is 18.
double ExpectedDDS(const FacLine &l, bool ddsReg, const QString &prefix, double rate,
                   int totalDec)
{
    if (!ddsReg || prefix != QStringLiteral("BG"))
        return 0;
    return R(totalDec, (l.levaSt - l.discount) * rate / 100);
}

// With recompute false the VAT already in the line stays, which keeps an amount typed by hand; the
// total follows in both cases. VAT has to be set before the total, because LineTotal adds it.
void CalcDDSTotal(FacLine *l, bool recompute, bool ddsReg, const QString &prefix, double rate,
                  int totalDec)
{
    if (recompute)
        l->dds = ExpectedDDS(*l, ddsReg, prefix, rate, totalDec);
    l->total = LineTotal(*l, totalDec);
}

// For an edited quantity or price: the value follows from them, 3 x 2.50 = 7.50. It must be set
// before CalcDDSTotal, which takes both VAT and total from it.
void QuantOrPriceChanged(FacLine *l, bool recompute, bool ddsReg, const QString &prefix,
                         double rate, int totalDec)
{
    l->levaSt = R(totalDec, l->cena * l->quant);
    CalcDDSTotal(l, recompute, ddsReg, prefix, rate, totalDec);
}

// For an edited value: the price follows from it, the reverse of QuantOrPriceChanged. The value
// isn't multiplied back from the rounded price, so 10.00 for a quantity of 3 stays 10.00 with a
// price of 3.3333 at four decimals. A zero quantity gives price 0 instead of a division by zero.
void ValueChanged(FacLine *l, int cenaDec, bool recompute, bool ddsReg, const QString &prefix,
                  double rate, int totalDec)
{
    l->levaSt = R(totalDec, l->levaSt);
    l->cena = l->quant != 0 ? R(cenaDec, l->levaSt / l->quant) : 0;
    CalcDDSTotal(l, recompute, ddsReg, prefix, rate, totalDec);
}

// An empty result means there is nothing to ask. A typed 0 passes without a question, as does the
// expected amount itself; with 18.00 expected, a typed 17.00 gets the question.
QString DDSQuestion(double typed, double expected, const QString &rateText, int totalDec)
{
    if (typed == 0 || typed == expected)
        return {};
    return QStringLiteral("ВНИМАНИЕВъведената сума не отговоря на установения %ДДС: ") +
           rateText + '\n' + QStringLiteral("Очаквана сума: ") +
           mirt::Trim(mirt::RealToStr(16, totalDec, true, expected)) + '\n' +
           QStringLiteral("Желате ли да продължите ?");
}

// Returns the number, or 0 with the reason in message; 0 can't be mistaken for a line number
// because the range starts at 1.
int CheckNRed(const QString &text, int currentNRed, const QList<int> &used, QString *message)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kRemarksNRed) {
        *message = QStringLiteral("Моля въведете номер на ред от 1 до 32000");
        return 0;
    }
    // The line's own number is let through although it is in the used list, otherwise leaving it
    // unchanged would be refused as a duplicate.
    if (n != currentNRed && used.contains(n)) {
        *message = QStringLiteral("Във фактурата е въведен пореден номер: ") + QString::number(n) +
                   '\n' + QStringLiteral("Моля коригирайте.");
        return 0;
    }
    message->clear();
    return n;
}

// The prefix steers both the VAT arithmetic and the checks of RecordOkMessage.
QString CountryPrefixOf(const QString &country, bool isFirstItem, bool euLoaded,
                        const QList<DDSEURow> &euRows)
{
    // Export is settled before the rate table, so it needs neither a loaded table nor a row in it.
    if (country == QString::fromUtf8(kExportCountry))
        return QString::fromLatin1(kPrefixExport);
    if (euLoaded) {
        for (const DDSEURow &r : euRows)
            if (r.strana == country)
                return r.prefix;
    }
    // Without a match only the first country of the list counts as "BG". Any other gets an empty
    // prefix, for which ExpectedDDS gives no VAT.
    return isFirstItem ? QStringLiteral("BG") : QString();
}

// Collects every missing field into one message, so the user sees them together; an empty result
// means the document can be issued. The fields demanded depend on document type and country
// prefix.
QString RecordOkMessage(const QString &docType, const FacHeader &h, const QString &prefix,
                        bool euLoaded, const QList<DDSEURow> &euRows, int lineCount)
{
    QString m;
    auto add = [&m](const QString &line) { m += line + '\n'; };
    auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    const bool note = IsNoteType(docType), vat = IsVatType(docType);
    const QString bg = QStringLiteral("BG");
    // Blanks inside the text are removed as well, so a field holding only spaces counts as
    // missing.
    if (note && QString(h.oldFakt).remove(' ').isEmpty())
        add(QStringLiteral("- No и дата на фактурата"));
    if (blank(h.payKind))
        add(QStringLiteral("- начин на плащане"));
    // The identification number is demanded from Bulgarian customers only; for VAT documents the
    // next check asks the others, except exports, for a VAT number.
    if (blank(h.bulstat) && prefix == bg)
        add(QStringLiteral("- идентификационен номер"));
    if (vat && prefix != bg && prefix != QLatin1String(kPrefixExport) && blank(h.danNomer))
        add(QStringLiteral("- ИН по ДДС"));
    // Compares the first two characters of the VAT number with the prefix of the chosen country,
    // so a country with prefix "DE" and a number starting "BG" is reported. It runs only with the
    // rate table loaded and a number present; an absent number is the previous check's matter.
    if (vat && prefix != QLatin1String(kPrefixExport) && euLoaded && !blank(h.danNomer)) {
        for (const DDSEURow &r : euRows)
            if (r.strana == h.country && r.prefix != h.danNomer.trimmed().left(2)) {
                add(QStringLiteral("- първите два символа от ИН по ДДС не отговарят") + '\n' +
                    QStringLiteral("  на кода на страната посочена в поле \"Държава\""));
                // One report is enough, even if the table holds several rows for the country.
                break;
            }
    }
    if (blank(h.firma))
        add(QStringLiteral("- фирма"));
    if (blank(h.city))
        add(QStringLiteral("- град(село)"));
    if (blank(h.adres))
        add(QStringLiteral("- адрес"));
    if (blank(h.sastavil))
        add(QStringLiteral("- съставил"));
    const QString noBasis = QStringLiteral("- основание за неначисляване на данък");
    // An invoice with VAT needs a reason for charging none when the customer's VAT number doesn't
    // start with "BG", and that includes an empty number.
    if (docType == QStringLiteral("ДДС-ДФ") && !h.danNomer.trimmed().startsWith(bg) &&
        blank(h.basis))
        add(noBasis);
    if (docType == QStringLiteral("ФАКТУРА") && blank(h.basis))
        add(noBasis);
    if (note && blank(h.basis))
        add(QStringLiteral("- основание за известието"));
    if (!m.isEmpty())
        return QStringLiteral("Некоректни или липсващи данни:") + '\n' + m;
    // The line count is tested only once the header is complete, so this message never mixes with
    // the list of fields.
    if (lineCount == 0)
        return QStringLiteral("Не са въведени никакви позиции във фактурата!");
    return {};
}

// Copies a contractor into the header and returns the bank details separately. They come back even
// for cash payment, when the header's own bank fields are left as they were, so the caller still
// has them if the kind of payment changes.
KlientBank FillKlient(const KontrData &k, FacHeader *h, const QString &prefix)
{
    h->bulstat = k.bulstat;
    h->danNomer = k.dan;
    if (h->danNomer.isEmpty() && prefix == QLatin1String(kPrefixExport))
        h->danNomer = QString(15, '9');
    else if (!h->danNomer.isEmpty() && prefix == QStringLiteral("BG") &&
             StartsWithDigit(h->danNomer))
        h->danNomer = QStringLiteral("BG") + k.bulstat;
    h->city = k.city;
    h->firma = k.name;
    h->adres = k.adres;
    h->polucatel = k.mol;
    KlientBank b{IbanFromStored(k.bankSmet), k.bankCode, k.banka};
    if (h->payKind != QString::fromUtf8(kPayCash)) {
        h->bankSmet = b.smet;
        h->bankKod = b.code;
        h->banka = b.banka;
    }
    return b;
}

// ---------------------------------------------------------------- TFacDoc

TFacDoc::TFacDoc(db::Database &db, const QSqlDatabase &work, const FacParams &params)
    : mDb(db), mWork(work), mParams(params)
{
}

// Lines already in an existing table survive this call; ClearItems is what empties it.
bool TFacDoc::CreateFacItems()
{
    QSqlQuery q(mWork);
    if (!q.exec(QString::fromLatin1(kFacItemsDDL))) {
        mError = q.lastError().text();
        return false;
    }
    return true;
}

bool TFacDoc::ClearItems()
{
    QSqlQuery q(mWork);
    if (!q.exec(QStringLiteral("DELETE FROM FACITEMS"))) {
        mError = q.lastError().text();
        return false;
    }
    return true;
}

// Sorted by line number, which is also the order in which Save writes them. A failed query gives
// an empty list with the reason in mError.
QList<FacLine> TFacDoc::Lines() const
{
    QList<FacLine> out;
    QSqlQuery q(mWork);
    if (!q.exec(QStringLiteral("SELECT %1 FROM FACITEMS ORDER BY NRed").arg(kLineColumns))) {
        mError = q.lastError().text();
        return out;
    }
    while (q.next())
        out << LineFrom(q);
    return out;
}

int TFacDoc::LineCount() const
{
    QSqlQuery q(mWork);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM FACITEMS")) && q.next() ? q.value(0).toInt()
                                                                              : 0;
}

// MAX over an empty table is NULL, which reads as 0, so numbering by MaxNRed() + 1 starts at 1.
int TFacDoc::MaxNRed() const
{
    QSqlQuery q(mWork);
    return q.exec(QStringLiteral("SELECT MAX(NRed) FROM FacItems")) && q.next()
               ? q.value(0).toInt()
               : 0;
}

// Binds in the order of kLineColumns, one value per placeholder. Name and unit are cut to the
// widths of the table; a number already in use makes the insert fail.
bool TFacDoc::Insert(const FacLine &l)
{
    QSqlQuery q(mWork);
    q.prepare(QStringLiteral("INSERT INTO FACITEMS (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(kLineColumns));
    for (const QVariant &v :
         {QVariant(l.nred), QVariant(l.matCode), QVariant(l.matName.left(240)),
          QVariant(l.matMe.left(10)), QVariant(l.quant), QVariant(l.cena), QVariant(l.levaSt),
          QVariant(l.discount), QVariant(l.akciz), QVariant(l.dds), QVariant(l.total)})
        q.addBindValue(v);
    if (!q.exec()) {
        mError = q.lastError().text();
        return false;
    }
    return true;
}

// Writes a new or an edited line. oldNRed is the number the line had when it was last written, 0
// for a line not yet in the table.
bool TFacDoc::PostLine(const FacLine &line, int oldNRed)
{
    if (line.nred == 0) {
        mError = QStringLiteral("Моля въведете пореден номер на ред!");
        return false;
    }
    // The old row is found by its old number, since the number itself may have been edited: 3
    // changed to 7 deletes row 3 and inserts row 7. With the number unchanged, the insert would
    // hit the primary key if the old row were still there.
    if (oldNRed != 0) {
        QSqlQuery d(mWork);
        d.prepare(QStringLiteral("DELETE FROM FACITEMS WHERE NRed = ?"));
        d.addBindValue(oldNRed);
        if (!d.exec()) {
            mError = d.lastError().text();
            return false;
        }
    }
    return Insert(line);
}

bool TFacDoc::DeleteLine(int nred)
{
    QSqlQuery d(mWork);
    d.prepare(QStringLiteral("DELETE FROM FACITEMS WHERE NRed = ?"));
    d.addBindValue(nred);
    if (!d.exec()) {
        mError = d.lastError().text();
        return false;
    }
    return true;
}

// Each line is rounded before adding, so the sums agree with the rounded amounts line by line: two
// lines of 1.006 give 1.01 + 1.01 = 2.02, where rounding the plain sum would give 2.01. The sums
// of an empty table are NULL and read as 0.
FacSums TFacDoc::SumLines() const
{
    FacSums s;
    QSqlQuery q(mWork);
    // ROUND here is the program's own rounding (registered on the connection).
    if (q.exec(QStringLiteral("SELECT SUM(ROUND(LEVAST,2)), SUM(ROUND(DISCOUNT,2)), "
                              "SUM(ROUND(DDS,2)), SUM(ROUND(TOTAL,2)) FROM FACITEMS")) &&
        q.next()) {
        const int d = mParams.totalDec;
        s = {R(d, q.value(0).toDouble()), R(d, q.value(1).toDouble()), R(d, q.value(2).toDouble()),
             R(d, q.value(3).toDouble())};
    } else {
        mError = q.lastError().text();
    }
    return s;
}

// Reads back the header that Save wrote. It returns false with mError untouched when there is no
// such invoice, and h is changed only after the row is found. The remarks aren't part of this row;
// FillStockItems finds them among the lines.
bool TFacDoc::LoadStored(const QString &docNumb, FacHeader *h, QString *storedType) const
{
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  "SELECT FacNumb, DocType, KlMOL, Pasport, TipPay, KlBulstat, KlDan, KlOtg, "
                  "DostOtg, Klient, KlCity, KlAdres, KlBankSmet, KlBankCode, KlBanka, Polucatel, "
                  "Sestavil, MestoIzd, Palnomostno, DostBankSmet, DostBankCode, DostBanka "
                  "FROM FAKTURI WHERE FACNUMB = ?",
                  {docNumb})) {
        mError = mDb.lastError();
        return false;
    }
    if (!q.next())
        return false;
    auto v = [&q](int i) { return q.value(i).toString(); };
    const QString type = v(1);
    if (storedType)
        *storedType = type;
    // KlMOL holds the number and date of the earlier invoice on a note, so it is read only for
    // types other than the two invoices.
    if (type != QStringLiteral("ДДС-ДФ") && type != QStringLiteral("ФАКТУРА"))
        h->oldFakt = v(2);
    else
        h->danData = v(3);
    h->payKind = v(4);
    h->bulstat = v(5);
    h->danNomer = v(6);
    h->country = v(7);
    // An export always shows a rate of 0, whatever the stored column says.
    h->rateText = h->country == QString::fromUtf8(kExportCountry) ? QStringLiteral("0") : v(8);
    h->firma = v(9);
    h->city = v(10);
    h->adres = v(11);
    h->bankSmet = IbanFromStored(v(12));
    h->bankKod = v(13);
    h->banka = v(14);
    h->polucatel = v(15);
    h->sastavil = v(16);
    // MestoIzd carries the basis and Palnomostno the total as text; Save fills both the same way,
    // so the two methods must change together.
    h->basis = v(17);
    h->payText = v(18);
    h->dostBankSmet = IbanFromStored(v(19));
    h->dostBankKod = v(20);
    h->dostBanka = v(21);
    return true;
}

// Reads the stock rows of one entry, sorted by name or by code. The error pointer is written
// without a test, so it must not be null; an empty list can mean a failure or simply no rows.
QList<StockLine> ReadStockLines(const QSqlDatabase &work, const QString &table, int rowKey,
                                bool byName, QString *error)
{
    QList<StockLine> out;
    // The entry's own lines or the hand-over set's: never a name from elsewhere in the text.
    if (table != QLatin1String("EMAT") && table != QLatin1String("EMATP")) {
        *error = QStringLiteral("Непозната таблица на складовите редове: ") + table;
        return out;
    }
    QSqlQuery q(work);
    // A table name can't be a bound parameter, so it goes into the text, which is why only the two
    // names above are accepted.
    q.prepare(QStringLiteral("SELECT Mat, MatName, MatME, Quant, LevaSt, Discount, Akciz, DDS "
                             "FROM %1 WHERE AnalKey = ?\n")
                  .arg(table) +
              (byName ? QStringLiteral("ORDER BY MatName") : QStringLiteral("ORDER BY Mat")));
    q.addBindValue(rowKey);
    if (!q.exec()) {
        *error = q.lastError().text();
        return out;
    }
    while (q.next())
        out << StockLine{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble(),
                         q.value(6).toDouble(), q.value(7).toDouble()};
    return out;
}

// Looks up the name and unit a material had on a stored invoice or protocol. On false, name and me
// are left alone, so a caller can pass fields that already hold its fallback texts. It opens no
// read transaction itself; FillStockItems calls ensureRead beforehand.
bool StoredMatName(db::Database &db, StoredLines where, const QString &numb, const QString &mat,
                   QString *name, QString *me)
{
    QSqlQuery q = db.query();
    const char *sql = where == StoredLines::Invoice
                          ? "SELECT MATNAME, MATME FROM FAKSTOKI WHERE FACNUMB = ? AND MATCODE = ?"
                          : "SELECT MATNAME, MATME FROM PROTITEM WHERE PROTNUMB = ? AND MATCODE = ?";
    if (!db.exec(q, QString::fromLatin1(sql), {numb, mat}) || !q.next() ||
        q.value(0).toString().isEmpty())
        return false;
    *name = q.value(0).toString();
    *me = q.value(1).toString();
    return true;
}

QList<StockLine> TFacDoc::ReadEMat(int rowKey, bool byName) const
{
    return ReadStockLines(mWork, QStringLiteral("EMAT"), rowKey, byName, &mError);
}

// Refills FACITEMS in one of two ways and returns the rounded sum of the line totals. With
// takeOver the lines come from the stock rows, followed by the free lines of the stored invoice;
// without it the stored invoice is loaded as it is. The sum counts only lines that were really
// inserted.
double TFacDoc::FillStockItems(const QString &docNumb, const QList<StockLine> *takeOver,
                               QString *remarks)
{
    ClearItems();
    if (!db::ensureRead(mDb, &mError))
        return 0;
    const int dec = mParams.totalDec;
    double sum = 0;
    // Appends a stored row; a free line taken over with the stock lines gets the next number.
    auto append = [&](const QSqlQuery &q, bool keepCode, bool renumber) {
        FacLine l;
        // MaxNRed is read again for each row, so it sees the line inserted just before.
        l.nred = renumber ? MaxNRed() + 1 : q.value(2).toInt();
        // A renumbered free line drops its old code, because that code contains the old number;
        // Save makes a new one from the new number.
        l.matCode = keepCode ? q.value(1).toString() : QString();
        l.matName = q.value(3).toString();
        l.matMe = q.value(4).toString();
        l.quant = Num(q, 5, 6);
        l.cena = Num(q, 6, 6);
        l.levaSt = Num(q, 7, 4);
        l.discount = Num(q, 8, 4);
        l.akciz = Num(q, 9, 4);
        // For a company not registered for VAT the stored VAT is dropped, and the total is worked
        // out again without it instead of being read from TOTAL.
        l.dds = mParams.ddsReg ? Num(q, 10, 4) : 0;
        l.total = LineTotal(l, dec);
        if (Insert(l))
            sum += l.total;
    };
    const char *select = "SELECT FACNUMB, MATCODE, NRED, MATNAME, MATME, QUANT, CENA, LEVAST, "
                         "DISCOUNT, AKCIZ, DDSSUMA, TOTAL FROM FAKSTOKI WHERE FACNUMB = ? ";
    if (takeOver) {
        QList<FacLine> lines;
        for (const StockLine &s : *takeOver) {
            // Rows with the same material code merge into one line, placed and numbered by the
            // code's first appearance.
            auto it = std::find_if(lines.begin(), lines.end(),
                                   [&](const FacLine &l) { return l.matCode == s.mat; });
            if (it == lines.end()) {
                FacLine l;
                l.nred = int(lines.size()) + 1;
                l.matCode = s.mat;
                l.matName = s.matName;
                l.matMe = s.matMe;
                // The name and unit on the stored invoice win over those of the stock row, so
                // texts saved with the invoice survive a new takeover.
                StoredMatName(mDb, StoredLines::Invoice, docNumb, s.mat, &l.matName, &l.matMe);
                lines << l;
                // The append may move the list's storage, so the iterator is taken afresh.
                it = lines.end() - 1;
            }
            // Rounding after every addition keeps small errors of the doubles from building up
            // over many rows.
            it->quant = R(3, it->quant + s.quant);
            it->levaSt = R(dec, it->levaSt + s.levaSt);
            it->discount = R(dec, it->discount + s.discount);
            it->akciz = R(dec, it->akciz + s.akciz);
            it->dds = R(dec, it->dds + s.dds);
            it->total = R(dec, it->total + R(dec, s.levaSt - s.discount + s.akciz + s.dds));
            // The price is the average over the merged rows: 2 pieces worth 10.00 and 3 worth
            // 18.00 give 28.00 / 5 = 5.60. A zero quantity or value gives price 0.
            it->cena = it->quant != 0 && it->levaSt != 0
                           ? R(mParams.cenaDec, it->levaSt / it->quant)
                           : 0;
        }
        for (const FacLine &l : lines)
            if (Insert(l))
                sum += l.total;
        // Free lines have no stock row behind them; they are known by the "WRED" code Save gave
        // them. With three merged lines, the first free line becomes number 4.
        QSqlQuery q = mDb.query();
        if (mDb.exec(q, QString::fromLatin1(select) +
                            "AND MATCODE STARTING WITH 'WRED' ORDER BY NRED", {docNumb}))
            while (q.next())
                append(q, false, true);
        return R(dec, sum);
    }
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QString::fromLatin1(select) + "ORDER BY NRED", {docNumb})) {
        mError = mDb.lastError();
        return 0;
    }
    while (q.next()) {
        // The remarks are stored as a line with a code of their own; they go back to the caller
        // and never into the grid.
        if (q.value(1).toString() == QStringLiteral("REMARKS")) {
            if (remarks)
                *remarks = q.value(3).toString();
            continue;
        }
        append(q, true, false);
    }
    return R(dec, sum);
}

// Adds the lines of another invoice below the present ones and returns the sum added. Amounts are
// taken as stored, without new arithmetic, and no code is copied, so Save treats them as free
// lines. The limit on NRED keeps that invoice's remarks out.
double TFacDoc::CopyFrom(const QString &facNumb)
{
    if (!db::ensureRead(mDb, &mError))
        return 0;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  "SELECT MATNAME, MATME, QUANT, CENA, LEVAST, DISCOUNT, AKCIZ, DDSSUMA, TOTAL "
                  "FROM FAKSTOKI WHERE FACNUMB = ? AND NRED < 32000 ORDER BY NRED",
                  {facNumb})) {
        mError = mDb.lastError();
        return 0;
    }
    double added = 0;
    int next = MaxNRed();
    while (q.next()) {
        FacLine l;
        l.nred = ++next;
        l.matName = q.value(0).toString();
        l.matMe = q.value(1).toString();
        l.quant = Num(q, 2, 6);
        l.cena = Num(q, 3, 6);
        l.levaSt = Num(q, 4, 4);
        l.discount = Num(q, 5, 4);
        l.akciz = Num(q, 6, 4);
        l.dds = Num(q, 7, 4);
        l.total = Num(q, 8, 4);
        if (Insert(l))
            added += l.total;
    }
    return R(mParams.totalDec, added);
}

// Finds a contractor by one of three columns; the column name comes from the enum, and only the
// value is bound. If several contractors share a number, the one with the lowest code is taken. No
// match and a failed query both give none, but only the failure sets error. A record with an empty
// name counts as no match.
std::optional<KontrData> ReadKontrBy(db::Database &db, KontrBy by, const QString &value,
                                     QString *error)
{
    if (!db::ensureRead(db, error))
        return std::nullopt;
    const char *column = by == KontrBy::Code      ? "KONT_CODE"
                         : by == KontrBy::Bulstat ? "KONT_BULSTAT"
                                                  : "KONT_DAN";
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("SELECT KONT_CODE, KONT_DAN, KONT_BULSTAT, KONT_NAME, KONT_CITY, "
                                "KONT_ADRES, KONT_MOL, KONT_BANKA, KONT_BANKSMET, KONT_BANKCODE "
                                "FROM KONTR WHERE %1 = ? ORDER BY KONT_CODE")
                     .arg(QLatin1String(column)),
                 {value})) {
        *error = db.lastError();
        return std::nullopt;
    }
    if (!q.next() || q.value(3).toString().isEmpty())
        return std::nullopt;
    auto v = [&q](int i) { return q.value(i).toString(); };
    // Filled by position: the order of the SELECT must stay that of KontrData's fields.
    return KontrData{v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9)};
}

std::optional<KontrData> TFacDoc::ReadKontr(const QString &code) const
{
    return ReadKontrBy(mDb, KontrBy::Code, code, &mError);
}

std::optional<KontrData> TFacDoc::ReadKontrByBulstat(const QString &bulstat) const
{
    return ReadKontrBy(mDb, KontrBy::Bulstat, bulstat, &mError);
}

// Lists the company's banks as pairs of name and details, the details being account and bank code
// joined after Pad to 30 and 20. Accounts that are empty are left out.
QList<QPair<QString, QString>> TFacDoc::SupplierBanks() const
{
    QList<QPair<QString, QString>> out;
    if (!db::ensureRead(mDb, &mError))
        return out;
    QSqlQuery t = mDb.query();
    // RDB$RELATIONS is Firebird's catalogue of tables; asking it first avoids an error in a
    // database without a BANK table.
    bool hasBank = mDb.exec(t, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
                            {QStringLiteral("BANK")}) &&
                   t.next() && t.value(0).toInt() > 0;
    if (hasBank) {
        QSqlQuery q = mDb.query();
        if (mDb.exec(q, "SELECT BANKA, SMETKA, BANKCODE FROM BANK ORDER BY NOMER"))
            while (q.next())
                if (!q.value(1).toString().isEmpty())
                    out.append({q.value(0).toString(),
                                mirt::Pad(q.value(1).toString(), 30) +
                                    mirt::Pad(q.value(2).toString(), 20)});
    }
    // With no usable row in BANK, the single bank from the company's parameters serves instead.
    if (out.isEmpty() && !mParams.sysBankName.isEmpty())
        out.append({mParams.sysBankName,
                    mirt::Pad(mParams.sysBankSmet, 30) + mirt::Pad(mParams.sysBankCode, 20)});
    return out;
}

// Updates the contractor's record from the invoice header. It neither opens nor commits a
// transaction: UpdateKontr and Save call it under their own guard. Without a contractor code there
// is nothing to update, which counts as success.
bool TFacDoc::WriteKontr(const QString &kontrCode, const FacHeader &h)
{
    if (kontrCode.isEmpty())
        return true;
    QSqlQuery q = mDb.query();
    // Cut to the register's column sizes: the invoice's fields are wider than KONTR's.
    QVariantList v{Cut(h.danNomer, 20), Cut(h.bulstat, 20), Cut(h.firma, 50), Cut(h.city, 40),
                   Cut(h.adres, 60), Cut(mirt::UpCaseStr(h.firma), 50)};
    QString sql = QStringLiteral("UPDATE KONTR SET KONT_DAN = ?, KONT_BULSTAT = ?, KONT_NAME = ?, "
                                 "KONT_CITY = ?, KONT_ADRES = ?, KONTNAME = ?");
    // A cash invoice doesn't touch the bank columns, so the account kept in the register isn't
    // overwritten with what a cash header holds.
    if (h.payKind != QString::fromUtf8(kPayCash)) {
        sql += QStringLiteral(", KONT_BANKA = ?, KONT_BANKSMET = ?, KONT_BANKCODE = ?");
        v << Cut(h.banka, 30) << Cut(IbanToStored(h.bankSmet), 34) << Cut(h.bankKod, 20);
    }
    sql += QStringLiteral(" WHERE KONT_CODE = ?");
    // The code is added last because its placeholder stands last, after the optional bank columns.
    v << kontrCode;
    if (!mDb.exec(q, sql, v)) {
        mError = mDb.lastError();
        return false;
    }
    return true;
}

// The contractor's record alone, with a guard of its own; Save calls WriteKontr directly so that
// the record is committed together with the invoice.
bool TFacDoc::UpdateKontr(const QString &kontrCode, const FacHeader &h)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        mError = g.lastError();
        return false;
    }
    if (!WriteKontr(kontrCode, h))
        return false;
    if (!g.commit()) {
        mError = g.lastError();
        return false;
    }
    return true;
}

// Writes contractor, header, lines and remarks, with a single commit at the end; every earlier
// return leaves without committing. sumsOut is set only after the commit succeeds.
bool TFacDoc::Save(const QString &docType, const QString &docNumb, const QString &docDate,
                   const QString &kontrCode, const FacHeader &h, FacSums *sumsOut)
{
    const QList<FacLine> lines = Lines();
    const FacSums sums = SumLines();
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        mError = g.lastError();
        return false;
    }
    if (!WriteKontr(kontrCode, h))
        return false;
    QSqlQuery del = mDb.query();
    // The stored lines are removed first, because writing the present ones wouldn't get rid of
    // lines since deleted from the grid or renumbered.
    if (!mDb.exec(del, "DELETE FROM FAKSTOKI WHERE FACNUMB = ?", {docNumb})) {
        mError = mDb.lastError();
        return false;
    }
    const bool reg = mParams.ddsReg;
    db::StoredProc fak(mDb, QStringLiteral("UPDATE_FAK"));
    // Some columns hold something other than their name says: KLMOL the earlier invoice of a note,
    // PALNOMOSTNO the total as text, MESTOIZD the basis, KLOTG and DOSTOTG the country and rate.
    // LoadStored reads them back in the same sense. Country and rate stay empty for a company not
    // registered for VAT.
    const QList<QPair<const char *, QVariant>> params{
        {"FACNUMB", docNumb},
        {"FACDATE", docDate},
        {"DOCTYPE", docType},
        {"KLIENT", h.firma},
        {"KLDAN", h.danNomer},
        {"KLBULSTAT", h.bulstat},
        {"KLCITY", h.city},
        {"KLADRES", h.adres},
        {"KLMOL", IsNoteType(docType) ? h.oldFakt : QString()},
        {"KLBANKSMET", IbanToStored(h.bankSmet)},
        {"KLBANKCODE", h.bankKod},
        {"KLBANKA", h.banka},
        {"DOSTAV", mParams.sysName},
        {"DOSTDAN", mParams.ddsNomer},
        {"DOSTBULSTAT", mParams.sysBulstat},
        {"DOSTCITY", mParams.sysCity},
        {"DOSTADRES", mParams.sysAdr},
        {"DOSTMOL", mParams.sysMol},
        {"DOSTBANKSMET", IbanToStored(h.dostBankSmet)},
        {"DOSTBANKCODE", h.dostBankKod},
        {"DOSTBANKA", h.dostBanka},
        {"TIPPAY", h.payKind},
        {"POLUCATEL", h.polucatel},
        {"PASPORT", h.danData},
        {"SESTAVIL", h.sastavil},
        {"PALNOMOSTNO", MoneyLv(sums.total)},
        {"MESTOIZD", h.basis},
        {"SUMA", sums.suma},
        {"DISCOUNT", sums.discount},
        {"DDSSUMA", sums.dds},
        {"KLOTG", reg ? h.country : QString()},
        {"DOSTOTG", reg ? h.rateText : QString()},
    };
    for (const auto &p : params)
        fak.setParam(QLatin1String(p.first), p.second);
    if (!fak.ExecProc()) {
        mError = fak.lastError();
        return false;
    }
    db::StoredProc line(mDb, QStringLiteral("UPDATE_FAKSTOKI"));
    // One procedure object serves all lines, so its parameters are cleared before each use.
    auto writeLine = [&](const FacLine &l, const QString &matCode) {
        line.clear();
        line.setParam("FACNUMB", docNumb);
        line.setParam("MATCODE", matCode);
        line.setParam("NRED", l.nred);
        line.setParam("MATNAME", l.matName);
        line.setParam("MATME", l.matMe);
        line.setParam("QUANT", l.quant);
        line.setParam("CENA", l.cena);
        line.setParam("LEVAST", l.levaSt);
        line.setParam("DISCOUNT", l.discount);
        line.setParam("AKCIZ", l.akciz);
        line.setParam("DDSSUMA", l.dds);
        line.setParam("TOTAL", l.total);
        if (!line.ExecProc()) {
            mError = line.lastError();
            return false;
        }
        return true;
    };
    for (const FacLine &l : lines)
        if (!writeLine(l, l.matCode.isEmpty() ? QStringLiteral("WRED") + QString::number(l.nred)
                                              : l.matCode))
            return false;
    // The remarks are written even when empty, as a last row with the number kRemarksNRed and the
    // code REMARKS, by which FillStockItems picks them out.
    FacLine rem;
    rem.nred = kRemarksNRed;
    rem.matName = h.remarks;
    rem.matMe = QStringLiteral("0");
    if (!writeLine(rem, QStringLiteral("REMARKS")))
        return false;
    if (!g.commit()) {
        mError = g.lastError();
        return false;
    }
    if (sumsOut)
        *sumsOut = sums;
    return true;
}

// The inner block ends the guard's life before the work table is emptied. The lines on screen are
// cleared only after the deletion is committed, so a failure leaves them in place.
bool TFacDoc::DeleteInvoice(const QString &docNumb)
{
    {
        db::WriteGuard g(mDb.IBTrans());
        QSqlQuery q = mDb.query();
        if (!g.ok() || !mDb.exec(q, "DELETE FROM FAKTURI WHERE FACNUMB = ?", {docNumb})) {
            mError = QStringLiteral("Грешка ") + (g.ok() ? mDb.lastError() : g.lastError()) + '\n' +
                     QStringLiteral("при опит за изтриване на фактура: ") + docNumb;
            return false;
        }
        if (!g.commit()) {
            mError = QStringLiteral("Грешка ") + g.lastError() + '\n' +
                     QStringLiteral("при опит за изтриване на фактура: ") + docNumb;
            return false;
        }
    }
    return ClearItems();
}

// Lists the stored invoices for the chooser, with the date already as text. An unknown or empty
// order field falls back to customer, type and number.
QList<QStringList> TFacDoc::StoredInvoices(const QString &orderField) const
{
    if (!db::ensureRead(mDb, &mError))
        return {};
    static const QStringList kOrder{"KLIENT", "DOCTYPE", "FACNUMB", "FACDATE"};
    // The order is one of the chooser's columns, never free text.
    const QString order = kOrder.contains(orderField) ? orderField
                                                      : QStringLiteral("KLIENT, DOCTYPE, FACNUMB");
    QList<QStringList> out;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT KLIENT, DOCTYPE, FACNUMB, FACDATE FROM FAKTURI\n"
                                    "\nORDER BY ") +
                         order)) {
        mError = mDb.lastError();
        return out;
    }
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toDate().toString(QStringLiteral("dd.MM.yyyy"))};
    return out;
}

} // namespace mirt::docs
