#include "RazcDat.h"

#include "BalCommon.h"
#include "Database.h"
#include "LookupModel.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace mirt::bal {

namespace {
const QString kCurrency = QStringLiteral("Валута");

QString DateText(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

QString CreateError(const QString &error, const QString &file, const QString &purpose)
{
    return QStringLiteral("Грешка ") + error + "\r" +
           QStringLiteral("В работната директория на потребителя не може да бъде") +
           QStringLiteral("създадена работната таблица ") + file + QStringLiteral(" Възможна причина: ") +
           QStringLiteral("недостатъчно място на диска или забрана за създаване на файла. ") + purpose +
           QStringLiteral("Моля инсталирайте отново работна база данни!");
}
} // namespace

RazcParams RazcParams::FromSession()
{
    RazcParams p;
    p.workYear = mirt::WorkYear;
    p.sysTekMes = mirt::SysTekMes >= 1 && mirt::SysTekMes <= 12 ? mirt::SysTekMes : 1;
    p.sysNom = mirt::SysNom;
    p.totalDec = mirt::SysTotalDec;
    p.valDec = mirt::SysValDec;
    return p;
}

TRazcDM::TRazcDM(db::Database &db, const QSqlDatabase &work, RazcMode mode)
    : mDb(db), mWork(work), mMode(mode)
{
    params = RazcParams::FromSession();
}

bool TRazcDM::CreateWTables()
{
    QString error;
    CreateWorkTable(mWork, QStringLiteral("RAZC"), &error);
    TablesReady = CreateWorkTable(mWork, QStringLiteral("WRAZC"), &error);
    if (!TablesReady) {
        prompt().beep();
        prompt().message(
            PromptIcon::Error, QString(),
            mMode == RazcMode::Currency
                ? CreateError(error, QStringLiteral("WRazc.dat."),
                              QStringLiteral("Отпечатване на справка за задълженията е невъзможно. "))
                : CreateError(error, QStringLiteral("WRazc.dat"),
                              QStringLiteral("Отпечатване на справка за задълженията и вземанията е "
                                             "невъзможно. ")));
    }
    VatPrintReady = false;
    if (mMode != RazcMode::Currency) {
        VatPrintReady = CreateWorkTable(mWork, QStringLiteral("WRAZCD"), &error);
        if (!VatPrintReady) {
            prompt().beep();
            prompt().message(PromptIcon::Error, QString(),
                             CreateError(error, QStringLiteral("WRazcD.dat"),
                                         QStringLiteral("Отпечатване на справка за ДДС-сметките на "
                                                        "доставчиците е невъзможно.")));
        }
    }
    return TablesReady;
}

void TRazcDM::FormActivate()
{
    params = RazcParams::FromSession();
    FilterOn = false;
    FilterText.clear();
    const bool currency = mMode == RazcMode::Currency;
    CashAccount = SpecialAccount(mDb, currency ? QStringLiteral("502") : QStringLiteral("501"));
    BankAccount = SpecialAccount(mDb, currency ? QStringLiteral("504") : QStringLiteral("503"));
}

QString TRazcDM::DisplayText(int nom, const QString &code)
{
    if (FreeText(nom))
        return code;
    const QString name = ItemName(mDb, nom, code);
    return name.isEmpty() ? code + QStringLiteral(" ?") : name;
}

bool TRazcDM::FillTblRazc()
{
    rows.clear();
    SortIndex = 0;
    db::StatementRead read(mDb);
    if (!read.ok()) {
        mError = read.lastError();
        prompt().message(PromptIcon::Error, QString(), db::errorMessage(mError));
        return false;
    }
    if (!db::ensureRead(mDb, &mError)) {
        prompt().message(PromptIcon::Error, QString(), db::errorMessage(mError));
        return false;
    }
    const bool currency = mMode == RazcMode::Currency;
    const int y = params.workYear, m = params.sysTekMes;
    struct Stru
    {
        int anals = 0;
        std::array<int, 6> noms{};
        std::array<QString, 6> names;
    };
    QHash<QString, Stru> strus;
    auto stru = [&](const QString &smetka) -> const Stru & {
        auto it = strus.find(smetka);
        if (it != strus.end())
            return *it;
        Stru s;
        QSqlQuery q = mDb.query();
        if (mDb.exec(q, QStringLiteral("SELECT SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, SDEF_ANAL3, "
                                       "SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6 FROM SMETDEF WHERE "
                                       "SDEF_SMETKA = ?"),
                     {smetka}) &&
            q.next()) {
            s.anals = std::clamp(q.value(0).toInt(), 0, 6);
            for (int i = 0; i < s.anals; ++i) {
                s.noms[i] = q.value(1 + i).toInt();
                QSqlQuery n = mDb.query();
                if (mDb.exec(n, QStringLiteral("SELECT NDEF_NAME FROM NOMDEF WHERE NDEF_CODE = ?"),
                             {s.noms[i]}) &&
                    n.next())
                    s.names[i] = n.value(0).toString();
            }
        }
        return *strus.insert(smetka, s);
    };
    for (int vid : {1, 2}) {
        const QString prefix = vid == 1 ? QStringLiteral("40") : QStringLiteral("41");
        QString sql;
        QVariantList args{prefix};
        if (currency) {
            sql = QStringLiteral(
                      "SELECT L.SMETKA, L.ANAL1, L.ANAL2, L.ANAL3, L.ANAL4, L.ANAL5, L.ANAL6, "
                      "L.ANAL_KEY, V.VNAL_VAL, V.VNAL_SALQ + V.VNAL_PRIHQ - V.VNAL_RAZHQ, "
                      "V.VNAL_SALS + V.VNAL_PRIHS - V.VNAL_RAZHS FROM LINK L JOIN VNAL V ON "
                      "V.VNAL_ANALKEY = L.ANAL_KEY WHERE L.SMETKA STARTING WITH ? AND L.QUANTSET = 1 "
                      "AND V.VNAL_YEAR = ? AND V.VNAL_MESEC = ? AND "
                      "V.VNAL_SALQ + V.VNAL_PRIHQ - V.VNAL_RAZHQ ") +
                  (vid == 1 ? QStringLiteral("< 0") : QStringLiteral("> 0"));
            args << y << m;
        } else {
            sql = QStringLiteral("SELECT L.SMETKA, L.ANAL1, L.ANAL2, L.ANAL3, L.ANAL4, L.ANAL5, L.ANAL6, "
                                 "L.ANAL_KEY, '', 0, A.ANAL_SALDO + A.ANAL_DTOBOROT - A.ANAL_KTOBOROT "
                                 "FROM LINK L JOIN ANAL A ON A.ANAL_KEY = L.ANAL_KEY WHERE L.SMETKA "
                                 "STARTING WITH ? AND L.QUANTSET = 0 AND A.ANAL_YEAR = ? AND "
                                 "A.ANAL_MESEC = ? AND ");
            args << y << m;
            if (mMode == RazcMode::Balancing) {
                sql += QStringLiteral("A.ANAL_SALDO + A.ANAL_DTOBOROT - A.ANAL_KTOBOROT <> 0 AND "
                                      "A.ANAL_SALDO + A.ANAL_DTOBOROT - A.ANAL_KTOBOROT >= ? AND "
                                      "A.ANAL_SALDO + A.ANAL_DTOBOROT - A.ANAL_KTOBOROT <= ?");
                args << RealRound(params.totalDec, CheckSuma1) << RealRound(params.totalDec, CheckSuma2);
            } else {
                sql += QStringLiteral("A.ANAL_SALDO + A.ANAL_DTOBOROT - A.ANAL_KTOBOROT ") +
                       (vid == 1 ? QStringLiteral("< 0") : QStringLiteral("> 0"));
            }
        }
        sql += QStringLiteral(" ORDER BY L.SMETKA, L.ANAL1, L.ANAL2, L.ANAL3, L.ANAL4, L.ANAL5, L.ANAL6");
        if (currency)
            sql += QStringLiteral(", V.VNAL_VAL");
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q, sql, args)) {
            mError = mDb.lastError();
            prompt().message(PromptIcon::Error, QString(), db::errorMessage(mError));
            return false;
        }
        while (q.next()) {
            RazcRow r;
            r.vidRazc = vid;
            const double sign = vid == 1 ? -1 : 1;
            if (currency) {
                const double qv = RealRound(params.valDec, q.value(9).toDouble());
                const double sv = RealRound(params.totalDec, q.value(10).toDouble());
                if (qv == 0)
                    continue;
                r.quant = RealRound(params.valDec, sign * qv);
                r.suma = RealRound(params.totalDec, sign * sv);
                r.val = q.value(8).toString();
                r.valName = ItemName(mDb, 9, r.val);
                if (r.valName.isEmpty())
                    r.valName = QStringLiteral("??????????");
            } else {
                r.suma = RealRound(params.totalDec, sign * q.value(10).toDouble());
                if (r.suma == 0)
                    continue;
            }
            r.smetka = q.value(0).toString();
            const Stru &s = stru(r.smetka);
            r.lastAnal = s.anals;
            for (int i = 0; i < s.anals; ++i) {
                r.codes[i] = q.value(1 + i).toString();
                r.noms[i] = s.noms[i];
                r.nomNames[i] = UpCaseStr(s.names[i]);
                r.anal[i] = DisplayText(s.noms[i], r.codes[i]);
            }
            r.analKey = q.value(7).toInt();
            rows << r;
        }
    }
    StoreRazc();
    return true;
}

