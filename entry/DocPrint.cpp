#include "DocPrint.h"

#include "SysPar.h"

#include <QDate>
#include <array>
#include <QSqlQuery>

namespace mirt::entry {

using report::BandKind;
using report::Style;

namespace {
HeadingLabels AddHeading(report::Band &b, qreal top, qreal width)
{
    HeadingLabels l{};
    const qreal w = width / 4;
    l.type = &b.Label({0, top, w, 16}, QString());
    l.numb = &b.Label({w, top, w, 16}, QString());
    l.date = &b.Label({2 * w, top, w, 16}, QString());
    l.accDate = &b.Label({3 * w, top, w, 16}, QString());
    l.arc = &b.Label({0, top + 16, w, 16}, QString());
    l.arcN = &b.Label({w, top + 16, w, 16}, QString());
    l.opis = &b.Label({2 * w, top + 16, 2 * w, 16}, QString());
    return l;
}
} // namespace

void HeadingLabels::Set(const PrintHeading &h)
{
    type->text = h.type;
    numb->text = h.numb;
    date->text = h.date;
    accDate->text = h.accDate;
    arc->text = h.arc;
    arcN->text = h.arcN;
    opis->text = h.opis;
}

TRptEDocForm::TRptEDocForm()
{
    SetTitle(QStringLiteral("Хронологичен запис за документ"));
    SetPage(report::PaperSize::A4, report::Orientation::Landscape);
    const qreal mm = 96.0 / 25.4;
    SetMargins({15 * mm, 15 * mm, 15 * mm, 15 * mm});
    const qreal W = BandWidth();
    auto &ph = AddBand(BandKind::PageHeader, 60);
    FirmaLbl = &ph.Label({0, 0, W / 3, 18}, QString());
    ph.Label({W / 3, 0, W / 3, 18}, QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ ЗА ДОКУМЕНТ"),
             Style().Bold().Centre());
    ph.Label({2 * W / 3, 0, W / 3, 18},
             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                 QStringLiteral("   Стр. {page}"),
             Style().Right());
    labels = AddHeading(ph, 22, W);
    // Column header: posting cells, then the lines, then the currency lines' meaning.
    auto &ch = AddBand(BandKind::ColumnHeader, 54);
    const qreal a = W / 9;
    ch.Label({0, 0, a, 16}, QStringLiteral("Сметка"), Style().Bold());
    for (int i = 1; i <= 6; ++i)
        ch.Label({a * i, 0, a, 16}, QStringLiteral("Аналитичност ") + QString::number(i),
                 Style().Bold());
    ch.Label({a * 7, 0, 2 * a, 16}, QStringLiteral("Стойност"), Style().Bold().Right());
    const QStringList line{"Код", "Наименование", "Мярка", "Количество", "Валута", "Вал.цена",
                           "Вал.ст.", "Цена", "Сума-лв.", "Отстъп.", "Акциз", "ДДС", "Общо"};
    // The line's columns: a ten-digit code, the name (it wraps), amounts of seven digits.
    const qreal lw[] = {76, 0, 62, 80, 50, 70, 80, 70, 84, 70, 70, 80, 84};
    qreal named = W;
    for (qreal w : lw)
        named -= w;
    std::array<qreal, 14> lx{};
    for (int i = 0; i < 13; ++i)
        lx[size_t(i) + 1] = lx[size_t(i)] + (i == 1 ? named : lw[i]);
    auto col = [&lx](int i, qreal top) { return QRectF(lx[size_t(i)], top, lx[size_t(i) + 1] - lx[size_t(i)], 16); };
    for (int i = 0; i < line.size(); ++i)
        ch.Label(col(i, 18), line[i], Style().Bold());
    ch.Label(col(0, 36), QStringLiteral("Валута"));
    ch.Label(col(5, 36), QStringLiteral("Фиксинг"));
    ch.Label(col(6, 36), QStringLiteral("Ст. БНБ"));
    ch.Label(col(7, 36), QStringLiteral("Курс"));
    ch.Label(col(8, 36), QStringLiteral("Стойност"));
    // One group per posting row; a rule above each debit row separates the postings.
    auto &g = AddGroup([](const report::Row &r) { return r.Value(0); }, 20);
    g.header.HLine(0, 0, W);
    g.header.Field({0, 2, 30, 16}, 1);
    g.header.Field({30, 2, a - 30, 16}, 2);
    for (int i = 1; i <= 6; ++i)
        g.header.Field({a * i, 2, a, 16}, 2 + i);
    g.header.Number({a * 7, 2, 2 * a, 16}, 9, QStringLiteral("###,##0.00"));
    auto &d = AddBand(BandKind::Detail, 16);
    d.shrinkWhenEmpty = true;
    d.grow = true;
    d.Field(col(0, 0), 10);
    d.Field(col(1, 0), 11, Style().Wrap());
    d.Field(col(2, 0), 12);
    d.Number(col(3, 0), 13, QStringLiteral("###.###"));
    d.Field(col(4, 0), 14);
    for (int i = 0; i < 8; ++i)
        d.Number(col(5 + i, 0), 15 + i, QStringLiteral("0.00####"));
    AddBand(BandKind::Summary, 4).HLine(1, 0, W);
}

void TRptEDocForm::Open(const QSqlDatabase &work)
{
    // A posting row without lines prints its header alone (the line cells are NULL).
    model.setQuery(
        QStringLiteral(
            "SELECT s.AnalKey, s.Dt, s.Smetka, s.AnalName1, s.AnalName2, s.AnalName3, "
            "s.AnalName4, s.AnalName5, s.AnalName6, s.Suma, n.Mat, n.MatName, n.MatME, n.Quant, "
            "n.Val, n.ValCena, n.ValSt, n.Cena, n.LevaSt, n.Discount, n.Akciz, n.DDS, "
            "n.LevaSt - n.Discount + n.Akciz + n.DDS AS Total FROM ESMET s LEFT JOIN ENAT n ON "
            "n.AnalKey = s.AnalKey AND COALESCE(n.Mat, '') <> '' ORDER BY s.AnalKey, n.WKey"),
        work);
    SetModel(&model);
}

void TRptEDocForm::BeforePrint() { FirmaLbl->text = SysName; }

TRepEContForm::TRepEContForm()
{
    SetTitle(QStringLiteral("Печат на кореспонденциите от документа"));
    SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    const qreal W = BandWidth();
    auto &ph = AddBand(BandKind::PageHeader, 60);
    FirmaLbl = &ph.Label({0, 0, W / 3, 18}, QString());
    ph.Label({W / 3, 0, W / 3, 18}, QStringLiteral("КОРЕСПОНДЕНЦИИ В ДОКУМЕНТА"),
             Style().Bold().Centre());
    ph.Label({2 * W / 3, 0, W / 3, 18},
             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                 QStringLiteral("   Стр. {page}"),
             Style().Right());
    labels = AddHeading(ph, 22, W);
    const qreal h = W * 0.4;
    auto &ch = AddBand(BandKind::ColumnHeader, 18);
    ch.Label({0, 0, h, 16}, QStringLiteral("Дебит сметка"), Style().Bold());
    ch.Label({h, 0, h, 16}, QStringLiteral("Кредит сметка"), Style().Bold());
    ch.Label({2 * h, 0, W - 2 * h, 16}, QStringLiteral("Стойност"), Style().Bold().Right());
    // Each side's account of ten characters, its name in the rest.
    const qreal acc = std::max<qreal>(50, report::FitWidth(Style(), {report::kFitAccount}));
    auto &d = AddBand(BandKind::Detail, 16);
    d.Field({0, 0, acc, 16}, 0);
    d.Field({acc, 0, h - acc, 16}, 1);
    d.Field({h, 0, acc, 16}, 2);
    d.Field({h + acc, 0, h - acc, 16}, 3);
    d.Number({2 * h, 0, W - 2 * h, 16}, 4, QStringLiteral("### ### ### ##0.00"));
    auto &s = AddBand(BandKind::Summary, 20);
    s.Label({0, 2, 2 * h, 16}, QStringLiteral("ОБЩА СТОЙНОСТ НА ДОКУМЕНТА"), Style().Bold());
    s.Sum({2 * h, 2, W - 2 * h, 16}, 4, QStringLiteral("###,##0.00"));
}

void TRepEContForm::Open(const QSqlDatabase &work)
{
    model.setQuery(QStringLiteral("SELECT DtSmet, DtName, KtSmet, KtName, Suma FROM ECONT "
                                  "ORDER BY Statia"),
                   work);
    SetModel(&model);
}

void TRepEContForm::BeforePrint() { FirmaLbl->text = SysName; }

} // namespace mirt::entry
