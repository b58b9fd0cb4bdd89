// The document-level buttons and grid actions of the entry form over TEntryDoc: choosing a
// stored document, a new one, the copy of the last saved one, deleting a posting row, posting
// quantities to rows of the same kind, copying a row's currency or stock lines onto another,
// and filling the print tables of the document's record and of its correspondences.
#pragma once

#include "EntryDoc.h"

#include <array>
#include <functional>

namespace mirt::entry {

// The seven heading labels of both prints.
struct PrintHeading
{
    QString type, numb, date, accDate, arc, arcN, opis;
};
PrintHeading HeadingOf(const WorkHeader &h);
PrintHeading HeadingOf(const QString &type, const QString &numb, const QString &date,
                       const QString &accDate, const QString &arc, const QString &arcN,
                       const QString &opis);

// One posting row of the record print (ESMET): its key for the lines, side, account, levels,
// amount and kind.
struct PrintSmetRow
{
    int analKey = 0;
    QString dt, smetka;
    std::array<QString, 6> anal;
    double suma = 0;
    QString naturi;
};
// ESMET from the rows and ENAT from every stock and currency line of the two work tables;
// false with the message shown at the first failing write.
bool FillDocPrintTables(const QSqlDatabase &work, const QList<PrintSmetRow> &rows,
                        const QString &matTable, const QString &valTable, int totalDec);

// The next number of a copied document: the trailing digits counted up by one in the same
// width (letters before them kept); a number without trailing digits gets "1" appended.
QString NextDocNumber(const QString &numb);

class TDocButtons
{
public:
    // Installs the quantity-line copies into the engine (F5, F6, paste, the posting's two rows).
    explicit TDocButtons(TEntryDoc &doc);
    ~TDocButtons();

    // Yes/No/Cancel of the leave question: 1 Yes, 0 No, 2 Cancel (Cancel without a box).
    std::function<int(const QString &)> AskYesNoCancel;
    // The picker shown modally: in the key to position on and the numeric-ordering option;
    // out the chosen key (0 none) and whether it is a deleted document.
    std::function<int(int preselect, bool numericSort, bool *deleted)> ShowPicker;
    // The load of a document (LoadDoc by default).
    std::function<bool(int key, bool deleted)> Load;
    // Resets kept input of the VAT dialog and the stock sub-form's partner (installed by the form).
    std::function<void()> ResetDocInput;

    // False when the question was cancelled.
    bool LeaveGuard(bool select);
    void BtnSelectClick();
    // False when the leave question was cancelled.
    bool BtnNewClick();
    void BtnDocPasteClick();
    void ESmetDelClick();
    void EditDocDateChange(const QString &text);
    // Column 8 and the rest of a cell edit: the row stored, the running total.
    void GridSmetSetEditText(int col, int row);
    // Copies of the lines of row `oldRow` onto the current row: on the credit row of a stock
    // account the stock lines are priced for write-off (and the debit row above, when it is the
    // source, takes them back), on the credit row of a cash account the currency lines take
    // the write-off rate (and the debit row of the same kind takes them too).
    void CopyMat(int oldRow);
    void CopyVal(int oldRow);
    // The write-off rate of a currency on an analytic account, by the currency write-off method.
    double ValOtcSt(int linkKey, const QString &code);
    void ESmetKontClick();

    // ESMET and ENAT for the record of the document; ECONT for the correspondences. False with
    // the message shown at the first failing write.
    bool FillDocPrint();
    bool FillContPrint();

private:
    // The analytic codes of a row for its write-off; an empty level of its structure is warned
    // about, ending in `consequence`, and the codes are still given.
    std::array<QString, 6> WriteOffCodes(int row, const QString &consequence);
    // Prices the stock lines of the credit row of a stock account at its holdings.
    void WriteOffPrice(int row);
    bool HasLines(int row, bool currency);
    QString Amount(double v) const;
    void RecalcTotal();
    TEntryDoc &mDoc;
};

} // namespace mirt::entry
