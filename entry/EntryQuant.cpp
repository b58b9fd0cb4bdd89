/*
 * Recalculates currency and stock lines after a column changes, reads rates, registers, holdings
 * and sales from the main database, and writes the lines to a work table. The recalculation
 * functions are free functions that change the line they are given and take decimals and switches
 * from the caller's calc struct, so they touch no database. QuantDb keeps only a database
 * reference and answers a failed read with an empty result or zero. QuantSubDoc joins the two for
 * the sub-forms: it owns a QuantDb, keeps the last work-table error in mError, and finds its rows
 * by WKey or by AnalKey, which holds RowKey.
 */
#include "EntryQuant.h"

#include "Database.h"
#include "EntryDb.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::entry {

using mirt::RealRound;

// ---- Calculations --------------------------------------------------------------------------

double ValBNB(const ValLine &l, int totalDec)
{
    // The rate is quoted per valME units, and 0 units counts as 1 to avoid dividing by zero.
    // Quantity 200 at 1.5 per 100 units gives 3.00.
    const int me = l.valME == 0 ? 1 : l.valME;
    return RealRound(totalDec, l.quant * l.bnbKurs / me);
}

double ValDiff(const ValLine &l, int totalDec)
{
    // The bank value is rounded before the subtraction, so the difference agrees with the
    // displayed value: 3.00 against a suma of 2.90 gives 0.10.
    return RealRound(totalDec, ValBNB(l, totalDec) - l.suma);
}

double ValPrintDiff(const ValLine &l)
{
    const int me = l.valME == 0 ? 1 : l.valME;
    return RealRound(2, l.suma - RealRound(2, l.quant * l.bnbKurs / me));
}

// Treats the column just left as the given value and derives the others from it. Quantity and rate
// lead to suma, while suma leads back to the rate. Other columns change nothing except a zero
// valME, which becomes 1.
void RecalcVal(ValLine &l, int col, const ValCalc &c)
{
    if (l.valME == 0)
        l.valME = 1;
    // On a credit cash row the write-off value dostSt has to follow the line value, so both are
    // set together.
    auto suma = [&] {
        l.suma = RealRound(c.totalDec, l.kurs * l.quant / l.valME);
        if (c.creditCash)
            l.dostSt = l.suma;
    };
    switch (col) {
    case VcQuant:
        l.quant = RealRound(c.valDec, l.quant);
        suma();
        break;
    case VcKurs:
        // Without a currency or a quantity there is nothing to value, so the typed rate stays as
        // it is, unrounded, and suma is kept.
        if (!NoBlanks(l.val).isEmpty() && l.quant != 0) {
            l.kurs = RealRound(6, l.kurs);
            suma();
        }
        break;
    case VcSuma:
        // The typed suma is kept and the rate absorbs the rounding: 10 for 3 units at valME 1
        // gives 3.333333. Zero quantity is skipped because it is the divisor.
        if (l.quant != 0)
            l.kurs = RealRound(6, l.valME * l.suma / l.quant);
        break;
    default:
        break;
    }
}

