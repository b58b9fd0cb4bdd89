/*
 * Runs the save or the delete of a document as one transaction and prepares the VAT record that a
 * save may carry. TakePartner, TakeProposal and ShowVatRecord fill and confirm that record before
 * Run copies it into the writer's fields. Run and DeleteDocument hand their steps to
 * WriteSequence, which alone decides between commit and rollback from the step's true or false.
 * Inside Run's transaction WriteDoc writes the header before the rows that depend on its key.
 */
#include "DocWrite.h"

#include "Database.h"
#include "DocSave.h"
#include "IndexStats.h"
#include "MirtLibQt.h"
#include "SysPar.h"

#include <QSqlQuery>

namespace mirt::entry {

namespace {
// `body` in one write transaction under the progress window, the document named in the
// writers' messages: committed when it succeeds, else rolled back. refused: the engine's
// refusal of the commit.
bool WriteSequence(db::Database &d, TDBProc &proc, const QString &progress, const DocFields &doc,
                   const std::function<bool()> &body, QString *refused)
{
    db::WriteGuard guard(d.IBTrans());
    ProgressScope scope(progress, QString(), 0);
    proc.DocLabel = QStringLiteral("ДОКУМЕНТ: ") + doc.numb + "/" + doc.date;
    // The body is skipped when the transaction did not start.
    bool ok = guard.ok() && body();
    // A refused commit turns a successful body into a failure. Its reason is read before the
    // rollback, and refused stays empty when a step failed earlier, so callers can tell the two
    // apart.
    if (ok && !guard.commit()) {
        ok = false;
        *refused = guard.lastError();
    }
    if (!ok)
        guard.rollback();
    return ok;
}
} // namespace

TDocWrite::TDocWrite(EntryDb &db, TDBProc &proc, TDDSData &dds) : mDb(db), mProc(proc), mDds(dds)
{
}

// The caller must set replace and postings and pass a valid docKey, since all three are used
// unchecked; archived may stay empty and commitError may be null.
bool TDocWrite::Run(int *docKey, QString *commitError)
{
    QString refused;
    const bool ok = WriteSequence(mDb.database(), mProc, progress, doc, [&] {
        // Applied inside the transaction, so the partner changes roll back with the document if a
        // later step fails.
        if (kontrChanges) {
            QString error;
            if (!mDds.ApplyKontrChanges(&error)) {
                prompt().message(PromptIcon::Warning, QString(), QStringLiteral("Грешка ") + error);
                return false;
            }
        }
        int oldVatKey = 0;
        if (!replace(docKey, &oldVatKey))
            return false;
        // The writer reads the document from its own fields, so they are filled before WriteDoc,
        // and after replace so that nothing it leaves there survives.
        mProc.DocType = doc.type;
        mProc.DocNumb = doc.numb;
        mProc.DocDate = doc.date;
        mProc.DocArc = doc.arc;
        mProc.DocArcN = doc.arcN;
        mProc.AccDate = doc.accDate;
        mProc.DocText = doc.text;
        mProc.DocSuma = doc.suma;
        if (vatJournal) {
            mProc.DnevSdelka = mDds.Sdelka;
            mProc.DnevDan = mDds.DanBox;
            mProc.DnevBul = mDds.IdBox;
            mProc.DnevName = mDds.NameLabel;
            mProc.DnevPred = mDds.Opis;
            mProc.DnevSuma = mDds.SumaFld;
            mProc.DnevDDS = mDds.DDSFld;
            mProc.DnevAkciz = mDds.AkcizFld;
        }
        return WriteDoc(*docKey, oldVatKey);
    }, &refused);
    if (commitError)
        *commitError = refused;
    // A step that already told its own reason is followed by this general message too; refused
    // adds text only for a failed commit.
    if (!ok) {
        prompt().beep();
        prompt().message(PromptIcon::Warning, QString(),
                         FailedWriteText(QStringLiteral("Неуспешен запис на документа!"), refused));
        return false;
    }
    // Committed: the index statistics, the counter and the hand-over file follow.
    db::refreshIndexStatisticsIfStale(mDb.database(), nullptr);
    // A failed save has returned above, so the VAT record and its pending partner changes are not
    // dropped here and remain for another try.
    mDds.Tag = 0;
    mDds.DropKontrChanges();
    mProc.RemoveDdsEntry();
    if (advanceCounter)
        AdvanceDocCounter(work, doc.type, doc.numb);
    return true;
}

bool TDocWrite::WriteDoc(int &docKey, int oldVatKey)
{
    bool ok = false;
    mProc.ProcessDoc(year, month, docKey, keepVat ? 1 : 0, ok, oldVatKey);
    if (!ok)
        return false;
    db::Database &d = mDb.database();
    QSqlQuery q = d.query();
    // Reading the header back proves that the row exists under this key before postings refer to
    // it, and gives them the accounting date as stored rather than as typed in doc.
    if (!d.exec(q, "SELECT DOC_ACCDATE FROM DOC WHERE DOC_KEY = ?", {docKey}) || !q.next()) {
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("В базата данни не е намерен документ с вътрешен ключ: ") +
                             QString::number(docKey) + "\r" +
                             QStringLiteral("Счетоводните статии към него не могат да бъдат записани."));
        return false;
    }
    const PostingHeader h{year,     month,    doc.type, doc.numb,
                          doc.date, doc.arc,  doc.arcN, DateText(q.value(0).toDate())};
    TPostingWriter w(mDb, work, matTable, valTable);
    w.VATPurchaseAcc = vatPurchaseAcc;
    w.VATSalesAcc = vatSalesAcc;
    if (!postings(w, h, docKey))
        return false;
    if (vatJournal) {
        mProc.ProcessDnev(year, month, docKey, ok);
        if (!ok)
            return false;
    }
    // A missing callback counts as key 0, which skips the step. The flag 0 releases an archive
    // copy, where DeleteDocument passes 1 to make one.
    if (const int key = archived ? archived() : 0; key > 0)
        mProc.SaveDocD(key, 0);
    return true;
}

