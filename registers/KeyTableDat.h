// The small key tables of the chart edited in a plain grid (special accounts SPECSMET, sections
// and groups SMETGR): load, save (insert or rewrite by the old key) and delete, every value
// bound, each write committed on its own.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace mirt::db {
class Database;
}

namespace mirt::reg {

class TKeyTableDat
{
public:
    struct Field
    {
        QString name, title;
        int maxLen = 0;
        bool required = false;
    };
    // table and fields are fixed by the caller (never user input); the first field is the key.
    TKeyTableDat(mirt::db::Database &db, QString table, QList<Field> fields);

    const QList<Field> &fields() const { return mFields; }
    QString table() const { return mTable; }

    bool Load(QList<QVariantList> *rows);
    // Refusal of a required empty field ("Поле ... не е попълвано"), or empty.
    QString Check(const QVariantMap &rec, QString *field) const;
    // oldKey empty: insert. On failure lastError() holds the message to show.
    bool Save(const QVariantMap &rec, const QString &oldKey);
    bool Delete(const QString &key);
    QString lastError() const { return mError; }

private:
    QString failText(const QString &dbError) const;

    mirt::db::Database &mDb;
    QString mTable;
    QList<Field> mFields;
    QString mError;
};

} // namespace mirt::reg
