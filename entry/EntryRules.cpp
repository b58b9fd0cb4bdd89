/*
 * Decides what the entry form accepts, proposes and shows: document types, numbers, dates, grid
 * rows, partners, compound postings and code/name cells. The functions hold no state beyond
 * constant tables; data arrives as arguments, and lookups of accounts, names and codes arrive as
 * callbacks. Refused or unmatched input comes back in the result, as a text, 0, an empty optional
 * or a flag, and the caller acts on it. Roles feeds both number functions, ReadAmount feeds
 * SumCompound, and ShowsItem links the partner search to the cell conversions. Grid rows count
 * from 1, which leaves 0 free to mean "none".
 */
#include "EntryRules.h"

#include "AutoNumb.h"
#include "MirtLibQt.h"

namespace mirt::entry {

const char *const kBadDocYear = "Невалидна година в датата на документа\rМоля Коригирайте.";
const char *const kBadAccYear =
    "Невалидна година в датата за осчетоводяване на документа\rМоля Коригирайте.";
const char *const kCompoundMismatch =
    "Неравнение на сумите между основната и кореспондиращите сметки!";
const char *const kCompoundQuantRefused =
    "Не се допуска въвеждане на сметка за отчитане на натури в сложна статия!";
const char *const kGridFull =
    "Документът може да съдържа най-много 300 счетоводни статии (600 реда).\r"
    "Кореспондиращите сметки след ред 600 не са прехвърлени.";

const QStringList &VatDocTypes()
{
    static const QStringList types = {"ДДС-ДФ", "ДДС-ДИ", "ДДС-КИ", "ДДС-МД",
                                      "ДДС-ПР", "ДДС-КА", "ДДС-КС"};
    return types;
}

// The registration kind counts only while ddsReg is set; without registration the answer is false
// whatever the kind.
bool VatJournals(bool ddsReg, int ddsVidReg)
{
    return ddsReg && ddsVidReg != 3 && ddsVidReg != 5 && ddsVidReg != 6;
}

QString RegisteredTypeRefusal(const QString &docType, bool ddsReg, int ddsVidReg)
{
    // The type is judged as typed: a lower-case "фактура" is some other document.
    if (!VatJournals(ddsReg, ddsVidReg) ||
        (docType != QStringLiteral("ФАКТУРА") && docType != QStringLiteral("ДИ") &&
         docType != QStringLiteral("КИ")))
        return {};
    return QStringLiteral("Недопустим тип документ за лица, които са регистрирани по ДДС!");
}

QString TypesInUseText(const QStringList &codes)
{
    if (codes.isEmpty())
        return QStringLiteral("\rВ номенклатура 2-Видове документи няма въведени типове документи.");
    return QStringLiteral("\rТипове документи на фирмата: ") + codes.join(QStringLiteral(", ")) +
           QStringLiteral(".\rНов тип се добавя в номенклатура 2-Видове документи.");
}

TypeRoles Roles(const QString &docType)
{
    TypeRoles r;
    // This match is exact, while the prefix test below ignores case: "ддс-дф" is padded like a VAT
    // type but does not write the VAT journal.
    r.vatJournal = VatDocTypes().contains(docType);
    r.vatPrefix = mirt::UpCaseStr(docType.left(3)) == QStringLiteral("ДДС");
    r.padded = r.vatPrefix || docType == QStringLiteral("ФАКТУРА") ||
               docType == QStringLiteral("ДИ") || docType == QStringLiteral("КИ") ||
               docType == QStringLiteral("ПРОТ");
    // The limit of 10 equals the padding width. ДДС-МД and the unprefixed types may run to 20
    // characters, even those that are padded to 10.
    r.numberMaxLen = (r.vatPrefix && docType != QStringLiteral("ДДС-МД")) ? 10 : 20;
    r.counterKey = mirt::autonumb::CounterKey(docType);
    return r;
}

// Pads ДДС-МД as well, unlike NumberOnLeave: a counter at "43" proposes "0000000043", yet a "43"
// typed for that type stays "43".
QString ProposedNumber(const QString &docType, const QString &nextNumb)
{
    return Roles(docType).padded ? mirt::LeftPadCh(nextNumb, '0', 10) : nextNumb;
}

QString NumberOnLeave(const QString &docType, const QString &numb)
{
    // An empty number must return early, since padding it would turn a blank field into ten zeros.
    if (docType == QStringLiteral("ДДС-МД") || numb.isEmpty() || !Roles(docType).padded)
        return numb;
    return mirt::LeftPadCh(numb, '0', 10);
}

QString DateText(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QString LastDayText(int year, int month)
{
    QDate first(year, month, 1);
    // The month's length comes from its first day, so leap years work out: 2024 and 2 give
    // "29.02.2024". A month outside 1..12 makes an invalid date, whose text is empty.
    return DateText(QDate(year, month, first.daysInMonth()));
}

QString DefaultDate(const QDate &today, int workYear, int month)
{
    if (today.year() == workYear && today.month() == month)
        return DateText(today);
    return LastDayText(workYear, month);
}

QString PartialDate(int month, int year)
{
    // Month 3 of 2024 gives "  .03.2024". DateDay reads its blank day as 0, and DateComplete
    // rejects it with 8 characters left after the blanks go.
    return QStringLiteral("  .%1.%2").arg(month, 2, 10, QChar('0')).arg(year);
}

bool DateEmpty(const QString &text)
{
    QString t = text;
    t.remove(' ');
    return t.isEmpty() || t == QStringLiteral("..");
}

// Splits on dots and insists on exactly three parts, otherwise every part reads as 0. The calendar
// is not consulted: "31.02.2024" yields 31, 2 and 2024.
static int DatePart(const QString &text, int part)
{
    const QStringList parts = text.split('.');
    if (parts.size() != 3)
        return 0;
    bool ok = false;
    int v = parts[part].trimmed().toInt(&ok);
    return ok ? v : 0;
}

int DateDay(const QString &text)
{
    return DatePart(text, 0);
}
int DateMonth(const QString &text)
{
    return DatePart(text, 1);
}
int DateYear(const QString &text)
{
    return DatePart(text, 2);
}

// Judges length only, so "1.1.2024" is incomplete with 8 characters, and ten characters of another
// kind would pass.
bool DateComplete(const QString &text)
{
    QString t = text;
    t.remove(' ');
    return t.size() == 10;
}

bool DocDateYearOk(int year, int workYear)
{
    return year >= workYear - 1 && year <= workYear + 1;
}
bool AccDateYearOk(int year, int workYear)
{
    return year == workYear;
}

// Compares the parts as numbers, so an unreadable date has month 0 and turns red for months 1..12.
// Only the document date is also held to the work year.
DateColors CheckDateColors(const QString &docDate, const QString &accDate, int docMonth,
                           int workYear)
{
    DateColors c;
    if (DateMonth(docDate) != docMonth || DateYear(docDate) != workYear)
        c.docDate = DateColor::Red;
    if (DateMonth(accDate) != docMonth)
        c.accDate = DateColor::Red;
    else if (DateMonth(accDate) != DateMonth(docDate))
        c.accDate = DateColor::Yellow;
    return c;
}

int MonthIndex(const QString &text)
{
    if (text.isEmpty())
        return 0;
    for (int m = 1; m <= 12; ++m)
        if (mirt::MonthString(m) == text)
            return m;
    return 0;
}

QString MonthName(int month)
{
    return mirt::MonthString(month);
}

QString RowLabel(int row)
{
    return (IsDebitRow(row) ? QStringLiteral("Dt ") : QStringLiteral("Kt ")) +
           QString::number(row).rightJustified(3, ' ');
}

// Rows 3 and 4 both copy from row 1, rows 5 and 6 from row 3. Row 2 has no earlier posting, so it
// takes the debit row of its own pair; row 1 has no source.
int F5Source(int row)
{
    if (row <= 1 || row > kGridRows)
        return 0;
    if (row == 2)
        return 1;
    return IsDebitRow(row) ? row - 2 : row - 3;
}

// Rows 3 and 4 copy from credit row 2, rows 5 and 6 from row 4. The first posting has nothing
// before it, so rows 1 and 2 give 0.
int F6Source(int row)
{
    if (row <= 2 || row > kGridRows)
        return 0;
    return IsDebitRow(row) ? row - 1 : row - 2;
}

static const QStringList &KindLabels()
{
    // The position in this list is the quantity kind, read in both directions by KindLabel and
    // KindOfLabel, so reordering it changes what stored kinds show.
    static const QStringList labels = {"",      "Валута", "Матер.", "Прод.",
                                       "Стоки", "Амбал.", "Мл.жив", "Жив.уг"};
    return labels;
}

QString UnknownAccountText(const QString &smetka)
{
    return QStringLiteral("Непозната сметка ") + smetka + QStringLiteral(" Обработката се прекъсва");
}

QString LevelNotFilledText(bool debit, const QString &nomName, const QString &smetka, int row)
{
    if (debit)
        return QStringLiteral("Не е попълнено полето за аналитичност ") + nomName + "\r" +
               QStringLiteral("в структурата на сметка ") + smetka + QStringLiteral(" на ред ") +
               QString::number(row) + "\r" + QStringLiteral("Обработката се прекъсва.");
    return QStringLiteral("Не е попълнено полето за аналитичност ") + nomName +
           QStringLiteral(" в структурата на сметка ") + smetka +
           QStringLiteral(". Обработката се прекъсва.");
}

QString KindLabel(int quantKind)
{
    return quantKind >= 1 && quantKind <= 7 ? KindLabels().at(quantKind) : QString();
}

int KindOfLabel(const QString &label)
{
    if (label.isEmpty())
        return 0;
    int k = KindLabels().indexOf(label);
    return k < 0 ? 0 : k;
}

ObjectOfAccount GetObjectLevel(const reg::AccountStru &s)
{
    reg::ObjectLevel o = reg::GetObjectLevel(s);
    return {s.quant, o.level, o.nom};
}

// Needs a non-null ok. The normalized text is written before any check, so the caller receives it
// for rejected input too: "1 234,50" gives "1234.50" and 1234.5.
double ReadAmount(const QString &text, bool *ok, QString *normalized)
{
    QString t = text;
    t.remove(' ');
    t.replace(',', '.');
    if (normalized)
        *normalized = t;
    if (t.isEmpty()) {
        *ok = true;
        return 0;
    }
    for (QChar c : t)
        if (!c.isDigit() && c != '+' && c != '-' && c != '.') {
            *ok = false;
            return 0;
        }
    double v = t.toDouble(ok);
    return *ok ? v : 0;
}

QString PartnerVatNumber(const Partner &p)
{
    // A leading digit marks a number without its country prefix. The result is built from bulstat,
    // not from the stored digits, and without a bulstat the stored number is returned unchanged.
    if (!p.danNomer.isEmpty() && p.danNomer.at(0).isDigit() && !p.bulstat.isEmpty())
        return QStringLiteral("BG") + p.bulstat;
    return p.danNomer;
}

// Looks only at accounts beginning with 40 or 41 and, within them, at levels of nomenclature 8,
// the contractors. The first level that leads to a contractor wins; blank cells and failed lookups
// move on to the next.
static std::optional<Partner>
PartnerOfRow(const GridRow &row, bool byCode,
             const std::function<std::optional<reg::AccountStru>(const QString &)> &structure,
             const std::function<std::optional<Partner>(bool, const QString &)> &find)
{
    const int head = row.account.left(2).toInt();
    if (head != 40 && head != 41)
        return std::nullopt;
    std::optional<reg::AccountStru> s = structure(row.account);
    if (!s)
        return std::nullopt;
    for (int n = 0; n < s->anals && n < reg::kMaxLevels; ++n) {
        if (s->anal[n] != 8)
            continue;
        const QString cell = byCode ? row.levels[n].trimmed() : row.levels[n];
        if (cell.isEmpty())
            continue;
        // A name stands for the contractor the cell was filled from while it is its name.
        const QString kept = row.codes[n].trimmed();
        // Trying the kept code first picks the right contractor when two share a name. Once the
        // text has been edited away from that name, the code is ignored and the name is looked up.
        if (!byCode && !kept.isEmpty())
            if (std::optional<Partner> p = find(true, kept); p && ShowsItem(cell, p->code, p->name))
                return p;
        if (std::optional<Partner> p = find(byCode, cell))
            return p;
    }
    return std::nullopt;
}

std::optional<Partner>
FindPartner(const QList<GridRow> &rows, bool byCode,
            const std::function<std::optional<reg::AccountStru>(const QString &)> &structure,
            const std::function<std::optional<Partner>(bool, const QString &)> &find)
{
    // Walks the pairs 1/2, 3/4 up to 599/600 and ends early on a shorter list. Both accounts and
    // the credit row's amount must be filled; the debit row's amount is not looked at. Debit is
    // searched before credit.
    for (int r = 1; r + 1 < rows.size() && r < kGridRows; r += 2) {
        const GridRow &dt = rows[r];
        const GridRow &kt = rows[r + 1];
        if (dt.account.trimmed().isEmpty() || kt.account.trimmed().isEmpty() ||
            kt.amount.trimmed().isEmpty())
            continue;
        for (const GridRow *side : {&dt, &kt})
            if (std::optional<Partner> p = PartnerOfRow(*side, byCode, structure, find)) {
                p->danNomer = PartnerVatNumber(*p);
                return p;
            }
    }
    return std::nullopt;
}

// Unlike FindPartner, it starts at index 0 and asks for neither a paired account nor an amount.
std::optional<Partner>
FindPartnerInLines(const QList<GridRow> &lines, bool byCode,
                   const std::function<std::optional<reg::AccountStru>(const QString &)> &structure,
                   const std::function<std::optional<Partner>(bool, const QString &)> &find)
{
    for (const GridRow &l : lines)
        if (std::optional<Partner> p = PartnerOfRow(l, byCode, structure, find)) {
            p->danNomer = PartnerVatNumber(*p);
            return p;
        }
    return std::nullopt;
}

// Rounds each correspondent before adding, so the total matches the rounded lines: three amounts
// of 1.004 at 2 decimals give 3.00, not 3.01. Correspondents without an account are not read, so a
// bad amount there raises no error.
CompoundSums SumCompound(const QList<CompoundLine> &lines, int decimals)
{
    CompoundSums s;
    double kor = 0;
    auto read = [&](int i) {
        bool ok = false;
        QString norm;
        double v = ReadAmount(lines[i].amount, &ok, &norm);
        if (!ok) {
            s.errors << QStringLiteral("Невалидна сума: ") + lines[i].amount +
                            QStringLiteral(" на ред ") + QString::number(i + 1);
            v = 0;
        }
        // A bad amount counts as 0 in the sums but keeps its typed text, so the user can still see
        // and correct it.
        s.amounts[i] = ok ? norm : lines[i].amount;
        return v;
    };
    // The list must hold an entry for each line before the first read, because read assigns to it
    // by index.
    for (const CompoundLine &l : lines)
        s.amounts << l.amount;
    for (int i = 1; i < lines.size(); ++i)
        if (!lines[i].account.trimmed().isEmpty())
            kor += mirt::RealRound(decimals, read(i));
    double osn = lines.isEmpty() ? 0 : read(0);
    s.osnSuma = mirt::Trim(mirt::RealToStr(20, decimals, true, osn));
    s.korSuma = mirt::Trim(mirt::RealToStr(20, decimals, true, mirt::RealRound(decimals, kor)));
    return s;
}

CompoundTransfer TransferCompound(int startRow, const QList<CompoundLine> &lines, bool mainIsCredit)
{
    CompoundTransfer t;
    if (lines.isEmpty())
        return t;
    const CompoundLine &main = lines.first();
    int row = startRow;
    for (int i = 1; i < lines.size(); ++i) {
        const CompoundLine &kor = lines[i];
        if (kor.account.trimmed().isEmpty())
            continue;
        // Tested after blank lines are skipped, so only a correspondent with an account can set
        // stopped. From row 597, three correspondents fill 597..600 and the third stops the
        // transfer.
        if (row < 1 || row + 1 > kGridRows) {
            t.stopped = true;
            break;
        }
        // A copy is taken per posting, since its amount is changed below; the main line's own
        // total never reaches the grid.
        CompoundLine mainSide = main;
        if (mainIsCredit) {
            mainSide.amount = kor.amount;
            t.rows.append({row, kor});
            t.rows.append({row + 1, mainSide});
        } else {
            mainSide.amount.clear();
            t.rows.append({row, mainSide});
            t.rows.append({row + 1, kor});
        }
        row += 2;
    }
    return t;
}

int FirstFreeRow(const std::function<QString(int)> &account)
{
    // The postings go after the last filled row: starting at an earlier gap would write the
    // following correspondents over rows that already hold postings.
    int last = 0;
    for (int r = kGridRows; r >= 1; --r)
        if (!account(r).trimmed().isEmpty()) {
            last = r;
            break;
        }
    // Last filled row 5 or 6 leads to 7, and an empty grid to 1. Last row 598 still leaves pair
    // 599/600; 599 or 600 leads to 601, returned as 0.
    const int start = IsDebitRow(last + 1) ? last + 1 : last + 2;
    return start < kGridRows ? start : 0;
}

AnalCell ConvertCell(const AnalCell &cell, bool toNames,
                     const std::function<QString(const QString &)> &nameOf,
                     const std::function<QString(const QString &)> &codeOf)
{
    if (cell.text.isEmpty())
        return {};
    if (toNames) {
        const QString code = cell.text;
        const QString name = nameOf(code);
        // The code stays beside the name so the switch back can find it. The cut to 40 characters
        // agrees with ShowsItem, which accepts the shortened name.
        return {name.isEmpty() ? code : name.left(40), code};
    }
    if (!cell.code.isEmpty() && ShowsItem(cell.text, cell.code, nameOf(cell.code)))
        return {cell.code.left(40), cell.code};
    const QString code = codeOf(cell.text);
    if (!code.isEmpty())
        return {code.left(40), code};
    // Reached when the text no longer fits its kept code and codeOf finds nothing: the kept code
    // replaces what was typed.
    if (!cell.code.isEmpty())
        return {cell.code, cell.code};
    return {cell.text, QString()};
}

bool ShowsItem(const QString &text, const QString &code, const QString &name)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (name.isEmpty())
        return t == code.trimmed();
    // Trimming follows the cut because the 40th character may be a blank. Once the item has a
    // name, its code as text no longer counts as showing it.
    return t == name.left(40).trimmed() || t == name.trimmed();
}

NamedCode ResolveNamedCode(const QString &text, const QString &kept,
                           const std::function<QString(const QString &)> &nameOf,
                           const std::function<QStringList(const QString &)> &codesOf)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (!kept.trimmed().isEmpty() && ShowsItem(t, kept, nameOf(kept.trimmed())))
        return {kept.trimmed(), {kept.trimmed()}};
    const QStringList codes = codesOf(t);
    // With no match both parts are empty, which differs from an ambiguous name, where the
    // candidates are filled.
    return {codes.size() == 1 ? codes.first() : QString(), codes};
}

} // namespace mirt::entry
