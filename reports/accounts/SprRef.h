// The analytic correspondences of one account: the debit or the credit turnover of the account
// for a period of accounting dates, broken down by the items of its shown analytic levels and,
// within each combination, by the correspondent account, with a subtotal line before each group
// of the leading levels and the total line "яя ОБЩО", kept in SPRANAL.
#pragma once

#include "SprAnDate.h"

#include <QList>
#include <QSqlDatabase>

namespace mirt::accounts {

enum class RefSide
{
    None, // neither "по дебита" nor "по кредита" chosen
    Debit,
    Credit
};

struct SprRefParams
{
    QString startText, endText; // "DD.MM.YYYY"
    QString smetka;
    RefSide side = RefSide::None;
    OptGrid grid;             // rows 0..5: the account's levels and their selections
    bool byCode = false;      // "по код"
    bool kontByCode = false;  // contractors by code (else by identification number)
    int decimals = 2;
};

// The account's structure with its analytic levels only (SDEF_ANALS, no quantity level).
bool GetRefStru(db::Database &db, const QString &smetka, SmetStru *out);

// The selection test of one level: "избор" finds the code among the codes of the level's pick
// list; "%x" finds x from the code's second character on; "x%..." is a prefix test; anything
// else equality. The selection is upper-cased, the code compared as stored.
bool RefLevelPasses(const QString &selection, const QString &code, const QStringList &pickCodes);

// The codes of a pick list's lines (the text before the first blank), as written.
QStringList RefPickCodes(const PickLists &lists, int level);

// One line of SPRANAL as the grid and the outputs read it.
struct RefLine
{
    std::array<QString, MaxLevels> anal, code; // Anal1..Anal7, AnalCode1..AnalCode7
    double suma = 0;                          // DtOb
    bool subtotal = false, total = false;
    bool Detail() const { return !subtotal && !total; }
};
// The lines in index order.
QString RefLinesSql();
QList<RefLine> ReadRefLines(const QSqlDatabase &work);

class TSprRefDat
{
public:
    TSprRefDat(db::Database &db, const QSqlDatabase &work, const QString &workDir);

    SprRefParams params;
    // Set at every activation; the run then reads the postings again. Otherwise they are read
    // again only when the account, a date or the side differs from the last read.
    bool NeedRequery = true;

    RunResult Process(const Progress &progress = {});

    // The account's analytic levels (1..SDEF_ANALS, no quantity level) and SDEF_ANAL<l>.
    const SmetStru &Stru() const { return mStru; }
    int AnalNom(int level) const { return level >= 1 && level <= 6 ? mAnalNom[level] : 0; }
    const ShownLevels &Shown() const { return mShown; }
    const QList<SheetRow> &Lines() const { return mSheet.Rows(); }
    const QSqlDatabase &Work() const { return mWork; }
    db::Database &Db() { return mDb; }
    int Reads() const { return mReads; } // database reads so far (tests)

private:
    struct Sum
    {
        std::array<QString, 6> anal;
        QString korSmet;
        double suma = 0;
    };
    bool ReadSums(const Progress &progress, QString *error);
    bool Build(const Progress &progress, QString *error);
    // The item's code text and name of level l for a code of the postings.
    void Item(int level, const QString &code, QString *text, QString *name, bool *contractor);

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    SmetStru mStru;
    std::array<int, 7> mAnalNom{};
    ShownLevels mShown;
    ElementNames mNames;
    QList<Sum> mSums; // the grouped postings of the last read
    QString mReadKey;
    SheetRows mSheet;
    int mReads = 0;
};

} // namespace mirt::accounts
