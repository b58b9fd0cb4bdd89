// The VAT operation codes register without its screen: the edit buffer's texts and their
// conversion to DDSOPER's numbers, the checks of every typed, restored or imported row, the
// buffer and export file, and the writes to DDSOPER (all or nothing).
//
// Built-in operations (101..118, 201..215) belong to CheckDDSOper, which rewrites them from
// the built-in list at every run: the register shows them read-only and never writes them,
// so what the user sees is what the database keeps.
#pragma once

#include "DDSOperSeed.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mirt {
namespace db {
class Database;
}

// The pick lists of the buffer's columns.
const QStringList &DDSPurchasePositions();
const QStringList &DDSSalesPositions();
const QStringList &DDSPercItems();     // "20", "7", "0", "освоб."
const QStringList &DDSDanKreditItems(); // "НЕ", "ДА"
const QStringList &DDSKoefKtItems();
// The journal positions offered for a code: sales from 200 up, purchases below.
const QStringList &DnevPosList(int oper);

// Return position of a journal position; -1 for a position the code's side does not know.
int DeklPosFor(int oper, int dnevPos);

// A row of the edit buffer: the code and five texts as the grid shows them.
struct DDSOperBufRow
{
    int oper = 0;
    QString name, percDDS, danKredit, dnevPos, koefKt;
    bool operator==(const DDSOperBufRow &) const = default;
};

enum class DDSOperColumn { Oper, Name, PercDDS, DanKredit, DnevPos, KoefKt };

DDSOperBufRow DDSOperToBuffer(const DDSOperRow &row);
// The table's values of a complete, valid buffer row (DEFOPER 0); false otherwise.
bool DDSOperFromBuffer(const DDSOperBufRow &row, DDSOperRow *out);

// Checks of typed entry; each returns the message to show, empty when the value passes.
QString CheckDDSOperCode(int oper);
QString CheckDDSOperPick(DDSOperColumn column, const QString &text, int oper);
// Posting a row: every field filled, the code and every text valid.
QString CheckDDSOperRow(const DDSOperBufRow &row);
// A whole buffer that did not come from typing (a restored buffer file, an imported file, the
// rows about to be written): every row through the checks above, no code twice, built-in
// rows as built in. `complete` false lets empty texts pass (a row read from DDSOPER whose
// journal position matches no entry, kept in the buffer file). One line per failing row.
QStringList CheckDDSOperRows(const QList<DDSOperBufRow> &rows, bool complete);

// The buffer file <work dir>/DDSOPER.CDS and the export files share one format.
bool SaveDDSOperFile(const QString &path, const QList<DDSOperBufRow> &rows, QString *error);
// Reads and checks the file; on failure `rows` is untouched and `error` names the rows.
bool LoadDDSOperFile(const QString &path, QList<DDSOperBufRow> *rows, bool complete,
                     QString *error);

// Messages of the register.
QString DDSOperBuiltInDeleteText(int oper, const QString &name);
QString DDSOperUsedText(int oper, const QString &name);
QString DDSOperDeleteQuestion(int oper, const QString &name);
QString DDSOperSaveErrorText(const QString &error);

// The database side of the register.
class DDSOperDat
{
public:
    explicit DDSOperDat(db::Database &db) : mDb(db) {}

    // Rows of DDSOPER below 300, by code, as buffer rows.
    bool Load(QList<DDSOperBufRow> *rows);
    // How many VAT journal lines (DNEV and DNEVDDS) carry the code.
    int UsageCount(int oper, bool *ok = nullptr);
    // Why the code may not be deleted (built in, or carried by journal lines); empty when it
    // may. A failed count refuses as well.
    QString DeleteRefusal(int oper, const QString &name);
    // The delete of one code with its refusals; an empty result means deleted and committed.
    // A refusal returns its message and sets `refused` (nothing was touched).
    QString Delete(int oper, const QString &name, bool *refused);
    // Writes every user row of the buffer (edit or insert with DEFOPER 0) in one write
    // sequence: all rows are checked first, and a failure rolls every row back.
    bool Save(const QList<DDSOperBufRow> &rows);

    QString lastError() const { return mError; }

private:
    db::Database &mDb;
    QString mError;
};

} // namespace mirt
