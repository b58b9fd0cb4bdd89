#include "MainForm.h"
#include "Database.h"

#include "BarForm.h"
#include "Features.h"
#include "MainDat.h"
#include "PrintSel.h"
#include "ServiceOps.h"
#include "Session.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <cstdio>

mirt::TMainForm *MainForm = nullptr;

namespace mirt {

namespace {
std::function<bool()> R(const bool *flag)
{
    return [flag] { return *flag; };
}
std::function<bool()> R2(const bool *a, const bool *b)
{
    return [a, b] { return *a && *b; };
}
QString Plain(const QString &caption) { return QString(caption).remove('&'); }
} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    Tag = 0;
    auto *picture = new QLabel(QStringLiteral("МИРТ-УЗА 5.1"), this);
    picture->setAlignment(Qt::AlignCenter);
    QFont f = picture->font();
    f.setPointSize(f.pointSize() * 3);
    f.setBold(true);
    picture->setFont(f);
    setCentralWidget(picture);
    StatusPanel = new QLabel(this);
    statusBar()->addWidget(StatusPanel, 1);
    BuildMenu();
    BuildToolBar();
    for (const QString &name : shell::RegisteredFeatures())
        if (!mActions.contains(name))
            std::fprintf(stderr, "MIRTUZA5: no action named %s\n", qUtf8Printable(name));
    UpdateActions();
}

QAction *TMainForm::Add(QMenu *menu, const char *name, const char *caption,
                        std::function<bool()> right, const char *hint)
{
    auto *a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    const QString tip = hint ? QString::fromUtf8(hint) : Plain(a->text());
    a->setStatusTip(tip);
    connect(a, &QAction::hovered, this, [this, tip] { ShowHint(tip); });
    const QString n = a->objectName();
    connect(a, &QAction::triggered, this, [this, n] { RunFeature(n); });
    menu->addAction(a);
    mActions.insert(n, Entry{a, std::move(right), false});
    mOrder << n;
    return a;
}

void TMainForm::Own(const char *name, void (TMainForm::*slot)())
{
    Entry &e = mActions[QString::fromLatin1(name)];
    e.shellOwned = true;
    disconnect(e.action, &QAction::triggered, this, nullptr);
    connect(e.action, &QAction::triggered, this, slot);
}

