// TAnalDDSForm, the VAT journal analysis: the findings of a month of the working year in a
// coloured grid, printed through TRepAnDDSForm.
#pragma once

#include "AnalDDS.h"
#include "Report.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QTableView;

namespace mirt::vat {

class AnalModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Reset(QList<AnalRow> rows);
    const QList<AnalRow> &rows() const { return mRows; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QList<AnalRow> mRows;
};

class TRepAnDDSForm : public report::Report
{
public:
    TRepAnDDSForm();
    report::Element *FirmaLbl = nullptr;

protected:
    void BeforePrint() override;
};

class TAnalDDSForm : public QDialog
{
    Q_OBJECT
public:
    TAnalDDSForm(db::Database &db, QSqlDatabase work, QWidget *parent = nullptr);
    ~TAnalDDSForm() override;

    QComboBox *Mesec;
    QPushButton *BtnProcess, *BtnPrint, *BtnExit;
    QTableView *Grid;
    AnalModel *Model;
    int Tag = 0;
    std::function<void()> ReloadParams;
    std::function<void(report::Report &layout)> ShowLayout;

    void FormActivate();
    void BtnProcessClick();
    void BtnPrintClick();
    std::unique_ptr<TRepAnDDSForm> MakeLayout() const;
    TAnalDDSDat &Dat() { return mDat; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    db::Database &mDb;
    TAnalDDSDat mDat;
    bool mTable = false;
};

} // namespace mirt::vat
