// THelpAnalForm "Избор на аналитична сметка" (global HelpAnalForm): the chart-of-accounts
// chooser limited to the accounts that have analytic levels and no sub-accounts. The caller
// uses it as the account chooser: SearchText, ShowModal, GetSmetka after OK.
#pragma once

#include "HelpSmet.h"

namespace mirt::accounts {

class THelpAnalForm : public reg::THelpSmetForm
{
    Q_OBJECT
public:
    explicit THelpAnalForm(QWidget *parent = nullptr);
};

} // namespace mirt::accounts

extern mirt::accounts::THelpAnalForm *HelpAnalForm;