bool TRazcDM::StoreRazc()
{
    QSqlDatabase w = mWork;
    if (!w.transaction())
        return false;
    QSqlQuery q(w);
    bool ok = q.exec(QStringLiteral("DELETE FROM RAZC")) &&
              q.prepare(QStringLiteral(
                  "INSERT INTO RAZC (VidRazc, Smetka, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, "
                  "ValName, Quant, Suma, AnalCode1, AnalCode2, AnalCode3, AnalCode4, AnalCode5, "
                  "AnalCode6, Val, LastAnal, AnalNom1, AnalNom2, AnalNom3, AnalNom4, AnalNom5, "
                  "AnalNom6, AnalName1, AnalName2, AnalName3, AnalName4, AnalName5, AnalName6, "
                  "AnalKey) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const RazcRow &r : rows) {
        if (!ok)
            break;
        QVariantList v{r.vidRazc, r.smetka};
        for (const QString &a : r.anal)
            v << a;
        v << r.valName << r.quant << r.suma;
        for (const QString &c : r.codes)
            v << c;
        v << r.val << r.lastAnal;
        for (int n : r.noms)
            v << n;
        for (const QString &n : r.nomNames)
            v << n;
        v << r.analKey;
        for (int i = 0; i < v.size(); ++i)
            q.bindValue(i, v[i]);
        ok = q.exec();
    }
    if (!ok) {
        w.rollback();
        return false;
    }
    return w.commit();
}

int TRazcDM::FindContractorLevel(const RazcRow &r)
{
    for (int i = std::min(r.lastAnal, 6); i >= 1; --i)
        if (r.noms[i - 1] == 8)
            return i;
    return 1;
}

void TRazcDM::SetFilter(bool on, const QString &text)
{
    FilterOn = on;
    FilterText = UpCaseStr(RemoveSpace(text));
}

void TRazcDM::SetSortIndex(int column)
{
    if (column >= 0 && column <= 6)
        SortIndex = column;
}

QList<int> TRazcDM::Visible(int vid) const
{
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i) {
        const RazcRow &r = rows[i];
        if (r.vidRazc != vid)
            continue;
        if (FilterOn && !FilterText.isEmpty()) {
            const int level = FindContractorLevel(r);
            if (!UpCaseStr(RemoveSpace(r.anal[level - 1])).contains(FilterText))
                continue;
        }
        out << i;
    }
    auto key = [this](const RazcRow &r) {
        QStringList k{UpCaseStr(r.smetka)};
        for (int l = 1; l <= 6; ++l)
            if (SortIndex == 0 || SortIndex == l)
                k << UpCaseStr(r.anal[l - 1]);
        return k;
    };
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const QStringList x = key(rows[a]), y = key(rows[b]);
        for (int i = 0; i < x.size(); ++i)
            if (const int c = lookup::CompareWin1251(x[i], y[i]))
                return c < 0;
        return false;
    });
    return out;
}

