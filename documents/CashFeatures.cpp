// The main window's actions of the cash book and the issued-invoices list.
#include "CashBook.h"
#include "FacView.h"

#include "DDSStavDat.h"
#include "Features.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QDir>

namespace mirt::docs {

namespace {

void RunCashBook()
{
    std::unique_ptr<TCashBookForm> form;
    {
        shell::BusyScope busy;
        form = std::make_unique<TCashBookForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir);
    }
    form->ShowModal();
}

// The invoice's view of the system parameters.
FacParams FacParamsFromSys()
{
    FacParams p;
    p.sysName = SysName;
    p.ddsNomer = SysDanNomer;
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

void RunFacView()
{
    std::unique_ptr<TFacViewForm> form;
    {
        shell::BusyScope busy;
        LoadSysParams(MirtDat->MirtDBDir());
        form = std::make_unique<TFacViewForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir,
                                              FacParamsFromSys());
        form->EuRatesPath = QDir(BaseDir).filePath(QString::fromLatin1(kDDSEUFile));
    }
    form->ShowModal();
}

} // namespace

void RegisterCashFeatures()
{
    shell::RegisterFeature(QStringLiteral("SprKasa"), &RunCashBook);
    shell::RegisterFeature(QStringLiteral("SprFac"), &RunFacView);
}

} // namespace mirt::docs
