// The print layouts of the opening forms, described through the output kit: the month's
// sheet of all accounts, the analytic rows of the account, the lines of the current row and
// every row with its lines. Each is previewed; returning from it does not re-activate the form.
#include "OpeningForm.h"

#include "BalCommon.h"
#include "MirtLibQt.h"
#include "SysPar.h"
#include "TableReport.h"

#include <QStandardItemModel>
#include <QTableWidget>

namespace mirt::bal {

namespace {

void Put(QStandardItemModel &m, int row, int col, const QVariant &v)
{
    auto *item = new QStandardItem;
    item->setData(v, Qt::DisplayRole);
    m.setItem(row, col, item);
}

QString LevelNames(const OpenRow &r, int levels)
{
    QStringList parts;
    for (int i = 0; i < levels; ++i)
        parts << r.names[i];
    return parts.join(QStringLiteral(" / "));
}

void Preview(TTableReport &rep, QWidget *parent)
{
    rep.company = SysName;
    std::unique_ptr<report::Report> layout = rep.Layout();
    layout->Preview(parent);
}

} // namespace

// What: 0 the month's sheet, 1 the analytic rows, 2 the current row's lines, 3 every row with
// its lines.
void PrintOpening(TOpeningForm &form, int what)
{
    TOpeningDoc &d = form.engine();
    const bool saldo = d.mode() == OpeningMode::Saldo;
    const int dec = 2;
    QStandardItemModel m;
    TTableReport rep;
    rep.model = &m;
    const QString month = d.monthList.value(d.CurMesec - 1);
    if (what == 0) {
        const QList<TOpeningDoc::SheetRow> rows = d.MonthSheet();
        rep.titles = {d.MonthSheetTitle()};
        rep.columns = {{QStringLiteral("СМЕТКА"), 10, 0},
                       {QStringLiteral("НАИМЕНОВАНИЕ НА СМЕТКАТА"), 40, 1},
                       {saldo ? QStringLiteral("ДТ САЛДО") : QStringLiteral("ДТ ОБОРОТ"), 16, 2,
                        TOutColumn::Number, dec, true},
                       {saldo ? QStringLiteral("КТ САЛДО") : QStringLiteral("КТ ОБОРОТ"), 16, 3,
                        TOutColumn::Number, dec, true}};
        rep.totalCaption = QStringLiteral("ОБЩО ЗА МЕСЕЦА");
        for (int i = 0; i < rows.size(); ++i) {
            Put(m, i, 0, rows[i].smetka);
            Put(m, i, 1, rows[i].name);
            if (rows[i].values) {
                Put(m, i, 2, rows[i].dt);
                Put(m, i, 3, rows[i].kt);
            }
        }
    } else if (what == 1) {
        rep.titles = {saldo ? QStringLiteral(" Аналичини салда по сметка")
                            : QStringLiteral("АНАЛИТИЧНИ ОБОРОТИ ПО СМЕТКА ")};
        rep.heads = {d.SmetText, month};
        for (int i = 0; i < d.AnalLevels; ++i)
            rep.columns << TOutColumn{d.levels[i].name, 24, i};
        const int c = d.AnalLevels;
        if (saldo)
            rep.columns << TOutColumn{QStringLiteral("СТОЙНОСТ"), 18, c};
        else
            rep.columns << TOutColumn{QStringLiteral("ДТ ОБОРОТ"), 16, c, TOutColumn::Number, dec, true}
                        << TOutColumn{QStringLiteral("КТ ОБОРОТ"), 16, c + 1, TOutColumn::Number, dec, true};
        rep.totalCaption = QStringLiteral("ОБЩО ЗА СМЕТКАТА:");
        for (int r = 0; r < d.rows.size(); ++r) {
            const OpenRow &row = d.rows[r];
            for (int i = 0; i < d.AnalLevels; ++i)
                Put(m, r, i, form.NomView->isChecked() ? row.codes[i] : row.names[i]);
            if (saldo) {
                Put(m, r, c, AmountText(row.suma, 2) + (row.vid == QStringLiteral("Dt")
                                                            ? QStringLiteral(" дт")
                                                            : QStringLiteral(" кт")));
            } else {
                Put(m, r, c, row.dtSuma);
                Put(m, r, c + 1, row.ktSuma);
            }
        }
    } else {
        const bool currency = d.QuantSet == 1;
        const QString kindTitle = UpCaseStr(d.KindWord());
        if (what == 2)
            rep.titles = {currency ? (saldo ? QStringLiteral("АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА ВАЛУТАТА")
                                            : QStringLiteral("АНАЛИТИЧНИ ОБОРОТИ НА ВАЛУТАТА"))
                                   : (saldo ? QStringLiteral("АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА ")
                                            : QStringLiteral("АНАЛИТИЧНИ ОБОРОТИ НА ")) +
                                         kindTitle};
        else
            rep.titles = {(saldo ? QStringLiteral("АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА СМЕТКА ")
                                 : (currency ? QStringLiteral("АНАЛИТИЧНА ВЕДОМОСТ ПО ОБОРОТИ НА СМЕТКА ")
                                             : QStringLiteral("АНАЛИТИЧНИ ОБОРОТИ НА СМЕТКА"))) +
                          d.SmetText};
        rep.heads = {d.SmetText, month};
        int c = 0;
        if (what == 3)
            rep.columns << TOutColumn{QStringLiteral("АНАЛИТИЧНА СМЕТКА"), 30, c++};
        rep.columns << TOutColumn{QStringLiteral("КОД"), 12, c} << TOutColumn{QStringLiteral("НАИМЕНОВАНИЕ"), 30, c + 1}
                    << TOutColumn{QStringLiteral("МЯРКА"), 8, c + 2};
        if (saldo)
            rep.columns << TOutColumn{QStringLiteral("КОЛИЧЕСТВО"), 14, c + 3, TOutColumn::Number, d.QuantDec}
                        << TOutColumn{currency ? QStringLiteral("ВАЛ. КУРС") : QStringLiteral("ЕДИН. ЦЕНА"),
                                      14, c + 4, TOutColumn::Number, currency ? 6 : d.params.cenaDec}
                        << TOutColumn{QStringLiteral("СТОЙНОСТ"), 16, c + 5, TOutColumn::Number, dec, true};
        else
            rep.columns << TOutColumn{QStringLiteral("ДЕБИТ КОЛИЧ-ВО"), 14, c + 3, TOutColumn::Number, d.QuantDec}
                        << TOutColumn{QStringLiteral("ДЕБИТ СТОЙНОСТ"), 16, c + 4, TOutColumn::Number, dec, true}
                        << TOutColumn{QStringLiteral("КРЕДИТ КОЛИЧ-ВО"), 14, c + 5, TOutColumn::Number, d.QuantDec}
                        << TOutColumn{QStringLiteral("КРЕДИТ СТОЙНОСТ"), 16, c + 6, TOutColumn::Number, dec, true};
        rep.totalCaption = QStringLiteral("ОБЩА СТОЙНОСТ");
        QList<const OpenRow *> rows;
        const int cur = form.GridAnal->currentRow();
        if (what == 2) {
            if (cur >= 0 && cur < d.rows.size())
                rows << &d.rows[cur];
        } else {
            for (const OpenRow &r : d.rows)
                rows << &r;
        }
        int n = 0;
        for (const OpenRow *r : rows)
            for (const OpenLine &l : r->lines) {
                if (what == 3)
                    Put(m, n, 0, LevelNames(*r, d.AnalLevels) + (saldo ? ' ' + r->vid : QString()));
                Put(m, n, c, l.code);
                Put(m, n, c + 1, l.name);
                Put(m, n, c + 2, l.me);
                if (saldo) {
                    Put(m, n, c + 3, l.quant);
                    Put(m, n, c + 4, l.rate);
                    Put(m, n, c + 5, l.value);
                } else {
                    Put(m, n, c + 3, l.dtQuant);
                    Put(m, n, c + 4, l.dtSuma);
                    Put(m, n, c + 5, l.ktQuant);
                    Put(m, n, c + 6, l.ktSuma);
                }
                ++n;
            }
    }
    Preview(rep, &form);
}

void InstallPrints(TOpeningForm &form)
{
    form.printHook = &PrintOpening;
}

} // namespace mirt::bal
