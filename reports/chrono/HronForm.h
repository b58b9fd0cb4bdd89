// The frame every statement result form is built on: the read-only grid with its navigator,
// the print, Excel, Word and exit buttons, the keys F11 (print, while the button is enabled)
// and F12 (close), the period fields the caller sets and the Tag protocol (0 fresh, 1 filled).
#pragma once

#include <QElapsedTimer>

#include "HronCond.h"

#include <QDialog>
#include <QSqlQueryModel>

#include <functional>

class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

namespace mirt::chrono {

// A query model whose columns keep the alignments and captions of the statement.
class THronSqlModel : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QList<Qt::Alignment> align;
    QList<int> moneyCols;                   // shown as "### ### ### ##0.00"
    std::function<bool(int row)> highlight; // rows drawn in the tooltip colour
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// An output's failure to read its work tables, told as the failure it is; false when there was
// none.
bool TellOutputFailure(const QString &error);

class THronResultForm : public QDialog
{
    Q_OBJECT
public:
    explicit THronResultForm(QWidget *parent = nullptr);

    int Tag = 0;
    // The period, set by whoever fills the form.
    int WYear = 0, WStartMes = 1, WEndMes = 1;
    QString WStartDate, WEndDate;
    bool ByMonths = true;
    HronPeriod Period() const;
    void SetPeriod(const HronPeriod &p);

    QTableView *Grid;
    QToolButton *NavFirst, *NavPrior, *NavNext, *NavLast;
    QPushButton *BtnPrint, *BtnExcel, *BtnWord, *BtnExit;

    int ShowModal() { return exec(); }
    virtual void BtnPrintClick() {}
    virtual void BtnExcelClick() {}
    virtual void BtnWordClick() {}
    void BtnExitClick() { close(); }
    void SetOutputsEnabled(bool on);

    // The grid's current row, and back to a remembered one.
    int Bookmark() const;
    void GotoBookmark(int row);

protected:
    // Runs once per showing (Tag 0); the form sets Tag := 1 when it is filled.
    virtual void FormActivate() {}
    virtual void FormClose() {}
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

    QVBoxLayout *mBody;    // the grid's place; forms with pages put them here
    QHBoxLayout *mButtons; // the navigator and the buttons
};

// The progress window of a statement's fill (BarForm when the program has one).
class THronProgress
{
public:
    explicit THronProgress(const QString &caption, int max = 100);
    ~THronProgress();
    void SetMax(int max);
    void SetCaption(const QString &caption);
    void Step(int pos, int max);
    THronProgress(const THronProgress &) = delete;
    THronProgress &operator=(const THronProgress &) = delete;

private:
    QElapsedTimer mPainted; // a few repaints a second, however many steps
};

// "В работната директория на потребителя не може да бъдесъздадена работната таблица " + name
// + ". Възможна причина: ... " + tail.
QString WorkTableMessage(const QString &table, const QString &tail);

} // namespace mirt::chrono
