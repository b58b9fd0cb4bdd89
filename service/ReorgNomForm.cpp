#include "ReorgNomForm.h"

#include "Database.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "ShellUi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mirt::service {

using shell::Icon;
using shell::Ui;

TReorgNomForm::TReorgNomForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Реорганизация на номенклатурите"));
    auto *left = new QGroupBox(QStringLiteral("СПИСЪК НА НОМЕНКЛАТУРИТЕ"), this);
    NomGrid = new QTableWidget(0, 2, left);
    NomGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Анал.с/ка"), QStringLiteral("Наименование")});
    QFont bold = NomGrid->horizontalHeader()->font();
    bold.setBold(true);
    NomGrid->horizontalHeader()->setFont(bold);
    NomGrid->horizontalHeader()->setStretchLastSection(true);
    NomGrid->verticalHeader()->hide();
    NomGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NomGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    NomGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CheckBtn = new QPushButton(QStringLiteral("Неизползвани\nелементи"), left);
    BtnNotUseNom = new QPushButton(QStringLiteral("Неизползвани\nноменклатури"), left);
    ExitBtn = new QPushButton(QStringLiteral("&Изход"), left);
    auto *leftButtons = new QHBoxLayout;
    leftButtons->addWidget(CheckBtn);
    leftButtons->addWidget(BtnNotUseNom);
    leftButtons->addWidget(ExitBtn);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->addWidget(NomGrid);
    leftLay->addLayout(leftButtons);

    NotUsedPanel = new QGroupBox(QStringLiteral("НЕИЗПОЛЗВАНИ ЕЛЕМЕНТИ"), this);
    FreeListBox = new QListWidget(NotUsedPanel);
    MarkBtn = new QPushButton(QStringLiteral("&Маркирай"), NotUsedPanel);
    UnmarkBtn = new QPushButton(QStringLiteral("&Размакирай"), NotUsedPanel);
    DeleteBtn = new QPushButton(QStringLiteral("Изтриване на\nмаркираните"), NotUsedPanel);
    auto *rightButtons = new QHBoxLayout;
    rightButtons->addWidget(MarkBtn);
    rightButtons->addWidget(UnmarkBtn);
    rightButtons->addWidget(DeleteBtn);
    auto *rightLay = new QVBoxLayout(NotUsedPanel);
    rightLay->addWidget(FreeListBox);
    rightLay->addLayout(rightButtons);

    auto *lay = new QHBoxLayout(this);
    lay->addWidget(left);
    lay->addWidget(NotUsedPanel);

    connect(CheckBtn, &QPushButton::clicked, this, &TReorgNomForm::CheckBtnClick);
    connect(BtnNotUseNom, &QPushButton::clicked, this, &TReorgNomForm::BtnNotUseNomClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TReorgNomForm::ExitBtnClick);
    connect(MarkBtn, &QPushButton::clicked, this, &TReorgNomForm::MarkBtnClick);
    connect(UnmarkBtn, &QPushButton::clicked, this, &TReorgNomForm::UnmarkBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TReorgNomForm::DeleteBtnClick);
    resize(820, 480);
}

TReorgNomForm::~TReorgNomForm() = default;

void TReorgNomForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TReorgNomForm::closeEvent(QCloseEvent *e)
{
    mActivated = false;
    QDialog::closeEvent(e);
}

void TReorgNomForm::FormActivate()
{
    if (mActivated)
        return;
    mDat = std::make_unique<TReorgNomDat>(MirtDat->MirtDBDir());
    LoadNomenclatures();
    ShowList(false);
    mActivated = true;
}

void TReorgNomForm::LoadNomenclatures()
{
    QList<QPair<int, QString>> rows;
    QString err;
    if (!mDat->Nomenclatures(&rows, &err))
        Ui().Message(Icon::Error, mirt::db::errorMessage(err));
    const int current = NomGrid->currentRow();
    NomGrid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        NomGrid->setItem(i, 0, new QTableWidgetItem(QString::number(rows[i].first)));
        NomGrid->setItem(i, 1, new QTableWidgetItem(rows[i].second));
    }
    if (!rows.isEmpty())
        NomGrid->selectRow(qBound(0, current, int(rows.size()) - 1));
}

void TReorgNomForm::ShowList(bool shown)
{
    FreeListBox->setVisible(shown);
    for (QPushButton *b : {MarkBtn, UnmarkBtn, DeleteBtn})
        b->setEnabled(shown);
}

QString TReorgNomForm::ChosenName() const
{
    const int row = NomGrid->currentRow();
    return row >= 0 && NomGrid->item(row, 1) ? NomGrid->item(row, 1)->text() : QString();
}