// ---- Payment -------------------------------------------------------------------------------

bool TRazcDM::CalcKurs(PreparedVal &line, const QDate &today)
{
    if (!db::ensureRead(mDb))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT VAL_NAME, VAL_ME, VAL_BNB FROM VAL WHERE VAL_CODE = ?"),
                  {line.val}) ||
        !q.next()) {
        prompt().message(PromptIcon::Warning, QString(), QStringLiteral("Непознат вид валута!"));
        return false;
    }
    line.valName = q.value(0).toString();
    line.valMe = q.value(1).toInt() == 0 ? 1 : q.value(1).toInt();
    double rate = 0;
    QSqlQuery k = mDb.query();
    if (mDb.exec(k, QStringLiteral("SELECT VALK_BNBKURS FROM VKURS WHERE VALK_DATA = ? AND VALK_VAL = ?"),
                 {today, line.val}) &&
        k.next())
        rate = k.value(0).toDouble();
    if (rate <= 0)
        rate = q.value(2).toDouble();
    line.kurs = line.bnbKurs = rate;
    line.suma = RealRound(params.totalDec, line.kurs * line.quant / line.valMe);
    line.dostSt = RealRound(params.totalDec, line.bnbKurs * line.quant / line.valMe);
    return true;
}

PreparedDocument TRazcDM::PaymentDocument(const RazcRow &r, bool cash, const QDate &today)
{
    PreparedDocument d;
    const bool supplier = r.vidRazc == 1;
    const QString name = r.anal[FindContractorLevel(r) - 1];
    entry::WorkHeader &h = d.header;
    h.month = EntryMonthName(params.sysTekMes);
    h.docDate = h.accDate = DateText(today);
    h.tip = cash ? (supplier ? QStringLiteral("РКО") : QStringLiteral("ПКО")) : QString();
    h.opis = (supplier ? QStringLiteral("Плащане на ") : QStringLiteral("Постъпление от ")) + name;
    h.kodSort = params.sysNom == 0;
    const int settled = supplier ? 1 : 2;
    const int other = supplier ? 2 : 1;
    PreparedRow &s = d.Row(settled);
    s.smet = r.smetka;
    for (int i = 0; i < 6; ++i)
        s.anal[i] = params.sysNom == 1 ? r.anal[i] : r.codes[i];
    d.Row(other).smet = cash ? CashAccount : BankAccount;
    if (mMode == RazcMode::Currency) {
        for (int row : {1, 2}) {
            PreparedVal l;
            l.row = row;
            l.val = r.val;
            l.quant = r.quant;
            CalcKurs(l, today);
            d.vals << l;
            d.Row(row).suma = AmountText(l.suma, params.totalDec);
            d.Row(row).naturi = kCurrency;
        }
        h.total = d.Row(2).suma;
    } else {
        d.Row(1).suma = QStringLiteral("0");
        d.Row(2).suma = AmountText(r.suma, params.totalDec);
        h.total = AmountText(r.suma, params.totalDec);
    }
    return d;
}