void TMainForm::BuildMenu()
{
    QMenuBar *bar = menuBar();
    QMenu *m = bar->addMenu(QStringLiteral("&Обща база"));
    Add(m, "BazSmet", "&Сметкоплан", R(&CfgSmetPlan));
    Add(m, "BazNoms", "&Номенклатури", R(&CfgNom));
    Add(m, "BazKontr", "&Контрагенти", R(&CfgNom));
    Add(m, "BazVal", "&Валута", R(&CfgNom));
    Add(m, "BazValKurs", "Ва&лутни курсове", R(&CfgNom));
    Add(m, "BazMat", "&Материални запаси", R(&CfgNom));
    Add(m, "BazBank", "&Банкови сметки", R(&CfgNom));
    m->addSeparator();
    Add(m, "SpecSmet", "С&пециални сметки", R(&CfgNom));
    Add(m, "SmetGr", "&Раздели и групи от сметки", R(&CfgNom));
    Add(m, "BazOper", "С&хеми за автоматично контиране", R(&CfgAutoCont));
    Add(m, "BazDocN", "&Автоматично номериране на документи", R(&CfgAutoNom));
    Add(m, "BazDDS", "С&тавки по ДДС в ЕС", R(&CfgDDS));

    m = bar->addMenu(QStringLiteral("&Настройка"));
    Add(m, "OptSysPar", "&Настройка на средата", R(&CfgConfig));

    m = bar->addMenu(QStringLiteral("О&перации"));
    Add(m, "OpSalda", "&Начални салда", R(&CfgSalda));
    Add(m, "OpObor", "Н&ачални обороти", R(&CfgSalda));
    Add(m, "OpEntry", "&Въвеждане и корекции на единични документи", R(&CfgDoc));
    Add(m, "OpEntryView", "В&ъвеждане и корекции на партиди от документи", R(&CfgDoc));
    QMenu *sub = m->addMenu(QStringLiteral("&Разчети с контрагенти"));
    Add(sub, "OpRazcLeva", "Разчети с контрагенти в лева", R(&CfgRazceti));
    Add(sub, "OpRazcVal", "Разчети с контрагенти във валута", R(&CfgRazceti));
    Add(sub, "OpRazcRav", "Равнение на разчети с контрагенти в лева", R(&CfgRazceti));
    Add(m, "OpKursR", "&Преоценка на валута, задължения и вземания", R(&CfgValPreoc));
    m->addSeparator();
    Add(m, "OpMesEnd", "&Месечно приключване", R(&CfgMesEnd));

    m = bar->addMenu(QStringLiteral("&Справки"));
    Add(m, "SprMat", "&Материални запаси", R(&CfgMatSpr));
    Add(m, "SprVal", "&Валута", R(&CfgValSpr));
    Add(m, "SprHron", "&Хронологични справки", R(&CfgAccSpr));
    sub = m->addMenu(QStringLiteral("&Аналитични ведомости"));
    Add(sub, "SprAnal", "&Месечна", R(&CfgAccSpr));
    Add(sub, "SprAnalD", "&Периодична", R(&CfgAccSpr));
    Add(sub, "SprAnalDoc", "&По документи", R(&CfgAccSpr));
    Add(m, "SprGlav", "&Главна книга", R(&CfgAccSpr));
    Add(m, "SprJur", "&Журнал на сметка", R(&CfgAccSpr));
    Add(m, "SprRef", "А&налитични кореспонденции на сметка", R(&CfgAccSpr));
    Add(m, "SprKasa", "&Касова книга", R(&CfgAccSpr));
    Add(m, "SprFac", "&Издадени фактури", R(&CfgAccSpr));

    m = bar->addMenu(QStringLiteral("&ДДС"));
    Add(m, "DDSDnevnik", "&Дневници по ДДС", R(&CfgDDS));
    Add(m, "DDSSprDekl", "&Справка-декларация по ДДС", R(&CfgDDS));
    Add(m, "DDSAnal", "&Анализ на дневниците по ДДС", R(&CfgDDS));
    Add(m, "DDSOper", "&Операции по ДДС", R(&CfgDDS));

    m = bar->addMenu(QStringLiteral("О&тчети"));
    sub = m->addMenu(QStringLiteral("&Оборотни ведомости"));
    Add(sub, "OtcObor", "За &период", R(&CfgOborVed));
    Add(sub, "OtcOborD", "&От дата до дата", R(&CfgOborVed),
        "Оборотна ведомост за период от дата до дата");
    Add(sub, "OtcOborDoc", "По &документи", R(&CfgOborVed));
    Add(sub, "OtcOborM", "По &месеци", R(&CfgOborVed), "Оборотна ведомост детайлизирана по месеци");

    m = bar->addMenu(QStringLiteral("С&ервиз"));
    // The commands that only an administrator may start are disabled for anyone else.
    Add(m, "SrvDBCheck", "&Проверка на базата данни", R2(&CfgService, &CfgAdmin));
    Add(m, "SrvAnalyze", "А&нализ на базата данни", R2(&CfgService, &CfgAdmin));
    Add(m, "SrvReorgNom", "&Реорганизация на номенклатури", R2(&CfgService, &CfgAdmin));
    m->addSeparator();
    Add(m, "SrvArc", "&Архивиране на БД", R2(&CfgService, &CfgAdmin));
    Add(m, "SrvUnArc", "&Дезархивиране на БД", R2(&CfgService, &CfgAdmin));
    m->addSeparator();
    Add(m, "SrvWork", "Корекция на работни файлове", R(&CfgService));
    Add(m, "SrvDelDocD", "&Изчистване на изтритите документи", R(&CfgService));
    Add(m, "ServDelOldFakt", "И&зтриване на издадени фактури", R(&CfgService));

    m = bar->addMenu(QStringLiteral("&Инфо"));
    QAction *contents = Add(m, "HlpContents", "&Съдържание", {});
    QAction *topic = Add(m, "HlpTopic", "&Тема", {});
    contents->setVisible(false);
    topic->setVisible(false);
    Add(m, "HlpFirma", "&Производител и версия", {});

    auto *quit = new QAction(QStringLiteral("И&зход"), this);
    quit->setObjectName("ConfigQuit");
    quit->setStatusTip(QStringLiteral("Изход"));
    bar->addAction(quit);
    mActions.insert("ConfigQuit", Entry{quit, {}, true});
    mOrder << "ConfigQuit";
    connect(quit, &QAction::triggered, this, &TMainForm::ConfigQuitClick);

    Own("OpMesEnd", &TMainForm::OpMesEndExecute);
    Own("OptSysPar", &TMainForm::OptionEnvClick);
    Own("SrvWork", &TMainForm::SrvWorkExecute);
    Own("SrvDelDocD", &TMainForm::SrvDelDocDExecute);
    Own("ServDelOldFakt", &TMainForm::ServDelOldFaktClick);
    Own("HlpFirma", &TMainForm::HlpFirmaExecute);
}

