#include "ObOut.h"

#include "Mask.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "Report.h"

#include <QDate>
#include <QSqlQuery>
#include <QStandardItemModel>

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

QString DateText(const QString &iso)
{
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QList<int> DocColumns(bool smetFldsIn)
{
    QList<int> cols;
    for (int j = 1; j <= 11; ++j)
        if (smetFldsIn || (j != 8 && j != 9))
            cols << j;
    return cols;
}

void Spread(QList<int> &w, int extra)
{
    for (int i = 0; extra > 0 && !w.isEmpty(); ++i, --extra)
        w[i % w.size()] += 1;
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
                        l.fields << (k == 1 || k == 5 ? DateText(v.toString())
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
    auto span = [](const QList<int> &ws) {
        int s = 1;
        for (int x : ws)
            s += x + 1;
        return s;
    };
    int W = span(w);
    const int D = span(dw);
    if (D > W) {
        Spread(w, D - W);
        W = D;
    } else if (D < W) {
        Spread(dw, W - D);
    }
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
    StartExcel(!WordCopy && ExcelSheet == 0);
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
    StartExcel(!WordCopy && ExcelSheet == 0);
    OborWriteSheet(out, ExportSheet(QStringLiteral("Об.ведомост по дати")));
    return FinishExcel(workDir);
}

namespace {

// A layout of account rows (and their documents): column 0 the kind ("A" account, "D" document),
// 1..2 the account's code and name, 3..8 its amounts, 9..19 a document's fields, 20..21 its
// amounts; the total in the summary.
class TRepOborLayout : public report::Report
{
public:
    TRepOborLayout(const ObOutput &out, const QList<ObAccount> &rows, const QString &title,
                   bool docs)
    {
        using namespace report;
        SetPage(PaperSize::A4, Orientation::Landscape);
        SetTitle(title);
        QList<double> total(6, 0.0);
        for (const ObAccount &a : rows) {
            if (a.total) {
                total = a.amounts;
                continue;
            }
            QList<QStandardItem *> r;
            r << new QStandardItem("A") << new QStandardItem(a.cells[0])
              << new QStandardItem(a.cells[1]);
            for (double v : a.amounts) {
                auto *it = new QStandardItem;
                it->setData(v, Qt::DisplayRole);
                r << it;
            }
            mModel.appendRow(r);
            if (!docs || (a.amounts[2] == 0 && a.amounts[3] == 0))
                continue;
            for (const ObDocLine &l : a.docs) {
                QList<QStandardItem *> d;
                d << new QStandardItem("D");
                for (int i = 0; i < 8; ++i)
                    d << new QStandardItem;
                for (const QString &f : l.fields)
                    d << new QStandardItem(f);
                for (double v : {l.dt, l.kt}) {
                    auto *it = new QStandardItem;
                    it->setData(v, Qt::DisplayRole);
                    d << it;
                }
                mModel.appendRow(d);
            }
        }
        SetModel(&mModel);
        const qreal W = BandWidth();
        const qreal amountW = 95, left = W - 6 * amountW;
        auto &ph = AddBand(BandKind::PageHeader, 76);
        ph.Label({0, 0, W, 14}, QDate::currentDate().toString("dd.MM.yyyy"));
        ph.Label({W - 100, 0, 100, 14}, QStringLiteral("Стр. {page}"), Style().Right());
        ph.Label({0, 0, W, 14}, out.company, Style().Centre());
        ph.Label({0, 16, W, 24},
                 docs ? QStringLiteral("ОБОРОТНА ВЕДОМОСТ ПО ДОКУМЕНТИ")
                      : QStringLiteral("ОБОРОТНА ВЕДОМОСТ"),
                 Style().Size(14).Bold().Centre());
        ph.Label({0, 40, W, 18}, out.layoutPeriod, Style().Size(12).Centre());
        const QString acc =
            out.smetka.isEmpty() ? QString() : QStringLiteral("Сметка: ") + out.smetka;
        ph.Label({0, 58, W, 16}, acc, Style().Size(10));
        auto &ch = AddBand(BandKind::ColumnHeader, docs ? 50 : 34);
        ch.Label({0, 0, 70, 17}, QStringLiteral("СМЕТКА"), Bold());
        ch.Label({70, 0, left - 70, 17},
                 docs ? QStringLiteral("НАИМЕНОВАНИЕ") : QStringLiteral("НАИМЕНОВАНИЕ НА СМЕТКАТА"),
                 Bold());
        const char *groups[] = {"НАЧАЛНО САЛДО", "О Б О Р О Т И", "КРАЙНО САЛДО"};
        for (int g = 0; g < 3; ++g) {
            ch.Label({left + g * 2 * amountW, 0, 2 * amountW, 17}, QString::fromUtf8(groups[g]),
                     Bold().Centre())
                .borders = Border::All;
            for (int s = 0; s < 2; ++s)
                ch.Label({left + (g * 2 + s) * amountW, 17, amountW, 17},
                         s == 0 ? QStringLiteral("Дебит") : QStringLiteral("Кредит"),
                         Bold().Centre())
                    .borders = Border::All;
        }
        if (docs) {
            const QStringList t = {"Осчеоводен", "Тип док.", "Наименование",
                                   "Номер и дата на документ", "Архив и архивен No"};
            const qreal x[] = {0, 70, 130, 330, 470};
            const qreal wd[] = {70, 60, 200, 140, 110};
            for (int i = 0; i < t.size(); ++i)
                ch.Label({x[i], 34, wd[i], 16}, t[i], Bold());
            if (out.smetFldsIn) {
                ch.Label({left + 4 * amountW, 34, amountW, 16}, QStringLiteral("Дт сметка"),
                         Bold());
                ch.Label({left + 5 * amountW, 34, amountW, 16}, QStringLiteral("Кт сметка"),
                         Bold());
            }
            ch.Label({left + 2 * amountW, 34, amountW, 16}, QStringLiteral("Дт сума"),
                     Bold().Right());
            ch.Label({left + 3 * amountW, 34, amountW, 16}, QStringLiteral("Кт сума"),
                     Bold().Right());
        }
        auto &d = AddBand(BandKind::Detail, 15);
        const QString mask = QStringLiteral("### ### ### ### ##0.00");
        d.Expr({0, 0, 70, 15},
               [](const Row &r) { return r.Text(0) == "A" ? r.Text(1) : r.Text(9); });
        d.Expr({70, 0, 60, 15},
               [](const Row &r) { return r.Text(0) == "A" ? QString() : r.Text(10); });
        d.Expr({130, 0, 200, 15},
               [](const Row &r) { return r.Text(0) == "A" ? QString() : r.Text(11); });
        d.Expr({70, 0, left - 70, 15},
               [](const Row &r) { return r.Text(0) == "A" ? r.Text(2) : QString(); });
        d.Expr({330, 0, 140, 15}, [](const Row &r) {
            if (r.Text(0) == "A")
                return QString();
            return RemoveSpace(r.Text(12)) + '/' + r.Text(13).left(6) + r.Text(13).mid(8, 2);
        });
        d.Expr({470, 0, 110, 15}, [](const Row &r) {
            return r.Text(0) == "A" ? QString()
                                    : RemoveSpace(r.Text(14)) + '/' + RemoveSpace(r.Text(15));
        });
        for (int a = 0; a < 6; ++a)
            d.Expr(
                {left + a * amountW, 0, amountW, 15},
                [a, mask, smet = out.smetFldsIn](const Row &r) {
                    if (r.Text(0) == "A")
                        return report::FormatMask(mask, r.Value(3 + a).toDouble());
                    if (a == 2 || a == 3)
                        return report::FormatMask(mask, r.Value(a == 2 ? 20 : 21).toDouble());
                    if (smet && (a == 4 || a == 5))
                        return r.Text(a == 4 ? 16 : 17);
                    return QString();
                },
                Style().Right());
        auto &sum = AddBand(BandKind::Summary, 20);
        sum.Label({0, 2, left, 16}, QStringLiteral("О Б Щ О"), Bold());
        for (int a = 0; a < 6; ++a)
            sum.Label({left + a * amountW, 2, amountW, 16}, report::FormatMask(mask, total[a]),
                      Bold().Right());
    }

private:
    QStandardItemModel mModel;
};

} // namespace

void ObDocPreview(const ObOutput &out, QWidget *parent)
{
    TRepOborLayout rep(out, ReadObAccounts(out, QStringLiteral("SPROBOR")),
                       QStringLiteral("Оборотна ведомост по документи"), true);
    rep.Preview(parent);
}

void OborPreview(const ObOutput &out, QWidget *parent)
{
    TRepOborLayout rep(out, ReadObAccounts(out, QStringLiteral("MAINOBOR")),
                       QStringLiteral("Оборотна ведомост"), false);
    rep.Preview(parent);
}

} // namespace mirt::accounts
