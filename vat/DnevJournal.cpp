#include "DnevJournal.h"

#include "Database.h"
#include "Mask.h"
#include "MirtLibQt.h"
#include "SysPar.h"

#include <QSqlQuery>
#include <QStringEncoder>

#include <algorithm>

namespace mirt::vat {

namespace {

int CompareBytes(const QString &a, const QString &b)
{
    QStringEncoder enc("windows-1251");
    const QByteArray x = enc.encode(a), y = enc.encode(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

template <class T> int Cmp(const T &a, const T &b) { return a < b ? -1 : (b < a ? 1 : 0); }

int CompareArc(const QString &a, const QString &b, bool numeric)
{
    if (numeric)
        return Cmp(a.trimmed().toLongLong(), b.trimmed().toLongLong());
    return CompareBytes(a, b);
}

int Compare(const DnevRow &a, const DnevRow &b, DnevCol key, const DnevOrder &o)
{
    switch (key) {
    case DnevCol::DocType: return CompareBytes(a.DocType, b.DocType);
    case DnevCol::DocNumb: return CompareBytes(a.DocNumb, b.DocNumb);
    case DnevCol::DocDate: return Cmp(a.DocDate, b.DocDate);
    case DnevCol::DocArc: return CompareArc(a.DocArc, b.DocArc, o.arcNumeric);
    case DnevCol::DocArcN: return CompareArc(a.DocArcN, b.DocArcN, o.arcNNumeric);
    case DnevCol::DanNumb: return CompareBytes(a.DanNumb, b.DanNumb);
    case DnevCol::Name: return CompareBytes(a.Name, b.Name);
    case DnevCol::Sdelka: return Cmp(a.Sdelka, b.Sdelka);
    case DnevCol::Predmet: return CompareBytes(a.Predmet, b.Predmet);
    case DnevCol::Suma: return Cmp(a.Suma, b.Suma);
    case DnevCol::DDS: return Cmp(a.DDS, b.DDS);
    case DnevCol::Total: return 0;
    }
    return 0;
}

// The largest value of one archive field as a number, or 0 when a text is not one.
qlonglong MaxOf(db::Database &db, const char *field, int year, int fromMes, int toMes)
{
    QSqlQuery q = db.query();
    // Field names come from the two fixed ones only.
    const QString sql = QStringLiteral("SELECT %1 FROM DNEV WHERE DNEV_YEAR = ? AND DNEV_MESEC "
                                       "BETWEEN ? AND ?")
                            .arg(QString::fromLatin1(field));
    if (!db.exec(q, sql, {year, fromMes, toMes}))
        return 0;
    qlonglong max = 0;
    bool any = false;
    while (q.next()) {
        const QString t = q.value(0).toString().trimmed();
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (!ok)
            return 0;
        max = any ? std::max(max, v) : v;
        any = true;
    }
    return max;
}

} // namespace

QStringList DnevChooserItems()
{
    return {QStringLiteral(" 1 Тип"),   QStringLiteral(" 2 Номер"),         QStringLiteral(" 3 Дата"),
            QStringLiteral(" 4 Архив"), QStringLiteral(" 5 Арх.номер"),     QStringLiteral(" 6 ИН по ДДС"),
            QStringLiteral(" 7 Име"),   QStringLiteral(" 8 Код доставка"),  QStringLiteral(" 9 Стока /услуга/"),
            QStringLiteral("10 Сума"),  QStringLiteral("11 ДДС"),           QStringLiteral("12 Сума+ДДС"),
            QStringLiteral(" ")};
}

bool DnevColOfItem(const QString &item, DnevCol *col)
{
    bool ok = false;
    const int n = item.left(2).trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kDnevCols)
        return false;
    *col = DnevCol(n);
    return true;
}

QString DnevColTitle(DnevCol col)
{
    static const QStringList titles = {
        QStringLiteral("Тип"),          QStringLiteral("Номер"),     QStringLiteral("Дата"),
        QStringLiteral("Архив"),        QStringLiteral("Арх. No"),   QStringLiteral("ИН по ДДС"),
        QStringLiteral("Наименование"), QStringLiteral("Код"),       QStringLiteral("Стока /услуга/"),
        QStringLiteral("Стойност"),     QStringLiteral("ДДС"),       QStringLiteral("Общо")};
    return titles.value(int(col) - 1);
}

QString DnevAmountText(double v) { return report::FormatMask(QStringLiteral("#,##0.00"), v); }

QString DnevCellText(const DnevRow &r, DnevCol col)
{
    switch (col) {
    case DnevCol::DocType: return r.DocType;
    case DnevCol::DocNumb: return r.DocNumb;
    case DnevCol::DocDate: return r.DocDate.isValid() ? r.DocDate.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    case DnevCol::DocArc: return r.DocArc;
    case DnevCol::DocArcN: return r.DocArcN;
    case DnevCol::DanNumb: return TDDSDat::DnevDanNumbText(r);
    case DnevCol::Name: return r.Name;
    case DnevCol::Sdelka: return QString::number(r.Sdelka);
    case DnevCol::Predmet: return r.Predmet;
    case DnevCol::Suma: return DnevAmountText(r.Suma);
    case DnevCol::DDS: return DnevAmountText(r.DDS);
    case DnevCol::Total: return DnevAmountText(r.Total());
    }
    return {};
}

MaxArchive QryMaxArc(db::Database &db, int year, int fromMes, int toMes)
{
    MaxArchive m;
    if (!db::ensureRead(db))
        return m;
    m.arc = MaxOf(db, "DNEV_DOCARC", year, fromMes, toMes);
    m.arcN = MaxOf(db, "DNEV_DOCARCN", year, fromMes, toMes);
    return m;
}

DnevOrder StandardDnevOrder(const MaxArchive &max)
{
    return ChosenDnevOrder({DnevCol::DocType, DnevCol::DocNumb, DnevCol::DocDate, DnevCol::DocArc,
                            DnevCol::DocArcN},
                           max);
}

DnevOrder ChosenDnevOrder(const QList<DnevCol> &chosen, const MaxArchive &max)
{
    DnevOrder o;
    for (DnevCol c : chosen)
        if (c != DnevCol::Total)
            o.keys << c;
    o.arcNumeric = max.arc >= 1;
    o.arcNNumeric = max.arcN >= 1;
    return o;
}

void SortDnev(QList<DnevRow> &rows, const DnevOrder &order)
{
    std::stable_sort(rows.begin(), rows.end(), [&order](const DnevRow &a, const DnevRow &b) {
        for (DnevCol k : order.keys)
            if (int c = Compare(a, b, k, order))
                return c < 0;
        return a.DocKey < b.DocKey;
    });
}

QDate DateOfEdit(const QString &text)
{
    const QString t = mirt::RemoveSpace(text);
    if (t == QLatin1String("..") || t.isEmpty())
        return {};
    return QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
}

void SetFilters(TDDSDat &dat, const DnevControls &c)
{
    dat.DnevYear = c.year;
    dat.FromMes = c.fromMes;
    dat.ToMes = c.toMes;
    dat.TipDoc = mirt::UpCaseStr(c.tipDoc);
    dat.FromNumb = mirt::UpCaseStr(c.fromNumb);
    dat.ToNumb = mirt::UpCaseStr(c.toNumb);
    dat.Arc = mirt::UpCaseStr(c.arc);
    dat.DanNumb = mirt::UpCaseStr(c.danNumb);
    dat.Bulstat = mirt::UpCaseStr(c.bulstat);
    // The VAT documents keep their numbers in ten digits.
    if (dat.TipDoc.left(3) == QStringLiteral("ДДС")) {
        if (!dat.FromNumb.isEmpty())
            dat.FromNumb = mirt::LeftPadCh(mirt::Trim(dat.FromNumb), '0', 10);
        if (!dat.ToNumb.isEmpty())
            dat.ToNumb = mirt::LeftPadCh(mirt::Trim(dat.ToNumb), '0', 10);
    }
    dat.FromDate = DateOfEdit(c.fromDate);
    dat.ToDate = DateOfEdit(c.toDate);
    dat.ArcNumb.clear();
    dat.Sdelki.clear();
    for (const QString &item : c.checkedDeals)
        dat.Sdelki << mirt::RemoveSpace(item.left(3));
}

QStringList DealItems(db::Database &db, QString *error)
{
    QStringList items = {QStringLiteral("0   Анулирани"), QStringLiteral("99  Кобинирани")};
    if (!db::ensureRead(db)) {
        if (error)
            *error = db.IBTrans().lastError();
        return items;
    }
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("SELECT OPER, NAME FROM DDSOPER WHERE OPER < 300 ORDER BY OPER"))) {
        if (error)
            *error = db.lastError();
        return items;
    }
    while (q.next())
        items << q.value(0).toString() + ' ' + q.value(1).toString().trimmed();
    return items;
}

