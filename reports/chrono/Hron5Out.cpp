/*
 * Renders the account pairs and their documents as fixed-width text, as an Excel sheet, which also
 * serves Word, and as a portrait A4 layout. Docs supplies the documents from the list in memory or
 * from HR5DOC, and both constructors call Measure, so the column widths are ready before an output
 * is asked for. A failed table read is remembered in mError; after it Dos gives an empty report,
 * and PageView and the exports return false. Layout keeps its model in the object and hands the
 * report a bare pointer to it, so the object must outlive the report.
 */
#include "Hron5Out.h"

#include "HronFit.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"
#include "WorkTableModel.h"

namespace mirt::chrono {
namespace {

QString Date(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QStringList DocTexts(const Hron5Doc &d)
{
    return {d.type, d.text, d.numb, Date(d.date), d.arc, d.arcn};
}

// One border at the left, then each column with the one character after it: widths 9, 12, 9, 12
// and 8 give 56.
int Line(const QList<int> &w)
{
    int n = 1;
    for (int x : w)
        n += x + 1;
    return n;
}

} // namespace

THron5Out::THron5Out(QList<Hron5Pair> pairs, QList<Hron5Doc> docs, const QString &period,
                     const QString &company, const QString &user, int decimals)
    : mPairs(std::move(pairs)), mDocs(std::move(docs)), mPeriod(period), mCompany(company),
      mUser(user), mDec(decimals)
{
    Measure();
}

// The pairs must come from the run that filled HR5DOC, because their `no` selects the table's
// lines. Measure reads the whole table here, and a failure shows afterwards in lastError.
THron5Out::THron5Out(QList<Hron5Pair> pairs, const QSqlDatabase &work, const QString &period,
                     const QString &company, const QString &user, int decimals)
    : mPairs(std::move(pairs)), mWork(work), mFromTable(true), mPeriod(period),
      mCompany(company), mUser(user), mDec(decimals)
{
    Measure();
}

// A null `pair` means all documents. From the table a pair is found by its number, from the list
// by its two accounts. When false is returned, `take` may already have had some of the documents,
// so what was built from them is incomplete.
bool THron5Out::Docs(const Hron5Pair *pair, const Take &take) const
{
    if (mFromTable) {
        QString err;
        if (ReadHron5Docs(mWork, pair ? pair->no : -1, take, &err))
            return true;
        if (mError.isEmpty())
            mError = err;
        return false;
    }
    for (const Hron5Doc &d : mDocs)
        if (!pair || (d.dt == pair->dt && d.kt == pair->kt))
            take(d);
    return true;
}

QString THron5Out::lastError() const
{
    if (!mError.isEmpty())
        return mError;
    // The table model keeps an error of its own besides mError. The cast gives null before Layout
    // has built a model and for the in-memory one, and the text is empty then.
    const auto *table = dynamic_cast<const local::WorkTableModel *>(mModel.get());
    return table ? table->lastError() : QString();
}

// The column numbers are shared with Layout, whose bands refer to them: 0 is the grouping key, 1
// both account captions in one text, 2 to 5 the document's texts, 6 and 7 the amounts. The
// character 0x1f parts the debit side from the credit side, and Layout splits column 1 at it.
QVariant THron5Out::LayoutCell(const Hron5Doc &doc, const Hron5Pair &pair, int column) const
{
    switch (column) {
    case 0:
        return doc.dt + '\x1f' + doc.kt;
    case 1:
        return pair.dt + " " + pair.dtName + '\x1f' + pair.kt + " " + pair.ktName;
    case 2:
        return doc.type;
    case 3:
        return doc.text;
    // The year is cut to two digits: 05.03.2024 gives 05.03. and 24, together 05.03.24.
    case 4:
        return RemoveSpace(doc.numb) + " / " + Date(doc.date).left(6) + Date(doc.date).mid(8, 2);
    case 5:
        return RemoveSpace(doc.arc) + " / " + RemoveSpace(doc.arcn);
    case 6:
        return doc.suma;
    case 7:
        return pair.suma;
    }
    return {};
}

void THron5Out::Measure()
{
    mPw = {9, 12, 9, 12, 8}; // the titles' lengths
    double running = 0;
    for (const Hron5Pair &p : mPairs) {
        const QStringList t = {p.dt, p.dtName, p.kt, p.ktName};
        for (int i = 0; i < 4; ++i)
            mPw[i] = std::max(mPw[i], int(t[i].size()));
        // The running total is measured, rounded in the same steps as in Dos, so that the amount
        // column has room for the closing total.
        running = RealRound(mDec, running + p.suma);
        mPw[4] = std::max(mPw[4], int(Money(running).size()));
    }
    mDw = QList<int>(7, 0);
    // The result is not looked at here: a failed read stays in mError, which Dos and the exports
    // check before they start.
    Docs(nullptr, [this](const Hron5Doc &d) {
        const QStringList t = DocTexts(d);
        for (int i = 0; i < 6; ++i)
            mDw[i] = std::max(mDw[i], int(t[i].size()));
        mDw[6] = std::max(mDw[6], int(Money(d.suma).size()));
    });
    const QStringList caps = {"Тип док.", "Описание", "Номер", "Дата", "Архив", "Арх.No", "Сума"};
    for (int i = 0; i < 7; ++i)
        mDw[i] = std::max(mDw[i], int(caps[i].size()));
    mPw[4] = mDw[6] = std::max(mPw[4], mDw[6]);
    // Both tables end at one right border: the narrower widens column by column.
    int p = Line(mPw), d = Line(mDw);
    // The modulo leaves the amount column out, so both tables keep the common width set above.
    // With no pairs or documents the captions give 56 against 52, and the first four document
    // columns gain one character each.
    for (int i = 0; p < d; ++p, i = (i + 1) % 4)
        ++mPw[i];
    for (int i = 0; d < p; ++d, i = (i + 1) % 6)
        ++mDw[i];
    mW = Line(mPw);
}

QString THron5Out::Money(double x, int width) const
{
    return Trim(RealToStr(width, mDec, true, x));
}

TDosReport THron5Out::Dos() const
{
    if (!mError.isEmpty())
        return TDosReport({mW - 2});
    const int vw = mPw[4];
    TDosReport rep({mW - 2});
    rep.HeadTitle(QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ"));
    rep.HeadTitle(QStringLiteral("ПО СМЕТКИ И ДОКУМЕНТИ"));
    rep.HeadTitle(mPeriod);
    rep.HeadCompany(mCompany);
    rep.TitleRule();
    const QStringList titles = {"Дт сметка", "Наименование", "Кт сметка", "Наименование"};
    QString t = "|";
    for (int i = 0; i < 4; ++i)
        t += Pad(titles[i], mPw[i]) + "|";
    rep.Tagged(QStringLiteral("<Title>"), t + LeftPad(QStringLiteral("Стойност"), vw) + "|");
    rep.TitleRule();
    QString empty = "|";
    for (int w : mPw)
        empty += ConstStr(' ', w) + " ";
    empty[empty.size() - 1] = '|';
    rep.Tagged(QStringLiteral("<EmptyLine>"), empty);
    rep.EndLine();
    const QStringList caps = {"Тип док.", "Описание", "Номер", "Дата", "Архив", "Арх.No"};
    QString capLine = "|", rule = "|";
    for (int i = 0; i < 6; ++i) {
        capLine += Pad(caps[i], mDw[i]) + " ";
        rule += ConstStr('-', mDw[i]) + " ";
    }
    capLine += LeftPad(QStringLiteral("Сума"), vw) + "|";
    rule += ConstStr('-', vw) + "|";
    double total = 0;
    for (const Hron5Pair &p : mPairs) {
        QString l = "|";
        const QStringList texts = {p.dt, p.dtName, p.kt, p.ktName};
        for (int i = 0; i < 4; ++i)
            l += Pad(texts[i], mPw[i]) + " ";
        // The text part is padded to a fixed length so that the amounts of pairs and documents end
        // in one column: with mW 56 and vw 8 it takes 47, the amount 8 and the border 1.
        rep.Line(Pad(l, mW - vw - 1) + LeftPad(Money(p.suma), vw) + "|");
        rep.Line(capLine);
        rep.Line(rule);
        int count = 0;
        double sum = 0;
        const bool read = Docs(&p, [&](const Hron5Doc &d) {
            QString dl = "|";
            const QStringList dt = DocTexts(d);
            for (int i = 0; i < 6; ++i)
                dl += Pad(dt[i], mDw[i]) + " ";
            rep.Line(Pad(dl, mW - vw - 1) + LeftPad(Money(d.suma), vw) + "|");
            ++count;
            sum = RealRound(mDec, sum + d.suma);
        });
        // The lines gathered so far are dropped, so a statement that lacks documents is not shown
        // as a whole one.
        if (!read)
            return TDosReport({mW - 2});
        rep.Line(Pad("| БРОЙ ДОКУМЕНТИ = " + IntToStr(count), mW - vw - 1) +
                 LeftPad(Money(sum, vw), vw) + "|");
        rep.Line("|" + ConstStr('-', mW - 2) + "|");
        total = RealRound(mDec, total + p.suma);
    }
    rep.Line(ConstStr('-', mW));
    rep.Line(Pad(QStringLiteral("| ОБЩО ЗА СПРАВКАТА"), mW - vw - 1) +
             LeftPad(Money(total, vw), vw) + "|");
    rep.Line(ConstStr('-', mW));
    return rep;
}

bool THron5Out::PageView(const QString &workDir) const
{
    // Dos goes first because its own reads can still set mError.
    const TDosReport rep = Dos();
    return mError.isEmpty() && rep.PageView(workDir);
}

void THron5Out::WriteSheet(office::Worksheet &sh) const
{
    sh.SetBold(QStringLiteral("A1:G1"));
    sh.SetFontSize(QStringLiteral("A1:G1"), 9);
    sh.SetBold(QStringLiteral("A2:G2"));
    sh.SetFontSize(QStringLiteral("A2:G2"), 9);
    sh.SetFontColor(QStringLiteral("A3:G3"), Qt::white);
    sh.SetBold(QStringLiteral("A3:G3"));
    sh.SetFontSize(QStringLiteral("A3:G3"), 8);
    sh.SetInterior(QStringLiteral("A3:G3"), 14);
    sh.SetText(1, 1, mUser);
    sh.SetText(1, 3, QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ ПО СМЕТКИ И ДОКУМЕНТИ"));
    sh.SetText(2, 3, mPeriod);
    const QStringList titles = {"Дт сметка", "Наименование", "Кт сметка", "Наименование"};
    for (int i = 0; i < 4; ++i)
        sh.SetText(3, i + 1, titles[i]);
    sh.SetText(3, 7, QStringLiteral("Стойност"));
    // Each pair takes three rows besides its documents: a pair with two documents at row 4 has its
    // captions at 5, the documents at 6 and 7 and the count at 8, and the next pair starts at 9.
    int row = 4;
    // `row` is captured by reference, so this formats the row about to be written and has to be
    // called before `row` moves on. An interior of 0 leaves the fill alone.
    auto style = [&](bool bold, double size, int interior) {
        const QString range = QStringLiteral("A%1:G%1").arg(row);
        if (bold)
            sh.SetBold(range);
        sh.SetFontSize(range, size);
        if (interior > 0)
            sh.SetInterior(range, interior);
    };
    double total = 0;
    const QStringList caps = {
        "Тип док.", "Описание на документа", "Номер", "Дата", "Архив", "Арх. No", "Стойност"};
    for (const Hron5Pair &p : mPairs) {
        style(true, 9, 6);
        const QStringList t = {p.dt, p.dtName, p.kt, p.ktName};
        for (int i = 0; i < 4; ++i)
            sh.SetText(row, i + 1, t[i]);
        sh.SetAmountText(row, 7, Money(p.suma));
        ++row;
        style(false, 8, 8);
        for (int i = 0; i < 7; ++i)
            sh.SetText(row, i + 1, caps[i]);
        ++row;
        int count = 0;
        double sum = 0;
        const bool read = Docs(&p, [&](const Hron5Doc &d) {
            style(false, 8, 0);
            const QStringList dt = DocTexts(d);
            for (int i = 0; i < 6; ++i)
                sh.SetText(row, i + 1, dt[i]);
            sh.SetAmountText(row, 7, Money(d.suma));
            ++row;
            ++count;
            sum = RealRound(mDec, sum + d.suma);
            total = RealRound(mDec, total + d.suma);
        });
        if (!read)
            return;
        style(true, 8, 0);
        sh.SetText(row, 1, "БРОЙ ДОКУМЕНТИ = " + IntToStr(count));
        sh.SetAmountText(row, 7, Money(sum));
        ++row;
    }
    style(true, 9, 0);
    sh.SetText(row, 1, QStringLiteral("ОБЩО ЗА СПРАВКАТА"));
    sh.SetAmountText(row, 7, Money(total));
}

bool THron5Out::ExportExcel(const QString &workDir, QString *savedPath) const
{
    // Measure may have failed already, and then Excel is not started at all; the check after
    // WriteSheet catches a failure while the sheet is being filled.
    if (!mError.isEmpty())
        return false;
    StartExcel();
    WriteSheet(ExportSheet(QStringLiteral("Сметки и док.")));
    // A sheet cut short by a failed read is never saved.
    return mError.isEmpty() && FinishExcel(workDir, savedPath);
}

bool THron5Out::ExportWord(const QString &workDir, QString *savedPath) const
{
    if (!mError.isEmpty())
        return false;
    return ExportToWord(
        workDir, [&] { return ExportExcel(workDir); },
        QStringLiteral("Microsoft Word не може да бъде стартиран."), savedPath);
}

std::unique_ptr<report::Report> THron5Out::Layout() const
{
    using namespace report;
    auto rep = std::make_unique<Report>();
    rep->SetPage(PaperSize::A4, Orientation::Portrait);
    // The layout's rows: each pair's documents together, under their pair in its order, with
    // the pair's own value for its header (the header prints before its documents are summed).
    if (!mModel && mFromTable) {
        auto m = std::make_unique<local::WorkTableModel>();
        QList<QVariantList> segments;
        // One segment per pair, in the order of mPairs, brings together lines that HR5DOC holds in
        // document order. The group below follows the key in column 0, so scattered lines would
        // print a pair several times.
        for (const Hron5Pair &p : mPairs)
            segments << QVariantList{p.no};
        QString err;
        if (!m->SetSegments(mWork, QStringLiteral("HR5DOC"), Hron5DocColumns(),
                            QStringLiteral("PairNo = ?"), segments, 8, &err) &&
            mError.isEmpty())
            mError = err;
        m->SetCell([this](const QVariantList &line, int column, int role) {
            if (role != Qt::DisplayRole && role != Qt::EditRole)
                return QVariant();
            // The last value of the line is used as a position in mPairs, not as a pair's `no`;
            // the two can differ once the pairs are sorted.
            return LayoutCell(Hron5DocOf(line), mPairs[line.last().toInt()], column);
        });
        mModel = std::move(m);
    } else if (!mModel) {
        auto m = std::make_unique<QStandardItemModel>(0, 8);
        for (const Hron5Pair &pr : mPairs)
            for (const Hron5Doc &doc : Hron5DocsOf(mDocs, pr)) {
                QList<QStandardItem *> items;
                for (int c = 0; c < 6; ++c)
                    items << new QStandardItem(LayoutCell(doc, pr, c).toString());
                // Both amounts are stored as numbers rather than texts, so that the bands can
                // format and add them.
                for (int c = 6; c < 8; ++c) {
                    auto *sum = new QStandardItem;
                    sum->setData(LayoutCell(doc, pr, c), Qt::EditRole);
                    items << sum;
                }
                m->appendRow(items);
            }
        mModel = std::move(m);
    }
    rep->SetModel(mModel.get());
    rep->SetTitle(QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ ПО СМЕТКИ И ДОКУМЕНТИ"));
    const qreal bw = rep->BandWidth();
    const QString money = QStringLiteral("#,##0.00");
    Band &head = rep->AddBand(BandKind::PageHeader, 54);
    head.Label({0, 0, bw, 14}, mCompany, Style().Size(8));
    head.Label({0, 0, bw, 14}, QStringLiteral("Стр. {page}"), Style().Size(8).Right());
    head.Label({0, 16, bw, 18}, QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ ПО СМЕТКИ И ДОКУМЕНТИ"),
               Bold().Size(11).Centre());
    head.Label({0, 36, bw, 14}, mPeriod, Style().Size(9).Centre());
    head.Label({0, 36, bw, 14}, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
               Style().Size(8));
    const qreal v = FitWidth(Bold(), {kFitAmount, QStringLiteral("СТОЙНОСТ")}), t = (bw - v) / 2;
    Band &caps = rep->AddBand(BandKind::ColumnHeader, 18);
    caps.Label({0, 0, t, 18}, QStringLiteral("ДЕБИТ СМЕТКА"), Bold().Centre()).borders =
        Border::All;
    caps.Label({t, 0, t, 18}, QStringLiteral("КРЕДИТ СМЕТКА"), Bold().Centre()).borders =
        Border::All;
    caps.Label({2 * t, 0, v, 18}, QStringLiteral("СТОЙНОСТ"), Bold().Centre()).borders =
        Border::All;
    // The pair heads its documents (a long account name wraps); the footer counts and sums
    // them.
    Group &g = rep->AddGroup([](const Row &r) { return r.Value(0); }, 16, 18);
    g.header.grow = true;
    g.header.Expr(
        {0, 0, t, 16}, [](const Row &r) { return r.Text(1).section('\x1f', 0, 0); },
        Bold().Wrap());
    g.header.Expr(
        {t, 0, t, 16}, [](const Row &r) { return r.Text(1).section('\x1f', 1, 1); },
        Bold().Wrap());
    // Column 7 repeats the pair's sum on each of its rows, so it is shown with Number; a Sum over
    // it would count it once per document. The footer and the summary add column 6 instead.
    g.header.Number({2 * t, 0, v, 16}, 7, money, Bold().Right());
    // The documents' captions under the pair, before its first document: the type, the
    // number and the archive as wide as their longest texts, the description wrapped in the
    // rest.
    const QStringList sub = {"Тип док.", "Описание на документа", "Номер и дата на документа",
                             "Архив и арх. No", "Стойност"};
    const Style subStyle = Style().Size(7);
    const qreal typeW = 90;
    const qreal numW = std::max(FitWidth(Style(), {kFitDocNumber}), FitWidth(subStyle, {sub[2]}));
    const qreal arcW = std::max(FitWidth(Style(), {kFitArchive}), FitWidth(subStyle, {sub[3]}));
    // The edges of the five columns, the description taking what is left: with bw 700, v 90, numW
    // 120 and arcW 100 they are 0, 90, 390, 510, 610 and 700.
    const QList<qreal> xs = {0, typeW, bw - v - arcW - numW, bw - v - arcW, bw - v, bw};
    Band &subHead = rep->AddBand(BandKind::Detail, 17);
    // Row 0 is tested first because it has no row before it to compare keys with. This band is
    // added before the documents' own detail band so that the captions print above the first
    // document.
    subHead.printWhen = [](const Row &r) {
        return r.row == 0 ||
               r.model->index(r.row - 1, 0).data() != r.model->index(r.row, 0).data();
    };
    for (int i = 0; i < 5; ++i)
        subHead.Label({xs[i], 1, xs[i + 1] - xs[i], 16}, sub[i], subStyle).borders =
            Border::Bottom;
    g.footer.Label({0, 0, xs[1], 18}, QStringLiteral("О Б Щ О"), Bold());
    g.footer.Expr(
        {xs[1], 0, xs[3] - xs[1], 18},
        [](const Row &r) { return QStringLiteral("Брой документи: ") + QString::number(r.count); },
        Bold());
    g.footer.Sum({bw - v, 0, v, 18}, 6, money, Bold().Right()).borders = Border::Top;
    Band &detail = rep->AddBand(BandKind::Detail, 15);
    detail.grow = true;
    // The first four columns show model columns 2 to 5; the type and the description may wrap,
    // which the band's `grow` makes room for.
    for (int i = 0; i < 4; ++i)
        detail.Field({xs[i], 0, xs[i + 1] - xs[i], 15}, 2 + i, i < 2 ? Style().Wrap() : Style());
    detail.Number({bw - v, 0, v, 15}, 6, money);
    Band &sum = rep->AddBand(BandKind::Summary, 20);
    sum.Label({0, 0, bw - v, 20}, QStringLiteral("ОБЩО ЗА СПРАВКАТА"), Bold());
    sum.Sum({bw - v, 0, v, 20}, 6, money, Bold().Right());
    sum.Box({0, 0, bw, 20});
    return rep;
}

} // namespace mirt::chrono
