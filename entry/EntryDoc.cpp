/*
 * Holds the state and rules of the document entry form: a header, a grid of paired debit and
 * credit rows, and the work tables that keep an unfinished document between openings. FormActivate
 * loads parameters, options and the kept document, then applies the locks; FormClose asks about
 * unsaved data and writes the work tables back. In between, the header handlers check each field
 * as it is left, and the grid handlers work on curRow and curCol. SetSmetStru reads the current
 * row's account and sets the shared level and quantity fields, so it has to run for a row before
 * the handlers that use those fields. Header and grid edits are mostly mirrored to the work tables
 * through mWork, provided WorkTablesOk is set.
 */
#include "EntryDoc.h"
#include "EntryIssue.h"

#include "Database.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QHash>

namespace mirt::entry {

namespace {
// These three texts are both the label the user sees and the state the code tests. FormClose,
// ApplyLocks, ArcNumberEntered and StoredUnchanged compare statusLbl with them, so statusLbl must
// be set from these constants and not from a text typed elsewhere.
const QString kNew = QStringLiteral("НОВ!");
const QString kSaved = QStringLiteral("ЗАПИСАН!");
const QString kDeleted = QStringLiteral("ИЗТРИТ!");
const QString kWarnTitle = QStringLiteral("МИРТ-УЗА предупреждение...");
const QString kNoHeader = QStringLiteral("Не са въведени основни данни за документа!");
// The three answers named in the text reach FormClose as numbers: Yes is 1 and saves, No is 0 and
// discards, Cancel is 2 and keeps the form open.
const QString kCloseQuestion = QStringLiteral(
    "Преди да напуснете програмата трябва да запишете текущия документ в базата данни, в "
    "противен случай текущо въведените данни ще бъдат загубени. ЖЕЛАЕТЕ ЛИ да запишете текущия "
    "документ в базата данни ?\rМоля изберете едно от възможните действия:\r\"Yes\"    - запис "
    "на документа;\r\"No\"     - отказ от запис;\r\"Cancel\" - отказ от операцията.");

// The keys that count as leaving a cell. GridSmetKeyDown runs its checks of the typed value for
// these keys alone, so ordinary typing is not interrupted.
bool IsNavKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Up || key == Qt::Key_Down;
}
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
} // namespace

EntryParams EntryParams::FromSession()
{
    EntryParams p;
    p.workYear = mirt::WorkYear;
    // A current month outside 1 to 12 falls back to January: both 0 and 13 give 1. Later code uses
    // it as an upper bound for months and as an argument to MonthName, so it has to be a real
    // month.
    p.sysTekMes = mirt::SysTekMes < 1 || mirt::SysTekMes > 12 ? 1 : mirt::SysTekMes;
    p.sysMesLock = mirt::SysMesLock;
    p.sysExCheckMes = mirt::SysExCheckMes;
    p.sysDocLock = mirt::SysDocLock;
    p.sysDDSReg = mirt::SysDDSReg;
    p.ddsVidReg = mirt::DDSVidReg;
    p.sysNom = mirt::SysNom;
    p.totalDec = mirt::SysTotalDec;
    // Indexed by quantity kind. Slot 0 stands for an account without quantities, and slots 1 to 7
    // hold the decimals SetSmetStru looks up with QuantKind, so the order must follow the kind
    // numbers.
    p.quantDec = {0, mirt::SysValDec, mirt::SysMatDec, mirt::SysProdDec, mirt::SysStokiDec,
                  mirt::SysAmbalDec, mirt::SysMladiDec, mirt::SysUgoDec};
    p.workDir = mirt::WorkDir;
    return p;
}

EntryOptions EntryOptions::Defaults(int sysNom)
{
    EntryOptions o;
    o.kodSort = sysNom == 0;
    return o;
}

// Item returns a single text, so only one half of the result is filled: the code when choosing by
// code, otherwise the name. Callers must expect the other half to be empty, as CellCodeOfName and
// HelpActivate do. An empty optional means nothing was chosen.
std::optional<ItemPick> EntryChoosers::Pick(int nom, const QString &caption, bool byCode,
                                            const QString &search)
{
    const std::optional<QString> v = Item(nom, caption, byCode, search);
    if (!v)
        return std::nullopt;
    return byCode ? ItemPick{*v, QString()} : ItemPick{QString(), *v};
}

// Turns the text of a level cell into an item code. The kept code goes into the resolution along
// with the text, and the user is asked only when the name stays ambiguous. An empty optional means
// the name was not settled, because there is no chooser, the choice was cancelled, or the chosen
// name still has several codes. That differs from a returned empty code, which is an answer.
std::optional<QString> CellCodeOfName(EntryDb &db, EntryChoosers *choosers, int nom,
                                      const QString &caption, const QString &text,
                                      const QString &kept)
{
    const NamedCode found = ResolveNamedCode(
        text, kept, [&](const QString &code) { return db.ItemName(nom, code); },
        [&](const QString &name) { return db.ItemCodes(nom, name); });
    if (!found.ambiguous())
        return found.code;
    if (!choosers)
        return std::nullopt;
    const std::optional<ItemPick> p = choosers->Pick(nom, caption, false, text.trimmed());
    if (!p)
        return std::nullopt;
    if (!p->code.trimmed().isEmpty())
        return p->code.trimmed();
    // A chooser that gives only the name settles nothing unless that name is unique.
    const QStringList codes = db.ItemCodes(nom, p->name.trimmed());
    if (codes.size() == 1)
        return codes.first();
    return std::nullopt;
}

TEntryDoc::TEntryDoc(db::Database &db, const QSqlDatabase &work, EntryChoosers *choosers)
    : mDb(db), mWorkDb(work), mChoosers(choosers)
{
    params = EntryParams::FromSession();
    options = EntryOptions::Defaults(params.sysNom);
    mWork = std::make_unique<EntryWork>(work, params.workDir);
    // The list gets its twelve entries here because FormActivate assigns to them by index and does
    // not append.
    for (int m = 1; m <= 12; ++m)
        monthList << MonthName(m);
}

TEntryDoc::~TEntryDoc() = default;

// ---- Lifecycle -----------------------------------------------------------------------------

bool TEntryDoc::PeriodLocked() const
{
    return params.sysMesLock && params.sysExCheckMes >= DocMonth;
}

// Silent when the month is open, so callers need no test of their own. The last sentence is passed
// in because the moment differs: opening the form or leaving the month box.
void TEntryDoc::PeriodLockWarning(const QString &lastSentence)
{
    if (!PeriodLocked())
        return;
    prompt().message(PromptIcon::Warning, kWarnTitle,
                     QStringLiteral("Включена е забрана за добавяне, корекция и изтриване на "
                                    "документи за периода от януари до ") +
                         MonthName(params.sysExCheckMes) + "\r" + lastSentence);
}

