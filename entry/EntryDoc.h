// TEntryDoc: everything the entry form of one document does apart from showing it: the
// activation and closing, the opening protocol of other features, the header handlers with
// their checks against the working period, the posting grid shaped by the chart of accounts,
// its keys and choosers, the total, the partner of the document and the compound posting.
// TEntryForm binds its controls to this state; tests drive it without a screen.
#pragma once

#include "EntryDb.h"
#include "EntryQuant.h"
#include "EntryRules.h"
#include "EntryWork.h"
#include "PostingGrid.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace mirt::entry {

// The session values the form reads when it activates (LoadSysParams fills the globals).
struct EntryParams
{
    int workYear = 0;
    int sysTekMes = 1;
    bool sysMesLock = false;
    int sysExCheckMes = 0;
    bool sysDocLock = false;
    bool sysDDSReg = false;
    int ddsVidReg = 0;           // the registration kind (DDSPAR.VIDREG)
    int sysNom = 0;
    int totalDec = 2;
    std::array<int, 8> quantDec{};  // by kind 1..7
    QString workDir;
    // From the session globals of the shell.
    static EntryParams FromSession();
};

// The five editor options (the options file comes with the menus).
struct EntryOptions
{
    bool autoNumb = false;
    bool kodSort = true;
    bool analCheck = false;
    bool sortDocDef = true;
    bool autoArcNumb = false;
    static EntryOptions Defaults(int sysNom);
};

// One item chosen in a register: its code and its name.
struct ItemPick
{
    QString code, name;
};

// The choosers behind the grid and the type field (the forms install the dialogs).
class EntryChoosers
{
public:
    virtual ~EntryChoosers() = default;
    // The account chooser; the chosen account or nullopt.
    virtual std::optional<QString> Account(const QString &search) = 0;
    // The chooser of nomenclature `nom` (8 contractors, 9 currencies, 10..15 materials, any
    // other the items dialog); the cell text (code, or name when !byCode) or nullopt.
    virtual std::optional<QString> Item(int nom, const QString &caption, bool byCode,
                                        const QString &search) = 0;
    // The same chooser giving both the code and the name of the chosen item, so that a cell
    // showing the name keeps the code it was filled from. By default Item() gives the one the
    // cell shows.
    virtual std::optional<ItemPick> Pick(int nom, const QString &caption, bool byCode,
                                         const QString &search);
};

// The code a level cell of nomenclature `nom` stands for when it shows `text` and was filled
// from `kept` (ResolveNamedCode over the registers). A name that several items share opens the
// chooser at that name: the chosen item's code, nullopt when the user cancels. An empty code:
// no item has that name.
std::optional<QString> CellCodeOfName(EntryDb &db, EntryChoosers *choosers, int nom,
                                      const QString &caption, const QString &text,
                                      const QString &kept);

enum class Focus { None, Month, Type, Number, DocDate, AccDate, Archive, ArcNumber, Grid };

// Enabled state of the controls the protocol and the locks change.
struct EntryControls
{
    bool save = true, del = true, month = true, header = true;
    bool printItems = true;          // correspondences print and the sub-forms' prints
    bool select = true, docPaste = true, newDoc = true, oper = true, autoKont = true,
         slStatia = true, facBtn = true, docPrint = true, contPrint = true;
    bool mainAction = false;         // the main window's entry action (with saving)
};

class TEntryDoc
{
public:
    TEntryDoc(db::Database &db, const QSqlDatabase &work, EntryChoosers *choosers = nullptr);
    ~TEntryDoc();

    // ---- Opening protocol (public fields of the form) ----
    int Tag = 0;                  // 2 opened by another feature, 1 active, 0 closed
    bool PreparedDoc = false;
    int LoadDocKey = 0;
    int LoadYear = 0, LoadMonth = 0;
    bool DocChanged = false;
    int DocYear = 0;
    // Set by the save path of a prepared document that failed: its hand-over rows are kept.
    bool PreparedSaveFailed = false;

