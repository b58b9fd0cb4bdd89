#include "DeklData.h"

#include "Database.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "SysPar.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <deque>

namespace mirt::vat {

TDeklRecord DeklRecord;

namespace {

bool EnsureRead(db::Database &db, QString *error)
{
    if (db.IBTrans().InTransaction() || db.IBTrans().StartTransaction())
        return true;
    if (error)
        *error = db.IBTrans().lastError();
    return false;
}

int CellIndex(int cell)
{
    const int i = int(DeklCellNumbers().indexOf(cell));
    Q_ASSERT(i >= 0);
    return i < 0 ? 0 : i;
}

Money M(const QSqlQuery &q, const QString &col) { return Money::FromDouble(q.value(col).toDouble()); }
QString T(const QSqlQuery &q, const QString &col) { return q.value(col).toString().trimmed(); }
QString SlotCol(const char *name, int n) { return QString::fromLatin1(name) + QString::number(n); }

// Every column of a row into a record.
void FromRow(const QSqlQuery &q, TDeklRecord *r)
{
    r->LockMes = T(q, "LOCKMES").left(1);
    r->Oborot11 = M(q, "OBOROT11");
    r->Vod = M(q, "VOD");
    r->Vop = M(q, "VOP");
    r->DistPr = M(q, "DISTPR");
    r->Osvobod = M(q, "OSVOBOD");
    const QStringList &cols = DeklCellColumns();
    for (int i = 0; i < cols.size(); ++i)
        r->Cells[size_t(i)] = M(q, cols[i]);
    r->KtData = T(q, "KTDATA");
    r->KtSuma = M(q, "KTSUMA");
    for (int n = 1; n <= 4; ++n) {
        DeklSlot &s = r->Slots[size_t(n - 1)];
        s.data = r->Data[size_t(n - 1)] = T(q, SlotCol("DATA", n));
        s.vnos = M(q, SlotCol("VNOS", n));
        s.rest = M(q, SlotCol("REST", n));
        s.ost = M(q, SlotCol("OST", n));
    }
    r->Ost70 = M(q, "OST70");
    r->ProdDocs = q.value("PRODDOCS").toInt();
    r->PokDocs = q.value("POKDOCS").toInt();
    r->DDS166 = q.value("DDS166").toInt() == 1;
}

// "UPDATE OR INSERT" of the given columns of a period.
bool Upsert(db::Database &db, const QString &godMes, const QStringList &cols,
            const QVariantList &values, QString *error)
{
    QStringList marks;
    for (qsizetype i = 0; i <= cols.size(); ++i)
        marks << "?";
    QSqlQuery q = db.query();
    QVariantList all{godMes};
    all += values;
    if (!db.exec(q,
                 "UPDATE OR INSERT INTO DDS2007 (GODMES, " + cols.join(", ") + ") VALUES (" +
                     marks.join(", ") + ") MATCHING (GODMES)",
                 all)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

void CarryColumns(const TDeklRecord &r, QStringList *cols, QVariantList *values)
{
    *cols << "KTDATA" << "KTSUMA";
    *values << r.KtData.left(6) << r.KtSuma.toDouble();
    for (int n = 1; n <= 4; ++n) {
        const DeklSlot &s = r.Slots[size_t(n - 1)];
        *cols << SlotCol("DATA", n) << SlotCol("VNOS", n) << SlotCol("REST", n)
              << SlotCol("OST", n);
        *values << r.Data[size_t(n - 1)].left(6) << s.vnos.toDouble() << s.rest.toDouble()
                << s.ost.toDouble();
    }
    *cols << "OST70";
    *values << r.Ost70.toDouble();
}

bool Finish(db::WriteGuard &g, QString *error)
{
    if (g.commit())
        return true;
    if (error)
        *error = g.lastError();
    return false;
}

} // namespace

Money &TDeklRecord::K(int cell) { return Cells[size_t(CellIndex(cell))]; }
Money TDeklRecord::K(int cell) const { return Cells[size_t(CellIndex(cell))]; }

DeklCells TDeklRecord::ToCells() const
{
    DeklCells c;
    for (int cell : DeklCellNumbers())
        c[cell] = K(cell);
    return c;
}

void TDeklRecord::TakeCells(const DeklCells &c)
{
    for (int cell : DeklCellNumbers())
        K(cell) = c[cell];
    R(1) = c[1];
    R(2) = c.Sum(14, 18);
    R(3) = c[19];
}

DeklCarry TDeklRecord::Carry() const
{
    DeklCarry c;
    c.ktData = KtData;
    c.ktSuma = KtSuma;
    for (int i = 0; i < 4; ++i) {
        c.queue[size_t(i)] = Slots[size_t(i)];
        c.queue[size_t(i)].data = Data[size_t(i)];
    }
    c.ost70 = Ost70;
    return c;
}

void TDeklRecord::SetCarry(const DeklCarry &c)
{
    KtData = c.ktData;
    KtSuma = c.ktSuma;
    for (int i = 0; i < 4; ++i) {
        Slots[size_t(i)] = c.queue[size_t(i)];
        Data[size_t(i)] = c.queue[size_t(i)].data;
    }
    Ost70 = c.ost70;
}

const QStringList &DeklCellColumns()
{
    static const QStringList cols = [] {
        QStringList c;
        for (int cell : DeklCellNumbers())
            c << QStringLiteral("K%1").arg(cell, 2, 10, QChar('0'));
        for (int n = 1; n <= 6; ++n)
            c << QStringLiteral("R%1").arg(n);
        return c;
    }();
    return cols;
}

TDeklDat::TDeklDat(db::Database &db, TDeklRecord &record) : mDb(db), mRec(record) {}

bool TDeklDat::ReadMonth(const QString &godMes, TDeklRecord *out, bool *found,
                         QString *error) const
{
    *found = false;
    if (!EnsureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT * FROM DDS2007 WHERE GODMES = ?", {godMes})) {
        if (error)
            *error = mDb.lastError();
        return false;
    }
    if (q.next()) {
        *found = true;
        FromRow(q, out);
    }
    return true;
}

bool TDeklDat::LockOf(const QString &godMes, QString *lock, bool *found, QString *error) const
{
    *found = false;
    lock->clear();
    if (!EnsureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT LOCKMES FROM DDS2007 WHERE GODMES = ?", {godMes})) {
        if (error)
            *error = mDb.lastError();
        return false;
    }
    if (q.next()) {
        *found = true;
        *lock = q.value(0).toString().trimmed();
    }
    return true;
}

bool TDeklDat::LoadDeklMonth(const QString &godMes, QString *error)
{
    TDeklRecord r;
    bool found = false;
    if (!ReadMonth(godMes, &r, &found, error))
        return false;
    mFound = found;
    if (found) {
        mRec = r;
        return true;
    }
    const int pok = mRec.PokDocs, prod = mRec.ProdDocs;
    const bool dds166 = mRec.DDS166;
    mRec = TDeklRecord{};
    mRec.PokDocs = pok;
    mRec.ProdDocs = prod;
    mRec.DDS166 = dds166;
    return true;
}

bool TDeklDat::SaveDeklMonth(const QString &godMes, QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    const int dec = SysTotalDec;
    const TDeklRecord &r = mRec;
    QStringList cols{"LOCKMES", "OBOROT11", "VOD", "VOP", "DISTPR", "OSVOBOD"};
    QVariantList values{QStringLiteral("0"), (r.Oborot11 - r.K(1)).round(dec).toDouble(),
                        (r.Vod - (r.K(14) + r.K(15) + r.K(16) + r.K(17) + r.K(18))).round(dec).toDouble(),
                        0.0, 0.0, (r.Osvobod - r.K(19)).round(dec).toDouble()};
    const QStringList &cells = DeklCellColumns();
    for (int i = 0; i < cells.size(); ++i) {
        cols << cells[i];
        values << r.Cells[size_t(i)].toDouble();
    }
    CarryColumns(r, &cols, &values);
    cols << "PRODDOCS" << "POKDOCS" << "DDS166";
    values << r.ProdDocs << r.PokDocs << (r.DDS166 ? 1 : 0);
    if (!Upsert(mDb, godMes, cols, values, error))
        return false;
    return Finish(g, error);
}

bool TDeklDat::PreCalc(QString *error)
{
    const int dec = SysTotalDec;
    // Taxable and zero-rate turnover of the 11 months before the one worked on.
    std::deque<std::pair<Money, Money>> window;
    for (int m = 2; m <= 12; ++m) {
        TDeklRecord r;
        bool found = false;
        if (!ReadMonth(DeklPeriod(WorkYear - 1, m), &r, &found, error))
            return false;
        window.emplace_back(found ? r.R(1) : Money(), found ? r.R(2) : Money());
    }
    DeklCarry carry;
    {
        TDeklRecord dec12;
        bool found = false;
        if (!ReadMonth(DeklPeriod(WorkYear - 1, 12), &dec12, &found, error))
            return false;
        if (found)
            carry = dec12.Carry();
    }
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    for (int m = 1; m <= SysTekMes; ++m) {
        const QString p = DeklPeriod(WorkYear, m);
        if (!LoadDeklMonth(p, error))
            return false;
        if (mRec.LockMes != QLatin1String("1"))
            break;
        DeklCells cells = mRec.ToCells();
        Money taxable = cells.Sum(11, 18), zero = cells.Sum(14, 18);
        for (const auto &w : window) {
            taxable += w.first;
            zero += w.second;
        }
        window.pop_front();
        window.emplace_back(mRec.R(1), mRec.R(2));
        carry = DeklCarryForward(DeklShift(carry, p, dec), p, mRec.DDS166,
                                 DeklOver30(taxable, zero), cells, dec);
        mRec.SetCarry(carry);
        QStringList cols;
        QVariantList values;
        CarryColumns(mRec, &cols, &values);
        if (!Upsert(mDb, p, cols, values, error))
            return false;
    }
    return Finish(g, error);
}

DeklHeader DeklDefaultHeader(const QString &period)
{
    DeklHeader h;
    h.D0001 = DDSNomer.isEmpty() ? QStringLiteral("BG") + SysBulstat : DDSNomer;
    h.EIK = SysBulstat;
    h.D0002 = SysName;
    h.City = SysCity;
    h.Address = SysAdr;
    h.D0003 = period;
    h.D0004 = DDSEGN + "/" + SysDDSMol;
    h.MOL = SysMol;
    h.Dluznost = DDSDluznost;
    h.EGNLice = DDSEGN;
    h.ImeLice = SysDDSMol;
    h.CityLice = SysCity;
    return h;
}

bool LoadDeclarant(db::Database &db, const QString &period, DeklHeader *h, bool *found,
                   QString *error)
{
    *found = false;
    if (!EnsureRead(db, error))
        return false;
    for (const QString &key : {period, QStringLiteral("0")}) {
        QSqlQuery q = db.query();
        if (!db.exec(q, "SELECT * FROM DDSREG WHERE GODMES = ?", {key})) {
            if (error)
                *error = db.lastError();
            return false;
        }
        if (!q.next())
            continue;
        *found = true;
        h->D0001 = T(q, "INDDS");
        h->EIK = T(q, "BULSTAT");
        h->D0002 = T(q, "FIRMA");
        h->City = T(q, "CITYFIRMA");
        h->Address = T(q, "ADRFIRMA");
        h->MOL = T(q, "MOLFIRMA");
        h->Dluznost = T(q, "DLUZNOST");
        h->EGNLice = T(q, "EGN");
        h->ImeLice = T(q, "IME");
        h->D0004 = h->EGNLice + "/" + h->ImeLice;
        h->CityLice = T(q, "CITYLICE");
        h->PKLice = T(q, "POSTCODE");
        h->AdrLice = T(q, "ADRLICE");
        h->Representative = T(q, "VIDLICE") == QLatin1String("R");
        return true;
    }
    return true;
}

bool SaveDeclarant(db::Database &db, const QString &period, const DeklHeader &h, QString *error)
{
    db::WriteGuard g(db.IBTrans());
    if (!g.ok()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    for (const QString &key : {QStringLiteral("0"), period}) {
        QSqlQuery q = db.query();
        if (!db.exec(q,
                     "UPDATE OR INSERT INTO DDSREG (GODMES, INDDS, BULSTAT, FIRMA, CITYFIRMA, "
                     "ADRFIRMA, MOLFIRMA, DLUZNOST, EGN, IME, CITYLICE, POSTCODE, ADRLICE, "
                     "VIDLICE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) MATCHING (GODMES)",
                     {key, h.D0001, h.EIK, h.D0002, h.City, h.Address, h.MOL, h.Dluznost,
                      h.EGNLice, h.ImeLice, h.CityLice, h.PKLice, h.AdrLice,
                      h.Representative ? QStringLiteral("R") : QStringLiteral("A")})) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    return Finish(g, error);
}

bool LoadVies(db::Database &db, const QString &period, QList<ViesRow> *rows, QString *error,
              ViesRow *failed)
{
    rows->clear();
    if (failed)
        *failed = ViesRow{};
    if (!EnsureRead(db, error))
        return false;
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 "SELECT VIN, VOD, TRIOPERA, USLUGI, DANPER FROM VIESDEKL WHERE GODMES = ? "
                 "ORDER BY VIN",
                 {period})) {
        if (error)
            *error = db.lastError();
        return false;
    }
    while (q.next())
        rows->append({T(q, "VIN"), M(q, "VOD"), M(q, "TRIOPERA"), M(q, "USLUGI"), T(q, "DANPER")});
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError().text();
        if (failed && !rows->isEmpty())
            *failed = rows->last();
        return false;
    }
    return true;
}

QString ViesComputeFailureText(const ViesFailure &f)
{
    return QStringLiteral("ВНИМАНИЕ !") + "\n" + QStringLiteral("Грешка: ") + f.error +
           QStringLiteral("при подготовката на VIES-декларацията.") + "\n" +
           QStringLiteral("Контрагент: ") + f.vin + "\n" + QStringLiteral("Колона от дневника: ") +
           (f.column ? QString::number(f.column) : QString()) + "\n" + f.sum.text();
}

QString ViesLoadFailureText(const QString &error, const ViesRow &row)
{
    return QStringLiteral("ВНИМАНИЕ !") + QStringLiteral("Грешка: ") + error +
           QStringLiteral("при зареждане на VIES-декларацията.") + "\n" +
           QStringLiteral("Контрагент: ") + row.vin + "\n" + QStringLiteral("Сума в колона 20: ") +
           row.vod.text() + "\n" + QStringLiteral("Сума в колона 22: ") + row.uslugi.text() + "\n" +
           QStringLiteral("Сума в колона 25: ") + row.triSdel.text();
}

bool StoreVies(db::Database &db, const QString &period, const QList<ViesRow> &rows,
               QString *error)
{
    db::WriteGuard g(db.IBTrans());
    if (!g.ok()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    QSqlQuery q = db.query();
    // A partner taken out of the grid leaves the stored declaration too.
    if (!db.exec(q, "DELETE FROM VIESDEKL WHERE GODMES = ?", {period})) {
        if (error)
            *error = db.lastError();
        return false;
    }
    for (const ViesRow &r : rows) {
        if (!db.exec(q,
                     "UPDATE OR INSERT INTO VIESDEKL (GODMES, VIN, VOD, TRIOPERA, USLUGI, DANPER) "
                     "VALUES (?, ?, ?, ?, ?, ?) MATCHING (GODMES, VIN)",
                     {period, r.vin, r.vod.toDouble(), r.triSdel.toDouble(), r.uslugi.toDouble(),
                      r.danPeriod})) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    return Finish(g, error);
}

bool ComputeVies(db::Database &db, int year, int month, QList<ViesRow> *rows, QString *error,
                 QList<ViesFailure> *failures)
{
    rows->clear();
    if (!EnsureRead(db, error))
        return false;
    static const char *kSide =
        " AND ((O.OPER BETWEEN 200 AND 299) OR (O.OPER BETWEEN 400 AND 499))"
        " AND O.DNEVPOS IN (20, 22, 25) AND D.DNEV_DANNUMB <> ''";
    const QString queries[] = {
        QStringLiteral("SELECT D.DNEV_DANNUMB, O.DNEVPOS, SUM(D.DNEV_SUMA) FROM DNEV D "
                       "JOIN DDSOPER O ON O.OPER = D.DNEV_SDELKA "
                       "WHERE D.DNEV_YEAR = ? AND D.DNEV_MESEC = ?") +
            kSide + " GROUP BY D.DNEV_DANNUMB, O.DNEVPOS ORDER BY D.DNEV_DANNUMB, O.DNEVPOS",
        QStringLiteral("SELECT D.DNEV_DANNUMB, O.DNEVPOS, SUM(L.DNEVDDS_SUMA) FROM DNEVDDS L "
                       "JOIN DNEV D ON D.DNEV_DOCKEY = L.DNEVDDS_DOCKEY AND D.DNEV_SDELKA = 99 "
                       "JOIN DDSOPER O ON O.OPER = L.DNEVDDS_SDELKA "
                       "WHERE L.DNEVDDS_YEAR = ? AND L.DNEVDDS_MESEC = ?") +
            kSide + " GROUP BY D.DNEV_DANNUMB, O.DNEVPOS ORDER BY D.DNEV_DANNUMB, O.DNEVPOS"};
    const QString danPer =
        QStringLiteral("%1/%2").arg(month, 2, 10, QChar('0')).arg(year, 4, 10, QChar('0'));
    bool ok = true;
    auto fail = [&](const ViesFailure &f) {
        ok = false;
        if (error)
            *error = f.error;
        if (failures)
            failures->append(f);
    };
    for (const QString &sql : queries) {
        QSqlQuery q = db.query();
        if (!db.exec(q, sql, {year, month})) {
            fail({db.lastError(), {}, 0, {}});
            continue;
        }
        ViesFailure last;
        while (q.next()) {
            const QString vin = q.value(0).toString().trimmed();
            const int col = q.value(1).toInt();
            const Money sum = Money::FromDouble(q.value(2).toDouble()).round(2);
            last = {{}, vin, col, sum};
            if (vin.size() < 2 || vin[0] < 'A' || vin[0] > 'Z' || vin[1] < 'A' || vin[1] > 'Z')
                continue;
            auto it = std::find_if(rows->begin(), rows->end(),
                                   [&](const ViesRow &r) { return r.vin == vin; });
            if (it == rows->end()) {
                rows->append({vin, {}, {}, {}, danPer});
                it = rows->end() - 1;
            }
            if (col == 20)
                it->vod += sum;
            else if (col == 22)
                it->uslugi += sum;
            else
                it->triSdel += sum;
        }
        if (q.lastError().isValid()) {
            last.error = q.lastError().text();
            fail(last);
        }
    }
    return ok;
}

} // namespace mirt::vat
