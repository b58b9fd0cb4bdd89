#include "DeklProcess.h"

#include "Database.h"
#include "MainDat.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QSqlQuery>

namespace mirt::vat {

namespace {

bool EnsureRead(db::Database &db, QString *error)
{
    if (db.IBTrans().InTransaction() || db.IBTrans().StartTransaction())
        return true;
    if (error)
        *error = db.IBTrans().lastError();
    return false;
}

void ShowDbError(const QString &error)
{
    prompt().message(PromptIcon::Error, {}, QStringLiteral("Грешка: ") + error);
}

Money M(const QVariant &v) { return Money::FromDouble(v.toDouble()); }

// Month and year of the VAT deregistration date "dd.mm.yyyy".
bool DeregMonth(int year, int month)
{
    if (SysDDSOut.size() < 10)
        return false;
    return SysDDSOut.mid(3, 2).toInt() == month && SysDDSOut.mid(6, 4).toInt() == year;
}

} // namespace

TDeklarEngine::TDeklarEngine(db::Database &db, TDeklRecord &record)
    : mDb(db), mRec(record), mDat(db, record)
{
}

int TDeklarEngine::ProposedMonth()
{
    // The first open month after the last closed one: the months before a company's starting
    // data (or before any closed month) have no return and never will, so they are not the
    // month to work on.
    const int last = qBound(1, SysTekMes, 12);
    int lastClosed = 0;
    bool locks[13] = {};
    for (int m = 1; m <= last; ++m) {
        QString lock, error;
        bool found = false;
        if (!mDat.LockOf(DeklPeriod(WorkYear, m), &lock, &found, &error))
            break;
        locks[m] = found && lock == QLatin1String("1");
        if (locks[m])
            lastClosed = m;
    }
    for (int m = lastClosed + 1; m <= last; ++m)
        if (!locks[m])
            return m;
    return last;
}

void TDeklarEngine::Defaults(int month)
{
    Month = month;
    Period = DeklPeriod(WorkYear, month);
    Header = DeklDefaultHeader(Period);
    Cells = DeklCells{};
    Vies.clear();
    PokDocs = ProdDocs = 0;
    Shown = false;
}

bool TDeklarEngine::LoadOpers(QString *error)
{
    mDnevPos.clear();
    if (!EnsureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT OPER, DNEVPOS FROM DDSOPER")) {
        *error = mDb.lastError();
        return false;
    }
    while (q.next())
        mDnevPos.insert(q.value(0).toInt(), q.value(1).toInt());
    return true;
}

bool TDeklarEngine::ReadJournal(QList<DeklJournalRow> *rows, QString *error)
{
    rows->clear();
    if (!EnsureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  "SELECT DNEV_DOCKEY, DNEV_SDELKA, DNEV_SUMA, DNEV_DDS, DNEV_DOCTYPE, "
                  "DNEV_DOCNUMB, DNEV_DOCDATE FROM DNEV WHERE DNEV_YEAR = ? AND DNEV_MESEC = ?",
                  {WorkYear, Month})) {
        *error = mDb.lastError();
        return false;
    }
    while (q.next()) {
        DeklJournalRow r;
        r.docKey = q.value(0).toInt();
        r.sdelka = q.value(1).toInt();
        r.suma = M(q.value(2));
        r.dds = M(q.value(3));
        r.docType = q.value(4).toString();
        r.docNumb = q.value(5).toString();
        r.docDate = q.value(6).toDate();
        rows->append(r);
    }
    QSqlQuery l = mDb.query();
    for (DeklJournalRow &r : *rows) {
        if (r.sdelka != 99)
            continue;
        if (!mDb.exec(l,
                      "SELECT DNEVDDS_SDELKA, DNEVDDS_SUMA, DNEVDDS_DDS FROM DNEVDDS WHERE "
                      "DNEVDDS_YEAR = ? AND DNEVDDS_MESEC = ? AND DNEVDDS_DOCKEY = ?",
                      {WorkYear, Month, r.docKey})) {
            *error = mDb.lastError();
            return false;
        }
        while (l.next())
            r.lines.append({l.value(0).toInt(), M(l.value(1)), M(l.value(2))});
    }
    return true;
}

