#include "DDSTables.h"

#include "Database.h"
#include "MirtLibQt.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace mirt {

namespace {

// Reads need the one transaction open; a read left open is adopted by the next guard.
bool EnsureRead(db::Database &db, QString *error)
{
    if (db.IBTrans().InTransaction())
        return true;
    if (db.IBTrans().StartTransaction())
        return true;
    if (error)
        *error = db.IBTrans().lastError();
    return false;
}

QString Money(const QString &col)
{
    return col + " DECIMAL(18,6) DEFAULT 0";
}

QString DDS2007Ddl()
{
    QStringList cols{"GODMES CHAR(6) NOT NULL PRIMARY KEY", "LOCKMES CHAR(1)"};
    QStringList money{"OBOROT11", "VOD", "VOP", "DISTPR", "OSVOBOD", "K01"};
    for (int k = 11; k <= 24; ++k)
        money << QString("K%1").arg(k);
    for (int k = 30; k <= 33; ++k)
        money << QString("K%1").arg(k);
    money << "K41" << "K42" << "K43" << "K40" << "K50" << "K60" << "K70" << "K71" << "K80"
          << "K81" << "K82";
    for (int k = 1; k <= 6; ++k)
        money << QString("R%1").arg(k);
    for (const QString &m : money)
        cols << Money(m);
    cols << "KTDATA CHAR(6)" << Money("KTSUMA");
    for (int n = 1; n <= 4; ++n) {
        cols << QString("DATA%1 CHAR(6)").arg(n) << Money(QString("VNOS%1").arg(n))
             << Money(QString("REST%1").arg(n)) << Money(QString("OST%1").arg(n));
    }
    cols << Money("OST70") << "PRODDOCS INTEGER DEFAULT 0" << "POKDOCS INTEGER DEFAULT 0"
         << "DDS166 SMALLINT DEFAULT 0";
    return "CREATE TABLE DDS2007 (" + cols.join(", ") + ")";
}

const char *kDDSOperDdl =
    "CREATE TABLE DDSOPER (OPER SMALLINT NOT NULL, NAME VARCHAR(60) NOT NULL, "
    "PERCDDS SMALLINT NOT NULL, DANKREDIT SMALLINT NOT NULL, DNEVPOS SMALLINT NOT NULL, "
    "DEKLPOS SMALLINT NOT NULL, KOEFKT SMALLINT NOT NULL, DEFOPER SMALLINT NOT NULL, "
    "PRIMARY KEY (OPER))";
const char *kDDSParDdl = "CREATE TABLE DDSPAR (VIDREG SMALLINT, EGN VARCHAR(10), DANKT SMALLINT, "
                         "DLUZNOST VARCHAR(30), DDSNOMER VARCHAR(20))";
const char *kDDSRegDdl =
    "CREATE TABLE DDSREG (GODMES CHAR(6) NOT NULL PRIMARY KEY, INDDS VARCHAR(20) NOT NULL, "
    "BULSTAT VARCHAR(20) NOT NULL, FIRMA VARCHAR(150) NOT NULL, CITYFIRMA VARCHAR(50), "
    "ADRFIRMA VARCHAR(150), MOLFIRMA VARCHAR(40), DLUZNOST VARCHAR(30), EGN VARCHAR(20), "
    "IME VARCHAR(150), CITYLICE VARCHAR(50), POSTCODE CHAR(4), ADRLICE VARCHAR(150), "
    "VIDLICE CHAR(1))";
const char *kViesDeklDdl =
    "CREATE TABLE VIESDEKL (GODMES CHAR(6) NOT NULL, VIN VARCHAR(20) NOT NULL, "
    "VOD DECIMAL(18,6) DEFAULT 0, TRIOPERA DECIMAL(18,6) DEFAULT 0, "
    "USLUGI DECIMAL(18,6) DEFAULT 0, DANPER VARCHAR(7), PRIMARY KEY (GODMES, VIN))";
const char *kProtDdl =
    "CREATE TABLE PROT (PROTNUMB VARCHAR(20) NOT NULL PRIMARY KEY, PROTDATE DATE, "
    "DANDATE DATE, KORPROT VARCHAR(20), DOSTAV VARCHAR(60), DOSTDAN VARCHAR(20), "
    "DOSTBULSTAT VARCHAR(20), DDSSTAVKA DECIMAL(5,2) DEFAULT 0, DDSOsn VARCHAR(60), "
    "SUMA DECIMAL(18,6) DEFAULT 0, DDSSUMA DECIMAL(18,6), SESTAVIL VARCHAR(40), "
    "KONTR_DDSNUMB VARCHAR(20), KONTR_FAC VARCHAR(60))";
const char *kProtItemDdl =
    "CREATE TABLE PROTITEM (PROTNUMB VARCHAR(20) NOT NULL, MATCODE VARCHAR(20) NOT NULL, "
    "NRED SMALLINT, MATNAME VARCHAR(240), MATME VARCHAR(10), QUANT DECIMAL(18,6) DEFAULT 0, "
    "LEVAST DECIMAL(18,6) DEFAULT 0, PRIMARY KEY (PROTNUMB, MATCODE))";

QString CreateWarning(const QString &first, const QString &error)
{
    return first + error;
}

// A PROT of the older 12-column layout becomes the new layout; its rows are carried over
// column by column (the new columns start empty).
bool ReplaceOldProt(db::Database &db, QString *error)
{
    QList<QSqlRecord> rows;
    {
        if (!EnsureRead(db, error))
            return false;
        QSqlQuery q = db.query();
        if (!db.exec(q, "SELECT * FROM PROT")) {
            *error = db.lastError();
            return false;
        }
        while (q.next())
            rows << q.record();
    }
    if (!DbExecDDL(db, "DROP TABLE PROT", error))
        return false;
    if (!DbExecDDL(db, kProtDdl, error))
        return false;
    if (rows.isEmpty())
        return true;
    db::WriteGuard g(db.IBTrans());
    QSqlQuery ins = db.query();
    for (const QSqlRecord &r : rows) {
        QStringList names, marks;
        QVariantList values;
        for (int i = 0; i < r.count(); ++i) {
            names << r.fieldName(i);
            marks << "?";
            values << r.value(i);
        }
        if (!db.exec(ins,
                     "INSERT INTO PROT (" + names.join(',') + ") VALUES (" + marks.join(',') + ")",
                     values)) {
            *error = db.lastError();
            return false;
        }
    }
    if (!g.commit()) {
        *error = g.lastError();
        return false;
    }
    return true;
}

bool SeedDDSOper(db::Database &db, QString *error)
{
    db::WriteGuard g(db.IBTrans());
    if (!g.ok()) {
        *error = g.lastError();
        return false;
    }
    QSqlQuery q = db.query();
    for (const DDSOperRow &r : DDSOperSeed()) {
        if (!db.exec(q, "SELECT COUNT(*) FROM DDSOPER WHERE OPER = ?", {r.oper}) || !q.next()) {
            *error = db.lastError();
            return false;
        }
        const bool found = q.value(0).toInt() > 0;
        q.finish();
        bool ok;
        if (found)
            ok = db.exec(q,
                         "UPDATE DDSOPER SET NAME = ?, PERCDDS = ?, DANKREDIT = ?, DNEVPOS = ?, "
                         "DEKLPOS = ?, KOEFKT = ? WHERE OPER = ?",
                         {r.name, r.percDDS, r.danKredit, r.dnevPos, r.deklPos, r.koefKt, r.oper});
        else
            ok = db.exec(q,
                         "INSERT INTO DDSOPER (OPER, NAME, PERCDDS, DANKREDIT, DNEVPOS, DEKLPOS, "
                         "KOEFKT, DEFOPER) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         {r.oper, r.name, r.percDDS, r.danKredit, r.dnevPos, r.deklPos, r.koefKt,
                          r.defOper});
        if (!ok) {
            *error = db.lastError();
            return false;
        }
    }
    if (!g.commit()) {
        *error = g.lastError();
        return false;
    }
    return true;
}

} // namespace

