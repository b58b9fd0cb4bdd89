// TEntryViewDoc: the batch editor apart from its screen. A batch of stored (or deleted)
// documents of one month lives in the user's work tables EDOC (headers), EDOCCONT (posting
// lines, debit before credit) and EDOCMAT / EDOCVAL (the lines' stock and currency rows,
// AnalKey = the line's ContKey), kept from one run to the next; the copy tables MEM* live while
// the editor is open. The filter selects and loads a batch from DOC/CONT/VDOC/MDOC (or the
// archive of deleted documents); the document and line handlers keep states, dates, numbers
// and posting numbers as the grids are edited. TEntryViewForm only shows this state.
#pragma once

#include "DocButtons.h"
#include "EntryDb.h"
#include "EntryDoc.h"
#include "EntryQuant.h"
#include "EntryWork.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace mirt::documents {

// ---- Work tables ---------------------------------------------------------------------------

inline const char *const kEDoc = "EDOC";
inline const char *const kEDocCont = "EDOCCONT";
inline const char *const kEDocMat = "EDOCMAT";
inline const char *const kEDocVal = "EDOCVAL";

// States of a batch document.
enum BatchStatus : int
{
    StNew = 0,       // "НОВ"
    StStored = 1,    // "НАЛИЧЕН"
    StChanged = 2,   // "ПРОМЕНЕН"
    StDeleted = 3,   // "ИЗТРИТ"
    StCopied = 4,    // "КОПИРАН"
    StMoved = 5,     // "ПРЕМЕСТЕН"
    StVatLocked = 6, // "Прикл.ДДС"
};
QString StatusName(int status);
// Background of a document row (red, green, blue).
std::array<int, 3> StatusColour(int status);
// Background of a line row by its posting number.
std::array<int, 3> LineColour(int statia);

// Columns of the document grid.
enum DocCol : int
{
    DcStatus = 0, // "Статус"
    DcOldMesec,   // "Текущ месец"
    DcNewMesec,   // "Нов месец"
    DcType,       // "Тип"
    DcNumb,       // "Номер"
    DcDate,       // "Дата док."
    DcAccDate,    // "Осчетов."
    DcArc,        // "Архив"
    DcArcN,       // "Арх.номер"
    DcText,       // "Описание на документа"
    DcSuma,       // "Стойност"
    DcDDS,        // "ДДС"
    DocCols
};
// The column of a header field (DocType, DocNumb, ...), DcNewMesec for an unknown one.
int DocColOf(const QString &field);

// Columns of the line grid.
enum LineCol : int
{
    LcStatia = 0, // "Статия"
    LcDt,         // "Дт/Кт"
    LcSmetka,     // "Сметка"
    LcAnal1,      // the six analytic levels
    LcAnal6 = LcAnal1 + 5,
    LcSuma,   // "Стойност"
    LcNaturi, // "Натури"
    LineCols
};

inline const char *const kDebit = "Дт";
inline const char *const kCredit = "Кт";

struct BatchDoc
{
    qint64 WKey = 0;
    int Status = StNew;
    int OldMesec = 0, NewMesec = 0;
    QString DocType, DocNumb;
    QDate DocDate, AccDate;
    QString DocArc, DocArcN, DocText;
    double DocSuma = 0, DocDDS = 0;
    int DocKey = 0;
};

struct BatchLine
{
    qint64 DocKey = 0;  // WKey of the document
    qint64 ContKey = 0; // 0: not yet in the table
    int Statia = 0;
    QString Dt;
    QString Smetka;
    std::array<QString, 6> AnalName;
    double Suma = 0;
    QString Naturi;
    // The code each level was filled from while the editor shows names (empty: none kept).
    std::array<QString, 6> AnalCode;
    bool debit() const { return Dt == QString::fromUtf8(kDebit); }
};

// The first empty one of the header fields from the type to the text: its field name and its
// column's label ("Арх.номер"); nullopt when all are filled.
struct HeaderField
{
    QString field, label;
};
std::optional<HeaderField> FirstEmptyHeaderField(const BatchDoc &d);

// Rows of the batch's work tables. Every value bound.
class BatchWork
{
public:
    explicit BatchWork(const QSqlDatabase &work) : mDb(work) {}
    QSqlDatabase db() const { return mDb; }

