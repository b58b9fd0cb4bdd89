/*
 * Checks a batch document, writes it to the permanent database, and deletes it from there. Saving
 * runs in a fixed order: period locks, then the check that turns the posting lines into debit and
 * credit pairs, then the choice of which stored document is replaced, then the VAT record, and at
 * last the writer, which calls back to remove the replaced documents and to write the pairs. The
 * pairs pass from the check to the VAT proposal and the writer through a member, so neither may
 * run before a successful check. The batch header is updated after the write has succeeded, while
 * the check itself may already rewrite posting lines in the work tables.
 */
#include "EntrViewSave.h"

#include "Database.h"
#include "DocSave.h"
#include "DocWrite.h"
#include "MirtLibQt.h"
#include "PostingWrite.h"
#include "Prompt.h"
#include "RegDb.h"
#include "SysPar.h"

#include <algorithm>
#include <QSqlQuery>

#include <map>

namespace mirt::documents {

using entry::DateText;

namespace {

const char *const kCheckCaption = "МИРТ-УЗА проверка...";

// A document header as it stands in the DOC table, which can differ from the edited copy in the
// batch. The document date is kept both as a date and as text for the prompts.
struct StoredDoc
{
    int key = 0, month = 0;
    QString type, numb, date, arc, arcN, text;
    QDate docDate, accDate;
    double suma = 0, dds = 0;
};

// Returns nothing when the read cannot start, when the query fails and when the key is absent; the
// caller cannot tell these apart.
std::optional<StoredDoc> ReadStored(db::Database &d, int key)
{
    QSqlQuery q = d.query();
    if (!reg::EnsureRead(d) ||
        !d.exec(q,
                "SELECT DOC_KEY, DOC_MESEC, DOC_TYPE, DOC_NUMB, DOC_DATE, DOC_ARC, DOC_ARCN, "
                "DOC_TEXT, DOC_ACCDATE, DOC_SUMA, DOC_DDS FROM DOC WHERE DOC_KEY = ?",
                {key}) ||
        !q.next())
        return std::nullopt;
    StoredDoc s;
    // The positions follow the column list of the SELECT, so a change in one must be made in the
    // other.
    s.key = q.value(0).toInt();
    s.month = q.value(1).toInt();
    s.type = q.value(2).toString();
    s.numb = q.value(3).toString();
    s.docDate = q.value(4).toDate();
    s.date = DateText(s.docDate);
    s.arc = q.value(5).toString();
    s.arcN = q.value(6).toString();
    s.text = q.value(7).toString();
    s.accDate = q.value(8).toDate();
    s.suma = q.value(9).toDouble();
    s.dds = q.value(10).toDouble();
    return s;
}

// The header of a batch document as the save writes it.
entry::DocFields FieldsOf(const BatchDoc &d, double suma)
{
    // The order is positional: type, number, document date, archive, archive number, accounting
    // date, text, sum. The sum comes in separately because the save computes it from the pairs and
    // does not take it from the batch row.
    return {d.DocType, d.DocNumb, DateText(d.DocDate), d.DocArc, d.DocArcN,
            DateText(d.AccDate), d.DocText, suma};
}

} // namespace

// The engine, the procedures and the VAT record are held by reference and shared with the caller,
// so they must outlive this object.
TEntryViewSave::TEntryViewSave(TEntryViewDoc &view, entry::TDBProc &proc, entry::TDDSData &dds)
    : mView(view), mProc(proc), mDds(dds), mWatch(view.db().database())
{
}

// A refusal can be the result of a failed database read and not of the user's data. When the watch
// has seen a failure, the text goes through it and is shown as an error.
void TEntryViewSave::Info(const QString &text)
{
    if (mWatch.failed())
        prompt().message(PromptIcon::Error, QString(), mWatch.told(text));
    else
        prompt().message(PromptIcon::Information, QString(), text);
}

// ---- Check -------------------------------------------------------------------------------------

bool TEntryViewSave::ResolveCodes(const BatchLine &l, std::array<QString, 6> *codes, bool quiet)
{
    codes->fill(QString());
    // The account's structure is set up before the codes are looked up and before the level names
    // in the message are used. A refusal here gives no message of its own in this method.
    if (!mView.SetSmetStru(l.Smetka, true)) {
        if (!quiet) {
            focusLine = l.ContKey;
            focusCol = LcSmetka;
        }
        return false;
    }
    // Stays -1 when LineCodes fails without naming a level; then there is no level to report and
    // the method returns without a message.
    int level = -1;
    if (mView.LineCodes(l, codes, &level))
        return true;
    if (level < 0)
        return false;
    // Two cases share the message: the level was left blank, or its name was typed but is not in
    // the nomenclature of that level.
    Info(QStringLiteral("В счетоводната статия ") + QString::number(l.Statia) +
         QStringLiteral(" за ") + l.Dt + " " + l.Smetka +
         (l.AnalName[level].trimmed().isEmpty()
              ? QStringLiteral(" не e въведена аналитична сметка ") + mView.LevelNomName[level]
              : QStringLiteral(" въведената аналитична сметка ") + l.AnalName[level].trimmed() +
                    QStringLiteral(" липсва в номеклатура ") +
                    QString::number(mView.LevelNomCode[level]) + "-" + mView.LevelNomName[level]));
    // A quiet check reports the problem but does not ask for the cursor to be moved. The level
    // counts from 0, so level 2 points at the third level column.
    if (!quiet) {
        focusLine = l.ContKey;
        focusCol = LcAnal1 + level;
    }
    return false;
}

// Runs from cheap header checks to the posting lines and stops at the first refusal. On success
// mPairs holds what the save will write; after any refusal it is empty. A quiet run still shows
// messages and questions, but it has no progress display, sets no line focus and does not split
// compound statias.
bool TEntryViewSave::DocValidate(bool quiet)
{
    // Cleared first so that a refusal without a place of its own leaves no focus from an earlier
    // run, and no old pairs remain for a save. The watch restarts so that an earlier read failure
    // does not colour this run's messages.
    focusLine = 0;
    focusCol = LcStatia;
    focusField.clear();
    mPairs.clear();
    mWatch.restart();
    const std::optional<BatchDoc> cur = mView.CurrentDoc();
    if (!cur)
        return false;
    const BatchDoc &d = *cur;
    const int year = mView.DocYear;
    // Checked before the accounting date, which is compared with this month further down.
    if (d.NewMesec < 1 || d.NewMesec > 12) {
        Info(QStringLiteral("Невалиден месец. Допустими стойности от 1 до 12"));
        focusField = QStringLiteral("NewMesec");
        return false;
    }
    // The helper returns both the label for the message and the field name the editor should go
    // to.
    if (const std::optional<HeaderField> f = FirstEmptyHeaderField(d)) {
        Info(QStringLiteral("Непопълнено поле: ") + f->label);
        focusField = f->field;
        return false;
    }
    if (!mView.db().IsNomItem(2, d.DocType)) {
        Info(QStringLiteral("Документ: ") + d.DocType +
             QStringLiteral(" липсва в номенклатурата!") +
             entry::TypesInUseText(mView.db().NomCodes(2)));
        focusField = QStringLiteral("DocType");
        return false;
    }
    // Together with the year check below this places the accounting date inside the month being
    // posted: month 3 with an accounting date of 15.04 is refused.
    if (d.AccDate.month() != d.NewMesec) {
        Info(QStringLiteral("В датата за осчетоводяване на документа е посочен месец\rразличен от "
                            "месеца за обработка на документа!"));
        focusField = QStringLiteral("AccDate");
        return false;
    }
    // A document may come from another year, so this is a question and the user may go on. The
    // accounting date has no such choice and must lie in the working year.
    if (d.DocDate.year() != year &&
        !prompt().ask(PromptIcon::Warning, QString(),
                      QStringLiteral("ВНИМАНИЕ\rВ датата на документа е посоченa година\rразлична "
                                     "от текущия отчетен период: ") +
                          QString::number(d.DocDate.year()) + "!" + "\r" +
                          QStringLiteral("Желаете да продължите ?"),
                      true))
        return false;
    if (d.AccDate.year() != year) {
        Info(QStringLiteral(
                 "В датата за осчетоводяване на документа е посочена година\rразличена от "
                 "текущия отчетен период: ") +
             QString::number(d.AccDate.year()) + "!");
        focusField = QStringLiteral("AccDate");
        return false;
    }
    // Compares month numbers alone: a document of 28.02 accounted on 03.03 brings the question.
    // Declining ends the check with no field to focus.
    if (d.DocDate.month() != d.AccDate.month() &&
        !prompt().ask(
            PromptIcon::Question, QString(),
            QStringLiteral("Месецът в датата на документа и месецът от датата за "
                           "осчетоводяване на документа са рязлични!\rЩе продължите ли ?"),
            true))
        return false;
    // An empty line the grid appended past the last one is no posting.
    if (!mView.work().RemoveEmptyLines(d.WKey)) {
        Info(QStringLiteral("Грешка: ") + mView.work().lastError());
        return false;
    }
    // Read after the empty lines are gone, so that they neither form a statia nor count as a
    // missing side.
    const QList<BatchLine> lines = mView.work().Lines(d.WKey);
    // The current line may have been one of those just removed; the last remaining line takes its
    // place.
    if (!lines.isEmpty() && !mView.work().Line(mView.curLine))
        mView.curLine = lines.last().ContKey;
    if (lines.isEmpty()) {
        Info(QStringLiteral("Не са въведени счетоводни статии в документа"));
        return false;
    }

    // Owned by a pointer so that each early return below closes the progress display. It stays
    // null in a quiet run.
    std::unique_ptr<ProgressScope> progress;
    if (!quiet)
        progress = std::make_unique<ProgressScope>(QStringLiteral("ПРОВЕРКА НА ДОКУМЕНТА"),
                                                   QString(), int(lines.size()));
    const int dec = mView.params.totalDec;
    // Always returns false, so a check can show its message, set the focus and leave in one
    // statement.
    auto refuse = [&](const QString &text, const BatchLine &l, int col) {
        Info(text);
        if (!quiet) {
            focusLine = l.ContKey;
            focusCol = col;
        }
        return false;
    };
    // Statias in posting order.
    std::map<int, QList<BatchLine>> statias;
    // The map orders statias by number; within a statia the rows keep the order in which they were
    // read.
    for (const BatchLine &l : lines)
        statias[l.Statia] << l;
    QList<BatchPair> pairs;
    for (const auto &[statia, rows] : statias) {
        QList<BatchLine> dts, kts;
        // Sums are kept in whole units of the last decimal, so equality is exact: with 2 decimals
        // 0.10 and 0.20 add up to 30 units, with no binary remainder.
        qint64 dtSum = 0, ktSum = 0;
        for (const BatchLine &l : rows) {
            (l.debit() ? dts : kts) << l;
            (l.debit() ? dtSum : ktSum) += Units(l.Suma, dec);
        }
        const QString n = QString::number(statia);
        // One debit against many credits, many debits against one credit, and one against one are
        // accepted. With several on both sides there is no main row to pair the others with.
        if (dts.size() >= 2 && kts.size() >= 2)
            return refuse(QStringLiteral("Неправилна сложна счетоводна статия ") + n +
                              QStringLiteral(". Посочени е повече от една основна дебитна или "
                                             "кредитна сметка."),
                          rows.first(), LcStatia);
        if (dts.isEmpty() || kts.isEmpty())
            return refuse(QStringLiteral("Неправилна счетоводна статия ") + n +
                              QStringLiteral(". Липсва дебитна или кредитна сметка."),
                          rows.first(), LcStatia);
        // A compound statia has several rows on one side. Its main amount must be entered, because
        // it is the total the other rows are compared with.
        const bool compound = dts.size() > 1 || kts.size() > 1;
        if (compound && (dtSum == 0 || ktSum == 0))
            return refuse(QStringLiteral("За сложна счетоводна статия ") + n +
                              QStringLiteral(". Въвеждането на сумата по главната дебитна или "
                                             "кредитна сметка е задължително!"),
                          rows.first(), LcSuma);
        // A debit sum of 0 gets this far in a simple statia alone, as compound ones were refused
        // above. It means the amount was entered on the credit line, which supplies the pair's
        // amount below.
        if (dtSum != 0 && dtSum != ktSum)
            return refuse(
                QStringLiteral("В счетоводна статия ") + n +
                    QStringLiteral(" сумата на дебитните и кредитните сметки не са равни."),
                rows.first(), LcSuma);
        // One main row against each row of the other side: one pair per such row. The main
        // row's own quantity rows stay with its first pair.
        const bool mainDebit = dts.size() == 1;
        // In a one-to-one statia the debit counts as main and the single credit as the other side,
        // so the loop below makes exactly one pair.
        const QList<BatchLine> &others = mainDebit ? kts : dts;
        const BatchLine &main = mainDebit ? dts.first() : kts.first();
        for (int i = 0; i < others.size(); ++i) {
            BatchPair p;
            p.statia = statia;
            p.dt = mainDebit ? main : others[i];
            p.kt = mainDebit ? others[i] : main;
            // Debit 100 against credits 60 and 40 gives pairs of 60 and 40. In a simple statia the
            // credit line decides, which is why an empty debit amount passes.
            p.amount = compound ? others[i].Suma : kts.first().Suma;
            // A row that is not the main one appears in a single pair and carries its quantities
            // there. The main row appears in each pair, and without the index test its quantities
            // would be written once per pair.
            p.dtQuant = !p.dt.Naturi.isEmpty() && (!mainDebit || i == 0 || !compound);
            p.ktQuant = !p.kt.Naturi.isEmpty() && (mainDebit || i == 0 || !compound);
            pairs << p;
        }
    }
    // The rows of each pair: required fields, side, analytic codes and quantity rows.
    for (BatchPair &p : pairs) {
        // Side 0 is the debit and side 1 the credit; both pass the same checks.
        for (int side = 0; side < 2; ++side) {
            const BatchLine &l = side == 0 ? p.dt : p.kt;
            if (l.Smetka.trimmed().isEmpty())
                return refuse(QStringLiteral("Непопълнено поле: Сметка"), l, LcSmetka);
            // The codes found are stored in the pair, and WritePairs passes them on without
            // another lookup. ResolveCodes sets the focus itself.
            if (!ResolveCodes(l, side == 0 ? &p.dtCodes : &p.ktCodes, quiet))
                return false;
            // The pair does not carry this row's quantities, either because the row has none or
            // because they belong to the first pair.
            if (!(side == 0 ? p.dtQuant : p.ktQuant))
                continue;
            // The text in Naturi decides whether the currency or the quantity rows are read, and
            // later which wording an error gets.
            const bool currency = l.Naturi == entry::KindLabel(1);
            bool has = false;
            const double value = mView.work().QuantValue(l.ContKey, currency, dec, &has);
            // A value that comes to zero units at the working precision counts as not entered.
            if (!has || Units(value, dec) == 0)
                return refuse(QStringLiteral("В счетоводната статия ") + QString::number(l.Statia) +
                                  QStringLiteral(" за ") + l.Dt + " " + l.Smetka +
                                  (currency ? QStringLiteral(" не въведени данни за валутата.")
                                            : QStringLiteral(" не въведени данни за натурите.")),
                              l, LcNaturi);
        }
        if (!quiet)
            prompt().progressStep();
    }
    // Splitting writes to the work tables, so a quiet check leaves it out. After a split the pairs
    // built above describe lines that have since been renumbered, hence the new run. It ends
    // there, since the split statias are one-to-one and give nothing more to split.
    bool rewritten = false;
    if (!quiet && !MakeSimpleCont(d.WKey, &rewritten)) {
        Info(QStringLiteral("Грешка: ") + mView.work().lastError());
        return false;
    }
    // The pairs are taken again from what the work tables now hold.
    if (rewritten)
        return DocValidate(quiet);
    // Each statia opens with a debit line as it was entered (the grid shows debits first).
    for (const auto &[statia, rows] : statias) {
        // The lowest key marks the line entered first. The search needs at least one row, and a
        // map entry exists only where a line was added. MakeSimpleCont takes care to keep the
        // debit's key the lower one.
        const BatchLine &first = *std::min_element(
            rows.begin(), rows.end(),
            [](const BatchLine &a, const BatchLine &b) { return a.ContKey < b.ContKey; });
        if (!first.debit())
            return refuse(QStringLiteral("Първата сметка в счетоводната статия ") +
                              QString::number(statia) + QStringLiteral(" не е дебитна."),
                          first, LcDt);
    }
    // Assigned once everything has passed, so mPairs is never half checked.
    mPairs = pairs;
    return true;
}

// Splits each compound statia whose main row has no quantities into one-to-one statias and moves
// the later numbers up. Statia 1 with debit 100 against credits 60 and 40 becomes statia 1 for 60
// and statia 2 for 40, and the former statia 2 becomes 3. A main row with quantities keeps its
// statia whole. Sets changed when at least one statia was split.
bool TEntryViewSave::MakeSimpleCont(qint64 docWKey, bool *changed)
{
    *changed = false;
    BatchWork &w = mView.work();
    std::map<int, QList<BatchLine>> statias;
    for (const BatchLine &l : w.Lines(docWKey))
        statias[l.Statia] << l;
    // A first pass that only reads: when no statia qualifies, nothing is written and no
    // transaction is opened.
    bool any = false;
    for (const auto &[statia, rows] : statias) {
        int dts = 0;
        for (const BatchLine &l : rows)
            dts += l.debit() ? 1 : 0;
        const int kts = int(rows.size()) - dts;
        const bool compound = (dts == 1 && kts > 1) || (kts == 1 && dts > 1);
        // The main row is the debit when there is one debit, otherwise the credit; an empty Naturi
        // on it makes the statia fit for splitting.
        for (const BatchLine &l : rows)
            if (compound && l.Naturi.isEmpty() && (dts == 1 ? l.debit() : !l.debit()))
                any = true;
    }
    if (!any)
        return true;
    ProgressScope progress(QStringLiteral("ОСЧЕТОВОДЯВАНЕ..."), QString(), int(statias.size()));
    QSqlDatabase db = w.db();
    // Commit and rollback below happen only when the transaction was opened here; otherwise they
    // are left to whoever opened it.
    const bool own = db.transaction();
    bool ok = true;
    // How many statia numbers the splits have added so far. It works because the map is walked in
    // ascending order and the rows were read before the first write.
    int offset = 0;
    for (const auto &[statia, rows] : statias) {
        QList<BatchLine> dts, kts;
        for (const BatchLine &l : rows)
            (l.debit() ? dts : kts) << l;
        const bool mainDebit = dts.size() == 1 && kts.size() > 1;
        const bool compound = mainDebit || (kts.size() == 1 && dts.size() > 1);
        // value(0) gives a default line when a side is empty. Such a statia is not compound and
        // goes down the renumbering branch.
        const BatchLine main = mainDebit ? dts.value(0) : kts.value(0);
        if (!compound || !main.Naturi.isEmpty()) {
            // Taken by value, since the renumbering is made on a copy and the grouped rows are
            // constant.
            for (BatchLine l : rows) {
                l.Statia = statia + offset;
                ok = ok && w.PutLine(l);
            }
        } else {
            const QList<BatchLine> &others = mainDebit ? kts : dts;
            for (int i = 0; ok && i < others.size(); ++i) {
                BatchLine m = main;
                // The first pair reuses the main row's record. Later pairs need a record of their
                // own, and key 0 makes PutLine enter a new one.
                if (i > 0)
                    m.ContKey = 0;
                m.Statia = statia + offset + i;
                // The copy takes the amount of the row it faces, so both sides of the new statia
                // are equal.
                m.Suma = others[i].Suma;
                BatchLine o = others[i];
                o.Statia = m.Statia;
                // Here the existing keys already put the debit first: the other row is a debit
                // with an old key facing a newer credit copy, or both rows of the first pair keep
                // their keys. Changing the statia number is enough.
                if (!mainDebit || i == 0) {
                    ok = w.PutLine(o) && w.PutLine(m);
                    continue;
                }
                // A new debit copy goes before its credit line, which is entered anew after it
                // with its quantity rows.
                const qint64 old = o.ContKey;
                // The debit is put first and so gets the lower of the two new keys, which the
                // first-line check in DocValidate depends on. PutLine leaves the new key in the
                // line, where the statements below read it.
                o.ContKey = 0;
                ok = w.PutLine(m) && w.PutLine(o);
                for (const char *t : {kEDocMat, kEDocVal})
                    ok = ok && w.Run(QStringLiteral("UPDATE ") + QString::fromLatin1(t) +
                                         QStringLiteral(" SET AnalKey = ? WHERE AnalKey = ?"),
                                     {o.ContKey, old});
                // The old credit line goes after its quantity rows have been moved to the new key.
                // The statement is skipped when an earlier step failed.
                ok = ok && w.Run(QStringLiteral("DELETE FROM EDOCCONT WHERE ContKey = ?"), {old});
                // The user's current line was re-entered under another key, so the selection
                // follows it.
                if (mView.curLine == old)
                    mView.curLine = o.ContKey;
            }
            // Three facing rows turn one statia into three, so the numbers after it move by 2.
            offset += int(others.size()) - 1;
            *changed = true;
        }
        prompt().progressStep();
        if (!ok)
            break;
    }
    // A failed commit also makes the result false. After a rollback the lines keep their old
    // numbers.
    if (own)
        ok = ok ? db.commit() : (db.rollback(), false);
    // The counter of the last statia number is raised and never lowered: a last statia 3 with 2
    // numbers added gives 5.
    mView.CurStatia = std::max(mView.CurStatia, statias.empty() ? 0 : statias.rbegin()->first + offset);
    return ok;
}

// ---- Save ---------------------------------------------------------------------------------------

bool TEntryViewSave::PeriodLocked(const BatchDoc &d, const QString &lastSentence)
{
    // True means refused, with the message already shown. The caller passes the closing sentence
    // that names the refused operation.
    const entry::EntryParams &p = mView.params;
    if (!p.sysMesLock)
        return false;
    // The stored month is checked too: a copy or a move must not touch a locked month.
    const bool locked =
        p.sysExCheckMes >= d.NewMesec || (d.OldMesec > 0 && p.sysExCheckMes >= d.OldMesec);
    // With the lock set through month 3, a document stored in March cannot be moved to April,
    // although April is open. An old month of 0 is no stored month and is left out of the test.
    if (!locked)
        return false;
    prompt().message(PromptIcon::Warning, QString::fromUtf8(kCheckCaption),
                     QStringLiteral("Включена е забрана за добавяне, корекция и изтриване на "
                                    "документи за периода от януари до ") +
                         MonthString(p.sysExCheckMes) + "\r" + lastSentence);
    return true;
}

// Fills the shared VAT record, lets the user complete it, and returns false when the dialog does
// not accept it. The writer later takes the journal data from the same record, so nothing may
// reset it in between.
bool TEntryViewSave::RunDDSDialog(const BatchDoc &d, int foundKey)
{
    db::Database &db = mView.db().database();
    entry::TDDSData &s = mDds;
    s.WYear = mView.DocYear;
    s.WMonth = d.NewMesec;
    s.WDocKey = foundKey;
    // The partner and the header text are only starting values; a stored journal entry read below
    // replaces them.
    entry::TakePartner(s, mView.GetDostavCode());
    // The record is shared between saves, so the deal and the amounts of the previous document
    // have to be cleared.
    s.Sdelka = 0;
    s.Suma = s.DDS = 0;
    s.Predmet = d.DocText;
    bool stored = false;
    // A replaced document may already have a journal entry. It is shown again as it was recorded,
    // so that a correction of the postings does not lose it.
    if (foundKey > 0) {
        QSqlQuery q = db.query();
        if (db.exec(q,
                    "SELECT DNEV_SDELKA, DNEV_BULSTAT, DNEV_DANNUMB, DNEV_NAME, DNEV_PREDMET, "
                    "DNEV_SUMA, DNEV_DDS, DNEV_AKCIZ FROM DNEV WHERE DNEV_DOCKEY = ?",
                    {foundKey}) &&
            q.next()) {
            stored = true;
            s.Sdelka = q.value(0).toInt();
            s.Bulstat = q.value(1).toString();
            s.DanNomer = q.value(2).toString();
            s.KontName = q.value(3).toString();
            s.Predmet = q.value(4).toString();
            s.Suma = q.value(5).toDouble();
            s.DDS = q.value(6).toDouble();
            s.Akciz = q.value(7).toDouble();
        }
    }
    // The deal is proposed from the accounts and amounts of the checked pairs, which is why
    // DocValidate must have succeeded before this call.
    QList<entry::PairAmount> amounts;
    for (const BatchPair &bp : mPairs)
        amounts << entry::PairAmount{bp.dt.Smetka, bp.kt.Smetka, bp.amount};
    const entry::DealProposal prop = entry::ProposeDocDeal(
        amounts, d.DocType,
        {mView.VATPurchaseAcc, mView.VATSalesAcc, mView.SupplierAcc, mView.ClientAcc});
    // The proposal fills the record only when no entry is stored; otherwise the recorded deal
    // would be overwritten. The dialog receives the proposal in both cases.
    if (!stored)
        entry::TakeProposal(s, prop);
    else
        s.ChargeDeal = s.CreditDeal = 0;
    // The header goes in with a sum of 0, since the total is computed after the dialog.
    return entry::ShowVatRecord(s, ShowDDS, FieldsOf(d, 0), prop, mView.params.totalDec,
                                mView.options.kodSort, PromptIcon::Warning);
}

// Finds the key of a document in the archive of deleted ones; 0 means that it was not found.
int TEntryViewSave::ArchiveKey(const BatchDoc &d)
{
    // A document opened from the archive carries the archive's key already.
    if (d.DocKey >= 1)
        return d.DocKey;
    db::Database &db = mView.db().database();
    QSqlQuery q = db.query();
    // A document deleted during this session has lost its key, so it is looked up by month, type,
    // number, date and archive. The header must therefore still match what was archived. The first
    // match is taken.
    if (db.exec(
            q,
            "SELECT DOC_KEY FROM DOCD WHERE DOC_YEAR=? AND DOC_MESEC=? AND DOC_STATUS=0 "
            "AND DOC_TYPE=? AND DOC_NUMB=? AND DOC_DATE=? AND DOC_ARC=? AND DOC_ARCN=?",
            {mView.DocYear, d.OldMesec, d.DocType, d.DocNumb, d.DocDate, d.DocArc, d.DocArcN}) &&
        q.next())
        return q.value(0).toInt();
    return 0;
}

// Called back by the writer once the document key is known. Stops at the first pair that fails,
// tells the user which statia it was, and returns false to the writer.
bool TEntryViewSave::WritePairs(entry::TPostingWriter &w, const entry::PostingHeader &h,
                                int docKey)
{
    for (const BatchPair &p : mPairs) {
        // An empty quantity kind says that this pair carries no quantities for that side. The line
        // key goes along so that the writer can find the quantity rows in the work tables.
        const entry::PostingSide dt{p.dt.Smetka, p.dtCodes, p.dtQuant ? p.dt.Naturi : QString(),
                                    int(p.dt.ContKey)};
        const entry::PostingSide kt{p.kt.Smetka, p.ktCodes, p.ktQuant ? p.kt.Naturi : QString(),
                                    int(p.kt.ContKey)};
        if (w.WritePair(h, docKey, p.statia, dt, kt, p.amount))
            continue;
        prompt().beep();
        const QString st = QString::number(p.statia);
        // The step that failed selects the message. The link error names both accounts, because
        // the analytic split depends on the pair.
        switch (w.failedStep) {
        case entry::TPostingWriter::Step::Link:
            prompt().message(PromptIcon::Warning, QString(),
                             QStringLiteral("Грешка ") + w.error +
                                 QStringLiteral(" при определяне на аналитичност от LINK\rза дт "
                                                "сметка: ") +
                                 p.dt.Smetka + QStringLiteral(" и кт сметка: ") + p.kt.Smetka +
                                 QStringLiteral("\rОбработката се прекратява."));
            break;
        case entry::TPostingWriter::Step::Cont:
            prompt().message(
                PromptIcon::Error, QString(),
                QStringLiteral("Грешка ") + w.error +
                    QStringLiteral("\rНеуспешен запис на контировките от документа\rза "
                                   "статия от ред: ") +
                    st + QStringLiteral("\rОбработката се прекратява."));
            break;
        default: {
            // What remains are failures of the quantity rows. The failed side is picked first, as
            // its kind decides between the currency and the quantity wording.
            const BatchLine &l = w.failedDebit ? p.dt : p.kt;
            prompt().message(
                PromptIcon::Error, QString(),
                l.Naturi == entry::KindLabel(1)
                    ? QStringLiteral("Грешка ") + w.error +
                          QStringLiteral(
                              "\rНеуспешен запис на валутата от документа\rза статия: ") +
                          st + QStringLiteral("\rОбработката се прекратява.")
                    : QStringLiteral("Грешка ") + w.error +
                          QStringLiteral(
                              "\rНеуспешен запис на натурите от документа.\rза статия от "
                              "ред: ") +
                          st + QStringLiteral("\rОбработката се прекратява."));
        }
        }
        return false;
    }
    return true;
}

// Returns true once the document is in the database and its batch row says so. A false result
// means a refusal, a cancelled question or a failed write, and the batch header is then left as it
// was.
bool TEntryViewSave::BtnSaveDocClick()
{
    std::optional<BatchDoc> cur = mView.CurrentDoc();
    if (!cur)
        return false;
    BatchDoc d = *cur;
    // These totals are shared with the procedures object and would otherwise carry over from the
    // previous document.
    mProc.DnevSuma = mProc.DnevDDS = mProc.DnevAkciz = 0;
    mProc.DocDDS = 0;
    // The locks come before the check, because the check can rewrite lines in the work tables.
    if (PeriodLocked(d, QStringLiteral("Записът на документа се отхвърля.")))
        return false;
    // Under this lock new and copied documents may still be saved, since they do not alter a
    // stored one.
    if (mView.params.sysDocLock && d.Status != StNew && d.Status != StCopied) {
        prompt().message(PromptIcon::Warning, QString::fromUtf8(kCheckCaption),
                         QStringLiteral("ВНИМАНИЕ!\rВключена е забрана за корекции и изтриване на "
                                        "документи. \rМоля консултирайте се Администратора на "
                                        "системата.\rЗаписът на документа се отхвърля."));
        return false;
    }
    // The document is unchanged since it was stored, so writing it again needs a confirmation.
    if ((d.Status == StStored || d.Status == StVatLocked) &&
        !prompt().ask(PromptIcon::Question, QString(),
                      QStringLiteral("В избрания документ: ") + d.DocType + "\r" +
                          QStringLiteral("номер: ") + d.DocNumb + "\r" +
                          QStringLiteral("от дата: ") + DateText(d.DocDate) + "\r" +
                          QStringLiteral("не са направени промени. \rДържите ли да презапишете "
                                         "отново документа?"),
                      true))
        return false;
    if (!DocValidate(false))
        return false;

    db::Database &db = mView.db().database();
    const int year = mView.DocYear;
    const int month = d.NewMesec;
    mDds.WYear = year;
    mDds.WMonth = month;
    // A document of the deleted archive holds the archive's key; a copy into another month
    // leaves the stored one where it is.
    const bool monthChanged = d.OldMesec != 0 && d.OldMesec != d.NewMesec;
    // Both statuses mean that the document in the batch did not come from the live table, so its
    // key must not be used to replace anything there.
    const bool fromArchive = d.Status == StDeleted || d.Status == StMoved;
    int oldKey = fromArchive || monthChanged ? 0 : d.DocKey;
    // Two keys are followed from here: oldKey is the document this one was loaded from, foundKey
    // the stored one whose key will be reused. Either is 0 when there is none.
    int foundKey = oldKey;

    // The stored document with the same characteristics (also one whose journal was kept).
    reg::EnsureRead(db);
    int found = 0;
    {
        QSqlQuery q = db.query();
        if (db.exec(q,
                    "SELECT DOC_KEY FROM DOC WHERE DOC_YEAR=? AND DOC_MESEC=? AND DOC_STATUS IN "
                    "(0, 1) AND DOC_TYPE=? AND DOC_NUMB=? AND DOC_DATE=? AND DOC_ARC=? AND "
                    "DOC_ARCN=? ORDER BY DOC_KEY",
                    {year, month, d.DocType, d.DocNumb, d.DocDate, d.DocArc, d.DocArcN}))
            while (q.next()) {
                // The lowest key wins unless the document's own key is among the matches: with 5,
                // 8 and 12 stored and oldKey 8, the result is 8, so a document is not asked to
                // replace its double.
                const int k = q.value(0).toInt();
                if (found == 0 || k == oldKey)
                    found = k;
            }
    }
    // No stored document has these characteristics. Either this one is new, or a field that
    // identifies it was edited, and then the user decides what happens to the old record.
    if (found == 0) {
        foundKey = 0;
        if (oldKey > 0) {
            if (const std::optional<StoredDoc> old = ReadStored(db, oldKey)) {
                prompt().beep();
                const QString text =
                    QStringLiteral("В базата данни под служебен номер ") + QString::number(oldKey) +
                    QStringLiteral(" за месец ") + MonthString(old->month) +
                    QStringLiteral(" e записа:\rДокумент: ") + old->type + " " + old->numb + " " +
                    old->date + QStringLiteral(" архив: ") + old->arc +
                    QStringLiteral(" арх.No: ") + old->arcN +
                    QStringLiteral(
                        "\rВероятно в документа са променени някои основни "
                        "характериатики като:\rтип,номер,дата,дата на осчетоводяване,"
                        "архив или архивен номер.\rМоля изберете едно от възможните "
                        "действия:\r\"Yes\"    - сторниране на стария документ и запис на "
                        "новия;\r\"No\"     - запис като нов документ без сторниране на "
                        "стария;\r\"Cancel\" - отказ от запис на документа");
                // Answer 2 cancels, and is also assumed when no dialog is connected. Answer 0
                // keeps the old document by forgetting its key; any other answer leaves oldKey
                // set, and the replace step deletes it.
                const int answer = AskYesNoCancel ? AskYesNoCancel(text) : 2;
                if (answer == 2)
                    return false;
                if (answer == 0)
                    oldKey = 0;
            } else {
                // The old record cannot be read, so there is nothing to reverse and the save goes
                // on as for a new document.
                oldKey = 0;
            }
        }
    } else if (found != oldKey) {
        // Another stored document has the same characteristics. After a confirmation its key is
        // reused; when oldKey is also set, both documents are removed by the replace step.
        const std::optional<StoredDoc> s = ReadStored(db, found);
        if (!s)
            return false;
        prompt().beep();
        if (!prompt().ask(PromptIcon::Question, QString(),
                          QStringLiteral("Документ: ") + s->type + " " + s->numb + " " + s->date +
                              "\r" + QStringLiteral("архив: ") + s->arc + " " +
                              QStringLiteral("арх.No: ") + s->arcN + "\r" +
                              QStringLiteral("съществува в базата данни за месец ") +
                              MonthString(month) + "\r" +
                              QStringLiteral("Замяна на документа ? Моля потвърдете."),
                          true))
            return false;
        foundKey = found;
    } else {
        foundKey = found;
    }

    // The VAT path applies when the register is switched on and the document type belongs to it.
    const bool vatDoc = mView.params.sysDDSReg && entry::VatDocTypes().contains(d.DocType);
    bool keepVat = false;
    // The month has been reported, so its journal must stay as it is. Bringing a document in from
    // another month or adding a new one is refused; for an existing one only the postings are
    // rewritten.
    if (vatDoc && mView.db().VatMonthLocked(year, month)) {
        prompt().beep();
        if (monthChanged) {
            prompt().message(PromptIcon::Warning, QString(),
                             QStringLiteral("Месецът, в който искате да копирате или прехвърлите "
                                            "избрания документ е отчетен по ДДС! \rОперацията за "
                                            "документи свързани с отчитането по ДДС е "
                                            "неприложима."));
            return false;
        }
        if (foundKey == 0) {
            prompt().message(PromptIcon::Warning, QString(),
                             QStringLiteral("Месецът, в който се опитвате да запишете\rнов "
                                            "ДДС-документ е отчетен по ДДС! \rПромени в дневниците "
                                            "по ДДС не се допускат.\rМоля изпозвайте друг тип "
                                            "документ."));
            return false;
        }
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("Месецът, в който се опитвате да запишете\rкоригирания "
                                        "ДДС-документ е отчетен по ДДС! \rПромени в дневниците по "
                                        "ДДС не се допускат.\rЩе бъдат записани само промените в "
                                        "счетоводните статии."));
        // The dialog is skipped in this case, so the VAT amount for the batch row comes from the
        // journal entry that is kept.
        keepVat = true;
        QSqlQuery q = db.query();
        if (db.exec(q, "SELECT DNEV_DDS FROM DNEV WHERE DNEV_DOCKEY = ?", {foundKey}) && q.next())
            mProc.DocDDS = q.value(0).toDouble();
    } else if (vatDoc && !RunDDSDialog(d, foundKey)) {
        return false;
    }
    const bool writeVat = vatDoc && !keepVat;

