// The main window's dispatch table: action name -> the function that opens the feature.
//
// Every menu and tool-bar action of the main window exists from the start, with its caption;
// an action whose name has no registered feature stays disabled. A subsystem enables its
// actions with a small, additive change:
//
//   - In the subsystem, one function that registers all of its actions, e.g. in
//      registers/Features.cpp:
//          void mirt::registers::RegisterFeatures()
//          {
//              mirt::shell::RegisterFeature("BazKontr", [] { ...create, ShowModal, free... });
//              mirt::shell::RegisterFeature("BazVal", &BazValExecute);
//          }
//      The function creates the feature's form set (hourglass while creating), shows its
//      first form modally and frees the set when that form closes.
//   - One line in app/FeatureList.cpp (declaration and call, in subsystem order).
//   - Link the subsystem's library into the program from its own CMakeLists.txt:
//          if(TARGET MIRTUZA5)
//              target_link_libraries(MIRTUZA5 PRIVATE mirt_registers)
//          endif()
//
// The action names are the main window's (BazSmet, OpEntry, SprHron, SrvArc, ... see
// MainForm.cpp); the rights flag that guards each action is set there too, so a feature never
// checks the menu's right again. A registered name that no action carries is reported on
// standard error when the main window is built.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace mirt::shell {

using FeatureFn = std::function<void()>;

void RegisterFeature(const QString &action, FeatureFn run);
// The registered function, or an empty one.
FeatureFn Feature(const QString &action);
bool HasFeature(const QString &action);
QStringList RegisteredFeatures();
// Removes every registration (tests).
void ClearFeatures();

// The parameters dialog (TSysParForm with TSysparExForm): shown modally by LoadSysParams when
// SYSPAR is empty and by the main window's "&Настройка на средата"; returns the new working
// month the user chose (NewTekMes), or 0. Registered by the parameters dialog's own unit.
using SysParDialogFn = std::function<int()>;
void SetSysParDialog(SysParDialogFn fn);
SysParDialogFn SysParDialog();

// CheckDDSOper: creates the VAT tables when missing and seeds the VAT operation codes;
// registered by the VAT tables' unit, run by LoadSysParams after a first parameters dialog.
using CheckDDSOperFn = std::function<void()>;
void SetCheckDDSOper(CheckDDSOperFn fn);
CheckDDSOperFn CheckDDSOper();

} // namespace mirt::shell
