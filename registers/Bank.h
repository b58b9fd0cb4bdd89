// TBankForm "Банкови сметки": the company's bank accounts edited in a copy that every change
// writes to <work dir>/BANKSMET.CDS, so unsaved edits survive until "  &Запис" puts them into
// BANK. The checks, the buffer file and the table are BankDat's.
#pragma once

#include "BankDat.h"
#include "LookupDialog.h"
#include "Prompt.h"

#include <memory>

class QPushButton;

namespace mirt::vatregs {

class TBankForm : public lookup::LookupDialog
{
    Q_OBJECT
public:
    // cfgNom: the user's right over the registers (checked before the save).
    TBankForm(db::Database &db, const QString &workDir, bool cfgNom, QWidget *parent = nullptr);
    ~TBankForm() override;

    QPushButton *BtnSave, *BtnCheck;
    bool Changed = false;  // the copy differs from BANK
    bool CheckOn = false;  // incomplete rows drawn in red

    QString BufferPath() const;
    QList<BankRow> Rows() const;
    // Rows drawn in red now.
    bool Marked(int row) const;

    void CheckClick();
    bool SaveClick();

protected:
    void FormActivate() override;
    void done(int r) override;

private:
    class Writer;
    friend class Writer;
    void SetCheck(bool on);
    void SaveBuffer(const QList<BankRow> &rows);
    void Message(PromptIcon icon, const QString &text);

    db::Database &mDb;
    QString mWorkDir;
    bool mCfgNom;
    bool mClosed = false;
    std::unique_ptr<Writer> mWriter;
};

} // namespace mirt::vatregs
