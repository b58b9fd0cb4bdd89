#include "CheckDb.h"

#include "ArcSave.h"
#include "Database.h"
#include "IndexStats.h"
#include "MirtLibQt.h"
#include "ShellUi.h"
#include "StoredProc.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace mirt::service {

using shell::Ui;

namespace {

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool Exec(db::Database &db, QSqlQuery &q, const QString &sql, const QVariantList &args,
          QString *error)
{
    if (db.exec(q, sql, args))
        return true;
    SetError(error, db.lastError());
    return false;
}

bool Finish(db::WriteGuard &g, bool ok, QString *error)
{
    if (!ok)
        return false;
    if (g.commit())
        return true;
    SetError(error, g.lastError());
    return false;
}

struct PageText
{
    const char16_t *caption;
    const char *color;
    const char16_t *explanation;
};

const PageText kPages[kCheckPageCount] = {
    {u"Контировки", "teal",
     u"Списък на контировки несвързани с документи. Не са достъпни за корекция със средствата на "
     u"МИРТ-УЗА.\nПри справките работещи на ниво контировки преизвикват различия в "
     u"данните.\nЖелателно е да бъдат изтрити от БД с бутона \"РЕМОНТ\"."},
    {u"Натури", "teal",
     u"Списък на натури несвързани с контировки. Не са достъпни за корекция със средствата на "
     u"МИРТ-УЗА.\nПри справките работещи на ниво контировки и натури преизвикват различия в "
     u"данните.\nЖелателно е да бъдат изтрити от БД с бутона \"РЕМОНТ\"."},
    {u"Валути", "teal",
     u"Списък на валути несвързани с контировки. Не са достъпни за корекция със средствата на "
     u"МИРТ-УЗА.\nПри справките работещи на ниво контировки и натури преизвикват различия в "
     u"данните.\nЖелателно е да бъдат изтрити от БД с бутона \"РЕМОНТ\"."},
    {u"Аналитичности", "red",
     u"ГРЕШКА В ИНТЕГРИТЕТА НА БД! Тези аналитичности не са свързани със счетоводни сметки.\nПри "
     u"аналитичните справки от системата могат да предизивкат различия.\nВъзможна корекция само с "
     u"права на Администратор на системата."},
    {u"Дневници по ДДС", "maroon",
     u"ВНИМАНИЕ! Тези документи от дневниците по ДДС липсват в архива. Преди да предприете каквито "
     u"и да било\nдействия е желателно да проверите съдържанието на дневниците по ДДС за подобен "
     u"документ.\nМогат да бъдат изтрити от БД с бутона \"РЕМОНТ\"."},
    {u"Некоректни сделкипо ДДС", "maroon",
     u"ВНИМАНИЕ! Тези документи от дневниците по ДДС съдържат некоректен вид сделка. Преди да "
     u"предприете каквито и да било действия е желателно да проверите съдържанието на документите "
     u"и дневниците по ДДС.\nМогат да бъдат изтрити от БД с бутона \"РЕМОНТ\"."},
};

struct PageSql
{
    const char16_t *columns; // the shown titles, separated by "|"
    const char *select;
    int keyColumn;      // the column whose value the repair deletes by
    const char *repair; // the delete of one key (with RepairCont the posting's lines first)
};

// Every list is constant text; the repairs delete by one bound key.
const PageSql kSql[kCheckPageCount] = {
    {u"ГОДИНА|МЕСЕЦ|ТИП|НОМЕР|ДАТА|АРХИВ|АРХ_No|ДТ_СМЕТКА|КТ_СМЕТКА|СУМА",
     "SELECT C.CONT_YEAR, C.CONT_MESEC, C.CONT_DOCTYPE, C.CONT_DOCNUMB, C.CONT_DOCDATE, "
     "C.CONT_DOCARC, C.CONT_DOCARCN, C.CONT_DTSMET, C.CONT_KTSMET, C.CONT_SUMA, C.CONT_KEY, "
     "D.DOC_NUMB, C.CONT_DOCKEY, D.DOC_KEY FROM CONT C LEFT JOIN DOC D ON C.CONT_DOCKEY = "
     "D.DOC_KEY WHERE D.DOC_NUMB IS NULL ORDER BY C.CONT_YEAR, C.CONT_MESEC, C.CONT_KEY",
     10, "DELETE FROM CONT WHERE CONT_KEY = ?"},
    {u"ГОДИНА|МЕСЕЦ|КОД|КОЛИЧЕСТВО|СУМА",
     "SELECT M.MDOC_YEAR, M.MDOC_MESEC, M.MDOC_MAT, M.MDOC_QUANT, M.MDOC_DOCST, "
     "M.MDOC_CONTKEY, C.CONT_DOCNUMB, C.CONT_KEY FROM MDOC M LEFT JOIN CONT C ON "
     "M.MDOC_CONTKEY = C.CONT_KEY WHERE C.CONT_DOCNUMB IS NULL ORDER BY M.MDOC_YEAR, "
     "M.MDOC_MESEC, M.MDOC_CONTKEY",
     5, "DELETE FROM MDOC WHERE MDOC_CONTKEY = ?"},
    {u"ГОДИНА|МЕСЕЦ|КОД|КОЛИЧЕСТВО|СУМА",
     "SELECT V.VDOC_YEAR, V.VDOC_MESEC, V.VDOC_VAL, V.VDOC_QUANT, V.VDOC_DOCST, "
     "V.VDOC_CONTKEY, C.CONT_DOCNUMB, C.CONT_KEY FROM VDOC V LEFT JOIN CONT C ON "
     "V.VDOC_CONTKEY = C.CONT_KEY WHERE C.CONT_DOCNUMB IS NULL ORDER BY V.VDOC_YEAR, "
     "V.VDOC_MESEC, V.VDOC_CONTKEY",
     5, "DELETE FROM VDOC WHERE VDOC_CONTKEY = ?"},
    {u"ГОДИНА|МЕСЕЦ|НАЧ_САЛДО|ДТ_ОБОРОТ|КТ_ОБОРОТ",
     "SELECT A.ANAL_YEAR, A.ANAL_MESEC, A.ANAL_SALDO, A.ANAL_DTOBOROT, A.ANAL_KTOBOROT, "
     "L.SMETKA, A.ANAL_KEY FROM ANAL A LEFT JOIN LINK L ON L.ANAL_KEY = A.ANAL_KEY WHERE "
     "L.SMETKA IS NULL ORDER BY A.ANAL_YEAR, A.ANAL_KEY, A.ANAL_MESEC",
     6, "DELETE FROM ANAL WHERE ANAL_KEY = ?"},
    {u"ГОДИНА|МЕСЕЦ|ТИП|НОМЕР|ДАТА|АРХИВ|АРХ. No|СДЕЛКА|ДАН No|БУЛСТАТ|КОНТРАГЕНТ|ПРЕДМЕТ|СУМА|ДДС",
     "SELECT N.DNEV_YEAR, N.DNEV_MESEC, N.DNEV_DOCTYPE, N.DNEV_DOCNUMB, N.DNEV_DOCDATE, "
     "N.DNEV_DOCARC, N.DNEV_DOCARCN, N.DNEV_SDELKA, N.DNEV_DANNUMB, N.DNEV_BULSTAT, "
     "N.DNEV_NAME, N.DNEV_PREDMET, N.DNEV_SUMA, N.DNEV_DDS, N.DNEV_DOCKEY, D.DOC_NUMB, "
     "D.DOC_KEY FROM DNEV N LEFT JOIN DOC D ON N.DNEV_DOCKEY = D.DOC_KEY WHERE D.DOC_NUMB IS "
     "NULL AND N.DNEV_DOCARC NOT IN ('ДДСПОК', 'ДДСПРО') ORDER BY N.DNEV_YEAR, N.DNEV_MESEC, "
     "N.DNEV_DOCKEY",
     14, "DELETE FROM DNEV WHERE DNEV_DOCKEY = ?"},
    {u"ГОДИНА|МЕСЕЦ|ТИП|НОМЕР|ДАТА|АРХИВ|АРХ.No|ДОК.СУМА|ДОК.ДДС|ДНЕВ.СУМА|ДНЕВ.ДДС|СДЕЛКА|ДАН.No|"
     u"БУЛСТАТ|КОНТРАГЕНТ|ПРЕДМЕТ",
     "SELECT D.DOC_YEAR, D.DOC_MESEC, D.DOC_TYPE, D.DOC_NUMB, D.DOC_DATE, D.DOC_ARC, "
     "D.DOC_ARCN, D.DOC_SUMA, D.DOC_DDS, N.DNEV_SUMA, N.DNEV_DDS, N.DNEV_SDELKA, "
     "N.DNEV_DANNUMB, N.DNEV_BULSTAT, N.DNEV_NAME, N.DNEV_PREDMET, D.DOC_KEY, N.DNEV_DOCKEY "
     "FROM DOC D JOIN DNEV N ON D.DOC_KEY = N.DNEV_DOCKEY WHERE (N.DNEV_SDELKA < 100 OR "
     "N.DNEV_SDELKA > 299) AND N.DNEV_SDELKA NOT IN (0, 99) ORDER BY D.DOC_YEAR, D.DOC_MESEC, "
     "D.DOC_KEY",
     17, "DELETE FROM DNEV WHERE DNEV_DOCKEY = ?"},
};

const char *const kBalanceTables[4][2] = {
    {"OBOR", "OBOR_YEAR"}, {"ANAL", "ANAL_YEAR"}, {"MNAL", "MNAL_YEAR"}, {"VNAL", "VNAL_YEAR"}};

} // namespace

