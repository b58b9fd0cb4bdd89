#include "MatInfo.h"
#include "Database.h"

#include "Mask.h"
#include "MatDb.h"
#include "Prompt.h"
#include "RegSession.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

mirt::reg::TMatInfoForm *MatInfoForm = nullptr;
mirt::reg::TValInfoForm *ValInfoForm = nullptr;

namespace mirt::reg {

THoldingsForm::THoldingsForm(bool currency, QWidget *parent)
    : QDialog(parent), mCurrency(currency), mGrid(new QTableView(this)),
      mModel(new QStandardItemModel(this))
{
    setWindowTitle(currency ? QStringLiteral("Наличност от валута") : QString());
    mGrid->setModel(mModel);
    mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *exit = new QPushButton(QStringLiteral("&Изход"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(mGrid, 1);
    lay->addWidget(exit, 0, Qt::AlignRight);
    resize(900, 400);
}

int THoldingsForm::Open(int year, int month, const QString &key)
{
    Close();
    RefreshSession();
    SetFormats(key);
    QStringList titles{"Сметка"};
    for (int i = 0; i < 6; ++i)
        titles << (mCurrency ? QStringLiteral("Анал  с/ка") : QStringLiteral("Анал. с/ка"));
    if (mCurrency)
        titles << "Кол-во" << "Ср. курс" << "Стойност";
    else
        titles << "Количество" << "Отч. цена" << "Стойност";
    mModel->setColumnCount(10);
    mModel->setHorizontalHeaderLabels(titles);
    if (!Session().db)
        return 0;
    bool ok = false;
    QString error;
    const QList<Holding> rows = ReadHoldings(*Session().db, mCurrency, year, month, key, &ok, &error);
    if (!ok) {
        prompt().message(PromptIcon::Error, windowTitle(), mirt::db::errorMessage(error));
        return 0;
    }
    int maxAnals = 0;
    for (const Holding &h : rows) {
        if (Filtered && h.smetka != FilterSmetka)
            continue;
        QList<QStandardItem *> items{new QStandardItem(h.smetka)};
        for (const QString &a : h.anal)
            items << new QStandardItem(a);
        for (auto [v, mask] : {std::pair{h.quant, QuantMask}, std::pair{h.price, PriceMask},
                               std::pair{h.value, ValueMask}}) {
            auto *it = new QStandardItem(report::FormatMask(mask, v));
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << it;
        }
        mModel->appendRow(items);
        maxAnals = qMax(maxAnals, h.maxAnals);
    }
    // Only the analytic levels in use are shown, each as wide as its longest value.
    for (int i = 0; i < 6; ++i)
        mGrid->setColumnHidden(1 + i, i >= maxAnals);
    mGrid->resizeColumnsToContents();
    return mModel->rowCount();
}

void THoldingsForm::Close()
{
    mModel->removeRows(0, mModel->rowCount());
}

namespace {
QString Mask(int decimals)
{
    // "### ### ##0." and the decimals, as groups of three parted by blanks.
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, QChar('0'))
                        : QStringLiteral("#,##0");
}
} // namespace

void TMatInfoForm::SetFormats(const QString &key)
{
    MatKey = key;
    QuantMask = Mask(QuantDecimals(key, Session().Decimals));
    PriceMask = Mask(4);
    ValueMask = Mask(Session().Decimals.total);
}

void TValInfoForm::SetFormats(const QString &key)
{
    ValCode = key;
    QuantMask = Mask(Session().SysValDec);
    PriceMask = Mask(4);
    ValueMask = Mask(Session().Decimals.total);
}

void ShowHoldings(THoldingsForm &form, const QString &caption, const QString &key,
                  const QString &name, int year, int month, const QString &none)
{
    form.setWindowTitle(caption);
    if (form.Open(year, month, key) > 0)
        form.ShowModal();
    else
        prompt().message(PromptIcon::Information, caption,
                         none.isEmpty() ? QStringLiteral("Няма наличности от ") + name + "." : none);
    form.Close();
}

} // namespace mirt::reg
