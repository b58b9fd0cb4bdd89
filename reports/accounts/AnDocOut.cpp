#include "AnDocOut.h"

#include "Mask.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "DocOut.h"
#include "ItemReport.h"
#include "SprAnDate.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <numeric>

namespace mirt::accounts {

namespace {

const char *const kDosAmountCaps[] = {"Дт начало", "Kт начало", "Дт оборот",
                                      "Кт оборот", "Дт край",   "Kт край"};
const char *const kFieldLabels[] = {"Дт начало", "Кт начало", "Дт оборот",
                                    "Кт оборот", "Дт край",   "Кт край"};
const char *const kDosDocNames[] = {"Осчетоводен", "Тип док.", "Описание", "Номер",
                                    "Дата",        "Архив",    "Арх.No",   "Дт сметка",
                                    "Кт сметка",   "Дт сума",  "Кт сума"};
const char *const kMask = "### ### ### ### ##0.00";

bool IsDocAmount(int j)
{
    return j == 10 || j == 11;
}

QString CloseLine(QString line)
{
    if (!line.isEmpty())
        line[line.size() - 1] = QChar('|');
    return line;
}

QString Fit(const QString &text, int w)
{
    return Pad(text.left(w), w);
}
QString FitRight(const QString &text, int w)
{
    return LeftPad(text.right(w), w);
}

} // namespace

QList<AnDocBlock> ReadAnDocBlocks(const AnDocOutput &out)
{
    QList<AnDocBlock> blocks;
    QSqlQuery q(out.work);
    if (!q.exec(SheetSql(QStringLiteral("SPRANAL"), out.saldaOnly)))
        return blocks;
    QSqlQuery d(out.work);
    d.prepare(DocsSql(out.order));
    while (q.next()) {
        AnDocBlock b;
        for (int i = 0; i < MaxLevels; ++i)
            b.anal << q.value(i).toString();
        for (int i = 0; i < 6; ++i)
            b.amounts << q.value(7 + i).toDouble();
        b.total = b.anal[0] == TotalKey() || b.anal[0] == SaldoKey();
        if (!b.total) {
            for (int i = 0; i < MaxLevels; ++i)
                d.bindValue(i, q.value(13 + i).toString().isNull() ? QStringLiteral("")
                                                                   : q.value(13 + i).toString());
            if (d.exec())
                while (d.next()) {
                    QStringList f;
                    for (int k = 1; k <= 11; ++k) {
                        const QVariant v = d.value(6 + k);
                        if (k == 1 || k == 5)
                            f << DocDateText(v.toString());
                        else if (IsDocAmount(k))
                            f << Trim(RealToStr(20, out.decimals, true, v.toDouble()));
                        else
                            f << v.toString();
                    }
                    b.docs << f;
                    b.docSums << std::make_pair(d.value(16).toDouble(), d.value(17).toDouble());
                }
        }
        blocks << b;
    }
    return blocks;
}

TDosReport AnDocDos(const AnDocOutput &out, bool *narrowed)
{
    const QList<AnDocBlock> blocks = ReadAnDocBlocks(out);
    const int levels = int(out.levelTitles.size());
    const int dec = out.decimals;
    // Sheet columns: the shown levels, then the six amounts.
    QStringList caps = out.levelTitles;
    for (const char *c : kDosAmountCaps)
        caps << QString::fromUtf8(c);
    QList<int> w;
    for (const QString &c : caps)
        w << int(c.size());
    QList<double> running(6, 0.0);
    for (const AnDocBlock &b : blocks) {
        for (int n = 0; n < levels; ++n)
            w[n] = qMax(w[n], int(b.anal[n].size()));
        for (int a = 0; a < 6; ++a) {
            const double v = RealRound(dec, b.amounts[a]);
            running[a] = RealRound(dec, running[a] + v);
            w[levels + a] =
                std::max({w[levels + a], int(Trim(RealToStr(16, dec, true, running[a])).size()),
                          int(Trim(RealToStr(16, dec, true, v)).size())});
        }
    }
    // Document columns: the widest text of the documents and the column's name.
    const QList<int> cols = DocColumns(out.smetFldsIn);
    QList<int> dw;
    for (int j : cols) {
        int width = 1;
        for (const AnDocBlock &b : blocks)
            for (const QStringList &f : b.docs)
                width = qMax(width, int(Trim(f[j - 1]).size()) + 1);
        dw << qMax(width, int(QString::fromUtf8(kDosDocNames[j - 1]).size()));
    }
    bool cut = FitDosWidths(w);
    cut = FitDosWidths(dw) || cut;
    if (narrowed)
        *narrowed = cut;
    const int W = BalanceDosWidths(w, dw);

    TDosReport rep(w);
    rep.Head(PrnTitle(W, QStringLiteral("АНАЛИТИЧНА ВЕДОМОСТ ПО ДОКУМЕНТИ"), ' '));
    rep.Head(PrnTitle(W, PeriodText(out.start, out.end), ' '));
    rep.Head(Pad(out.company, 60));
    rep.Head(QStringLiteral("Сметка: ") + out.smetka);
    const QString dashes = ConstStr('-', W);
    rep.Tagged(QStringLiteral("<Title>"), dashes);
    QString line = QStringLiteral("|");
    for (int n = 0; n < caps.size(); ++n)
        line += (n == 0 ? Fit(caps[n], w[n]) : FitRight(Trim(caps[n]), w[n])) + ' ';
    rep.Tagged(QStringLiteral("<Title>"), CloseLine(line));
    line = QStringLiteral("|");
    for (int i = 0; i < cols.size(); ++i) {
        const QString name = QString::fromUtf8(kDosDocNames[cols[i] - 1]);
        line += (IsDocAmount(cols[i]) ? FitRight(Trim(name), dw[i]) : Fit(name, dw[i])) + ' ';
    }
    rep.Tagged(QStringLiteral("<Title>"), CloseLine(line));
    rep.Tagged(QStringLiteral("<Title>"), dashes);
    line = QStringLiteral("|");
    for (int x : w)
        line += QString(x + 1, QChar(' '));
    rep.Tagged(QStringLiteral("<EmptyLine>"), CloseLine(line));
    rep.Tagged(QStringLiteral("<EndLine>"), dashes);

    int textSpan = 1;
    for (int i = 0; i < cols.size(); ++i)
        if (!IsDocAmount(cols[i]))
            textSpan += dw[i] + 1;
    const int amountW = dw.isEmpty() ? 0 : dw.last();
    for (const AnDocBlock &b : blocks) {
        line = QStringLiteral("|");
        for (int n = 0; n < levels; ++n)
            line += Fit(b.anal[n], w[n]) + ' ';
        for (int a = 0; a < 6; ++a)
            line += FitRight(Trim(RealToStr(16, dec, true, b.amounts[a])), w[levels + a]) + ' ';
        if (b.total)
            line.replace(1, 2, QStringLiteral("  "));
        rep.Line(CloseLine(line));
        double dt = 0, kt = 0;
        for (int k = 0; k < b.docs.size(); ++k) {
            const QStringList &f = b.docs[k];
            line = QStringLiteral("|");
            for (int i = 0; i < cols.size(); ++i) {
                const int j = cols[i];
                if (IsDocAmount(j)) {
                    const double v = j == 10 ? b.docSums[k].first : b.docSums[k].second;
                    line += QString::asprintf("%*.*f", dw[i], dec, v).right(dw[i]) + ' ';
                } else {
                    line += Fit(Trim(f[j - 1]), dw[i]) + ' ';
                }
            }
            dt = RealRound(dec, dt + b.docSums[k].first);
            kt = RealRound(dec, kt + b.docSums[k].second);
            rep.Line(CloseLine(line));
        }
        if (b.docs.size() >= 2) {
            const int dtW = dw.size() >= 2 ? dw[dw.size() - 2] : amountW;
            line = Fit(QStringLiteral("| БРОЙ ДОКУМЕНТИ = ") + QString::number(b.docs.size()),
                       textSpan) +
                   FitRight(Trim(RealToStr(dtW, dec, true, dt)), dtW) + ' ' +
                   FitRight(Trim(RealToStr(amountW, dec, true, kt)), amountW) + ' ';
            rep.Line(CloseLine(line));
        }
        rep.Line(ConstStr('=', W));
    }
    return rep;
}

void AnDocWriteSheet(const AnDocOutput &out, office::Worksheet &sh)
{
    const QList<AnDocBlock> blocks = ReadAnDocBlocks(out);
    sh.SetBold(QStringLiteral("A1:M1"));
    sh.SetBold(QStringLiteral("A2:M2"));
    sh.SetBold(QStringLiteral("A3:M4"));
    for (const char *r : {"A1:M1", "A2:M2", "A3:M4"})
        sh.SetFontSize(QString::fromLatin1(r), 9);
    sh.SetInterior(QStringLiteral("A3:M4"), 20);
    sh.SetText(1, 1, out.user);
    sh.SetText(1, 3, QStringLiteral("АНАЛИТИЧНА ВЕДОМОСТ ПО ДОКУМЕНТИ"));
    sh.SetText(2, 3, PeriodText(out.start, out.end));
    QList<double> widths(14, 0);
    auto widen = [&](int col, int len) {
        if (col < widths.size() && len > widths[col]) {
            widths[col] = len;
            sh.SetColumnWidth(col, len);
        }
    };
    for (int i = 0; i < 13; ++i) {
        const QString label =
            i < MaxLevels ? (i < out.levelTitles.size() ? out.levelTitles[i] : QStringLiteral(" "))
                          : QString::fromUtf8(kFieldLabels[i - MaxLevels]);
        sh.SetText(3, i + 1, UpCaseStr(label));
        widen(i + 1, int(label.size()));
    }
    const QList<int> cols = DocColumns(out.smetFldsIn);
    for (int i = 0; i < cols.size(); ++i) {
        sh.SetText(4, i + 1, DocFieldLabel(cols[i]));
        widen(i + 1, int(DocFieldLabel(cols[i]).size()));
    }
    sh.SetBold(QStringLiteral("A4:M4"));
    sh.SetFontSize(QStringLiteral("A4:M4"), 8);
    int row = 4;
    for (const AnDocBlock &b : blocks) {
        ++row;
        const QString range = QStringLiteral("A%1:M%1").arg(row);
        sh.SetBold(range);
        sh.SetFontSize(range, 8);
        sh.SetInterior(range, b.total ? 20 : 19);
        for (int i = 0; i < 13; ++i) {
            const QString text = i < MaxLevels ? b.anal[i]
                                               : report::FormatMask(QString::fromLatin1(kMask),
                                                                    b.amounts[i - MaxLevels]);
            if (i < MaxLevels)
                sh.SetText(row, i + 1, i == 0 && b.total ? RightStr(text, 3) : text);
            else
                sh.SetAmountText(row, i + 1, text);
            widen(i + 1, int(text.size()));
        }
        for (const QStringList &f : b.docs) {
            ++row;
            sh.SetFontSize(QStringLiteral("A%1:M%1").arg(row), 8);
            for (int i = 0; i < cols.size(); ++i) {
                if (IsDocAmount(cols[i]))
                    sh.SetAmountText(row, i + 1, f[cols[i] - 1]);
                else
                    sh.SetText(row, i + 1, f[cols[i] - 1]);
                widen(i + 1, int(f[cols[i] - 1].size()));
            }
        }
    }
}

bool AnDocExcel(const AnDocOutput &out, const QString &workDir)
{
    StartExcel();
    AnDocWriteSheet(out, ExportSheet(QStringLiteral("Ан.док")));
    return FinishExcel(workDir);
}

namespace {

// One band's worth of the layout: a sheet row or one of its documents.
struct AnDocItem
{
    bool doc = false;
    QStringList anal;      // a sheet row's Anal1..Anal7 (the totals with their captions)
    QList<double> amounts; // its six amounts
    QStringList fields;    // a document's eleven fields
    double dt = 0, kt = 0;
};

// TRepAnDocForm: each sheet row with its levels stacked two a row (the seventh beside the
// fifth and sixth), its documents under it; no summary.
class TRepAnDocForm : public report::TItemReport<AnDocItem>
{
public:
    TRepAnDocForm(const AnDocOutput &out, const QList<AnDocBlock> &blocks)
    {
        using namespace report;
        SetPage(PaperSize::A4, Orientation::Landscape);
        SetTitle(QStringLiteral("А н а л и т и ч н а   в е д о м о с т   п о   д о к у м е н т и"));
        QList<AnDocItem> items;
        for (const AnDocBlock &b : blocks) {
            AnDocItem r;
            for (int i = 0; i < MaxLevels; ++i)
                r.anal << (i == 0 ? TotalCaption(b.anal[i]) : b.anal[i]);
            r.amounts = b.amounts;
            items << r;
            for (int k = 0; k < b.docs.size(); ++k) {
                AnDocItem d;
                d.doc = true;
                d.fields = b.docs[k];
                d.dt = b.docSums[k].first;
                d.kt = b.docSums[k].second;
                items << d;
            }
        }
        SetItems(items);
        const qreal W = BandWidth();
        auto &ph = AddBand(BandKind::PageHeader, 78);
        ph.Label({0, 0, W, 16}, PeriodText(out.start, out.end), Style().Centre());
        ph.Label({0, 0, W, 16}, QDate::currentDate().toString("dd.MM.yyyy"), Style());
        ph.Label({W - 120, 0, 120, 16}, QStringLiteral("Стр. {page}"), Style().Right());
        ph.Label({0, 18, W, 20}, QStringLiteral("АНАЛИТИЧНА ВЕДОМОСТ ПО ДОКУМЕНТИ"),
                 Style().Size(11).Bold().Centre());
        ph.Label({0, 40, W, 16},
                 QStringLiteral("Сметка: ") + out.smetka + QStringLiteral("  ") + out.smetName,
                 Bold());
        ph.Label({0, 58, W, 16}, out.company, Style());
        const QString rowMask = QStringLiteral("### ### ##0.00"), docMask = QString::fromLatin1(kMask);
        // Each amount as wide as the largest of nine digits with its sign.
        const qreal amountW = std::max(
            FitWidth(Style(), {FormatMask(rowMask, -999999999.99), FormatMask(docMask, -999999999.99)}),
            FitWidth(Bold(), {QStringLiteral("Кредит")}));
        const qreal left = W - 6 * amountW;
        const int k = int(std::min<qsizetype>(out.levelTitles.size(), MaxLevels));
        // Level i: two a row, the fifth to seventh three on the third row, 7 apart.
        auto levelRect = [left](int i, qreal top, qreal h) {
            const qreal gap = 7;
            const int row = std::min(i / 2, 2);
            if (row < 2)
                return QRectF((i % 2) * left / 2, top, left / 2 - gap, h);
            return QRectF((i - 4) * left / 3, top, left / 3 - gap, h);
        };
        auto levelRow = [](int i) { return std::min(i / 2, 2); };
        const int levelRows = k < 3 ? 1 : k < 5 ? 2 : 3;
        // Each row of titles as tall as its tallest title (a long title wraps).
        QList<qreal> titleH(levelRows, 16);
        for (int i = 0; i < k; ++i)
            titleH[levelRow(i)] = std::max(titleH[levelRow(i)],
                                           FitHeight(Bold(), out.levelTitles[i], levelRect(i, 0, 0).width()));
        const qreal levelsH = std::accumulate(titleH.begin(), titleH.end(), 0.0);
        // The document titles under the levels and under the amounts' two caption rows.
        const qreal docTop = std::max<qreal>(levelsH, 32) + 2;
        auto &ch = AddBand(BandKind::ColumnHeader, docTop + 16);
        const char *groups[] = {"НАЧАЛНО САЛДО", "О Б О Р О Т И", "КРАЙНО САЛДО"};
        for (int g = 0; g < 3; ++g) {
            ch.Label({left + g * 2 * amountW, 0, 2 * amountW, 16}, QString::fromUtf8(groups[g]),
                     Bold().Centre())
                .borders = Border::All;
            for (int sd = 0; sd < 2; ++sd)
                ch.Label({left + (g * 2 + sd) * amountW, 16, amountW, 16},
                         sd == 0 ? QStringLiteral("Дебит") : QStringLiteral("Кредит"),
                         Bold().Centre())
                    .borders = Border::All;
        }
        qreal y = 0;
        for (int r = 0; r < levelRows; ++r) {
            for (int i = 0; i < k; ++i)
                if (levelRow(i) == r)
                    ch.Label(levelRect(i, y, titleH[r]), out.levelTitles[i], Bold().Wrap());
            y += titleH[r];
        }
        const QList<int> cols = DocColumns(out.smetFldsIn);
        const QList<std::pair<qreal, qreal>> docX = DocLayout(cols, W, amountW);
        for (int i = 0; i < cols.size(); ++i)
            ch.Label({docX[i].first, docTop, docX[i].second, 16}, DocTitle(cols[i]), Bold());

        // A band for each row of levels, the amounts in the first: 15 high, the last 17; a
        // band grows with the elements of its row that wrap, and a row's bands stay on one
        // page.
        for (int r = 0; r < levelRows; ++r) {
            const qreal h = r == levelRows - 1 ? 17 : 15;
            auto &d = ItemBand(h, [](const AnDocItem &it) { return !it.doc; });
            d.grow = true;
            d.keepWithNext = r < levelRows - 1;
            for (int i = 0; i < k; ++i)
                if (levelRow(i) == r)
                    Text(
                        d, levelRect(i, 0, h), [i](const AnDocItem &it) { return it.anal.value(i); },
                        Style().Top().Wrap());
            if (r > 0)
                continue;
            for (int a = 0; a < 6; ++a)
                Text(
                    d, {left + a * amountW, 0, amountW, h},
                    [a, rowMask](const AnDocItem &it) { return FormatMask(rowMask, it.amounts.value(a)); },
                    Style().Right().Top());
        }

        // A document prints only when it has a type: a row without documents has no line.
        auto &sub = ItemBand(16, [](const AnDocItem &it) {
            return it.doc && !it.fields.value(1).isEmpty();
        });
        sub.grow = true;
        for (int i = 0; i < cols.size(); ++i) {
            const int j = cols[i];
            if (j == 5 || j == 7)
                continue; // the date and the archive number print with their partners
            Text(
                sub, {docX[i].first, 0, docX[i].second, 16},
                [j, docMask](const AnDocItem &it) {
                    const QStringList &f = it.fields;
                    if (j == 10 || j == 11)
                        return FormatMask(docMask, j == 10 ? it.dt : it.kt);
                    if (j == 4)
                        return RemoveSpace(f.value(3)) + '/' + f.value(4).left(6) + f.value(4).mid(8, 2);
                    if (j == 6)
                        return RemoveSpace(f.value(5)) + '/' + RemoveSpace(f.value(6));
                    return f.value(j - 1);
                },
                // The type and the description wrap; the other columns are fitted.
                j == 10 || j == 11 ? Style().Right().Top() : Style().Top().Wrap(j == 2 || j == 3));
        }
        AddBand(BandKind::Summary, 0); // the summary is empty
    }

private:
    static QString DocTitle(int j)
    {
        switch (j) {
        case 1:
            return QStringLiteral("Осчетовoден.");
        case 2:
            return QStringLiteral("Тип докум.");
        case 3:
            return QStringLiteral("Описание на документа");
        case 4:
            return QStringLiteral("Номер и дата на документа");
        case 6:
            return QStringLiteral("Архив и арх. No");
        case 8:
            return QStringLiteral("Дт сметка");
        case 9:
            return QStringLiteral("Кт сметка");
        case 10:
            return QStringLiteral("Дт сума");
        case 11:
            return QStringLiteral("Кт сума");
        default:
            return {};
        }
    }
    // Positions of the document columns (date and archive number print with their partners):
    // each as wide as its bold title and its longest value, the description the rest.
    static QList<std::pair<qreal, qreal>> DocLayout(const QList<int> &cols, qreal W, qreal amountW)
    {
        using report::Bold;
        using report::FitWidth;
        const QString longest[] = {QStringLiteral("31.12.2024"), QStringLiteral("ФАКТУРА"),
                                   QString(), QStringLiteral("0000000001/31.12.24"), QString(),
                                   QStringLiteral("ПРОДАЖБИ/9999999"), QString(),
                                   QStringLiteral("9999999999"), QStringLiteral("9999999999")};
        auto width = [&](int j) {
            if (j == 3 || j == 5 || j == 7)
                return qreal(0);
            if (j == 10 || j == 11)
                return amountW;
            return std::max(FitWidth(Bold(), {DocTitle(j)}), FitWidth(report::Style(), {longest[j - 1]}));
        };
        qreal fixed = 0;
        for (int j : cols)
            fixed += width(j);
        const qreal text = qMax<qreal>(80, W - fixed);
        QList<std::pair<qreal, qreal>> x;
        qreal pos = 0;
        for (int j : cols) {
            const qreal w = j == 3 ? text : width(j);
            x << std::make_pair(pos, w);
            pos += w;
        }
        return x;
    }
    static QString FormatMask(const QString &mask, double v) { return report::FormatMask(mask, v); }
};

} // namespace

std::unique_ptr<report::Report> AnDocLayout(const AnDocOutput &out, const QList<AnDocBlock> &blocks)
{
    return std::make_unique<TRepAnDocForm>(out, blocks);
}

std::unique_ptr<report::Report> AnDocLayout(const AnDocOutput &out)
{
    return AnDocLayout(out, ReadAnDocBlocks(out));
}

void AnDocPreview(const AnDocOutput &out, QWidget *parent)
{
    AnDocLayout(out)->Preview(parent);
}

} // namespace mirt::accounts
