/*
 * Keeps the selection state of a stock report and turns it into SQL conditions, column lists, sort
 * lists and row keys. The setters keep the filters consistent, CheckRun validates the state and
 * fills stru and run, and MakeWhere and MakeExtWhere then produce the conditions with bound
 * values. GroupSelect, GroupOrder, BuildKeys, LevelAdds and LabelKeyFields share one level order,
 * SortOrder, which Sorting derives from st.sortGrid. RebuildSortGrid does not refresh SortOrder,
 * so Sorting has to run after every change of the grid, including the one CheckRun may make.
 */
#include "StockSel.h"

#include "Database.h"

#include <QSqlQuery>

namespace mirt::stock {

using chrono::InList;
using chrono::MemoLines;
using chrono::ReadPickList;
using chrono::WritePickList;

namespace {
// Fills both the code and the name column of a key when a row has no item or object code.
const QString kUnknown = QStringLiteral("Непознат");

bool EnsureTrans(db::Database &d)
{
    return db::ensureRead(d);
}
} // namespace

QString UnknownAccountMessage(const QString &account)
{
    return "Сметка " + account + " не е намерена в сметкоплана!" + "\n" + "Моля коригирайте.";
}

QString NoObjectLevelsMessage(const QString &account)
{
    return "Сметка " + account + " не се отчита аналитично по обекти" + "\n" +
           "Зададеният избор за подреждане на данните по обекти ще бъде изключен.";
}

QString DatesMessage()
{
    return QStringLiteral("ВНИМАНИЕ! Началната дата на осчетоводяване не може да бъде "
                          "по-голяма от крайната. Моля коригирайте.");
}

// Splits a typed condition into an operator from the fixed table and an operand without quotes. "&
// like 'ab%'" gives op "LIKE" and operand "ab%"; the result carries the table's spelling, not the
// typed one. Returns false when no operator matches or the operand ends up empty, and the outputs
// may already be changed by then.
bool ParseUserCond(const QString &cell, QString *op, QString *operand)
{
    QString t = cell.trimmed();
    if (t.startsWith('&'))
        t = t.mid(1).trimmed();
    // Longest operators first so that "<=" is not read as "<".
    static const char *const ops[] = {"STARTING WITH", "LIKE", "<>", "<=", ">=", "=", "<", ">"};
    for (const char *o : ops) {
        const QString s = QString::fromLatin1(o);
        if (t.startsWith(s, Qt::CaseInsensitive)) {
            const QString rest = t.mid(s.size());
            // Word operators need a blank after them.
            if (s.at(0).isLetter() && !rest.startsWith(' '))
                continue;
            *op = s;
            *operand = rest.trimmed();
            // The operand is later bound as a parameter, so quotes typed around it would become
            // part of the value. The length test keeps a lone quote from counting as both the
            // opening and the closing one.
            if (operand->size() >= 2 && operand->startsWith('\'') && operand->endsWith('\''))
                *operand = operand->mid(1, operand->size() - 2);
            return !operand->isEmpty();
        }
    }
    return false;
}

TStockSel::TStockSel(Family family, TMatDat &dat, QString workDir)
    : mFamily(family), mDat(dat), mWorkDir(std::move(workDir))
{
}

// PARLIST numbers 1 to 3 match the indexes of st.filters, DTLIST numbers 1 to 7 the analytic
// levels in st.dtAnal.
QString TStockSel::ParListPath(int n) const { return chrono::PickListPath(mWorkDir, "PARLIST", n); }
QString TStockSel::DtListPath(int n) const { return chrono::PickListPath(mWorkDir, "DTLIST", n); }

bool TStockSel::WriteList(const QString &path, const QStringList &memoLines, QString *error)
{
    return WritePickList(path, MemoLines(memoLines), error);
}

// Resets the selection to the defaults for one month: kind 1, no filters, report 0 and emptied
// pick lists. A month outside 1 to 12 is clamped, so 0 becomes January. When a list cannot be
// emptied it returns false at once, with the fields already reset.
bool TStockSel::FirstActivation(int year, int tekMes, int totalDec, int valDec,
                                const std::array<int, 7> &kindDec, QString *error)
{
    mDat.ValueDec = totalDec;
    SysTotalDec = totalDec;
    SysValDec = valDec;
    KindDec = kindDec;
    WYear = year;
    const QDate first(year, std::clamp(tekMes, 1, 12), 1);
    st.fromDate = first;
    // Last day of the month: for 1 February 2023 this adds 27 days and gives the 28th.
    st.toDate = first.addDays(first.daysInMonth() - 1);
    st.startDate = st.fromDate;
    st.endDate = st.toDate;
    BalanceDateText = DateText(st.toDate);
    st.stockKind = 1;
    for (FilterParam &f : st.filters)
        f = {};
    st.report = 0;
    mNomCache.clear();
    for (int i = 1; i <= 7; ++i)
        if (!EmptyList(DtListPath(i), error))
            return false;
    for (int i = 1; i <= 3; ++i)
        if (!EmptyList(ParListPath(i), error))
            return false;
    return true;
}

QStringList TStockSel::ParamNames() const
{
    if (currency())
        return {QStringLiteral("Сметка"), QStringLiteral("Банка (валутна каса)"),
                QStringLiteral("Валута")};
    return {QStringLiteral("Сметка"), QStringLiteral("Обект (склад, магазин)"),
            KindName(st.stockKind)};
}

// Changes the item kind and ignores values outside 1 to 6. Filter 3 selects items of the previous
// kind, so its operators and pick list are dropped; its masks may stay, because MakeWhere adds no
// condition while oper1 is 0. The grid is rebuilt since its last row carries the name of the kind.
void TStockSel::SetKind(int kind)
{
    if (kind < 1 || kind > 6)
        return;
    st.stockKind = kind;
    st.filters[3].oper1 = 0;
    st.filters[3].oper2 = 0;
    EmptyList(ParListPath(3), nullptr);
    RebuildSortGrid();
}

QString TStockSel::ItemLevelName() const
{
    return currency() ? QStringLiteral("Валута") : KindName(st.stockKind);
}

// The item level is added only below an account or object level. An empty grid therefore means a
// plain list by item, and the other methods test for exactly that.
void TStockSel::RebuildSortGrid()
{
    st.sortGrid.clear();
    if (st.byAccounts)
        st.sortGrid << QStringLiteral("Сметка");
    if (st.byObjects)
        st.sortGrid << (currency() ? QStringLiteral("Банка") : QStringLiteral("Обект"));
    if (!st.sortGrid.isEmpty())
        st.sortGrid << ItemLevelName();
}

// Encodes the grid as three characters: '1' account, '2' object or bank, '3' item, '0' unused.
// Grouping by objects alone gives "230", and an empty grid gives "300".
void TStockSel::Sorting()
{
    SortOrder = QStringLiteral("000");
    if (st.sortGrid.isEmpty()) {
        SortOrder[0] = '3';
        return;
    }
    // Any label that is not an account, object or bank counts as the item level, so the changing
    // kind names need no list here.
    for (int i = 0; i < st.sortGrid.size() && i < 3; ++i) {
        const QString &t = st.sortGrid.at(i);
        SortOrder[i] = t == QStringLiteral("Сметка") ? '1'
                       : (t == QStringLiteral("Обект") || t == QStringLiteral("Банка")) ? '2'
                                                                                     : '3';
    }
}

// Works as a sum: accounts count 1 and objects 2, so both together give 3.
int TStockSel::SubtotalMode() const
{
    return st.byAccounts && st.byObjects ? 3 : st.byAccounts ? 1 : st.byObjects ? 2 : 0;
}

// Sets the first operator and drops whatever it cannot use. Codes 0 (no filter) and 10 (pick list)
// need no masks, 2 and 3 (> and >=) may keep an upper bound in mask2, and 7 is BETWEEN, which
// needs both masks. The remaining codes take one operand.
void TStockSel::SetOper1(int param, int oper1)
{
    if (param < 1 || param > 3)
        return;
    FilterParam &f = st.filters[param];
    f.oper1 = oper1;
    if (oper1 == 0 || oper1 == 10) {
        f.mask1.clear();
        f.mask2.clear();
        f.oper2 = 0;
    } else if (oper1 == 2 || oper1 == 3 || oper1 == 7) {
        if (oper1 == 7)
            f.oper2 = 3;
    } else {
        f.mask2.clear();
    }
    // oper2 value 3 belongs to BETWEEN alone. Going from 7 to 2 resets it to 0, so the user has to
    // choose an upper bound operator again.
    if (oper1 != 7 && f.oper2 == 3)
        f.oper2 = 0;
}

void TStockSel::SetOper2(int param, int oper2)
{
    if (param < 1 || param > 3)
        return;
    FilterParam &f = st.filters[param];
    f.oper2 = oper2;
    if (oper2 == 0)
        f.mask2.clear();
    if (oper2 == 3 && f.oper1 != 7)
        f.oper2 = 0;
}

// Reads the analytic levels of an account into slots 1 and up, slot 0 staying unused. Returns
// false both when the account does not exist and when the read fails. A level whose nomenclature
// is not found keeps its default code and name.
bool TStockSel::GetSmetStru(const QString &account, SmetStru *out)
{
    *out = {};
    db::Database &d = Db();
    if (!EnsureTrans(d))
        return false;
    QSqlQuery q = d.query();
    if (!d.exec(q,
                QStringLiteral("SELECT SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, SDEF_ANAL3, SDEF_ANAL4, "
                               "SDEF_ANAL5, SDEF_ANAL6, SDEF_QUANT FROM SMETDEF WHERE SDEF_SMETKA = ?"),
                {account.trimmed()}) ||
        !q.next())
        return false;
    out->anals = std::clamp(q.value(0).toInt(), 0, 6);
    out->analCount = out->anals;
    std::array<int, 7> nom{};
    for (int i = 1; i <= 6; ++i)
        nom[i] = q.value(i).toInt();
    out->accQuantKind = q.value(7).toInt();
    QSqlQuery n = d.query();
    for (int i = 1; i <= out->anals; ++i) {
        if (d.exec(n, QStringLiteral("SELECT NDEF_CODE, NDEF_NAME FROM NOMDEF WHERE NDEF_CODE = ?"),
                   {nom[i]}) &&
            n.next()) {
            out->nomCode[i] = n.value(0).toInt();
            out->nomName[i] = n.value(1).toString();
        }
    }
    // An account kept in quantities gets one more level after its analytic ones, so analCount can
    // reach 7. With 2 analytic levels and kind 3, level 3 gets code 11 and the name "Продукция".
    if (out->accQuantKind > 0 && out->accQuantKind <= 7) {
        static const char *const names[] = {"Валута",  "Материали",     "Продукция",
                                            "Стоки",   "Амбалаж",       "Млади животни",
                                            "Животни за угояване"};
        ++out->analCount;
        out->nomCode[out->analCount] = out->accQuantKind + 8;
        out->nomName[out->analCount] = QString::fromUtf8(names[out->accQuantKind - 1]);
    }
    return true;
}

QString TStockSel::ObjectChooserCaption()
{
    db::Database &d = Db();
    QSqlQuery q = d.query();
    if (EnsureTrans(d) &&
        d.exec(q, QStringLiteral("SELECT NDEF_NAME FROM NOMDEF WHERE NDEF_CODE = ?"), {ObjectNom()}) && q.next())
        return q.value(0).toString().trimmed();
    return currency() ? QStringLiteral("Банки и валутни каси") : QStringLiteral("Структура на фирмата");
}

// Looks a name up once and then serves it from mNomCache. A lookup without a result is cached as
// an empty name too, and stays so until FirstActivation clears the cache.
QString TStockSel::GetNomName(int nomCode, const QString &code)
{
    // The separator keeps pairs apart that would otherwise join to the same text, such as 1 with
    // "23" and 12 with "3".
    const QString key = QString::number(nomCode) + '\x1f' + code;
    auto it = mNomCache.constFind(key);
    if (it != mNomCache.constEnd())
        return *it;
    QString name;
    db::Database &d = Db();
    QSqlQuery q = d.query();
    if (EnsureTrans(d) &&
        d.exec(q, QStringLiteral("SELECT NOM_NAME FROM NOM WHERE NDEF_CODE = ? AND NOM_CODE = ?"),
               {nomCode, code}) &&
        q.next())
        name = q.value(0).toString();
    mNomCache.insert(key, name);
    return name;
}

// Validates the selection before a run. Errors stop it, while warnings only report that object
// grouping was switched off because the account has no analytic levels. The account comes from
// dtSmet, except in reports 3 and 4, or else from filter 1 when that is a plain equality.
bool TStockSel::CheckRun(QStringList *warnings, QString *error)
{
    const bool smetEnabled = st.report != 3 && st.report != 4;
    QString account;
    if (smetEnabled && !st.dtSmet.trimmed().isEmpty())
        account = st.dtSmet.trimmed();
    else if (st.filters[1].oper1 == 1 && !st.filters[1].mask1.isEmpty())
        account = st.filters[1].mask1;
    if (!account.isEmpty()) {
        SmetStru s;
        if (!GetSmetStru(account, &s)) {
            *error = UnknownAccountMessage(account);
            return false;
        }
        if (st.byObjects && s.anals == 0) {
            *warnings << NoObjectLevelsMessage(account);
            st.byObjects = false;
            RebuildSortGrid();
        }
    }
    if (st.fromDate > st.toDate) {
        *error = DatesMessage();
        return false;
    }
    // MakeExtWhere takes its levels from stru, so it is filled only for the dtSmet account. The
    // reset in the other branch keeps the levels of an earlier run from being applied.
    if (smetEnabled && !st.dtSmet.trimmed().isEmpty())
        GetSmetStru(st.dtSmet.trimmed(), &stru);
    else
        stru = {};
    ComputeRunValues();
    return true;
}

void TStockSel::ComputeRunValues()
{
    run.kindQuantDec = currency() ? SysValDec : KindDec[std::clamp(st.stockKind, 1, 6)];
    run.startMonth = st.fromDate.month();
    run.endMonth = st.toDate.month();
    // True only for full months within one year: 1 January to 31 March qualifies, 1 December to 31
    // January does not. startMonth and endMonth carry no year, so they could not describe the
    // second range.
    run.wholeMonths = st.fromDate.day() == 1 && st.toDate.day() == st.toDate.daysInMonth() &&
                      st.toDate.year() == st.fromDate.year();
    // The analytic cells need no test here, because they take effect only through an account in
    // dtSmet.
    run.noFilter = st.filters[1].oper1 == 0 && st.filters[2].oper1 == 0 &&
                   st.filters[3].oper1 == 0 && st.dtSmet.trimmed().isEmpty();
    run.filterField1 = QStringLiteral("SMETKA");
}

// Reads the chosen codes and puts the prefix before each one, so prefix "2" turns "0012" into
// "20012". On failure the message is in mError.
bool TStockSel::MakeAnalList(const QString &path, const QString &prefix, QStringList *codes)
{
    if (!ReadPickList(path, codes, &mError))
        return false;
    for (QString &c : *codes)
        c = prefix + c;
    return true;
}

// Builds the condition for one filter. A missing mask, operator 0 or an unknown param leaves it
// empty and still returns true; false means only that the pick list could not be read. The column
// goes into the SQL text as it is, while the masks are bound.
bool TStockSel::MakeWhere(int param, const QString &column, SqlCond *out)
{
    *out = {};
    if (param < 1 || param > 3)
        return true;
    const FilterParam &f = st.filters[param];
    // The position in this table is the oper1 code, so its order must not change.
    static const char *const ops[] = {"", "=", ">", ">=", "<", "<=", "<>"};
    switch (f.oper1) {
    case 1:
    case 4:
    case 5:
    case 6:
        if (!f.mask1.isEmpty())
            *out = {column + ' ' + ops[f.oper1] + " ?", {f.mask1}};
        return true;
    case 2:
    // A lower bound with an optional upper one. oper1 3 with "100" and oper2 1 with "200" gives
    // "(C >= ? AND C < ?)" for column C. Values are appended in the order of their placeholders,
    // and either side may be left out.
    case 3: {
        QStringList parts;
        if (!f.mask1.isEmpty()) {
            parts << column + ' ' + ops[f.oper1] + " ?";
            out->values << f.mask1;
        }
        if ((f.oper2 == 1 || f.oper2 == 2) && !f.mask2.isEmpty()) {
            parts << column + (f.oper2 == 1 ? " < ?" : " <= ?");
            out->values << f.mask2;
        }
        out->text = parts.size() > 1 ? '(' + parts.join(" AND ") + ')' : parts.value(0);
        return true;
    }
    // A range with only one end filled in adds no condition.
    case 7:
        if (!f.mask1.isEmpty() && !f.mask2.isEmpty())
            *out = {column + " BETWEEN ? AND ?", {f.mask1, f.mask2}};
        return true;
    case 8:
        if (!f.mask1.isEmpty())
            *out = {column + " STARTING WITH ?", {f.mask1}};
        return true;
    case 9:
        if (!f.mask1.isEmpty())
            *out = {column + " LIKE ?", {'%' + f.mask1 + '%'}};
        return true;
    case 10: {
        QStringList codes;
        if (!MakeAnalList(ParListPath(param), {}, &codes))
            return false;
        // An empty choice selects nothing rather than everything.
        *out = codes.isEmpty() ? SqlCond{QStringLiteral("1 = 0"), {}} : InList(column, codes);
        return true;
    }
    default:
        return true;
    }
}

// Adds one condition for each filled analytic cell. A cell holds the word for a pick list, a
// condition starting with '&', or a plain code compared for equality. Needs stru from CheckRun. On
// false, mError holds the message and sql may already contain conditions of earlier levels.
bool TStockSel::MakeExtWhere(QuantColumn qc, SqlText *sql)
{
    const int count = std::clamp(stru.analCount, 0, 7);
    for (int i = 1; i <= count; ++i) {
        const QString cell = st.dtAnal[i].trimmed();
        if (cell.isEmpty())
            continue;
        QString column, prefix;
        // The last level of an account kept in quantities is not an ANAL column. Currency codes
        // are compared as they are; other items are stored with the kind digit in front, so kind 3
        // gives prefix "2".
        if (i == count && stru.accQuantKind > 0) {
            if (stru.accQuantKind == 1) {
                column = QStringLiteral("VAL_CODE");
            } else {
                prefix = QString::number(stru.accQuantKind - 1);
                column = qc == QuantColumn::Balance   ? QStringLiteral("MNAL_MAT")
                         : qc == QuantColumn::DocLine ? QStringLiteral("MDOC_MAT")
                                                      : QStringLiteral("MAT_KEY");
            }
        } else if (i <= 6) {
            column = QStringLiteral("LINK.ANAL%1").arg(i);
        } else {
            continue;
        }
        SqlCond c;
        if (cell == QStringLiteral("избор")) {
            QStringList codes;
            if (!MakeAnalList(DtListPath(i), prefix, &codes))
                return false;
            c = codes.isEmpty() ? SqlCond{QStringLiteral("1 = 0"), {}} : InList(column, codes);
        } else if (cell.startsWith('&')) {
            QString op, operand;
            if (!ParseUserCond(cell, &op, &operand)) {
                mError = "Неразрешено условие \"" + cell + "\" за ниво " + QString::number(i) +
                         ". Използвайте =, <>, <, <=, >, >=, LIKE или STARTING WITH и стойност.";
                return false;
            }
            // op comes from the fixed table in ParseUserCond, so only the operand is user text,
            // and that is bound. With prefix "2", the cell "& LIKE 'A%'" binds "2A%".
            c = {column + ' ' + op + " ?", {prefix + operand}};
        } else {
            c = {column + " = ?", {prefix + cell}};
        }
        sql->addCond(QStringLiteral("AND "), c);
    }
    return true;
}

namespace {
struct Col
{
    QString expr, alias;
};
} // namespace

// Lists the columns in SortOrder, under the aliases that ReadSrc looks up. "230" selects the
// object code, the object nomenclature and then the item code and name.
QStringList TStockSel::GroupSelect(bool withGrouping, const QString &itemCode,
                                   const QString &itemName) const
{
    QStringList out;
    auto item = [&] {
        out << itemCode + " AS ICODE" << itemName + " AS INAME";
    };
    if (!withGrouping || st.sortGrid.isEmpty()) {
        item();
        return out;
    }
    for (QChar c : SortOrder) {
        if (c == '1')
            out << QStringLiteral("LINK.SMETKA AS SMETKA");
        else if (c == '2')
            out << QStringLiteral("LINK.OBEKTCODE AS OBEKTCODE")
                << QStringLiteral("LINK.OBEKTNOM AS OBEKTNOM");
        else if (c == '3')
            item();
        else
            break;
    }
    return out;
}

// Must walk the levels in the same order as GroupSelect and BuildKeys, so that the rows of one
// group arrive together. nameBox decides whether items sort by code or by name first.
QStringList TStockSel::GroupOrder(bool withGrouping, const QString &itemCode,
                                  const QString &itemName) const
{
    QStringList out;
    auto item = [&] {
        if (st.nameBox)
            out << itemCode << itemName;
        else
            out << itemName << itemCode;
    };
    if (!withGrouping || st.sortGrid.isEmpty()) {
        item();
        return out;
    }
    for (QChar c : SortOrder) {
        if (c == '1')
            out << QStringLiteral("LINK.SMETKA");
        else if (c == '2')
            out << QStringLiteral("LINK.OBEKTCODE");
        else if (c == '3')
            item();
        else
            break;
    }
    return out;
}

// A column absent from the query gives an empty field, so the same reader serves every grouping.
SrcRow TStockSel::ReadSrc(const QSqlRecord &rec, const QSqlQuery &q) const
{
    SrcRow s;
    auto get = [&](const char *name) {
        const int i = rec.indexOf(QLatin1String(name));
        return i < 0 ? QString() : q.value(i).toString().trimmed();
    };
    s.smetka = get("SMETKA");
    s.obCode = get("OBEKTCODE");
    s.obNom = get("OBEKTNOM");
    s.iCode = get("ICODE");
    s.iName = get("INAME");
    s.me = get("IME");
    return s;
}

// Fills up to five key columns from the first levels of SortOrder; zero or fewer levels give the
// item alone. An account takes one column, an object and an item two each, so "123" with 3 levels
// uses all five.
Key5 TStockSel::BuildKeys(int levels, const SrcRow &src, bool padSwap)
{
    Key5 k;
    int col = 0;
    auto put = [&](const QString &v) {
        if (col < 5)
            k[col++] = v;
    };
    auto item = [&] {
        // Both columns are filled even for an unknown item, so that the levels after it keep their
        // positions.
        if (src.iCode.isEmpty()) {
            put(kUnknown);
            put(kUnknown);
            return;
        }
        QString code = src.iCode;
        // Padding on the left makes codes of different length compare by value as text: with width
        // 4, "  12" comes before " 100". Longer codes are not cut. Without nameBox the name goes
        // first, as in GroupOrder.
        if (padSwap && !currency()) {
            const int w = mDat.MatCodeWidth[std::clamp(st.stockKind, 1, 6)];
            if (w > 0)
                code = code.rightJustified(w, ' ');
            if (!st.nameBox) {
                put(src.iName);
                put(code);
                return;
            }
        }
        put(code);
        put(src.iName);
    };
    if (levels <= 0) {
        item();
        return k;
    }
    for (int i = 0; i < levels && i < SortOrder.size(); ++i) {
        const QChar c = SortOrder.at(i);
        if (c == '1') {
            put(src.smetka);
        } else if (c == '2') {
            if (src.obCode.isEmpty()) {
                put(kUnknown);
                put(kUnknown);
            } else {
                // obNom is normally a nomenclature number used to look up the name. Text that is
                // not a positive number is shown as the name itself.
                const int nom = src.obNom.toInt();
                put(src.obCode);
                put(nom > 0 ? GetNomName(nom, src.obCode) : src.obNom);
            }
        } else if (c == '3') {
            item();
        } else {
            break;
        }
    }
    return k;
}

// Lists the levels a row is added to and its role in each, for g levels of grouping. With "123", g
// = 3 gives Group1 at 1, Group2 at 2 and Member at 3. When the item comes second, level 2 is
// skipped. Sorting must have run before, since SortOrder is read by index.
QList<TStockSel::Add> TStockSel::LevelAdds(int g) const
{
    if (g <= 0)
        return {{0, Member}};
    if (SortOrder.at(0) == '3')
        return {{g == 3 ? 3 : 2, Member}};
    if (g == 3 && SortOrder.at(1) == '3')
        return {{1, Group1}, {3, Member}};
    const int n = g == 1 ? 2 : g;
    QList<Add> out;
    for (int i = 1; i <= n; ++i)
        out << Add{i, i < n ? (i == 1 ? Group1 : Group2) : Member};
    return out;
}

// Labels the five key columns in the order BuildKeys fills them; columns left over get an empty
// label. razh keeps the code before the name, which matches keys built without padSwap.
void TStockSel::LabelKeyFields(FieldList &fields, bool groupLabels, bool razh) const
{
    QStringList labels;
    auto item = [&] {
        const QString kind = currency() ? QStringLiteral("Валута") : KindShortName(st.stockKind);
        if (!razh && !currency() && !st.nameBox)
            labels << QStringLiteral("Наименование") << kind;
        else
            labels << kind << QStringLiteral("Наименование");
    };
    if (groupLabels && !st.sortGrid.isEmpty()) {
        for (QChar c : SortOrder) {
            if (c == '1')
                labels << QStringLiteral("Сметка");
            else if (c == '2')
                labels << (currency() ? QStringLiteral("Банка") : QStringLiteral("Обект"))
                       << QStringLiteral("Наименование");
            else if (c == '3')
                item();
            else
                break;
        }
    } else {
        item();
    }
    for (int i = 0; i < 5; ++i)
        fields[i].label = labels.value(i);
}

QString TStockSel::KindUpper() const { return KindShortName(st.stockKind).toUpper(); }

} // namespace mirt::stock
