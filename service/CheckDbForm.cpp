#include "CheckDbForm.h"

#include "ArcSave.h"
#include "Database.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::service {

using shell::Icon;
using shell::Ui;

namespace {

const char16_t *const kActivateQuestion =
    u"ВНИМАНИЕ! Използването на фунциите за проверка на базата данни изискват всички потребители "
    u"да напуснат програмата. Всеки опит да се стартира тази фунцкия при активни потребители ще "
    u"доведе до съобщение за грешка. От друга страна, докато Администратора използва тази функция "
    u"нито един потребител няма да бъде допуснат до работа със системата. \nЖелаете ли да "
    u"преминете в режим на тестване и корекция на базата данни? ";
const char16_t *const kIrreversible =
    u"ВНИМАНИЕ! С тази програма се извършват директни корекции в базата данни за отстраняване на "
    u"проблеми водещи ди нарушаване на целостта на данните и връзките между таблиците в "
    u"нея.\nНаправените корекции са необратими, затова е ЗАДЪЛЖИТЕЛНО да направите архив на "
    u"текущото състояние, за да можете да го възстановите в случай на възникване на непредвидени "
    u"проблеми.";

} // namespace

TCheckDBForm::TCheckDBForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Проверка на интегритета на базата данни"));
    CheckBtn = new QPushButton(QStringLiteral("&Проверка"), this);
    RepairBtn = new QPushButton(QStringLiteral("&Ремонт"), this);
    ExitBtn = new QPushButton(QStringLiteral("&Изход"), this);
    OptimBtn = new QPushButton(QStringLiteral("&Оптимизиране на базата данни"), this);
    ChkNom = new QPushButton(QStringLiteral("&Номенклатури-индексиране"), this);
    ProcessLbl = new QLabel(this);
    ProcessLbl->setWordWrap(true);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setStyleSheet(QStringLiteral("QProgressBar { background: #c0c0c0; } "
                                              "QProgressBar::chunk { background: #008080; }"));
    PageCheck = new QTabWidget(this);
    for (int i = 0; i < kCheckPageCount; ++i) {
        mModels[i] = new QStandardItemModel(this);
        Grids[i] = new QTableView;
        Grids[i]->setModel(mModels[i]);
        Grids[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Grids[i]->verticalHeader()->hide();
        PageCheck->addTab(Grids[i], TCheckDBDat::PageCaption(CheckPage(i)));
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {CheckBtn, RepairBtn, OptimBtn, ChkNom})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(buttons);
    lay->addWidget(ProcessLbl);
    lay->addWidget(PageCheck);
    lay->addWidget(ProgressBar);

    connect(CheckBtn, &QPushButton::clicked, this, &TCheckDBForm::CheckBtnClick);
    connect(RepairBtn, &QPushButton::clicked, this, &TCheckDBForm::RepairBtnClick);
    connect(OptimBtn, &QPushButton::clicked, this, &TCheckDBForm::OptimBtnClick);
    connect(ChkNom, &QPushButton::clicked, this, &TCheckDBForm::ChkNomClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TCheckDBForm::ExitBtnClick);
    connect(PageCheck, &QTabWidget::currentChanged, this, [this] { PageCheckChange(); });
    RepairBtn->setEnabled(false);
    resize(900, 560);
}

TCheckDBForm::~TCheckDBForm() = default;

void TCheckDBForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TCheckDBForm::closeEvent(QCloseEvent *e)
{
    CloseLists();
    mActivated = false;
    QDialog::closeEvent(e);
}

void TCheckDBForm::FormActivate()
{
    if (mActivated)
        return;
    mDat = std::make_unique<TCheckDBDat>(MirtDat->MirtDBDir());
    mDat->WorkYear = WorkYear;
    if (!Ui().Ask(Icon::Warning, QString::fromUtf16(kActivateQuestion), {}, false)) {
        CheckBtn->setEnabled(false);
        RepairBtn->setEnabled(false);
        return;
    }
    LoadSysParams();
    mDat->WorkYear = WorkYear;
    Ui().Message(Icon::Warning, QString::fromUtf16(kIrreversible));
    mActivated = true;
    ProcessLbl->clear();
    PageCheck->setCurrentIndex(0);
    PageCheckChange();
}

void TCheckDBForm::CloseLists()
{
    for (int i = 0; i < kCheckPageCount; ++i) {
        mModels[i]->clear();
        mOpen[i] = false;
    }
}

