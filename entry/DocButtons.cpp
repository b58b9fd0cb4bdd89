/*
 * Carries out the button and edit actions of document entry on a TEntryDoc: choosing, starting and
 * copying documents, editing posting rows, copying quantity lines between rows and filling the
 * print tables. The grid holds accounts and amounts, while material and currency lines sit in work
 * tables under their row number, AnalKey. CopyMat and CopyVal write to mDoc.curRow, which must be
 * set first; they change the table, then the row's amount, the saved rows and the total. They are
 * reached through the hook that the constructor installs and through ESmetKontClick.
 */
#include "DocButtons.h"

#include "Database.h"
#include "DocLoad.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::entry {

namespace {
// These texts are shown to the user and also compared as the document's state, so rewording one
// affects each place that tests statusLbl.
const QString kNew = QStringLiteral("НОВ!");
const QString kSaved = QStringLiteral("ЗАПИСАН!");
const QString kDeleted = QStringLiteral("ИЗТРИТ!");

QString LeaveQuestion(bool select)
{
    return (select ? QStringLiteral("Преди да изберете друг документ")
                   : QStringLiteral("Преди да преминете към нов документ")) +
           QStringLiteral(" трябва да запишете текущия в базата данни, в противен случай текущо "
                          "въведените данни ще бъдат загубени. ЖЕЛАЕТЕ ЛИ да запишете текущия "
                          "документ в базата данни ?") +
           "\r" + QStringLiteral("Моля изберете едно от възможните действия:") + "\r" +
           QStringLiteral("\"Yes\"    - запис на документа;") + "\r" +
           QStringLiteral("\"No\"     - отказ от запис;") + "\r" +
           QStringLiteral("\"Cancel\" - отказ от операцията.");
}

void WriteError(const QString &error, const QString &what)
{
    // The closing sentence is appended directly to the caller's text, which therefore has to end
    // with a blank.
    prompt().beep();
    prompt().message(PromptIcon::Error, QString(),
                     QStringLiteral("Грешка ") + error + "\r" + what +
                         QStringLiteral("Обработката се прекъсва."));
}
} // namespace

PrintHeading HeadingOf(const QString &type, const QString &numb, const QString &date,
                       const QString &accDate, const QString &arc, const QString &arcN,
                       const QString &opis)
{
    return {QStringLiteral("Тип документ: ") + type, QStringLiteral("Номер: ") + numb,
            QStringLiteral("Дата: ") + date, QStringLiteral("Осчетоводен: ") + accDate,
            QStringLiteral("Архив: ") + arc, QStringLiteral("Арх.No: ") + arcN,
            QStringLiteral("Описание: ") + opis};
}

PrintHeading HeadingOf(const WorkHeader &h)
{
    return HeadingOf(h.tip, h.numb, h.docDate, h.accDate, h.arc, h.arcN, h.opis);
}

// Raises the trailing digits by one and keeps what stands before them: "A-099" and "A-99" both
// give "A-100". Text without trailing digits gets a 1 appended, so a blank number becomes "1".
QString NextDocNumber(const QString &numb)
{
    const QString t = numb.trimmed();
    int i = int(t.size());
    while (i > 0 && t.at(i - 1).isDigit())
        --i;
    const QString digits = t.mid(i);
    if (digits.isEmpty())
        return t + '1';
    // Counted as text so that long numbers never overflow and the width stays.
    QString next = digits;
    int k = int(next.size()) - 1;
    // Each 9 turns into 0 and carries to the left; the first other digit is raised and ends the
    // loop. If k drops below zero, all the digits were 9 and a 1 has to go in front.
    while (k >= 0) {
        if (next[k] == '9') {
            next[k] = '0';
            --k;
        } else {
            next[k] = QChar(next[k].unicode() + 1);
            break;
        }
    }
    if (k < 0)
        next.prepend('1');
    return t.left(i) + next;
}

QString TDocButtons::Amount(double v) const
{
    return mirt::Trim(mirt::RealToStr(20, mDoc.params.totalDec, true, v));
}

void TDocButtons::RecalcTotal() { mDoc.BtnReCalcClick(); }

// True lets the caller replace the shown document. The question appears only when saving is
// allowed and would matter: the month is open, the document may be corrected, the header is
// complete and something differs from the stored state.
bool TDocButtons::LeaveGuard(bool select)
{
    const EntryParams &p = mDoc.params;
    // With the month lock on, only months after sysExCheckMes are open: a value of 3 closes March
    // and leaves April open.
    const bool monthOpen = !p.sysMesLock || p.sysExCheckMes < mDoc.DocMonth;
    const bool mayCorrect = !p.sysDocLock || mDoc.statusLbl == kNew;
    if (!monthOpen || !mayCorrect || (select && mDoc.statusLbl == kDeleted) ||
        !mDoc.HeaderComplete() || mDoc.StoredUnchanged())
        return true;
    prompt().beep();
    // 1 saves, 2 stays with the document, and another answer goes on without saving. With no
    // callback to ask through, 2 is assumed, so input is not discarded unasked.
    const int answer = AskYesNoCancel ? AskYesNoCancel(LeaveQuestion(select)) : 2;
    if (answer == 2)
        return false;
    if (answer == 1 && mDoc.saveDocument)
        mDoc.saveDocument();
    return true;
}