bool TDeklarEngine::Coefficient(int year, int n, bool annual, Money *out, QString *error)
{
    if (!EnsureRead(mDb, error))
        return false;
    Money num, den, s42;
    const QString queries[] = {
        QStringLiteral("SELECT O.KOEFKT, SUM(D.DNEV_SUMA) FROM DNEV D JOIN DDSOPER O ON O.OPER = "
                       "D.DNEV_SDELKA WHERE D.DNEV_YEAR = ? AND D.DNEV_MESEC BETWEEN 1 AND ? AND "
                       "D.DNEV_SDELKA BETWEEN 200 AND 299 AND O.KOEFKT > 0 GROUP BY O.KOEFKT"),
        QStringLiteral("SELECT O.KOEFKT, SUM(L.DNEVDDS_SUMA) FROM DNEVDDS L JOIN DDSOPER O ON "
                       "O.OPER = L.DNEVDDS_SDELKA WHERE L.DNEVDDS_YEAR = ? AND L.DNEVDDS_MESEC "
                       "BETWEEN 1 AND ? AND L.DNEVDDS_SDELKA BETWEEN 200 AND 299 AND O.KOEFKT > 0 "
                       "GROUP BY O.KOEFKT")};
    for (const QString &sql : queries) {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q, sql, {year, n})) {
            *error = mDb.lastError();
            return false;
        }
        while (q.next()) {
            const Money sum = M(q.value(1));
            switch (q.value(0).toInt()) {
            case 1: case 3: num += sum; break;
            case 2: den += sum; break;
            case 4: case 6: num -= sum; break;
            case 5: den -= sum; break;
            default: break;
            }
        }
    }
    for (int m = 1; m <= n; ++m) {
        TDeklRecord r;
        bool found = false;
        if (!mDat.ReadMonth(DeklPeriod(year, m), &r, &found, error))
            return false;
        if (!found)
            continue;
        num += r.R(1);
        den += r.R(3);
        s42 += r.K(42);
    }
    const Money coef = DeklCoefficient(num, den);
    *out = annual ? DeklAnnualCorrection(s42, coef) : coef;
    return true;
}

bool TDeklarEngine::Coefficient2007(Money *out, QString *error)
{
    TDeklRecord jan;
    bool found = false;
    if (!mDat.ReadMonth(QStringLiteral("200701"), &jan, &found, error))
        return false;
    if (found) {
        *out = jan.K(33);
        return true;
    }
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  "SELECT D.DNEV_SDELKA, D.DNEV_SUMA FROM DNEV D WHERE D.DNEV_YEAR = 2006 AND "
                  "D.DNEV_SDELKA > 10 AND D.DNEV_SDELKA <> 99 UNION ALL SELECT L.DNEVDDS_SDELKA, "
                  "L.DNEVDDS_SUMA FROM DNEVDDS L JOIN DNEV D ON D.DNEV_DOCKEY = L.DNEVDDS_DOCKEY "
                  "AND D.DNEV_SDELKA = 99 WHERE D.DNEV_YEAR = 2006")) {
        *error = mDb.lastError();
        return false;
    }
    Money a, b;
    while (q.next()) {
        const int code = q.value(0).toInt();
        const Money base = M(q.value(1)).round(2);
        if (code == 11 || code == 12 || code == 16)
            a += base;
        if (code == 11 || code == 12 || code == 13 || code == 16)
            b += base;
    }
    *out = b > Money() && b > a ? Money::DivRound(a, b, 2) : Money::Units(1);
    return true;
}

