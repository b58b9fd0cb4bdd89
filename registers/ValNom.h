// TValForm: the currencies register (nomenclature 9), register editor and chooser, with the
// holding (F6) and the print.
#pragma once

#include "RegForm.h"
#include "ValDb.h"

extern int ValSortMode; // 2 name, anything else code
extern QString ValSearchText;

namespace mirt::reg {

class TValForm : public THoldingsRegisterForm
{
    Q_OBJECT
public:
    explicit TValForm(QWidget *parent = nullptr);

    QString GetCode() const { return currentValue("VAL_CODE").toString(); }
    QString GetName() const { return currentValue("VAL_NAME").toString(); }
    int GetME() const { return currentValue("VAL_ME").toInt(); }
    QString ValSortField() const;
    bool Print(bool dos) override;
    void ShowHoldings() override;

    bool newRecord(QVariantMap *defaults) override;
    bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow) override;
    bool remove(const QVariantMap &rec) override;
    bool checkCell(const QString &field, QVariant &value) override;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    ValDb Db() const;
};

} // namespace mirt::reg

extern mirt::reg::TValForm *ValForm;
