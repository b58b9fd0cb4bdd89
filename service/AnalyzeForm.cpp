#include "AnalyzeForm.h"

#include "ArcSave.h"
#include "Database.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::service {

using shell::Icon;
using shell::Ui;

namespace {

const char16_t *const kActivateQuestion =
    u"ВНИМАНИЕ! Използването на фунциите по анализа и корекции на базата данни изискват всички "
    u"потребители да напуснат програмата. Всеки опит да се стартира тази фунцкия при активни "
    u"потребители ще доведе до съобщение за грешка. От друга страна, докато Администратора "
    u"използва тази функция нито един потребител няма да бъде допуснат до работа със системата. "
    u"\nЖелаете ли да преминете в режим на тестване и корекция на базата данни? ";

// The first row of each account's group is drawn on the tooltip background.
class AnalDBModel : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) &&
            !QSqlQueryModel::data(this->index(index.row(), 0)).toString().isEmpty())
            return role == Qt::BackgroundRole ? QVariant(QApplication::palette().toolTipBase())
                                              : QVariant(QColor(Qt::black));
        if (role == Qt::DisplayRole && index.column() >= 3) {
            const QVariant v = QSqlQueryModel::data(index, role);
            return QString::number(v.toDouble(), 'f', 2);
        }
        return QSqlQueryModel::data(index, role);
    }
};

class AnalDocModel : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() >= 10)
            return QString::number(QSqlQueryModel::data(index, role).toDouble(), 'f', 2);
        if (role == Qt::DisplayRole && index.column() == 4) {
            const QDate d = QSqlQueryModel::data(index, role).toDate();
            return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        }
        return QSqlQueryModel::data(index, role);
    }
};

