#include "ObOut.h"

#include "Mask.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "DocOut.h"
#include "ItemReport.h"

#include <QDate>
#include <QSqlQuery>

namespace mirt::accounts {

namespace {

// The account columns' three caption rows.
const char *const kCaps[3][8] = {
    {"Сметка", "Наименование", "Дебит", "Кредит", "Дебит", "Кредит", "Дебит", "Кредит"},
    {"", "", "начално", "начално", "оборот", "оборот", "краймо", "крайно"},
    {"", "", "салдо", "салдо", "", "", "салдо", "салдо"},
};
const char *const kDocCaps[] = {"Осчетоводен", "Тип док.", "Описание", "Номер",
                                "Дата",        "Архив",    "Арх.No",   "Дт сметка",
                                "Кт сметка",   "Дт сума",  "Кт сума"};
const char *const kDocLabels[] = {"Осчетоводен", "Тип",     "Описание",   "Номер",
                                  "Дата",        "Архив",   "Архивен No", "Дт сметка",
                                  "Кт сметка",   "Дт сума", "Кт сума"};
// The documents' display widths before the first value.
const int kDocStart[] = {10, 3, 8, 5, 10, 5, 6, 8, 8, 8, 8};
const char *const kGridCaps[] = {"Сметка",    "Наименование", "Дт начало ", "Кт начало",
                                 "Дт оборот", "Кт оборот",    "Дт край",    "Кт край"};

QString Amount(double v, int width, int dec)
{
    return Trim(RealToStr(width, dec, true, v));
}

// Three caption rows and the account widths over the rows (running totals of the rows that
// `counted` admits).
QList<int> AccountWidths(const QList<ObAccount> &rows, int dec,
                         const std::function<bool(const ObAccount &)> &counted,
                         QList<double> *totals)
{
    QList<int> w(8, 0);
    *totals = QList<double>(6, 0.0);
    for (const ObAccount &a : rows) {
        w[0] = qMax(w[0], int(a.cells[0].size()));
        w[1] = qMax(w[1], int(a.cells[1].size()));
        if (!counted(a))
            continue;
        for (int i = 0; i < 6; ++i) {
            (*totals)[i] = RealRound(dec, (*totals)[i] + RealRound(dec, a.amounts[i]));
            w[2 + i] = std::max({w[2 + i], int(Amount((*totals)[i], 16, dec).size()),
                                 int(Amount(a.amounts[i], 16, dec).size())});
        }
    }
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 3; ++r)
            w[c] = qMax(w[c], int(QString::fromUtf8(kCaps[r][c]).size()));
    return w;
}

QString Caption(int r, int c, bool consolidated)
{
    if (consolidated && r == 1 && c == 6)
        return QStringLiteral("крайно");
    return QString::fromUtf8(kCaps[r][c]);
}

void CaptionLines(TDosReport &rep, const QList<int> &w, int W, bool consolidated)
{
    const QString dashes = ConstStr('-', W);
    rep.Tagged(QStringLiteral("<Title>"), dashes);
    for (int r = 0; r < 3; ++r) {
        QString line = QStringLiteral("|");
        for (int c = 0; c < 8; ++c)
            line += Pad(Caption(r, c, consolidated), w[c]) + '|';
        rep.Tagged(QStringLiteral("<Title>"), line);
    }
    rep.Tagged(QStringLiteral("<Title>"), dashes);
    rep.Tagged(QStringLiteral("<EmptyLine>"), '|' + QString(qMax(0, W - 2), ' ') + '|');
    rep.Tagged(QStringLiteral("<EndLine>"), dashes);
}

QString AccountLine(const ObAccount &a, const QList<int> &w, int dec)
{
    QString line = QStringLiteral("|") + Pad(a.cells[0], w[0]) + ' ' + Pad(a.cells[1], w[1]) + ' ';
    for (int i = 0; i < 6; ++i)
        line += LeftPad(Amount(a.amounts[i], w[2 + i], dec), w[2 + i]) + ' ';
    return line;
}

} // namespace

QString AccountsHeading(const QString &smetka, const QStringList &chosen)
{
    if (smetka == QStringLiteral("избор")) {
        QStringList quoted;
        for (const QString &c : chosen)
            quoted << '\'' + c + '\'';
        return QStringLiteral("Сметки: ") + quoted.join(',');
    }
    if (!smetka.isEmpty())
        return QStringLiteral("Сметка: ") + smetka;
    return {};
}