void TCheckDBForm::ShowList(int page, const CheckList &list)
{
    QStandardItemModel *m = mModels[page];
    m->clear();
    m->setHorizontalHeaderLabels(list.columns);
    for (const QVariantList &r : list.rows) {
        QList<QStandardItem *> items;
        for (int c = 0; c < list.columns.size(); ++c) {
            const QVariant v = r.value(c);
            auto *it = new QStandardItem(v.metaType().id() == QMetaType::QDate
                                             ? v.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                             : v.toString());
            items << it;
        }
        m->appendRow(items);
    }
    mOpen[page] = true;
}

bool TCheckDBForm::Alone()
{
    QString err;
    const int others = OtherAttachments(MirtDat->MirtDBDir(), &err);
    if (others == 0)
        return true;
    Ui().Message(Icon::Warning,
                 others > 0 ? OtherUsersText(others) : QStringLiteral("Грешка: ") + err);
    return false;
}

void TCheckDBForm::CheckBtnClick()
{
    if (!mDat || !Alone())
        return;
    CloseLists();
    QString err;
    bool ok = true;
    // The structure, the VAT operations and one step per page.
    const int steps = 2 + kCheckPageCount;
    int step = 0;
    auto advance = [this, steps, &step] {
        ++step;
        ProgressBar->setValue(step * 100 / steps);
        Ui().MessGauge(steps, step, true);
        Ui().Pump();
    };
    ProgressBar->setValue(0);
    {
        shell::BusyScope busy;
        Ui().MessShow(QStringLiteral("ПРОВЕРКА НА БАЗАТА ДАННИ"),
                      QStringLiteral("Проверка на логическата структура"));
        Ui().MessGauge(steps, 0, true);
        YearRows years;
        ok = mDat->CountYears(&years, &err);
        bool deleteOther = false;
        if (ok && years.other > 0) {
            // Last year's database opened in January would lose every balance: ask first, and
            // never when the other years outweigh the working one.
            if (years.other > years.working)
                Ui().Message(
                    Icon::Warning,
                    QStringLiteral("В базата данни има %1 реда салда от други години и "
                                   "само %2 от работната %3 година.\nСалдата от другите "
                                   "години не се изтриват. Моля проверете работната година.")
                        .arg(years.other)
                        .arg(years.working)
                        .arg(mDat->WorkYear));
            else
                deleteOther = Ui().Ask(
                    Icon::Confirmation,
                    QStringLiteral("В базата данни има %1 реда салда от други години освен "
                                   "работната %2 година (%3 реда).\nДа бъдат ли изтрити?")
                        .arg(years.other)
                        .arg(mDat->WorkYear)
                        .arg(years.working),
                    {}, true);
        }
        if (ok && mDat->BackupStalled(&err))
            Ui().Message(Icon::Warning, StalledBackupText());
        if (ok) {
            Ui().MessLabel(QStringLiteral("Проверка на ДДС-операциите"));
            MirtDat->CheckDDSOper();
            advance();
            ok = mDat->CheckStructure(deleteOther, &err);
            advance();
        }
        const char16_t *labels[kCheckPageCount] = {
            u"Проверка на контировките",    u"Проверка на натурите",
            u"Проверка на валутата",        u"Проверка на аналитичностите",
            u"Проверка на дневника по ДДС", u"Проверка на сделките по ДДС"};
        for (int i = 0; ok && i < kCheckPageCount; ++i) {
            Ui().MessLabel(QString::fromUtf16(labels[i]));
            CheckList list;
            ok = mDat->LoadPage(CheckPage(i), &list, &err);
            if (ok)
                ShowList(i, list);
            advance();
        }
        Ui().MessGauge(0, 0, false);
        Ui().MessClose();
    }
    if (!ok) {
        ProgressBar->setValue(0);
        CloseLists();
        QApplication::beep();
        Ui().Message(Icon::Error,
                     QStringLiteral("Грешка ") + err + "\n" +
                         QStringLiteral("при обработката на заявките ") +
                         QStringLiteral("за проверка на интегриртета на базата данни.") + "\n" +
                         QStringLiteral("Обработката се прекъсва."));
    } else {
        Ui().Message(Icon::Information, CheckEndText());
    }
    PageCheck->setCurrentIndex(0);
    PageCheckChange();
}

QString TCheckDBForm::CheckEndText() const
{
    QStringList found;
    for (int i = 0; i < kCheckPageCount; ++i)
        if (mModels[i]->rowCount() > 0)
            found << TCheckDBDat::PageCaption(CheckPage(i)) + QStringLiteral(": ") +
                         QString::number(mModels[i]->rowCount());
    const QString head = QStringLiteral("Проверката на базата данни приключи.");
    if (found.isEmpty())
        return head + "\n" + QStringLiteral("Не са открити несъответствия.");
    return head + "\n" + QStringLiteral("Открити несъответствия (брой редове):") + "\n" +
           found.join('\n') + "\n" +
           QStringLiteral("Прегледайте страниците и използвайте бутона \"Ремонт\".");
}