// Works like RecalcVal, with a longer chain: currency price and rate give the price, price and
// quantity give the value, and the value gives discount and then VAT. Each case enters the chain
// at the edited column and must not overwrite what was typed there. Columns without a case leave
// the line unchanged.
void RecalcMat(MatLine &l, int col, const MatCalc &c)
{
    const int me = c.valME == 0 ? 1 : c.valME;
    const bool hasVal = !NoBlanks(l.val).isEmpty();
    // On a credit stock row the write-off value mirrors levaSt; on other rows dostSt is left
    // alone.
    auto dostSt = [&] {
        if (c.creditStock)
            l.dostSt = l.levaSt;
    };
    // VAT is charged on the value after discount, so discount must be current before this runs:
    // (100 - 10) at 20% gives 18. Without ddsReg it is forced to 0.
    auto vat = [&] {
        l.dds = c.ddsReg ? RealRound(c.totalDec, (l.levaSt - l.discount) * l.ddsProc / 100) : 0;
    };
    // The percentage is the source here, so a change of value recomputes the discount amount and
    // then the VAT that depends on it.
    auto discountAndVat = [&] {
        l.discount = RealRound(c.totalDec, l.levaSt * l.discountProc / 100);
        vat();
    };
    // The price is rounded before it is multiplied, so levaSt equals the shown price times
    // quantity. With 2 decimals, 1.25 at rate 1.95583 gives 2.44, and 100 units give 244.00 rather
    // than 244.48.
    auto fromValCena = [&] {
        l.valSt = RealRound(c.valDec, l.valCena * l.quant);
        l.cena = RealRound(c.cenaDec, l.kurs * l.valCena / me);
        l.levaSt = RealRound(c.totalDec, l.cena * l.quant);
        dostSt();
        discountAndVat();
    };
    switch (col) {
    case McQuant:
        l.quant = RealRound(c.quantDec, l.quant);
        l.valSt = RealRound(c.valDec, l.valCena * l.quant);
        l.levaSt = RealRound(c.totalDec, l.cena * l.quant);
        dostSt();
        discountAndVat();
        break;
    case McValCena:
        if (hasVal && l.kurs != 0) {
            l.valCena = RealRound(c.valDec, l.valCena);
            fromValCena();
        }
        break;
    case McKurs:
        if (hasVal && l.valCena != 0) {
            l.kurs = RealRound(6, l.kurs);
            fromValCena();
        }
        break;
    case McCena:
        if (l.quant != 0) {
            // A typed price must agree with the currency side. The test guarantees that the
            // divisor used below is not zero: with no currency price it is derived from the rate,
            // otherwise the rate gives way. Price 3 with currency price 2 and me 1 gives rate 1.5.
            if (hasVal && (l.kurs != 0 || l.valCena != 0)) {
                if (l.valCena == 0)
                    l.valCena = RealRound(c.valDec, l.cena * me / l.kurs);
                else
                    l.kurs = RealRound(6, me * l.cena / l.valCena);
            }
            l.levaSt = RealRound(c.totalDec, l.cena * l.quant);
            dostSt();
            discountAndVat();
        }
        break;
    case McLevaSt:
        if (l.quant != 0) {
            // The typed value stays and the price is derived from it. Value 10 for 3 units gives
            // price 3.33, and levaSt is not recomputed, as that would turn it into 9.99.
            l.cena = RealRound(c.cenaDec, l.levaSt / l.quant);
            if (hasVal && (l.kurs != 0 || l.valCena != 0)) {
                if (l.valCena == 0) {
                    l.valCena = RealRound(c.valDec, l.cena * me / l.kurs);
                    l.valSt = RealRound(c.valDec, l.valCena * l.quant);
                } else {
                    l.kurs = RealRound(6, me * l.cena / l.valCena);
                }
            }
            discountAndVat();
        }
        break;
    case McDiscountProc:
        discountAndVat();
        break;
    case McDiscount:
        // The typed amount stays and the percentage is derived, so this calls vat() directly;
        // discountAndVat() would recompute the amount from the rounded percentage. A zero value is
        // skipped as the divisor.
        if (l.levaSt != 0) {
            l.discountProc = RealRound(c.totalDec, l.discount / l.levaSt * 100);
            vat();
        }
        break;
    // Both columns end in the same computation, so an amount typed into the VAT column is replaced
    // by the one from the percentage.
    case McDDSProc:
    case McDDS:
        vat();
        break;
    default:
        break;
    }
}

double MatTotal(const MatLine &l, int totalDec)
{
    // For example, value 100, discount 10, excise 5 and VAT 18 give 113.
    return RealRound(totalDec, l.levaSt - l.discount + l.akciz + l.dds);
}

double ValWriteOffRate(int method, double holdQuant, double holdValue, double fixing)
{
    // The average needs both a quantity and a value: 195.58 for 100 units gives 1.9558. If either
    // is zero the rate is 0, which also avoids the division.
    if (method == 1)
        return holdQuant != 0 && holdValue != 0 ? RealRound(6, holdValue / holdQuant) : 0;
    if (method == 2)
        return RealRound(6, fixing);
    return 0;
}

double MatWriteOffPrice(int method, double holdQuant, double holdValue, int cenaDec)
{
    if (method == 1 && holdQuant != 0 && holdValue != 0)
        return RealRound(cenaDec, holdValue / holdQuant);
    return 0;
}

int QuantDecOfKind(int kind)
{
    return SysQuantDec(kind, 0);
}

// A kind outside 1 to 7 gives method 0, for which both write-off functions above return 0.
int MetodOfKind(int kind)
{
    switch (kind) {
    case 1: return SysValMetod;
    case 2: return SysMatMetod;
    case 3: return SysProdMetod;
    case 4: return SysStokiMetod;
    case 5: return SysAmbalMetod;
    case 6: return SysMladiMetod;
    case 7: return SysUgoMetod;
    default: return 0;
    }
}

QString StockKindName(int kind)
{
    static const char *const names[] = {"Материали", "Продукция",     "Стоки",
                                        "Амбалаж",   "Млади животни", "Животни за угояване"};
    // The range check guards the array index, since the names start at kind 2. Other kinds,
    // currency among them, give an empty string.
    return kind >= 2 && kind <= 7 ? QString::fromUtf8(names[kind - 2]) : QString();
}