// Tag carries the state between calls: 1 means already open, so a repeated activation changes
// nothing, and 2 means another feature asked for the opening. Tag becomes 1 only at the end, so an
// opening that returned false is run in full by the next activation.
bool TEntryDoc::FormActivate(const QDate &today)
{
    if (Tag == 1)
        return true;
    OpenedByOther = Tag == 2;
    // Starts from the default controls, so that commands switched off by the last document's locks
    // do not stay off. The steps below then take away what this opening does not allow.
    controls = EntryControls{};
    LoadParamsAndWorkTables();
    LoadSpecialAccounts();
    LoadOptionsForOpening();
    FixedFields = QStringLiteral("00000");
    editDate = DateText(today);
    defaultDate = DefaultDate(today, params.workYear, params.sysTekMes);
    WorkTablesOk = mWork->CreateWorks();
    // Without these tables a new document cannot be entered, so the opening stops. When a stored
    // document was asked for, the opening goes on and the tables are not created here.
    if (LoadDocKey == 0 && !mWork->CreateWTables())
        return false;
    archives = mDb.Archives();
    operations = mDb.Operations();
    DocYear = params.workYear;
    mGrid.clearAll();
    DropLeftOverQuantLines();
    // Months after the current one become blank entries and are not removed, so entry m - 1 still
    // belongs to month m. With sysTekMes 5, entries 0 to 4 have names and 5 to 11 are empty.
    for (int m = 1; m <= 12; ++m)
        monthList[m - 1] = m > params.sysTekMes ? QString() : MonthName(m);
    RestoreDocument(today);
    // The status must be known before ApplyLocks, which leaves saving enabled under the document
    // lock only for a new document.
    LookupStatus();
    ApplyLocks();
    GridFocused = false;
    if (LoadDocKey > 0)
        OpenStoredDocument();
    if (PreparedDoc)
        controls.select = controls.docPaste = controls.newDoc = controls.del = controls.oper =
            controls.autoKont = controls.slStatia = false;
    CheckDateColors();
    Tag = 1;
    return true;
}

// Needs OpenedByOther to be set already, since it selects which set of work tables to use. The
// session values are reloaded before FromSession copies them, otherwise params would hold the old
// ones. The work object is rebuilt because the work directory may have changed with them.
void TEntryDoc::LoadParamsAndWorkTables()
{
    if (reloadParams)
        reloadParams();
    params = EntryParams::FromSession();
    mWork = std::make_unique<EntryWork>(mWorkDb, params.workDir,
                                        OpenedByOther ? WorkSet::HandOver : WorkSet::User);
    mWork->RepairWTables();
}

void TEntryDoc::LoadSpecialAccounts()
{
    VATPurchaseAcc = mDb.SpecSmet(QStringLiteral("4531"), QStringLiteral("453"));
    VATSalesAcc = mDb.SpecSmet(QStringLiteral("4532"), QStringLiteral("453"));
    SupplierAcc = mDb.SpecSmet(QStringLiteral("401"), QStringLiteral("401"));
    ClientAcc = mDb.SpecSmet(QStringLiteral("411"), QStringLiteral("411"));
}

// Another feature's opening keeps no options and offers no print items.
void TEntryDoc::LoadOptionsForOpening()
{
    if (OpenedByOther) {
        optionsPersistent = false;
        // Only the code or name mode is reset here; the other options keep the values they had.
        // With optionsPersistent off, FormClose does not write them to disk.
        options.kodSort = params.sysNom == 0;
        controls.printItems = false;
    } else {
        optionsPersistent = true;
        controls.printItems = true;
        options = LoadOptions(params.workDir, params.sysNom);
    }
}

// Quantity lines without a document are left-overs.
void TEntryDoc::DropLeftOverQuantLines()
{
    const WorkTables &t = mWork->tables();
    if (!WorkTablesOk || mWork->IsEmpty(t.main) || mWork->IsEmpty(t.smet))
        mWork->EmptyTables({t.mat, t.val});
}

// The document the work tables kept from the last closing, or a new one on the default date.
void TEntryDoc::RestoreDocument(const QDate &today)
{
    header = WorkHeader{};
    header.kodSort = options.kodSort;
    std::optional<WorkHeader> stored = WorkTablesOk ? mWork->LoadMain() : std::nullopt;
    if (stored) {
        const WorkHeader h = *stored;
        header = h;
        const int m = MonthIndex(h.month);
        // A kept month that is unknown or later than the current one is replaced by the current
        // one. With sysTekMes 5 and a kept August, DocMonth becomes 5, the month text is cleared,
        // and the block below fills it with the name of month 5.
        DocMonth = m >= 1 && m <= params.sysTekMes ? m : params.sysTekMes;
        if (m < 1 || m > params.sysTekMes)
            header.month.clear();
        defaultDate = DefaultDate(today, params.workYear, DocMonth);
        typeHint = NomName(2, header.tip);
        ChkEnables();
    } else {
        header.docDate = header.accDate = defaultDate;
        header.total = QStringLiteral("0");
        // A new document starts at its type, as after New.
        focus = Focus::Type;
    }
    if (header.month.isEmpty()) {
        DocMonth = params.sysTekMes;
        header.month = MonthName(DocMonth);
    }
    if (WorkTablesOk)
        mWork->LoadWork(mGrid);
    // The number of levels in use is taken afresh from each row's account, since IsLevelCol and
    // the key handling depend on it. A row whose account is not found keeps the count it has.
    for (int r = 1; r <= kGridRows; ++r)
        if (!mGrid.cell(r, 1).isEmpty())
            if (std::optional<SmetInfo> s = mDb.Smet(mGrid.cell(r, 1)))
                mGrid.setRowLevels(r, s->stru.anals);
    if (DateEmpty(header.docDate))
        header.docDate = defaultDate;
    if (DateEmpty(header.accDate))
        header.accDate = defaultDate;
}

void TEntryDoc::ApplyLocks()
{
    PeriodLockWarning(QStringLiteral("Тези функции за посочения период няма да са достъпни."));
    // Under the document lock a new document may still be saved, but a stored or deleted one may
    // not, and deletion is switched off for all of them.
    if (params.sysDocLock) {
        controls.del = false;
        controls.save = statusLbl == kNew;
        prompt().message(PromptIcon::Warning, kWarnTitle,
                         QStringLiteral("Включена е забрана за корекция и изтриване на документи."
                                        "Някои от функциите на системата няма да са достъпни."));
    }
}

// A stored document named by the caller: shown in its own month, without the commands that
// would make another document of it.
void TEntryDoc::OpenStoredDocument()
{
    controls.month = false;
    controls.facBtn = controls.select = controls.newDoc = controls.docPrint = controls.contPrint =
        controls.docPaste = false;
    controls.printItems = false;
    // The caller's year and month replace those of the session, because the stored document may
    // belong to another period. A month outside 1 to 12 leaves DocMonth as RestoreDocument set it.
    // Both must be in place before loadDocument is called.
    DocYear = LoadYear;
    DocMonth = LoadMonth >= 1 && LoadMonth <= 12 ? LoadMonth : DocMonth;
    header.month = MonthName(DocMonth);
    if (loadDocument)
        loadDocument(LoadDocKey);
}

