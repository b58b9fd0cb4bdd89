// TOpeningDoc: the engine of the opening-balance form (TSaldaForm) and of its twin for the
// opening turnovers (TNacOborForm): the account's structure, the rows of its analytic accounts
// with their currency or stock lines, loading them from the main database, the balancing of
// the totals, the save and the delete through the database's procedures in one write sequence,
// and the last-used account file. The rows live in memory and in the work tables WANAL, WVAL
// and WMAT (the prints read those); the forms only show and edit them.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <set>

namespace mirt::db {
class Database;
}

namespace mirt::bal {

enum class OpeningMode { Saldo, Oborot };

// A currency line (code = VAL_CODE) or stock line (code = material code, matKey = MAT_KEY).
struct OpenLine
{
    QString code, name, me, matKey;
    int valMe = 1;
    // Balances: quantity, rate (currency) or price (stock), value; signed as stored.
    double quant = 0, rate = 0, value = 0;
    // Turnovers.
    double dtQuant = 0, dtSuma = 0, ktQuant = 0, ktSuma = 0;
};

struct OpenRow
{
    QString vid;                    // "Dt"/"Kt" (balances), "1" (turnovers)
    std::array<QString, 6> codes, names;
    double suma = 0;                // balances
    double dtSuma = 0, ktSuma = 0;  // turnovers
    QList<OpenLine> lines;
};

// The parameters the form reads when it activates.
struct OpeningParams
{
    int workYear = 0;
    int sysTekMes = 1;
    int sysNom = 0;
    int totalDec = 2, valDec = 2, cenaDec = 2;
    std::array<int, 8> quantDec{};  // by SDEF_QUANT 1..7
    QString workDir;
    static OpeningParams FromSession();
};

struct Level
{
    int nom = 0;
    QString name;
    QString align = QStringLiteral("L");
    int maxLen = 0;
};

class TOpeningDoc
{
public:
    TOpeningDoc(db::Database &db, const QSqlDatabase &work, OpeningMode mode);

    OpeningMode mode() const { return mMode; }
    OpeningParams params;

    // ---- Form state ----
    QString CurSmetka, SmetText;    // the code, and "code name" of the account box
    int CurMesec = 1;
    int AnalLevels = 0;
    std::array<Level, 6> levels;
    int QuantSet = 0, QuantDec = 0, SmetStatus = 0;
    bool DebitGroup = false;
    QString EditDt, EditKt;         // the two boxes of an account without levels
    double DtTotal = 0, KtTotal = 0;
    QList<OpenRow> rows;
    std::set<int> OpenMonths;       // turnovers: months without documents
    QStringList monthList;          // twelve entries, those after SysTekMes blank
    bool Modified = false;          // an edit since the last load or save

    // ---- Activation ----
    // Creates WANAL, WMAT, WVAL when missing; false (message shown) on failure.
    bool CreateWTables();
    // Parameters, month list, open months, the last-used file (and the work rows it belongs to).
    bool FormActivate();
    // "code name" of every account of the chart, after an empty entry.
    QStringList AccountItems();
    // The file of the last-used month and account: SALDA.DEF / OBOROTI.DEF in WorkDir.
    QString DefFile() const;
    void WriteDef(bool withAccount = true);

    // ---- Account ----
    enum class Stru { Ok, None, Unknown, HasSubAccounts };
    // Reads the account's structure; refusals show their message and clear the account.
    Stru SmetStru(const QString &boxText);
    bool HasQuant() const { return QuantSet >= 1 && QuantSet <= 7; }
    bool Plain() const { return AnalLevels == 0 && !HasQuant(); }
    // Save and delete are offered: January (balances), an open month (turnovers).
    bool CanSave() const;
    // A month of the list: 1..12, 0 for a blank entry.
    bool SetMonth(int month);

    // ---- Loading ----
    bool Load();                    // LoadSaldo / LoadOborot
    void ClearAll();                // empties the rows and the account (after a save or delete)

    // ---- Editing ----
    // A new analytic row: side by the account's group (balances), zeros.
    OpenRow NewRow() const;
    // Typed into a level column: looks the text up (code or name); false with the message when
    // unknown. The row keeps both.
    bool SetLevelText(OpenRow &row, int level, const QString &text, bool byCode);
    // The user's choice among the items that share a typed name (the form installs the
    // register's chooser at that name): the chosen code, nullopt when cancelled.
    std::function<std::optional<QString>(int nom, const QString &caption, const QString &name)>
        chooseAmong;
    // Codes of right-aligned levels: blanks removed and left-padded to the maximum length.
    QString AlignCode(int level, const QString &code) const;
    // Typed amount: a comma is the decimal point, empty is 0; nullopt when invalid.
    static std::optional<double> ReadAmount(const QString &text, bool emptyIsZero = true);
    // Line recalculation by the column just edited (0 quantity, 1 rate/price, 2 value).
    void Recalc(OpenLine &line, int column) const;
    // A currency (nom 9) or stock line's code: name and unit from the register; false when
    // unknown (message shown).
    bool SetLineCode(OpenLine &line, const QString &code);
    // A chooser's item for the lines: false when the row already has it (warning shown).
    bool AddChosenLine(OpenRow &row, const QString &code);

    // ---- Order of the analytic grid ----
    // The level whose title shows the order ("v " ascending, "^ " descending); 0 none.
    int SortColumn = 0;
    QString SortDir = QStringLiteral("v");
    // The rows in the order the grid shows them (positions in `rows`): by the index of a
    // level's codes or names (the view's), case folded, or in entry order.
    QList<int> Shown(bool byCode) const;
    // A click on a level's title (0: the side column, back to entry order).
    void TitleClick(int level);
    // The order of a freshly chosen account or view: by the first level, ascending.
    void ResetOrder();
    // A level column's title: the level's name with the order mark when it is the sorted one.
    QString LevelTitle(int level) const;

    // ---- Balancing, save, delete ----
    void Validate();                // BtnCalcClick: the rows' sides and sums, the two boxes
    // True when the account was written and committed (messages shown otherwise).
    bool Save();
    bool Delete();

    // ---- Work tables ----
    bool StoreWork();               // rows -> WANAL, WVAL, WMAT
    bool LoadWork();                // WANAL, WVAL, WMAT -> rows

    // The month's balances (or turnovers) of every account from OBOR for the month sheet:
    // accounts with sub-accounts print without values. `dt`/`kt` by the account's status.
    struct SheetRow
    {
        QString smetka, name;
        double dt = 0, kt = 0;
        bool values = true;
    };
    QList<SheetRow> MonthSheet();
    // The title of the month sheet ("НАЧАЛНИ САЛДА ЗА МЕСЕЦ МАРТ").
    QString MonthSheetTitle() const;

    QString KindWord() const;       // "материал", "продукция", ... by QuantSet
    QString lastError() const { return mError; }
    db::Database &database() { return mDb; }

private:
    bool LoadRows();
    bool SaveAnal();
    bool DelAnal(bool clean);
    void Tidy();
    void RefreshBalanceStatistics();
    int NewLink(const OpenRow *row);
    void SetBoxes(bool net, bool showDecimals);

    db::Database &mDb;
    QSqlDatabase mWork;
    OpeningMode mMode;
    QString mError;
    int mIndexLevel = 1;   // the level the rows are shown by; 0 entry order
    bool mTitleMarked = false;
};

// The texts shown by both forms.
QString OpeningCaption(OpeningMode mode);

} // namespace mirt::bal
