// The global forms of these registers, created at start-up in the shell's order (TValForm,
// TMatForm, TVKursForm, TMatInfoForm, TValInfoForm, TKontrForm) and freed at shut-down, and
// the main menu's actions that show them.
#pragma once

class QWidget;

namespace mirt::reg {

void CreateValForms(QWidget *parent);    // TValForm
void CreateMatForms(QWidget *parent);    // TMatForm
void CreateVKursForms(QWidget *parent);  // TVKursForm
void CreateInfoForms(QWidget *parent);   // TMatInfoForm, TValInfoForm
void CreateKontrForms(QWidget *parent);  // TKontrForm
// All of them in the start-up order; FreeRegisterForms frees what was created.
void CreateRegisterForms(QWidget *parent);
void FreeRegisterForms();

// BazKontr "&Контрагенти", BazVal "&Валута", BazMat "&Материални запаси": the register in
// editor mode, chooser mode restored afterwards. BazValKurs "Ва&лутни курсове".
void BazKontrExecute();
void BazValExecute();
void BazMatExecute();
void BazValKursExecute();

// Registers the four actions with the main window and the session refresh (RegFeatures.cpp,
// linked into the program only).
void RegisterFeatures();

} // namespace mirt::reg