    // Added in whole units so that rounding does not build up over many pairs: ten pairs of 0.10
    // give exactly 1.00.
    qint64 totalUnits = 0;
    const int dec = mView.params.totalDec;
    for (const BatchPair &p : mPairs)
        totalUnits += Units(p.amount, dec);
    const double total = FromUnits(totalUnits, dec);

    // The other cases are already set: the amount read from the kept journal entry, or the 0 from
    // the start of the save.
    if (writeVat)
        mProc.DocDDS = mDds.DDSFld;
    entry::TDocWrite w(mView.db(), mProc, mDds);
    w.year = year;
    w.month = month;
    w.doc = FieldsOf(d, total);
    w.progress = QStringLiteral("ЗАПИС: ") + d.DocNumb + "/" + DateText(d.DocDate);
    w.kontrChanges = writeVat;
    w.vatJournal = writeVat;
    w.keepVat = keepVat;
    // The quantity rows are read from the work tables, which have a connection separate from the
    // permanent database.
    w.work = mView.work().db();
    w.matTable = QString::fromLatin1(kEDocMat);
    w.valTable = QString::fromLatin1(kEDocVal);
    w.vatPurchaseAcc = mView.VATPurchaseAcc;
    w.vatSalesAcc = mView.VATSalesAcc;
    w.advanceCounter = mView.options.autoNumb;
    // Removes what the new document replaces and tells the writer which key to use, 0 for a new
    // one. The lambdas capture local variables by reference, which holds because Run is called
    // before this method returns.
    w.replace = [&](int *key, int *oldVatKey) {
        bool ok = true;
        // The journal rows of a replaced document follow the new header when they are kept.
        *oldVatKey = 0;
        // This branch is for an old document stored under another key. When both keys are equal
        // the deletion below handles it, so it is not deleted twice.
        if (oldKey > 0 && oldKey != foundKey) {
            mProc.DeleteDoc(year, month, oldKey, true, !keepVat, ok);
            if (keepVat)
                *oldVatKey = oldKey;
        }
        // Skipped when the first deletion failed. The journal is deleted along with the document
        // unless it has to be kept.
        if (ok && foundKey > 0)
            mProc.DeleteDoc(year, month, foundKey, false, !keepVat, ok);
        *key = foundKey;
        return ok;
    };
    w.postings = [this](entry::TPostingWriter &pw, const entry::PostingHeader &h, int key) {
        return WritePairs(pw, h, key);
    };
    // A document restored from the archive names its archive record here; for other statuses the
    // key is 0.
    w.archived = [&] { return d.Status == StDeleted ? ArchiveKey(d) : 0; };
    // Goes in as the key to reuse and comes back as the key under which the document was written.
    int docKey = foundKey;
    if (!w.Run(&docKey))
        return false;
    // The batch row now describes the stored document. With the old month equal to the new one and
    // the key filled in, the next save replaces this document and does not treat it as a copy.
    d.Status = StStored;
    d.OldMesec = d.NewMesec;
    d.DocKey = docKey;
    d.DocSuma = total;
    d.DocDDS = mProc.DocDDS;
    mView.work().PutDoc(d);
    // Called after the row is written, so that the enabled state is worked out from the new
    // status.
    mView.ChkEnables();
    return true;
}

