// TRepKursRForm: the print of the revaluation: a band per analytic account with the account's
// name and its elements, its currencies under it valued at the fixing, a footer "Общо" per
// account and the summary "О Б Щ О".
#pragma once

#include "BalPrint.h"
#include "KursRazlDat.h"

#include <QStandardItemModel>

#include <memory>
#include <vector>

namespace mirt::bal {

class TRepKursRForm : public TBalLayout
{
public:
    // The accounts of one sheet as the form shows them; accDate "dd.mm.yyyy".
    TRepKursRForm(const QList<KursAccount> &accounts, KursSheet sheet, const QString &accDate,
                  int totalDec, int valDec);

private:
    QStandardItemModel mModel;
    std::vector<std::unique_ptr<QStandardItemModel>> mLines;
};

} // namespace mirt::bal
