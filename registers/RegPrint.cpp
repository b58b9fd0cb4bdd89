#include "RegPrint.h"

#include "MirtLibQt.h"

#include <algorithm>
#include <cmath>

namespace mirt::reg {

using namespace mirt::report;

std::unique_ptr<QStandardItemModel> RowsModel(const QList<Row> &rows, const QStringList &columns)
{
    auto m = std::make_unique<QStandardItemModel>(int(rows.size()), int(columns.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            QVariant v = rows[r].value(columns[c]);
            if (v.typeId() == QMetaType::QDate)
                v = v.toDate().toString("dd.MM.yyyy");
            m->setData(m->index(r, c), v, Qt::EditRole);
        }
    return m;
}

void RegisterLayout::AddHeader(const QString &title, bool withDate)
{
    SetMargins(QMarginsF(38, 38, 38, 38));
    const qreal w = BandWidth();
    Band &ph = AddBand(BandKind::PageHeader, 44);
    mFirma = &ph.Label({0, 0, w / 2, 18}, QString(), Bold());
    ph.Label({0, 18, w, 22}, title, Style().Size(11).Bold().Centre());
    if (withDate)
        mDate = &ph.Label({w - 200, 0, 110, 18}, QString(), Style().Right());
    ph.Label({w - 85, 0, 85, 18}, QStringLiteral("Стр.") + " {page}", Style().Right());
}

void RegisterLayout::BeforePrint()
{
    if (mFirma)
        mFirma->text = SysName;
    if (mDate)
        mDate->text = PrintDate.toString("dd.MM.yyyy");
}

// ---- contractors ----

const QStringList &TRepKontrForm::ModelColumns()
{
    static const QStringList c{"KONT_BULSTAT", "KONT_DAN",      "KONT_CODE",    "KONT_NAME",
                               "KONT_CITY",    "KONT_ADRES",    "KONT_MOL",     "KONT_BANKSMET",
                               "KONT_BANKA",   "KONT_BANKCODE"};
    return c;
}

TRepKontrForm::TRepKontrForm()
{
    SetPage(PaperSize::A4, Orientation::Landscape);
    AddHeader(QStringLiteral("К О Н Т Р А Г Е Н Т И"));
    // x and width of the seven columns of the first line.
    // Widths for a 13-digit identification number, a 15-character VAT number, a ten-digit code,
    // a 22-character IBAN under the place and the caption of the responsible person.
    const qreal x[] = {0, 98, 216, 296, 522, 692, 820}, wd[] = {96, 116, 78, 224, 168, 126, 191};
    Band &ch = AddBand(BandKind::ColumnHeader, 34);
    const Style hs = Style().Bold();
    ch.Label({x[0], 0, wd[0], 16}, QStringLiteral("Идентиф. No"), hs);
    ch.Label({x[1], 0, wd[1], 16}, QStringLiteral("ИН по ДДС"), hs);
    mCodeTitle1 = &ch.Label({x[2], 0, wd[2], 16}, QStringLiteral("Фирмен"), hs);
    mCodeTitle2 = &ch.Label({x[2], 16, wd[2], 16}, QStringLiteral("код"), hs);
    ch.Label({x[3], 0, wd[3], 16}, QStringLiteral("Наименование"), hs);
    ch.Label({x[4], 0, wd[4], 16}, QStringLiteral("Населено място"), hs);
    ch.Label({x[5], 0, wd[5], 16}, QStringLiteral("Адрес"), hs);
    ch.Label({x[6], 0, wd[6], 16}, QStringLiteral("Материално-отговорно лице"), hs);
    ch.Label({x[4], 16, wd[4], 16}, QStringLiteral("IBAN сметка"), hs);
    ch.Label({x[5], 16, wd[5], 16}, QStringLiteral("Банка"), hs);
    ch.Label({x[6], 16, wd[6], 16}, QStringLiteral("BIC код"), hs);
    ch.HLine(33, 0, BandWidth());

    // The name, the place, the address and the person wrap: they hold 40 to 60 letters.
    const Style wrap = Style().Top().Wrap();
    Band &d1 = AddBand(BandKind::Detail, 16);
    d1.grow = true;
    d1.Field({x[0], 0, wd[0], 16}, 0, Style().Top());
    d1.Field({x[1], 0, wd[1], 16}, 1, Style().Top());
    mCode = &d1.Field({x[2], 0, wd[2], 16}, 2, Style().Top());
    d1.Field({x[3], 0, wd[3], 16}, 3, wrap);
    d1.Field({x[4], 0, wd[4], 16}, 4, wrap);
    d1.Field({x[5], 0, wd[5], 16}, 5, wrap);
    d1.Field({x[6], 0, wd[6], 16}, 6, wrap);
    // The second line only for a contractor with an IBAN.
    Band &d2 = AddBand(BandKind::Detail, 16);
    d2.shrinkWhenEmpty = true;
    d2.grow = true;
    for (int i = 0; i < 3; ++i) {
        const int col = 7 + i;
        d2.Expr({x[4 + i], 0, wd[4 + i], 16}, [col](const report::Row &r) {
            return r.Text(7).isEmpty() ? QString() : r.Text(col);
        }, i == 1 ? wrap : Style().Top());
    }
}

void TRepKontrForm::SetCodeRight(bool right)
{
    for (Element *e : {mCodeTitle1, mCodeTitle2, mCode}) {
        if (right)
            e->style.Right();
        else
            e->style.Left();
    }
}

// ---- stock ----

const QStringList &TRepMatForm::ModelColumns()
{
    static const QStringList c{"MAT_CODE",     "MAT_NAME", "MAT_METOD", "MAT_ME",
                               "MAT_MINZAPAS", "MAT_MAXZAPAS", "MAT_GODNOST", "MAT_SROK",
                               "MAT_VAL",      "MAT_CENA", "MAT_DDSPROC", "MAT_AKCIZSUMA"};
    return c;
}

TRepMatForm::TRepMatForm()
{
    SetPage(PaperSize::A4, Orientation::Portrait);
    AddHeader(QString());
    mTitle = &FindBand(BandKind::PageHeader)->elements[1];
    // Twelve columns on the portrait page in 7 points: a ten-digit code, amounts of seven digits;
    // the name and the captions wrap.
    qreal wd[] = {62, 80, 46, 50, 66, 66, 48, 58, 42, 66, 32, 66};
    const qreal unit = std::ceil(report::FitWidth(Style().Size(7), {report::kLongestUnit}));
    // The longest unit takes some of the room the columns leave at the page's right.
    wd[3] = std::max(wd[3], unit);
    qreal x[12];
    for (int i = 0, at = 0; i < 12; at += int(wd[i]), ++i)
        x[i] = at;
    const QStringList titles{"Код",           "Наименование", "Метод",  "Мярка",
                             "Миним. запас",  "Максим. запас", "Годност", "Без движeние",
                             "Валута",        "Продaжна цена", "ДДС",    "Акциз"};
    Band &ch = AddBand(BandKind::ColumnHeader, 30);
    Band &d = AddBand(BandKind::Detail, 15);
    d.grow = true;
    for (int i = 0; i < 12; ++i) {
        const bool number = i >= 4 && i != 8;
        Style s = Style().Size(7).Bold().Wrap();
        if (number)
            s.Right();
        Element &t = ch.Label({x[i], 0, wd[i], 28}, titles[i], s);
        if (i == 0)
            mCodeTitle = &t;
        const Style v = number ? Style().Size(7).Right() : Style().Size(7).Wrap(i == 1);
        if (!number) {
            Element &f = d.Field({x[i], 0, wd[i], 15}, i, v);
            if (i == 0)
                mCode = &f;
        } else if (i == 6 || i == 7) {
            d.Number({x[i], 0, wd[i], 15}, i, "0;-0;", v);
        } else {
            d.Number({x[i], 0, wd[i], 15}, i, i == 10 ? "0.00;-0.00;" : "#,##0.00;-#,##0.00;", v);
        }
    }
    ch.HLine(29, 0, BandWidth());
}

void TRepMatForm::SetKind(const QString &kindName)
{
    mTitle->text = UpCaseStr(kindName);
    SetTitle(QStringLiteral(" ") + kindName);
}

void TRepMatForm::SetCodeRight(bool right)
{
    for (Element *e : {mCodeTitle, mCode}) {
        if (right)
            e->style.Right();
        else
            e->style.Left();
    }
}

// ---- currencies ----

const QStringList &TRepValForm::ModelColumns()
{
    static const QStringList c{"VAL_CODE", "VAL_NAME", "VAL_ME", "VAL_BNB", "VAL_MINZAPAS",
                               "VAL_SROK"};
    return c;
}

TRepValForm::TRepValForm()
{
    SetPage(PaperSize::A4, Orientation::Portrait);
    AddHeader(QStringLiteral("В  А  Л  У  Т  И"));
    const qreal x[] = {0, 70, 330, 390, 490, 590}, wd[] = {68, 258, 58, 98, 98, 90};
    const QStringList titles{"Вид валута", "Наименование", "Мярка", "Курс БНБ", "Минимален запас",
                             "Срок без движение"};
    Band &ch = AddBand(BandKind::ColumnHeader, 30);
    Band &d = AddBand(BandKind::Detail, 15);
    const char *masks[] = {"", "", "0;-0;", "#,##0.000000;-#,##0.000000;", "#,##0.00;-#,##0.00;",
                           "0;-0;"};
    for (int i = 0; i < 6; ++i) {
        Style s = Style().Bold().Wrap();
        if (i >= 2)
            s.Right();
        Element &t = ch.Label({x[i], 0, wd[i], 28}, titles[i], s);
        if (i == 0) {
            mCodeTitle = &t;
            mCode = &d.Field({x[i], 0, wd[i], 15}, i);
        } else if (i == 1) {
            d.Field({x[i], 0, wd[i], 15}, i);
        } else {
            d.Number({x[i], 0, wd[i], 15}, i, QString::fromLatin1(masks[i]));
        }
    }
    ch.HLine(29, 0, BandWidth());
}

void TRepValForm::SetCodeRight(bool right)
{
    for (Element *e : {mCodeTitle, mCode}) {
        if (right)
            e->style.Right();
        else
            e->style.Left();
    }
}

// ---- exchange rates ----

const QStringList &TRepVKursForm::ModelColumns()
{
    static const QStringList c{"VALK_DATA", "VALK_VAL", "VAL_NAME", "VAL_ME", "VALK_BNBKURS"};
    return c;
}

TRepVKursForm::TRepVKursForm()
{
    SetPage(PaperSize::A4, Orientation::Portrait);
    AddHeader(QStringLiteral("СПРАВКА ЗА ВАЛУТНИТЕ КУРСОВЕ"), false);
    const qreal x[] = {0, 90, 160, 420, 490}, wd[] = {88, 68, 258, 68, 150};
    const QStringList titles{"ДАТА", "ВАЛУТА", "НАИМЕНОВАНИЕ", "МЯРКА", "КУРС НА БНБ"};
    Band &ch = AddBand(BandKind::ColumnHeader, 20);
    Band &d = AddBand(BandKind::Detail, 15);
    for (int i = 0; i < 5; ++i) {
        Style s = Style().Bold();
        if (i >= 3)
            s.Right();
        ch.Label({x[i], 0, wd[i], 18}, titles[i], s);
        if (i == 3)
            d.Number({x[i], 0, wd[i], 15}, i, "0;-0;0");
        else if (i == 4)
            // "### ##0.000000": groups of three parted by a blank, six decimals.
            d.Number({x[i], 0, wd[i], 15}, i, "#,##0.000000");
        else
            d.Field({x[i], 0, wd[i], 15}, i);
    }
    ch.HLine(19, 0, BandWidth());
}

} // namespace mirt::reg
