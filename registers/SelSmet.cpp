#include "SelSmet.h"
#include "Database.h"

#include "ChartSession.h"
#include "Prompt.h"
#include "SmetPlanDat.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

mirt::reg::TSelSmetForm *SelSmetForm = nullptr;

namespace mirt::reg {

TSelSmetForm::TSelSmetForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Избор на сметки"));
    SmetList = new QListWidget(this);
    SelAllBtn = new QPushButton(QStringLiteral("&Избери всички"), this);
    ClearBtn = new QPushButton(QStringLiteral("&Отмени избора"), this);
    ExitBtn = new QPushButton(QStringLiteral("И&зход"), this);
    auto *b = new QHBoxLayout;
    b->addWidget(SelAllBtn);
    b->addWidget(ClearBtn);
    b->addStretch(1);
    b->addWidget(ExitBtn);
    auto *l = new QVBoxLayout(this);
    l->addWidget(SmetList, 1);
    l->addLayout(b);
    resize(460, 520);
    auto setAll = [this](Qt::CheckState st) {
        for (int i = 0; i < SmetList->count(); ++i)
            SmetList->item(i)->setCheckState(st);
    };
    connect(SelAllBtn, &QPushButton::clicked, this, [setAll] { setAll(Qt::Checked); });
    connect(ClearBtn, &QPushButton::clicked, this, [setAll] { setAll(Qt::Unchecked); });
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::accept);
}

bool TSelSmetForm::FormActivate()
{
    SmetList->clear();
    LastIndex = -1;
    if (!ChartSess().db)
        return false;
    TSmetDM dm(*ChartSess().db, ChartSess().SysTotalDec, ChartSess().WorkYear, ChartSess().CfgSmetPlan);
    TSmetPlanDat plan(dm, *ChartSess().db);
    QList<SmetRow> rows;
    if (!plan.LoadChart(&rows)) {
        prompt().message(PromptIcon::Error, windowTitle(), mirt::db::errorMessage(plan.lastError()));
        return false;
    }
    for (const SmetRow &r : rows) {
        auto *it = new QListWidgetItem(r.smetka + QLatin1Char(' ') + r.name, SmetList);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    LastIndex = SmetList->count() - 1;
    return true;
}

QStringList TSelSmetForm::SelectedCodes() const
{
    QStringList codes;
    for (int i = 0; i < SmetList->count(); ++i) {
        QListWidgetItem *it = SmetList->item(i);
        if (it->checkState() == Qt::Checked)
            codes << it->text().section(QLatin1Char(' '), 0, 0);
    }
    return codes;
}

void TSelSmetForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

void TSelSmetForm::done(int r)
{
    const QStringList codes = SelectedCodes();
    SelCount = int(codes.size());
    FirstSmetka = codes.isEmpty() ? QString() : codes.first();
    SelList = QuotedList(codes);
    QDialog::done(r);
}

} // namespace mirt::reg