TDeklarEngine::Result TDeklarEngine::Process(int month)
{
    const int dec = SysTotalDec;
    Defaults(month);
    QString error;
    bool found = false;
    db::StatementRead read(mDb);
    if (!read.ok()) {
        ShowDbError(read.lastError());
        return Result::Failed;
    }
    if (!LoadDeclarant(mDb, Period, &Header, &found, &error) ||
        !mDat.LoadDeklMonth(Period, &error)) {
        ShowDbError(error);
        return Result::Failed;
    }
    DDS166 = mRec.DDS166;
    if (mRec.LockMes == QLatin1String("1")) {
        Cells = mRec.ToCells();
        PokDocs = mRec.PokDocs;
        ProdDocs = mRec.ProdDocs;
        ViesRow failed;
        if (!LoadVies(mDb, Period, &Vies, &error, &failed))
            prompt().message(PromptIcon::Error, {}, ViesLoadFailureText(error, failed));
        ReadOnly = true;
        CellsEditable = false;
        Shown = true;
        return Result::Closed;
    }
    ReadOnly = false;

    TDeklRecord prev;
    if (!mDat.ReadMonth(DeklPrevPeriod(Period), &prev, &found, &error)) {
        ShowDbError(error);
        return Result::Failed;
    }
    if (!found || prev.LockMes.isEmpty()) {
        prompt().message(PromptIcon::Information, {},
                         QStringLiteral("ВНИМАНИЕ! Не са намерени данни по ДДС за предходния "
                                        "месец. Моля използвайте функция \"Въвеждане на начални "
                                        "данни."));
        return Result::Stopped;
    }
    if (prev.LockMes != QLatin1String("1") && month != 1) {
        prompt().message(PromptIcon::Information, {},
                         QStringLiteral("ВНИМАНИЕ! Не е приключила обработката по ДДС за "
                                        "предходния месец. Моля използвайте функция "
                                        "\"Приключване на ДДС за месец\"."));
        return Result::Stopped;
    }
    mShifted = DeklShift(prev.Carry(), Period, dec);

    QList<DeklJournalRow> rows;
    if (!LoadOpers(&error) || !ReadJournal(&rows, &error)) {
        ShowDbError(error);
        return Result::Failed;
    }
    DeklJournalTotals totals;
    {
        ProgressScope progress(QStringLiteral("Обработка на дневника по ДДС"), {},
                               int(rows.size()));
        const auto oper = [this](int code, int *pos) {
            auto it = mDnevPos.constFind(code);
            if (it == mDnevPos.constEnd())
                return false;
            *pos = it.value();
            return true;
        };
        if (!DeklSumJournal(rows, oper, dec, &totals)) {
            Defaults(month);
            return Result::Stopped;
        }
    }
    Cells = totals.cells;
    PokDocs = totals.pokDocs;
    ProdDocs = totals.prodDocs;

    // The 11 months before this one.
    mTaxable11 = mZero11 = mExempt11 = Money();
    QString p = Period;
    for (int i = 0; i < 11; ++i) {
        p = DeklPrevPeriod(p);
        TDeklRecord r;
        if (!mDat.ReadMonth(p, &r, &found, &error)) {
            ShowDbError(error);
            return Result::Failed;
        }
        if (found) {
            mTaxable11 += r.R(1);
            mZero11 += r.R(2);
            mExempt11 += r.R(3);
        }
    }
    const bool over30 =
        DeklOver30(mTaxable11 + Cells.Sum(11, 18), mZero11 + Cells.Sum(14, 18));

    Money coef = Money::Units(1);
    if (WorkYear >= 2008) {
        if (!Coefficient(WorkYear - 1, 12, false, &coef, &error)) {
            ShowDbError(error);
            return Result::Failed;
        }
    } else if (WorkYear == 2007 && Cells[42] > Money()) {
        if (!Coefficient2007(&coef, &error)) {
            ShowDbError(error);
            return Result::Failed;
        }
    }
    Cells[33] = coef;
    // The annual correction is computed in December (or the month of deregistration) unless
    // the journal already holds it.
    Cells[43] = totals.journal43;
    if (totals.journal43.isZero() && (month == 12 || DeregMonth(WorkYear, month))) {
        if (!Coefficient(WorkYear, month, true, &Cells[43], &error)) {
            ShowDbError(error);
            return Result::Failed;
        }
    }
    DeklTotals(Cells, dec);
    const DeklCarry carry = DeklCarryForward(mShifted, Period, DDS166, over30, Cells, dec);

    // Each failed query is told with what it was reading; the rows of the others stay.
    QList<ViesFailure> viesFailures;
    if (!ComputeVies(mDb, WorkYear, month, &Vies, &error, &viesFailures))
        for (const ViesFailure &f : viesFailures)
            prompt().message(PromptIcon::Error, {}, ViesComputeFailureText(f));
    if (!StoreMonth(carry, &error)) {
        ShowDbError(error);
        return Result::Failed;
    }
    Shown = true;
    CellsEditable = rows.isEmpty();
    return Result::Computed;
}

void TDeklarEngine::TakeIntoRecord()
{
    mRec.TakeCells(Cells);
    mRec.DDS166 = DDS166;
    mRec.LockMes = QStringLiteral("0");
    mRec.PokDocs = PokDocs;
    mRec.ProdDocs = ProdDocs;
    // The 12-month figures; storing takes this month out of them again.
    mRec.Oborot11 = mTaxable11 + Cells[1];
    mRec.Vod = mZero11 + Cells.Sum(14, 18);
    mRec.Osvobod = mExempt11 + Cells[19];
}

