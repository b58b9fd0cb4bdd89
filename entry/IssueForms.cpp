// The entry form's issue button: the invoice or note and the cash order of the document
// being entered, in their own forms.
#include "Entry.h"
#include "EntryIssue.h"
#include "IssueForms.h"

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
    const std::optional<Partner> partner = doc.GetDostavCode();
    if (kind == IssueKind::Order) {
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
    const QString refusal = IssueRefusal(h.tip, SysDDSReg, DDSVidReg);
    if (!refusal.isEmpty()) {
        shell::Ui().Message(shell::Icon::Warning, refusal);
        return;
    }
    docs::TFacForm f(db, doc.work().db(), FacParamsFromSession(), &form);
    f.DocType = h.tip;
    f.DocNumb = h.numb;
    f.DocDate = h.docDate;
    f.KontrCode = partner ? partner->code : QString();
    f.TotalSum = 0;
    f.RowKey = 0;
    f.EuRatesPath = FacEuRatesPath();
    f.setWindowTitle(doc.typeHint + QStringLiteral(": ") + h.numb + '/' + h.docDate);
    f.exec();
}

void InstallIssue(EntryFormSet &set, db::Database &db)
{
    TEntryForm *form = set.form.get();
    form->issueInstalled = true;
    QObject::connect(form->FacBtn, &QPushButton::clicked, form, [form, &db] {
        form->SyncState();
        FacBtnClick(*form, db);
        form->RefreshState();
    });
}

} // namespace mirt::entry
