// The batch editor's clipboard (documents and lines through the copy tables MEMDOC, MEMCONT,
// MEMMAT, MEMVAL), the posting of quantities between the lines of a document, the quantity
// sub-form's protocol of a line, the document's partner, the print tables of a document and the
// header check before a document is issued from it.
#include "EntrView.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "PostingWrite.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QSqlQuery>

#include <map>

namespace mirt::documents {

using entry::KindOfLabel;

namespace {

// The same list names the INSERT columns and the SELECT columns when rows pass between the working
// table and MEMMAT, so both tables must have all of these. The keys WKey and AnalKey are left out
// because each statement supplies them itself.
const char *const kMatFields = "Mat, MatName, MatME, Quant, Val, ValCena, ValSt, Kurs, Cena, "
                               "LevaSt, DostSt, DiscountProc, Discount, Akciz, DDSProc, DDS";
const char *const kValFields = "Val, ValName, ValME, Quant, Kurs, Suma, DostSt, BNBKurs";
// CopyCont binds its values by position, so this order must match the order in which it fills its
// list: number, side, account, six names, amount, label, six codes. A column added here needs a
// value and a placeholder there.
const char *const kLineFields = "Statia, Dt, Smetka, AnalName1, AnalName2, AnalName3, "
                                "AnalName4, AnalName5, AnalName6, Suma, Naturi, AnalCode1, "
                                "AnalCode2, AnalCode3, AnalCode4, AnalCode5, AnalCode6";

// The flag is true for kind 1 of KindOfLabel, the currency rows; the stock rows are the other
// case. QuantTable, MemTable and QuantFields must be asked with the same flag, or the columns will
// not fit the table.
QString QuantTable(bool currency)
{
    return QString::fromLatin1(currency ? kEDocVal : kEDocMat);
}
QString MemTable(bool currency)
{
    return currency ? QStringLiteral("MEMVAL") : QStringLiteral("MEMMAT");
}
QString QuantFields(bool currency)
{
    return QString::fromLatin1(currency ? kValFields : kMatFields);
}

} // namespace

// ---- Clipboard ---------------------------------------------------------------------------------

bool TEntryViewDoc::CopyCont(const BatchLine &l, int n)
{
    // In MEMCONT the DocKey column holds the copy number n and not a document's key; CopiedLines
    // lists the copies by it. With the 17 fields of kLineFields the statement binds 19 values.
    QVariantList v{n, l.ContKey};
    for (const QVariant &f : {QVariant(l.Statia), QVariant(l.Dt), QVariant(l.Smetka)})
        v << f;
    for (const QString &a : l.AnalName)
        v << a;
    v << l.Suma << l.Naturi;
    for (const QString &c : l.AnalCode)
        v << c;
    if (!mWork.Run(QStringLiteral("INSERT INTO MEMCONT (DocKey, ContKey, ") +
                       QString::fromLatin1(kLineFields) +
                       QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                      "?, ?, ?)"),
                   v))
        return false;
    // Kind 0 has no quantity rows, so such a line is complete once its MEMCONT row is written.
    const int kind = KindOfLabel(l.Naturi);
    if (kind == 0)
        return true;
    const bool currency = kind == 1;
    // The keys change roles in the memory table: WKey takes the copy number of the line, and
    // AnalKey the place of the row within it. Rows with WKey 14, 17 and 20 get AnalKey 1, 2 and 3,
    // because the subquery counts the rows of the same line up to and including each one.
    const QString from = QuantTable(currency), fields = QuantFields(currency);
    // The rows of the line numbered 1, 2, ... in their order.
    return mWork.Run(
        QStringLiteral("INSERT INTO ") + MemTable(currency) + QStringLiteral(" (WKey, AnalKey, ") +
            fields + QStringLiteral(") SELECT ?, (SELECT COUNT(*) FROM ") + from +
            QStringLiteral(" o WHERE o.AnalKey = r.AnalKey AND o.WKey <= r.WKey), ") + fields +
            QStringLiteral(" FROM ") + from + QStringLiteral(" r WHERE r.AnalKey = ?"),
        {n, l.ContKey});
}