    // Empties EDOC, EDOCCONT, EDOCMAT and EDOCVAL in one transaction.
    bool EmptyAll();
    QList<BatchDoc> Docs();
    std::optional<BatchDoc> Doc(qint64 wkey);
    // INSERT when WKey is 0 (WKey then set), else UPDATE.
    bool PutDoc(BatchDoc &d);
    // The document with its lines and their quantity rows.
    bool RemoveDoc(qint64 wkey);
    // Lines of a document in posting order (Statia, Дт before Кт, account, ContKey).
    QList<BatchLine> Lines(qint64 docWKey);
    std::optional<BatchLine> Line(qint64 contKey);
    // The copied line of copy number n in MEMCONT (DocKey the copy number, ContKey the
    // original's).
    std::optional<BatchLine> CopiedLine(int n);
    bool PutLine(BatchLine &l);
    // The line with its quantity rows.
    bool RemoveLine(qint64 contKey);
    bool RemoveQuant(qint64 contKey);
    // Removes the document's lines without an account and an amount (a line the grid appended
    // past the last one and the user left empty); the statias kept are the largest number left.
    bool RemoveEmptyLines(qint64 docWKey, int *lastStatia = nullptr);

    QList<entry::ValLine> ValLines(qint64 contKey);
    QList<entry::MatLine> MatLines(qint64 contKey);
    bool AddVal(const entry::ValLine &l);
    bool AddMat(const entry::MatLine &l);
    // The value of a line's rows: Σ RealRound(LevaSt − Discount) for stock, Σ Suma for
    // currency, summed exactly; hasRows tells whether there are any.
    double QuantValue(qint64 contKey, bool currency, int decimals, bool *hasRows = nullptr);

    // Any statement on the work tables, every value bound; the new row's key when asked.
    bool Run(const QString &sql, const QVariantList &values = {}, qint64 *lastId = nullptr);

    QString lastError() const { return mError; }

private:
    bool Exec(QSqlQuery &q);
    // The line of a line table (EDOCCONT or MEMCONT) by a fixed key column.
    std::optional<BatchLine> LineWhere(const char *table, const char *key, qint64 value);
    QSqlDatabase mDb;
    QString mError;
};

// ---- Exact sums of amounts -------------------------------------------------------------------

// The amount as a whole number of its smallest units at `decimals` (RealRound first).
qint64 Units(double amount, int decimals);
double FromUnits(qint64 units, int decimals);

// ---- Filter ----------------------------------------------------------------------------------

struct BatchFilter
{
    QString fromNumb, toNumb;
    QString docDateFrom, docDateTo; // "dd.mm.yyyy" or the empty mask
    QString accDateFrom, accDateTo;
    QString arc, arcNumb;
    QString dtSmet, ktSmet;
    double suma1 = 0, suma2 = 0;
    // The ordering grid's rows 1..5: 0 type, 1 number, 2 document date, 3 archive, 4 archive
    // number, in the order the user dragged them.
    std::array<int, 5> order{0, 1, 2, 3, 4};
};

// Captions of the ordering grid's rows.
const QStringList &SortCaptions();

// ---- The editor ------------------------------------------------------------------------------

class TEntryViewDoc
{
public:
    TEntryViewDoc(db::Database &db, const QSqlDatabase &work,
                  entry::EntryChoosers *choosers = nullptr);
    ~TEntryViewDoc();

    // ---- State ----
    int Tag = 0;
    int DocYear = 0;
    int BatchMonth = 1;
    short ShowDeleted = 0;
    QString FilterDocType;
    bool GridFocused = false;
    bool GridEventsOn = false;
    bool ConfirmLineDelete = true;
    bool MemTablesOk = false;
    char NumbSortMode = 'L', ArcSortMode = 'L', ArcNSortMode = 'L';
    int LineLevels = 0;
    std::array<int, 6> LevelNomCode{};
    std::array<QString, 6> LevelNomName;
    int QuantKind = 0;
    int QuantDecimals = 0;
    QString QuantAlign = QStringLiteral("L");
    int QuantMaxLen = 0;
    double AmountBeforeEdit = 0;
    QString NaturiBeforeEdit;
    int CurStatia = 0;
    bool NewLineParity = true;
    bool VATDocType = false;
    QString VATPurchaseAcc, VATSalesAcc, SupplierAcc, ClientAcc;
    // The document-grid columns from "Нов месец" to "Описание на документа" are read-only.
    bool DocFieldsReadOnly = false;
    bool DelEnabled = true;

    entry::EntryParams params;
    entry::EntryOptions options; // DSPar2.XML

    // The current document (WKey, 0 none) and line (ContKey, 0 none).
    qint64 curDoc = 0;
    qint64 curLine = 0;