void TRazcDM::RefreshRow(int index)
{
    if (index < 0 || index >= rows.size() || !db::ensureRead(mDb))
        return;
    RazcRow &r = rows[index];
    const double sign = r.vidRazc == 1 ? -1 : 1;
    QSqlQuery q = mDb.query();
    bool remove = false;
    if (mMode == RazcMode::Currency) {
        const bool found =
            mDb.exec(q,
                     QStringLiteral("SELECT VNAL_SALQ + VNAL_PRIHQ - VNAL_RAZHQ, VNAL_SALS + "
                                    "VNAL_PRIHS - VNAL_RAZHS FROM VNAL WHERE VNAL_YEAR = ? AND "
                                    "VNAL_MESEC = 12 AND VNAL_ANALKEY = ? AND VNAL_VAL = ?"),
                     {params.workYear, r.analKey, r.val}) &&
            q.next();
        const double qv = found ? q.value(0).toDouble() : 0, sv = found ? q.value(1).toDouble() : 0;
        if (qv == 0 && sv == 0) {
            remove = true;
        } else {
            r.quant = RealRound(params.valDec, sign * qv);
            r.suma = RealRound(params.totalDec, sign * sv);
            remove = r.quant == 0;
        }
    } else {
        double b = 0;
        if (mDb.exec(q,
                     QStringLiteral("SELECT ANAL_SALDO + ANAL_DTOBOROT - ANAL_KTOBOROT FROM ANAL "
                                    "WHERE ANAL_YEAR = ? AND ANAL_MESEC = 12 AND ANAL_KEY = ?"),
                     {params.workYear, r.analKey}) &&
            q.next())
            b = RealRound(params.totalDec, sign * q.value(0).toDouble());
        r.suma = b;
        remove = b == 0;
    }
    if (remove)
        rows.removeAt(index);
    StoreRazc();
}