// Merges copied line n into the current line and returns false when either is missing. The number,
// side and account are taken only where the current line has none, while the analytic fields are
// overwritten. It opens no write of its own: both callers run it inside WorkWrite, and it works on
// CurrentLine, so curLine must be set first.
bool TEntryViewDoc::PastCont(int n)
{
    std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return false;
    const std::optional<BatchLine> copied = mWork.CopiedLine(n);
    if (!copied)
        return false;
    const BatchLine &c = *copied;
    // The line's own account, when it has one, gives the structure.
    SetSmetStru(l->Smetka.trimmed().isEmpty() ? c.Smetka : l->Smetka, false);
    // Zero counts as no posting number yet, so a line that already belongs to a posting stays in
    // it.
    if (l->Statia == 0)
        l->Statia = c.Statia;
    if (l->Dt.trimmed().isEmpty())
        l->Dt = c.Dt;
    if (l->Smetka.trimmed().isEmpty())
        l->Smetka = c.Smetka;
    // LineLevels comes from the structure chosen above, so levels the account does not have keep
    // what the line held. Name and code are copied together, as LineCodes later passes the stored
    // code along with the name.
    for (int i = 0; i < LineLevels; ++i) {
        l->AnalName[i] = c.AnalName[i];
        l->AnalCode[i] = c.AnalCode[i];
    }
    // The label must be worked out after the account is settled and before the comparison below,
    // which decides whether amount and quantities may follow.
    FillNaturi(*l);
    // The amount and the quantity rows go with the kind: a line keeps its own where its
    // account takes another kind than the copied one.
    const bool sameKind = l->Naturi == c.Naturi;
    if (sameKind)
        l->Suma = c.Suma;
    if (!mWork.PutLine(*l))
        return false;
    // With an empty label on both sides only the amount is taken over. Otherwise the line's own
    // rows are removed first, so that the paste replaces them; pasting the same copy twice does
    // not double the quantities.
    if (sameKind && !l->Naturi.isEmpty()) {
        const bool currency = KindOfLabel(l->Naturi) == 1;
        const QString fields = QuantFields(currency);
        if (!mWork.RemoveQuant(l->ContKey) ||
            !mWork.Run(QStringLiteral("INSERT INTO ") + QuantTable(currency) +
                           QStringLiteral(" (AnalKey, ") + fields + QStringLiteral(") SELECT ?, ") +
                           fields + QStringLiteral(" FROM ") + MemTable(currency) +
                           QStringLiteral(" WHERE WKey = ? ORDER BY AnalKey"),
                       {l->ContKey, n}))
            return false;
    }
    ChangeDocStatus();
    return true;
}

namespace {
// A new copy replaces the former one entirely, so all four tables are emptied together. Rows left
// in one of them would be joined to the new copy numbers, which start again from 1.
bool EmptyMemTables(BatchWork &w)
{
    for (const char *t : {"MEMDOC", "MEMCONT", "MEMMAT", "MEMVAL"})
        if (!w.Run(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)))
            return false;
    return true;
}
// The copy numbers of the copied lines in their order.
QList<int> CopiedLines(BatchWork &w)
{
    // A failed query gives an empty list, which the callers cannot tell from a clipboard without
    // lines.
    QList<int> out;
    QSqlQuery q(w.db());
    if (q.exec(QStringLiteral("SELECT DocKey FROM MEMCONT ORDER BY DocKey")))
        while (q.next())
            out << q.value(0).toInt();
    return out;
}
} // namespace

// Puts the current document and its lines on the clipboard. The header is stored under WKey 1 with
// status 0, and the lines are numbered from 1 in the order mWork.Lines gives them. A document
// without lines leaves a header alone, which PastDocMenuClick can still paste.
bool TEntryViewDoc::CopyDocMenuClick()
{
    const std::optional<BatchDoc> d = CurrentDoc();
    if (!MemTablesOk || !d)
        return false;
    const QList<BatchLine> lines = mWork.Lines(d->WKey);
    // Emptying and filling are one WorkWrite, and the first statement that fails ends it with
    // false.
    return WorkWrite([&] {
        if (!EmptyMemTables(mWork) ||
            !mWork.Run(QStringLiteral(
                           "INSERT INTO MEMDOC (WKey, Status, OldMesec, NewMesec, DocType, "
                           "DocNumb, DocDate, AccDate, DocArc, DocArcN, DocText, DocSuma, "
                           "DocDDS, DocKey) SELECT 1, 0, OldMesec, NewMesec, DocType, DocNumb, "
                           "DocDate, AccDate, DocArc, DocArcN, DocText, DocSuma, DocDDS, DocKey "
                           "FROM EDOC WHERE WKey = ?"),
                       {d->WKey}))
            return false;
        int n = 0;
        for (const BatchLine &l : lines)
            if (!CopyCont(l, ++n))
                return false;
        return true;
    });
}

