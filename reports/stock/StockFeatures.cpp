// The main window's "&Материални запаси" (SprMat) and "&Валута" (SprVal): each opening makes
// its own report data module first, then the SQL buffer and the selector, shows the selector
// and frees them all, the data module last. The forms have no parent: the smart pointers are
// their only owners.
#include "SprMat.h"
#include "Database.h"

#include "BarForm.h"
#include "Features.h"
#include "MainDat.h"
#include "ShellUi.h"


#include <memory>

namespace mirt::stock {

namespace {
void Open(Family family)
{
    std::unique_ptr<TMatDat> dat;
    std::unique_ptr<TSprMatForm> form;
    bool ownSql = false;
    {
        shell::BusyScope busy;
        dat = std::make_unique<TMatDat>(MirtDat->MirtDBDir(), MirtDat->MirtDir);
        QString err;
        if (!dat->Create(&err)) {
            shell::Ui().Message(shell::Icon::Error, mirt::db::errorMessage(err));
            return;
        }
        if (!SQLForm) {
            SQLForm = new TSQLForm;
            ownSql = true;
        }
        form = std::make_unique<TSprMatForm>(family, *dat);
    }
    form->ShowModal();
    form.reset();
    if (ownSql) {
        delete SQLForm;
        SQLForm = nullptr;
    }
    dat.reset();
}
} // namespace

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("SprMat"), [] { Open(Family::Stock); });
    shell::RegisterFeature(QStringLiteral("SprVal"), [] { Open(Family::Currency); });
}

} // namespace mirt::stock
