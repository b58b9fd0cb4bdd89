// The exchange-rate register on VKURS: a saved rate (today's also becomes the currency's
// current rate), the XML export and import, and the central bank's rate files, each load
// all or nothing.
#pragma once

#include "RateFile.h"
#include "RegDb.h"

#include <QDate>

#include <functional>

namespace mirt::reg {

class VKursDb
{
public:
    static const QStringList &Columns();
    // Progress of a long load: done of total rows.
    using Progress = std::function<void(int done, int total)>;

    explicit VKursDb(db::Database &db) : mDb(db) {}

    // A new row dated like the last saved one (when there was one), rate 0.
    static Row NewRow(const QDate &lastSaved);
    // oldDate/oldVal empty: a new row. today is the date that counts as today.
    Outcome Save(const Row &row, const QDate &oldDate = QDate(), const QString &oldVal = QString(),
                 const QDate &today = QDate::currentDate());

    // The whole table to a file; the message is the user's text for success or failure.
    bool ExportXml(const QString &path, QString *message);
    // Adds the rates of a file written by ExportXml that are missing; all or nothing.
    bool ImportXml(const QString &path, QString *message, const Progress &progress = {});
    // Loads parsed rate-file lines through IMP_VALKURS; all or nothing.
    bool LoadRates(const QList<RateLine> &lines, const QString &fileName, QString *message,
                   const Progress &progress = {});
    // Reads a rate file (Windows-1251 unless it is valid UTF-8) and loads it. The message
    // tells a file that cannot be read, a broken line, a failed load, or nothing on success.
    bool ImportRateFile(const QString &path, const QString &separator, bool codeInFile,
                        QString *message, const Progress &progress = {});

    // Rows joined with VAL for the print: "VALK_DATA;VALK_VAL" order or, byCurrency, the
    // other; filtered on the search column (a date as dd.mm.yyyy).
    QList<Row> PrintRows(bool byCurrency, const QString &filterText, QChar filterMode,
                         QString *error = nullptr);

private:
    db::Database &mDb;
};

} // namespace mirt::reg
