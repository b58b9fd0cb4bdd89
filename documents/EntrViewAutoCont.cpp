#include "EntrViewAutoCont.h"

#include "AutoKont.h"
#include "EntrView.h"

#include "SysPar.h"

namespace mirt::documents {

namespace {

// Generated rows become lines of the current document: a debit row opens the next posting
// number, the quantity lines carry the line's ContKey.
class BatchTarget : public entry::AutoKontTarget
{
public:
    BatchTarget(TEntryViewDoc &view, qint64 doc) : mView(view), mDoc(doc)
    {
        // The empty lines the grid opens for typing would share a posting with the generated ones.
        mView.work().RemoveEmptyLines(mDoc, &mStatia);
    }
    bool HasRoom(int) const override { return true; }
    bool LimitReached() const override { return mStatia >= 200; }

    qint64 AddRow(const entry::AutoRow &r, const std::array<QString, 6> &texts) override
    {
        if (r.debit)
            ++mStatia;
        BatchLine l;
        l.DocKey = mDoc;
        l.Statia = mStatia;
        l.Dt = QString::fromUtf8(r.debit ? kDebit : kCredit);
        l.Smetka = r.smetka;
        mView.SetSmetStru(r.smetka, false);
        for (int i = 0; i < mView.LineLevels; ++i) {
            l.AnalName[i] = texts[i];
            if (!mView.options.kodSort && !entry::FreeTextNom(mView.LevelNomCode[i]))
                l.AnalCode[i] = QString(r.codes[i]).remove(QLatin1Char(' '));
        }
        mView.FillNaturi(l);
        l.Suma = r.amount.value_or(0);
        return mView.work().PutLine(l) ? l.ContKey : 0;
    }
    bool AddMat(const entry::MatLine &l) override { return mView.work().AddMat(l); }
    bool AddVal(const entry::ValLine &l) override { return mView.work().AddVal(l); }

    void Finish() override
    {
        mView.ChangeDocStatus();
        const QList<BatchLine> lines = mView.work().Lines(mDoc);
        mView.CurStatia = mStatia;
        mView.SetCurrentLine(lines.isEmpty() ? 0 : lines.last().ContKey);
    }

private:
    TEntryViewDoc &mView;
    qint64 mDoc;
    int mStatia = 0;
};

} // namespace

void BtnAutoContClick(TEntryViewDoc &view, const QString &oper,
                      const std::function<void()> &quantities)
{
    if (oper.trimmed().isEmpty()) {
        if (quantities)
            quantities();
        return;
    }
    std::optional<BatchDoc> d = view.CurrentDoc();
    if (!d)
        return;
    if (d->DocText.trimmed().isEmpty()) {
        d->DocText = entry::OperName(oper);
        view.work().PutDoc(*d);
    }
    entry::AutoKontParams p;
    p.year = view.DocYear;
    // The balances of the month the document is posted in.
    p.month = d->NewMesec >= 1 ? d->NewMesec : view.BatchMonth;
    p.byCode = view.options.kodSort;
    p.totalDec = view.params.totalDec;
    // The batch closes by the balance and prices its stock lines to 4 decimals.
    p.cenaDec = 4;
    p.amountFromBalance = true;
    p.quantDec = view.params.quantDec;
    BatchTarget target(view, d->WKey);
    entry::AutoKont(view.db(), p).Run(entry::OperKey(oper), target);
}

} // namespace mirt::documents