QList<ObAccount> ReadObAccounts(const ObOutput &out, const QString &table)
{
    QList<ObAccount> rows;
    QSqlQuery q(out.work);
    if (!q.exec(OborSql(table)))
        return rows;
    const bool docs = table == QStringLiteral("SPROBOR");
    QSqlQuery d(out.work);
    if (docs)
        d.prepare(ObDocsSql(out.order));
    while (q.next()) {
        ObAccount a;
        a.cells << q.value(0).toString() << q.value(1).toString();
        for (int i = 0; i < 6; ++i)
            a.amounts << q.value(2 + i).toDouble();
        a.total = a.cells[0] == QStringLiteral("ОБЩО");
        if (docs && !a.total) {
            d.bindValue(0, a.cells[0]);
            if (d.exec())
                while (d.next()) {
                    ObDocLine l;
                    for (int k = 1; k <= 11; ++k) {
                        const QVariant v = d.value(k);
                        l.fields << (k == 1 || k == 5 ? DocDateText(v.toString())
                                     : k >= 10 ? QString::number(v.toDouble(), 'f', out.decimals)
                                               : v.toString());
                    }
                    l.dt = d.value(10).toDouble();
                    l.kt = d.value(11).toDouble();
                    l.docKey = d.value(12).toInt();
                    a.docs << l;
                }
        }
        rows << a;
    }
    return rows;
}

TDosReport ObDocDos(const ObOutput &out)
{
    const QList<ObAccount> rows = ReadObAccounts(out, QStringLiteral("SPROBOR"));
    const int dec = out.decimals;
    QList<double> totals;
    QList<int> w = AccountWidths(
        rows, dec, [](const ObAccount &) { return true; }, &totals);
    const QList<int> cols = DocColumns(out.smetFldsIn);
    QList<int> dw;
    for (int j : cols) {
        int width = kDocStart[j - 1];
        for (const ObAccount &a : rows)
            for (const ObDocLine &l : a.docs)
                width = qMax(width, int(Trim(l.fields[j - 1]).size()));
        dw << qMax(width, int(QString::fromUtf8(kDocCaps[j - 1]).size()));
    }
    FitDosWidths(w);
    FitDosWidths(dw);
    const int W = BalanceDosWidths(w, dw);
    TDosReport rep(w);
    rep.Head(PrnTitle(W, QStringLiteral("ОБОРОТНА ВЕДОМОСТ ПО ДОКУМЕНТИ"), ' '));
    rep.Head(PrnTitle(W, out.period, ' '));
    rep.Head(Pad(out.company, 60));
    const QString heading = AccountsHeading(out.smetka, out.chosen);
    if (!heading.isEmpty())
        rep.Head(heading);
    CaptionLines(rep, w, W, false);
    const QString dashes = ConstStr('-', W);
    int textSpan = 1;
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i] < 10)
            textSpan += dw[i] + 1;
    for (const ObAccount &a : rows) {
        rep.Line(AccountLine(a, w, dec));
        if (a.total || (a.amounts[2] == 0 && a.amounts[3] == 0)) {
            rep.Line(dashes);
            continue;
        }
        if (!a.docs.isEmpty()) {
            QString caps = QStringLiteral("|"), rule = QStringLiteral("|");
            for (int i = 0; i < cols.size(); ++i) {
                const QString c = QString::fromUtf8(kDocCaps[cols[i] - 1]);
                caps += (cols[i] >= 10 ? LeftPad(c, dw[i]) : Pad(c, dw[i])) + ' ';
                rule += QString(dw[i], '-') + ' ';
            }
            rep.Line(caps);
            rep.Line(rule);
        }
        double dt = 0, kt = 0;
        for (const ObDocLine &l : a.docs) {
            QString line = QStringLiteral("|");
            for (int i = 0; i < cols.size(); ++i) {
                const int j = cols[i];
                if (j >= 10)
                    line +=
                        QString::asprintf("%*.*f", dw[i], dec, j == 10 ? l.dt : l.kt).right(dw[i]) +
                        ' ';
                else
                    line += Pad(Trim(l.fields[j - 1]).left(dw[i]), dw[i]) + ' ';
            }
            rep.Line(line);
            dt = RealRound(dec, dt + l.dt);
            kt = RealRound(dec, kt + l.kt);
        }
        if (a.docs.size() > 1) {
            const int dtW = dw[dw.size() - 2], ktW = dw.last();
            rep.Line(Pad(QStringLiteral("| БРОЙ ДОКУМЕНТИ ЗА СМЕТКА ") + a.cells[0] +
                             QStringLiteral(" = ") + QString::number(a.docs.size()),
                         textSpan) +
                     LeftPad(Amount(dt, dtW, dec), dtW) + ' ' + LeftPad(Amount(kt, ktW, dec), ktW) +
                     ' ');
        }
        rep.Line(dashes);
    }
    return rep;
}

