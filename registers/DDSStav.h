// TDDSStavForm "Ставки по ДДС в ЕС": the standard VAT rate of each EU member state, edited in
// memory and written to DDSEU.CDS in the company's directory on "&Запис" or on closing.
// The checks and the file are DDSStavDat's.
#pragma once

#include "DDSStavDat.h"
#include "LookupDialog.h"
#include "Prompt.h"
#include "VatRegForm.h"

#include <memory>

class QPushButton;

namespace mirt::vatregs {

class TDDSStavForm : public lookup::LookupDialog
{
    Q_OBJECT
public:
    // dataDir: the company's directory; cfgDDS: the user's right over the VAT registers.
    TDDSStavForm(const QString &dataDir, bool cfgDDS, QWidget *parent = nullptr);
    ~TDDSStavForm() override;

    QString DialogDir; // start folder of the export and import dialogs
    FileChooser ChooseFile = DefaultFileChooser();
    QPushButton *BtnSave, *BtnExport, *BtnImport;

    QString FilePath() const;
    QList<DDSEURow> Rows() const;

    bool SaveClick();
    void ExportClick();
    void ImportClick();

protected:
    void FormActivate() override;
    void done(int r) override;

private:
    class Writer;
    friend class Writer;
    void SetRows(const QList<DDSEURow> &rows);
    bool WriteFile(bool report);
    void Message(PromptIcon icon, const QString &text);

    QString mDataDir;
    bool mCfgDDS;
    bool mClosed = false;
    std::unique_ptr<Writer> mWriter;
};

} // namespace mirt::vatregs
