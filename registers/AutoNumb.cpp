#include "AutoNumb.h"

#include "MirtLibQt.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace mirt::autonumb {

static const QString kVat = QStringLiteral("ДДС");
static const QString kVatProt = QStringLiteral("ДДС-ПР");
static const QString kInvoice = QStringLiteral("ФАКТУРА");

QString CounterKey(const QString &docType)
{
    if (docType == kVatProt)
        return kVatProt;
    if (mirt::UpCaseStr(docType.left(3)) == kVat)
        return kVat;
    if (docType == kInvoice || docType == QStringLiteral("ДИ") || docType == QStringLiteral("КИ"))
        return kInvoice;
    return docType;
}

QString CounterName(const QString &docType, const QString &itemName)
{
    QString key = CounterKey(docType);
    if (key == kVatProt)
        return QStringLiteral("ДДС-ПРОТОКОЛИ");
    if (key == kVat)
        return QStringLiteral("ДДС-ФАКТУРИ(ИЗВЕСТИЯ)");
    if (key == kInvoice)
        return QStringLiteral("ФАКТУРИ(ИЗВЕСТИЯ)");
    return itemName;
}

bool IsSharedCounter(const QString &key)
{
    return key == kVat || key == kVatProt || key == kInvoice;
}

bool SyncCounters(const QSqlDatabase &work, const QList<DocType> &types, QString *error)
{
    QSqlDatabase db = work;
    auto fail = [&](const QSqlQuery &q) {
        *error = q.lastError().text();
        db.rollback();
        return false;
    };
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery find(db), add(db);
    find.prepare(QStringLiteral("SELECT 1 FROM AUTONUMB WHERE DocType=?"));
    add.prepare(QStringLiteral("INSERT INTO AUTONUMB (DocType, DocName, NextNumb) "
                               "VALUES (?, ?, '1')"));
    QSet<QString> codes;
    for (const DocType &t : types) {
        codes.insert(t.code);
        QString key = CounterKey(t.code);
        find.addBindValue(key);
        if (!find.exec())
            return fail(find);
        bool exists = find.next();
        find.finish();
        if (exists)
            continue;
        // The columns are as wide as the work table's layout.
        add.addBindValue(key.left(20));
        add.addBindValue(CounterName(t.code, t.name).left(40));
        if (!add.exec())
            return fail(add);
    }
    QSqlQuery all(db);
    if (!all.exec(QStringLiteral("SELECT DocType FROM AUTONUMB")))
        return fail(all);
    QStringList stale;
    while (all.next()) {
        QString key = all.value(0).toString();
        if (!IsSharedCounter(key) && !codes.contains(key))
            stale.append(key);
    }
    all.finish();
    QSqlQuery del(db);
    del.prepare(QStringLiteral("DELETE FROM AUTONUMB WHERE DocType=?"));
    for (const QString &key : stale) {
        del.addBindValue(key);
        if (!del.exec())
            return fail(del);
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace mirt::autonumb
