// TMatInfoForm and TValInfoForm: the holdings of one material or currency by account and
// analytics (GET_MATINFO / GET_VALINFO), read-only.
#pragma once

#include "RegDb.h"

#include <QDialog>

class QTableView;
class QStandardItemModel;

namespace mirt::reg {

class THoldingsForm : public QDialog
{
    Q_OBJECT
public:
    THoldingsForm(bool currency, QWidget *parent = nullptr);

    // Only rows of this account pass when the filter is on (the entry forms' sub-forms).
    QString FilterSmetka;
    bool Filtered = false;

    // Runs the holdings query for (year, month, key); the number of rows shown.
    int Open(int year, int month, const QString &key);
    void Close();
    int ShowModal() { return exec(); }
    QStandardItemModel *Model() const { return mModel; }
    // Display masks of quantity, average price or rate, and value.
    QString QuantMask, PriceMask, ValueMask;

protected:
    virtual void SetFormats(const QString &key) = 0;

private:
    bool mCurrency;
    QTableView *mGrid;
    QStandardItemModel *mModel;
};

class TMatInfoForm : public THoldingsForm
{
    Q_OBJECT
public:
    explicit TMatInfoForm(QWidget *parent = nullptr) : THoldingsForm(false, parent) {}
    QString MatKey;

protected:
    void SetFormats(const QString &key) override;
};

class TValInfoForm : public THoldingsForm
{
    Q_OBJECT
public:
    explicit TValInfoForm(QWidget *parent = nullptr) : THoldingsForm(true, parent) {}
    QString ValCode;

protected:
    void SetFormats(const QString &key) override;
};

// Shows the holdings of the key in the form, or the message `none` when there are none
// ("Няма наличности от " + name + "." unless given); caption as given.
void ShowHoldings(THoldingsForm &form, const QString &caption, const QString &key,
                  const QString &name, int year, int month, const QString &none = QString());

} // namespace mirt::reg

extern mirt::reg::TMatInfoForm *MatInfoForm;
extern mirt::reg::TValInfoForm *ValInfoForm;
