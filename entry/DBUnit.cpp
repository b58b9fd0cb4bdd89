#include "DBUnit.h"

#include "Database.h"
#include "MainDat.h"
#include "Prompt.h"
#include "ServiceOps.h"
#include "ShellUi.h"
#include "StoredProc.h"
#include "SysPar.h"

#include <QDateTime>
#include <QFile>

namespace mirt::entry {

TDBProc::TDBProc(db::Database &db, bool loadParams) : mDb(db)
{
    if (loadParams)
        LoadSysParams(mDb);
    ShowDocDErrors = true;
    ShowDelDocDErrors = true;
    cdsDDSOper.clear();
}

QString TDBProc::DdsEntryFile() const { return DdsEntryPath(mirt::WorkDir); }

void TDBProc::Fail(const QString &error, const QString &phrase, bool &Ok)
{
    prompt().beep();
    prompt().message(PromptIcon::Warning, QString(),
                     DocLabel + "\r" + QStringLiteral("Грешка ") + error + phrase + "\r" +
                         QStringLiteral("Обработката се прекратява."));
    Ok = false;
}

void TDBProc::DeleteDoc(int Year, int Month, int DocKey, bool EraseDoc, bool EraseDDS, bool &Ok)
{
    (void)Year;
    (void)Month;
    db::StoredProc sp(mDb, QStringLiteral("DELETE_DOC"));
    sp.setParam("DOCKEY", DocKey);
    sp.setParam("DDSREG", SysDDSReg ? 1 : 0);
    sp.setParam("ERASEDDS", EraseDDS ? 1 : 0);
    sp.setParam("ERASEDOC", EraseDoc ? 1 : 0);
    if (!sp.ExecProc())
        return Fail(sp.lastError(), QStringLiteral(" при сторниране на документа."), Ok);
    Ok = true;
}

void TDBProc::ProcessDoc(int Year, int Month, int &DocKey, int DocStatus, bool &Ok, int OldDocKey)
{
    db::StoredProc sp(mDb, QStringLiteral("UPDATE_DOC"));
    sp.setParam("FLOWGOD", Year);
    sp.setParam("FLOWMES", Month);
    sp.setParam("DOCSTATUS", DocStatus);
    sp.setParam("DOCTYPE", DocType);
    sp.setParam("DOCNUMB", DocNumb);
    sp.setParam("DOCDATE", DocDate);
    sp.setParam("DOCARC", DocArc);
    sp.setParam("DOCARCN", DocArcN);
    sp.setParam("DOCTEXT", DocText);
    sp.setParam("DOCSUMA", DocSuma);
    sp.setParam("DOCDDS", DocDDS);
    sp.setParam("DOCOPERATOR", mirt::CurPerson);
    sp.setParam("DOCLASTMODI", QDateTime::currentDateTime());
    sp.setParam("DOCKEY", DocKey);
    sp.setParam("ACCDATE", AccDate);
    sp.setParam("OLDDOCKEY", OldDocKey);
    if (!sp.ExecProc())
        return Fail(sp.lastError(), QStringLiteral(" при запис на документа в архива."), Ok);
    DocKey = sp.param("RDOCKEY").toInt();
    Ok = true;
}

void TDBProc::ProcessDnev(int Year, int Month, int DocKey, bool &Ok)
{
    db::StoredProc sp(mDb, QStringLiteral("UPDATE_DNEV"));
    sp.setParam("FLOWGOD", Year);
    sp.setParam("FLOWMES", Month);
    sp.setParam("DOCKEY", DocKey);
    sp.setParam("DNEVSDELKA", DnevSdelka);
    sp.setParam("DNEVDAN", DnevDan);
    sp.setParam("DNEV_BUL", DnevBul);
    sp.setParam("DNEV_NAME", DnevName);
    sp.setParam("DNEV_PRED", DnevPred);
    sp.setParam("DNEV_SUMA", DnevSuma);
    sp.setParam("DNEV_DDS", DnevDDS);
    sp.setParam("DNEV_AKCIZ", DnevAkciz);
    sp.setParam("DOCSTAT", 0);
    sp.setParam("DOCTYPE", DocType);
    sp.setParam("DOCNUMB", DocNumb);
    sp.setParam("DOCDATE", DocDate);
    sp.setParam("DOCARC", DocArc);
    sp.setParam("DOCARCN", DocArcN);
    if (!sp.ExecProc())
        return Fail(sp.lastError(), QStringLiteral(" при запис в дневника по ДДС."), Ok);
    Ok = true;
    if (DnevSdelka == 99)
        ProcessDnevDDS(Year, Month, DocKey, Ok);
    // DDSENTRY.CDS stays until the save has committed (RemoveDdsEntry).
}

void TDBProc::ProcessDnevDDS(int Year, int Month, int DocKey, bool &Ok)
{
    const QString file = DdsEntryFile();
    QString error;
    QList<DdsLine> lines;
    if (!QFile::exists(file) || !LoadDdsEntry(file, &lines, &error)) {
        QString text = QStringLiteral("ВНИМАНИЕ!\rВ директория: ") + mirt::WorkDir +
                       QStringLiteral(" не е намерен ") +
                       QStringLiteral("файла са въведените данни за ДДС - DDSENTRY.CDS") + "\r" +
                       QStringLiteral("Записът на документа в базата данни се отхвърля.");
        if (QFile::exists(file))
            text += "\r" + error;  // present but unreadable: say why
        prompt().message(PromptIcon::Error, QString(), text);
        Ok = false;
        return;
    }
    cdsDDSOper = lines;
    db::StoredProc sp(mDb, QStringLiteral("UPDATE_DNEVDDS"));
    for (const DdsLine &l : std::as_const(cdsDDSOper)) {
        if (l.suma == 0 && l.dds == 0)
            continue;
        sp.clear();
        sp.setParam("FLOWGOD", Year);
        sp.setParam("FLOWMES", Month);
        sp.setParam("DOCKEY", DocKey);
        sp.setParam("DNEV_SDELKA", l.oper);
        sp.setParam("DNEV_SUMA", l.suma);
        sp.setParam("DNEV_DDS", l.dds);
        if (!sp.ExecProc())
            return Fail(sp.lastError(),
                        QStringLiteral(" при запис в сложни сделки в дневника по ДДС."), Ok);
    }
    Ok = true;
}

void TDBProc::RemoveDdsEntry() { QFile::remove(DdsEntryFile()); }

static bool RepeatQuestion()
{
    return prompt().ask(PromptIcon::Question, QString(),
                        QStringLiteral("Да се показва ли съобщението при всяка слеваща неуспешна "
                                       "обработка на изтрит запис ?"),
                        false);
}

void TDBProc::SaveDocD(int DocKey, int SaveDoc)
{
    if (!SysDelRecs)
        return;
    db::StoredProc sp(mDb, QStringLiteral("SAVE_DOCD"));
    sp.setParam("DOCKEY", DocKey);
    sp.setParam("SAVEDOC", SaveDoc);
    if (sp.ExecProc() || !ShowDocDErrors)
        return;
    prompt().message(
        PromptIcon::Warning, QString(),
        db::errorMessage(sp.lastError()) +
            (SaveDoc == 1
                 ? QStringLiteral(" при запис на документа в архива с изтритите документи.")
                 : QStringLiteral(" при изчистване на документа от архива с изтритите документи.")));
    if (!RepeatQuestion())
        ShowDocDErrors = false;
}

void TDBProc::DelDocD()
{
    QString error;
    bool ok;
    {
        shell::BusyScope busy;
        ok = shell::DelDocD(mDb, &error);
    }
    if (ok || !ShowDelDocDErrors)
        return;
    prompt().message(PromptIcon::Warning, QString(),
                     db::errorMessage(error) +
                         QStringLiteral(" при изчистване на изтритите документи."));
    if (!RepeatQuestion())
        ShowDelDocDErrors = false;
}

void TDBProc::DelOldFakt()
{
    const QString date = QStringLiteral("01.01.") + QString::number(mirt::WorkYear);
    if (!prompt().ask(PromptIcon::Question, QStringLiteral("ИЗТРИВАНЕ НА ИЗДАДЕНИ ФАКТУРИ"),
                      QStringLiteral("Моля потвърдете, че желаете да изтриете фактурите, \r"
                                     "издадени преди ") +
                          date,
                      true))
        return;
    QString error;
    bool ok;
    {
        shell::BusyScope busy;
        ok = shell::DelOldFakt(mDb, QDate(mirt::WorkYear, 1, 1), &error);
    }
    if (ok)
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Фактурите издадени преди ") + date +
                             QStringLiteral(" са изтрити успешно от базата данни!"));
    else
        prompt().message(PromptIcon::Warning, QString(),
                         db::errorMessage(error) +
                             QStringLiteral(" при изтриване на издадени фактури преди ") + date);
}

} // namespace mirt::entry