QString NoBlanks(const QString &s)
{
    QString r = s;
    r.remove(' ');
    return r;
}

// Only alignment "R" changes the code: "12" with length 5 becomes three blanks and "12". A code
// already longer than the length is not cut.
QString PadCode(const QString &code, const QString &align, int len)
{
    if (align != QStringLiteral("R"))
        return code;
    const QString c = NoBlanks(code);
    return c.size() < len ? QString(len - c.size(), ' ') + c : c;
}

// The key starts with the kind less one, followed by the code without blanks, so padded and
// unpadded codes give the same key: kind 4 with " 12" gives "312".
QString MatKeyOf(int kind, const QString &code)
{
    return QString::number(kind - 1) + NoBlanks(code);
}

QString NumberFormat(int dec)
{
    return dec < 1 ? QStringLiteral("#####0") : QStringLiteral("#####0.") + QString(dec, '0');
}

// On text that is no number *value keeps its old content, so callers must check the result. "1,5"
// reads as 1.5, but "1,234.5" is refused because it ends up with two points.
bool ReadNumber(const QString &text, double *value)
{
    QString t = text.trimmed();
    t.replace(',', '.');
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        *value = v;
    return ok;
}

// ---- Reads of the main database ------------------------------------------------------------

bool QuantDb::Begin()
{
    // The read queries below call this first and return their empty result when it fails.
    return db::ensureRead(mDb);
}

std::optional<ValReg> QuantDb::Val(const QString &code)
{
    const QString c = NoBlanks(code);
    if (c.isEmpty() || !Begin())
        return std::nullopt;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT VAL_NAME, VAL_ME, VAL_BNB FROM VAL WHERE VAL_CODE=?", {c}) || !q.next())
        return std::nullopt;
    ValReg r;
    r.name = q.value(0).toString();
    // A NULL here reads as 0 units, which the line calculations treat as 1.
    r.me = q.value(1).toInt();
    r.bnb = q.value(2).toDouble();
    return r;
}

double QuantDb::Fixing(const QDate &date, const QString &code)
{
    if (!date.isValid() || !Begin())
        return 0;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT VALK_BNBKURS FROM VKURS WHERE VALK_DATA=? AND VALK_VAL=?",
                 {date, NoBlanks(code)}) &&
        q.next())
        return q.value(0).toDouble();
    return 0;
}

double QuantDb::ReturnVKurs(const QDate &date, const QString &code)
{
    // The test follows the rounding, so a fixing that rounds to zero at 6 decimals counts as none
    // and the register's rate is used. With neither, the result is 0.
    const double f = RealRound(6, Fixing(date, code));
    if (f != 0)
        return f;
    if (std::optional<ValReg> v = Val(code))
        return RealRound(6, v->bnb);
    return 0;
}

// ReadMat takes the columns by position, so their order here must match its indexes. The trailing
// blank separates the WHERE that callers append.
static const char *const kMatFields =
    "SELECT MAT_CODE, MAT_NAME, MAT_ME, MAT_VAL, MAT_CENA, MAT_DDSPROC, MAT_AKCIZSUMA FROM MAT ";

// The query must already stand on a row. The currency is trimmed so that a blank-padded field
// compares as empty.
static MatReg ReadMat(const QSqlQuery &q)
{
    MatReg m;
    m.code = q.value(0).toString();
    m.name = q.value(1).toString();
    m.me = q.value(2).toString();
    m.val = q.value(3).toString().trimmed();
    m.cena = q.value(4).toDouble();
    m.ddsProc = q.value(5).toDouble();
    m.akciz = q.value(6).toDouble();
    return m;
}

std::optional<MatReg> QuantDb::MatByKey(const QString &matKey)
{
    if (!Begin())
        return std::nullopt;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QString::fromLatin1(kMatFields) + "WHERE MAT_KEY=?", {matKey}) || !q.next())
        return std::nullopt;
    return ReadMat(q);
}

// The code is bound as passed, with its blanks, so it must have the form in which it is stored,
// unlike in MatByKey, where the key has none.
std::optional<MatReg> QuantDb::MatByCode(int vid, const QString &code)
{
    if (code.isEmpty() || !Begin())
        return std::nullopt;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QString::fromLatin1(kMatFields) + "WHERE MAT_VID=? AND MAT_CODE=?",
                  {vid, code}) ||
        !q.next())
        return std::nullopt;
    return ReadMat(q);
}