bool TDeklarEngine::StoreMonth(const DeklCarry &carry, QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    TakeIntoRecord();
    mRec.SetCarry(carry);
    if (!g.ok()) {
        *error = g.lastError();
        return false;
    }
    if (!SaveDeclarant(mDb, Period, Header, error)) {
        prompt().message(PromptIcon::Warning, {},
                         QStringLiteral("Грешка: ") + *error +
                             QStringLiteral("при запис на данните за фирмата и лицето ") +
                             QStringLiteral("подаващо данните по ДДС."));
        return false;
    }
    if (!mDat.SaveDeklMonth(Period, error) || !StoreVies(mDb, Period, Vies, error))
        return false;
    if (!g.commit()) {
        *error = g.lastError();
        return false;
    }
    return true;
}

void TDeklarEngine::Correct(int cell, Money value)
{
    const Money old60 = Cells[60];
    Cells[cell] = value;
    DeklTotals(Cells, SysTotalDec);
    if (Cells[60] != old60)
        DeklRefundCells(Cells, DDS166);
}

void TDeklarEngine::SetDDS166(bool on)
{
    DDS166 = on;
    DeklRefundCells(Cells, DDS166);
}

QStringList TDeklarEngine::MissingHeader() const
{
    const struct
    {
        const QString &value;
        const char *item;
    } items[] = {
        {Header.D0001, "- ИН оп ДДС на фирмата"},
        {Header.EIK, "- ИН (БУЛСТАТ) на фирмата"},
        {Header.D0002, "- име на фирмата"},
        {Header.City, "- населено място на фирмата"},
        {Header.Address, "- адрес на фирмата"},
        {Header.D0003, "- данъчен период"},
        {Header.D0004, "- лице, подаващо данните"},
        {Header.MOL, "- лице подписващо документите"},
        {Header.Dluznost, "- длъжност на лицето подписващо документите"},
    };
    QStringList out;
    for (const auto &i : items)
        if (i.value.trimmed().isEmpty())
            out << QString::fromUtf8(i.item);
    return out;
}

QStringList TDeklarEngine::MissingVies() const
{
    QStringList out;
    if (Header.ImeLice.trimmed().isEmpty())
        out << QStringLiteral("- име на декларатора");
    if (Header.EGNLice.trimmed().isEmpty())
        out << QStringLiteral("- ЕГН/ЛНЧ на декларатора");
    if (Header.CityLice.trimmed().isEmpty())
        out << QStringLiteral("- населено място на декларатора");
    if (Header.PKLice.trimmed().size() != 4)
        out << QStringLiteral("- пощенски код на декларатора");
    if (Header.AdrLice.trimmed().isEmpty())
        out << QStringLiteral("- адрес на декларатора");
    if (Vies.isEmpty())
        out << QStringLiteral("-празна декларация");
    return out;
}

namespace {

bool ShowMissing(const QStringList &missing)
{
    if (missing.isEmpty())
        return true;
    prompt().message(PromptIcon::Warning, {},
                     QStringLiteral("Невалидни или липсващи данни:") + "\n" + missing.join("\n"));
    return false;
}

} // namespace

bool TDeklarEngine::CheckHeader() const { return ShowMissing(MissingHeader()); }
bool TDeklarEngine::CheckVies() const { return ShowMissing(MissingVies()); }

bool TDeklarEngine::SaveCorrections()
{
    if (!Shown || ReadOnly || !CheckHeader())
        return false;
    // The carry follows the corrected cells 50 and 60; the cells typed by hand stay.
    DeklCells copy = Cells;
    const DeklCarry carry = DeklCarryForward(
        mShifted, Period, DDS166,
        DeklOver30(mTaxable11 + Cells.Sum(11, 18), mZero11 + Cells.Sum(14, 18)), copy,
        SysTotalDec);
    QString error;
    if (!StoreMonth(carry, &error)) {
        ShowDbError(error);
        return false;
    }
    return true;
}

bool TDeklarEngine::StoreDeclarantAndVies()
{
    db::WriteGuard g(mDb.IBTrans());
    QString error;
    if (!SaveDeclarant(mDb, Period, Header, &error)) {
        prompt().message(PromptIcon::Warning, {},
                         QStringLiteral("Грешка: ") + error +
                             QStringLiteral("при запис на данните за фирмата и лицето ") +
                             QStringLiteral("подаващо данните по ДДС."));
        return false;
    }
    if ((!ReadOnly && !StoreVies(mDb, Period, Vies, &error)) || !g.commit()) {
        ShowDbError(error.isEmpty() ? g.lastError() : error);
        return false;
    }
    return true;
}

} // namespace mirt::vat
