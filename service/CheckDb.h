// The engine of the integrity check dialog TCheckDBForm: the lists of rows that lost their
// parent (postings without a document, stock and currency lines without a posting, analytic
// balances without an analytic account, VAT journal rows without a document, journal rows with
// an impossible deal code), their deletion page by page, the removal of other years' balances
// and the re-linking of analytic accounts to their accounts' quantity kinds, the optimisation
// of the analytic accounts after a dated backup, and the upper-case name columns.
//
// Every command is one write sequence: committed at its end, rolled back on any failure.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace mirt::db {
class Database;
}

namespace mirt::service {

// The pages of the dialog, in their order.
enum class CheckPage
{
    Cont,
    Nat,
    Val,
    Anal,
    Dnev,
    Sdelka
};
inline constexpr int kCheckPageCount = 6;

// One list: its column titles and rows (the key columns after the shown ones).
struct CheckList
{
    QStringList columns;
    QList<QVariantList> rows;
};

// Balance rows of the working year and of other years in OBOR, ANAL, MNAL and VNAL.
struct YearRows
{
    int working = 0;
    int other = 0;
};

// The dated backup's name in `dir`: yyMMdd of `day` and the first free two-digit number,
// "26122401.zip", "26122402.zip", ...
QString BackupName(const QString &dir, const QDate &day);

class TCheckDBDat
{
public:
    explicit TCheckDBDat(db::Database &db);

    int WorkYear = 0;

    // The page's caption, its explanation and the caption's colour ("teal", "red", "maroon").
    static QString PageCaption(CheckPage page);
    static QString PageExplanation(CheckPage page);
    static QString PageColor(CheckPage page);

    // The balance rows by year, for the question before the other years' rows go.
    bool CountYears(YearRows *rows, QString *error);
    // The check's repairs of the structure: other years' balances deleted when
    // `deleteOtherYears`, LINK rows given their account's quantity kind. One write sequence.
    bool CheckStructure(bool deleteOtherYears, QString *error);
    // The rows of one list.
    bool LoadPage(CheckPage page, CheckList *list, QString *error);
    // RepairCont .. RepairSdelka: the page's rows deleted by their keys; the number deleted,
    // -1 on failure (then nothing is deleted).
    int RepairPage(CheckPage page, QString *error);

    // The database was left in the backup mode of an archive that did not finish.
    bool BackupStalled(QString *error);

    // The dated backup of the database file into `dir` (consistent copy; refused while others
    // are attached). The archive's name in `name`.
    bool Archive(const QString &dir, const QString &password, const QDate &day, QString *name,
                 const std::function<void(int)> &progress, QString *error);
    // OPTIMIZE_LINK and CLEAR_EMPTY_ANAL(9).
    bool Optimize(QString *error);
    // TCheckDBForm.IndexNomenclatures: the upper-case name columns of NOMDEF, NOM, KONTR, MAT
    // and VAL refilled.
    bool IndexNomenclatures(QString *error);

private:
    db::Database &mDb;
};

} // namespace mirt::service
