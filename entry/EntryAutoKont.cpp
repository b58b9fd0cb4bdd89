// The entry form's side of the automatic posting: generated rows go into the posting grid from
// its first free row (odd rows debit, even rows credit) and into WSMET at once, their quantity
// lines into the form's EMAT / EVAL with AnalKey = the grid row.
#include "AutoKont.h"
#include "EntryDoc.h"

#include "MirtLibQt.h"
#include "SysPar.h"

#include <QSqlQuery>

namespace mirt::entry {

namespace {

class EntryTarget : public AutoKontTarget
{
public:
    explicit EntryTarget(TEntryDoc &doc)
        : mDoc(doc), mRow(FirstFreeRow([&doc](int r) { return doc.grid().cell(r, 1); }))
    {
    }
    bool HasRoom(int rows) const override { return mRow >= 1 && mRow + rows - 1 <= kGridRows; }
    // The closing stops once the row counter passes row 199.
    bool LimitReached() const override { return mRow >= 200; }

    qint64 AddRow(const AutoRow &r, const std::array<QString, 6> &texts) override
    {
        if (!HasRoom(1))
            return 0;
        const int row = mRow++;
        PostingGrid &g = mDoc.grid();
        g.clearRow(row);
        // Lines left under an empty row belong to no posting.
        DeleteLines(row);
        g.setCell(row, 1, r.smetka);
        mDoc.curRow = row;
        mDoc.SetSmetStru(true);
        const bool written = !g.cell(row, 1).isEmpty();
        if (written) {
            for (int i = 0; i < g.rowLevels(row); ++i) {
                g.setCell(row, 2 + i, texts[i]);
                // Names on the screen: the cell keeps the code it stands for.
                if (!mDoc.options.kodSort && !r.codes[i].trimmed().isEmpty())
                    g.setCode(row, 2 + i, NoBlanks(r.codes[i]));
            }
            if (r.amount)
                g.setCell(row, kAmountCol,
                          mirt::Trim(mirt::RealToStr(20, mDoc.params.totalDec, true, *r.amount)));
        }
        if (mDoc.WorkTablesOk)
            mDoc.work().SaveWork(g, row);
        return written ? row : 0;
    }

    bool AddMat(const MatLine &l) override
    {
        return Insert(
            mDoc.work().tables().mat,
            "AnalKey, Mat, MatName, MatME, Quant, Val, ValCena, ValSt, Kurs, Cena, LevaSt, "
            "DostSt, DiscountProc, Discount, Akciz, DDSProc, DDS",
            {l.analKey, l.mat, l.matName, l.matME, l.quant, l.val, l.valCena, l.valSt, l.kurs,
             l.cena, l.levaSt, l.dostSt, l.discountProc, l.discount, l.akciz, l.ddsProc, l.dds});
    }
    bool AddVal(const ValLine &l) override
    {
        return Insert(
            mDoc.work().tables().val,
            "AnalKey, Val, ValName, ValME, Quant, Kurs, Suma, DostSt, BNBKurs",
            {l.analKey, l.val, l.valName, l.valME, l.quant, l.kurs, l.suma, l.dostSt, l.bnbKurs});
    }

    void Finish() override
    {
        mDoc.BtnReCalcClick();
        mDoc.curRow = 1;
        mDoc.curCol = 1;
    }

private:
    bool Insert(const QString &table, const char *fields, const QVariantList &values)
    {
        QSqlQuery q(mDoc.work().db());
        q.prepare(QStringLiteral("INSERT INTO ") + table + " (" + QString::fromLatin1(fields) +
                  ") VALUES (" + QStringList(values.size(), QStringLiteral("?")).join(',') + ")");
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }
    void DeleteLines(int row)
    {
        for (const QString &t : {mDoc.work().tables().mat, mDoc.work().tables().val}) {
            QSqlQuery q(mDoc.work().db());
            q.prepare(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE AnalKey = ?"));
            q.addBindValue(row);
            q.exec();
        }
    }

    TEntryDoc &mDoc;
    int mRow;
};

} // namespace

void RunAutoKont(TEntryDoc &doc, const QString &oper, const std::function<void()> &quantities)
{
    if (oper.trimmed().isEmpty()) {
        if (quantities)
            quantities();
        return;
    }
    if (doc.header.opis.trimmed().isEmpty())
        doc.SetHeaderField(MainField::Opis, OperName(oper));
    AutoKontParams p;
    p.year = doc.params.workYear;
    p.month = doc.DocMonth;
    p.byCode = doc.options.kodSort;
    p.plainUnknownEmpty = true;
    p.totalDec = doc.params.totalDec;
    p.cenaDec = mirt::SysCenaDec;
    p.quantDec = doc.params.quantDec;
    EntryTarget target(doc);
    AutoKont(doc.db(), p).Run(OperKey(oper), target);
}

} // namespace mirt::entry
