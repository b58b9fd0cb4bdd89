// The exchange-rate register on VKURS: a saved rate (today's also becomes the currency's
// current rate), the XML export and import (row by row: a failing row is reported and the
// others stay), and the central bank's rate files (all or nothing). A rate read from a file
// is stored only when RateProblem passes it; the others are reported by row.
#pragma once

#include "DataPacket.h"
#include "RateFile.h"
#include "RegDb.h"

#include <QDate>

#include <functional>

namespace mirt::reg {

// What an import did: rows added to VKURS, and rows refused or failed.
struct RateCounts
{
    int added = 0;
    int failed = 0;
};

class VKursDb
{
public:
    static const QStringList &Columns();
    // The layout of the XML export and import files: the four columns of VKURS.
    static datapacket::DataPacket XmlLayout();
    // Progress of a long load: done of total rows.
    using Progress = std::function<void(int done, int total)>;

    // workYear bounds the dates of the rates read from files (0: this year).
    explicit VKursDb(db::Database &db, int workYear = 0);

    // A new row dated like the last saved one (when there was one), rate 0.
    static Row NewRow(const QDate &lastSaved);
    // oldDate/oldVal empty: a new row. today is the date that counts as today.
    Outcome Save(const Row &row, const QDate &oldDate = QDate(), const QString &oldVal = QString(),
                 const QDate &today = QDate::currentDate());

    // The whole table to a file; the message is the user's text for success or failure.
    bool ExportXml(const QString &path, QString *message);
    // Adds the rates of a file written by ExportXml that are missing, each row in a savepoint
    // of its own: a refused or failing row is reported and the import goes on. False only
    // when the file cannot be read or the import cannot be committed (then nothing is added).
    // The message gives the rows added and failed, and names every failed row.
    bool ImportXml(const QString &path, QString *message, const Progress &progress = {},
                   RateCounts *counts = nullptr);
    // Loads parsed rate-file lines through IMP_VALKURS; all or nothing. Lines that
    // RateProblem refuses are left out and named in the message (empty when none was).
    bool LoadRates(const QList<RateLine> &lines, const QString &fileName, QString *message,
                   const Progress &progress = {}, RateCounts *counts = nullptr);
    // Reads a rate file (Windows-1251 unless it is valid UTF-8) and loads it. The message
    // tells a file that cannot be read, a broken line, a failed load or the refused lines;
    // it is empty when every line was loaded.
    bool ImportRateFile(const QString &path, const QString &separator, bool codeInFile,
                        QString *message, const Progress &progress = {},
                        RateCounts *counts = nullptr);

    // Rows joined with VAL for the print: "VALK_DATA;VALK_VAL" order or, byCurrency, the
    // other; filtered on the search column (a date as dd.mm.yyyy).
    QList<Row> PrintRows(bool byCurrency, const QString &filterText, QChar filterMode,
                         QString *error = nullptr);

private:
    db::Database &mDb;
    int mWorkYear;
};

} // namespace mirt::reg