void TDocButtons::BtnSelectClick()
{
    if (mDoc.header.month.trimmed().isEmpty()) {
        prompt().beep();
        prompt().message(PromptIcon::Information, QString(),
                         QStringLiteral("Моля изберете месец за обработка."));
        mDoc.focus = Focus::Month;
        return;
    }
    if (!LeaveGuard(true))
        return;
    // The shown document by the key the form holds (two documents may share a header).
    const int preselect = mDoc.statusLbl == kSaved ? mDoc.StoredDocKey : 0;
    bool deleted = false;
    // A key of 0 or less means that nothing was chosen, and the shown document stays.
    const int key = ShowPicker ? ShowPicker(preselect, mDoc.options.sortDocDef, &deleted) : 0;
    if (key <= 0)
        return;
    // A Load callback, when set, takes the place of LoadDoc. Keys and status change only after a
    // successful load.
    const bool ok = Load ? Load(key, deleted) : LoadDoc(mDoc, key, deleted);
    if (!ok)
        return;
    // One key is set and the other zeroed, so the document counts either as stored or as deleted,
    // not as both.
    if (deleted) {
        mDoc.DeletedDocKey = key;
        mDoc.StoredDocKey = 0;
        mDoc.statusLbl = kDeleted;
    } else {
        mDoc.StoredDocKey = key;
        mDoc.StoredType = mDoc.header.tip;
        mDoc.DeletedDocKey = 0;
        mDoc.statusLbl = kSaved;
    }
    // With the document lock on, a loaded document can be neither saved nor deleted; BtnNewClick
    // and BtnDocPasteClick switch saving on again.
    if (mDoc.params.sysDocLock)
        mDoc.controls.save = mDoc.controls.del = false;
}

// False means that the user chose to stay, and nothing has been cleared.
bool TDocButtons::BtnNewClick()
{
    if (!LeaveGuard(false))
        return false;
    mDoc.ClearAllFields();
    mDoc.statusLbl = kNew;
    mDoc.StoredDocKey = 0;
    mDoc.DeletedDocKey = 0;
    mDoc.controls.save = true;
    mDoc.focus = Focus::Type;
    if (ResetDocInput)
        ResetDocInput();
    return true;
}

// Uses the last saved document as the pattern for a new one: loads it, gives it the next document
// and archive numbers and marks it as new. The stored key is zeroed, so the copy no longer refers
// to the original.
void TDocButtons::BtnDocPasteClick()
{
    if (mDoc.LastSavedDocKey > 0) {
        if (Load ? Load(mDoc.LastSavedDocKey, false) : LoadDoc(mDoc, mDoc.LastSavedDocKey, false))
            mDoc.statusLbl = kSaved;
    }
    if (mDoc.WorkTablesOk) {
        // The header comes from the work tables, so the copy also works when nothing was saved
        // before and the load above was skipped.
        if (std::optional<WorkHeader> h = mDoc.work().LoadMain()) {
            mDoc.header = *h;
            QString n = NextDocNumber(h->numb);
            // These types carry numbers of at least ten places: 124 becomes 0000000124. A longer
            // number stays whole, because rightJustified does not truncate unless asked to.
            if (Roles(h->tip).padded || h->tip.startsWith(QStringLiteral("ДДС")))
                n = n.rightJustified(10, '0');
            mDoc.header.numb = n;
            bool ok = false;
            // An archive number that is blank or not numeric counts as 0, so the copy gets 1.
            const qlonglong arcN = h->arcN.trimmed().toLongLong(&ok);
            mDoc.header.arcN = QString::number((ok ? arcN : 0) + 1);
            mDoc.work().SaveAllMain(mDoc.header);
            mDoc.work().LoadWork(mDoc.grid());
        }
    }
    mDoc.statusLbl = kNew;
    mDoc.StoredDocKey = 0;
    mDoc.StockPartnerCode.clear();
    mDoc.controls.save = true;
    if (ResetDocInput)
        ResetDocInput();
}

