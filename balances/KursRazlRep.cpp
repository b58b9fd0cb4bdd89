/*
 * Builds the whole printed revaluation of one sheet in its constructor: the head, the column
 * captions, a master band per account with its currency lines and sums, and the grand totals.
 * Accounts go into mModel and the lines of each into a model of its own in mLines, so printing
 * does not depend on the caller's lists. The bands find their values by the column numbers of the
 * two enums.
 */
#include "KursRazlRep.h"

#include "BalCommon.h"

namespace mirt::bal {

using namespace mirt::report;

namespace {

constexpr qreal L = 15;

void Put(QStandardItemModel &m, int row, int col, const QVariant &v)
{
    auto *item = new QStandardItem;
    item->setData(v, Qt::EditRole);
    m.setItem(row, col, item);
}

// Master columns: account, its name, the six element names, the account's three sums.
enum { MSmetka, MName, MLevel1, MSumSt = MLevel1 + 6, MSumFix, MSumRazl, MColumns };
// Line columns as the work table WVAL holds them for the print.
enum { LVal, LName, LMe, LQuant, LCurKurs, LSuma, LKurs, LFix, LRazl, LColumns };

struct Col
{
    qreal x, w;
    const char *caption;
    int column;
    int decimals; // -1 text, -2 the unit
};

} // namespace

TRepKursRForm::TRepKursRForm(const QList<KursAccount> &accounts, KursSheet sheet,
                             const QString &accDate, int totalDec, int valDec)
{
    // The page is set before AddHead, which measures the title against the band width;
    // HeadHeight() holds for this title only after that call.
    SetPage(PaperSize::A4, Orientation::Portrait);
    Band &ph = AddHead(TKursRazlDat::PrintTitle(sheet), true);
    ph.Label({0, HeadHeight(), BandWidth(), 18}, QStringLiteral("КЪМ ") + accDate + QStringLiteral(" ГОД."),
             Style().Bold().Centre());
    ph.height = HeadHeight() + 22;

    // Room for rates of six decimals and amounts of nine digits; the captions wrap.
    const Col cols[] = {{0, 50, "Валута", LVal, -1},          {52, 101, "Наименование", LName, -1},
                        {155, 46, "Мярка", LMe, -2},          {203, 72, "Кол-во", LQuant, valDec},
                        {277, 58, "Текущ курс", LCurKurs, 6}, {337, 93, "Стойност", LSuma, totalDec},
                        {432, 60, "Фиксинг", LKurs, 6},       {494, 93, "По фиксинга", LFix, totalDec},
                        {589, 93, "Вал.разл.", LRazl, totalDec}};
    Band &ch = AddBand(BandKind::ColumnHeader, 32);
    for (const Col &c : cols)
        ch.Label({c.x, 0, c.w, 30}, QString::fromUtf8(c.caption),
                 (c.decimals == -1 ? Bold() : Bold().Right()).Wrap());
    ch.HLine(31, 0, BandWidth());

    // The account band: the account and its name, then the element names four to a line; the
    // third line only when the fifth element has a name.
    // An account of ten characters takes its room from the name.
    Band &master = AddBand(BandKind::Detail, 3 * L);
    const qreal accW = std::max<qreal>(60, FitWidth(Bold(), {kFitAccount}));
    master.Label({0, 0, 60, L}, QStringLiteral("СМЕТКА"), Bold());
    master.Field({62, 0, accW, L}, MSmetka, Bold());
    master.Field({64 + accW, 0, BandWidth() - 64 - accW, L}, MName, Bold());
    for (int l = 0; l < 6; ++l)
        master.Field({(l % 4) * 180.0, L * (1 + l / 4), 178, L}, MLevel1 + l);
    master.Collapse(2 * L, L, [](const Row &r) { return r.Text(MLevel1 + 4).isEmpty(); });

    const bool supplier = sheet == KursSheet::Dostav;
    double tSt = 0, tFix = 0, tRazl = 0;
    int n = 0;
    for (const KursAccount &a : accounts) {
        // A skipped account does not advance n, so row n of mModel stays paired with mLines[n],
        // which is how the sub-detail finds its lines.
        if (a.lines.isEmpty())
            continue;
        auto lines = std::make_unique<QStandardItemModel>(0, LColumns);
        double st = 0, fix = 0, razl = 0;
        for (int i = 0; i < a.lines.size(); ++i) {
            const KursLine &l = a.lines[i];
            const double q = supplier ? -l.quant : l.quant, s = supplier ? -l.suma : l.suma;
            // The order must follow the line enum, since c serves as the column number. LCurKurs
            // is the rate the balance is carried at, 1950 / 1000 = 1.95, and 0 when no currency is
            // left, which avoids a division by zero.
            const QVariantList v{l.val, l.valName, l.valMe, q, q == 0 ? 0.0 : s / q, s,
                                 l.valKurs, l.fixVal, l.valRazl};
            for (int c = 0; c < v.size(); ++c)
                Put(*lines, i, c, v[c]);
            st = AddRound(st, s, totalDec);
            fix = AddRound(fix, l.fixVal, totalDec);
            razl = AddRound(razl, l.valRazl, totalDec);
        }
        Put(mModel, n, MSmetka, a.smetka);
        Put(mModel, n, MName, a.smetName);
        for (int l = 0; l < 6; ++l)
            Put(mModel, n, MLevel1 + l, l < a.anals ? a.names[l] : QString());
        Put(mModel, n, MSumSt, st);
        Put(mModel, n, MSumFix, fix);
        Put(mModel, n, MSumRazl, razl);
        // Added from the accounts' rounded sums, so the grand total agrees with the footers above
        // it.
        tSt = AddRound(tSt, st, totalDec);
        tFix = AddRound(tFix, fix, totalDec);
        tRazl = AddRound(tRazl, razl, totalDec);
        mLines.push_back(std::move(lines));
        ++n;
    }
    // Filled rows already give the model this width; with no accounts it would have no columns.
    mModel.setColumnCount(MColumns);

    SubDetail &sub = AddSubDetail([this](const Row &m) { return mLines[size_t(m.row)].get(); }, L, 0, L + 4);
    for (const Col &c : cols) {
        const QRectF at(c.x, 0, c.w, L);
        if (c.decimals == -1)
            sub.detail.Field(at, c.column);
        else if (c.decimals == -2)
            sub.detail.Number(at, c.column, QStringLiteral("0"));
        else
            sub.detail.Number(at, c.column, FixedMask(c.decimals));
    }
    // These columns stand in the same order as master_ and totals below, so each sum is printed
    // under its own figures.
    const Col *sums[] = {&cols[5], &cols[7], &cols[8]};
    const int master_[] = {MSumSt, MSumFix, MSumRazl};
    sub.footer.HLine(1, cols[5].x, BandWidth());
    sub.footer.Label({cols[4].x, 3, cols[4].w, L}, QStringLiteral("Общо"), Bold());
    for (int i = 0; i < 3; ++i) {
        // The lambda takes m and totalDec by value because it runs at print time, after the
        // constructor's locals are gone.
        const int m = master_[i];
        sub.footer.Expr({sums[i]->x, 3, sums[i]->w, L},
                        [m, totalDec](const Row &r) { return AmountText(r.master->Value(m).toDouble(), totalDec); },
                        Bold().Right());
    }
    Band &s = AddBand(BandKind::Summary, 24);
    s.HLine(2, 0, BandWidth(), 1.5);
    s.Label({0, 5, 200, 18}, QStringLiteral("О Б Щ О"), Bold());
    const double totals[] = {tSt, tFix, tRazl};
    for (int i = 0; i < 3; ++i)
        s.Label({sums[i]->x, 5, sums[i]->w, 18}, AmountText(totals[i], totalDec), Bold().Right());
    SetModel(&mModel);
}

} // namespace mirt::bal