void ObDocWriteSheet(const ObOutput &out, office::Worksheet &sh)
{
    const QList<ObAccount> rows = ReadObAccounts(out, QStringLiteral("SPROBOR"));
    sh.SetBold(QStringLiteral("A1:K2"));
    sh.SetFontSize(QStringLiteral("A1:K2"), 9);
    sh.SetBold(QStringLiteral("A3:K3"));
    sh.SetFontSize(QStringLiteral("A3:K3"), 8);
    sh.SetInterior(QStringLiteral("A3:K3"), 20);
    sh.SetText(1, 1, out.user);
    sh.SetText(1, 3, QStringLiteral("ОБОРОТНА ВЕДОМОСТ ПО ДОКУМЕНТИ"));
    sh.SetText(2, 3, out.excelPeriod);
    const int gridW[] = {55, 274, 64, 69, 64, 66, 57, 57};
    const int sheetCol[] = {1, 2, 6, 7, 8, 9, 10, 11};
    QList<double> widths(12, 0);
    for (int c = 0; c < 8; ++c) {
        sh.SetText(3, sheetCol[c], QString::fromUtf8(kGridCaps[c]));
        widths[sheetCol[c]] = gridW[c] / 9 + 1;
        sh.SetColumnWidth(sheetCol[c], widths[sheetCol[c]]);
    }
    auto widen = [&](int col, int len) {
        if (len > widths[col]) {
            widths[col] = len;
            sh.SetColumnWidth(col, len);
        }
    };
    int row = 3;
    for (const ObAccount &a : rows) {
        ++row;
        const QString range = QStringLiteral("A%1:K%1").arg(row);
        sh.SetBold(range);
        sh.SetFontSize(range, 8);
        sh.SetInterior(range, a.total ? 20 : 19);
        sh.SetText(row, 1, a.cells[0]);
        sh.SetText(row, 2, a.cells[1]);
        for (int i = 0; i < 6; ++i)
            sh.SetAmount(row, 6 + i, a.amounts[i], out.decimals);
        if (a.total || a.docs.isEmpty() || (a.amounts[2] == 0 && a.amounts[3] == 0))
            continue;
        ++row;
        const QString head = QStringLiteral("A%1:K%1").arg(row);
        sh.SetBold(head);
        sh.SetFontSize(head, 8);
        for (int k = 1; k <= 11; ++k) {
            if (!out.smetFldsIn && (k == 8 || k == 9))
                continue;
            sh.SetText(row, k, QString::fromUtf8(kDocLabels[k - 1]));
            widen(k, kDocStart[k - 1]);
        }
        for (const ObDocLine &l : a.docs) {
            ++row;
            sh.SetFontSize(QStringLiteral("A%1:K%1").arg(row), 8);
            for (int k = 1; k <= 11; ++k) {
                if (k >= 10) // "Дт сума", "Кт сума"
                    sh.SetAmountText(row, k, l.fields[k - 1]);
                else
                    sh.SetText(row, k, l.fields[k - 1]);
                widen(k, int(l.fields[k - 1].size()));
            }
        }
    }
}

bool ObDocExcel(const ObOutput &out, const QString &workDir)
{
    StartExcel();
    ObDocWriteSheet(out, ExportSheet(QStringLiteral("Обор.док")));
    return FinishExcel(workDir);
}