// Finds out whether the header names a document already in the database. Without a type, a number
// and a complete document date there is no search, both keys stay 0 and the status is new. A
// deleted match is looked for only when there is no live one, so a live document wins over a
// deleted one with the same header.
void TEntryDoc::LookupStatus()
{
    StoredDocKey = 0;
    DeletedDocKey = 0;
    if (!header.tip.isEmpty() && !header.numb.isEmpty() && DateComplete(header.docDate)) {
        DocHeaderKey k{DocYear, DocMonth, header.tip, header.numb, header.docDate, header.arc,
                       header.arcN};
        StoredDocKey = mDb.DocKey(k, false);
        // TypeLeft compares against this to see whether the type of a stored document was changed.
        // It is meaningful only while StoredDocKey is above 0.
        StoredType = header.tip;
        if (StoredDocKey == 0)
            DeletedDocKey = mDb.DocKey(k, true);
    }
    statusLbl = StoredDocKey >= 1 ? kSaved : (DeletedDocKey >= 1 ? kDeleted : kNew);
}

bool TEntryDoc::HeaderComplete() const
{
    return !header.tip.isEmpty() && !header.numb.isEmpty() && !DateEmpty(header.docDate) &&
           !DateEmpty(header.accDate) && !header.arc.isEmpty() && !header.arcN.isEmpty() &&
           !header.opis.isEmpty();
}

// Joins the header fields and the filled grid rows into one text that can be compared. The cells
// of a row are joined with 0x1f and the parts with 0x1e, so moving a character from one cell to
// the next changes the result: "ab","c" and "a","bc" do not look alike. The row number goes in
// front, so a row moved elsewhere counts as a change even with the same cells.
QString TEntryDoc::Fingerprint() const
{
    QStringList parts{header.month, header.opis, header.tip, header.numb, header.docDate,
                      header.accDate, header.arc, header.arcN};
    for (int r = 1; r <= kGridRows; ++r) {
        const QStringList cells = mGrid.rowCells(r);
        if (cells.join(QString()).trimmed().isEmpty())
            continue;
        parts << QString::number(r) + cells.join(QChar(0x1f));
        // The codes behind the level cells count too: in name mode two items can share a name, and
        // choosing the other one changes only the code.
        for (int c = 2; c <= 7; ++c)
            parts << mGrid.code(r, c);
    }
    return parts.join(QChar(0x1e));
}

// Has to be called when header and grid agree with the database. From then on StoredUnchanged
// compares the form with this moment, until ClearAllFields drops the print.
void TEntryDoc::MarkStored() { mStoredPrint = Fingerprint(); }

// An empty print means no stored state was recorded, so the document is treated as changed and
// FormClose asks.
bool TEntryDoc::StoredUnchanged() const
{
    return statusLbl == kSaved && !mStoredPrint.isEmpty() && Fingerprint() == mStoredPrint;
}

// Returns false when the form must stay open: the user cancelled, or the work tables could not be
// written and the user chose not to close. Only a completed close resets Tag, so after a refusal
// the next FormActivate returns at once and leaves the typed data alone.
bool TEntryDoc::FormClose()
{
    // The question before an unsaved complete document is left behind; a stored document
    // nobody changed has nothing to lose.
    bool discarded = false;
    // The question is asked only if saving is possible and there is something to save: an open
    // period, no document lock unless the document is new, no document opened by key, a complete
    // header and changed content.
    if (!PeriodLocked() && (!params.sysDocLock || statusLbl == kNew) && LoadDocKey < 1 &&
        HeaderComplete() && !StoredUnchanged()) {
        prompt().beep();
        // With no handler installed the answer counts as 0, the same as No, and the document is
        // discarded.
        const int answer = CloseAnswer() ? CloseAnswer()(kCloseQuestion) : 0;
        if (answer == 2)
            return false;
        // A failed save does not stop the closing. For a prepared document the failure is
        // remembered, so that the hand-over tables below are left filled; in other cases the
        // document still goes to the work tables.
        if (answer == 1 && saveDocument && !saveDocument() && PreparedDoc)
            PreparedSaveFailed = true;
        // The question said the data will be lost: they do not come back at the next start.
        discarded = answer == 0;
    }
    // Unless the user discarded it, the typed document waits in the work tables for the next
    // opening: when they cannot be written (a full disk) the user chooses between keeping it
    // on the screen and losing it.
    if (WorkTablesOk && discarded) {
        const WorkTables &t = mWork->tables();
        mWork->EmptyTables({t.main, t.smet, t.mat, t.val});
    } else if (WorkTablesOk && !(mWork->SaveAllMain(header) && mWork->SaveAllWork(mGrid)) &&
               !prompt().ask(PromptIcon::Warning, QString(),
                             QStringLiteral("Въведеният документ не може да бъде запазен в "
                                            "работните таблици:\r") +
                                 mWork->lastError() +
                                 QStringLiteral("\rЗатваряне без запазване на документа?"),
                             true)) {
        return false;
    }
    if (optionsPersistent)
        SaveOptions(params.workDir, options);  // a failed write keeps the old options: harmless
    if (LoadDocKey > 0) {
        // By the key the form holds (a save keeps it current), never by the header's fields:
        // two documents may share them.
        if (statusLbl != kNew && statusLbl != kDeleted)
            LoadDocKey = StoredDocKey > 0 ? StoredDocKey : 0;
        else
            LoadDocKey = 0;
    }
    // The hand-over set is emptied, unless a prepared document failed to save.
    if (OpenedByOther && !PreparedSaveFailed) {
        const WorkTables &t = mWork->tables();
        mWork->EmptyTables({t.main, t.smet, t.mat, t.val});
    }
    Tag = 0;
    OpenedByOther = false;
    return true;
}

// Writes the same header and grid as FormClose but asks nothing and leaves the form open, with Tag
// and the options untouched.
void TEntryDoc::Hibernate()
{
    if (WorkTablesOk) {
        mWork->SaveAllMain(header);
        mWork->SaveAllWork(mGrid);
    }
}

// ---- Header --------------------------------------------------------------------------------

void TEntryDoc::SaveMain(MainField f)
{
    if (WorkTablesOk)
        mWork->SaveMain(f, header);
}

// Header and work table are changed together here, one field at a time, so the kept copy follows
// the typing. The Month case changes only the text; it is CBoxMesecChange that also moves
// DocMonth.
void TEntryDoc::SetHeaderField(MainField f, const QString &text)
{
    switch (f) {
    case MainField::Opis: header.opis = text; break;
    case MainField::Arc: header.arc = text; break;
    case MainField::ArcN: header.arcN = text; break;
    case MainField::Numb: header.numb = text; break;
    case MainField::DocDate: header.docDate = text; break;
    case MainField::AccDate: header.accDate = text; break;
    case MainField::Total: header.total = text; break;
    case MainField::Tip: header.tip = text; break;
    case MainField::Month: header.month = text; break;
    }
    SaveMain(f);
}