    // ---- Unit state ----
    int DocMonth = 1;
    bool WorkTablesOk = false;
    int StoredDocKey = 0, DeletedDocKey = 0, LastSavedDocKey = 0;
    // The type the shown stored document was loaded or saved with: leaving the type field
    // unchanged then checks nothing again.
    QString StoredType;
    bool GridFocused = false;
    bool VATDocType = false;
    QString FixedFields = QStringLiteral("00000");
    QString VATPurchaseAcc, VATSalesAcc, SupplierAcc, ClientAcc;
    bool OpenedByOther = false;   // this opening came from another feature

    EntryParams params;
    EntryOptions options;
    EntryControls controls;
    bool optionsPersistent = true;

    // ---- Header ----
    WorkHeader header;            // month text, description, type, number, dates, archive...
    QString editDate;             // "Текуща дата"
    QString defaultDate;
    QString typeHint;
    QString statusLbl;
    QStringList monthList;        // twelve entries; those after SysTekMes blank
    QStringList archives, operations;
    Focus focus = Focus::None;
    DateColors dateColors;

    PostingGrid &grid() { return mGrid; }
    EntryWork &work() { return *mWork; }
    EntryDb &db() { return mDb; }

    // "И&зтриване на всички контировки": every posting and quantity line gone, total "0.00".
    void ESmetDelAll();
    // F11, "Ана&литични сметки по код": every row's analytic cells between codes and names (a
    // code keeps going with its cell); false, with nothing changed, when a row's structure is
    // incomplete (the save path's message shown).
    bool ESmetWorkClick();
    // The items of the fixing dialog ("1-тип на документа" ... "5-описание на документа") and
    // the fields fixed by the items chosen in it.
    static const QStringList &FixItems();
    void SetFixedFields(const QStringList &fixedItems);
    bool Fixed(int field) const { return FixedFields.at(field - 1) == QLatin1Char('1'); }

    // ---- Lifecycle ----
    // False when the activation stopped (work tables that cannot be created).
    bool FormActivate(const QDate &today = QDate::currentDate());
    // False when the user cancelled the closing question (the form stays open).
    bool FormClose();
    void Hibernate();
    // Reloads the system parameters into the session globals (LoadSysParams) before the
    // activation reads them; the entry form set installs it.
    std::function<void()> reloadParams;
    // The save of the document (the save path lands with the document buttons).
    std::function<bool()> saveDocument;
    // The load of a stored document by LoadDocKey.
    std::function<void(int key)> loadDocument;

    // ---- Header handlers ----
    bool CBoxMesecChange(const QString &text);
    void CBoxMesecExit();
    // The type field's text changed (typed or chosen).
    void TypeChanged(const QString &type);
    // Leaving the type field: the prepared document's guard, the former names of the VAT
    // types, the chooser for a type not in the list of types, the proposed number, and the
    // types a VAT-registered company may not use. False when the focus stays on the type.
    bool TypeLeft();
    void ChooseType();                    // type chooser (nomenclature 2)
    int NumberMaxLength() const;
    void NumberEntered();
    void NumberLeft();
    void DocDateEntered();
    bool DocDateLeft();
    void AccDateEntered();
    bool AccDateLeft();
    void AccDateChanged(const QString &text);
    void TotalChanged(const QString &text);
    void ArcNumberEntered();
    void SetHeaderField(MainField f, const QString &text);  // other fields (description...)
    void CheckDateColors();
    bool HeaderComplete() const;
    // The shown document as it is stored (after a load or a save), and whether it still is:
    // a stored, unchanged document is left without the closing and leaving questions.
    void MarkStored();
    bool StoredUnchanged() const;
    void ChkEnables();
    void EnableFields(bool enable);
    void ClearAllFields();

    // ---- Grid ----
    int curRow = 1, curCol = 1;
    QString hint;
    // Per level of the current row: nomenclature and its name.
    std::array<int, 6> LevelNomCode{};
    std::array<QString, 6> LevelNomName;
    int QuantKind = 0, QuantDecimals = 0, QuantMaxLen = 0;
    QString QuantAlign = QStringLiteral("L");
    int CopyRow = 0;
    double AmountBeforeEdit = 0;

