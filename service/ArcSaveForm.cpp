#include "ArcSaveForm.h"

#include "ArcListForm.h"
#include "ArcSave.h"
#include "Database.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

namespace mirt::service {

using shell::Icon;
using shell::Ui;

TArcSaveForm::TArcSaveForm(TArcListForm *list, QWidget *parent) : QDialog(parent), mList(list)
{
    setWindowTitle(QStringLiteral("Архивиране на базата данни"));
    ArcFile = new QLineEdit(this);
    ArcFile->setMaxLength(8);
    ArcDir = new QLineEdit(this);
    DBDir = new QLineEdit(this);
    ArcFileLbl = new QLabel(QStringLiteral("Име на архивния фаил"), this);
    ArcDirLbl = new QLabel(QStringLiteral("Устройство (директория) за запис на архива"), this);
    DBDirLbl = new QLabel(QStringLiteral("Директория на базата данни"), this);
    ArcDirBtn = new QPushButton(QStringLiteral("..."), this);
    ArcBtn = new QPushButton(QStringLiteral("&Архивиране"), this);
    ExitBtn = new QPushButton(QStringLiteral("&Изход"), this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    auto *grid = new QGridLayout;
    grid->addWidget(ArcFileLbl, 0, 0);
    grid->addWidget(ArcFile, 0, 1, 1, 2);
    grid->addWidget(ArcDirLbl, 1, 0);
    grid->addWidget(ArcDir, 1, 1);
    grid->addWidget(ArcDirBtn, 1, 2);
    grid->addWidget(DBDirLbl, 2, 0);
    grid->addWidget(DBDir, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ArcBtn);
    buttons->addWidget(ExitBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(ProgressBar);
    lay->addLayout(buttons);

    connect(ArcDirBtn, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, ArcDirLbl->text(), ArcDir->text());
        if (!dir.isEmpty())
            ArcDir->setText(dir);
    });
    connect(ArcBtn, &QPushButton::clicked, this, [this] { ArcBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, &TArcSaveForm::ExitBtnClick);
    resize(520, 180);
}

void TArcSaveForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TArcSaveForm::closeEvent(QCloseEvent *e)
{
    mActivated = false;
    QDialog::closeEvent(e);
}

void TArcSaveForm::FormActivate()
{
    if (mActivated)
        return;
    mActivated = true;
    LoadSysParams();
    ArcDir->setText(DataDir);
    // Only the program's own database is archived or replaced, so its directory is not edited.
    DBDir->setText(DataDir);
    DBDir->setReadOnly(true);
    QPalette pal = DBDir->palette();
    pal.setColor(QPalette::Base, MirtDat && MirtDat->ServerMode ? pal.color(QPalette::ToolTipBase)
                                                                : QColor(Qt::lightGray));
    DBDir->setPalette(pal);
    ArcFile->setText(ArchiveDateName(QDate::currentDate()));
}

void TArcSaveForm::ZipArcFileProgress(int percent)
{
    ProgressBar->setValue(percent);
    Ui().Pump();
}

void TArcSaveForm::Refuse(QLineEdit *field, const QString &text)
{
    Ui().Message(Icon::Warning, text);
    field->setFocus();
}

void TArcSaveForm::ArcBtnClick()
{
    if (DBDir->text().trimmed().isEmpty())
        return Refuse(DBDir, QStringLiteral("Моля изберете директорията на базата данни за архивиране."));
    if (!QFileInfo(QDir(DBDir->text()).filePath(QString::fromLatin1(kDbEntry))).isFile())
        return Refuse(DBDir, QStringLiteral("В избраната директория не е намерена база данни на МИРТ-УЗА."));
    if (ArcDir->text().trimmed().isEmpty())
        return Refuse(ArcDir, QStringLiteral("Моля изберете устройство или директория за запис на архива."));
    const QString name = ArcFile->text().trimmed();
    // The name must not lead out of the chosen directory.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.')))
        return Refuse(ArcFile, QStringLiteral("Моля изберете име на архивния файл."));

    QString err;
    if (!WriteConfigZip(QDir(BaseDir).filePath(QString::fromLatin1(local::kConfigFile)),
                        QDir(BaseDir).filePath(QString::fromLatin1(kConfigZip)), &err))
        Ui().Message(Icon::Warning, QStringLiteral("Грешка: ") + err + "\n" +
                                        QStringLiteral("при създаване на архивен файл: ") +
                                        QString::fromLatin1(kConfigZip));
    ProgressBar->setValue(0);

    if (!ArcDir->text().endsWith(QLatin1Char('/')))
        ArcDir->setText(ArcDir->text() + QLatin1Char('/'));
    const QString zipPath = ArcDir->text() + name + QStringLiteral(".zip");
    if (QFileInfo::exists(zipPath) &&
        !Ui().Ask(Icon::Confirmation,
                  QStringLiteral("ВНИМАНИЕ!\nВ директория ") + ArcDir->text() + "\n" +
                      QStringLiteral("съществува архивен файл ") + name + QStringLiteral(".zip") + "\n" +
                      QStringLiteral("Презапис на файла ?"),
                  {}, false))
        return;

    bool ok;
    {
        shell::BusyScope busy;
        ok = ArchiveDatabase(MirtDat->MirtDBDir(), SendPassword(MirtDat->DBPassword), zipPath,
                             [this](int p) { ZipArcFileProgress(p); }, &err);
        MirtDat->DBConnected = MirtDat->MirtDBDir().isOpen();
    }
    if (!ok) {
        ProgressBar->setValue(0);
        QApplication::beep();
        Ui().Message(Icon::Error, QStringLiteral("Грешка: ") + err + "\n" +
                                      QStringLiteral("при създаване на архивен файл: ") + name +
                                      QStringLiteral(".zip") + "\n" +
                                      QStringLiteral("Моля използвайте други средства за архивиране на базата данни."));
        ArcBtn->setEnabled(false);
        return;
    }
    // The full bar stays beside the notice: the archive is whole.
    ProgressBar->setValue(100);
    Ui().Message(Icon::Information, QStringLiteral("Успешно създаване на архив ") + name + "\n" +
                                        QStringLiteral("в директория ") + ArcDir->text());
}

} // namespace mirt::service
