#include "ServiceOps.h"

#include "Database.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "ShellUi.h"
#include "StoredProc.h"
#include "SysPar.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

namespace mirt::shell {

void OpMesEnd(db::Database &db)
{
    QString error;
    if (!LoadSysParams(db, &error)) {
        Ui().Message(Icon::Error, QStringLiteral("Грешка: ") + error);
        return;
    }
    // The year end (month 12) is not closed here.
    if (SysTekMes < 1 || SysTekMes > 11)
        return;
    if (!Ui().Ask(Icon::Confirmation,
                  QStringLiteral("Приключване на месец ") + MonthString(SysTekMes) +
                      QStringLiteral(" ?"),
                  QString(), false))
        return;
    const int closing = SysTekMes;
    CloseMonthResult result;
    {
        BusyScope busy;
        result = CloseMonth(db, &error);
    }
    switch (result) {
    case CloseMonthResult::Closed:
        Ui().Message(Icon::Information, QStringLiteral("Месец ") + MonthString(closing) +
                                            QStringLiteral(" е приключен. Текущ месец: ") +
                                            MonthString(SysTekMes) + '.');
        break;
    case CloseMonthResult::NoSysPar:
        Ui().Message(Icon::Error,
                     QStringLiteral("ВНИМАНИЕ! Некоректно съдържание на таблицата със системните "
                                    "параметри.Моля използвайте меню \"Настройка на средата\", за "
                                    "да уточните проблема."));
        break;
    case CloseMonthResult::Failed:
        Ui().Message(Icon::Error, QStringLiteral("Грешка: ") + error);
        break;
    }
}

void SrvWork(const QString &workDir)
{
    if (!Ui().Ask(Icon::Question,
                  QStringLiteral(
                      "Възстановяване на работна празна база?\nТази операция ще изчисти всички "
                      "въведени и незапазени в базата данни начални салда и обороти, работни "
                      "документи и корекции върху партиди от работни документи.\nНе оказва "
                      "влияние върху данните съхранени в базата данни.\nЩе продължите ли ?"),
                  QStringLiteral("ЗАРЕЖДАНЕ НА ПРАЗНА РАБОТНА БАЗА ДАННИ"), true))
        return;
    const QString program = QDir(ToolDir).filePath("SEEDBASE");
    auto fail = [&](const QString &why) {
        Ui().MessClose();
        Ui().Message(Icon::Error,
                     QStringLiteral("Дезархивирането на работна база данни в директория ") + workDir +
                         QStringLiteral(" е невъзможно. Моля стартирайте файл SEEDBASE.EXE в "
                                        "директория ") +
                         workDir + QStringLiteral(", за да създадете работна директория.") +
                         (why.isEmpty() ? QString() : "\n" + QStringLiteral("Грешка: ") + why));
    };
    if (!QFileInfo(program).isExecutable()) {
        fail(QString());
        return;
    }
    Ui().MessShow(QStringLiteral("Съобщение"),
                  QStringLiteral("Създаване на работна база данни в ") + workDir);
    // Empty the tables in one step (the numbering table stays), then let SEEDBASE add the
    // seeded ones; a failed step leaves the work database as it was.
    {
        QSqlDatabase w = MirtDat ? MirtDat->MirtDir : QSqlDatabase();
        const bool own = !w.isValid() || !w.isOpen();
        const QString name = QStringLiteral("MirtSrvWork");
        if (own) {
            QString error;
            w = local::Open(QDir(workDir).filePath(local::kWorkFile), name, true, &error);
            if (!w.isValid()) {
                fail(error);
                return;
            }
        }
        bool ok = w.transaction();
        for (const QString &t : local::Tables(w)) {
            if (!ok || t.compare("AUTONUMB", Qt::CaseInsensitive) == 0)
                continue;
            QSqlQuery q(w);
            ok = q.exec("DROP TABLE \"" + QString(t).replace('"', "\"\"") + "\"");
        }
        QString error = w.lastError().text();
        if (ok)
            ok = w.commit();
        else
            w.rollback();
        if (own) {
            w = QSqlDatabase();
            local::Close(name);
        }
        if (!ok) {
            fail(error);
            return;
        }
    }
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, {});
    bool ok = p.waitForStarted(10000);
    while (ok && !p.waitForFinished(100))
        Ui().Pump();
    ok = ok && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    Ui().MessClose();
    if (!ok)
        fail(QString());
}

