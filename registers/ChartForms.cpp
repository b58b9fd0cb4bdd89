#include "ChartForms.h"

#include "ChartSession.h"
#include "Help.h"
#include "HelpNom.h"
#include "HelpSmet.h"
#include "KeyTableForm.h"
#include "PromptBoxes.h"
#include "SelSmet.h"
#include "SmetPlan.h"

#include <QApplication>
#include <QCursor>

namespace mirt::reg {

void CreateChartForms(QWidget *parent)
{
    UsePromptBoxes();
    SelSmetForm = new TSelSmetForm(parent);
    HelpSmetForm = new THelpSmetForm(parent);
    HelpNomForm = new THelpNomForm(parent);
    HelpForm = new THelpForm(parent);
}

void FreeChartForms()
{
    delete HelpForm;
    HelpForm = nullptr;
    delete HelpNomForm;
    HelpNomForm = nullptr;
    delete HelpSmetForm;
    HelpSmetForm = nullptr;
    delete SelSmetForm;
    SelSmetForm = nullptr;
}

void BazSmetExecute()
{
    if (!ChartSess().db)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto f = std::make_unique<TSmetForm>();
    QApplication::restoreOverrideCursor();
    f->exec();
}

void SpecSmetExecute()
{
    if (!ChartSess().db)
        return;
    TSpecSmetForm f;
    f.ShowModal();
}

void SmetGrExecute()
{
    if (!ChartSess().db)
        return;
    TSmetGrForm f;
    f.ShowModal();
}

} // namespace mirt::reg