// Makes a new working document from the clipboard: the header by one statement, then for each
// copied line a bare line which PastCont fills in.
bool TEntryViewDoc::PastDocMenuClick()
{
    if (!MemTablesOk)
        return false;
    {
        // A header must be on the clipboard. After ESmetCopyClick MEMDOC is empty, so a copied
        // line can be pasted as a line but not as a document.
        QSqlQuery q(mWork.db());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM MEMDOC")) || !q.next() ||
            q.value(0).toInt() == 0)
            return false;
    }
    const QList<int> copied = CopiedLines(mWork);
    qint64 wkey = 0;
    const bool ok = WorkWrite([&] {
        // A new document: not stored anywhere yet, so it has no month of its own, and its
        // number and archive number are the user's (or the numbering's) to give.
        if (!mWork.Run(QStringLiteral(
                           "INSERT INTO EDOC (Status, OldMesec, NewMesec, DocType, DocNumb, "
                           "DocDate, AccDate, DocArc, DocArcN, DocText, DocSuma, DocDDS, DocKey) "
                           "SELECT 0, 0, NewMesec, DocType, '', DocDate, AccDate, DocArc, '', "
                           "DocText, DocSuma, DocDDS, 0 FROM MEMDOC ORDER BY WKey LIMIT 1"),
                       {}, &wkey))
            return false;
        // The key is set directly because CurrentDoc, used just below for the numbering, and later
        // PastCont work on the current document and line. The full switch by SetCurrentDoc follows
        // when the write is over.
        curDoc = wkey;
        if (options.autoNumb) {
            std::optional<BatchDoc> d = CurrentDoc();
            if (!d)
                return false;
            ProposeDocNumber(*d);
            if (!mWork.PutDoc(*d))
                return false;
        }
        // Each line keeps its side and posting number: the copy is the same document, compound
        // postings included.
        for (int n : copied) {
            const std::optional<BatchLine> c = mWork.CopiedLine(n);
            if (!c)
                return false;
            // Only the document, posting number and side are given here. The account is left empty
            // on purpose, so that PastCont takes it from the copy together with the analytic
            // fields, amount and quantity rows.
            BatchLine l;
            l.DocKey = wkey;
            l.Statia = c->Statia;
            l.Dt = c->Dt;
            if (!mWork.PutLine(l))
                return false;
            // PutLine has given the new line its ContKey; PastCont finds its target through
            // curLine.
            curLine = l.ContKey;
            if (!PastCont(n))
                return false;
        }
        return true;
    });
    // By now curDoc may hold the key of a document whose write did not succeed, so the selection
    // is cleared.
    if (!ok) {
        SetCurrentDoc(0);
        return false;
    }
    SetCurrentDoc(wkey);
    CheckStatiaOrder();
    return true;
}

// The former clipboard content is replaced by the current document. The paste runs only if the
// copy succeeded, so nothing older can be pasted in its place.
bool TEntryViewDoc::CopyPastDocMenuClick()
{
    return MemTablesOk && CopyDocMenuClick() && PastDocMenuClick();
}

// Copies the current line alone, as copy number 1. MEMDOC is emptied with the other tables, so a
// document copied earlier can no longer be pasted.
bool TEntryViewDoc::ESmetCopyClick()
{
    const std::optional<BatchLine> l = CurrentLine();
    if (!MemTablesOk || !l)
        return false;
    return WorkWrite([&] { return EmptyMemTables(mWork) && CopyCont(*l, 1); });
}

bool TEntryViewDoc::ESmetPasteClick()
{
    if (!MemTablesOk || !CurrentLine())
        return false;
    // The numbers are read before the write begins; without any the current line is left
    // untouched.
    const QList<int> copied = CopiedLines(mWork);
    if (copied.isEmpty())
        return false;
    // After a document copy its lines go one after the other into the current line, the last
    // one staying.
    const bool ok = WorkWrite([&] {
        for (int n : copied)
            if (!PastCont(n))
                return false;
        return true;
    });
    // The order check and the selection run after a failed paste too, so the editor's state is set
    // again from curLine in both cases.
    CheckStatiaOrder();
    SetCurrentLine(curLine);
    return ok;
}