    // The column of the line grid the cursor is in (the hint and Tab depend on it).
    int lineCol = LcStatia;
    // Titles of the level columns: the current line's nomenclatures while the line grid has
    // the focus.
    std::array<QString, 6> levelTitles;

    // Lists of the screen.
    QStringList monthList;  // twelve entries, those after SysTekMes blank
    QStringList archives;   // an empty entry first
    QStringList operations; // "code name"
    QStringList typeNames;  // names of nomenclature 2, an empty entry first
    QStringList accounts;   // an empty entry first
    QString editDate;       // today "dd.mm.yyyy"
    QString typeHint, dtSmetHint, ktSmetHint, hint;

    BatchFilter filter;

    // Reloads the session globals from the database (LoadSysParams) before activation reads
    // them; the form set installs it.
    std::function<void()> reloadParams;
    // The work month of the quantity sub-forms follows BatchMonth.
    std::function<void(int month)> workMonthChanged;
    // The VAT journal dialog forgets what was typed for the previous document.
    std::function<void()> resetDocInput;

    BatchWork &work() { return mWork; }
    entry::EntryDb &db() { return mDb; }
    entry::EntryWork &tables() { return *mTables; }

    // ---- Tables and lifecycle ----
    bool CreateWTables();
    bool CreateMemTables();
    // How one copy table is made (tests replace it to make one fail).
    std::function<bool(const QString &table, QString *error)> createMemTable;
    void DropMemTables();
    // Keep False empties the batch first; false when that failed (message shown).
    bool InitGrids(bool keep);
    bool FormActivate(const QDate &today = QDate::currentDate());
    void FormClose();
    void LoadOptions();
    void SaveOptions() const;
    QString OptionsFile() const;

    // ---- Filter and loading ----
    void ProbeNumericSort();
    // The counting and the selecting statement with the values both bind.
    void BuildFilterQuery(QString *countSql, QString *selectSql, QVariantList *values);
    // Replaces the batch by the selected documents; false when the selection failed (the
    // batch then holds what was loaded before the failure, and the message was shown).
    bool BtnFilterClick();
    void TipDocChange(const QString &text);
    void DtSmetChange(const QString &text);
    void KtSmetChange(const QString &text);

    // ---- Lookups ----
    QString NomName(int nom, const QString &code);
    QString NomCode(int nom, const QString &name);
    // Keeps `code` as what level `level` of the line stands for, its name shown.
    void KeepNamedCode(BatchLine &l, int level, const QString &code);
    // Loads the structure of an account into the level state; false for an unknown account
    // or one with sub-accounts (reported when `report`).
    bool SetSmetStru(const QString &smetka, bool report = false);
    QString NaturiOf(int quantKind) const { return entry::KindLabel(quantKind); }
    // Levels above the structure cleared and Naturi set from the account's kind.
    void FillNaturi(BatchLine &l);

    // ---- Documents ----
    std::optional<BatchDoc> CurrentDoc();
    std::optional<BatchLine> CurrentLine();
    // A new document (status НОВ, dates the last day of the batch month).
    bool NewDocument();
    void ChangeDocStatus();
    void ChkEnables();
    // The handlers of the document fields (only while GridEventsOn).
    bool NewMesecChanged(int month);
    // Type, number, date, archive, archive number or text typed; false when refused.
    bool SetDocField(const QString &field, const QString &text);
    void ProposeDocNumber(BatchDoc &d);
    bool CBoxMesecChange(const QString &text);
    // Removes the current document from the batch with its lines and their quantity rows,
    // after the question when `confirm`.
    bool DelDocMenuClick(bool confirm = true);
    // The cursor of the document grid moved to another document.
    void SetCurrentDoc(qint64 wkey);
    // The document grid got the focus: its hint.
    void GridDocEnter();
    // "&Нов работен документ": a new document appended and made current.
    bool NewDocMenuClick();
    // "&Нови (F8)": the batch emptied.
    bool BtnNewClick();
    // The type chooser of column "Тип" (nomenclature 2); true when a type was taken.
    bool ChooseDocType();
    // "&Автоматично номериране ": a number proposed at once for a document without one.
    void AutoNumbMenuClick(bool on);
    // "&Цифрово сортиране ...": switched off, the selection orders as text.
    void SortDefMenuClick(bool on);
    // The archive number of a new document is entered: the next one of its archive proposed
    // (automatic archive numbers); true when one was.
    bool ArcNumberEntered();

