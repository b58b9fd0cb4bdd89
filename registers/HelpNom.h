// THelpNomForm, the chooser (and small editor) of the items of one nomenclature (global
// HelpNomForm): the caller sets HelpNomDef, the caption, WorkByCode and SearchText, shows it
// modally and reads GetCode / GetName after OK, or the selected rows (NDEF_CODE, NOM_CODE,
// NOM_NAME, NOM_INDEX, NOMNAME) in multi-select. Item writes go through the nomenclature
// engine with its checks; a used item cannot be deleted.
#pragma once

#include "LookupDialog.h"

#include <memory>

namespace mirt::nom {
class TNomDM;
}

namespace mirt::reg {

class THelpNomForm : public lookup::LookupDialog, public lookup::LookupWriter
{
    Q_OBJECT
public:
    explicit THelpNomForm(QWidget *parent = nullptr);
    ~THelpNomForm() override;

    bool WorkByCode = true;
    QString SearchText;
    QString GetCode() const;
    QString GetName() const;

    // The alignment read at activation ("R": numeric codes, right-aligned).
    QString Align() const { return mAlign; }

    // LookupWriter
    bool newRecord(QVariantMap *defaults) override;
    bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow) override;
    bool remove(const QVariantMap &rec) override;
    bool checkCell(const QString &field, QVariant &value) override;

protected:
    void FormActivate() override;
    void done(int r) override;

private:
    void applyOrders();
    nom::TNomDM &dm();

    std::unique_ptr<nom::TNomDM> mDm;
    QString mAlign = QStringLiteral("L");
    QString mNomName;
};

} // namespace mirt::reg

extern mirt::reg::THelpNomForm *HelpNomForm;
extern int HelpNomDef;
