#include "HelpAnal.h"

mirt::accounts::THelpAnalForm *HelpAnalForm = nullptr;

namespace mirt::accounts {

THelpAnalForm::THelpAnalForm(QWidget *parent) : THelpSmetForm(parent)
{
    setWindowTitle(QStringLiteral("Избор на аналитична сметка"));
    mAnalyticOnly = true;
    // The accounts are already limited; a prefix filter on top of it is not offered.
    setFilterButtons(QString(), QString());
}

} // namespace mirt::accounts