QTableView *Grid(QWidget *parent)
{
    auto *g = new QTableView(parent);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

TAnalyzeForm::TAnalyzeForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Анализ на базата данни"));
    MesBox = new QComboBox(this);
    MesBox->addItems(AnalMonthNames());
    AnalyzePage = new QTabWidget(this);
    DocSheet = new QWidget;
    AnalDBSheet = new QWidget;
    AnalDocGrid = Grid(DocSheet);
    AnalDBGrid = Grid(AnalDBSheet);
    (new QVBoxLayout(DocSheet))->addWidget(AnalDocGrid);
    (new QVBoxLayout(AnalDBSheet))->addWidget(AnalDBGrid);
    AnalyzePage->addTab(DocSheet, QStringLiteral("Анализ на документите"));
    AnalyzePage->addTab(AnalDBSheet, QStringLiteral("Анализ на базата данни"));
    mDocModel = new AnalDocModel(this);
    mDBModel = new AnalDBModel(this);
    AnalDocGrid->setModel(mDocModel);
    AnalDBGrid->setModel(mDBModel);

    AnalizBtn = new QPushButton(QStringLiteral("Анализ на\nдокументи"), this);
    RecoverBtn = new QPushButton(QStringLiteral("Корекция\nна докум."), this);
    FullRecBtn = new QPushButton(QStringLiteral("&Ремонт\nобороти"), this);
    RecSaldaBtn = new QPushButton(QStringLiteral("Равнение\nна суми"), this);
    ExitBtn = new QPushButton(QStringLiteral("&Изход"), this);
    auto *top = new QHBoxLayout;
    top->addWidget(MesBox);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {AnalizBtn, RecoverBtn, FullRecBtn, RecSaldaBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(AnalyzePage);
    lay->addLayout(buttons);

    connect(MesBox, &QComboBox::currentIndexChanged, this, [this] { MesBoxChange(); });
    connect(AnalyzePage, &QTabWidget::currentChanged, this, &TAnalyzeForm::AnalyzePageChanged);
    connect(AnalizBtn, &QPushButton::clicked, this, &TAnalyzeForm::AnalizBtnClick);
    connect(RecoverBtn, &QPushButton::clicked, this, &TAnalyzeForm::RecoverBtnClick);
    connect(FullRecBtn, &QPushButton::clicked, this, &TAnalyzeForm::FullRecBtnClick);
    connect(RecSaldaBtn, &QPushButton::clicked, this, &TAnalyzeForm::RecSaldaBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TAnalyzeForm::ExitBtnClick);
    for (QPushButton *b : {AnalizBtn, RecoverBtn, FullRecBtn, RecSaldaBtn})
        b->setEnabled(false);
    resize(860, 520);
}

TAnalyzeForm::~TAnalyzeForm() = default;

void TAnalyzeForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TAnalyzeForm::closeEvent(QCloseEvent *e)
{
    mDocModel->clear();
    mDBModel->clear();
    Ui().MessGauge(100, 0, false);
    mActivated = false;
    QDialog::closeEvent(e);
}

void TAnalyzeForm::FormActivate()
{
    if (mActivated)
        return;
    if (!Ui().Ask(Icon::Warning, QString::fromUtf16(kActivateQuestion), {}, false)) {
        for (QPushButton *b : {AnalizBtn, RecoverBtn, RecSaldaBtn, FullRecBtn})
            b->setEnabled(false);
        return;
    }
    LoadSysParams();
    mDat = std::make_unique<TAnalyzeDat>(MirtDat->MirtDBDir(), MirtDat->MirtDir);
    mDat->WorkYear = WorkYear;
    mDat->TotalDec = SysTotalDec;
    {
        const QSignalBlocker block(MesBox);
        MesBox->setCurrentIndex(qBound(1, SysTekMes, 12) - 1);
    }
    mDat->AnalMonth = MesBox->currentIndex() + 1;
    {
        const QSignalBlocker block(AnalyzePage);
        AnalyzePage->setCurrentIndex(0);
    }
    AnalyzePageChanged(0);
    AnalizBtn->setEnabled(true);
    Ui().MessGauge(100, 0, true);
    mActivated = true;
}

void TAnalyzeForm::MesBoxChange()
{
    if (!mDat)
        return;
    mDat->AnalMonth = MesBox->currentIndex() + 1;
    // What the last analysis found belongs to its month only.
    RecoverBtn->setEnabled(false);
}

bool TAnalyzeForm::DocsPage() const
{
    return AnalyzePage->currentIndex() == 0;
}

void TAnalyzeForm::AnalyzePageChanged(int index)
{
    const bool docs = index == 0;
    AnalizBtn->setText(docs ? QStringLiteral("Анализ на\nдокументи")
                            : QStringLiteral("Анализ на\nбазата данни"));
    RecoverBtn->setText(docs ? QStringLiteral("Корекция\nна докум.")
                             : QStringLiteral("Корекция\nна сметки"));
    RecoverBtn->setEnabled(false);
    RecSaldaBtn->setText(docs ? QStringLiteral("Равнение\nна суми")
                              : QStringLiteral("Равнение на \nначални салда"));
    const bool active = mDat != nullptr;
    RecSaldaBtn->setEnabled(active);
    FullRecBtn->setEnabled(!docs && active);
}

void TAnalyzeForm::Refresh()
{
    mDocModel->setQuery(QStringLiteral("SELECT WDoc, WCont, DocType AS \"Тип док.\", DocNumb AS "
                                       "\"Номер\", DocDate AS \"Дата\", DocArc AS \"Архив\", "
                                       "DocArcN AS \"Арх.No\", DocText AS \"Описание\", "
                                       "DtSmetka AS \"Дт сметка\", KtSmetka AS \"Кт сметка\", "
                                       "ContSuma AS \"Контировки\", QuantSuma AS \"Натури\" "
                                       "FROM AnalDoc ORDER BY DtSmetka, KtSmetka, WDoc, WCont"),
                        MirtDat->MirtDir);
    AnalDocGrid->hideColumn(0);
    AnalDocGrid->hideColumn(1);
    mDBModel->setQuery(QStringLiteral("SELECT Smetka AS \"Сметка\", SmetName AS "
                                      "\"Наименование\", Opis AS \"Ведомост\", NacSaldo AS "
                                      "\"Начал. салдо\", DtObor AS \"Дт оборот\", KtObor AS "
                                      "\"Кт оборот\" FROM AnalDB ORDER BY WKey"),
                       MirtDat->MirtDir);
}

void TAnalyzeForm::AnalizBtnClick()
{
    if (!mDat)
        return;
    AnalizBtn->setEnabled(false);
    QString err;
    int found;
    {
        shell::BusyScope busy;
        found = DocsPage() ? mDat->ProcessAnalDoc(&err) : mDat->ProcessAnalDB(&err);
    }
    Ui().MessClose();
    Refresh();
    AnalizBtn->setEnabled(true);
    if (found < 0)
        return Ui().Message(Icon::Error, mirt::db::errorMessage(err));
    RecoverBtn->setEnabled(found > 0);
    if (found == 0)
        Ui().Message(Icon::Information,
                     DocsPage()
                         ? QStringLiteral("Всички документи за месец ") + MesBox->currentText() +
                               QStringLiteral(" са коректни!")
                         : QStringLiteral("Не са открити проблеми в базата данни за месец ") +
                               MesBox->currentText() + QStringLiteral("."));
}

bool TAnalyzeForm::MonthHasDocs(const QString &secondLine)
{
    bool has = false;
    QString err;
    if (!mDat->HasMonthDocs(&has, &err)) {
        Ui().Message(Icon::Error, mirt::db::errorMessage(err));
        return false;
    }
    if (!has)
        Ui().Message(
            Icon::Information,
            QStringLiteral("За месец: ") + MesBox->currentText() + QStringLiteral(" на ") +
                QString::number(mDat->WorkYear) + QStringLiteral(" година ") +
                QStringLiteral("не са намерени документи.") + "\n" + secondLine + "\n" +
                QStringLiteral("Моля използвайте \"Начални обороти\" от меню \"Операции\"."));
    return has;
}

bool TAnalyzeForm::Alone()
{
    QString err;
    const int others = OtherAttachments(MirtDat->MirtDBDir(), &err);
    if (others == 0)
        return true;
    Ui().Message(Icon::Warning,
                 others > 0 ? OtherUsersText(others) : mirt::db::errorMessage(err));
    return false;
}

void TAnalyzeForm::Failed(const QString &error)
{
    QApplication::beep();
    Ui().Message(Icon::Error, mirt::db::errorMessage(error) + "\n" +
                                  QStringLiteral("Корекцията е прекъсната. Базата данни е "
                                                 "оставена без промяна."));
}

void TAnalyzeForm::RecoverBtnClick()
{
    if (!mDat ||
        !MonthHasDocs(QStringLiteral("Автоматичната корекция на сметките  е невъзможна.")) ||
        !Alone())
        return;
    RecoverBtn->setEnabled(false);
    Ui().MessGauge(100, 0, true);
    const bool docs = DocsPage();
    Ui().MessShow(docs ? QStringLiteral("КОРЕКЦИЯ НА ДОКУМЕНТИ")
                       : QStringLiteral("КОРЕКЦИЯ НА СМЕТКИ"),
                  QString());
    QString err;
    bool ok;
    {
        shell::BusyScope busy;
        ok = docs ? mDat->RecoverDocuments(&err) : mDat->RebuildDB(&err);
    }
    Ui().MessClose();
    if (!ok)
        Failed(err);
    AnalizBtnClick();
}

void TAnalyzeForm::FullRecBtnClick()
{
    if (!mDat || !MonthHasDocs(QStringLiteral("Пълният ремонт на оборотите е невъзможен.")) ||
        !Alone())
        return;
    FullRecBtn->setEnabled(false);
    Ui().MessShow(QStringLiteral("РЕМОНТ НА ОБОРОТИ"), QString());
    Ui().MessGauge(100, 0, true);
    QString err;
    bool ok;
    {
        shell::BusyScope busy;
        ok = mDat->FullRepair(&err);
    }
    Ui().MessClose();
    if (!ok)
        Failed(err);
    FullRecBtn->setEnabled(true);
    AnalyzePage->setCurrentIndex(1);
    AnalizBtnClick();
}

void TAnalyzeForm::RecSaldaBtnClick()
{
    if (!mDat || !Alone())
        return;
    RecSaldaBtn->setEnabled(false);
    Ui().MessGauge(100, 0, true);
    const bool docs = DocsPage();
    Ui().MessShow(docs ? QStringLiteral("РАВНЕНИЕ НА ДОКУМЕНТИ")
                       : QStringLiteral("РАВНЕНИЕ НА САЛДА"),
                  QString());
    QString err;
    bool ok;
    {
        shell::BusyScope busy;
        ok = docs ? mDat->RecoverDocSuma(&err) : mDat->RebuildSalda(&err);
    }
    Ui().MessClose();
    if (!ok)
        Failed(err);
    RecSaldaBtn->setEnabled(true);
    if (!docs)
        AnalizBtnClick();
}

} // namespace mirt::service
