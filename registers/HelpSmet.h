// THelpSmetForm, the account chooser over SMETDEF (global HelpSmetForm): the caller sets
// SearchText, shows it modally and reads GetSmetka after OK (or, in multi-select, the selected
// rows with SDEF_SMETKA and SDEF_NAME). The analytic-account chooser of the statements derives
// from it and runs FormActivate and SrchFuncChange before its own work.
#pragma once

#include "LookupDialog.h"

namespace mirt::reg {

class THelpSmetForm : public lookup::LookupDialog
{
    Q_OBJECT
public:
    explicit THelpSmetForm(QWidget *parent = nullptr);

    QString SearchText;
    QString GetSmetka() const;
    QString GetName() const;

protected:
    void FormActivate() override;
    // Only accounts without sub-accounts that have analytic levels (the analytic-account
    // chooser); read at every activation.
    bool mAnalyticOnly = false;
};

} // namespace mirt::reg

extern mirt::reg::THelpSmetForm *HelpSmetForm;