void QuantDb::CurrVal(int year, int month, int linkKey, const QString &code, double *q,
                      double *v)
{
    *q = *v = 0;
    if (!Begin())
        return;
    QSqlQuery s = mDb.query();
    if (mDb.exec(s,
                 "SELECT VNAL_SALQ + VNAL_PRIHQ - VNAL_RAZHQ, VNAL_SALS + VNAL_PRIHS - VNAL_RAZHS "
                 "FROM VNAL WHERE VNAL_YEAR=? AND VNAL_MESEC=? AND VNAL_ANALKEY=? AND VNAL_VAL=?",
                 {year, month, linkKey, NoBlanks(code)}) &&
        s.next()) {
        *q = s.value(0).toDouble();
        *v = s.value(1).toDouble();
    }
}

// Clears both results first, so a failed read looks like no holdings. When stockAccount is false,
// linkKey is ignored and the holdings are summed over the accounts starting with 3.
void QuantDb::CurrMat(int year, int month, int linkKey, bool stockAccount, const QString &matKey,
                      double *q, double *v)
{
    *q = *v = 0;
    if (!Begin())
        return;
    QSqlQuery s = mDb.query();
    const bool ok =
        stockAccount
            ? mDb.exec(s,
                       "SELECT MNAL_SALQ + MNAL_PRIHQ - MNAL_RAZHQ, MNAL_SALS + MNAL_PRIHS - MNAL_RAZHS "
                       "FROM MNAL WHERE MNAL_YEAR=? AND MNAL_MESEC=? AND MNAL_ANALKEY=? AND MNAL_MAT=?",
                       {year, month, linkKey, matKey})
            : mDb.exec(s,
                       "SELECT SUM(MNAL_SALQ + MNAL_PRIHQ - MNAL_RAZHQ), "
                       "SUM(MNAL_SALS + MNAL_PRIHS - MNAL_RAZHS) FROM MNAL "
                       "JOIN LINK ON LINK.ANAL_KEY = MNAL_ANALKEY WHERE LINK.SMETKA LIKE '3%' "
                       "AND MNAL_YEAR=? AND MNAL_MESEC=? AND MNAL_MAT=?",
                       {year, month, matKey});
    // The SUM form returns a row even when nothing matches; its NULLs read as 0.
    if (ok && s.next()) {
        *q = s.value(0).toDouble();
        *v = s.value(1).toDouble();
    }
}

int QuantDb::LinkKey(const QString &smetka, const std::array<QString, 6> &codes)
{
    if (!Begin())
        return 0;
    QSqlQuery q = mDb.query();
    // The bound order is the account and then its six codes, matching the seven placeholders.
    QVariantList v{smetka};
    for (const QString &c : codes)
        v << c;
    return mDb.exec(q, "SELECT ANALKEY FROM GET_LINKKEY(?, ?, ?, ?, ?, ?, ?)", v) && q.next()
               ? q.value(0).toInt()
               : 0;
}

double QuantDb::WriteOffPrice(int year, int month, const QString &smetka,
                              const std::array<QString, 6> &codes, int kind, const QString &mat,
                              double *holdQuant, double *holdValue)
{
    double q = 0, v = 0;
    CurrMat(year, month, LinkKey(smetka, codes), smetka.startsWith('3'), MatKeyOf(kind, mat), &q,
            &v);
    // Rounding before the division keeps tiny remainders from producing a price: a quantity of
    // 0.0004 at 3 decimals becomes 0 and so does the price. The holdings handed back are these
    // rounded figures.
    q = RealRound(QuantDecOfKind(kind), q);
    v = RealRound(SysTotalDec, v);
    if (holdQuant)
        *holdQuant = q;
    if (holdValue)
        *holdValue = v;
    return q != 0 && v != 0 ? RealRound(SysCenaDec, v / q) : 0;
}

QList<SoldQuant> QuantDb::Sales(int year, int month, int linkKey, bool writtenOff)
{
    QList<SoldQuant> r;
    if (!Begin())
        return r;
    QSqlQuery s = mDb.query();
    // Write-offs are entries that debit an account starting with 7 and credit one starting with 3;
    // sales need only the credit side on 7. Both use the same query, so the two lists can be
    // compared by material code.
    const QString cond = writtenOff
                             ? QStringLiteral("CONT_DTSMET LIKE '7%' AND CONT_KTSMET LIKE '3%'")
                             : QStringLiteral("CONT_KTSMET LIKE '7%'");
    if (!mDb.exec(s,
                  "SELECT MAT_CODE, SUM(MDOC_QUANT) FROM MDOC "
                  "JOIN CONT ON CONT_KEY = MDOC_CONTKEY JOIN MAT ON MAT_KEY = MDOC_MAT "
                  "WHERE MDOC_YEAR=? AND MDOC_MESEC=? AND MDOC_ANALKEY=? AND MDOC_TIPKONT=2 AND " +
                      cond + " GROUP BY MAT_CODE ORDER BY MAT_CODE",
                  {year, month, linkKey}))
        return r;
    while (s.next())
        r.append({s.value(0).toString(), s.value(1).toDouble()});
    return r;
}

