// TDeklDDSForm, "Справка-декларация по ДДС": the VAT return menu of the main window's action:
// start data, the return, the month closing, the export and the import of stored returns.
#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QPushButton;

namespace mirt::db {
class Database;
}

namespace mirt::vat {

class TDeklDDSForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDeklDDSForm(db::Database &db, QWidget *parent = nullptr);
    int ShowModal() { return exec(); }

    QButtonGroup *DDSGroup = nullptr;
    void ProcessBtnClick();

    // The file dialogs of the export and import (tests replace them); empty = cancelled.
    std::function<QString()> ChooseExportFile, ChooseImportFile;

private:
    db::Database &mDb;
    QPushButton *ProcessBtn = nullptr, *ExitBtn = nullptr;
};

// Registers the main window's "DDSSprDekl".
void RegisterDeklFeatures();

} // namespace mirt::vat
