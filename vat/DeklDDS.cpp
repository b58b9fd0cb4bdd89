#include "DeklDDS.h"
#include "RadioKeys.h"

#include "DDSData.h"
#include "DeklClose.h"
#include "Deklar.h"
#include "DeklStartForm.h"

#include "Database.h"
#include "Features.h"
#include "MainDat.h"
#include "PromptBoxes.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace mirt::vat {

namespace {

QString DialogDir() { return PrivDir.isEmpty() ? QDir::homePath() : PrivDir; }

} // namespace

TDeklDDSForm::TDeklDDSForm(db::Database &db, QWidget *parent) : QDialog(parent), mDb(db)
{
    setWindowTitle(QStringLiteral("Справка-декларация по ДДС"));
    auto *root = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("СПРАВКА - ДЕКЛАРАЦИЯ ПО ДДС"));
    heading->setAlignment(Qt::AlignCenter);
    root->addWidget(heading);
    auto *box = new QGroupBox;
    auto *items = new QVBoxLayout(box);
    DDSGroup = new QButtonGroup(this);
    const QStringList names = {QStringLiteral("Въвеждане на начални данни"),
                               QStringLiteral("Справка-декларация по ДДС/VIES декларация"),
                               QStringLiteral("Приключване на месец по ДДС"),
                               QStringLiteral("Експорт на данни по ДДС"),
                               QStringLiteral("Импорт на данни по ДДС")};
    for (int i = 0; i < names.size(); ++i) {
        auto *b = new QRadioButton(names[i]);
        DDSGroup->addButton(b, i);
        items->addWidget(b);
    }
    DDSGroup->button(1)->setChecked(true);
    root->addWidget(box);
    auto *buttons = new QHBoxLayout;
    ProcessBtn = new QPushButton(QStringLiteral("&Обработка"));
    ExitBtn = new QPushButton(QStringLiteral("&Изход"));
    buttons->addWidget(ProcessBtn);
    buttons->addWidget(ExitBtn);
    root->addLayout(buttons);
    connect(ProcessBtn, &QPushButton::clicked, this, &TDeklDDSForm::ProcessBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);

    ChooseExportFile = [this] {
        return QFileDialog::getSaveFileName(this, {}, QDir(DialogDir()).filePath("DDS.xml"),
                                            QStringLiteral("XML  files (*.xml)"));
    };
    ChooseImportFile = [this] {
        return QFileDialog::getOpenFileName(this, {}, DialogDir(),
                                            QStringLiteral("XML  files (*.xml)"));
    };
    // The arrows check the radio button they move to.
    widgets::ArrowsCheckRadios(this);
}

void TDeklDDSForm::ProcessBtnClick()
{
    switch (DDSGroup->checkedId()) {
    case 0: {
        TDeklStartForm form(mDb, this);
        form.ShowModal();
        break;
    }
    case 1: {
        TDeklarForm form(mDb, this);
        form.ShowModal();
        break;
    }
    case 2:
        LoadSysParams(mDb);
        CloseDeklMonth(mDb);
        break;
    case 3: {
        const QString file = ChooseExportFile();
        if (!file.isEmpty())
            ExportDekl(mDb, file);
        break;
    }
    case 4: {
        const QString file = ChooseImportFile();
        if (!file.isEmpty()) {
            shell::BusyScope busy;
            ImportDekl(mDb, file);
        }
        break;
    }
    default:
        break;
    }
}

void RegisterDeklFeatures()
{
    shell::RegisterFeature(QStringLiteral("DDSSprDekl"), [] {
        if (!MirtDat)
            return;
        UsePromptBoxes();
        if (!TDDSDat::ShowTextFile)
            TDDSDat::ShowTextFile = [](const QString &path) {
                QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            };
        TDeklDDSForm form(MirtDat->MirtDBDir(), QApplication::activeWindow());
        form.ShowModal();
    });
}

} // namespace mirt::vat