// Refuses a name that is not a month and a month after the current one, leaving DocMonth as it
// was. An accepted month also moves the accounting date. A document dated in the chosen month of
// the work year gives its own date; otherwise the month's last day is taken. For a document of 10
// February, choosing February gives 10 February, and choosing March gives the last day of March.
bool TEntryDoc::CBoxMesecChange(const QString &text)
{
    const int m = MonthIndex(text);
    if (m == 0 || m > params.sysTekMes) {
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Моля изберете коректен месец от списъка."));
        focus = Focus::Month;
        return false;
    }
    DocMonth = m;
    header.month = text;
    if (DateMonth(header.docDate) == DocMonth && DateYear(header.docDate) == params.workYear)
        header.accDate = header.docDate;
    else
        header.accDate = LastDayText(params.workYear, DocMonth);
    if (WorkTablesOk)
        mWork->SaveAllMain(header);
    return true;
}

void TEntryDoc::CBoxMesecExit()
{
    PeriodLockWarning(QStringLiteral("Тези функции няма да са достъпни."));
    CheckDateColors();
}

void TEntryDoc::TypeChanged(const QString &type)
{
    header.tip = type;
    if (PreparedDoc && Roles(type).vatPrefix) {
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Недопустим тип документ за плащане!"));
        focus = Focus::Type;
        return;
    }
    typeHint = NomName(2, type);
    // A number is proposed only into an empty field, so a typed number survives a change of type.
    // It is cut to the length the new type allows, which is why header.tip must be set first.
    if (header.numb.isEmpty() && options.autoNumb)
        if (std::optional<QString> n = mWork->ProposeDocNumber(type))
            header.numb = n->left(NumberMaxLength());
    // Both fields are written because the new type may have brought a number with it.
    SaveMain(MainField::Tip);
    SaveMain(MainField::Numb);
}

bool TEntryDoc::TypeLeft()
{
    // A stored document whose type was not changed is left as it is, without renaming the type or
    // proposing a number.
    if (StoredDocKey > 0 && !header.tip.isEmpty() && header.tip == StoredType)
        return true;
    if (PreparedDoc && Roles(header.tip).vatPrefix) {
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Недопустим тип документ за плащане!"));
        focus = Focus::Type;
        return false;
    }
    // Three type codes are replaced by others as the field is left; ДДС-ОФ, for example, becomes
    // ДДС-ДФ. No replacement is itself in the left column, so at most one applies. It goes through
    // TypeChanged so that the hint and the work table follow.
    static const std::pair<const char *, const char *> renamed[] = {
        {"ДДС-ОФ", "ДДС-ДФ"}, {"ДДС-ДТ", "ДДС-ДИ"}, {"ДДС-КТ", "ДДС-КИ"}};
    for (const auto &[from, to] : renamed)
        if (header.tip == QString::fromUtf8(from))
            TypeChanged(QString::fromUtf8(to));
    if (!header.tip.isEmpty() && NomName(2, header.tip).isEmpty())
        ChooseType();
    NumberEntered();
    return true;
}

void TEntryDoc::ChooseType()
{
    if (!mChoosers)
        return;
    if (std::optional<QString> t =
            mChoosers->Item(2, QStringLiteral(" Тип документи"), options.kodSort, header.tip))
        TypeChanged(*t);
}

int TEntryDoc::NumberMaxLength() const { return Roles(header.tip).numberMaxLen; }

// Fills the header only; the work table gets the number when NumberLeft runs. TypeLeft calls this
// as well, so a number can appear before the user reaches the field.
void TEntryDoc::NumberEntered()
{
    if (header.numb.isEmpty() && options.autoNumb)
        if (std::optional<QString> n = mWork->ProposeDocNumber(header.tip))
            header.numb = n->left(NumberMaxLength());
}

void TEntryDoc::NumberLeft()
{
    header.numb = NumberOnLeave(header.tip, header.numb);
    SaveMain(MainField::Numb);
}

void TEntryDoc::DocDateEntered()
{
    if (DateEmpty(header.docDate))
        header.docDate = PartialDate(DocMonth, params.workYear);
}

// An empty date may be left, so the user is not trapped in the field. A year DocDateYearOk refuses
// returns the focus to the field and is not written to the work table.
bool TEntryDoc::DocDateLeft()
{
    if (DateEmpty(header.docDate))
        return true;
    if (!DocDateYearOk(DateYear(header.docDate), params.workYear)) {
        prompt().message(PromptIcon::Warning, QString(), QString::fromUtf8(kBadDocYear));
        focus = Focus::DocDate;
        return false;
    }
    SaveMain(MainField::DocDate);
    CheckDateColors();
    return true;
}

void TEntryDoc::AccDateEntered()
{
    if (DateEmpty(header.accDate))
        header.accDate = header.docDate;
}

// Checks the year by a rule of its own, separate from the one for the document date. It does not
// write the field; AccDateChanged does that through SetHeaderField.
bool TEntryDoc::AccDateLeft()
{
    if (DateEmpty(header.accDate))
        return true;
    if (!AccDateYearOk(DateYear(header.accDate), params.workYear)) {
        prompt().message(PromptIcon::Warning, QString(), QString::fromUtf8(kBadAccYear));
        focus = Focus::AccDate;
        return false;
    }
    CheckDateColors();
    return true;
}

void TEntryDoc::AccDateChanged(const QString &text) { SetHeaderField(MainField::AccDate, text); }
void TEntryDoc::TotalChanged(const QString &text) { SetHeaderField(MainField::Total, text); }

// Proposes the next archive number only for a new document with an archive chosen and no number
// yet. A stored document therefore keeps its number, and a typed one is not overwritten.
void TEntryDoc::ArcNumberEntered()
{
    if (!options.autoArcNumb || statusLbl != kNew || header.arc.isEmpty() || !header.arcN.isEmpty())
        return;
    if (std::optional<qint64> n = mDb.NextArcNumber(header.arc))
        header.arcN = QString::number(*n);
}

void TEntryDoc::CheckDateColors()
{
    dateColors = entry::CheckDateColors(header.docDate, header.accDate, DocMonth, params.workYear);
}

void TEntryDoc::EnableFields(bool enable) { controls.header = enable; }

// The header is closed for editing only if all three conditions hold: the VAT register is in use,
// the type belongs to a VAT journal, and the document's month is locked for VAT. The database is
// asked last, so other types cost no query. VATDocType is set in either case.
void TEntryDoc::ChkEnables()
{
    VATDocType = Roles(header.tip).vatJournal;
    if (params.sysDDSReg && VATDocType && mDb.VatMonthLocked(DocYear, DocMonth)) {
        prompt().beep();
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Месец: ") + MonthName(DocMonth) +
                             QStringLiteral(" е приключен по ДДС.") + "\r" +
                             QStringLiteral("Промени в основните характеристики на документа и ") +
                             "\r" +
                             QStringLiteral("изтриването му от дневниците по ДДС не се допуска."));
        EnableFields(false);
        // With the header fields disabled the grid is where entry can go on.
        focus = Focus::Grid;
    } else {
        EnableFields(true);
        focus = Focus::Type;
    }
}