bool DelDocD(db::Database &db, QString *error)
{
    db::WriteGuard g(db.IBTrans());
    db::StoredProc sp(db, "DEL_DOCD");
    if (!g.ok() || !sp.ExecProc()) {
        if (error)
            *error = g.ok() ? sp.lastError() : g.lastError();
        return false;
    }
    if (!g.commit()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    return true;
}

bool DelOldFakt(db::Database &db, const QDate &before, QString *error)
{
    db::WriteGuard g(db.IBTrans());
    QSqlQuery q = db.query();
    if (!g.ok() || !db.exec(q, "DELETE FROM FAKTURI WHERE FACDATE < ?", {before})) {
        if (error)
            *error = g.ok() ? db.lastError() : g.lastError();
        return false;
    }
    if (!g.commit()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    return true;
}

void SrvDelDocD(db::Database &db)
{
    if (!Ui().Ask(Icon::Question,
                  QStringLiteral(
                      "Тази операция ще изчисти ВСИЧКИ изтрити документи от базата данни. \nАко "
                      "желаете да изчистите избрани документи, използвайте \"Въвеждане и "
                      "корекции на партиди от документи\" от меню \"Операции\".\nМОЛЯ "
                      "ПОДТВЪРДЕТЕ, ЧЕ ЖЕЛАЕТЕ ДА ИЗЧИСТИТЕ ВСИЧКИ ИЗТРИТИ ДОКУМЕНТИ ОТ БАЗАТА "
                      "ДАННИ ?"),
                  QStringLiteral("ИЗЧИСТВАНЕ НА ИЗТРИТИ ДОКУМЕНТИ"), true))
        return;
    QString error;
    bool ok;
    {
        BusyScope busy;
        ok = DelDocD(db, &error);
    }
    if (!ok)
        Ui().Message(Icon::Error, QStringLiteral("Грешка: ") + error +
                                      QStringLiteral(" при изчистване на изтритите документи."));
}

void ServDelOldFakt(db::Database &db, int workYear)
{
    const QString y = IntToStr(workYear);
    if (!Ui().Ask(Icon::Question,
                  QStringLiteral("Тази операция ще изтрие ВСИЧКИ фактури \nиздадени ПРЕДИ 01.01.") +
                      y + "\n" +
                      QStringLiteral("Молл направете АРХИВ НА БАЗАТА ДАННИ преди да изпълните ") +
                      QStringLiteral("тази операция !") + "\n" +
                      QStringLiteral("МОЛЯ ПОДТВЪРДЕТЕ, ЧЕ ЖЕЛАЕТЕ ДА ИЗТРИЕТЕ ФАКТУРИТЕ") + "\n" +
                      QStringLiteral("ИЗДАДЕНИ ПРЕДИ 01.01.") + y +
                      QStringLiteral(" ФАКТУРИ ОТ БАЗАТА ДАННИ ?"),
                  QStringLiteral("ИЗТРИВАНЕ НА ИЗДАДЕНИ ФАКТУРИ"), true))
        return;
    const QString date = QStringLiteral("01.01.") + y;
    if (!Ui().Ask(Icon::Question,
                  QStringLiteral("Моля потвърдете, че желаете да изтриете фактурите, \nиздадени "
                                 "преди ") +
                      date,
                  QStringLiteral("ИЗТРИВАНЕ НА ИЗДАДЕНИ ФАКТУРИ"), true))
        return;
    QString error;
    bool ok;
    {
        BusyScope busy;
        ok = DelOldFakt(db, QDate(workYear, 1, 1), &error);
    }
    if (ok)
        Ui().Message(Icon::Information, QStringLiteral("Фактурите издадени преди ") + date +
                                            QStringLiteral(" са изтрити успешно от базата данни!"));
    else
        Ui().Message(Icon::Warning, QStringLiteral("Грешка: ") + error +
                                        QStringLiteral(" при изтриване на издадени фактури преди ") +
                                        date);
}

} // namespace mirt::shell
