#include "DeklStart.h"

#include "DDSTables.h"
#include "Database.h"
#include "MainDat.h"
#include "Prompt.h"
#include "Rights.h"
#include "SysPar.h"

#include <QSqlQuery>

namespace mirt::vat {

namespace {

Money Sum(const std::array<Money, 12> &a, int count = 12)
{
    Money s;
    for (int i = 0; i < count; ++i)
        s += a[size_t(i)];
    return s;
}

int YearOf(const QString &period) { return period.left(4).toInt(); }

bool Error(const QString &text)
{
    prompt().message(PromptIcon::Error, {}, text);
    return false;
}

bool Ask(const QString &text) { return prompt().ask(PromptIcon::Question, {}, text, false); }

} // namespace

Money DeklStartData::TaxableTotal() const { return Sum(taxable); }
Money DeklStartData::ZeroTotal() const { return Sum(zero); }
Money DeklStartData::ExemptTotal() const { return Sum(exempt); }

QString DeklStartSavedText(const QString &period)
{
    return QStringLiteral("Началните данни за месец ") + period.mid(4, 2) + QStringLiteral(" на ") +
           period.left(4) + QStringLiteral(" година са записани успешно.");
}

TDeklStart::TDeklStart(db::Database &db) : mDb(db) {}

QString TDeklStart::ProposedPeriod()
{
    QString error;
    if (db::ensureRead(mDb, &error)) {
        // The older return table is optional: a database made by this program has none.
        const bool old = DbTableExists(mDb, QStringLiteral("DDS"));
        QSqlQuery q = mDb.query();
        const QString sql =
            old ? QStringLiteral("SELECT MAX(GODMES) FROM DDS WHERE GODMES STARTING WITH ? AND "
                                 "LOCK = 1")
                : QStringLiteral("SELECT MAX(GODMES) FROM DDS2007 WHERE GODMES STARTING WITH ? "
                                 "AND LOCKMES = '1'");
        if (mDb.exec(q, sql, {QString::number(WorkYear)}) && q.next()) {
            const QString p = q.value(0).toString().trimmed();
            if (p.size() == 6)
                return p;
        }
    }
    return DeklPeriod(WorkYear - 1, 12);
}

bool TDeklStart::Load(const QString &period, DeklStartData *d, QString *error)
{
    *d = DeklStartData{};
    d->period = period;
    // Labels: the queue rows end at the period, the turnover rows too.
    QString p = period;
    for (int i = 3; i >= 0; --i) {
        d->queue[size_t(i)].data = p;
        p = DeklPrevPeriod(p);
    }
    p = period;
    for (int i = 11; i >= 0; --i) {
        d->months[size_t(i)] = p;
        p = DeklPrevPeriod(p);
    }
    TDeklDat dat(mDb);
    TDeklRecord r;
    bool found = false;
    if (!dat.ReadMonth(period, &r, &found, error))
        return false;
    if (found) {
        d->closed = r.LockMes == QLatin1String("1");
        d->startPer = r.KtData;
        d->startSuma = r.KtSuma;
        for (int i = 0; i < 4; ++i) {
            DeklSlot s = r.Slots[size_t(i)];
            if (s.data.isEmpty())
                s.data = d->queue[size_t(i)].data;
            d->queue[size_t(i)] = s;
        }
    }
    const int dec = SysTotalDec;
    for (int i = 0; i < 12; ++i) {
        TDeklRecord m;
        if (!dat.ReadMonth(d->months[size_t(i)], &m, &found, error))
            return false;
        if (!found)
            continue;
        if (i == 11) {
            d->taxable[11] = m.K(1).round(dec);
            d->zero[11] = (m.K(14) + m.K(15) + m.K(16) + m.K(17) + m.K(18)).round(dec);
            d->exempt[11] = m.K(19).round(dec);
        } else {
            d->taxable[size_t(i)] = m.R(1);
            d->zero[size_t(i)] = m.R(2);
            d->exempt[size_t(i)] = m.R(3);
        }
    }
    return true;
}

bool TDeklStart::Check(const DeklStartData &d) const
{
    if (d.TaxableTotal() <= Money() &&
        !Ask(QStringLiteral("Не е въведен облагаемия оборот за последните 12 месеца. Ще "
                            "продължите ли ?")))
        return false;
    if (d.ZeroTotal() <= Money() &&
        !Ask(QStringLiteral("Не са въведени достаки с нулева ставка за последните 12 месеца. "
                            "Ще продължите ли ?")))
        return false;
    const int year = YearOf(d.period);
    if (d.period.size() != 6 || year < 2006 || year > WorkYear)
        return Error(QStringLiteral("Невалиден година в зададения период - ") +
                     QString::number(year));
    if (!d.startPer.isEmpty()) {
        const int y = YearOf(d.startPer);
        if (d.startPer.size() != 6 || y < 2006 || y > WorkYear)
            return Error(QStringLiteral("Невалиден година в период за възникване на данъчни "
                                        "кредит - ") +
                         QString::number(y));
    }
    if (d.startSuma < Money())
        return Error(QStringLiteral("Въведеният данъчен кредит за приспадане е отрицателен."));
    if (d.startSuma > Money() && d.startPer.isEmpty())
        return Error(QStringLiteral("Не са въведени годината и месеца на данъчния кредит."));
    if (!d.startPer.isEmpty() && d.startSuma.isZero())
        return Error(QStringLiteral("Не е въведена сумата на данъчния кредит."));
    for (int i = 0; i < 4; ++i) {
        const DeklSlot &s = d.queue[size_t(i)];
        if (s.vnos < Money() || s.rest < Money() || s.ost < Money())
            return Error(QStringLiteral("В таблицата за приспадането на данъчния кредит е "
                                        "въведена отрицателна сума на ред ") +
                         QString::number(i + 1));
    }
    const QString confirm = "\n" + QStringLiteral("Моля потвърдете верността на данните ?");
    for (int i = 0; i < 12; ++i) {
        const QString row = QString::number(i + 1);
        if (d.taxable[size_t(i)] < Money() &&
            !Ask(QStringLiteral("В колоната за облагаемите доставки е въведена отрицателна сума "
                                "на ред ") +
                 row + confirm))
            return false;
        if (d.zero[size_t(i)] < Money() &&
            !Ask(QStringLiteral("В колоната за доставките с нулева ставка е въведена "
                                "отрицателна сума на ред ") +
                 row + confirm))
            return false;
        if (d.exempt[size_t(i)] < Money() &&
            !Ask(QStringLiteral("В колоната с освободените доставки е въведена отрицателна сума "
                                "на ред ") +
                 row + confirm))
            return false;
    }
    return true;
}

bool TDeklStart::Save(const DeklStartData &d)
{
    if (!Check(d))
        return false;
    QString error;
    db::WriteGuard g(mDb.IBTrans());
    bool ok = g.ok();
    QSqlQuery q = mDb.query();
    if (ok) {
        QStringList cols{"LOCKMES", "OBOROT11", "VOD", "OSVOBOD", "VOP", "DISTPR"};
        QVariantList values{d.closed ? QStringLiteral("1") : QStringLiteral("0"),
                            Sum(d.taxable, 11).toDouble(), Sum(d.zero, 11).toDouble(),
                            Sum(d.exempt, 11).toDouble(), 0.0, 0.0};
        if (!d.closed) {
            for (const QString &c : DeklCellColumns()) {
                cols << c;
                values << 0.0;
            }
        }
        cols << "KTDATA" << "KTSUMA";
        values << d.startPer << d.startSuma.toDouble();
        Money open;
        for (int n = 1; n <= 4; ++n) {
            const DeklSlot &s = d.queue[size_t(n - 1)];
            cols << QString("DATA%1").arg(n) << QString("VNOS%1").arg(n)
                 << QString("REST%1").arg(n) << QString("OST%1").arg(n);
            values << s.data << s.vnos.toDouble() << s.rest.toDouble() << s.ost.toDouble();
            open += s.ost;
        }
        cols << "OST70" << "PRODDOCS" << "POKDOCS";
        values << open.round(SysTotalDec).toDouble() << 0 << 0;
        QStringList marks(cols.size() + 1, QStringLiteral("?"));
        values.prepend(d.period);
        ok = mDb.exec(q,
                      "UPDATE OR INSERT INTO DDS2007 (GODMES, " + cols.join(", ") + ") VALUES (" +
                          marks.join(", ") + ") MATCHING (GODMES)",
                      values);
    }
    for (int i = 0; ok && i < 12; ++i)
        ok = mDb.exec(q,
                      "UPDATE OR INSERT INTO DDS2007 (GODMES, R1, R2, R3) VALUES (?, ?, ?, ?) "
                      "MATCHING (GODMES)",
                      {d.months[size_t(i)], d.taxable[size_t(i)].toDouble(),
                       d.zero[size_t(i)].toDouble(), d.exempt[size_t(i)].toDouble()});
    if (!ok)
        error = g.ok() ? mDb.lastError() : g.lastError();
    if (ok && !g.commit()) {
        ok = false;
        error = g.lastError();
    }
    if (!ok) {
        prompt().message(PromptIcon::Error, {}, db::errorMessage(error));
        return false;
    }
    prompt().message(PromptIcon::Information, {}, DeklStartSavedText(d.period));
    return true;
}

bool TDeklStart::Unlock(DeklStartData *d) const
{
    if (!d->closed)
        return true;
    if (!CfgDDS) {
        prompt().message(PromptIcon::Warning, {}, reg::NoRightText());
        return false;
    }
    if (!prompt().ask(PromptIcon::Warning, {},
                      QStringLiteral("Данните за периода са отчетени! Тяхната промяна може да "
                                     "доведе до нежелани несъответствия в справките-декларации "
                                     "за месечните периоди.") +
                          "\n" + QStringLiteral("Желаете да отключите периода по ДДС ?"),
                      true))
        return false;
    return true;
}

} // namespace mirt::vat