// Prepares the form for another document. Each position of FixedFields protects one field from
// clearing, in the order of FixItems: "10010" keeps the type and the archive and resets both dates
// and the description. The document number and archive number are cleared regardless, because they
// belong to one document.
void TEntryDoc::ClearAllFields()
{
    // Without its print the old document can no longer pass for stored and unchanged in
    // StoredUnchanged.
    mStoredPrint.clear();
    EnableFields(true);
    focus = Focus::Type;
    const QString unfixedDate = PartialDate(DocMonth, params.workYear);
    if (FixedFields.at(0) != '1')
        header.tip.clear();
    if (FixedFields.at(1) != '1')
        header.docDate = unfixedDate;
    if (FixedFields.at(2) != '1')
        header.accDate = unfixedDate;
    if (FixedFields.at(3) != '1')
        header.arc.clear();
    if (FixedFields.at(4) != '1')
        header.opis.clear();
    header.numb.clear();
    header.arcN.clear();
    header.total = QStringLiteral("0");
    mGrid.clearAll();
    if (WorkTablesOk) {
        mWork->SaveAllMain(header);
        mWork->EmptyTables({mWork->tables().smet});
    }
    // The quantity tables are emptied even when WorkTablesOk is false, otherwise lines of the
    // previous document could turn up under the rows of the next one.
    mWork->EmptyTables({mWork->tables().mat, mWork->tables().val});
    curRow = 1;
    curCol = 1;
    StockPartnerCode.clear();
}

// ---- Grid ----------------------------------------------------------------------------------

// The items of contractors, currencies and stock live in their registers, not in NOM.
QString TEntryDoc::NomName(int nom, const QString &code) { return mDb.ItemName(nom, code); }
QString TEntryDoc::NomCode(int nom, const QString &name) { return mDb.ItemCode(nom, name); }

// Settles which item a name in the grid means and keeps its code beside the text. An empty
// optional means the user has still to choose, and GridSmetKeyDown then stops the key. An empty
// code is passed back but not stored, so the cell's old code stays.
std::optional<QString> TEntryDoc::NamedCellCode(int row, int col, int nom)
{
    const QString text = mGrid.cell(row, col);
    const std::optional<QString> code =
        CellCodeOfName(mDb, mChoosers, nom, mDb.NomDefName(nom), text, mGrid.code(row, col));
    if (code && !code->isEmpty() && mGrid.code(row, col) != *code) {
        // The chosen item's own name, so that the cell still shows the code it keeps.
        const QString name = NomName(nom, *code);
        if (!name.isEmpty() && !ShowsItem(text, *code, name))
            mGrid.setCell(row, col, name.left(40));
        mGrid.setCode(row, col, *code);
    }
    return code;
}

// Level n sits in column n + 1. With three levels, columns 2, 3 and 4 are level columns and column
// 5 is not. The count is that of curRow, so the answer is not valid for other rows.
bool TEntryDoc::IsLevelCol(int col) const
{
    return col >= 2 && col <= 7 && col - 1 <= mGrid.rowLevels(curRow);
}

void TEntryDoc::ClearGridCells(int row, const QList<int> &cols)
{
    for (int c : cols)
        mGrid.setCell(row, c, QString());
}

// Reads the account of curRow and sets the level titles, nomenclature numbers, quantity kind and
// decimals the other grid handlers use. These fields describe one row at a time, so it must run
// again when the row or its account changes. With reportUnknown false, an unknown account stays as
// typed and without a message; the other refusals below are still shown.
void TEntryDoc::SetSmetStru(bool reportUnknown)
{
    const int r = curRow;
    const QString smetka = mGrid.cell(r, 1).trimmed();
    // An emptied account clears its row.
    if (smetka.isEmpty()) {
        mGrid.clearRow(r);
    }
    // The level titles and the quantity kind are the row's account's, or none.
    LevelNomCode.fill(0);
    LevelNomName.fill(QString());
    QuantMaxLen = 0;
    QuantAlign = QStringLiteral("L");
    QuantKind = 0;
    for (int c = 2; c <= 7; ++c)
        mGrid.setLevelTitle(c, QString());
    if (smetka.isEmpty())
        return;
    // Created before the lookup so that it can tell a failed read from an account that does not
    // exist.
    db::ReadWatch watch(mDb.database());
    std::optional<SmetInfo> s = mDb.Smet(smetka);
    auto refuse = [&](PromptIcon icon, const QString &text) {
        prompt().beep();
        prompt().message(icon, QString(), text);
        // A refusal removes the account, amount and kind, sets the row to no levels and sends the
        // cursor to the account column. GridSmetKeyUp recognises a refusal by this empty account.
        ClearGridCells(r, {1, kAmountCol, kKindCol});
        mGrid.setRowLevels(r, 0);
        curCol = 1;
    };
    if (!s) {
        // A failed read keeps the row as typed: the account may well exist.
        if (watch.failed())
            prompt().message(PromptIcon::Error, QString(), watch.told(QString()));
        else if (reportUnknown)
            refuse(PromptIcon::Error, QStringLiteral("Непозната сметка ") + smetka);
        return;
    }
    if (PreparedDoc && s->stru.quant >= 2 && s->stru.quant <= 7)
        return refuse(PromptIcon::Error,
                      QStringLiteral("Недопустима сметка за отчитане на плащане - ") + smetka);
    // Documents may be entered only on accounts at the bottom of the tree; one with subaccounts is
    // refused even if it was found.
    if (s->subSmets >= 1)
        return refuse(PromptIcon::Information,
                      QStringLiteral("Не се допуска въвеждане на документи по сметка със "
                                     "подсметки!"));
    // The grid has six level columns, 2 to 7, and the arrays below six places, so a larger count
    // is cut to 6.
    const int anals = std::clamp(s->stru.anals, 0, 6);
    mGrid.setRowLevels(r, anals);
    for (int n = 0; n < anals; ++n) {
        LevelNomCode[n] = s->stru.anal[n];
        LevelNomName[n] = mDb.NomDefName(s->stru.anal[n]);
        mGrid.setLevelTitle(n + 2, LevelNomName[n] + ">");
    }
    QuantKind = s->stru.quant;
    // Columns beyond the account's levels are emptied, so values from a previous account do not
    // stay there. With two levels, columns 2 and 3 are kept and 4 to 7 are cleared.
    for (int c = anals + 2; c <= 7; ++c)
        mGrid.setCell(r, c, QString());
    mGrid.setCell(r, kKindCol, KindLabel(QuantKind));
    QuantDecimals = QuantKind >= 1 && QuantKind <= 7 ? params.quantDec[QuantKind] : 0;
    if (mGrid.cell(r, kAmountCol).isEmpty())
        mGrid.setCell(r, kAmountCol, QStringLiteral("0"));
    // The quantity kinds follow nomenclature 8: kind 1 takes its alignment and length from
    // nomenclature 9, kind 7 from 15.
    if (QuantKind > 0)
        mDb.NomDefAlign(QuantKind + 8, &QuantAlign, &QuantMaxLen);
}

