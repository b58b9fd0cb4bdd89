/*
 * Holds the protocol's lines and does its arithmetic, checks, local files and database work, with
 * no part in the display. FillLines builds the list from stored rows or from stock lines, and Save
 * writes header and lines back in one transaction. The free functions keep the value and price of
 * a line in step, and read and write the lines and bases as data packets. When Save or Delete
 * fails, it returns false and leaves the message in mError.
 */
#include "DDSProtDoc.h"

#include "DataPacket.h"
#include "Database.h"
#include "MirtLibQt.h"
#include "StoredProc.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace mirt::docs {

namespace {

double R(int dec, double x) { return mirt::RealRound(dec, x); }

// A free line's stored code: "WRED" and its position.
const QString kFreeLine = QStringLiteral("WRED");

namespace dp = mirt::datapacket;

// The column order is a contract: WriteProtLines fills rows by position and ReadProtLines picks
// values by index, so a change here has to be made in both. Load also gets this layout as the
// expected one.
dp::DataPacket LinesLayout()
{
    return dp::DataPacket(QStringLiteral("PROTITEMS"),
                          {{QStringLiteral("NRed"), dp::FieldType::Integer, 0, 0, 32767},
                           {QStringLiteral("MatCode"), dp::FieldType::String, 20},
                           {QStringLiteral("MatName"), dp::FieldType::String, 240},
                           {QStringLiteral("MatMe"), dp::FieldType::String, 10},
                           {QStringLiteral("Quant"), dp::FieldType::Float, 0},
                           {QStringLiteral("Cena"), dp::FieldType::Float, 0},
                           {QStringLiteral("LevaSt"), dp::FieldType::Float, 0},
                           {QStringLiteral("Total"), dp::FieldType::Float, 0}});
}

dp::DataPacket BasesLayout()
{
    return dp::DataPacket(QStringLiteral("DDSOSN"),
                          {{QStringLiteral("Osnov"), dp::FieldType::String, 60}});
}

// A blank date goes to the database as null; any other text is passed on trimmed but unparsed.
QVariant DateParam(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

} // namespace

// The value is rounded, the factors aren't: 2.5 at 1.333 gives 3.3325, kept as 3.33 with two
// decimals.
void ProtQuantOrPriceChanged(ProtLine *l, int totalDec)
{
    l->levaSt = R(totalDec, l->cena * l->quant);
}

// The typed value stands and the price gives way. A value of 10 for quantity 3 gives 3.33 with two
// price decimals, so price times quantity may miss the value by a little. Quantity 0 gives price 0
// instead of a division by zero.
void ProtValueChanged(ProtLine *l, int cenaDec, int totalDec)
{
    l->levaSt = R(totalDec, l->levaSt);
    l->cena = l->quant != 0 ? R(cenaDec, l->levaSt / l->quant) : 0;
}

// An empty result means the header may be saved. A blank old protocol number decides which wording
// is used for the missing basis, by the same test as in ProtBasisLabel.
QString ProtRecordOkMessage(const ProtHeader &h)
{
    QString m;
    if (h.sastavil.trimmed().isEmpty())
        m += QStringLiteral("- съставил") + '\n';
    if (h.basis.trimmed().isEmpty())
        m += (h.oldProt.trimmed().isEmpty() ? QStringLiteral("- основание за начисляване на ДДС")
                                            : QStringLiteral("- основание за нов протокол")) +
             '\n';
    return m.isEmpty() ? QString() : QStringLiteral("Некоректни или липсващи данни:") + '\n' + m;
}

QString ProtBasisLabel(const QString &oldProt)
{
    return oldProt.trimmed().isEmpty() ? QStringLiteral("Основание за начи-\nсляване на данък")
                                       : QStringLiteral("Основание за изда-\nване на протокол");
}

// The rate is a percentage of the total: 1234.56 at 20 gives 246.912, rounded to 246.91.
double ProtVat(double total, double rate) { return R(2, total * rate / 100); }

QString ProtRateText(double rate) { return QLocale::c().toString(R(2, rate), 'g', 15); }

QString ProtWorkFileName(const QString &docNumb)
{
    return QStringLiteral("Prot") + mirt::IntToStr(mirt::StrToInt(docNumb)) +
           QStringLiteral(".cds");
}

// A missing file or a failed load gives an empty list without an error, so the form starts with no
// bases to offer. Blank and repeated entries are dropped.
QStringList LoadBases(const QString &path)
{
    QStringList out;
    dp::DataPacket p;
    const dp::DataPacket expected = BasesLayout();
    if (!QFileInfo::exists(path) || !dp::Load(path, &p, nullptr, &expected))
        return out;
    for (const QVariantList &r : p.rows) {
        const QString t = r.value(0).toString();
        if (!t.trimmed().isEmpty() && !out.contains(t))
            out << t;
    }
    return out;
}

bool SaveBases(const QString &path, const QStringList &bases, QString *error)
{
    dp::DataPacket p = BasesLayout();
    for (const QString &b : bases)
        if (!b.trimmed().isEmpty())
            p.rows << QVariantList{b.left(60)};
    return dp::Save(path, p, error);
}

TDDSProtDoc::TDDSProtDoc(db::Database &db, const ProtParams &params) : mDb(db), mParams(params)
{
}

// Adds the rounded line values, not quantity times price, so the total agrees with the lines. The
// last rounding removes what binary addition leaves behind.
double TDDSProtDoc::Sum() const
{
    double s = 0;
    for (const ProtLine &l : lines)
        s += l.levaSt;
    return R(mParams.totalDec, s);
}

// False means either that there is no such protocol or that the read failed. The header is written
// only when a row was found, so the caller keeps its defaults otherwise.
bool TDDSProtDoc::LoadStored(const QString &docNumb, ProtHeader *h) const
{
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  "SELECT DANDATE, KORPROT, DDSSTAVKA, SESTAVIL, DDSOSN, KONTR_DDSNUMB, "
                  "KONTR_FAC FROM PROT WHERE PROTNUMB = ?",
                  {docNumb})) {
        mError = mDb.lastError();
        return false;
    }
    if (!q.next())
        return false;
    h->danData = q.value(0).toDate().toString(QStringLiteral("dd.MM.yyyy"));
    h->oldProt = q.value(1).toString();
    h->rateText = ProtRateText(q.value(2).toDouble());
    h->sastavil = q.value(3).toString();
    h->basis = q.value(4).toString();
    h->ddsDost = q.value(5).toString();
    h->fakDost = q.value(6).toString();
    return true;
}