void TReorgNomForm::CheckBtnClick()
{
    const int row = NomGrid->currentRow();
    if (!mDat || row < 0)
        return;
    ChosenNomDef = NomGrid->item(row, 0)->text().toInt();
    if (ProtectedNomenclature(ChosenNomDef))
        return Ui().Message(Icon::Information,
                            QStringLiteral("Не се допуска изтриване на аналитични елементи от "
                                           "номенклатури с номера оъ 1 до 7"));
    ShowList(false);
    FreeListBox->clear();
    QStringList items;
    QString err;
    bool ok;
    {
        shell::BusyScope busy;
        Ui().MessShow(QStringLiteral("Подготовка на данни за анализ"), QString());
        Ui().MessGauge(100, 0, false);
        Ui().MessShow(QStringLiteral("Анализ на използването на ") + ChosenName(), QString());
        ok = mDat->UnusedElements(ChosenNomDef, &items, &err);
        Ui().MessClose();
    }
    if (!ok)
        return Ui().Message(Icon::Error, mirt::db::errorMessage(err));
    for (const QString &item : items) {
        auto *it = new QListWidgetItem(item, FreeListBox);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    if (items.isEmpty()) {
        Ui().Message(Icon::Information, QStringLiteral("В номенклатура ") + IntToStr(ChosenNomDef) +
                                            "-" + UpCaseStr(ChosenName()) +
                                            QStringLiteral(" не са намерени ") + "\n" +
                                            QStringLiteral("неизползвани елементи за изтриване."));
        ShowList(false);
    } else {
        NotUsedPanel->setTitle(QStringLiteral("НЕИЗПОЛЗВАНИ-") + UpCaseStr(ChosenName()));
        ShowList(true);
    }
    ReorgListKind = ListKind::Elements;
    MarkedAll = false;
}

void TReorgNomForm::BtnNotUseNomClick()
{
    if (!mDat)
        return;
    FreeListBox->clear();
    QStringList items;
    QString err;
    if (!mDat->UnusedNomenclatures(&items, &err))
        return Ui().Message(Icon::Error, mirt::db::errorMessage(err));
    for (const QString &item : items) {
        auto *it = new QListWidgetItem(item, FreeListBox);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    if (items.isEmpty()) {
        Ui().Message(Icon::Information,
                     QStringLiteral("В списъка не са намерени неизползвани номенклатури."));
        ShowList(false);
        return;
    }
    NotUsedPanel->setTitle(QStringLiteral("НЕИЗПОЛЗВАНИ НОМЕНКЛАТУРИ"));
    ShowList(true);
    ReorgListKind = ListKind::Nomenclatures;
}

void TReorgNomForm::MarkBtnClick()
{
    for (int i = 0; i < FreeListBox->count(); ++i)
        FreeListBox->item(i)->setCheckState(Qt::Checked);
    MarkedAll = true;
}

void TReorgNomForm::UnmarkBtnClick()
{
    for (int i = 0; i < FreeListBox->count(); ++i)
        FreeListBox->item(i)->setCheckState(Qt::Unchecked);
    MarkedAll = false;
}

void TReorgNomForm::DeleteBtnClick()
{
    if (!mDat)
        return;
    QStringList codes;
    for (int i = 0; i < FreeListBox->count(); ++i)
        if (FreeListBox->item(i)->checkState() == Qt::Checked)
            codes << TReorgNomDat::ItemCode(FreeListBox->item(i)->text());
    const QString title = QStringLiteral("МИРТ-УЗА - Реорганизация на номенклатури");
    QString err;
    bool ok;
    if (ReorgListKind == ListKind::Nomenclatures) {
        // The list comes ticked: a deletion of whole nomenclatures is confirmed first.
        if (!codes.isEmpty() &&
            !Ui().Ask(Icon::Warning,
                      QStringLiteral("ВНИМАНИЕ!\nИзтриване на маркираните номенклатури (%1) "
                                     "заедно с техните елементи?")
                          .arg(codes.size()),
                      title, true))
            return;
        QList<int> numbers;
        for (const QString &c : codes)
            numbers << c.toInt();
        shell::BusyScope busy;
        Ui().MessShow(QStringLiteral("Изтриване на маркираните номенклатури"), QString());
        ok = mDat->DeleteNomenclatures(numbers, &err);
        Ui().MessClose();
    } else {
        if (MarkedAll && ChosenNomDef >= 8 && ChosenNomDef <= 15 &&
            !Ui().Ask(
                Icon::Warning,
                QStringLiteral("ВНИМАНИЕ!\nИзтриването на аналитични елементи от номенклатура: ") +
                    ChosenName() +
                    QStringLiteral(" трябва да бъде добре обмислено. Възможно е по тези ") +
                    QStringLiteral("номеклатурни номера да няма движение за периода, но ") +
                    QStringLiteral("счетоводни записвания по тях да възникнат в бъдеще.") + "\n" +
                    QStringLiteral("Сигурни ли сте, че желаете да изтривте всички маркирани ") +
                    QStringLiteral("елементи ?"),
                title, true))
            return;
        shell::BusyScope busy;
        Ui().MessShow(QStringLiteral("Изтриване на маркирани елементи"), QString());
        ok = mDat->DeleteElements(ChosenNomDef, codes, &err);
        Ui().MessClose();
    }
    if (!ok) {
        QApplication::beep();
        Ui().Message(Icon::Error, mirt::db::errorMessage(err) + "\n" +
                                      QStringLiteral("Нищо не е изтрито."));
    }
    LoadNomenclatures();
    ShowList(false);
}

} // namespace mirt::service