// Opens the chooser for a level cell. The nomenclature comes from LevelNomCode, which belongs to
// the row SetSmetStru last read, so row should be that one. Levels without a nomenclature and free
// text levels have nothing to choose from.
void TEntryDoc::HelpActivate(int col, int row)
{
    if (!mChoosers || col < 2 || col > 7)
        return;
    const int nom = LevelNomCode[col - 2];
    if (nom == 0 || FreeTextNom(nom))
        return;
    const std::optional<ItemPick> p =
        mChoosers->Pick(nom, LevelNomName[col - 2], options.kodSort, mGrid.cell(row, col));
    if (!p)
        return;
    // In name mode the name is shown, unless the chooser gave none; then the code is shown. The
    // code is kept beside the cell in both modes.
    mGrid.setCell(row, col, options.kodSort || p->name.isEmpty() ? p->code : p->name);
    if (!p->code.isEmpty())
        mGrid.setCode(row, col, p->code);
}

// The name of a level item is shown only in code mode, since in name mode the cell already
// contains it.
void TEntryDoc::Hints()
{
    hint.clear();
    if (curCol == 1) {
        if (std::optional<SmetInfo> s = mDb.Smet(mGrid.cell(curRow, 1)))
            hint = QStringLiteral("СМЕТКА: ") + s->name;
    } else if (IsLevelCol(curCol) && options.kodSort && !FreeTextNom(LevelNom(curCol))) {
        hint = NomName(LevelNom(curCol), mGrid.cell(curRow, curCol).trimmed());
    }
}

void TEntryDoc::GridSmetClick()
{
    // Runs first because the tests below depend on QuantKind, and because a refusal moves curCol
    // to 1, so the click then opens nothing.
    SetSmetStru(true);
    const int r = curRow;
    if (curCol == kAmountCol && !IsDebitRow(r) && QuantKind == 0) {
        const QString a = mGrid.cell(r, kAmountCol).trimmed();
        if (a.isEmpty() || a == QStringLiteral("0")) {
            // The credit row takes the debit row's amount: the document's total with it.
            const QString debit = mGrid.cell(r - 1, kAmountCol);
            mGrid.setCell(r, kAmountCol, debit);
            RunningTotal();
            if (WorkTablesOk)
                mWork->SaveWork(mGrid, r);
        }
    } else if (curCol == kAmountCol && QuantKind > 0) {
        // With quantities the amount column is not entered directly. The cursor goes back to the
        // last level in use: with two levels, to column 3.
        curCol = mGrid.rowLevels(r) + 1;
    }
    if (curCol == kKindCol && QuantKind > 0) {
        OpenQuantLines();
        return;
    }
    Hints();
}

void TEntryDoc::GridSmetDblClick()
{
    if (curCol == 1) {
        if (mChoosers)
            if (std::optional<QString> a = mChoosers->Account(mGrid.cell(curRow, 1)))
                mGrid.setCell(curRow, 1, *a);
        SetSmetStru(true);
    } else if (IsLevelCol(curCol) && !FreeTextNom(LevelNom(curCol))) {
        HelpActivate(curCol, curRow);
    }
}

// Completes the current row from another one. Only empty cells are filled, so what the user typed
// wins, and the amount is not copied. SetSmetStru then checks the resulting account and may refuse
// it.
void TEntryDoc::CopyFrom(int source)
{
    if (source < 1)
        return;
    const int r = curRow;
    for (int c : {1, 2, 3, 4, 5, 6, 7, kKindCol})
        if (mGrid.cell(r, c).isEmpty())
            mGrid.setCell(r, c, mGrid.cell(source, c));
    SetSmetStru(true);
    // A row kept in the source's kind of quantities takes its lines too.
    const QString kind = mGrid.cell(r, kKindCol);
    // The kind is read after SetSmetStru, which empties it for a refused account. Lines are copied
    // only if both rows end up with the same kind, as lines of one kind do not fit an account of
    // another.
    if (copyQuantLines && curRow == r && !kind.isEmpty() && kind == mGrid.cell(source, kKindCol))
        copyQuantLines(source);
    RavnNaturi();
}

// Checks the cell that is being left and handles the function keys. It returns true where the key
// is used up: a name not settled, a value not found, or F12. In the other cases it returns false.
bool TEntryDoc::GridSmetKeyDown(int key)
{
    const int r = curRow, c = curCol;
    const QString cell = mGrid.cell(r, c);
    // A contractor typed by its identification number.
    if (IsNavKey(key) && IsLevelCol(c) && LevelNom(c) == 8 && options.kodSort &&
        !cell.trimmed().isEmpty()) {
        const QString v = cell.trimmed();
        if (!mDb.IsNomItem(8, v) && !mDb.Kontr(true, v))
            if (std::optional<QString> code = mDb.KontrCodeByBulstat(v))
                mGrid.setCell(r, c, *code);
    }
    // A typed name that several items share: the user chooses which one the cell means.
    if (IsNavKey(key) && IsLevelCol(c) && !options.kodSort && !FreeTextNom(LevelNom(c)) &&
        !mGrid.cell(r, c).trimmed().isEmpty() && !NamedCellCode(r, c, LevelNom(c)))
        return true;
    // The analytic control of the level cell just left.
    if (options.analCheck && IsNavKey(key) && WorkTablesOk && !mGrid.cell(r, 1).isEmpty() &&
        IsLevelCol(c) && !mGrid.cell(r, c).trimmed().isEmpty() && !FreeTextNom(LevelNom(c))) {
        const int nom = LevelNom(c);
        const QString v = mGrid.cell(r, c);
        if (options.kodSort) {
            QString name = NomName(nom, v.trimmed());
            // An unknown code can be added on the spot by giving it a name, except in the built-in
            // nomenclatures. If the user cancels, gives no name or the insert fails, name stays
            // empty and the cell is cleared and offered for choosing.
            if (name.isEmpty() && !BuiltInNom(nom)) {
                QString answer;
                if (prompt().input(QStringLiteral("Номенклатура: ") + QString::number(nom) + " " +
                                       LevelNomName[c - 2],
                                   "\"" + v + "\"" + QStringLiteral(". Моля въведете наименование"),
                                   &answer) &&
                    !answer.isEmpty() && mDb.InsertNom(nom, v.trimmed(), answer, nullptr))
                    name = answer;
            }
            if (name.isEmpty()) {
                mGrid.setCell(r, c, QString());
                HelpActivate(c, r);
                Hints();
                return true;
            }
        } else if (NomCode(nom, v).isEmpty()) {
            prompt().message(PromptIcon::Warning, QString(),
                             QStringLiteral("Въведеното име не е намерено в номенклатура ") +
                                 QString::number(nom) + "-" + LevelNomName[c - 2] +
                                 QStringLiteral(". Моля изберете коректен елемент."));
            mGrid.setCell(r, c, QString());
            HelpActivate(c, r);
            return true;
        }
    }
    // Moving up or down from the account column checks the row being left without reporting an
    // unknown account. GridSmetKeyUp then reads the row the cursor arrived at, and does report.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && c == 1)
        SetSmetStru(false);
    if (key == Qt::Key_F1) {
        if (c == 1) {
            if (mChoosers)
                if (std::optional<QString> a = mChoosers->Account(mGrid.cell(r, 1)))
                    mGrid.setCell(r, 1, *a);
        } else if (IsLevelCol(c) && !FreeTextNom(LevelNom(c))) {
            HelpActivate(c, r);
        }
    }
    // F12: the kind column and back (its lines open with the quantity sub-forms).
    if (key == Qt::Key_F12) {
        if (QuantKind > 0) {
            // The quantity lines are opened with the cursor in the kind column, and the column the
            // user was in is restored afterwards.
            curCol = kKindCol;
            OpenQuantLines();
            curCol = c;
        }
        return true;
    }
    if (key == Qt::Key_F5 && r > 1) {
        // F5 and F6 set CopyRow as the copy button does, so a later paste repeats the same source
        // row.
        CopyRow = F5Source(r);
        CopyFrom(CopyRow);
    } else if (key == Qt::Key_F6 && r > 2) {
        CopyRow = F6Source(r);
        CopyFrom(CopyRow);
    }
    Hints();
    return false;
}