QString BackupName(const QString &dir, const QDate &day)
{
    const QString stem = day.toString(QStringLiteral("yyMMdd"));
    for (int n = 1;; ++n) {
        const QString name = stem + LeftPadCh(IntToStr(n), '0', 2) + QStringLiteral(".zip");
        if (!QFileInfo::exists(QDir(dir).filePath(name)) || n >= 99)
            return name;
    }
}

TCheckDBDat::TCheckDBDat(db::Database &db) : mDb(db) {}

QString TCheckDBDat::PageCaption(CheckPage page)
{
    return QString::fromUtf16(kPages[int(page)].caption);
}

QString TCheckDBDat::PageExplanation(CheckPage page)
{
    return QString::fromUtf16(kPages[int(page)].explanation);
}

QString TCheckDBDat::PageColor(CheckPage page)
{
    return QString::fromLatin1(kPages[int(page)].color);
}

bool TCheckDBDat::CountYears(YearRows *rows, QString *error)
{
    *rows = {};
    if (!db::ensureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    for (const auto &t : kBalanceTables) {
        // Names from the fixed table above.
        const QString sql = QStringLiteral("SELECT SUM(IIF(%2 = ?, 1, 0)), SUM(IIF(%2 <> ?, 1, 0)) "
                                           "FROM %1")
                                .arg(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]));
        if (!Exec(mDb, q, sql, {WorkYear, WorkYear}, error))
            return false;
        if (q.next()) {
            rows->working += q.value(0).toInt();
            rows->other += q.value(1).toInt();
        }
        q.finish();
    }
    return true;
}