    void SetSmetStru(bool reportUnknown);
    void HelpActivate(int col, int row);
    void Hints();
    void GridSmetClick();
    void GridSmetDblClick();
    // Key handling; true when the key was taken (the grid does nothing more with it).
    bool GridSmetKeyDown(int key);
    void GridSmetKeyUp(int key);
    // A cell editor opened on the current cell: the amount before the edit.
    void GridSmetGetEditText();
    void BtnCopyClick();
    void BtnPasteClick();
    void BtnReCalcClick();
    // The document's total as the save computes it, kept in the header as the grid changes.
    double DocumentTotal() const;
    void RavnNaturi();
    // A compound posting accepted in the compound form: main line + correspondents.
    void ApplyCompound(const QList<CompoundLine> &lines, bool mainIsCredit);

    QString NomName(int nom, const QString &code);
    QString NomCode(int nom, const QString &name);
    // The code analytic cell (row, col) of nomenclature `nom` stands for while the grid shows
    // names (CellCodeOfName with the code the cell keeps); a chosen code is kept with the cell.
    // nullopt when the user cancelled the choice between items of one name.
    std::optional<QString> NamedCellCode(int row, int col, int nom);
    // The level columns within the current row's levels.
    bool IsLevelCol(int col) const;
    int LevelNom(int col) const { return IsLevelCol(col) ? LevelNomCode[col - 2] : 0; }
    std::optional<Partner> GetDostavCode(const QString &stockPartnerCode = QString(),
                                         bool vatKept = false);
    // Stock partner of the stock sub-form (cleared with the document).
    QString StockPartnerCode;

    // ---- Quantity lines of a row (the kind column) ----
    // Shows the currency (kind 1) or stock sub-form over the protocol; the entry form set
    // installs it. Without it the kind column opens nothing.
    std::function<void(QuantProtocol &p)> showQuantForm;
    // Opens the current row's lines; false when refused (the message was shown).
    bool OpenQuantLines();
    // The copy of row `oldRow`'s currency or stock lines onto the current row (the document
    // buttons install it); without it rows copy their cells only.
    std::function<void(int oldRow)> copyQuantLines;
    // The LINK key of the revenue row above a stock credit row (0 none).
    int PrepareSalesLink();
    // The row's analytic codes and the text shown for them; false when a level is empty.
    bool RowCodes(int row, std::array<QString, 6> *codes, QString *text);

    // The hand-over tables of an opening by another feature.
    static WorkTables HandOverTables() { return TablesOf(WorkSet::HandOver); }

private:
    void LookupStatus();
    // The steps of FormActivate.
    void LoadParamsAndWorkTables();
    void LoadSpecialAccounts();
    void LoadOptionsForOpening();
    void DropLeftOverQuantLines();
    void RestoreDocument(const QDate &today);
    void ApplyLocks();
    void OpenStoredDocument();
    void PeriodLockWarning(const QString &lastSentence);
    bool PeriodLocked() const;
    void SaveMain(MainField f);
    void ClearGridCells(int row, const QList<int> &cols);
    // The running total of the credit rows, changed by `delta`.
    void RunningTotal();
    void CopyFrom(int source);
    // The header and the grid's cells as one text, to tell an edit from the stored document.
    QString Fingerprint() const;

    QString mStoredPrint;
    EntryDb mDb;
    QSqlDatabase mWorkDb;
    std::unique_ptr<EntryWork> mWork;
    EntryChoosers *mChoosers;
    PostingGrid mGrid;
};

// Answers the closing question: 0 No, 1 Yes, 2 Cancel (the form installs its message box;
// without one the answer is No).
std::function<int(const QString &)> &CloseAnswer();

// The drill-down of a stored document: shows the form through `show` only for a non-zero key
// (Tag 2 around it); returns DocChanged.
bool EditStoredDocument(TEntryDoc &doc, int workYear, int month, int key,
                        const std::function<void()> &show);

} // namespace mirt::entry