// ---- Balancing -----------------------------------------------------------------------------

PreparedDocument TRazcDM::MakeEntryDoc(int vid, bool cash, const QDate &today, bool *limited)
{
    PreparedDocument d;
    if (limited)
        *limited = false;
    int counter = 0;
    double total = 0;
    const bool supplier = vid == 1;
    for (int index : Visible(vid)) {
        const RazcRow &r = rows[index];
        for (int j = 1; j <= 2; ++j) {
            PreparedRow &row = d.Row(++counter);
            const bool settled = supplier ? j == 1 : j == 2;
            if (settled) {
                row.smet = r.smetka;
                for (int i = 0; i < 6; ++i)
                    row.anal[i] = params.sysNom == 1 ? r.anal[i] : r.codes[i];
            } else {
                row.smet = cash ? CashAccount : BankAccount;
            }
            if (j == 1) {
                row.suma = QStringLiteral("0");
            } else {
                row.suma = AmountText(r.suma, params.totalDec);
                total = AddRound(total, r.suma, params.totalDec);
            }
        }
        if (counter >= 200) {
            if (limited)
                *limited = true;
            prompt().message(
                PromptIcon::Warning, QString(),
                QStringLiteral("ВНИМАНИЕ!\rДо момента са заредени 200 счетоводни статии.\rС оглед на "
                               "бързодействието при записа на документа в БД генерираният документ "
                               "ще бъде ограничен до този брой.\rСлед неговото записване ще можете "
                               "да генерирате следващ за останалата част от клиентите с неравнение "
                               "в посочения диапазон."));
            break;
        }
    }
    entry::WorkHeader &h = d.header;
    h.month = EntryMonthName(params.sysTekMes);
    h.docDate = h.accDate = DateText(today);
    h.opis = supplier ? QStringLiteral("Равнение на разчети с доставчици")
                      : QStringLiteral("Равнение на разчети с клиенти");
    h.total = AmountText(total, params.totalDec);
    h.kodSort = params.sysNom == 0;
    return d;
}

// ---- Prints --------------------------------------------------------------------------------

QString TRazcDM::PrintTitle(RazcMode mode, int vid)
{
    if (mode == RazcMode::Currency)
        return vid == 1 ? QStringLiteral("ЗАДЪЛЖЕНИЯ ВЪВ ВАЛУТА КЪМ ДОСТАВЧИЦИ")
                        : QStringLiteral("ОЧАКВАНИ ВАЛУТНИ ПЛАЩАНИЯ ОТ КЛИЕНТИ");
    return vid == 1 ? QStringLiteral("ЗАДЪЛЖЕНИЯ КЪМ ДОСТАВЧИЦИ")
                    : QStringLiteral("ОЧАКВАНИ ПЛАЩАНИЯ ОТ КЛИЕНТИ");
}