bool DbTableExists(db::Database &db, const QString &table)
{
    return DbColumnCount(db, table) > 0;
}

int DbColumnCount(db::Database &db, const QString &table)
{
    QString error;
    if (!EnsureRead(db, &error))
        return 0;
    QSqlQuery q = db.query();
    if (!db.exec(q, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?",
                 {table.toUpper()}) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

bool DbExecDDL(db::Database &db, const QString &ddl, QString *error)
{
    db::WriteGuard g(db.IBTrans());
    if (!g.ok()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    QSqlQuery q = db.query();
    if (!db.exec(q, ddl)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    q.finish();
    if (!g.commit()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    return true;
}

bool EnsureDocKindNom(db::Database &db, const QString &action, const QString &code,
                      const QString &name, QString *error)
{
    QSqlQuery q = db.query();
    if (!db.exec(q, "SELECT COUNT(*) FROM NOM WHERE NDEF_CODE = 2 AND NOM_CODE = ?", {code}) ||
        !q.next()) {
        *error = db.lastError();
        return false;
    }
    const bool found = q.value(0).toInt() > 0;
    q.finish();
    bool ok = true;
    if (action == "S" && !found)
        ok = db.exec(q,
                     "INSERT INTO NOM (NDEF_CODE, NOM_CODE, NOM_NAME, NOM_INDEX, NOMNAME) "
                     "VALUES (2, ?, ?, 0, ?)",
                     {code, name, UpCaseStr(name)});
    else if (action == "D" && found)
        ok = db.exec(q, "DELETE FROM NOM WHERE NDEF_CODE = 2 AND NOM_CODE = ?", {code});
    if (!ok)
        *error = db.lastError();
    return ok;
}

bool CheckDDSOper(db::Database &db, QStringList *warnings)
{
    QString error;
    if (!DbTableExists(db, "DDSOPER") && !DbExecDDL(db, kDDSOperDdl, &error)) {
        warnings->append(
            QStringLiteral("В базата данни не може да бъде създадена таблицата за операциите по "
                           "ДДС.\nГрешка: ") +
            error + "\n" + QStringLiteral("Операциите по ДДС са неприложими за избрания клиент.") +
            "\n" +
            // No separate updater ships with the program: saving the parameters makes the table again.
            QStringLiteral("Моля проверете правото на потребителя да създава таблици в базата "
                           "данни и запишете отново системните параметри."));
        return false;
    }
    if (!SeedDDSOper(db, &error))
        warnings->append(QStringLiteral("Грешка: ") + error);

    const struct
    {
        const char *table;
        QString ddl;
        QString first;
    } tables[] = {
        {"DDS2007", DDS2007Ddl(),
         QStringLiteral("В базата данни не може да бъде създадена таблицата със "
                        "справките-декларации по ДДС.\nГрешка: ")},
        {"DDSPAR", kDDSParDdl,
         QStringLiteral("В базата данни не може да бъде създадена таблицата с допълнителните "
                        "ДДС-параметри.\nГрешка: ")},
        {"DDSREG", kDDSRegDdl,
         QStringLiteral("В базата данни не може да бъде създадена таблицата с данни за "
                        "регистъра на VIES-деклараците.\nГрешка: ")},
        {"VIESDEKL", kViesDeklDdl,
         QStringLiteral("В базата данни не може да бъде създадена таблицата с "
                        "VIES-деклараците.\nГрешка: ")},
    };
    for (const auto &t : tables) {
        if (!DbTableExists(db, t.table) && !DbExecDDL(db, t.ddl, &error))
            warnings->append(CreateWarning(t.first, error));
    }

    const QString protFirst = QStringLiteral("В базата данни не може да бъде създадена таблицата "
                                             "за запис на протоколи по ДДС: PROT.\nГрешка: ");
    const int protCols = DbColumnCount(db, "PROT");
    if (protCols == 12) {
        if (!ReplaceOldProt(db, &error))
            warnings->append(CreateWarning(protFirst, error));
    } else if (protCols == 0 && !DbExecDDL(db, kProtDdl, &error)) {
        warnings->append(CreateWarning(protFirst, error));
    }
    if (!DbTableExists(db, "PROTITEM") && !DbExecDDL(db, kProtItemDdl, &error))
        warnings->append(CreateWarning(
            QStringLiteral("В базата данни не може да бъде създадена таблицата за запис на "
                           "протоколи по ДДС: PROTITEM.\nГрешка: "),
            error));

    db::WriteGuard g(db.IBTrans());
    const struct
    {
        QString code, name;
    } kinds[] = {
        {QStringLiteral("ДДС-КА"), QStringLiteral("ОТЧЕТ ЗА ПРОДАЖБИТЕ")},
        {QStringLiteral("ДДС-КС"), QStringLiteral("ОТЧЕТ ЗА ПРОДАЖБИТЕ ПРИ СПЕЦИАЛЕН РЕД")},
        {QStringLiteral("ФАКТУРА"), QStringLiteral("ФАКТУРА")},
        {QStringLiteral("ДИ"), QStringLiteral("ДЕБИТНО ИЗВЕСТИЕ")},
        {QStringLiteral("КИ"), QStringLiteral("КРЕДИТНО ИЗВЕСТИЕ")},
        // The types the entry form and the batch editor issue and check by themselves: without
        // them a registered company's first VAT invoice, protocol or cash order is refused.
        {QStringLiteral("ДДС-ДФ"), QStringLiteral("ДАНЪЧНА ФАКТУРА")},
        {QStringLiteral("ДДС-ДИ"), QStringLiteral("ДЕБИТНО ИЗВЕСТИЕ ПО ДДС")},
        {QStringLiteral("ДДС-КИ"), QStringLiteral("КРЕДИТНО ИЗВЕСТИЕ ПО ДДС")},
        {QStringLiteral("ДДС-ПР"), QStringLiteral("ПРОТОКОЛ ПО ДДС")},
        {QStringLiteral("ПКО"), QStringLiteral("ПРИХОДЕН КАСОВ ОРДЕР")},
        {QStringLiteral("РКО"), QStringLiteral("РАЗХОДЕН КАСОВ ОРДЕР")},
    };
    bool ok = g.ok();
    for (const auto &k : kinds) {
        if (!ok)
            break;
        ok = EnsureDocKindNom(db, "S", k.code, k.name, &error);
    }
    if (!ok || !g.commit())
        warnings->append(QStringLiteral("Грешка: ") + (ok ? g.lastError() : error));
    return true;
}

bool LoadDDSDefaultLists(db::Database &db, QStringList lists[4], QString *error)
{
    for (int i = 0; i < 4; ++i)
        lists[i].clear();
    if (!EnsureRead(db, error))
        return false;
    QSqlQuery q = db.query();
    if (!db.exec(q, "SELECT OPER, NAME, PERCDDS, DANKREDIT FROM DDSOPER ORDER BY OPER")) {
        *error = db.lastError();
        return false;
    }
    while (q.next()) {
        const int oper = q.value(0).toInt();
        const QString item = QString::number(oper) + " " + q.value(1).toString();
        if (oper >= 100 && oper <= 199)
            lists[q.value(3).toInt() != 0 ? DDSIn : NoDDSIn] << item;
        else if (oper >= 200 && oper <= 299)
            lists[q.value(2).toInt() >= 1 ? DDSOut : NoDDSOut] << item;
    }
    return true;
}

int DDSDefaultIndex(const QStringList &items, int code)
{
    const QString text = QString::number(code);
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].left(3) == text)
            return i;
    }
    return -1;
}

int DDSDefaultCode(const QStringList &items, int index)
{
    if (index < 0 || index >= items.size())
        return -1;
    return StrToInt(items[index].left(3));
}

bool ReadDDSDefaults(db::Database &db, DDSDefaults *out, QString *error)
{
    if (!EnsureRead(db, error))
        return false;
    QSqlQuery q = db.query();
    if (!db.exec(q, "SELECT NODDSIN, DDSIN, NODDSOUT, DDSOUT FROM SYSPAREX")) {
        *error = db.lastError();
        return false;
    }
    DDSDefaults d;
    if (q.next()) {
        for (int i = 0; i < 4; ++i)
            d.codes[i] = q.value(i).isNull() ? -1 : q.value(i).toInt();
    }
    *out = d;
    return true;
}

bool WriteDDSDefaults(db::Database &db, const DDSDefaults &values, QString *error)
{
    db::WriteGuard g(db.IBTrans());
    QSqlQuery q = db.query();
    if (!g.ok() ||
        !db.exec(q, "UPDATE SYSPAREX SET NODDSIN = ?, DDSIN = ?, NODDSOUT = ?, DDSOUT = ?",
                 {values.codes[0], values.codes[1], values.codes[2], values.codes[3]})) {
        *error = g.ok() ? db.lastError() : g.lastError();
        return false;
    }
    q.finish();
    if (!g.commit()) {
        *error = g.lastError();
        return false;
    }
    return true;
}

} // namespace mirt
