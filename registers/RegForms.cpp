#include "RegForms.h"

#include "Kontr.h"
#include "MatInfo.h"
#include "MatZap.h"
#include "VKurs.h"
#include "ValNom.h"

namespace mirt::reg {

void CreateValForms(QWidget *parent)
{
    if (!ValForm)
        ValForm = new TValForm(parent);
}

void CreateMatForms(QWidget *parent)
{
    if (!MatForm)
        MatForm = new TMatForm(parent);
}

void CreateVKursForms(QWidget *parent)
{
    if (!VKursForm)
        VKursForm = new TVKursForm(parent);
}

void CreateInfoForms(QWidget *parent)
{
    if (!MatInfoForm)
        MatInfoForm = new TMatInfoForm(parent);
    if (!ValInfoForm)
        ValInfoForm = new TValInfoForm(parent);
}

void CreateKontrForms(QWidget *parent)
{
    if (!KontrForm)
        KontrForm = new TKontrForm(parent);
}

void CreateRegisterForms(QWidget *parent)
{
    CreateValForms(parent);
    CreateMatForms(parent);
    CreateVKursForms(parent);
    CreateInfoForms(parent);
    CreateKontrForms(parent);
}

void FreeRegisterForms()
{
    delete KontrForm;
    KontrForm = nullptr;
    delete ValInfoForm;
    ValInfoForm = nullptr;
    delete MatInfoForm;
    MatInfoForm = nullptr;
    delete VKursForm;
    VKursForm = nullptr;
    delete MatForm;
    MatForm = nullptr;
    delete ValForm;
    ValForm = nullptr;
}

void BazKontrExecute()
{
    if (!KontrForm)
        return;
    KontrSortMode = 1;
    KontrForm->ShowAsEditor();
}

void BazValExecute()
{
    if (ValForm)
        ValForm->ShowAsEditor();
}

void BazMatExecute()
{
    if (MatForm)
        MatForm->ShowAsEditor();
}

void BazValKursExecute()
{
    if (VKursForm)
        VKursForm->ShowModal();
}

} // namespace mirt::reg