bool DeleteDocument(db::Database &d, TDBProc &proc, const QString &progress, const DocFields &doc,
                    int year, int month, int key)
{
    QString refused;
    // The archive copy is made while the document still exists. The flag set by DeleteDoc then
    // decides between commit and rollback; it starts false, so an unreported result rolls back.
    const bool ok = WriteSequence(d, proc, progress, doc, [&] {
        bool deleted = false;
        proc.SaveDocD(key, 1);
        proc.DeleteDoc(year, month, key, true, true, deleted);
        return deleted;
    }, &refused);
    if (!ok)
        prompt().message(PromptIcon::Warning, QString(),
                         FailedWriteText(QStringLiteral("Неуспешен изтриване на документа!"), refused));
    return ok;
}

void TakePartner(TDDSData &s, const std::optional<Partner> &p)
{
    s.KontCode = p ? p->code : QString();
    s.DanNomer = p ? p->danNomer : QString();
    s.KontName = p ? p->name : QString();
    s.Bulstat = p ? p->bulstat : QString();
    s.Akciz = 0;
}

// The braces fill ProposeDeal's last parameter by position, so their order must match its
// declaration.
DealProposal ProposeDocDeal(const QList<PairAmount> &pairs, const QString &type,
                            const VatAccounts &acc)
{
    return ProposeDeal(pairs, type, acc,
                       {SysExNoDDSIn, SysExDDSIn, SysExNoDDSOut, SysExDDSOut,
                        CompanyCreditRight(DDSVidReg, SysExDDSIn)});
}

// Run takes the journal amounts from SumaFld and DDSFld, so Suma and DDS set here do not reach the
// journal rows by this call alone.
void TakeProposal(TDDSData &s, const DealProposal &prop)
{
    s.Sdelka = prop.deal;
    s.Suma = prop.suma;
    s.DDS = prop.dds;
    s.ChargeDeal = prop.charge;
    s.CreditDeal = prop.credit;
}

bool ShowVatRecord(TDDSData &s, const std::function<void(TDDSData &)> &show,
                   const DocFields &doc, const DealProposal &prop, int decimals, bool workByCode,
                   PromptIcon cancelIcon)
{
    s.TipDoc = doc.type;
    s.DocNumbLbl = doc.numb;
    s.DocDateLbl = doc.date;
    s.ArcLbl = doc.arc;
    s.ArcNLbl = doc.arcN;
    s.DocSumaLbl = Trim(RealToStr(16, decimals, true, prop.suma)) + "/" +
                   Trim(RealToStr(16, decimals, true, prop.dds));
    s.WorkByCode = workByCode;
    // Cleared first so that an earlier dialog's answer cannot pass for this one. Without a show
    // callback both stay false and the save is refused.
    s.Saved = false;
    s.Cancelled = false;
    if (show)
        show(s);
    // Cancelling wins: with both flags set, the record still counts as cancelled.
    if (s.Saved && !s.Cancelled)
        return true;
    prompt().beep();
    if (s.Cancelled)
        prompt().message(cancelIcon, QString(),
                         QStringLiteral("Отказан запис на документа от екрана\rза въвеждане на "
                                        "данните по ДДС."));
    else
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("В екрана за ДДС не са въведени данни за дневниците по "
                                        "ДДС.Записът на документа за базата данни не се допуска."));
    return false;
}

} // namespace mirt::entry