// ---- Delete ------------------------------------------------------------------------------------

bool TEntryViewSave::BtnDelDocClick()
{
    // Deleting has two forms: a document already in the deleted archive is cleared from it and
    // from the batch, while a stored one is removed from the live tables and stays in the batch as
    // deleted.
    std::optional<BatchDoc> cur = mView.CurrentDoc();
    if (!cur || !mView.DelEnabled)
        return false;
    BatchDoc d = *cur;
    db::Database &db = mView.db().database();
    if (d.Status == StDeleted) {
        prompt().beep();
        if (!prompt().ask(PromptIcon::Question, QString(),
                          QStringLiteral("Изчистване на изтрит документ:\rДокумент: ") + d.DocType +
                              "\r" + QStringLiteral("   номер: ") + d.DocNumb +
                              QStringLiteral(" от дата: ") + DateText(d.DocDate) + "\r" +
                              QStringLiteral("   архив: ") + d.DocArc +
                              QStringLiteral("  арх.No: ") + d.DocArcN +
                              QStringLiteral(" от базата данни! Моля подтвърдете ? "),
                          true))
            return false;
        reg::EnsureRead(db);
        // A key of 0 means that the archive has no such document; then it is only taken out of the
        // batch.
        const int key = ArchiveKey(d);
        if (key > 0) {
            // The commit is explicit and its failure leaves the document in the batch, so the user
            // can try again.
            db::WriteGuard guard(db.IBTrans());
            mProc.SaveDocD(key, 0);
            if (!guard.commit()) {
                prompt().message(PromptIcon::Warning, QString(),
                                 QStringLiteral("Грешка: ") + guard.lastError());
                return false;
            }
        }
        // Out of the batch with its lines.
        return mView.DelDocMenuClick(false);
    }
    // Without a key the document is not in the live table, and there is nothing to delete.
    if (d.DocKey == 0)
        return false;
    // The locks are those of the month the document is stored in.
    const int stored = d.OldMesec > 0 ? d.OldMesec : d.NewMesec;
    const entry::EntryParams &p = mView.params;
    // A document stored in February stays locked when the lock reaches March, even if its new
    // month in the grid has been set to May.
    if (p.sysMesLock && p.sysExCheckMes >= stored) {
        prompt().message(PromptIcon::Warning, QString::fromUtf8(kCheckCaption),
                         QStringLiteral("Включена е забрана за добавяне, корекция и изтриване на "
                                        "документи за периода от януари до ") +
                             MonthString(p.sysExCheckMes) + "\r" +
                             QStringLiteral("Изтриването на документа се отхвърля."));
        return false;
    }
    if (p.sysDDSReg && entry::VatDocTypes().contains(d.DocType) &&
        mView.db().VatMonthLocked(mView.DocYear, stored)) {
        prompt().beep();
        prompt().message(
            PromptIcon::Warning, QString(),
            QStringLiteral("Месецът, от който се опитвате да изтриете\rДДС-документа е "
                           "отчетен по ДДС! \rПромени в дневниците по ДДС не се "
                           "допускат.\rИзтриването на документа се отхвърля."));
        return false;
    }
    // The batch copy may hold unsaved edits, so the question shows the header of the record that
    // will really be deleted.
    const std::optional<StoredDoc> s = ReadStored(db, d.DocKey);
    if (!s)
        return false;
    prompt().beep();
    // Two confirmations in a row; the second is asked only after the first was accepted.
    if (!prompt().ask(PromptIcon::Question, QString(),
                      QStringLiteral("Изтриване на:\rДокумент: ") + s->type + "\r" +
                          QStringLiteral("   номер: ") + s->numb + QStringLiteral(" от дата: ") +
                          s->date + "\r" + QStringLiteral("   архив: ") + s->arc +
                          QStringLiteral("  арх.No: ") + s->arcN +
                          QStringLiteral(" от базата данни! Моля подтвърдете ? "),
                      true) ||
        !prompt().ask(PromptIcon::Question, QString(),
                      QStringLiteral("Моля потвърдете, че ЖЕЛАЕТЕ ДА ИЗТРИЕТЕ текущия документ от "
                                     "базата данни! "),
                      true))
        return false;
    // The batch row goes back to the stored header before the deletion, dropping unsaved edits. It
    // then matches the document being deleted, and ArchiveKey can later find that document by
    // these same fields.
    d.OldMesec = d.NewMesec = s->month;
    d.DocType = s->type;
    d.DocNumb = s->numb;
    d.DocDate = s->docDate;
    d.AccDate = s->accDate;
    d.DocArc = s->arc;
    d.DocArcN = s->arcN;
    d.DocText = s->text;
    d.DocSuma = s->suma;
    d.DocDDS = s->dds;
    mView.work().PutDoc(d);
    // On failure the row keeps its key and status but already shows the stored header.
    if (!entry::DeleteDocument(db, mProc,
                               QStringLiteral("ЗАПИС: ") + d.DocNumb + "/" + DateText(d.DocDate),
                               FieldsOf(d, d.DocSuma), mView.DocYear, s->month, d.DocKey))
        return false;
    mDds.Tag = 0;
    // The key no longer points to a live document, so it is cleared. From now on a save treats the
    // row as coming from the archive, and another delete clears it for good.
    d.Status = StDeleted;
    d.DocKey = 0;
    mView.work().PutDoc(d);
    return true;
}

} // namespace mirt::documents