// Replaces the list and returns its size. Without takeOver the stored rows come back in NRED
// order. With it the stock rows are merged by material, and only the stored free lines are added,
// as the other materials are taken from the stock.
int TDDSProtDoc::FillLines(const QString &docNumb, const QList<StockLine> *takeOver)
{
    lines.clear();
    if (!db::ensureRead(mDb, &mError))
        return 0;
    const int dec = mParams.totalDec, cenaDec = mParams.cenaDec;
    // A stored line as a line of the form; a free line loses its position code, so that the
    // save numbers it again by its place.
    auto append = [&](const QSqlQuery &q) {
        ProtLine l;
        const QString code = q.value(0).toString();
        l.matCode = code.startsWith(kFreeLine) ? QString() : code;
        l.matName = q.value(1).toString();
        l.matMe = q.value(2).toString();
        l.quant = R(6, q.value(3).toDouble());
        l.levaSt = R(dec, q.value(4).toDouble());
        // The price isn't stored, so it is derived again from value and quantity.
        l.cena = l.quant != 0 ? R(cenaDec, l.levaSt / l.quant) : 0;
        lines << l;
    };
    const char *select = "SELECT MATCODE, MATNAME, MATME, QUANT, LEVAST FROM PROTITEM "
                         "WHERE PROTNUMB = ? ";
    QSqlQuery q = mDb.query();
    if (!takeOver) {
        if (mDb.exec(q, QString::fromLatin1(select) + "ORDER BY NRED", {docNumb}))
            while (q.next())
                append(q);
        else
            mError = mDb.lastError();
        return int(lines.size());
    }
    // Rows of one material become one line: 1.5 for 3.00 and 2 for 4.40 give 3.5 for 7.40, at
    // 2.1143 with four price decimals.
    for (const StockLine &s : *takeOver) {
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const ProtLine &l) { return l.matCode == s.mat; });
        if (it == lines.end()) {
            ProtLine l;
            l.matCode = s.mat;
            l.matName = s.matName;
            l.matMe = s.matMe;
            StoredMatName(mDb, StoredLines::Protocol, docNumb, s.mat, &l.matName, &l.matMe);
            lines << l;
            // Appending may move the list's storage, so the iterator is taken anew.
            it = lines.end() - 1;
        }
        it->quant = R(3, it->quant + s.quant);
        it->levaSt = R(dec, it->levaSt + s.levaSt);
        it->cena = it->quant != 0 && it->levaSt != 0 ? R(cenaDec, it->levaSt / it->quant) : 0;
    }
    if (mDb.exec(q, QString::fromLatin1(select) + "AND MATCODE STARTING WITH 'WRED' ORDER BY NRED",
                 {docNumb}))
        while (q.next())
            append(q);
    return int(lines.size());
}

std::optional<KontrData> TDDSProtDoc::ReadKontr(const QString &code) const
{
    return ReadKontrBy(mDb, KontrBy::Code, code, &mError);
}

QString TDDSProtDoc::SupplierName(const QString &ddsNumb) const
{
    const std::optional<KontrData> k = ReadKontrBy(mDb, KontrBy::Dan, ddsNumb, &mError);
    return k ? k->name : QString::fromUtf8(kUnknownSupplier);
}