// Decides where the cursor goes after a key. Enter advances the column here, while Tab is judged
// by the column already current. With two levels and no quantities, Enter in column 3 gives 4,
// which is past 2 + 1: a debit row goes on to the next row, a credit row to its amount. In the
// last row the cursor returns to column 1 of that row.
void TEntryDoc::GridSmetKeyUp(int key)
{
    const bool tabOrEnter = key == Qt::Key_Tab || IsEnter(key);
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        SetSmetStru(true);
        return;
    }
    if (!tabOrEnter)
        return;
    if (mGrid.cell(curRow, 1).trimmed().isEmpty()) {
        curCol = 1;
        return;
    }
    if (IsEnter(key))
        ++curCol;
    // Column 1 or 2 means the account has just been entered or left, so its levels must be read
    // before the tests below use them.
    if (curCol == 1 || curCol == 2)
        SetSmetStru(true);
    if (mGrid.cell(curRow, 1).trimmed().isEmpty()) {  // refused account
        curCol = 1;
        return;
    }
    auto nextRow = [&] {
        if (curRow < kGridRows)
            ++curRow;
        curCol = 1;
    };
    if (curCol >= kAmountCol) {
        nextRow();
        return;
    }
    if (curCol > mGrid.rowLevels(curRow) + 1) {
        if (QuantKind > 0) {
            // Arriving at the kind column opens the row's lines, as a click on it does.
            curCol = kKindCol;
            OpenQuantLines();
            if (IsEnter(key))
                nextRow();
        } else if (IsDebitRow(curRow)) {
            nextRow();
        } else {
            curCol = kAmountCol;
        }
    }
}

void TEntryDoc::GridSmetGetEditText()
{
    if (curCol == kAmountCol && !IsDebitRow(curRow))
        AmountBeforeEdit = mirt::StrToReal(mGrid.cell(curRow, kAmountCol));
}

double TEntryDoc::DocumentTotal() const
{
    // As the save totals the document: the credit amount of every pair that has its credit
    // account; debit rows and their stock lines do not count.
    double total = 0;
    for (int r = 2; r <= kGridRows; r += 2) {
        if (mGrid.cell(r, 1).trimmed().isEmpty())
            continue;
        QString a = mGrid.cell(r, kAmountCol);
        a.remove(QLatin1Char(' '));
        a.replace(QLatin1Char(','), QLatin1Char('.'));
        // Each amount is rounded before it is added, so the total equals the sum of the amounts as
        // rounded. With two decimals, 1.004 and 1.004 give 2.00, while rounding the sum alone
        // would give 2.01.
        total += mirt::RealRound(params.totalDec, a.toDouble());
    }
    return mirt::RealRound(params.totalDec, total);
}

void TEntryDoc::RunningTotal()
{
    header.total = mirt::Trim(mirt::RealToStr(20, params.totalDec, true, DocumentTotal()));
    SaveMain(MainField::Total);
}

void TEntryDoc::BtnCopyClick() { CopyRow = curRow; }

void TEntryDoc::BtnPasteClick()
{
    if (CopyRow >= 1)
        CopyFrom(CopyRow);
}

// Unlike RunningTotal, this also changes the grid: a decimal comma in a credit amount is replaced
// by a point, so "12,50" becomes "12.50" in the cell.
void TEntryDoc::BtnReCalcClick()
{
    double total = 0;
    for (int r = 2; r <= kGridRows; r += 2) {
        if (mGrid.cell(r, 1).trimmed().isEmpty())
            continue;
        QString a = mGrid.cell(r, kAmountCol);
        a.replace(',', '.');
        mGrid.setCell(r, kAmountCol, a);
        total += mirt::RealRound(params.totalDec, a.trimmed().toDouble());
    }
    header.total =
        mirt::Trim(mirt::RealToStr(20, params.totalDec, true, mirt::RealRound(params.totalDec, total)));
    SaveMain(MainField::Total);
}

// Carries the current row's quantity lines or amount over to the other row of its pair.
void TEntryDoc::RavnNaturi()
{
    const int r = curRow, p = PartnerRow(r);
    if (p < 1 || p > kGridRows)
        return;
    // Both rows kept in the same kind: the partner takes the row's lines.
    const QString kind = mGrid.cell(r, kKindCol);
    if (copyQuantLines && !kind.isEmpty() && kind == mGrid.cell(p, kKindCol)) {
        // copyQuantLines copies into curRow, so the partner is made current for the call and the
        // cursor is put back afterwards.
        curRow = p;
        copyQuantLines(r);
        curRow = r;
    }
    // A partner without quantity lines takes the amount.
    if (mGrid.cell(p, 1).trimmed().isEmpty() || !mGrid.cell(p, kKindCol).isEmpty())
        return;
    mGrid.setCell(p, kAmountCol, mGrid.cell(r, kAmountCol));
    if (WorkTablesOk)
        mWork->SaveWork(mGrid, p);
}

