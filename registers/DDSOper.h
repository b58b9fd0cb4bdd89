// TDDSOperForm "Операции по ДДС": the VAT operation codes edited in a buffer kept in
// <work dir>/DDSOPER.CDS while the form is open, written to DDSOPER on "&Запис" and on
// closing, with the choice of the four default operations through TSysparExForm.
// The checks, conversions, files and writes are DDSOperDat's.
#pragma once

#include "DDSOperDat.h"
#include "LookupDialog.h"
#include "Prompt.h"
#include "VatRegForm.h"

#include <memory>

class QPushButton;

namespace mirt {
class TSysparExForm;
}

namespace mirt::vatregs {

class TDDSOperForm : public lookup::LookupDialog
{
    Q_OBJECT
public:
    // cfgDDS: the user's right over the VAT registers (checked before every write).
    TDDSOperForm(db::Database &db, const QString &workDir, bool cfgDDS,
                 QWidget *parent = nullptr);
    ~TDDSOperForm() override;

    TSysparExForm *SysparExForm = nullptr; // the dialog of "&Доставки по подразбиране"
    QString DialogDir;                     // start folder of the export and import dialogs
    FileChooser ChooseFile = DefaultFileChooser();
    int Tag = 0;

    QPushButton *BtnSave, *BtnDefault, *BtnExport, *BtnImport;

    QString BufferPath() const;
    // The buffer's rows as the grid holds them (a pending edit included).
    QList<DDSOperBufRow> Rows() const;

    bool SaveToDatabase(bool closing);
    void DefaultClick();
    void ExportClick();
    void ImportClick();

protected:
    void FormActivate() override;
    void done(int r) override;

private:
    class Writer;
    friend class Writer;
    void SetRows(const QList<DDSOperBufRow> &rows);
    QList<DDSOperBufRow> RowsWith(const QVariantMap *edit, int skipRow) const;
    void SaveBuffer(const QList<DDSOperBufRow> &rows);
    void Message(PromptIcon icon, const QString &text);
    bool Allowed();

    db::Database &mDb;
    QString mWorkDir;
    bool mCfgDDS;
    std::unique_ptr<Writer> mWriter;
};

} // namespace mirt::vatregs