void TDocButtons::ESmetDelClick()
{
    const int r = mDoc.curRow;
    PostingGrid &g = mDoc.grid();
    // Has to be read before the cells are cleared, because the kind alone tells which table holds
    // the row's lines.
    const QString kind = g.cell(r, kKindCol).trimmed();
    if (!kind.isEmpty()) {
        const QString table =
            kind == KindLabel(1) ? mDoc.work().tables().val : mDoc.work().tables().mat;
        QSqlQuery q(mDoc.work().db());
        q.prepare(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE AnalKey=?"));
        q.addBindValue(r);
        q.exec();
    }
    for (int c = 1; c <= kKindCol; ++c)
        g.setCell(r, c, QString());
    g.setRowLevels(r, 0);
    if (mDoc.WorkTablesOk)
        mDoc.work().SaveWork(g, r);
    // Clearing a debit row leaves the total alone; GridSmetSetEditText makes the same distinction.
    if (!IsDebitRow(r))
        RecalcTotal();
}

void TDocButtons::EditDocDateChange(const QString &text)
{
    // The text is read as dd.MM.yyyy: in "15.04.2024" the month starts at offset 3 and the year at
    // 6. The accounting date follows only if both match the period being worked on. A half-typed
    // date does not match, yet it is still stored in the header below.
    if (text.mid(3, 2).toInt() == mDoc.DocMonth && text.mid(6, 4).toInt() == mDoc.params.workYear)
        mDoc.AccDateChanged(text);
    mDoc.SetHeaderField(MainField::DocDate, text);
}

void TDocButtons::GridSmetSetEditText(int col, int row)
{
    PostingGrid &g = mDoc.grid();
    // A row without an account is neither checked nor saved.
    if (!mDoc.WorkTablesOk || g.cell(row, 1).trimmed().isEmpty())
        return;
    mDoc.curRow = row;
    mDoc.curCol = col;
    // Columns 2 to 7 hold the analytical levels. With kodSort off, the text typed there must be
    // found in the level's nomenclature, unless that one takes free text; blank cells pass.
    if (col >= 2 && col <= 7 && !mDoc.options.kodSort && mDoc.IsLevelCol(col)) {
        const int nom = mDoc.LevelNom(col);
        const QString text = g.cell(row, col).trimmed();
        if (!text.isEmpty() && !FreeTextNom(nom) && mDoc.NomCode(nom, text).isEmpty()) {
            prompt().message(PromptIcon::Warning, QString(),
                             QStringLiteral("Въведеното име не е намерено в номенклатура ") +
                                 QString::number(nom) + '-' + mDoc.db().NomDefName(nom) +
                                 QStringLiteral(". Моля изберете коректен елемент."));
            // Emptied before the help opens and before SaveWork below, so the unknown name does
            // not reach the work table.
            g.setCell(row, col, QString());
            mDoc.HelpActivate(col, row);
        }
    }
    mDoc.work().SaveWork(g, row);
    if (col == kAmountCol && !IsDebitRow(row)) {
        mDoc.TotalChanged(mirt::Trim(
            mirt::RealToStr(16, mDoc.params.totalDec, true, mDoc.DocumentTotal())));
        mDoc.AmountBeforeEdit = mirt::StrToReal(g.cell(row, kAmountCol));
    }
}

TDocButtons::TDocButtons(TEntryDoc &doc) : mDoc(doc)
{
    // A row without lines copies none: its copy would only delete the lines of the other.
    mDoc.copyQuantLines = [this](int oldRow) {
        // The kind of the current row, not that of the source, decides which table is searched and
        // copied.
        const bool currency = mDoc.grid().cell(mDoc.curRow, kKindCol) == KindLabel(1);
        if (!HasLines(oldRow, currency))
            return;
        if (currency)
            CopyVal(oldRow);
        else
            CopyMat(oldRow);
    };
}

// A query that fails counts as a row without lines.
bool TDocButtons::HasLines(int row, bool currency)
{
    QSqlQuery q(mDoc.work().db());
    q.prepare(QStringLiteral("SELECT 1 FROM ") +
              (currency ? mDoc.work().tables().val : mDoc.work().tables().mat) +
              QStringLiteral(" WHERE AnalKey=? LIMIT 1"));
    q.addBindValue(row);
    return q.exec() && q.next();
}

// The hook captured this object, so it must not stay in the document after the object is gone.
TDocButtons::~TDocButtons() { mDoc.copyQuantLines = nullptr; }

// Returns the row's analytical codes. If RowCodes reports failure, the user is warned about the
// first blank level, and the array is still returned as RowCodes left it, so callers go on working
// with it. An unknown account or a row without blank levels gives no warning.
std::array<QString, 6> TDocButtons::WriteOffCodes(int row, const QString &consequence)
{
    std::array<QString, 6> codes;
    if (mDoc.RowCodes(row, &codes, nullptr))
        return codes;
    const QString acc = mDoc.grid().cell(row, 1).trimmed();
    if (std::optional<SmetInfo> s = mDoc.db().Smet(acc))
        for (int n = 0; n < std::clamp(s->stru.anals, 0, 6); ++n)
            if (mDoc.grid().cell(row, n + 2).trimmed().isEmpty()) {
                prompt().beep();
                prompt().message(PromptIcon::Warning, QString(),
                                 QStringLiteral("Не е попълнено полето за аналичиност ") +
                                     mDoc.db().NomDefName(s->stru.anal[n]) +
                                     QStringLiteral(" в структурата на сметка ") + acc + ". " +
                                     consequence);
                break;
            }
    return codes;
}

// Reprices the row's material lines as an issue from stock. The price comes from QuantDb for the
// document's month, account, codes and material; the currency, discount, excise and VAT columns
// are reset.
void TDocButtons::WriteOffPrice(int row)
{
    const PostingGrid &g = mDoc.grid();
    const QString acc = g.cell(row, 1).trimmed();
    const int kind = KindOfLabel(g.cell(row, kKindCol));
    const int quantDec = QuantDecOfKind(kind), totalDec = mDoc.params.totalDec;
    const std::array<QString, 6> codes =
        WriteOffCodes(row, QStringLiteral("Цената за изписване не може да бъде определена."));
    const QString t = mDoc.work().tables().mat;
    QSqlDatabase w = mDoc.work().db();
    struct Line
    {
        qint64 wkey;
        QString mat;
        double quant, cena;
    };
    // All lines are read before the first update, because the same query object is then prepared
    // for the UPDATE.
    QList<Line> lines;
    QSqlQuery q(w);
    q.prepare(QStringLiteral("SELECT WKey, Mat, Quant, Cena FROM ") + t +
              QStringLiteral(" WHERE AnalKey=? ORDER BY WKey"));
    q.addBindValue(row);
    if (q.exec())
        while (q.next())
            lines.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(),
                          q.value(3).toDouble()});
    QuantDb stock(mDoc.db().database());
    q.prepare(QStringLiteral("UPDATE ") + t +
              QStringLiteral(" SET Val='', ValCena=0, ValSt=0, Kurs=0, Cena=?, LevaSt=?, DostSt=?, "
                             "DiscountProc=0, Discount=0, Akciz=0, DDSProc=0, DDS=0 WHERE WKey=?"));
    for (Line &l : lines) {
        double holdQuant = 0, holdValue = 0;
        const double price = stock.WriteOffPrice(mDoc.DocYear, mDoc.DocMonth, acc, codes, kind,
                                                 l.mat, &holdQuant, &holdValue);
        double levaSt;
        // If the line does not take exactly the held quantity, its value is price times quantity:
        // 3 at 2.50 gives 7.50, and a price of 0 keeps the line's own. If it does, the held value
        // is taken whole: 3 units worth 10.00 book 10.00, not 3 x 3.33 = 9.99.
        if (mirt::RealRound(quantDec, l.quant) != holdQuant) {
            if (price > 0)
                l.cena = price;
            levaSt = mirt::RealRound(totalDec, l.cena * l.quant);
        } else {
            // The last of a stock leaves no rounding remainder.
            levaSt = holdValue;
            l.cena = price;
        }
        // The order follows the question marks: Cena, LevaSt, DostSt, WKey. The same value goes to
        // both LevaSt and DostSt.
        for (const QVariant &v : {QVariant(l.cena), QVariant(levaSt), QVariant(levaSt),
                                  QVariant(l.wkey)})
            q.addBindValue(v);
        q.exec();
    }
}

