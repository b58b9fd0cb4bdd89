// The kind column of the entry form: the quantity lines of a row in the currency or stock
// sub-form, and the link of the revenue row above a stock write-off.
#include "EntryDoc.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "StoredProc.h"

#include <QSqlQuery>

namespace mirt::entry {

bool TEntryDoc::RowCodes(int row, std::array<QString, 6> *codes, QString *text)
{
    const std::optional<SmetInfo> s = mDb.Smet(mGrid.cell(row, 1));
    if (!s)
        return false;
    QStringList shown;
    bool complete = true;
    for (int n = 0; n < 6; ++n) {
        (*codes)[n].clear();
        if (n >= s->stru.anals)
            continue;
        const int nom = s->stru.anal[n];
        const QString cell = mGrid.cell(row, n + 2);
        QString code;
        if (FreeTextNom(nom))
            code = cell;
        else if (options.kodSort)
            code = mirt::Trim(cell);
        else
            code = NamedCellCode(row, n + 2, nom).value_or(QString());
        (*codes)[n] = code;
        if (mirt::Trim(cell).isEmpty())
            complete = false;
        QString name = FreeTextNom(nom) || !options.kodSort ? QString() : NomName(nom, code);
        shown << (name.isEmpty() ? cell : name);
    }
    if (text)
        *text = shown.join(',');
    return complete;
}

int TEntryDoc::PrepareSalesLink()
{
    const int r = curRow;
    if (IsDebitRow(r) || !mGrid.cell(r, 1).trimmed().startsWith('3') ||
        !mGrid.cell(r - 1, 1).trimmed().startsWith('7'))
        return 0;
    const QString acc = mGrid.cell(r - 1, 1).trimmed();
    const std::optional<SmetInfo> s = mDb.Smet(acc);
    if (!s)
        return 0;
    std::array<QString, 6> codes;
    for (int n = 0; n < s->stru.anals && n < 6; ++n) {
        const int nom = s->stru.anal[n];
        const QString cell = mGrid.cell(r - 1, n + 2);
        if (mirt::Trim(cell).isEmpty()) {
            prompt().beep();
            prompt().message(PromptIcon::Warning, QString(),
                             QStringLiteral("Не е попълнено полето за аналитичност: ") +
                                 QString::number(n + 1) + QStringLiteral(" в структурата на сметка: ") +
                                 acc + QStringLiteral(" на ред: ") + QString::number(r - 1) + "\r" +
                                 QStringLiteral("Отчетната стойност за изписване не може да бъде определена."));
            return 0;
        }
        codes[n] = FreeTextNom(nom)      ? cell
                   : options.kodSort     ? mirt::Trim(cell)
                                         : NamedCellCode(r - 1, n + 2, nom).value_or(QString());
    }
    db::Database &d = mDb.database();
    if (!db::ensureRead(d))
        return 0;
    QSqlQuery q = d.query();
    QVariantList v{acc};
    for (const QString &c : codes)
        v << c;
    if (d.exec(q, "SELECT ANALKEY FROM GET_LINKKEY(?, ?, ?, ?, ?, ?, ?)", v) && q.next())
        return q.value(0).toInt();
    return 0;
}

bool TEntryDoc::OpenQuantLines()
{
    const int r = curRow;
    const QString acc = mGrid.cell(r, 1).trimmed();
    if (!HeaderComplete()) {
        prompt().beep();
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Не са въведени основни данни за документа!"));
        return false;
    }
    // Every analytic level of the row filled.
    std::array<QString, 6> codes;
    QString text;
    if (!RowCodes(r, &codes, &text)) {
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Не са попълнени всички полета за аналитичност в структурата на сметка ") +
                             acc + QStringLiteral(". Въвеждането на количества не се допуска."));
        return false;
    }
    // The LINK row of the account and codes (created when missing), committed: it is the
    // ledger's register of analytic accounts, not part of the document.
    const std::optional<SmetInfo> s = mDb.Smet(acc);
    if (!s)
        return false;
    const ObjectOfAccount o = entry::GetObjectLevel(s->stru);
    int linkKey = 0;
    {
        db::WriteGuard g(mDb.database().IBTrans());
        db::StoredProc sp(mDb.database(), QStringLiteral("NEWLINK"));
        sp.setParam("WSMETKA", acc);
        for (int i = 0; i < 6; ++i)
            sp.setParam(QStringLiteral("WANAL%1").arg(i + 1), codes[i]);
        sp.setParam("WQUANTSET", o.quantKind);
        sp.setParam("WOBEKTANAL", o.level);
        sp.setParam("WOBEKTNOM", o.nom);
        sp.setParam("OLDLINKKEY", 0);
        if (!sp.ExecProc() || !g.commit()) {
            prompt().message(PromptIcon::Error, QString(), sp.lastError());
            return false;
        }
        linkKey = sp.param("LINK_KEY").toInt();
    }
    // The amount as typed, with a decimal point for the sub-form.
    QString amount = mGrid.cell(r, kAmountCol);
    amount.replace(',', '.');
    mGrid.setCell(r, kAmountCol, amount);
    // The protocol the quantity sub-form works by.
    QuantProtocol p;
    p.WorkMonth = DocMonth;
    p.DocType = header.tip;
    p.DocNumb = header.numb;
    p.DocDate = header.docDate;
    p.DtSide = IsDebitRow(r);
    p.Smetka = acc;
    p.AnalText = text;
    p.DocKey = StoredDocKey;
    p.LinkKey = linkKey;
    p.RowKey = r;
    p.QuantSet = QuantKind;
    p.DocDateValue = QDate::fromString(header.docDate.trimmed(), QStringLiteral("dd.MM.yyyy"));
    p.WorkByCode = options.kodSort;
    p.CodeAlign = QuantAlign;
    p.CodeLen = QuantMaxLen;
    if (QuantKind > 1) {
        if (std::optional<Partner> partner = GetDostavCode(StockPartnerCode))
            StockPartnerCode = partner->code;
        p.PartnerCode = StockPartnerCode;
        p.SalesLinkKey = PrepareSalesLink();
    }
    if (!showQuantForm)
        return false;
    showQuantForm(p);
    // The row's amount is what its lines came to.
    mGrid.setCell(r, kAmountCol,
                  mirt::Trim(mirt::RealToStr(20, params.totalDec, true, p.TotalSum)));
    if (WorkTablesOk)
        mWork->SaveWork(mGrid, r);
    curCol = 1;
    RavnNaturi();
    // The partner row may have taken the amount: the total counts it.
    RunningTotal();
    Hints();
    return true;
}

} // namespace mirt::entry