bool TEntryViewDoc::ESmetCopyPastClick()
{
    if (!MemTablesOk || !ESmetCopyClick())
        return false;
    // The line to be doubled is already on the clipboard, so the current line may move to the
    // document's last one before NewLine is called. If NewLine fails the paste is not tried, or it
    // would go into that last line.
    const QList<BatchLine> lines = mWork.Lines(curDoc);
    if (!lines.isEmpty())
        curLine = lines.last().ContKey;
    CheckStatiaOrder();
    return NewLine() && ESmetPasteClick();
}

// ---- Quantities ----------------------------------------------------------------------------

bool TEntryViewDoc::LineCodes(const BatchLine &l, std::array<QString, 6> *codes, int *emptyLevel)
{
    // Finds the code for each analytic level of the line's account and stops at the first level
    // without one. The result is true only when all levels have codes. On false, emptyLevel tells
    // the failing level, or stays -1 when the account is empty or has no structure; WriteOffPrice
    // builds its message on that difference.
    codes->fill(QString());
    if (emptyLevel)
        *emptyLevel = -1;
    if (l.Smetka.trimmed().isEmpty() || !SetSmetStru(l.Smetka, false))
        return false;
    for (int i = 0; i < LineLevels; ++i) {
        // A level in free text is its own code with the blanks taken out, so "AB 12" becomes
        // "AB12". When working by code the text already is the code and only has to exist in the
        // nomenclature. Otherwise the code is looked up by name, with the stored code given to the
        // search.
        const int nom = LevelNomCode[i];
        const QString text = l.AnalName[i].trimmed();
        QString code;
        if (text.isEmpty())
            code.clear();
        else if (entry::FreeTextNom(nom))
            code = QString(l.AnalName[i]).remove(QLatin1Char(' '));
        else if (options.kodSort)
            code = NomName(nom, text).isEmpty() ? QString() : text;
        else if (const std::optional<QString> c = entry::CellCodeOfName(
                     mDb, mChoosers, nom, LevelNomName[i], text, l.AnalCode[i]))
            code = *c;
        if (code.isEmpty()) {
            if (emptyLevel)
                *emptyLevel = i;
            return false;
        }
        (*codes)[i] = code;
    }
    return true;
}

// Price at which the row's material leaves the stock account of this line. Zero means that it
// could not be determined, and ESmetKontClick then keeps the copied price. A missing account or an
// empty analytic level is also reported to the user.
double TEntryViewDoc::WriteOffPrice(const BatchLine &l, const entry::MatLine &row)
{
    const QString acc = l.Smetka.trimmed();
    const QString cannot = QStringLiteral("Цената за изписване не може да бъде определена.");
    if (!mDb.Smet(acc)) {
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("В сметкоплана не е намерена сметка ") + acc + "\r" +
                             cannot);
        return 0;
    }
    std::array<QString, 6> codes;
    int level = -1;
    if (!LineCodes(l, &codes, &level)) {
        if (level >= 0) {
            prompt().beep();
            prompt().message(PromptIcon::Error, QString(),
                             QStringLiteral("Не е попълнено полето за аналичиност ") +
                                 LevelNomName[level] + QStringLiteral(" в структурата на сметка ") +
                                 acc + ". " + cannot);
        }
        return 0;
    }
    entry::QuantDb q(mDbRef);
    return q.WriteOffPrice(DocYear, BatchMonth, acc, codes, KindOfLabel(l.Naturi), row.mat);
}

