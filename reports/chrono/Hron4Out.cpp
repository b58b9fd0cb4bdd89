#include "Hron4Out.h"

#include "MirtLibQt.h"
#include "OfficeAuto.h"

namespace mirt::chrono {
namespace {

const QString kTitle1 = QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ");
const QString kTitle2 = QStringLiteral("ПО ДАТИ И АНАЛИТИЧНИ СМЕТКИ");

struct Widths
{
    int w, acc, date, value, perLine, slot, name, unit, quant, code, valS;
    QList<int> values; // DocS, DostS, OtsS, DDS, Akciz
};
const Widths kA4{152, 60, 12, 14, 3, 15, 51, 6, 10, 5, 12, {12, 12, 12, 12, 11}};
const Widths kA3{192, 71, 30, 14, 4, 14, 62, 6, 12, 5, 17, {17, 16, 16, 16, 16}};

QStringList Captions(int kind)
{
    if (kind == 1)
        return {"Количество",   "",       "",           "Стойност", "Доставна ст.",
                "Стойност БНБ", "В Евро", "Вал.разлика"};
    return {"Количество",   "Вал.",     "Вал.стойност", "Стойност",
            "Доставна ст.", "Отстъпка", "ДДС",          "Акциз"};
}

QString Date(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

THron4Out::THron4Out(const Hron4Result &r, THron2Dat &dat, Hron4OutParams params)
    : mP(std::move(params))
{
    auto side = [&](const QString &smet, const QList<Hron4Detail> &all, int key) {
        Side s;
        const Hron2Smet acc = dat.Smet(smet);
        s.n = acc.found ? acc.anals : 0;
        s.k = acc.found ? acc.quant : 0;
        s.q = s.k >= 1 && s.k <= 7 ? mP.quantDec[s.k] : 2;
        for (int i = 0; i < s.n; ++i)
            s.nomNames << acc.nomNames[i];
        for (const Hron4Detail &d : all)
            if (d.smetKey == key)
                s.rows << d;
        return s;
    };
    for (const Hron4Header &h : r.headers) {
        if (mP.filterKey > 0 && h.key != mP.filterKey)
            continue;
        mGroups << Group{h, side(h.dt, r.dt, h.key), side(h.kt, r.kt, h.key)};
    }
}

TDosReport THron4Out::Dos(bool a3) const
{
    const Widths &w = a3 ? kA3 : kA4;
    const int dec = mP.decimals;
    TDosReport rep({w.w - 2});
    rep.HeadTitle(kTitle1);
    rep.HeadTitle(kTitle2);
    rep.HeadTitle(PeriodText(mP.period));
    rep.HeadCompany(mP.company);
    rep.TitleRule();
    rep.Tagged(QStringLiteral("<Title>"), "|" + Pad(QStringLiteral("ДТ СМЕТКА"), w.acc) + " " +
                                              Pad(QStringLiteral("КТ СМЕТКА"), w.acc) + " " +
                                              Pad(QStringLiteral("ДАТА"), w.date) + " " +
                                              LeftPad(QStringLiteral("СТОЙНОСТ"), 14) + " |");
    rep.TitleRule();
    rep.Tagged(QStringLiteral("<EmptyLine>"), "|" + ConstStr(' ', w.w - 2) + "|");
    rep.EndLine();
    auto levelSlots = [&](const QStringList &names, int from, int n) {
        QString s;
        for (int j = from; j < from + w.perLine; ++j)
            s += (j < n ? Pad(names.value(j), 40).left(40) : ConstStr(' ', 40)) + " ";
        return s;
    };
    auto analLines = [&](const QString &acc, const QStringList &names, int n,
                         const QString &value) {
        rep.Line("|" + Pad(acc, 10).left(10) + " " + levelSlots(names, 0, n) + value + " |");
        if (n > w.perLine)
            rep.Line("|" + ConstStr(' ', 11) + levelSlots(names, w.perLine, n) +
                     ConstStr(' ', w.slot) + " |");
    };
    for (const Group &g : mGroups) {
        const Hron4Header &h = g.h;
        rep.Line("|" + Pad((h.dt + " " + h.dtName).left(w.acc), w.acc) + " " +
                 Pad((h.kt + " " + h.ktName).left(w.acc), w.acc) + " " +
                 (mP.byDates ? Pad(Date(h.refDate), w.date) : ConstStr(' ', w.date)) + " " +
                 RealToStr(14, dec, true, h.suma) + " |");
        for (const Side *s : {&g.dt, &g.kt}) {
            if (s->n > 0)
                analLines(QStringLiteral("СМЕТКА"), s->nomNames, s->n, ConstStr(' ', w.slot));
            if (s->k != 0) {
                const QStringList caps = Captions(s->k);
                const QList<int> cw = {w.quant,     w.code - 1,  w.valS,      w.values[0],
                                       w.values[1], w.values[2], w.values[3], w.values[4]};
                QString l =
                    "|" + Pad(QStringLiteral("Наименование"), w.name) + QStringLiteral("Мярка ");
                for (int i = 0; i < 8; ++i)
                    l += LeftPad(caps[i], cw[i]) + " ";
                rep.Line(l + "|");
            }
            QList<double> tot(7, 0.0);
            int qty = 0;
            for (const Hron4Detail &d : s->rows) {
                if (s->n > 0) {
                    QStringList names;
                    for (int i = 0; i < 6; ++i)
                        names << d.anal[i];
                    analLines(d.smet, names, s->n,
                              s->k != 0 ? ConstStr(' ', w.slot)
                                        : RealToStr(w.slot, dec, true, d.docS));
                }
                if (s->k == 0)
                    continue;
                const bool stock = s->k >= 2;
                QString l = "|" + Pad(d.matName, w.name).left(w.name) +
                            Pad(d.me, w.unit).left(w.unit) +
                            RealToStr(w.quant, s->q, true, d.quant) + " " +
                            (stock ? Pad(d.valCode, w.code).left(w.code) +
                                         RealToStr(w.valS, mP.valDec, true, d.valS) + " "
                                   : ConstStr(' ', w.code + w.valS + 1));
                const double v[5] = {d.docS, d.dostS, d.otsS, d.dds, d.akciz};
                for (int i = 0; i < 5; ++i)
                    l += RealToStr(w.values[i], dec, true, v[i]) + " ";
                rep.Line(l + "|");
                tot[0] = RealRound(s->q, tot[0] + d.quant);
                tot[1] = RealRound(dec, tot[1] + d.valS);
                for (int i = 0; i < 5; ++i)
                    tot[2 + i] = RealRound(dec, tot[2 + i] + v[i]);
                ++qty;
            }
            if (qty > 1) {
                QString l = "|" + Pad(QStringLiteral("О Б Щ О"), w.name) + ConstStr(' ', w.unit) +
                            RealToStr(w.quant, s->q, true, tot[0]) + " " +
                            (s->k >= 2 ? ConstStr(' ', w.code) +
                                             RealToStr(w.valS, mP.valDec, true, tot[1]) + " "
                                       : ConstStr(' ', w.code + w.valS + 1));
                for (int i = 0; i < 5; ++i)
                    l += RealToStr(w.values[i], dec, true, tot[2 + i]) + " ";
                rep.Line(l + "|");
            }
            rep.Line(ConstStr('-', w.w));
        }
        rep.Line(ConstStr('=', w.w));
    }
    return rep;
}

bool THron4Out::PageView(const QString &workDir, bool a3) const
{
    return Dos(a3).PageView(workDir);
}

void THron4Out::WriteSheet(office::Worksheet &sh) const
{
    const int dec = mP.decimals;
    QList<int> longest(11, 0);
    int row = 4;
    auto put = [&](int col, const QString &text) {
        sh.SetText(row, col, text);
        longest[col] = std::max(longest[col], int(text.size()));
    };
    // Amounts and quantities are number cells, so that the sheet sums them.
    auto amount = [&](int col, const QString &text) {
        put(col, text);
        sh.SetAmountText(row, col, text);
    };
    auto style = [&](bool bold, double size, int interior) {
        const QString range = QStringLiteral("A%1:J%1").arg(row);
        if (bold) {
            sh.SetBold(range);
            sh.SetFontColor(range, Qt::black);
        }
        sh.SetFontSize(range, size);
        if (interior > 0)
            sh.SetInterior(range, interior);
    };
    auto num = [](double x, int width, int d) { return Trim(RealToStr(width, d, true, x)); };
    sh.SetBold(QStringLiteral("A1:J1"));
    sh.SetFontSize(QStringLiteral("A1:J1"), 10);
    sh.SetBold(QStringLiteral("A2:J3"));
    sh.SetFontSize(QStringLiteral("A2:J3"), 9);
    sh.SetText(1, 1, mP.user);
    sh.SetText(1, 3, kTitle1);
    sh.SetText(2, 3, kTitle2);
    sh.SetText(3, 3, PeriodText(mP.period));
    for (const Group &g : mGroups) {
        style(true, 9, 33);
        put(1, QStringLiteral("ДТ СМЕТКА"));
        put(2, QStringLiteral("НАИМЕНОВАНИЕ"));
        put(3, QStringLiteral("КТ СМЕТКА"));
        put(4, QStringLiteral("НАИМЕНОВАНИЕ"));
        put(5, QStringLiteral("ДАТА"));
        put(10, QStringLiteral("СТОЙНОСТ"));
        ++row;
        style(true, 9, 8);
        put(1, g.h.dt);
        put(2, g.h.dtName);
        put(3, g.h.kt);
        put(4, g.h.ktName);
        if (mP.byDates)
            put(5, Date(g.h.refDate));
        amount(10, num(g.h.suma, 20, dec));
        ++row;
        for (const Side *s : {&g.dt, &g.kt}) {
            if (s->n > 0) {
                style(true, 8, 20);
                put(1, QStringLiteral("СМЕТКА"));
                for (int i = 0; i < s->n; ++i)
                    put(i + 2, s->nomNames.value(i));
                if (s->k == 0)
                    put(10, QStringLiteral("Стойност"));
                ++row;
            }
            if (s->k != 0) {
                style(true, 8, 0);
                put(1, QStringLiteral("Наименование"));
                put(2, QStringLiteral("Мярка "));
                const QStringList caps = Captions(s->k);
                for (int i = 0; i < 8; ++i)
                    put(i + 3, caps[i]);
                ++row;
            }
            QList<double> tot(7, 0.0);
            int qty = 0;
            const QList<int> vw = {17, 16, 16, 16, 16};
            for (const Hron4Detail &d : s->rows) {
                if (s->n > 0) {
                    style(false, 8, 0);
                    put(1, Trim(d.smet));
                    for (int i = 0; i < s->n; ++i)
                        put(i + 2, Trim(d.anal[i]));
                    if (s->k == 0)
                        amount(10, num(d.docS, 14, dec));
                    ++row;
                }
                if (s->k == 0)
                    continue;
                style(false, 8, 0);
                put(1, d.matName);
                put(2, d.me);
                amount(3, num(d.quant, 12, s->q));
                if (s->k >= 2) {
                    put(4, d.valCode);
                    amount(5, num(d.valS, 17, dec));
                }
                const double v[5] = {d.docS, d.dostS, d.otsS, d.dds, d.akciz};
                for (int i = 0; i < 5; ++i)
                    amount(6 + i, num(v[i], vw[i], dec));
                ++row;
                tot[0] = RealRound(s->q, tot[0] + d.quant);
                tot[1] = RealRound(dec, tot[1] + d.valS);
                for (int i = 0; i < 5; ++i)
                    tot[2 + i] = RealRound(dec, tot[2 + i] + v[i]);
                ++qty;
            }
            if (qty > 1) {
                style(true, 8, 0);
                put(1, QStringLiteral("ОБЩО"));
                amount(3, num(tot[0], 12, s->q));
                if (s->k >= 2)
                    amount(5, num(tot[1], 17, mP.valDec));
                for (int i = 0; i < 5; ++i)
                    amount(6 + i, num(tot[2 + i], vw[i], dec));
                ++row;
            }
        }
        ++row; // one empty row
    }
    for (int c = 1; c <= 10; ++c)
        if (sh.ColumnWidth(c) < longest[c])
            sh.SetColumnWidth(c, longest[c]);
}

bool THron4Out::ExportExcel(const QString &workDir, QString *savedPath) const
{
    StartExcel();
    WriteSheet(ExportSheet(QStringLiteral("Анал.дати")));
    return FinishExcel(workDir, savedPath);
}

bool THron4Out::ExportWord(const QString &workDir, QString *savedPath) const
{
    return ExportToWord(
        workDir, [&] { return ExportExcel(workDir); },
        QStringLiteral("Справката не може да бъде показана в Microsoft Word."), savedPath);
}

std::unique_ptr<report::Report> THron4Out::Layout(bool landscape)
{
    mModel.clear();
    const int dec = mP.decimals;
    auto num = [](double x, int d) { return Trim(RealToStr(20, d, true, x)); };
    double total = 0;
    for (const Group &g : mGroups) {
        AddLayoutRow(mModel,
                     {g.h.dt + " " + g.h.dtName, "", "", g.h.kt + " " + g.h.ktName, "", "",
                      mP.byDates ? Date(g.h.refDate) : QString(), "", "", num(g.h.suma, dec)},
                     true);
        total = RealRound(dec, total + g.h.suma);
        for (const Side *s : {&g.dt, &g.kt}) {
            double sum = 0;
            for (const Hron4Detail &d : s->rows) {
                QStringList c(10);
                c[0] = d.smet;
                for (int i = 0; i < s->n; ++i)
                    c[i + 1] = d.anal[i];
                if (s->k == 0)
                    c[9] = num(d.docS, dec);
                AddLayoutRow(mModel, c, false);
                if (s->k != 0)
                    AddLayoutRow(mModel,
                                 {d.matName, d.me, num(d.quant, s->q),
                                  s->k >= 2 ? d.valCode + " " + num(d.valS, dec) : QString(),
                                  num(d.dostS, dec), num(d.otsS, dec), num(d.dds, dec),
                                  num(d.akciz, dec), "", num(d.docS, dec)},
                                 false);
                sum = RealRound(dec, sum + d.docS);
            }
            if (s->rows.size() > 1)
                AddLayoutRow(mModel, {"О Б Щ О", "", "", "", "", "", "", "", "", num(sum, dec)},
                             true);
        }
    }
    HronLayoutSpec spec;
    spec.landscape = landscape;
    spec.titles = landscape ? QStringList{kTitle1 + " " + kTitle2} : QStringList{kTitle1, kTitle2};
    spec.period = PeriodText(mP.period);
    spec.company = mP.company;
    spec.captions = {{QStringLiteral("ДЕБИТ СМЕТКА"), 0, 2},
                     {QStringLiteral("КРЕДИТ СМЕТКА"), 3, 5},
                     {QStringLiteral("ДАТА"), 6, 8},
                     {QStringLiteral("СТОЙНОСТ"), 9, 9}};
    spec.summary = QStringLiteral("О  Б  Щ   О");
    spec.total = num(total, dec);
    return HronFlatLayout(mModel, spec);
}

} // namespace mirt::chrono