QString DanPeriodOf(int year, int month)
{
    return QStringLiteral("%1%2").arg(year, 4, 10, QChar('0')).arg(month, 2, 10, QChar('0'));
}

QString NormalizeOutDrive(const QString &text)
{
    QString t = text;
    if (t.size() > 1 && (t.endsWith('\\') || t.endsWith('/')))
        t.chop(1);
    return t;
}

DnevSums CalcSumi(const QList<DnevRow> &rows)
{
    DnevSums s;
    for (const DnevRow &r : rows) {
        s.suma += r.Suma;
        s.dds += r.DDS;
        s.akciz += r.Akciz;
    }
    return s;
}

QString SumText(double v) { return mirt::RealToStr(20, mirt::SysTotalDec, true, v).trimmed(); }

QString SelectionLine(const DnevControls &c)
{
    QString s = QStringLiteral("Година: ") + QString::number(c.year);
    if (c.fromMes != c.toMes)
        s += QStringLiteral("  от месец:") + mirt::MonthString(c.fromMes) + QStringLiteral(" до месец:") +
             mirt::MonthString(c.toMes);
    else
        s += QStringLiteral("  за месец: ") + mirt::MonthString(c.fromMes);
    if (!c.tipDoc.isEmpty())
        s += QStringLiteral("Тип док.:") + c.tipDoc;
    if (!c.fromNumb.isEmpty())
        s += QStringLiteral(" от номер>=") + c.fromNumb;
    if (!c.toNumb.isEmpty())
        s += QStringLiteral(" до номер<=") + c.toNumb;
    if (DateOfEdit(c.fromDate).isValid())
        s += QStringLiteral(" от дата>=") + mirt::RemoveSpace(c.fromDate);
    if (DateOfEdit(c.toDate).isValid())
        s += QStringLiteral(" до дата<=") + mirt::RemoveSpace(c.toDate);
    if (!c.arc.isEmpty())
        s += QStringLiteral(" от архив:") + c.arc;
    return s;
}

} // namespace mirt::vat
