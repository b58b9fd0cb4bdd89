// The outputs of the stock and currency result views without a screen: the columns a view
// shows (the work table's visible fields after the view widened them to their labels), the
// cells of a row with the calculated fields, the DOS report file of the single-grid views,
// the detailed turnover sheet and the inventory list, and their Excel sheets. Totals add the
// member rows only (the row kind is stored with each row).
#pragma once

#include "DosReport.h"
#include "MatData.h"
#include "Office.h"

namespace mirt::stock {

struct OutField
{
    int index = 0;
    QString name, label;
    int width = 0;
    bool numeric = false;
    int decimals = 2;
    bool blankTotal = false; // its DOS total cell stays blank
    bool blankExcel = false; // its Excel total cell stays blank
};

struct OutCell
{
    QString text;     // key and date fields
    Dec value;        // numeric fields
    bool empty = false; // a calculated field left empty
};

struct OutRow
{
    QList<OutCell> cells; // by field index
    bool detail = true;
    int rowKind = Member;
    Key5 key;
    QString valKey;
};

// Decimals of the views: the quantity decimals of the view (kind or SysValDec), SysTotalDec,
// SysValDec.
struct OutDecimals
{
    int quant = 3, total = 2, val = 2;
};

// FormActivate: every field narrower than its label + 1 is widened to it.
void WidenToLabels(FieldList &fields);

// The visible fields of WNAL (balance, turnover and inventory views) and of WRAZH (movement
// views) with their DOS formats.
QList<OutField> NalOutFields(const FieldList &fields, bool currency, const OutDecimals &d);
QList<OutField> RazhOutFields(const FieldList &fields, bool currency, const OutDecimals &d);
QList<OutField> NalDocOutFields(const FieldList &fields, const OutDecimals &d);
QList<OutField> RazhDocOutFields(const FieldList &fields, const OutDecimals &d);

// The cells of a WNAL row as NalOutRow gives them, after the five level keys.
namespace nal {
enum : int
{
    ME = 5,
    SALQ,
    SALS,
    PRIHQ,
    PRIHS,
    RAZHQ,
    RAZHS,
    ENDQ,
    SRCENA,
    ENDS,
    LASTDAY,
    MINZAP,
    RAZL,
    FIXING,
    VALRAZL
};
} // namespace nal
// The cells of a WNALDOC line as NalDocOutRow gives them, after the keys and the document's.
namespace naldoc {
enum : int
{
    TIP = 6,
    NOMER,
    DATA,
    ARC,
    ARCNUMB,
    DTSMET,
    KTSMET,
    DTQUANT,
    DTSUMA,
    KTQUANT,
    KTSUMA
};
} // namespace naldoc

OutRow NalOutRow(const NalRow &r, int valueDec);
OutRow RazhOutRow(const RazhRow &r, int valueDec);
OutRow NalDocOutRow(const NalDocLine &l);
OutRow RazhDocOutRow(const RazhDocLine &l);

// What a cell shows in the grid and the DOS file ("" for a zero number).
QString CellText(const OutField &f, const OutCell &c);

// The single-grid DOS file (balance, summary turnover and movement views).
TDosReport FamilyDos(const QString &caption, const QString &company, const QList<OutField> &cols,
                     const QList<OutRow> &rows);
// The detailed turnover sheet: balance rows with their document lines under them.
TDosReport DetailDos(const QString &caption, const QString &company, const QList<OutField> &cols,
                     const QList<OutField> &docCols, const QList<OutRow> &rows,
                     const QList<QList<OutRow>> &docs);
// The movements by documents: item rows with their documents under them (cells parted by
// blanks); reportNo 11 totals the item columns and leaves the report quantity blank in the
// document lines.
TDosReport RazhDetailDos(const QString &caption, const QString &company, QList<OutField> cols,
                         QList<OutField> docCols, const QList<OutRow> &rows,
                         const QList<QList<OutRow>> &docs, int reportNo);
// The inventory list with its hand-fill columns.
TDosReport InventoryDos(const QString &caption, const QString &company, const QList<OutField> &cols,
                        const QList<OutRow> &rows);

// The family's Excel sheet: A1 the user, B1 the caption, labels in row 2, data from row 3,
// "О Б Щ О" and the totals after them. Amounts and quantities are number cells with the
// column's decimals (numberDecimals >= 0: with those for every number, as the movement
// views show them), texts are text cells. Returns the total row.
int FamilySheet(office::Worksheet &sh, const QString &user, const QString &caption,
                const QList<OutField> &cols, const QList<OutRow> &rows, int numberDecimals = -1);
int InventorySheet(office::Worksheet &sh, const QString &user, const QString &caption,
                   const QList<OutField> &cols, const QList<OutRow> &rows);
// The detailed turnover sheet: the balance labels in row 2, the document labels in row 3
// (the accounts last), then each balance row in bold with its document lines under it.
int DetailSheet(office::Worksheet &sh, const QString &user, const QString &caption,
                const QList<OutField> &cols, const QList<OutField> &docCols, const QList<OutRow> &rows,
                const QList<QList<OutRow>> &docs);
// The movements by documents: the item's texts from column A, the documents' texts in B to F,
// the numbers of both from column G (the sales report leaves the report-quantity column of
// its documents empty).
int RazhDetailSheet(office::Worksheet &sh, const QString &user, const QString &caption,
                    const QList<OutField> &cols, const QList<OutField> &docCols, const QList<OutRow> &rows,
                    const QList<QList<OutRow>> &docs, int reportNo);

// The number format of a cell with `decimals` places.
QString ExcelNumberFormat(int decimals);

// The order of the document lines. h: the hidden leading fields of the document table (6 in
// WNALDOC, 7 in WRAZHDOC); entries of the sort dialog are "<number> <label>", the number
// counting the fields from the first after the hidden ones; number 0 (a blank entry) is the
// document key, the order in which the lines were written.
struct DocSort
{
    bool razh = false;
    int Hidden() const { return razh ? 7 : 6; }
    // The ORDER BY list of a field of the document table (fixed names), empty when it cannot
    // order the lines (a calculated field).
    QString Column(int fieldIndex) const;
    // The ORDER BY list of the dialog's right-hand entries, in their order.
    QString OrderBy(const QStringList &entries) const;
    // The dialog's right-hand list as it starts.
    QStringList Initial() const;
    // The sortable fields (the document's own text fields) as entries, with their labels.
    QStringList Entries(const FieldList &fields) const;
    QString Entry(const FieldList &fields, int fieldIndex) const;
};

} // namespace mirt::stock