bool TCheckDBDat::CheckStructure(bool deleteOtherYears, QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    QSqlQuery q = mDb.query();
    if (deleteOtherYears) {
        Ui().MessLabel(QStringLiteral("Проверка на салдата"));
        Ui().Pump();
        for (const auto &t : kBalanceTables)
            if (!Exec(mDb, q,
                      QStringLiteral("DELETE FROM %1 WHERE %2 <> ?")
                          .arg(QString::fromLatin1(t[0]), QString::fromLatin1(t[1])),
                      {WorkYear}, error))
                return false;
    }
    Ui().MessLabel(QStringLiteral("Проверка на връзките"));
    Ui().Pump();
    if (!Exec(mDb, q, QStringLiteral("UPDATE LINK SET QUANTSET = 0 WHERE QUANTSET IS NULL"), {},
              error) ||
        !Exec(mDb, q,
              QStringLiteral("SELECT SDEF_SMETKA, SDEF_QUANT FROM SMETDEF WHERE SDEF_QUANT > 0 "
                             "ORDER BY SDEF_SMETKA"),
              {}, error))
        return false;
    QList<QPair<QString, int>> accounts;
    while (q.next())
        accounts.append({q.value(0).toString(), q.value(1).toInt()});
    q.finish();
    int pos = 0;
    Ui().MessGauge(int(accounts.size()), 0, true);
    for (const auto &a : accounts) {
        if (!Exec(mDb, q, QStringLiteral("UPDATE LINK SET QUANTSET = ? WHERE SMETKA = ?"),
                  {a.second, a.first}, error))
            return false;
        Ui().MessGauge(int(accounts.size()), ++pos, true);
    }
    Ui().MessGauge(100, 0, true);
    return Finish(g, true, error);
}

bool TCheckDBDat::LoadPage(CheckPage page, CheckList *list, QString *error)
{
    const PageSql &p = kSql[int(page)];
    list->columns = QString::fromUtf16(p.columns).split(QLatin1Char('|'));
    list->rows.clear();
    if (!db::ensureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    if (!Exec(mDb, q, QString::fromUtf8(p.select), {}, error))
        return false;
    const int cols = q.record().count(); // asked once: the driver reads the system tables
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < cols; ++i)
            row << q.value(i);
        list->rows << row;
    }
    return true;
}