    // ---- Lines ----
    // The line grid is entered: CurStatia and NewLineParity from the last line, a first line
    // for a document without lines, the first line current; false without a document.
    bool GridContEnter();
    // The line grid lost the focus.
    void GridContExit();
    // The cursor of the line grid moved to another line.
    void SetCurrentLine(qint64 contKey);
    // Tab (Shift+Tab with `back`) from the current cell of the line grid: the line and column
    // it goes to, a new line after the last.
    void TabLine(bool back);
    // Appends a line with its side and posting number by the new-line rule.
    bool NewLine(bool gridFirstRow = false);
    void CheckStatiaOrder();
    // Typed values of a line's fields; false (message shown) when refused.
    bool SetLineStatia(const QString &text);
    bool SetLineDt(const QString &text);
    bool SetLineSmetka(const QString &text);
    bool SetLineAnal(int level, const QString &text);
    bool SetLineSuma(const QString &text);
    bool SetLineNaturi(const QString &text);
    bool AnalCheck(int level, const QString &text);
    // Deletes the current line with its quantity rows.
    bool DeleteCont();
    // "&Изтриване на работна контировка": the question, then DeleteCont without another one.
    bool ESmetDelClick();
    // "И&зтриване на всички работните контировки от документа".
    bool ESmetDelAllClick();
    // The choosers of the line's cells: the account, and the item of analytic level `level`;
    // true when a value was taken.
    bool ChooseAccount();
    bool HelpActivate(int level);
    // The status-bar hint of the cell the cursor is in.
    void Hints();
    // Work by code or by name: every line's values translated.
    void SwitchWorkByCode();

    // ---- Clipboard, quantities and the document's partner (EntrViewCopy.cpp) ----
    // F5 of the document grid: the current document with its lines and their quantity rows
    // into the copy tables.
    bool CopyDocMenuClick();
    // F6: a new document from the copy tables after the last one, made current; false when
    // nothing was copied.
    bool PastDocMenuClick();
    // "Ко&пие на текущия документ".
    bool CopyPastDocMenuClick();
    // A line into the copy tables as copy number n, with its quantity rows numbered 1, 2, ...
    bool CopyCont(const BatchLine &l, int n);
    // The current line from the copied line of number n.
    bool PastCont(int n);
    // F5, F6 and "К&опие на текущата работна контировка" of the line grid.
    bool ESmetCopyClick();
    bool ESmetPasteClick();
    bool ESmetCopyPastClick();
    // "К&онтиране на количества": the quantity rows of the first line of each kind that has
    // some go to every other line of that kind, priced for write-off on credit stock lines.
    bool ESmetKontClick();
    // The write-off price of a stock row on a line (0 with the reason shown when the line's
    // account or analytic account cannot say).
    double WriteOffPrice(const BatchLine &l, const entry::MatLine &row);
    // The partner of the current document's lines (accounts 40.. and 41.. with contractors).
    std::optional<entry::Partner> GetDostavCode();
    // The codes of a line's analytic account; false when the account or a level's code is
    // missing (`emptyLevel` then the 0-based level, -1 for the account).
    bool LineCodes(const BatchLine &l, std::array<QString, 6> *codes, int *emptyLevel = nullptr);
    // The quantity sub-form of the current line: its protocol (the line's analytic account
    // made when missing), nullopt when the line has no kind or is refused (reason shown).
    std::optional<entry::QuantProtocol> NaturiProtocol();
    // The sub-form closed: the line's amount from its rows, the next line current.
    void NaturiClosed(const entry::QuantProtocol &p);
    // The print tables ESMET and ENAT of the current document and its heading; false with
    // the message shown.
    bool FillDocPrint();
    entry::PrintHeading DocHeading();
    // Before a document is issued from the current one: its header fields from the type to
    // the text filled, else the message and the empty field's name.
    bool HeaderComplete(QString *emptyField);

private:
    bool Begin();
    // The structure of the current line's account, with the level titles while focused.
    void ShowSmetStru();
    bool AskLineDelete(const BatchLine &l);
    // Rows removed from the work tables together, or not at all (the error shown).
    bool WorkWrite(const std::function<bool()> &write);
    void AddLoadedLine(bool debit, const QSqlRecord &cont, qint64 docWKey, int statia);
    double LoadValLines(int side, const QSqlRecord &cont, qint64 contKey);
    double LoadMatLines(int side, const QSqlRecord &cont, qint64 contKey);
    void SetBatchMonth(int month);
    QString mLoadError;

    db::Database &mDbRef;
    entry::EntryDb mDb;
    BatchWork mWork;
    std::unique_ptr<entry::EntryWork> mTables;
    entry::EntryChoosers *mChoosers;
};

} // namespace mirt::documents
