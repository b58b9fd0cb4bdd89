// The main window's actions of the cash book and the issued-invoices list.
#include "CashBook.h"

#include "Features.h"
#include "MainDat.h"
#include "ShellUi.h"

#include <QApplication>

namespace mirt::docs {

namespace {

void RunCashBook()
{
    std::unique_ptr<TCashBookForm> form;
    {
        shell::BusyScope busy;
        form = std::make_unique<TCashBookForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir,
                                               QApplication::activeWindow());
    }
    form->ShowModal();
}

} // namespace

void RegisterCashFeatures()
{
    shell::RegisterFeature(QStringLiteral("SprKasa"), &RunCashBook);
}

} // namespace mirt::docs