int TCheckDBDat::RepairPage(CheckPage page, QString *error)
{
    CheckList list;
    if (!LoadPage(page, &list, error))
        return -1;
    const PageSql &p = kSql[int(page)];
    QList<int> keys;
    for (const QVariantList &r : list.rows) {
        const int key = r.value(p.keyColumn).toInt();
        if (!keys.contains(key))
            keys << key;
    }
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return -1;
    }
    QSqlQuery q = mDb.query();
    int pos = 0;
    Ui().MessGauge(int(keys.size()), 0, true);
    for (int key : keys) {
        // A posting without its document still holds its lines, which the keys keep to it:
        // they go first, and the balance triggers take all three out of the balances.
        if (page == CheckPage::Cont &&
            (!Exec(mDb, q, QStringLiteral("DELETE FROM MDOC WHERE MDOC_CONTKEY = ?"), {key},
                   error) ||
             !Exec(mDb, q, QStringLiteral("DELETE FROM VDOC WHERE VDOC_CONTKEY = ?"), {key},
                   error)))
            return -1;
        if (!Exec(mDb, q, QString::fromLatin1(p.repair), {key}, error))
            return -1;
        Ui().MessGauge(int(keys.size()), ++pos, true);
    }
    Ui().MessGauge(100, 0, true);
    return Finish(g, true, error) ? int(keys.size()) : -1;
}

bool TCheckDBDat::BackupStalled(QString *error) { return BackupState(mDb, error) > 0; }

bool TCheckDBDat::Archive(const QString &dir, const QString &password, const QDate &day,
                          QString *name, const std::function<void(int)> &progress, QString *error)
{
    *name = BackupName(dir, day);
    return ArchiveDatabase(mDb, password, QDir(dir).filePath(*name), progress, error);
}

bool TCheckDBDat::Optimize(QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    Ui().MessLabel(QStringLiteral("Оптимизация на LINK..."));
    Ui().Pump();
    db::StoredProc opt(mDb, QStringLiteral("OPTIMIZE_LINK"));
    if (!opt.ExecProc()) {
        SetError(error, opt.lastError());
        return false;
    }
    Ui().MessLabel(QStringLiteral("Изтриване на нулеви данни..."));
    Ui().Pump();
    db::StoredProc clr(mDb, QStringLiteral("CLEAR_EMPTY_ANAL"));
    clr.setParam(QStringLiteral("QUANTSET"), 9);
    if (!clr.ExecProc()) {
        SetError(error, clr.lastError());
        return false;
    }
    if (!Finish(g, true, error))
        return false;
    // LINK and ANAL have lost rows: the optimizer gets their new measure.
    db::refreshIndexStatistics(mDb, nullptr);
    return true;
}

bool TCheckDBDat::IndexNomenclatures(QString *error)
{
    struct Table
    {
        const char16_t *label;
        const char *select, *update;
        int keys;
    };
    // Column and table names are fixed; the names and keys are bound.
    const Table tables[] = {
        {u"Списък с номенклатури", "SELECT NDEF_NAME, NDEF_CODE FROM NOMDEF",
         "UPDATE NOMDEF SET NDEFNAME = ? WHERE NDEF_CODE = ?", 1},
        {u"Номенклатури", "SELECT NOM_NAME, NDEF_CODE, NOM_CODE FROM NOM",
         "UPDATE NOM SET NOMNAME = ? WHERE NDEF_CODE = ? AND NOM_CODE = ?", 2},
        {u"Контрагенти", "SELECT KONT_NAME, KONT_CODE FROM KONTR",
         "UPDATE KONTR SET KONTNAME = ? WHERE KONT_CODE = ?", 1},
        {u"Материални запаси", "SELECT MAT_NAME, MAT_VID, MAT_CODE FROM MAT",
         "UPDATE MAT SET MATNAME = ? WHERE MAT_VID = ? AND MAT_CODE = ?", 2},
        {u"Валути", "SELECT VAL_NAME, VAL_CODE FROM VAL",
         "UPDATE VAL SET VALNAME = ? WHERE VAL_CODE = ?", 1},
    };
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    QSqlQuery q = mDb.query();
    int pos = 0;
    Ui().MessGauge(5, 0, true);
    for (const Table &t : tables) {
        Ui().MessLabel(QString::fromUtf16(t.label));
        Ui().Pump();
        if (!Exec(mDb, q, QString::fromLatin1(t.select), {}, error))
            return false;
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList r = {UpCaseStr(q.value(0).toString())};
            for (int i = 1; i <= t.keys; ++i)
                r << q.value(i);
            rows << r;
        }
        q.finish();
        for (const QVariantList &r : rows)
            if (!Exec(mDb, q, QString::fromLatin1(t.update), r, error))
                return false;
        Ui().MessGauge(5, ++pos, true);
    }
    return Finish(g, true, error);
}

} // namespace mirt::service