// Brings the current row's material lines into line with those of oldRow, matching them by Mat:
// extra lines are deleted, missing ones inserted and differing ones updated. Lines present in both
// rows keep their record and its WKey. A credit row on an account starting with 3 is then repriced
// before the amount is summed.
void TDocButtons::CopyMat(int oldRow)
{
    const int r = mDoc.curRow;
    PostingGrid &g = mDoc.grid();
    const QString t = mDoc.work().tables().mat;
    QSqlDatabase w = mDoc.work().db();
    // Serves as SQL text and is also split at ", " for the UPDATE below, so the separator must
    // stay exactly that.
    const QString fields = QStringLiteral(
        "Mat, MatName, MatME, Quant, Val, ValCena, ValSt, Kurs, Cena, LevaSt, DostSt, "
        "DiscountProc, Discount, Akciz, DDSProc, DDS");
    {
        ProgressScope progress(QString(),
                               QStringLiteral("Автоматично попълване на свързани натури..."), 100);
        QSqlQuery q(w);
        // Lines of materials the source does not have go.
        q.prepare(QStringLiteral("DELETE FROM ") + t +
                  QStringLiteral(" WHERE AnalKey=? AND Mat NOT IN (SELECT Mat FROM ") + t +
                  QStringLiteral(" WHERE AnalKey=?)"));
        q.addBindValue(r);
        q.addBindValue(oldRow);
        q.exec();
        // New materials.
        q.prepare(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (AnalKey, ") + fields +
                  QStringLiteral(") SELECT ?, ") + fields + QStringLiteral(" FROM ") + t +
                  QStringLiteral(" WHERE AnalKey=? AND Mat NOT IN (SELECT Mat FROM ") + t +
                  QStringLiteral(" WHERE AnalKey=?) ORDER BY WKey"));
        q.addBindValue(r);
        q.addBindValue(oldRow);
        q.addBindValue(r);
        q.exec();
        // Changed quantities or values.
        QStringList sets;
        // mid(3) skips Mat, MatName and MatME, leaving 13 assignments. Each contains one
        // placeholder for the source row, which is why oldRow is bound once per assignment before
        // the two values of the WHERE clause.
        for (const QString &f : fields.split(QStringLiteral(", ")).mid(3))
            sets << f + QStringLiteral("=(SELECT s.") + f + QStringLiteral(" FROM ") + t +
                        QStringLiteral(" s WHERE s.AnalKey=? AND s.Mat=") + t +
                        QStringLiteral(".Mat ORDER BY s.WKey LIMIT 1)");
        // A difference in Quant or LevaSt decides whether a line is rewritten, and then all 13
        // columns are taken over. IS NOT also sees a null against a number as a difference, where
        // <> would yield null and miss it.
        q.prepare(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + sets.join(',') +
                  QStringLiteral(" WHERE AnalKey=? AND EXISTS (SELECT 1 FROM ") + t +
                  QStringLiteral(" s WHERE s.AnalKey=? AND s.Mat=") + t +
                  QStringLiteral(".Mat AND (s.Quant IS NOT ") + t +
                  QStringLiteral(".Quant OR s.LevaSt IS NOT ") + t + QStringLiteral(".LevaSt))"));
        for (int i = 0; i < sets.size(); ++i)
            q.addBindValue(oldRow);
        q.addBindValue(r);
        q.addBindValue(oldRow);
        q.exec();
        const bool stockCredit = !IsDebitRow(r) && g.cell(r, 1).trimmed().startsWith('3');
        if (stockCredit)
            WriteOffPrice(r);
        // The debit row above takes the credit row's priced lines back.
        if (stockCredit && oldRow == r - 1) {
            // Happens only when the source is the row directly above; a copy from farther away
            // leaves its source unchanged.
            q.prepare(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE AnalKey=?"));
            q.addBindValue(oldRow);
            q.exec();
            q.prepare(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (AnalKey, ") + fields +
                      QStringLiteral(") SELECT ?, ") + fields + QStringLiteral(" FROM ") + t +
                      QStringLiteral(" WHERE AnalKey=? ORDER BY WKey"));
            q.addBindValue(oldRow);
            q.addBindValue(r);
            q.exec();
        }
    }
    // The row's value.
    double value = 0;
    QSqlQuery s(w);
    s.prepare(QStringLiteral("SELECT LevaSt, Discount FROM ") + t + QStringLiteral(" WHERE AnalKey=?"));
    s.addBindValue(r);
    if (s.exec())
        while (s.next())
            value += s.value(0).toDouble() - s.value(1).toDouble();
    // Lines count net of their discount, and the sum is rounded once at the end rather than line
    // by line.
    g.setCell(r, kAmountCol, Amount(mirt::RealRound(mDoc.params.totalDec, value)));
    // A credit row hands its amount to the debit row above if both are of the same kind, so that
    // the pair shows one amount. That is why the row above is saved as well.
    if (!IsDebitRow(r) && g.cell(r, kKindCol) == g.cell(r - 1, kKindCol))
        g.setCell(r - 1, kAmountCol, g.cell(r, kAmountCol));
    if (mDoc.WorkTablesOk) {
        mDoc.work().SaveWork(g, r);
        if (!IsDebitRow(r))
            mDoc.work().SaveWork(g, r - 1);
    }
    RecalcTotal();
}

// Works out the write-off rate of a currency from the quantity and value that CurrVal reports for
// the account link. The day's fixing is looked up by document date only for method 2; the other
// methods get 0 in its place.
double TDocButtons::ValOtcSt(int linkKey, const QString &code)
{
    QuantDb cash(mDoc.db().database());
    double quant = 0, value = 0;
    cash.CurrVal(mDoc.DocYear, mDoc.DocMonth, linkKey, code, &quant, &value);
    const double fixing =
        SysValMetod == 2
            ? cash.ReturnVKurs(QDate::fromString(mDoc.header.docDate, QStringLiteral("dd.MM.yyyy")),
                               code)
            : 0;
    // The rate of a line typed into the currency sub-form, so that a copy matches it.
    return ValWriteOffRate(SysValMetod, mirt::RealRound(SysValDec, quant),
                           mirt::RealRound(mDoc.params.totalDec, value), fixing);
}

// Copies the currency lines of oldRow into the current row. They are first read into memory and,
// for a credit row on an account starting with 5, repriced; then they are written in one
// transaction, so a failed statement leaves the table as it was and the grid is not touched.
void TDocButtons::CopyVal(int oldRow)
{
    // The records are kept in memory: no scratch file is needed.
    const int r = mDoc.curRow;
    PostingGrid &g = mDoc.grid();
    const QString t = mDoc.work().tables().val;
    QSqlDatabase w = mDoc.work().db();
    const int totalDec = mDoc.params.totalDec;
    // A credit row of a cash account takes the currency out at its write-off rate.
    const bool cashCredit = !IsDebitRow(r) && g.cell(r, 1).trimmed().startsWith('5');
    // If the debit row above is of the same kind, it gets the repriced records too, so both sides
    // carry the same rate and amount.
    const bool debitToo = cashCredit && g.cell(r, kKindCol) == g.cell(r - 1, kKindCol);
    int linkKey = 0;
    QuantDb cash(mDoc.db().database());
    if (cashCredit)
        linkKey = cash.LinkKey(
            g.cell(r, 1).trimmed(),
            WriteOffCodes(r, QStringLiteral("Стойността за изписване не може да бъде определена.")));
    struct Record
    {
        int row;
        QString val, name;
        int me;
        double quant, kurs, suma, dostSt, bnbKurs;
    };
    QList<Record> records;
    double total = 0;
    QSqlQuery q(w);
    q.prepare(QStringLiteral("SELECT Val, ValName, ValME, Quant, Kurs, Suma, DostSt, BNBKurs FROM ") +
              t + QStringLiteral(" WHERE AnalKey=? ORDER BY WKey"));
    q.addBindValue(oldRow);
    if (q.exec())
        while (q.next()) {
            Record rec{r, q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                       q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble(),
                       q.value(6).toDouble(), q.value(7).toDouble()};
            if (cashCredit) {
                const QString code = NoBlanks(rec.val);
                // A rate of 0 leaves the copied one in place. The amount is then worked out anew:
                // 100 at 1.95 gives 195.00 for both Suma and DostSt.
                if (const double rate = ValOtcSt(linkKey, code); rate != 0)
                    rec.kurs = rate;
                rec.suma = rec.dostSt = mirt::RealRound(totalDec, rec.quant * rec.kurs);
                const std::optional<ValReg> v = cash.Val(code);
                rec.bnbKurs = v && v->bnb != 0 ? v->bnb : 0;
            }
            // Counted once per source line, even when the record is stored for both rows of the
            // pair.
            total += rec.suma;
            records << rec;
            if (debitToo) {
                rec.row = r - 1;
                records << rec;
            }
        }
    // Undoes the transaction and reports the error. It returns nothing, so the method can leave
    // with "return failed(...)" and skip the grid and total updates below.
    auto failed = [&](const QSqlQuery &query) {
        const QString error = query.lastError().text();
        w.rollback();
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Невъзможно копиране на валутата!. ДОС-грешка: ") + error);
    };
    w.transaction();
    q.prepare(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE AnalKey=?"));
    q.addBindValue(r);
    if (!q.exec())
        return failed(q);
    QSqlQuery upd(w), ins(w);
    // A line that the row already has for this currency is updated, otherwise one is inserted. The
    // current row has just been emptied, so the first record of a currency is inserted there; the
    // debit row was not emptied, and its existing lines are updated in place.
    upd.prepare(QStringLiteral("UPDATE ") + t +
                QStringLiteral(" SET Quant=?, Kurs=?, Suma=?, DostSt=?, BNBKurs=? WHERE WKey=(SELECT "
                               "WKey FROM ") +
                t + QStringLiteral(" WHERE AnalKey=? AND Val=? ORDER BY WKey LIMIT 1)"));
    ins.prepare(QStringLiteral("INSERT INTO ") + t +
                QStringLiteral(" (AnalKey, Val, ValName, ValME, Quant, Kurs, Suma, DostSt, BNBKurs) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Record &rec : records) {
        // After exec, addBindValue starts again at the first placeholder, so each pass has to bind
        // the full set in the order of the statement.
        for (const QVariant &v : {QVariant(rec.quant), QVariant(rec.kurs), QVariant(rec.suma),
                                  QVariant(rec.dostSt), QVariant(rec.bnbKurs), QVariant(rec.row),
                                  QVariant(rec.val)})
            upd.addBindValue(v);
        if (!upd.exec())
            return failed(upd);
        // No affected row means that the line does not exist yet and has to be inserted.
        if (upd.numRowsAffected() > 0)
            continue;
        for (const QVariant &v : {QVariant(rec.row), QVariant(rec.val), QVariant(rec.name),
                                  QVariant(rec.me), QVariant(rec.quant), QVariant(rec.kurs),
                                  QVariant(rec.suma), QVariant(rec.dostSt), QVariant(rec.bnbKurs)})
            ins.addBindValue(v);
        if (!ins.exec())
            return failed(ins);
    }
    if (!w.commit())
        return failed(q);
    g.setCell(r, kAmountCol, Amount(total));
    if (!IsDebitRow(r) && g.cell(r, kKindCol) == g.cell(r - 1, kKindCol))
        g.setCell(r - 1, kAmountCol, g.cell(r, kAmountCol));
    if (mDoc.WorkTablesOk) {
        mDoc.work().SaveWork(g, r);
        if (!IsDebitRow(r))
            mDoc.work().SaveWork(g, r - 1);
    }
    RecalcTotal();
}

// Fills in missing quantity lines across the grid. The first pass notes for each kind the first
// row that has lines; the second copies them into rows of that kind that have none. If row 2 has
// lines and row 6 of the same kind has none, row 6 takes them from row 2.
void TDocButtons::ESmetKontClick()
{
    PostingGrid &g = mDoc.grid();
    QHash<QString, int> source;
    for (int r = 1; r <= kGridRows; ++r) {
        const QString kind = g.cell(r, kKindCol).trimmed();
        if (g.cell(r, 1).trimmed().isEmpty() || kind.isEmpty() || source.contains(kind))
            continue;
        if (HasLines(r, kind == KindLabel(1)))
            source.insert(kind, r);
    }
    const int keep = mDoc.curRow;
    for (int r = 1; r <= kGridRows; ++r) {
        const QString kind = g.cell(r, kKindCol).trimmed();
        if (g.cell(r, 1).trimmed().isEmpty() || !source.contains(kind) || source[kind] == r)
            continue;
        const bool currency = kind == KindLabel(1);
        // Tested at the time of the copy, because copying into a credit row may already have
        // filled the debit row above it.
        if (HasLines(r, currency))
            continue;
        // The copy methods write to the current row, so it is moved to each target and put back
        // after the loop.
        mDoc.curRow = r;
        if (currency)
            CopyVal(source[kind]);
        else
            CopyMat(source[kind]);
    }
    mDoc.curRow = keep;
}

// Empties ESMET and ENAT and fills them again for printing. The first failure is reported and ends
// the work with false, which can leave the tables partly filled.
bool FillDocPrintTables(const QSqlDatabase &w, const QList<PrintSmetRow> &rows,
                        const QString &mat, const QString &val, int totalDec)
{
    QSqlQuery q(w);
    if (!q.exec(QStringLiteral("DELETE FROM ESMET"))) {
        WriteError(q.lastError().text(),
                   QStringLiteral("Неуспешно създаване на работен файл за печат - ESmet. "));
        return false;
    }
    q.prepare(QStringLiteral("INSERT INTO ESMET (AnalKey, Dt, Smetka, AnalName1, AnalName2, "
                             "AnalName3, AnalName4, AnalName5, AnalName6, Suma, Naturi) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const PrintSmetRow &r : rows) {
        // Values are bound by position, so this order must follow the column list: key, side,
        // account, the levels, then Suma and Naturi.
        QVariantList v{r.analKey, r.dt, r.smetka};
        for (const QString &a : r.anal)
            v << a;
        v << r.suma << r.naturi;
        for (int i = 0; i < v.size(); ++i)
            q.bindValue(i, v[i]);
        if (!q.exec()) {
            WriteError(q.lastError().text(),
                       QStringLiteral("Неуспешно създаване на работен файл за печат - ESmet. "));
            return false;
        }
    }
    if (!q.exec(QStringLiteral("DELETE FROM ENAT")) ||
        !q.exec(QStringLiteral("INSERT INTO ENAT (AnalKey, Mat, MatName, MatME, Quant, Val, "
                               "ValCena, ValSt, Kurs, Cena, LevaSt, DostSt, DiscountProc, "
                               "Discount, Akciz, DDSProc, DDS) SELECT AnalKey, Mat, MatName, "
                               "MatME, Quant, Val, ValCena, ValSt, Kurs, Cena, LevaSt, DostSt, "
                               "DiscountProc, Discount, Akciz, DDSProc, DDS FROM ") +
                mat + QStringLiteral(" ORDER BY WKey"))) {
        WriteError(q.lastError().text(),
                   QStringLiteral("Неуспешно прехвърляне на записите за натури в работен файл "
                                  "за печат - ENat. "));
        return false;
    }
    QSqlQuery v(w);
    QSqlQuery ins(w);
    // Currency lines share ENAT with the materials: the currency code goes to Mat, BNBKurs to
    // ValCena, Kurs to Cena and Suma to LevaSt. ValSt is BNBKurs times quantity, so 100 at 1.95
    // gives 195.00.
    ins.prepare(QStringLiteral("INSERT INTO ENAT (AnalKey, Mat, MatName, MatME, Quant, ValCena, "
                               "ValSt, Cena, LevaSt, Discount, Akciz, DDS) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"));
    bool ok = v.exec(QStringLiteral("SELECT AnalKey, Val, ValName, ValME, Quant, BNBKurs, Kurs, "
                                    "Suma FROM ") +
                     val + QStringLiteral(" ORDER BY WKey"));
    // ok carries the result of the SELECT into the loop and then that of each insert, so either
    // failure ends in the one error branch below.
    while (ok && v.next()) {
        const double quant = v.value(4).toDouble(), bnb = v.value(5).toDouble();
        const QVariantList x{v.value(0), v.value(1), v.value(2), v.value(3).toString(), quant,
                             bnb, mirt::RealRound(totalDec, bnb * quant),
                             v.value(6), v.value(7)};
        for (int i = 0; i < x.size(); ++i)
            ins.bindValue(i, x[i]);
        ok = ins.exec();
    }
    if (!ok) {
        // Either query may have failed; the insert's error is shown if it has one, otherwise that
        // of the SELECT.
        WriteError((ins.lastError().isValid() ? ins.lastError() : v.lastError()).text(),
                   QStringLiteral("Неуспешно прехвърляне на записите за валути в работен файл "
                                  "за печат - ENat. "));
        return false;
    }
    return true;
}

bool TDocButtons::FillDocPrint()
{
    PostingGrid &g = mDoc.grid();
    QList<PrintSmetRow> rows;
    // Rows go in pairs, the debit at odd r and the credit at r + 1. A pair lacking either account
    // is left out whole.
    for (int r = 1; r < kGridRows; r += 2) {
        if (g.cell(r, 1).trimmed().isEmpty() || g.cell(r + 1, 1).trimmed().isEmpty())
            continue;
        for (int row : {r, r + 1}) {
            PrintSmetRow p;
            p.analKey = row;
            p.dt = IsDebitRow(row) ? QStringLiteral("Дт") : QStringLiteral("Кт");
            p.smetka = g.cell(row, 1);
            for (int c = 2; c <= 7; ++c)
                p.anal[c - 2] = g.cell(row, c);
            const QString a = g.cell(row, kAmountCol).trimmed();
            // A blank amount is entered as 0 without being parsed.
            p.suma = a.isEmpty() ? 0.0 : mirt::StrToReal(a);
            rows << p;
        }
    }
    return FillDocPrintTables(mDoc.work().db(), rows, mDoc.work().tables().mat,
                              mDoc.work().tables().val, mDoc.params.totalDec);
}

// Writes one ECONT record for each pair with both accounts. Statia takes the number of the debit
// row, so it runs 1, 3, 5, and the amount is read from the credit row.
bool TDocButtons::FillContPrint()
{
    QSqlDatabase w = mDoc.work().db();
    PostingGrid &g = mDoc.grid();
    QSqlQuery q(w);
    bool ok = q.exec(QStringLiteral("DELETE FROM ECONT"));
    q.prepare(QStringLiteral("INSERT INTO ECONT (Statia, DtSmet, DtName, KtSmet, KtName, Suma) "
                             "VALUES (?, ?, ?, ?, ?, ?)"));
    // An account that is not found is printed with question marks for its name instead of stopping
    // the work.
    auto name = [this](const QString &smetka) {
        std::optional<SmetInfo> s = mDoc.db().Smet(smetka);
        return s ? s->name : QStringLiteral("??????");
    };
    // A failed DELETE keeps the loop from starting, and a failed insert ends it before the next
    // pair.
    for (int r = 1; ok && r < kGridRows; r += 2) {
        const QString dt = g.cell(r, 1).trimmed(), kt = g.cell(r + 1, 1).trimmed();
        if (dt.isEmpty() || kt.isEmpty())
            continue;
        const QVariantList v{r, dt, name(dt), kt, name(kt),
                             mirt::StrToReal(g.cell(r + 1, kAmountCol))};
        for (int i = 0; i < v.size(); ++i)
            q.bindValue(i, v[i]);
        ok = q.exec();
    }
    if (!ok) {
        WriteError(q.lastError().text(),
                   QStringLiteral("Неуспешно създаване на работен файл за печат - ECont. "));
        return false;
    }
    return true;
}

} // namespace mirt::entry