void TMainForm::BuildToolBar()
{
    ToolBar = addToolBar(QStringLiteral("Инструменти"));
    ToolBar->setObjectName("ToolBar");
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar->setMovable(false);
    for (const char *name : {"BazSmet", "BazKontr", "OpEntry", "OpEntryView", "SprHron", "SprGlav",
                             "OtcObor", "DDSDnevnik"})
        ToolBar->addAction(mActions.value(name).action);
    ToolBar->addSeparator();
    ToolBar->addAction(mActions.value("ConfigQuit").action);
}

QAction *TMainForm::Action(const QString &name) const { return mActions.value(name).action; }

QStringList TMainForm::ActionNames() const { return mOrder; }

void TMainForm::UpdateActions()
{
    for (auto it = mActions.begin(); it != mActions.end(); ++it) {
        const Entry &e = it.value();
        bool available = e.shellOwned || shell::HasFeature(it.key());
        if (it.key() == QLatin1String("OptSysPar"))
            available = bool(shell::SysParDialog());
        if (it.key() == QLatin1String("HlpContents") || it.key() == QLatin1String("HlpTopic"))
            available = false;
        e.action->setEnabled(available && (!e.right || e.right()));
    }
    UpdateMesEnd();
}

void TMainForm::UpdateMesEnd()
{
    QAction *a = Action("OpMesEnd");
    a->setVisible(CfgMesEnd && YearStatus == QLatin1String("W") && SysTekMes <= 11);
}

void TMainForm::ShowHint(const QString &hint) { StatusPanel->setText(hint); }

bool TMainForm::event(QEvent *e)
{
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return r;
}

void TMainForm::FormActivate()
{
    if (Tag == 1)
        return;
    const QString title = QStringLiteral("ИНТЕГРИРАНА СЧЕТОВОДНА СИСТЕМА");
    const int field = width() / 7;
    QString centred = title;
    if (title.size() <= field) {
        const int pad = field / 2 - int(title.size()) / 2;
        centred = QString(qMax(0, pad), ' ') + title;
        centred = centred.leftJustified(field, ' ');
    }
    setWindowTitle(QStringLiteral("МИРТ-УЗА 5.1 ") + centred);
    Tag = 1;
    ConnectDatabase();
}

void TMainForm::ConnectDatabase()
{
    if (!shell::ConnectDatabase() || !shell::SetSessionUser()) {
        close();
        return;
    }
    QString error;
    if (!LoadSysParams(&error))
        shell::Ui().Message(shell::Icon::Error, mirt::db::errorMessage(error));
    PresetPrintForms(SysPrint);
    shell::OpenWorkDatabase();
    UpdateActions();
}

void TMainForm::RunFeature(const QString &name)
{
    const Entry e = mActions.value(name);
    if (e.right && !e.right())
        return;
    if (shell::FeatureFn run = shell::Feature(name))
        run();
}

void TMainForm::ConfigQuitClick() { close(); }

void TMainForm::OpMesEndExecute()
{
    if (!CfgMesEnd)
        return;
    shell::OpMesEnd(MirtDat->MirtDBDir());
    UpdateMesEnd();
}

void TMainForm::OptionEnvClick()
{
    if (!CfgConfig)
        return;
    if (shell::SysParDialogFn dialog = shell::SysParDialog()) {
        const int newTekMes = dialog();
        if (newTekMes > 0) {
            SysTekMes = newTekMes;
            UpdateMesEnd();
        }
    }
}

void TMainForm::SrvWorkExecute()
{
    if (CfgService)
        shell::SrvWork(WorkDir);
}

void TMainForm::SrvDelDocDExecute()
{
    if (CfgService)
        shell::SrvDelDocD(MirtDat->MirtDBDir());
}

void TMainForm::ServDelOldFaktClick()
{
    if (CfgService)
        shell::ServDelOldFakt(MirtDat->MirtDBDir(), WorkYear);
}

void TMainForm::HlpFirmaExecute()
{
    TAboutUzaBox box(this);
    box.ShowModal();
}

void TMainForm::closeEvent(QCloseEvent *e)
{
    if (!mClosed) {
        mClosed = true;
        if (!CurUserID.isEmpty() && !CurWorkID.isEmpty() && OnFreeLookupForms)
            OnFreeLookupForms();
        shell::CloseSession();
    }
    e->accept();
    QApplication::quit();
}

} // namespace mirt
