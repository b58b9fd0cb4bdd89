// The entry form's issue button: the invoice or note, the VAT self-charge protocol and the cash
// order of the document being entered, in their own forms.
#include "IssueForms.h"

#include "Entry.h"
#include "EntryIssue.h"

#include "DDSProt.h"
#include "DDSStavDat.h"
#include "Facturi.h"
#include "MainDat.h"
#include "PKO.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace mirt::entry {

docs::FacParams FacParamsFromSession()
{
    docs::FacParams p;
    p.sysName = SysName;
    p.ddsNomer = DDSNomer;
    p.sysBulstat = SysBulstat;
    p.sysCity = SysCity;
    p.sysAdr = SysAdr;
    p.sysMol = SysMol;
    p.sysBankName = SysBankName;
    p.sysBankSmet = SysBankSmet;
    p.sysBankCode = SysBankCode;
    p.ddsReg = SysDDSReg;
    p.ddsPerc = SysDDSPerc;
    p.cenaDec = SysCenaDec;
    p.totalDec = SysTotalDec;
    return p;
}

QString FacEuRatesPath() { return QDir(DataDir).filePath(QString::fromLatin1(kDDSEUFile)); }

namespace {

docs::ProtParams ProtParamsFromSession()
{
    const docs::FacParams f = FacParamsFromSession();
    return {f.sysName, f.ddsNomer, f.sysBulstat, f.sysMol, f.ddsPerc, f.cenaDec, f.totalDec};
}

} // namespace

void SetInvoiceFields(docs::TFacForm &f, const IssueFields &in)
{
    f.DocType = in.type;
    f.DocNumb = in.numb;
    f.DocDate = in.date;
    f.KontrCode = in.kontrCode;
    f.TotalSum = in.totalSum;
    f.RowKey = in.rowKey;
    f.RowByName = in.stockByName;
    f.EuRatesPath = FacEuRatesPath();
    if (!in.caption.isEmpty())
        f.setWindowTitle(in.caption);
}

void ShowInvoiceForm(db::Database &db, const QSqlDatabase &work, const IssueFields &in,
                     QWidget *parent)
{
    LoadSysParams(db);
    docs::TFacForm f(db, work, FacParamsFromSession(), parent);
    SetInvoiceFields(f, in);
    f.exec();
}

void ShowProtocolForm(db::Database &db, const QSqlDatabase &work, const IssueFields &in,
                      QWidget *parent)
{
    LoadSysParams(db);
    docs::TDDSProtForm f(db, ProtParamsFromSession(), parent);
    f.DocNumb = in.numb;
    f.DocDate = in.date;
    f.KontrCode = in.kontrCode;
    f.TotalSum = in.totalSum;
    f.RowKey = in.rowKey;
    f.StockTable = in.stockTable;
    f.StockByName = in.stockByName;
    f.Work = work;
    f.WorkPath = WorkDir;
    // Without a company directory the bases are not kept (never beside whatever is current).
    if (!DataDir.isEmpty())
        f.BasesPath = QDir(DataDir).filePath(QString::fromLatin1(docs::kBasesFile));
    if (!in.caption.isEmpty())
        f.setWindowTitle(in.caption);
    f.exec();
}

QString IssueCaption(const QString &typeName, const QString &type, const QString &numb,
                     const QString &date)
{
    const QString name = typeName.trimmed().isEmpty() ? type.trimmed() : typeName.trimmed();
    return name + QStringLiteral(": ") + numb + '/' + date;
}

bool IssueInvoiceOrProtocol(db::Database &db, const QSqlDatabase &work, const IssueFields &f,
                            QWidget *parent)
{
    const QString refusal = IssueRefusal(f.type, SysDDSReg, DDSVidReg);
    if (!refusal.isEmpty()) {
        shell::Ui().Message(shell::Icon::Warning, refusal);
        return false;
    }
    if (IssueKindOf(f.type) == IssueKind::Protocol)
        ShowProtocolForm(db, work, f, parent);
    else
        ShowInvoiceForm(db, work, f, parent);
    return true;
}

void FacBtnClick(TEntryForm &form, db::Database &db)
{
    TEntryDoc &doc = form.engine();
    const WorkHeader &h = doc.header;
    if (!doc.HeaderComplete()) {
        QApplication::beep();
        shell::Ui().Message(shell::Icon::Information, QString::fromUtf8(kNoHeaderData));
        return;
    }
    const IssueKind kind = IssueKindOf(h.tip);
    if (kind == IssueKind::Order) {
        const std::optional<Partner> partner = doc.GetDostavCode();
        docs::TPKOForm f(db, &form);
        f.OrderKind = h.tip == QStringLiteral("ПКО") ? docs::kReceipt : docs::kPayment;
        f.DocType = h.tip;
        f.DocNumb = h.numb;
        f.DocDate = h.docDate;
        f.Partner = partner ? partner->name : QString();
        f.Povod = h.opis;
        f.Suma = CashAmount(doc.grid(), f.OrderKind == docs::kPayment, doc.params.totalDec);
        f.SysName = SysName;
        f.SysBulstat = SysBulstat;
        f.exec();
        return;
    }
    const std::optional<Partner> partner = doc.GetDostavCode();
    IssueFields f;
    f.type = h.tip;
    f.numb = h.numb;
    f.date = h.docDate;
    f.kontrCode = partner ? partner->code : QString();
    f.caption = IssueCaption(doc.typeHint, h.tip, h.numb, h.docDate);
    IssueInvoiceOrProtocol(db, doc.work().db(), f, &form);
}

void InstallIssueButton(TEntryForm *form, db::Database &db)
{
    form->issueInstalled = true;
    QObject::connect(form->FacBtn, &QPushButton::clicked, form, [form, &db] {
        form->SyncState();
        FacBtnClick(*form, db);
        form->RefreshState();
    });
}

void InstallIssue(EntryFormSet &set, db::Database &db) { InstallIssueButton(set.form.get(), db); }

} // namespace mirt::entry