// Switches the grid between codes and names. The first pass checks that every filled row has a
// known account and all its levels, the second converts into a separate table, and only then are
// the option and the cells changed. A failed check thus leaves the grid in one mode and not half
// converted.
bool TEntryDoc::ESmetWorkClick()
{
    // The structure of every filled row first: a refusal changes nothing.
    db::ReadWatch watch(mDb.database());
    // Rows often share accounts, so each account is read once and both passes use the same answer.
    QHash<QString, std::optional<SmetInfo>> smet;
    auto structure = [&](const QString &acc) {
        auto it = smet.find(acc);
        if (it == smet.end())
            it = smet.insert(acc, mDb.Smet(acc));
        return *it;
    };
    for (int r = 1; r <= kGridRows; ++r) {
        const QString acc = mGrid.cell(r, 1).trimmed();
        if (acc.isEmpty())
            continue;
        const std::optional<SmetInfo> s = structure(acc);
        if (!s) {
            prompt().message(PromptIcon::Error, QString(), watch.told(UnknownAccountText(acc)));
            return false;
        }
        for (int n = 0; n < std::clamp(s->stru.anals, 0, 6); ++n)
            if (mGrid.cell(r, n + 2).trimmed().isEmpty()) {
                prompt().message(
                    PromptIcon::Error, QString(),
                    LevelNotFilledText(IsDebitRow(r), mDb.NomDefName(s->stru.anal[n]), acc, r));
                return false;
            }
    }
    // Each level cell converted, keeping the code it stands for.
    const bool toNames = options.kodSort;
    // One place more than there are rows, so that grid rows, which count from 1, can be used as
    // the index. Place 0 stays unused.
    std::vector<std::array<AnalCell, 6>> cells(kGridRows + 1);
    for (int r = 1; r <= kGridRows; ++r) {
        const QString acc = mGrid.cell(r, 1).trimmed();
        if (acc.isEmpty())
            continue;
        // The first pass returned for every account that was not found, so the value is present
        // here.
        const std::optional<SmetInfo> s = structure(acc);
        for (int n = 0; n < std::clamp(s->stru.anals, 0, 6); ++n) {
            const int nom = s->stru.anal[n];
            const AnalCell cell{mGrid.cell(r, n + 2).left(40), mGrid.code(r, n + 2)};
            cells[r][n] = FreeTextNom(nom)
                              ? cell
                              : ConvertCell(
                                    cell, toNames,
                                    [&](const QString &code) { return NomName(nom, code.trimmed()); },
                                    [&](const QString &name) {
                                        // No kept code is passed, so the name alone is resolved. A
                                        // name shared by several items may open the chooser during
                                        // this pass, while the grid is still unchanged; a
                                        // cancelled choice gives an empty code to ConvertCell.
                                        return CellCodeOfName(mDb, mChoosers, nom,
                                                              mDb.NomDefName(nom), name, QString())
                                            .value_or(QString());
                                    });
        }
    }
    options.kodSort = !options.kodSort;
    header.kodSort = options.kodSort;
    // All six level cells are written in every row, so cells outside the account's levels, and
    // those of rows without an account, become empty.
    for (int r = 1; r <= kGridRows; ++r)
        for (int n = 0; n < 6; ++n) {
            mGrid.setCell(r, n + 2, cells[r][n].text);
            mGrid.setCode(r, n + 2, cells[r][n].code);
        }
    if (WorkTablesOk) {
        mWork->SaveAllMain(header);
        mWork->SaveAllWork(mGrid);
    }
    Hints();
    return true;
}

// The digit at the start of each text is its position in FixedFields. SetFixedFields reads only
// that digit, so the numbers must match the order in which ClearAllFields tests the flags.
const QStringList &TEntryDoc::FixItems()
{
    static const QStringList items{QStringLiteral("1-тип на документа"),
                                   QStringLiteral("2-дата на документ"),
                                   QStringLiteral("3-дата на осчетоводяване"),
                                   QStringLiteral("4-архив"),
                                   QStringLiteral("5-описание на документа")};
    return items;
}

// Builds the five flags anew from the chosen items, so an item not in the list is no longer fixed.
// The item that starts with 3 sets the third flag and gives "00100". A text without a digit from 1
// to 5 at its start is ignored, and the result keeps the five characters ClearAllFields needs.
void TEntryDoc::SetFixedFields(const QStringList &fixedItems)
{
    QString f = QStringLiteral("00000");
    for (const QString &item : fixedItems) {
        const int n = item.left(1).toInt();
        if (n >= 1 && n <= 5)
            f[n - 1] = QLatin1Char('1');
    }
    FixedFields = f;
}

void TEntryDoc::ApplyCompound(const QList<CompoundLine> &lines, bool mainIsCredit)
{
    const int start = FirstFreeRow([this](int r) { return mGrid.cell(r, 1); });
    // A full grid makes FirstFreeRow return 0. The start is then set one past the last row, so
    // that 0 is not taken for a row number.
    CompoundTransfer t = TransferCompound(start == 0 ? kGridRows + 1 : start, lines, mainIsCredit);
    for (const TransferredRow &tr : t.rows) {
        QStringList cells{tr.line.account};
        for (const QString &l : tr.line.levels)
            cells << l;
        cells << tr.line.amount << QString();
        mGrid.setRowCells(tr.row, cells);
        for (int n = 0; n < 6; ++n)
            mGrid.setCode(tr.row, n + 2, tr.line.codes[n]);
        // The level count is set from the account because the rows are written directly, without
        // passing through SetSmetStru.
        if (std::optional<SmetInfo> s = mDb.Smet(tr.line.account))
            mGrid.setRowLevels(tr.row, s->stru.anals);
        if (WorkTablesOk)
            mWork->SaveWork(mGrid, tr.row);
    }
    if (t.stopped)
        prompt().message(PromptIcon::Warning, QString(), QString::fromUtf8(kGridFull));
    // The total is worked out once, after all rows are in.
    BtnReCalcClick();
    curRow = 1;
    curCol = 1;
}

// Finds the partner of the document. A given stock partner is used first, unless vatKept is set,
// and its VAT number is filled in by PartnerVatNumber. If that code is not found, the remembered
// StockPartnerCode is cleared and the search goes on through the accounts in the grid.
std::optional<Partner> TEntryDoc::GetDostavCode(const QString &stockPartnerCode, bool vatKept)
{
    if (!stockPartnerCode.isEmpty() && !vatKept) {
        if (std::optional<Partner> p = mDb.Kontr(true, stockPartnerCode)) {
            p->danNomer = PartnerVatNumber(*p);
            return p;
        }
        StockPartnerCode.clear();
    }
    return FindPartner(
        mGrid.allRows(), options.kodSort,
        [this](const QString &acc) -> std::optional<reg::AccountStru> {
            if (std::optional<SmetInfo> s = mDb.Smet(acc))
                return s->stru;
            return std::nullopt;
        },
        [this](bool byCode, const QString &v) { return mDb.Kontr(byCode, v); });
}

// Opens the form on a stored document for another feature. Tag 2 makes FormActivate use the
// hand-over tables, so it must be set before show. The result is read as soon as show returns, so
// show has to wait until the form is closed. With key 0 nothing is shown, but LoadDocKey and
// DocChanged have been reset.
bool EditStoredDocument(TEntryDoc &doc, int workYear, int month, int key,
                        const std::function<void()> &show)
{
    doc.LoadYear = workYear;
    doc.LoadMonth = month;
    doc.LoadDocKey = key;
    doc.DocChanged = false;
    if (key == 0)
        return false;
    doc.Tag = 2;
    show();
    doc.Tag = 0;
    return doc.DocChanged;
}

// Returns a reference, so the user interface can install its handler by assigning to the result.
// There is one handler for all forms, and it is empty until assigned.
std::function<int(const QString &)> &CloseAnswer()
{
    static std::function<int(const QString &)> fn;
    return fn;
}

} // namespace mirt::entry