// Spreads quantities over the document: for each kind the first line with rows is the source, and
// the other lines of that kind get copies of its rows and an amount computed from them. The rows
// those lines had before are lost.
bool TEntryViewDoc::ESmetKontClick()
{
    if (!curDoc)
        return false;
    const QList<BatchLine> lines = mWork.Lines(curDoc);
    const int dec = params.totalDec;
    // The first line of each kind that has rows gives them.
    std::map<int, qint64> source;
    for (const BatchLine &l : lines) {
        const int k = KindOfLabel(l.Naturi);
        if (l.Smetka.trimmed().isEmpty() || k == 0 || source.count(k))
            continue;
        // Only the flag is of interest here; the value itself is not used.
        bool has = false;
        mWork.QuantValue(l.ContKey, k == 1, dec, &has);
        if (has)
            source[k] = l.ContKey;
    }
    bool posted = false;
    const bool ok = WorkWrite([&] {
        for (BatchLine l : lines) {
            const int k = KindOfLabel(l.Naturi);
            // The count is tested before source[k] is read, since the map's index operator would
            // insert an entry for a missing kind. Lines of kind 0 are skipped here too, as no
            // source is recorded for them.
            if (l.Smetka.trimmed().isEmpty() || !source.count(k) || source[k] == l.ContKey)
                continue;
            posted = true;
            if (!mWork.RemoveQuant(l.ContKey))
                return false;
            // The amount is summed in whole units of the last decimal place and not as doubles, so
            // rounding errors do not pile up over many rows.
            qint64 units = 0;
            if (k == 1) {
                for (entry::ValLine r : mWork.ValLines(source[k])) {
                    r.analKey = int(l.ContKey);
                    if (!mWork.AddVal(r))
                        return false;
                    units += Units(r.suma, dec);
                }
            } else {
                for (entry::MatLine r : mWork.MatLines(source[k])) {
                    r.analKey = int(l.ContKey);
                    if (!l.debit()) {
                        // What leaves the stock goes at the stock's price, without the
                        // delivery's currency, discount, excise or VAT.
                        r.val.clear();
                        r.valCena = r.valSt = r.kurs = 0;
                        // A price of 0 leaves the copied price and values standing. Otherwise the
                        // values follow from the new price: 3 pieces at 2.50 give levaSt and
                        // dostSt of 7.50.
                        const double price = RealRound(mirt::SysCenaDec, WriteOffPrice(l, r));
                        if (price != 0) {
                            r.cena = price;
                            r.levaSt = RealRound(dec, r.quant * price);
                            r.dostSt = r.levaSt;
                        }
                        r.discountProc = r.discount = r.akciz = r.ddsProc = r.dds = 0;
                    }
                    if (!mWork.AddMat(r))
                        return false;
                    // On a debit line the discount lowers the amount: a row worth 100.00 with a
                    // discount of 5.00 adds 95.00. On a credit line the discount was set to zero
                    // above, so the whole stock value counts.
                    units += Units(r.levaSt - r.discount, dec);
                }
            }
            l.Suma = FromUnits(units, dec);
            if (!mWork.PutLine(l))
                return false;
        }
        return true;
    });
    if (ok && posted)
        ChangeDocStatus();
    CheckStatiaOrder();
    SetCurrentLine(lines.isEmpty() ? 0 : lines.last().ContKey);
    return ok;
}

// Hands the lines of the document to FindPartnerInLines, with two lookups for account structures
// and partners. Without a current document the list is empty.
std::optional<entry::Partner> TEntryViewDoc::GetDostavCode()
{
    QList<entry::GridRow> rows;
    if (curDoc)
        for (const BatchLine &l : mWork.Lines(curDoc))
            rows << entry::GridRow{l.Smetka, l.AnalName, QString(), l.AnalCode};
    entry::EntryDb &db = mDb;
    return entry::FindPartnerInLines(
        rows, options.kodSort,
        [&db](const QString &acc) -> std::optional<reg::AccountStru> {
            if (std::optional<entry::SmetInfo> s = db.Smet(acc))
                return s->stru;
            return std::nullopt;
        },
        [&db](bool byCode, const QString &v) { return db.Kontr(byCode, v); });
}