TDosReport OborDos(const ObOutput &out)
{
    QList<ObAccount> rows = ReadObAccounts(out, QStringLiteral("MAINOBOR"));
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const ObAccount &a) { return a.total; }),
               rows.end());
    const int dec = out.decimals;
    QList<double> totals;
    QList<int> w = AccountWidths(
        rows, dec, [](const ObAccount &a) { return !a.cells[0].contains('*'); }, &totals);
    FitDosWidths(w);
    int W = 1;
    for (int x : w)
        W += x + 1;
    TDosReport rep(w);
    rep.Head(PrnTitle(W, QStringLiteral("ОБОРОТНА ВЕДОМОСТ"), ' '));
    rep.Head(PrnTitle(W, out.period, ' '));
    rep.Head(Pad(out.company, 60));
    const QString heading = AccountsHeading(out.smetka, out.chosen);
    if (!heading.isEmpty())
        rep.Head(heading);
    CaptionLines(rep, w, W, out.consolidated);
    for (const ObAccount &a : rows)
        rep.Line(AccountLine(a, w, dec));
    const QString dashes = ConstStr('-', W);
    rep.Line(dashes);
    QString total = Pad(QStringLiteral("| О Б Щ О"), 1 + (w[0] + 1) + (w[1] + 1));
    for (int i = 0; i < 6; ++i)
        total += LeftPad(Amount(totals[i], w[2 + i], dec), w[2 + i]) + ' ';
    rep.Line(total);
    rep.Line(dashes);
    return rep;
}

void OborWriteSheet(const ObOutput &out, office::Worksheet &sh)
{
    const QList<ObAccount> rows = ReadObAccounts(out, QStringLiteral("MAINOBOR"));
    sh.SetBold(QStringLiteral("A1:H2"));
    sh.SetFontSize(QStringLiteral("A1:H2"), 9);
    sh.SetBold(QStringLiteral("A3:H3"));
    sh.SetFontSize(QStringLiteral("A3:H3"), 8);
    sh.SetInterior(QStringLiteral("A3:H3"), 20);
    sh.SetText(1, 1, out.user);
    sh.SetText(1, 4, QStringLiteral("О Б О Р О Т Н А   В Е Д О М О С Т"));
    sh.SetText(2, 4, out.excelPeriod);
    const int gridW[] = {48, 99, 64, 69, 64, 66, 57, 57};
    for (int c = 0; c < 8; ++c) {
        sh.SetText(3, c + 1, QString::fromUtf8(kGridCaps[c]));
        sh.SetColumnWidth(c + 1, gridW[c] / 6 + 1);
    }
    int row = 3;
    for (const ObAccount &a : rows) {
        ++row;
        const QString range = QStringLiteral("A%1:H%1").arg(row);
        sh.SetFontSize(range, 8);
        if (a.total) {
            sh.SetBold(range);
            sh.SetInterior(range, 20);
        } else if (row % 2 == 1) {
            sh.SetInterior(range, 19);
        }
        sh.SetText(row, 1, a.cells[0]);
        sh.SetText(row, 2, a.cells[1]);
        for (int i = 0; i < 6; ++i)
            sh.SetAmount(row, 3 + i, a.amounts[i], out.decimals);
    }
}

bool OborExcel(const ObOutput &out, const QString &workDir)
{
    StartExcel();
    OborWriteSheet(out, ExportSheet(QStringLiteral("Об.ведомост по дати")));
    return FinishExcel(workDir);
}

