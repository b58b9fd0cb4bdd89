#include "Features.h"

#include <QHash>

namespace mirt::shell {

namespace {
QHash<QString, FeatureFn> &Table()
{
    static QHash<QString, FeatureFn> table;
    return table;
}
SysParDialogFn gSysParDialog;
CheckDDSOperFn gCheckDDSOper;
} // namespace

void RegisterFeature(const QString &action, FeatureFn run) { Table().insert(action, std::move(run)); }

FeatureFn Feature(const QString &action) { return Table().value(action); }

bool HasFeature(const QString &action)
{
    auto it = Table().constFind(action);
    return it != Table().constEnd() && bool(*it);
}

QStringList RegisteredFeatures() { return Table().keys(); }

void ClearFeatures() { Table().clear(); }

void SetSysParDialog(SysParDialogFn fn) { gSysParDialog = std::move(fn); }
SysParDialogFn SysParDialog() { return gSysParDialog; }

void SetCheckDDSOper(CheckDDSOperFn fn) { gCheckDDSOper = std::move(fn); }
CheckDDSOperFn CheckDDSOper() { return gCheckDDSOper; }

} // namespace mirt::shell