// Deletes the old rows, writes the header, then the lines, under one WriteGuard. A failing step
// returns through fail without a successful commit. Rewriting all rows removes lines the user
// deleted and renumbers the rest.
bool TDDSProtDoc::Save(const QString &docNumb, const QString &docDate, const ProtHeader &h)
{
    const double total = Sum();
    const double rate = mirt::StrToReal(h.rateText);
    db::WriteGuard g(mDb.IBTrans());
    auto fail = [&](const QString &error) {
        mError = QStringLiteral("Грешка ") + error + '\n' +
                 QStringLiteral("при опит за запис на протокол: ") + docNumb;
        return false;
    };
    if (!g.ok())
        return fail(g.lastError());
    QSqlQuery del = mDb.query();
    if (!mDb.exec(del, "DELETE FROM PROTITEM WHERE PROTNUMB = ?", {docNumb}))
        return fail(mDb.lastError());
    db::StoredProc prot(mDb, QStringLiteral("UPDATE_PROT"));
    prot.setParam(QStringLiteral("PROTNUMB"), docNumb);
    prot.setParam(QStringLiteral("PROTDATE"), DateParam(docDate));
    prot.setParam(QStringLiteral("DANDATE"), DateParam(h.danData));
    prot.setParam(QStringLiteral("KORPROT"), h.oldProt);
    prot.setParam(QStringLiteral("DOSTAV"), mParams.sysName);
    prot.setParam(QStringLiteral("DOSTDAN"), mParams.ddsNomer);
    prot.setParam(QStringLiteral("DOSTBULSTAT"), mParams.sysBulstat);
    prot.setParam(QStringLiteral("DDSSTAVKA"), rate);
    prot.setParam(QStringLiteral("DDSOSN"), h.basis);
    prot.setParam(QStringLiteral("SUMA"), total);
    prot.setParam(QStringLiteral("DDSSUMA"), ProtVat(total, rate));
    prot.setParam(QStringLiteral("SESTAVIL"), h.sastavil);
    prot.setParam(QStringLiteral("KONTR_DDSNUMB"), h.ddsDost);
    prot.setParam(QStringLiteral("KONTR_FAC"), h.fakDost);
    if (!prot.ExecProc())
        return fail(prot.lastError());
    db::StoredProc item(mDb, QStringLiteral("UPDATE_PROTITEM"));
    for (int i = 0; i < lines.size(); ++i) {
        const ProtLine &l = lines[i];
        item.clear();
        item.setParam(QStringLiteral("PROTNUMB"), docNumb);
        // A line without a code gets one from its position, so the third becomes WRED3. FillLines
        // strips it on loading, which lets the code follow the line when its place changes.
        item.setParam(QStringLiteral("MATCODE"),
                      l.matCode.isEmpty() ? kFreeLine + QString::number(i + 1) : l.matCode);
        item.setParam(QStringLiteral("NRED"), i + 1);
        item.setParam(QStringLiteral("MATNAME"), l.matName);
        item.setParam(QStringLiteral("MATME"), l.matMe);
        item.setParam(QStringLiteral("QUANT"), l.quant);
        item.setParam(QStringLiteral("LEVAST"), l.levaSt);
        if (!item.ExecProc())
            return fail(item.lastError());
    }
    if (!g.commit())
        return fail(g.lastError());
    return true;
}

// Line rows go before the header row, under one guard. The list in memory is cleared only after
// the commit, so a failed delete leaves the form's lines.
bool TDDSProtDoc::Delete(const QString &docNumb)
{
    db::WriteGuard g(mDb.IBTrans());
    auto fail = [&](const QString &error) {
        mError = QStringLiteral("Грешка ") + error + '\n' +
                 QStringLiteral("при опит за изтриване на протокол: ") + docNumb;
        return false;
    };
    if (!g.ok())
        return fail(g.lastError());
    QSqlQuery q = mDb.query();
    for (const char *sql : {"DELETE FROM PROTITEM WHERE PROTNUMB = ?",
                            "DELETE FROM PROT WHERE PROTNUMB = ?"})
        if (!mDb.exec(q, QString::fromLatin1(sql), {docNumb}))
            return fail(mDb.lastError());
    if (!g.commit())
        return fail(g.lastError());
    lines.clear();
    return true;
}

bool WriteProtLines(const QString &path, const QList<ProtLine> &lines, QString *error)
{
    // NRed is left null, as the order of the rows carries the position, and LevaSt also fills the
    // Total column.
    dp::DataPacket p = LinesLayout();
    for (const ProtLine &l : lines)
        p.rows << QVariantList{QVariant(), l.matCode, l.matName, l.matMe, l.quant, l.cena,
                               l.levaSt, l.levaSt};
    return dp::Save(path, p, error);
}

// The target is cleared only once the file has loaded, so a failure leaves the caller's list as it
// was. Total isn't read back.
bool ReadProtLines(const QString &path, QList<ProtLine> *lines, QString *error)
{
    dp::DataPacket p;
    const dp::DataPacket expected = LinesLayout();
    if (!dp::Load(path, &p, error, &expected))
        return false;
    lines->clear();
    for (const QVariantList &r : p.rows)
        *lines << ProtLine{r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                           r.value(4).toDouble(), r.value(5).toDouble(), r.value(6).toDouble()};
    return true;
}

} // namespace mirt::docs
