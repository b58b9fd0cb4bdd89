#include "SprHronDat.h"

#include "Database.h"
#include "MirtLibQt.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringDecoder>

namespace mirt::chrono {

QString QuantRowName(int quant)
{
    static const char *const names[] = {"Валута",  "Материали",     "Продукция",          "Стоки",
                                        "Амбалаж", "Млади животни", "Животни за угояване"};
    return quant >= 1 && quant <= 7 ? QString::fromUtf8(names[quant - 1]) : QString();
}

bool GetSmetStru(db::Database &db, const QString &smet, AnalRows *rows, QString *error)
{
    *rows = {};
    if (smet.trimmed().isEmpty())
        return false;
    if (!db::ensureRead(db)) {
        if (error)
            *error = db.IBTrans().lastError();
        return false;
    }
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("SELECT SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, SDEF_ANAL3, "
                                "SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6, SDEF_QUANT FROM SMETDEF "
                                "WHERE SDEF_SMETKA = ?"),
                 {smet})) {
        if (error)
            *error = db.lastError();
        return false;
    }
    if (!q.next())
        return false;
    const int anals = std::clamp(q.value(0).toInt(), 0, 6);
    std::array<int, 7> codes{};
    for (int i = 1; i <= 6; ++i)
        codes[i] = q.value(i).toInt();
    const int quant = q.value(7).toInt();
    rows->count = anals;
    QSqlQuery n = db.query();
    for (int i = 1; i <= anals; ++i) {
        if (!db.exec(n, QStringLiteral("SELECT NDEF_NAME FROM NOMDEF WHERE NDEF_CODE = ?"),
                     {codes[i]})) {
            if (error)
                *error = db.lastError();
            *rows = {};
            return false;
        }
        // A level whose type is missing keeps code 0 and no name.
        if (n.next()) {
            rows->code[i] = codes[i];
            rows->name[i] = n.value(0).toString();
        }
    }
    rows->quant = quant;
    if (quant > 0) {
        ++rows->count;
        rows->code[rows->count] = quant + 8;
        rows->name[rows->count] = QuantRowName(quant);
    }
    return true;
}

void TSprHronDat::ClearFilters()
{
    for (FieldFilter &f : filters)
        f = {};
}

OperView TSprHronDat::SetOper1(int index)
{
    OperView v;
    FieldFilter &f = filters[CurField];
    v.oper1 = index;
    switch (index) {
    case O1None:
    case O1Choice:
        v.loadParList = index == O1Choice;
        v.parListEnabled = index == O1Choice;
        f.mask1.clear();
        f.mask2.clear();
        f.oper2 = O2None;
        break;
    case O1Gt:
    case O1Ge:
    case O1From:
        v.mask1 = f.mask1;
        v.mask2 = f.mask2;
        v.mask1Enabled = v.mask2Enabled = true;
        v.oper2Active = true;
        if (index == O1From)
            f.oper2 = O2To;
        break;
    default:
        v.mask1 = f.mask1;
        v.mask1Enabled = true;
        f.mask2.clear();
        break;
    }
    if (index != O1From && f.oper2 == O2To)
        f.oper2 = O2None;
    v.oper2 = f.oper2;
    return v;
}

OperView TSprHronDat::SetOper2(OperView v, int index)
{
    FieldFilter &f = filters[CurField];
    if (index != O2None) {
        v.mask2 = f.mask2;
        v.mask2Enabled = true;
        v.oper2Active = true;
    } else {
        v.mask2.clear();
        f.mask2.clear();
        f.oper2 = O2None;
        v.mask2Enabled = false;
    }
    if (index == O2To && v.oper1 != O1From)
        f.oper2 = O2None;
    v.oper2 = f.oper2;
    return v;
}

OperView TSprHronDat::SelectField(int field)
{
    if (field < 1 || field > FieldCount)
        return {};
    CurField = field;
    OperView v = SetOper1(filters[field].oper1);
    return SetOper2(v, filters[field].oper2);
}

