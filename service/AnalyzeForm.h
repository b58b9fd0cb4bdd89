// TAnalyzeForm ("Анализ на базата данни"): the month's document analysis and database analysis
// with their result grids, and the repair buttons; the work is TAnalyzeDat's.
#pragma once

#include "Analyze.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;
class QSqlQueryModel;
class QTabWidget;
class QTableView;

namespace mirt::service {

class TAnalyzeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAnalyzeForm(QWidget *parent = nullptr);
    ~TAnalyzeForm() override;

    QComboBox *MesBox;
    QTabWidget *AnalyzePage;
    QWidget *DocSheet, *AnalDBSheet;
    QTableView *AnalDocGrid, *AnalDBGrid;
    QPushButton *AnalizBtn, *RecoverBtn, *FullRecBtn, *RecSaldaBtn, *ExitBtn;

    int ShowModal() { return exec(); }
    void FormActivate();
    void MesBoxChange();
    void AnalizBtnClick();
    void RecoverBtnClick();
    void FullRecBtnClick();
    void RecSaldaBtnClick();
    void ExitBtnClick() { close(); }

    TAnalyzeDat *Dat() { return mDat.get(); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void AnalyzePageChanged(int index);
    bool DocsPage() const;
    // The month has documents, else the refusal with the button's second line.
    bool MonthHasDocs(const QString &secondLine);
    // No one else is attached, else the refusal.
    bool Alone();
    void Failed(const QString &error);
    void Refresh();

    std::unique_ptr<TAnalyzeDat> mDat;
    QSqlQueryModel *mDocModel, *mDBModel;
    bool mActivated = false;
};

} // namespace mirt::service