std::optional<entry::QuantProtocol> TEntryViewDoc::NaturiProtocol()
{
    const std::optional<BatchDoc> d = CurrentDoc();
    const std::optional<BatchLine> l = CurrentLine();
    if (!d || !l)
        return std::nullopt;
    // QuantKind, tested next, must belong to the current line's account, so the structure is set
    // again first.
    ShowSmetStru();
    if (QuantKind <= 0 || l->Naturi.isEmpty())
        return std::nullopt;
    const QString acc = l->Smetka.trimmed();
    std::array<QString, 6> codes;
    if (!LineCodes(*l, &codes)) {
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Не са попълнени всички полета за аналитичност в "
                                        "структурата на сметка ") +
                             acc + QStringLiteral(". Въвеждането на количества не се допуска."));
        return std::nullopt;
    }
    // The analytic account (made when missing) is the ledger's register, committed at once:
    // the sub-form reads its holdings whatever becomes of the document.
    int linkKey = 0;
    {
        // The guard covers the making of the link alone. Leaving the block before commit returns
        // without a protocol, so the sub-form does not open on an account that was not stored.
        db::WriteGuard g(mDbRef.IBTrans());
        entry::TPostingWriter w(mDb, mWork.db(), QString::fromLatin1(kEDocMat),
                                QString::fromLatin1(kEDocVal));
        bool ok = false;
        linkKey = w.NewLink(acc, codes, &ok);
        if (!ok || !g.commit()) {
            prompt().message(PromptIcon::Error, QString(), QStringLiteral("Грешка: ") + w.error);
            return std::nullopt;
        }
    }
    entry::QuantProtocol p;
    p.WorkMonth = BatchMonth;
    p.DocType = d->DocType;
    p.DocNumb = d->DocNumb;
    p.DocDate = d->DocDate.isValid() ? entry::DateText(d->DocDate) : QString();
    p.DocDateValue = d->DocDate;
    p.DtSide = l->debit();
    p.Smetka = acc;
    p.DocKey = d->DocKey;
    p.LinkKey = linkKey;
    QStringList shown;
    for (int i = 0; i < LineLevels; ++i)
        shown << l->AnalName[i];
    p.AnalText = shown.join(',');
    p.RowKey = int(l->ContKey);
    // The kind decides which sub-form the dialog opens: 1 is the currency form, other values the
    // stock form. The partner is looked up only for kinds above 1.
    p.QuantSet = QuantKind;
    p.WorkByCode = options.kodSort;
    p.CodeAlign = QuantAlign;
    p.CodeLen = QuantMaxLen;
    p.SalesLinkKey = 0;
    if (QuantKind > 1)
        if (const std::optional<entry::Partner> partner = GetDostavCode())
            p.PartnerCode = partner->code;
    // LineCodes and the partner search work with account structures, so the one of the current
    // line is shown again before the sub-form opens.
    ShowSmetStru();
    return p;
}

// Takes the result of the sub-form: the total becomes the line's amount whether or not Changed is
// set, while the document's status changes only with it. Then the next line is made current, in
// its first column of entry.
void TEntryViewDoc::NaturiClosed(const entry::QuantProtocol &p)
{
    std::optional<BatchLine> l = CurrentLine();
    if (!l)
        return;
    if (p.Changed)
        ChangeDocStatus();
    l->Suma = RealRound(params.totalDec, p.TotalSum);
    mWork.PutLine(*l);
    const QList<BatchLine> lines = mWork.Lines(curDoc);
    // The line itself is the default, so on the last line the cursor stays where it is.
    qint64 next = l->ContKey;
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].ContKey == l->ContKey) {
            next = lines[i + 1].ContKey;
            break;
        }
    lineCol = LcStatia;
    SetCurrentLine(next);
}

// ---- Print of the document -------------------------------------------------------------------

bool TEntryViewDoc::FillDocPrint()
{
    if (!curDoc || !mTables->EnsureTable(QStringLiteral("ESMET")) ||
        !mTables->EnsureTable(QStringLiteral("ENAT")))
        return false;
    QList<entry::PrintSmetRow> rows;
    for (const BatchLine &l : mWork.Lines(curDoc)) {
        // A line without an account is not yet a posting and is left out of the print.
        if (l.Smetka.trimmed().isEmpty())
            continue;
        rows << entry::PrintSmetRow{int(l.ContKey), l.Dt, l.Smetka, l.AnalName, l.Suma, l.Naturi};
    }
    return entry::FillDocPrintTables(mWork.db(), rows, QString::fromLatin1(kEDocMat),
                                     QString::fromLatin1(kEDocVal), params.totalDec);
}

entry::PrintHeading TEntryViewDoc::DocHeading()
{
    const std::optional<BatchDoc> d = CurrentDoc();
    if (!d)
        return entry::HeadingOf(QString(), QString(), QString(), QString(), QString(), QString(),
                                QString());
    auto date = [](const QDate &v) { return v.isValid() ? entry::DateText(v) : QString(); };
    return entry::HeadingOf(d->DocType, d->DocNumb, date(d->DocDate), date(d->AccDate), d->DocArc,
                            d->DocArcN, d->DocText);
}

// False with emptyField filled means that the user was told which field is missing. False without
// a current document leaves emptyField untouched, so a caller that wants to go to the field must
// check for a document first.
bool TEntryViewDoc::HeaderComplete(QString *emptyField)
{
    const std::optional<BatchDoc> d = CurrentDoc();
    if (!d)
        return false;
    const std::optional<HeaderField> f = FirstEmptyHeaderField(*d);
    if (!f)
        return true;
    prompt().message(PromptIcon::Information, QString(),
                     QStringLiteral("Непопълнено поле: ") + f->label);
    *emptyField = f->field;
    return false;
}

} // namespace mirt::documents