OperView TSprHronDat::ChooseOper1(int index)
{
    if (CurField < 1 || CurField > FieldCount)
        return {};
    if (index < O1None || index > O1Choice)
        index = O1None;
    // The amount compares numbers only.
    if (CurField == FldSuma && index >= O1From)
        index = O1None;
    filters[CurField].oper1 = index;
    OperView v = SetOper1(index);
    return SetOper2(v, filters[CurField].oper2);
}

OperView TSprHronDat::ChooseOper2(int index)
{
    if (CurField < 1 || CurField > FieldCount)
        return {};
    if (index < O2None || index > O2To)
        index = O2None;
    FieldFilter &f = filters[CurField];
    f.oper2 = index;
    OperView v;
    v.oper1 = f.oper1;
    v.mask1 = f.mask1;
    v.mask1Enabled = f.oper1 != O1None && f.oper1 != O1Choice;
    v.parListEnabled = f.oper1 == O1Choice;
    v.oper2Active = f.oper1 == O1Gt || f.oper1 == O1Ge || f.oper1 == O1From;
    return SetOper2(v, index);
}

void TSprHronDat::SetMask1(const QString &text)
{
    if (CurField >= 1 && CurField <= FieldCount)
        filters[CurField].mask1 = text;
}

void TSprHronDat::SetMask2(const QString &text)
{
    if (CurField >= 1 && CurField <= FieldCount)
        filters[CurField].mask2 = text;
}

bool TSprHronDat::ChangeAccount(db::Database &db, const QString &workDir, bool debit,
                                const QString &smet, QString *error)
{
    AnalRows &rows = debit ? dt : kt;
    if (!GetSmetStru(db, smet, &rows, error))
        return false;
    for (int r = 1; r <= 7; ++r) {
        QString err;
        if (!WritePickList(PickListPath(workDir, AnalListStem(debit), r), {}, &err) && error)
            *error = err;
    }
    return true;
}

QString TSprHronDat::CheckDates() const
{
    const FieldFilter &f = filters[FldDate];
    if ((!f.mask1.isEmpty() && !ParseDate(f.mask1).isValid()) ||
        (!f.mask2.isEmpty() && !ParseDate(f.mask2).isValid()))
        return BadDateMessage();
    return {};
}

QStringList LoadListLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        WritePickList(path, {}, nullptr);
        return {};
    }
    QStringDecoder dec("windows-1251");
    QString text = dec(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString ListLine(const QStringList &columns)
{
    return columns.join(' ');
}

QString BadDateMessage()
{
    return QStringLiteral("Невалиден формат на поле за дата на документа");
}

QString DocOrderMessage()
{
    return QStringLiteral("Задаването на ред за полетата: тип документ, номер документ, дата на "
                          "документа, архив и архивен номер за този вид справка е задължително!");
}

HronState MakeHronState(const TSprHronDat &dat, const SelectorInput &in)
{
    HronState st;
    st.period.byMonths = in.periodGroup == 0;
    st.period.year = in.year;
    st.period.startMes = in.startMes;
    st.period.endMes = in.endMes;
    st.period.startDate = in.startDate;
    st.period.endDate = in.endDate;
    st.order = in.order;
    st.marked = in.marked;
    st.filters = dat.filters;
    st.logGroup = in.logGroup;
    auto side = [](const AnalRows &rows, const QString &smet, const std::array<QString, 8> &cells) {
        AccountSide s;
        s.smet = smet.trimmed();
        s.analCount = rows.count;
        s.quant = rows.quant;
        for (int r = 1; r <= 7; ++r)
            s.cells[r] = r <= rows.count ? cells[r].trimmed() : QString();
        return s;
    };
    st.dt = side(dat.dt, in.dtSmet, in.dtCells);
    st.kt = side(dat.kt, in.ktSmet, in.ktCells);
    return st;
}

QDate FirstDay(int year, int month)
{
    return QDate(year, std::clamp(month, 1, 12), 1);
}

QDate LastDay(int year, int month)
{
    const QDate d = FirstDay(year, month);
    return QDate(year, d.month(), d.daysInMonth());
}

} // namespace mirt::chrono

mirt::chrono::TSprHronDat &SprHronDat()
{
    static mirt::chrono::TSprHronDat dat;
    return dat;
}