QList<RazcPrintRow> TRazcDM::PrintRows(int vid, bool byName)
{
    QList<RazcPrintRow> out;
    const bool currency = mMode == RazcMode::Currency;
    for (int index : Visible(vid)) {
        const RazcRow &r = rows[index];
        int level = 1;
        for (int i = 1; i <= r.lastAnal; ++i)
            if (r.noms[i - 1] == 8) {
                level = i;
                break;
            }
        const QString code = r.codes[level - 1];
        const QString val = currency ? r.val : QString();
        auto it = std::find_if(out.begin(), out.end(), [&](const RazcPrintRow &p) {
            return p.code == code && p.val == val;
        });
        if (it == out.end()) {
            out << RazcPrintRow{code, val, r.anal[level - 1], 0, 0};
            it = out.end() - 1;
        }
        it->suma = AddRound(it->suma, r.suma, params.totalDec);
        if (currency)
            it->quant = AddRound(it->quant, r.quant, params.valDec);
    }
    std::stable_sort(out.begin(), out.end(), [byName](const RazcPrintRow &a, const RazcPrintRow &b) {
        if (byName)
            return std::pair(a.name, a.val) < std::pair(b.name, b.val);
        return std::pair(a.code, a.val) < std::pair(b.code, b.val);
    });
    QSqlDatabase w = mWork;
    if (w.transaction()) {
        QSqlQuery q(w);
        bool ok = q.exec(QStringLiteral("DELETE FROM WRAZC")) &&
                  q.prepare(QStringLiteral("INSERT INTO WRAZC (Code, Val, Name, Quant, Suma) VALUES "
                                           "(?, ?, ?, ?, ?)"));
        for (const RazcPrintRow &p : out) {
            if (!ok)
                break;
            for (const QVariant &v : QVariantList{p.code, p.val, p.name, p.quant, p.suma})
                q.addBindValue(v);
            ok = q.exec();
        }
        ok ? w.commit() : w.rollback();
    }
    return out;
}

QList<RazcBankRow> TRazcDM::BankRows(bool byName)
{
    QList<RazcBankRow> out;
    mError.clear();
    if (!db::ensureRead(mDb, &mError)) {
        prompt().message(PromptIcon::Error, QString(), db::errorMessage(mError));
        return out;
    }
    for (int index : Visible(1)) {
        const RazcRow &r = rows[index];
        int level = 0;
        for (int i = 1; i <= r.lastAnal; ++i)
            if (r.noms[i - 1] == 8) {
                level = i;
                break;
            }
        RazcBankRow b;
        QSqlQuery q = mDb.query();
        if (level > 0 &&
            !mDb.exec(q,
                      QStringLiteral("SELECT KONT_DAN, KONT_BULSTAT, KONT_NAME, KONT_BANKA, "
                                     "KONT_BANKCODE, KONT_BANKSMET, KONT_OBEKTADR, KONT_OBEKT, "
                                     "KONT_OBEKTCITY FROM KONTR WHERE KONT_CODE = ?"),
                      {r.codes[level - 1]})) {
            // A contractor that could not be read is not one without bank details.
            mError = mDb.lastError();
            prompt().message(PromptIcon::Error, QString(), db::errorMessage(mError));
            return {};
        }
        if (level > 0 && q.next()) {
            b = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                 q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                 q.value(6).toString(), q.value(7).toString(), q.value(8).toString(), 0};
            // Contractors without a tax number are never summed together.
            if (b.dan.trimmed().isEmpty())
                b.dan = r.codes[level - 1];
        } else {
            b.dan = r.codes[0];
            b.name = r.anal[0];
        }
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const RazcBankRow &x) { return x.dan == b.dan; });
        if (it == out.end()) {
            out << b;
            it = out.end() - 1;
        }
        it->suma = AddRound(it->suma, r.suma, params.totalDec);
    }
    std::stable_sort(out.begin(), out.end(), [byName](const RazcBankRow &a, const RazcBankRow &b) {
        return byName ? a.name < b.name : a.dan < b.dan;
    });
    return out;
}

} // namespace mirt::bal
