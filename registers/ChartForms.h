// The chart of accounts' share of the program: the run-long choosers (TSelSmetForm,
// THelpSmetForm, THelpNomForm, THelpForm) created at start-up in the shell's order and freed at
// the close, and the main menu's actions "&Сметкоплан" (BazSmet), "С&пециални сметки"
// (SpecSmet) and "&Раздели и групи от сметки" (SmetGr).
#pragma once

class QWidget;

namespace mirt::reg {

void CreateChartForms(QWidget *parent);
void FreeChartForms();

void BazSmetExecute();  // TSmetForm with its table editor, print layout and data module
void SpecSmetExecute(); // TSpecSmetForm
void SmetGrExecute();   // TSmetGrForm

// Registers the three actions and the session bridge (ChartFeatures.cpp, program only).
void RegisterChartFeatures();

} // namespace mirt::reg
