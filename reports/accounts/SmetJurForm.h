// TSmetJurForm ("Журнал на сметка"): the analytical sheet by documents turned into the journal
// of one account. It keeps the base form's period, account, level grid, chooser, keys and
// drill-downs into a document, hides the sheet, and shows the lines of SPRANALD that
// TSmetJurDat fills with the panel of the opening balance, turnovers and closing balance.
#pragma once

#include "RptJur.h"
#include "SprAnDateForm.h"

class QLabel;

namespace mirt::accounts {

class TSmetJurForm : public TSprAnDateForm
{
    Q_OBJECT
public:
    TSmetJurForm(db::Database &db, const QSqlDatabase &work, const QString &workDir,
                 QWidget *parent = nullptr);
    ~TSmetJurForm() override;

    QLabel *NacLbl, *KrLbl;
    QLineEdit *NacSaldo, *DtOborot, *KtOborot, *KrSaldo;

    TSmetJurDat &journal() { return *mJur; }
    bool BtnProcessClick() override;
    void BtnPrintClick() override;
    void BtnExcelClick() override;
    void BtnWordClick() override;
    // What the outputs print: the last run's lines in the grid's order.
    JurOutput JournalOutput() const;

protected:
    void Requery() override;
    void ShowSheet() override;
    void ClearViews() override;
    bool DocsQuery(QString *sql, QVariantList *values) const override;
    int DocFields() const override { return 12; }
    QString DocTitle(int k) const override;

private:
    std::unique_ptr<TSmetJurDat> mJur;
};

} // namespace mirt::accounts