void TCheckDBForm::PageCheckChange()
{
    const int page = PageCheck->currentIndex();
    if (!mActivated || page < 0)
        return;
    const CheckPage p = CheckPage(page);
    ProcessLbl->setText(TCheckDBDat::PageExplanation(p));
    ProcessLbl->setStyleSheet(QStringLiteral("color: %1;").arg(TCheckDBDat::PageColor(p)));
    RepairBtn->setEnabled(CheckBtn->isEnabled() && mOpen[page] && mModels[page]->rowCount() > 0 &&
                          (p != CheckPage::Anal || CfgAdmin));
}

void TCheckDBForm::RepairBtnClick()
{
    const int page = PageCheck->currentIndex();
    if (!mDat || page < 0 || !Alone())
        return;
    QString err;
    int done;
    CheckList list;
    {
        shell::BusyScope busy;
        done = mDat->RepairPage(CheckPage(page), &err);
        if (done >= 0 && mDat->LoadPage(CheckPage(page), &list, &err))
            ShowList(page, list);
    }
    ProgressBar->setValue(0);
    if (done < 0) {
        QApplication::beep();
        Ui().Message(Icon::Error, QStringLiteral("Грешка: ") + err + "\n" +
                                      QStringLiteral("Ремонтът е прекъснат. Базата данни е "
                                                     "оставена без промяна."));
    }
    PageCheckChange();
}

void TCheckDBForm::OptimBtnClick()
{
    if (!mDat)
        return;
    db::Database &db = MirtDat->MirtDBDir();
    // The backup needs the database file itself: always with the embedded engine, through a
    // server when its file is reachable from here.
    if (!MirtDat->ServerMode || QFileInfo::exists(DatabaseFile(db))) {
        QString name, err;
        bool ok;
        {
            shell::BusyScope busy;
            ProgressBar->setValue(0);
            ok = mDat->Archive(
                DataDir, SendPassword(MirtDat->DBPassword), QDate::currentDate(), &name,
                [this](int p) {
                    ProgressBar->setValue(p);
                    Ui().Pump();
                },
                &err);
            MirtDat->DBConnected = db.isOpen();
        }
        ProgressBar->setValue(ok ? 100 : 0);
        if (!ok) {
            QApplication::beep();
            Ui().Message(Icon::Error,
                         QStringLiteral("Грешка: ") + err + "\n" +
                             QStringLiteral("при създаване на архивен файл: ") + name + "\n" +
                             QStringLiteral(
                                 "Моля използвайте други средства за архивиране на базата данни."));
            // Without the backup the optimisation does not run.
            return;
        }
        Ui().Message(Icon::Information, QStringLiteral("Успешно създаване на архив ") + name +
                                            "\n" + QStringLiteral("в директория ") + DataDir);
    } else if (!Ui().Ask(Icon::Confirmation,
                         QStringLiteral("Преди да използвате процедурата по оптимизация на базата "
                                        "данни задължително трябва да имате архив на БД и записани "
                                        "контролни цифри за общите суми на салдата и оборотите от "
                                        "оборотната ведомост.\nЖелаете ли да продължите ?"),
                         {}, false)) {
        return;
    }
    if (!Alone())
        return;
    QString err;
    bool ok;
    {
        shell::BusyScope busy;
        Ui().MessShow(QStringLiteral("ОПТИМИЗАЦИЯ"), QStringLiteral("Оптимизация на LINK..."));
        ok = mDat->Optimize(&err);
        Ui().MessClose();
    }
    if (!ok) {
        QApplication::beep();
        Ui().Message(Icon::Error, QStringLiteral("Грешка ") + err + "\n" +
                                      QStringLiteral("при оптимизиране на БД."));
        return;
    }
    Ui().Message(
        Icon::Information,
        QStringLiteral("Оптимизирането на базата данни приключи успешно.\nМоля направете "
                       "проверка и анализ на БД и проверете подготвените контролни цифри"));
}

void TCheckDBForm::ChkNomClick()
{
    if (!mDat)
        return;
    QString err;
    bool ok;
    {
        shell::BusyScope busy;
        Ui().MessShow(QStringLiteral("ПРОВЕРКА НА БАЗАТА ДАННИ"), QString());
        ok = mDat->IndexNomenclatures(&err);
        Ui().MessClose();
        Ui().MessGauge(100, 0, true);
    }
    if (!ok)
        Ui().Message(Icon::Error, QStringLiteral("Грешка: ") + err);
}

} // namespace mirt::service
