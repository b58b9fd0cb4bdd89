#include "ArcLoadForm.h"

#include "ArcListForm.h"
#include "ArcLoad.h"
#include "ArcSave.h"
#include "Database.h"
#include "MainDat.h"
#include "ShellUi.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace mirt::service {

using shell::Icon;
using shell::Ui;

TArcLoadForm::TArcLoadForm(TArcListForm *list, QWidget *parent) : TArcSaveForm(list, parent)
{
    setWindowTitle(QStringLiteral("Дезархивиране на базата данни"));
    ArcFile->setReadOnly(true);
    ArcDirLbl->setText(QStringLiteral("Устройство (директория) с архивния файл"));
    ArcBtn->setText(QStringLiteral("&Дезархивиране"));
}

void TArcLoadForm::FormActivate()
{
    if (mActivated)
        return;
    TArcSaveForm::FormActivate();
    ArcFile->clear();
}

void TArcLoadForm::ArcBtnClick()
{
    if (DBDir->text().trimmed().isEmpty())
        return Refuse(DBDir, QStringLiteral("Моля изберете директорията на базата данни."));
    if (!QFileInfo(QDir(DBDir->text()).filePath(QString::fromLatin1(kDbEntry))).isFile())
        return Refuse(DBDir, QStringLiteral("В избраната директория не е намерена база данни на МИРТ-УЗА."));
    if (ArcDir->text().trimmed().isEmpty())
        return Refuse(ArcDir, QStringLiteral("Моля изберете устройство или директория, в коато се намира "
                                             "архива, който желаете да дезархивирате."));
    if (!ArcDir->text().endsWith(QLatin1Char('/')))
        ArcDir->setText(ArcDir->text() + QLatin1Char('/'));

    const QList<ArchiveItem> items = ListArchives(ArcDir->text());
    if (items.isEmpty()) {
        Ui().Message(Icon::Warning, QStringLiteral("В зададената директория ") + ArcDir->text() +
                                        QStringLiteral("не са намерени архиви.") + "\n" +
                                        QStringLiteral("Моля изберете друго устройство или директория."));
        return;
    }
    mList->SetArchives(items);
    mList->DirList->setText(QStringLiteral("Архиви на ") + ArcDir->text());
    mList->ShowModal();
    if (mList->ArcName.isEmpty())
        return;
    const QString fileName = mList->ArcName;
    const QString zipPath = mList->ArcPath;
    ArcFile->setText(QFileInfo(fileName).completeBaseName());

    if (!Ui().Ask(Icon::Confirmation,
                  QStringLiteral("Моля потвърдете, че желаете да дезархивирате\nархив  ") + fileName +
                      QStringLiteral(" ") + QStringLiteral(" разположен в директория ") +
                      ArcDir->text() + "\n" + QStringLiteral("в директория: ") + DBDir->text() +
                      QStringLiteral(" ?"),
                  {}, false))
        return;

    RestoreResult r;
    {
        shell::BusyScope busy;
        r = RestoreDatabase(MirtDat->MirtDBDir(), SendPassword(MirtDat->DBPassword), zipPath,
                            QDateTime::currentDateTime(), [this](int p) { ZipArcFileProgress(p); });
        MirtDat->DBConnected = r.connected;
    }
    ProgressBar->setValue(0);
    if (!r.ok) {
        QApplication::beep();
        QString text = mirt::db::errorMessage(r.error) + "\n" +
                       QStringLiteral("при дезархивиране на архивен файл: ") + fileName;
        if (!r.connected)
            text += "\n" + QStringLiteral("Връзката с базата данни не може да бъде възстановена.");
        Ui().Message(Icon::Error, text);
        ArcBtn->setEnabled(false);
        return;
    }
    Ui().Message(Icon::Information, QStringLiteral("Успешно разхивиране на архив ") + ArcFile->text() +
                                        "\n" + QStringLiteral("в директория ") + DBDir->text() + "\n" +
                                        QStringLiteral("Предишната база данни е запазена във файл ") +
                                        QFileInfo(r.safetyCopy).fileName());
}

} // namespace mirt::service
