// Statement 6's outputs: the blocks of statement 4 with each header row's document, and the
// layouts TRepHron6Form (landscape, up to six levels) and TRepHr6SmForm (portrait, three).
#include "Hron4Out.h"

#include "HronFit.h"
#include "ItemReport.h"
#include "Mask.h"
#include "MirtLibQt.h"

#include <QDate>

namespace mirt::chrono {
namespace {

THron4Out::Texts Hron6Texts()
{
    return {QStringLiteral("ПО АНАЛИТИЧНИ СМЕТКИ И ДОКУМЕНТИ"), QStringLiteral("Анал.док."), true};
}

} // namespace

THron6Out::THron6Out(const QSqlDatabase &work, THron2Dat &dat, Hron4OutParams params)
    : THron4Out(work, true, dat, std::move(params), Hron6Texts())
{
}

namespace {

struct Hr6Item
{
    enum Kind
    {
        Header, // the accounts, the value and the document
        Title,  // a side's captions
        Row     // a side's detail row: its analytic line and its stock or currency line
    };
    Kind kind = Header;
    Hron4Header h;
    Hron6Doc doc;
    bool hasDoc = false;
    bool debit = true;
    THron4Out::Side side; // Title, Row: the side without its rows
    Hron4Detail d;
};

class TRepHron6Form : public report::TItemReport<Hr6Item>
{
public:
    TRepHron6Form(const THron4Out &out, bool landscape)
    {
        using namespace report;
        const Hron4OutParams &p = out.Params();
        SetPage(PaperSize::A4, landscape ? Orientation::Landscape : Orientation::Portrait);
        SetTitle(QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ ПО АНАЛИТИЧНИ СМЕТКИ И ДОКУМЕНТИ"));
        const int maxLevels = landscape ? 6 : 3;
        QList<Hr6Item> items;
        out.ForEach([&](const THron4Out::Group &g) {
            Hr6Item h;
            h.h = g.h;
            h.hasDoc = !g.docs.isEmpty();
            if (h.hasDoc)
                h.doc = g.docs.first();
            items << h;
            for (const THron4Out::Side *s : {&g.dt, &g.kt}) {
                Hr6Item t;
                t.kind = Hr6Item::Title;
                t.debit = s == &g.dt;
                t.side = *s;
                t.side.rows.clear();
                t.side.n = std::min(s->n, maxLevels);
                items << t;
                for (const Hron4Detail &d : s->rows) {
                    Hr6Item r = t;
                    r.kind = Hr6Item::Row;
                    r.d = d;
                    items << r;
                }
            }
        });
        SetItems(items);
        const qreal bw = BandWidth();

        Band &ph = AddBand(BandKind::PageHeader, 56);
        ph.Label({0, 0, bw, 14}, p.company, Style().Size(8));
        ph.Label({0, 0, bw, 14},
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                     QStringLiteral("   Стр. {page}"),
                 Style().Size(8).Right());
        ph.Label({0, 16, bw, 20}, Title(), Bold().Size(landscape ? 11 : 9).Centre());
        QString period = PeriodText(p.period);
        if (!landscape && !p.period.byMonths && p.period.startDate == p.period.endDate)
            period.prepend(' ');
        ph.Label({0, 38, bw, 16}, period, Style().Size(9).Centre());

        const qreal valueW = landscape ? 120 : 100, valueX = bw - valueW;
        const qreal accW = valueX / 2;
        Band &ch = AddBand(BandKind::ColumnHeader, 18);
        ch.Label({0, 0, accW, 18}, QStringLiteral("ДЕБИТ СМЕТКА"), Bold()).borders = Border::All;
        ch.Label({accW, 0, accW, 18}, QStringLiteral("КРЕДИТ СМЕТКА"), Bold()).borders =
            Border::All;
        ch.Label({valueX, 0, valueW, 18}, QStringLiteral("СТОЙНОСТ"), Bold().Right()).borders =
            Border::All;

        // The header row under a red rule (the accounts' names wrapped), its document's
        // captions and fields below.
        auto isHeader = [](const Hr6Item &it) { return it.kind == Hr6Item::Header; };
        Band &head = ItemBand(17, isHeader);
        head.grow = true;
        head.HLine(0, 0, bw, 1.5).style.color = Qt::red;
        Text(head, {0, 2, accW, 15}, [](const Hr6Item &it) { return it.h.dt + " " + it.h.dtName; },
             Bold().Wrap());
        Text(head, {accW, 2, accW, 15},
             [](const Hr6Item &it) { return it.h.kt + " " + it.h.ktName; }, Bold().Wrap());
        Text(
            head, {valueX, 2, valueW, 15},
            [](const Hr6Item &it) {
                return report::FormatMask(QStringLiteral("### ### ### ##0.00"), it.h.suma);
            },
            Bold().Right());
        // The type, the number and the archive as wide as their longest texts, the
        // description wrapped in the rest.
        const QStringList docCaps = {"Тип док.", "Номер и дата на документа", "Архив и архивен No",
                                     "Описание на документа"};
        const Style docCap = Bold().Size(7);
        const qreal typeW = landscape ? 110 : 90;
        const qreal numW = std::max(FitWidth(Style(), {kFitDocNumber}), FitWidth(docCap, {docCaps[1]}));
        const qreal arcW = std::max(FitWidth(Style(), {kFitArchive}), FitWidth(docCap, {docCaps[2]}));
        const QList<qreal> docX = {0, typeW, typeW + numW, typeW + numW + arcW, bw};
        const QList<std::function<QString(const Hron6Doc &)>> docText = {
            [](const Hron6Doc &d) { return d.tip; },
            [](const Hron6Doc &d) {
                const QString date = d.data.toString(QStringLiteral("dd.MM.yyyy"));
                return RemoveSpace(d.nomer) + " / " + date.left(6) + date.mid(8, 2);
            },
            [](const Hron6Doc &d) { return RemoveSpace(d.arc) + " / " + RemoveSpace(d.arcNumb); },
            [](const Hron6Doc &d) { return d.opis; }};
        Band &docHead = ItemBand(14, isHeader);
        Band &docRow = ItemBand(14, isHeader);
        docRow.grow = true;
        for (int i = 0; i < 4; ++i) {
            docHead.Label({docX[i], 0, docX[i + 1] - docX[i], 14}, docCaps[i], docCap);
            Text(docRow, {docX[i], 0, docX[i + 1] - docX[i], 14},
                 [f = docText[i]](const Hr6Item &it) { return it.hasDoc ? f(it.doc) : QString(); },
                 i == 0 || i == 3 ? Style().Wrap() : Style());
        }

        // The analytic columns follow the side's levels: the account at the left, then each
        // level a share of the width, as wide as the side's count allows. The account of ten
        // characters, also after its side ("Дт: "), takes its room from the levels.
        const qreal designed = landscape ? 75 : 80;
        const qreal first =
            std::max({designed, FitWidth(Style(), {report::kFitAccount}),
                      FitWidth(Bold().Size(7), {QStringLiteral("Дт: ") + report::kFitAccount,
                                                QStringLiteral("Кт: ") + report::kFitAccount})});
        const qreal span = (landscape ? 810 : 480) - (first - designed), next = first + 5;
        auto levelRect = [=](int level, int n, qreal y, qreal h) {
            const qreal w = n > 0 ? std::floor(span / n) : span;
            return QRectF(level == 0 ? first : next + level * w, y, w, h);
        };
        // Stock and currency columns: landscape MatName, ME, Quant, ValCode, ValS, DostS,
        // OtsS, DDS, Akciz, DocS; portrait MatName, ME, Quant, DDS, DocS.

        // Column index of each stock field in the layout, -1 when the layout has none.
        enum Field
        {
            FMat,
            FMe,
            FQuant,
            FValCode,
            FValS,
            FDost,
            FOts,
            FDds,
            FAkciz,
            FDocS
        };
        const QList<int> fieldCol = landscape ? QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                                              : QList<int>{0, 1, 2, -1, -1, -1, -1, 3, -1, 4};
        auto captionOf = [](int field, int kind) -> QString {
            const bool cur = kind == 1;
            switch (field) {
            case FMat: return QStringLiteral("Наименование");
            case FMe: return QStringLiteral("Мярка");
            case FQuant: return QStringLiteral("Количество");
            case FValCode: return cur ? QString() : QStringLiteral("Валута");
            case FValS: return cur ? QString() : QStringLiteral("Вал.стойност");
            case FDost: return QStringLiteral("Отч. стойност");
            case FOts: return cur ? QStringLiteral("По Фиксинг") : QStringLiteral("Отстъпка");
            case FDds:
                return cur ? QStringLiteral("В евро") : QStringLiteral("ДДС");
            case FAkciz: return cur ? QStringLiteral("Вал.р-ка") : QStringLiteral("Акциз");
            default: return QStringLiteral("Стойност");
            }
        };
        // Each number column as wide as its longest value and captions, the name takes the
        // rest.
        const QList<QStringList> fieldSamples = {{},          {kFitUnit},  {kFitQuantity},
                                                 {"EUR"},     {kFitValue}, {kFitValue},
                                                 {kFitValue}, {kFitValue}, {kFitValue},
                                                 {kFitValue}};
        QList<QStringList> samples, caps;
        for (int f = 0; f < fieldCol.size(); ++f)
            if (fieldCol[f] >= 0) {
                samples << fieldSamples[f];
                caps << QStringList{captionOf(f, 1), captionOf(f, 2)};
            }
        const QList<qreal> qx = FitColumns(bw, samples, Style(), caps, Bold().Size(7));
        auto qcol = [&](int i, qreal y) { return QRectF(qx[i], y, qx[i + 1] - qx[i], 15); };

        // A side's captions: the account caption, the levels' names, "Стойност"; the stock
        // or currency captions on a second row.
        auto isTitle = [](const Hr6Item &it) { return it.kind == Hr6Item::Title; };
        Band &title = ItemBand(16, isTitle);
        title.grow = true;
        Text(
            title, {0, 0, first, 15},
            [](const Hr6Item &it) {
                const QString side = it.debit ? QStringLiteral("Дт") : QStringLiteral("Кт");
                return it.side.k != 0 && it.side.n == 0 ? side + ": " + it.side.smet
                                                        : side + QStringLiteral(" сметка");
            },
            Bold().Size(7));
        // The level columns are as wide as the side's count of levels allows: one set of
        // cells per count, each printing for the sides with that count.
        auto levels = [&](Band &b, const std::function<QString(const Hr6Item &, int)> &text, Style st) {
            for (int n = 1; n <= maxLevels; ++n)
                for (int l = 0; l < n; ++l)
                    Text(b, levelRect(l, n, 0, b.height),
                         [n, l, text](const Hr6Item &it) { return it.side.n == n ? text(it, l) : QString(); },
                         st);
        };
        levels(title, [](const Hr6Item &it, int l) { return it.side.nomNames.value(l); },
               Bold().Size(7).Wrap());
        Text(
            title, {valueX, 0, valueW, 15},
            [](const Hr6Item &it) { return it.side.k == 0 ? QStringLiteral("Стойност") : QString(); },
            Bold().Size(7).Right());
        Band &stockTitle = ItemBand(16, [](const Hr6Item &it) {
            return it.kind == Hr6Item::Title && it.side.k != 0;
        });
        for (int f = 0; f < fieldCol.size(); ++f) {
            if (fieldCol[f] < 0)
                continue;
            Text(
                stockTitle, qcol(fieldCol[f], 0),
                [f, captionOf](const Hr6Item &it) {
                    return it.side.k != 0 ? captionOf(f, it.side.k) : QString();
                },
                f <= FMe ? Bold().Size(7) : Bold().Size(7).Right());
        }

        // The analytic line of a detail row: when the account has levels or no kind.
        Band &anal = ItemBand(15, [](const Hr6Item &it) {
            return it.kind == Hr6Item::Row && (it.side.n > 0 || it.side.k == 0);
        });
        anal.grow = true;
        Text(anal, {0, 0, first, 15}, [](const Hr6Item &it) { return it.d.smet; });
        levels(anal, [](const Hr6Item &it, int l) { return it.d.anal[size_t(l)]; }, Style().Wrap());
        Text(
            anal, {valueX, 0, valueW, 15},
            [](const Hr6Item &it) {
                return it.side.k == 0 ? report::FormatMask(QStringLiteral("0.00"), it.d.docS)
                                      : QString();
            },
            Style().Right());

        // The stock or currency line of a detail row; a currency side leaves the stock
        // currency columns out.
        Band &mat = ItemBand(15, [](const Hr6Item &it) {
            return it.kind == Hr6Item::Row && it.side.k != 0;
        });
        mat.grow = true;
        const QString money = QStringLiteral("0.00");
        const QList<std::function<QString(const Hr6Item &)>> matText = {
            [](const Hr6Item &it) { return it.d.matName; },
            [](const Hr6Item &it) { return it.d.me; },
            [](const Hr6Item &it) { return report::FormatMask("##0.###", it.d.quant); },
            [](const Hr6Item &it) { return it.side.k == 1 ? QString() : it.d.valCode; },
            [](const Hr6Item &it) {
                return it.side.k == 1 ? QString() : report::FormatMask("0.00####", it.d.valS);
            },
            [money](const Hr6Item &it) { return report::FormatMask(money, it.d.dostS); },
            [money](const Hr6Item &it) { return report::FormatMask(money, it.d.otsS); },
            [money](const Hr6Item &it) { return report::FormatMask(money, it.d.dds); },
            [money](const Hr6Item &it) { return report::FormatMask(money, it.d.akciz); },
            [money](const Hr6Item &it) { return report::FormatMask(money, it.d.docS); }};
        for (int f = 0; f < fieldCol.size(); ++f)
            if (fieldCol[f] >= 0)
                Text(mat, qcol(fieldCol[f], 0), matText[f],
                     f == FMat ? Style().Wrap() : f == FMe ? Style() : Style().Right());

        AddBand(BandKind::Summary, 0); // the layouts print no totals
    }
};

} // namespace

std::unique_ptr<report::Report> THron6Out::Layout(bool landscape) const
{
    return std::make_unique<TRepHron6Form>(*this, landscape);
}

} // namespace mirt::chrono
