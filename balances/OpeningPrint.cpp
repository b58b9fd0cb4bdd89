// The print handlers of the opening forms: the layout the form's account calls for, shown in
// the preview; returning from it does not re-activate the form.
#include "OpeningForm.h"

#include "OpeningRep.h"
#include "SysPar.h"

#include <QTableWidget>

namespace mirt::bal {

void PrintOpening(TOpeningForm &form, int what)
{
    const OpeningPrint kind = OpeningPrint(what == 3 ? 3 : what);
    TOpeningPrintData d = TOpeningPrintData::From(form.engine(), form.NomView->isChecked(),
                                                  form.GridAnal->currentRow(),
                                                  kind == OpeningPrint::MonthSheet);
    std::unique_ptr<TBalLayout> layout = OpeningLayout(d, kind);
    layout->SysName = SysName;
    layout->Preview(&form);
}

void InstallPrints(TOpeningForm &form)
{
    form.printHook = &PrintOpening;
}

} // namespace mirt::bal
