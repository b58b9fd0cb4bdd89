#include "HronPages.h"

#include "Hron2.h"
#include "SysPar.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStandardItem>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::chrono {

QTableView *MakeGrid(QWidget *parent)
{
    auto *g = new QTableView(parent);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

QListWidget *CheckList(const QString &heading, const QStringList &titles, const QList<bool> &on,
                       QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->addItem(heading);
    for (int i = 0; i < titles.size(); ++i) {
        auto *it = new QListWidgetItem("Колона \"" + titles[i] + "\"", l);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(on.value(i) ? Qt::Checked : Qt::Unchecked);
    }
    return l;
}

bool Checked(const QListWidget *l, int item)
{
    const QListWidgetItem *it = l->item(item);
    return it && it->checkState() == Qt::Checked;
}

QStandardItem *NumItem(const QString &text)
{
    auto *it = new QStandardItem(text);
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

QWidget *SidesPage(QWidget *parent, QTableView **dt, QTableView **kt)
{
    auto *split = new QSplitter(Qt::Vertical, parent);
    *dt = MakeGrid(split);
    *kt = MakeGrid(split);
    split->addWidget(*dt);
    split->addWidget(*kt);
    return split;
}

QWidget *ParamsPage(QWidget *parent, const QStringList &matTitles, const QList<bool> &matOn,
                    QListWidget **parMat, QListWidget **parVal)
{
    auto *par = new QWidget(parent);
    auto *pv = new QVBoxLayout(par);
    pv->addWidget(new QLabel(
        QStringLiteral("Включване на допълнителни колони в справките за материалните запаси"),
        par));
    *parMat = CheckList(QStringLiteral("ДАННИ ЗА МАТЕРИАЛНИТЕ ЗАПАСИ"), matTitles, matOn, par);
    pv->addWidget(*parMat);
    pv->addWidget(new QLabel(
        QStringLiteral("Включване на допълнителни колони в справките за валутата"), par));
    *parVal = CheckList(QStringLiteral("ДАННИ ЗА ВАЛУТАТА"),
                        {"Количество", "Стойност", "Доставна стойност", "Курс на БНБ",
                         "Курс евро", "Валутна разлика"},
                        {true, true}, par);
    pv->addWidget(*parVal);
    return par;
}

std::unique_ptr<THron2Dat> NewHron2Dat(db::Database &db)
{
    auto dat = std::make_unique<THron2Dat>(db);
    dat->decimals = SysTotalDec;
    dat->euroRate = EuroRate;
    dat->euroUnits = EuroUnits;
    return dat;
}

} // namespace mirt::chrono