bool QuantDb::SetUseVal(bool on, QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    QSqlQuery q = mDb.query();
    // Success means that both the update and the commit went through, so the caller may change its
    // own flag after true. The error text is filled only when a pointer is given.
    if (!mDb.exec(q, on ? "UPDATE SYSPAREX SET UseVal=1" : "UPDATE SYSPAREX SET UseVal=0") ||
        !g.commit()) {
        if (error)
            *error = mDb.lastError();
        return false;
    }
    return true;
}

// ---- Base of the engines -------------------------------------------------------------------

QuantSubDoc::QuantSubDoc(db::Database &db, const QSqlDatabase &work, const QString &table)
    : mQ(db), mWork(work), mTable(table)
{
}

void QuantSubDoc::SetIndicator(double holding, bool red)
{
    // The holding is shown with the decimals of the current QuantSet, so that must be set before
    // the call.
    NalQuant = mirt::Trim(mirt::RealToStr(20, QuantDecOfKind(QuantSet), true, holding));
    NalColor = red ? NalColour::Red : NalColour::Blue;
}

// Fields and values must have the same length and order, because values are bound by position. The
// field names go into the SQL text as they are, so they must be column names of the work table.
bool QuantSubDoc::WriteLine(qint64 &wkey, const QStringList &fields, const QVariantList &values)
{
    QSqlQuery q(mWork);
    QString sql;
    if (wkey == 0) {
        sql = "INSERT INTO " + mTable + " (" + fields.join(',') + ") VALUES (" +
              QStringList(fields.size(), QStringLiteral("?")).join(',') + ")";
    } else {
        QStringList sets;
        for (const QString &f : fields)
            sets << f + "=?";
        sql = "UPDATE " + mTable + " SET " + sets.join(',') + " WHERE WKey=?";
    }
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    // The key is bound last because its placeholder stands in the WHERE, after those of the SET
    // list.
    if (wkey != 0)
        q.addBindValue(wkey);
    if (!q.exec()) {
        mError = q.lastError().text();
        return false;
    }
    // Storing the new key makes the next write of this line an UPDATE instead of a second INSERT.
    // After a failed insert it stays 0, so a retry inserts again.
    if (wkey == 0)
        wkey = q.lastInsertId().toLongLong();
    return true;
}

bool QuantSubDoc::DeleteLine(qint64 wkey)
{
    // A line with key 0 was never stored, so there is nothing to delete and that counts as
    // success.
    if (wkey == 0)
        return true;
    QSqlQuery q(mWork);
    q.prepare("DELETE FROM " + mTable + " WHERE WKey=?");
    q.addBindValue(wkey);
    if (!q.exec()) {
        mError = q.lastError().text();
        return false;
    }
    return true;
}

// Deletes by RowKey in the work table alone; lines that the caller holds in memory are not
// touched.
bool QuantSubDoc::DeleteRowLines()
{
    QSqlQuery q(mWork);
    q.prepare("DELETE FROM " + mTable + " WHERE AnalKey=?");
    q.addBindValue(RowKey);
    if (!q.exec()) {
        mError = q.lastError().text();
        return false;
    }
    return true;
}

QString QuantSubDoc::TypeName() { return EntryDb(mQ.database()).NomName(2, DocType); }

QString QuantSubDoc::InfoCaption(const QString &itemName) const
{
    return QStringLiteral("НАЛИЧНОСТ ОТ ") + mirt::UpCaseStr(itemName) +
           QStringLiteral(" ЗА МЕСЕЦ ") + mirt::MonthString(WorkMonth);
}

QString QuantSubDoc::NoHoldingsText(const QString &itemName) const
{
    return QStringLiteral("Няма наличности от ") + itemName + QStringLiteral(" за месец ") +
           mirt::MonthString(WorkMonth) + ".";
}

void QuantSubDoc::Warn(const QString &text)
{
    prompt().message(PromptIcon::Warning, QString(), text);
}

void QuantSubDoc::Beep() { prompt().beep(); }

} // namespace mirt::entry
