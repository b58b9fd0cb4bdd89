// THelpForm, the chooser and editor of analytic types over NOMDEF (global HelpForm), used by
// the chart editors: the caller sets SortByCode, shows it modally and reads GetCode / GetName
// after OK. Built-in nomenclatures 1 to 16 and nomenclatures in use cannot be deleted.
#pragma once

#include "LookupDialog.h"

#include <memory>

namespace mirt::nom {
class TNomDM;
}

namespace mirt::reg {

class THelpForm : public lookup::LookupDialog, public lookup::LookupWriter
{
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);
    ~THelpForm() override;

    bool SortByCode = true;
    int GetCode() const;
    QString GetName() const;

    bool newRecord(QVariantMap *defaults) override;
    bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow) override;
    bool remove(const QVariantMap &rec) override;
    bool checkCell(const QString &field, QVariant &value) override;

protected:
    void FormActivate() override;

private:
    nom::TNomDM &dm();
    std::unique_ptr<nom::TNomDM> mDm;
};

} // namespace mirt::reg

extern mirt::reg::THelpForm *HelpForm;