namespace {

const QString kMask = QStringLiteral("### ### ### ### ##0.00");

// The columns of the account rows, fitted to what they hold: the code (a sub-account of ten
// characters, bold with the "*" of a summary row), six amounts as wide as the largest of nine
// digits with its sign in bold (the totals), and the name, which wraps, between them.
struct AccountCols
{
    qreal code = 0, left = 0, amount = 0;
};

AccountCols FitAccountCols(qreal W)
{
    using namespace report;
    AccountCols c;
    c.amount = std::max(FitWidth(Bold(), {FormatMask(kMask, -999999999.99)}),
                        FitWidth(Bold().Size(9), {QStringLiteral("Кредит")}));
    c.code = std::max(FitWidth(Bold(), {QStringLiteral("9999999999*")}),
                      FitWidth(Bold().Size(9), {QStringLiteral("СМЕТКА")}));
    c.left = W - 6 * c.amount;
    return c;
}

// The page header and the amount columns' captions both layouts share: the company, the
// title, the period and account labels, date and page; "НАЧАЛНО САЛДО", "О Б О Р О Т И" and
// "КРАЙНО САЛДО" each over "Дебит" and "Кредит".
void OborHeads(report::Report &rep, const ObOutput &out, const QString &title,
               const AccountCols &c, report::Band &ch)
{
    using namespace report;
    const qreal W = rep.BandWidth();
    auto &ph = rep.AddBand(BandKind::PageHeader, 76);
    ph.Label({0, 0, W, 14}, QDate::currentDate().toString("dd.MM.yyyy"));
    ph.Label({W - 100, 0, 100, 14}, QStringLiteral("Стр. {page}"), Style().Right());
    ph.Label({0, 0, W, 14}, out.company, Style().Centre());
    ph.Label({0, 16, W, 24}, title, Style().Size(14).Bold().Centre());
    ph.Label({0, 40, W, 18}, out.layoutPeriod, Style().Size(12).Centre());
    const QString acc = out.smetka.isEmpty() ? QString() : QStringLiteral("Сметка: ") + out.smetka;
    ph.Label({0, 58, W, 16}, acc, Style().Size(10));
    const char *groups[] = {"НАЧАЛНО САЛДО", "О Б О Р О Т И", "КРАЙНО САЛДО"};
    for (int g = 0; g < 3; ++g) {
        ch.Label({c.left + g * 2 * c.amount, 0, 2 * c.amount, 17}, QString::fromUtf8(groups[g]),
                 Bold().Centre().Size(9))
            .borders = Border::All;
        for (int sd = 0; sd < 2; ++sd)
            ch.Label({c.left + (g * 2 + sd) * c.amount, 17, c.amount, 17},
                     sd == 0 ? QStringLiteral("Дебит") : QStringLiteral("Кредит"),
                     Bold().Centre().Size(9))
                .borders = Border::All;
    }
}

// TRepOborForm: the rows of the sheet, summary rows ("*") bold, the total in the summary.
class TRepOborForm : public report::TItemReport<ObAccount>
{
public:
    TRepOborForm(const ObOutput &out, const QList<ObAccount> &rows)
    {
        using namespace report;
        SetPage(PaperSize::A4, Orientation::Landscape);
        SetTitle(QStringLiteral("Оборотна ведомост"));
        QList<double> total(6, 0.0);
        QList<ObAccount> shown;
        for (const ObAccount &a : rows) {
            if (a.total)
                total = a.amounts;
            else
                shown << a;
        }
        SetItems(shown);
        const qreal W = BandWidth();
        const AccountCols c = FitAccountCols(W);
        const qreal nameW = c.left - c.code;
        auto &ch = AddBand(BandKind::ColumnHeader, 34);
        OborHeads(*this, out, QStringLiteral("ОБОРОТНА ВЕДОМОСТ"), c, ch);
        ch.Label({0, 0, c.code, 34}, QStringLiteral("СМЕТКА"), Bold().Size(9)).borders =
            Border::All;
        ch.Label({c.code, 0, nameW, 17}, QStringLiteral("НАИМЕНОВАНИЕ НА"), Bold().Size(9).Centre());
        ch.Label({c.code, 17, nameW, 17}, QStringLiteral("СМЕТКАТА"), Bold().Size(9).Centre());
        ch.Box({c.code, 0, nameW, 34});
        // A long name wraps and the row grows with it.
        auto &d = ItemBand(15, [](const ObAccount &) { return true; });
        d.grow = true;
        ItemBold(d, [](const ObAccount &a) { return a.cells.value(0).contains('*'); });
        const Style top = Style().Top();
        Text(d, {0, 0, c.code, 15}, [](const ObAccount &a) { return a.cells.value(0); }, top);
        Text(d, {c.code, 0, nameW, 15}, [](const ObAccount &a) { return a.cells.value(1); },
             Style(top).Wrap());
        for (int i = 0; i < 6; ++i)
            Text(
                d, {c.left + i * c.amount, 0, c.amount, 15},
                [i](const ObAccount &a) { return report::FormatMask(kMask, a.amounts.value(i)); },
                Style().Right().Top());
        auto &sum = AddBand(BandKind::Summary, 20);
        sum.HLine(0, 0, W);
        sum.Label({0, 2, c.left, 16}, QStringLiteral("О Б Щ О"), Bold());
        for (int i = 0; i < 6; ++i)
            sum.Label({c.left + i * c.amount, 2, c.amount, 16}, report::FormatMask(kMask, total[i]),
                      Bold().Right());
    }
};

// One band's worth of the turnover sheet by documents: an account row, one of its documents,
// or the total of its documents.
struct ObDatItem
{
    enum Kind
    {
        Account,
        Document,
        Footer
    };
    Kind kind = Account;
    ObAccount account;
    ObDocLine doc;
    double dt = 0, kt = 0; // Footer: the documents' sums
    int count = 0;
};

// TRepObDatForm: each account row, its documents and their total and count, the total row
// last without documents; no summary.
class TRepObDatForm : public report::TItemReport<ObDatItem>
{
public:
    TRepObDatForm(const ObOutput &out, const QList<ObAccount> &rows)
    {
        using namespace report;
        SetPage(PaperSize::A4, Orientation::Landscape);
        SetTitle(QStringLiteral("Оборотна ведомост по документи"));
        QList<ObDatItem> items;
        for (const ObAccount &a : rows) {
            ObDatItem it;
            it.account = a;
            items << it;
            // The total row and a row without turnovers print no documents.
            if (a.total || (a.amounts[2] == 0 && a.amounts[3] == 0) || a.docs.isEmpty())
                continue;
            ObDatItem f;
            f.kind = ObDatItem::Footer;
            for (const ObDocLine &l : a.docs) {
                ObDatItem d;
                d.kind = ObDatItem::Document;
                d.doc = l;
                items << d;
                f.dt = RealRound(out.decimals, f.dt + l.dt);
                f.kt = RealRound(out.decimals, f.kt + l.kt);
                ++f.count;
            }
            items << f;
        }
        SetItems(items);
        const qreal W = BandWidth();
        const AccountCols c = FitAccountCols(W);
        const qreal a = c.amount, left = c.left;
        auto &ch = AddBand(BandKind::ColumnHeader, 66);
        OborHeads(*this, out, QStringLiteral("ОБОРОТНА ВЕДОМОСТ ПО ДОКУМЕНТИ"), c, ch);
        ch.Label({0, 0, c.code, 17}, QStringLiteral("СМЕТКА"), Bold().Size(9));
        ch.Label({c.code, 0, left - c.code, 17}, QStringLiteral("НАИМЕНОВАНИЕ"), Bold().Size(9));
        // The document columns, each as wide as its bold title's longest word (the titles take
        // two lines) and its longest value: date, type, description (the rest, wrapping), the
        // number with its date and the archive before the turnovers; the sums under the
        // turnovers, the accounts under the closing balance.
        const QStringList t = {"Осчеоводен", "Тип док.", "Наименование", "Номер и дата на документ",
                               "Архив и архивен No"};
        auto fit = [&t](int i, const QString &longest) {
            return std::max(FitWords(Bold(), t[i]), FitWidth(Style(), {longest}));
        };
        const qreal archive = fit(4, report::kLongestArchive + "/" + report::kLongestArcNumb);
        const qreal number = fit(3, QStringLiteral("0000000001/31.12.24"));
        const qreal date = fit(0, QStringLiteral("31.12.2024"));
        const qreal type = fit(1, report::kLongestDocType);
        const qreal end = left + 2 * a;
        const QList<qreal> x = {0, date, date + type, end - archive - number, end - archive, end};
        for (int i = 0; i < t.size(); ++i)
            ch.Label({x[i], 34, x[i + 1] - x[i], 32}, t[i], Bold().Wrap());
        ch.Label({left + 2 * a, 34, a, 32}, QStringLiteral("Дт сума"), Bold().Right());
        ch.Label({left + 3 * a, 34, a, 32}, QStringLiteral("Кт сума"), Bold().Right());
        if (out.smetFldsIn) {
            ch.Label({left + 4 * a, 34, a, 32}, QStringLiteral("Дт сметка"), Bold());
            ch.Label({left + 5 * a, 34, a, 32}, QStringLiteral("Кт сметка"), Bold());
        }

        const Style top = Style().Top();
        auto &acc = ItemBand(15, [](const ObDatItem &it) { return it.kind == ObDatItem::Account; });
        acc.grow = true;
        Text(acc, {0, 0, c.code, 15}, [](const ObDatItem &it) { return it.account.cells.value(0); },
             top);
        Text(
            acc, {c.code, 0, left - c.code, 15},
            [](const ObDatItem &it) { return it.account.cells.value(1); }, Style(top).Wrap());
        for (int i = 0; i < 6; ++i)
            Text(
                acc, {left + i * a, 0, a, 15},
                [i](const ObDatItem &it) {
                    return report::FormatMask(QStringLiteral("### ### ##0.00"),
                                              it.account.amounts.value(i));
                },
                Style().Right().Top());

        auto &doc = ItemBand(15, [](const ObDatItem &it) { return it.kind == ObDatItem::Document; });
        doc.grow = true;
        const QList<std::function<QString(const ObDocLine &)>> f = {
            [](const ObDocLine &l) { return l.fields.value(0); },
            [](const ObDocLine &l) { return l.fields.value(1); },
            [](const ObDocLine &l) { return l.fields.value(2); },
            [](const ObDocLine &l) {
                return RemoveSpace(l.fields.value(3)) + '/' + l.fields.value(4).left(6) +
                       l.fields.value(4).mid(8, 2);
            },
            [](const ObDocLine &l) {
                return RemoveSpace(l.fields.value(5)) + '/' + RemoveSpace(l.fields.value(6));
            }};
        // The type and the description wrap; the others are fitted.
        for (int i = 0; i < f.size(); ++i)
            Text(
                doc, {x[i], 0, x[i + 1] - x[i], 15},
                [g = f[i]](const ObDatItem &it) { return g(it.doc); },
                Style(top).Wrap(i == 1 || i == 2));
        Text(
            doc, {left + 2 * a, 0, a, 15},
            [](const ObDatItem &it) { return report::FormatMask(kMask, it.doc.dt); },
            Style().Right().Top());
        Text(
            doc, {left + 3 * a, 0, a, 15},
            [](const ObDatItem &it) { return report::FormatMask(kMask, it.doc.kt); },
            Style().Right().Top());
        if (out.smetFldsIn) {
            Text(
                doc, {left + 4 * a, 0, a, 15},
                [](const ObDatItem &it) { return it.doc.fields.value(7); }, top);
            Text(
                doc, {left + 5 * a, 0, a, 15},
                [](const ObDatItem &it) { return it.doc.fields.value(8); }, top);
        }

        auto &foot = ItemBand(17, [](const ObDatItem &it) { return it.kind == ObDatItem::Footer; });
        foot.HLine(0, x[0], left + 4 * a);
        Text(foot, {x[2], 1, x[3] - x[2], 15}, [](const ObDatItem &) { return QStringLiteral("О Б Щ О"); },
             Bold());
        Text(
            foot, {left + 2 * a, 1, a, 15},
            [](const ObDatItem &it) { return report::FormatMask(kMask, it.dt); }, Bold().Right());
        Text(
            foot, {left + 3 * a, 1, a, 15},
            [](const ObDatItem &it) { return report::FormatMask(kMask, it.kt); }, Bold().Right());
        Text(foot, {x[3], 1, x[4] - x[3], 15},
             [](const ObDatItem &) { return QStringLiteral("Брой документи:"); }, Bold().Right());
        Text(foot, {x[4], 1, x[5] - x[4], 15},
             [](const ObDatItem &it) { return QString::number(it.count); }, Bold());
        AddBand(BandKind::Summary, 0); // the summary is empty
    }
};

} // namespace

std::unique_ptr<report::Report> ObDocLayout(const ObOutput &out, const QList<ObAccount> &rows)
{
    return std::make_unique<TRepObDatForm>(out, rows);
}

std::unique_ptr<report::Report> OborLayout(const ObOutput &out, const QList<ObAccount> &rows)
{
    return std::make_unique<TRepOborForm>(out, rows);
}

std::unique_ptr<report::Report> ObDocLayout(const ObOutput &out)
{
    return ObDocLayout(out, ReadObAccounts(out, QStringLiteral("SPROBOR")));
}

std::unique_ptr<report::Report> OborLayout(const ObOutput &out)
{
    return OborLayout(out, ReadObAccounts(out, QStringLiteral("MAINOBOR")));
}

void ObDocPreview(const ObOutput &out, QWidget *parent)
{
    ObDocLayout(out)->Preview(parent);
}

void OborPreview(const ObOutput &out, QWidget *parent)
{
    OborLayout(out)->Preview(parent);
}

} // namespace mirt::accounts
