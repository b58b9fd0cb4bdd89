#include "DDS.h"

#include "Database.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "RegDb.h"
#include "SysPar.h"

#include <QFile>
#include <QSqlQuery>

#include <algorithm>

namespace mirt::entry {

namespace {

bool StartsAny(const QString &acc, std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (acc.startsWith(QLatin1String(p)))
            return true;
    return false;
}
bool StartsWith(const QString &acc, const QString &prefix)
{
    return !prefix.isEmpty() && acc.startsWith(prefix);
}

double Round(double x) { return RealRound(SysTotalDec, x); }

const QStringList &NoteTypes()
{
    static const QStringList t = {QStringLiteral("ДДС-ДИ"), QStringLiteral("ДДС-КИ"),
                                  QStringLiteral("ДДС-ДТ"), QStringLiteral("ДДС-КТ"),
                                  QStringLiteral("ДДС-ПР")};
    return t;
}

const char *const kWarnTitle = "Промяна на контрагент по ДДС";

QString ChangeQuestion(const QString &head, const QString &code, const QString &name,
                       const QString &curCode, const QString &curName)
{
    return QStringLiteral("ВНИМАНИЕ!\r") + head + QStringLiteral(":\r") + code + " " + name +
           "\r" + QStringLiteral("Контрагентът въведен в документа е:") + "\r" + curCode + " " +
           curName + "\r" + QStringLiteral("Моля подтвърдете, че желаете да промените контрагента ") +
           QStringLiteral("в дневника по ДДС.");
}

} // namespace

// ---- Proposal ----------------------------------------------------------------------------

CreditRight CompanyCreditRight(int ddsVidReg, int ddsInDeal)
{
    if (ddsVidReg == 3 || ddsVidReg == 5 || ddsVidReg == 6)
        return CreditRight::None;
    return ddsInDeal == 103 ? CreditRight::Partial : CreditRight::Full;
}

SelfChargeCodes SelfChargeDeals(bool goods, CreditRight right)
{
    const int credit[2][3] = {{110, 112, 111}, {104, 106, 105}};
    return {goods ? 203 : 204, credit[goods ? 1 : 0][int(right)]};
}

bool SelfChargeType(const QString &docType) { return docType == QStringLiteral("ДДС-ПР"); }

DealProposal ProposeDeal(const QList<PairAmount> &pairs, const QString &docType,
                         const VatAccounts &acc, const DealDefaults &codes)
{
    DealProposal p;
    bool goods = false;
    auto supplierSide = [&](const QString &a) {
        return StartsAny(a, {"40", "41", "42", "49"}) || StartsWith(a, acc.supplier);
    };
    for (const PairAmount &pr : pairs) {
        if (pr.dt.isEmpty() || pr.kt.isEmpty())
            continue;
        // The self-charge pair: the VAT the company owes and deducts at once, counted once.
        if (StartsWith(pr.dt, acc.vatPurchase) && StartsWith(pr.kt, acc.vatSales)) {
            p.dds += pr.amount;
            p.deal = codes.ddsOut;
            continue;
        }
        bool base = false;
        if (StartsAny(pr.kt, {"70", "71", "76", "79"})) {
            p.suma += pr.amount;
            if (p.deal == 0)
                p.deal = codes.noDDSOut;
        } else if (supplierSide(pr.kt) && !supplierSide(pr.dt) && !StartsWith(pr.dt, acc.client) &&
                   !pr.dt.startsWith(QLatin1String("50")) && !StartsWith(pr.dt, acc.vatPurchase)) {
            p.suma += pr.amount;
            base = true;
            if (p.deal == 0)
                p.deal = codes.noDDSIn;
        } else if (!StartsAny(pr.dt, {"40", "41", "42", "49"}) && !StartsWith(pr.dt, acc.client) &&
                   pr.kt.startsWith(QLatin1String("50")) && !StartsWith(pr.dt, acc.vatPurchase)) {
            p.suma += pr.amount;
            base = true;
            if (p.deal == 0)
                p.deal = codes.noDDSIn;
        }
        // Assets, materials and goods received are goods; an expense is a service.
        if (base && (pr.dt.startsWith(QLatin1Char('2')) || pr.dt.startsWith(QLatin1Char('3'))))
            goods = true;
        if (StartsWith(pr.dt, acc.vatPurchase)) {
            p.dds += pr.amount;
            p.deal = codes.ddsIn;
        }
        if (StartsWith(pr.kt, acc.vatSales)) {
            p.dds += pr.amount;
            p.deal = codes.ddsOut;
        }
    }
    if (docType == QStringLiteral("ДДС-МД") && p.deal < 200) {
        p.deal = 108;
    } else if (SelfChargeType(docType)) {
        // The protocol charges the VAT on the sales side and deducts it on the purchase side.
        const SelfChargeCodes c = SelfChargeDeals(goods, codes.right);
        p.deal = 99;
        p.charge = c.charge;
        p.credit = c.credit;
    }
    return p;
}

QString DealListSql(int sdelka)
{
    const QString cols = QStringLiteral(
        "SELECT OPER, NAME, PERCDDS, DANKREDIT, DNEVPOS, DEKLPOS, KOEFKT, DEFOPER FROM DDSOper ");
    if (sdelka == 0 || sdelka == 99)
        return cols + QStringLiteral("WHERE Oper<300 ORDER BY OPER");
    if (sdelka > 199)
        return cols + QStringLiteral("WHERE Oper>199 AND Oper<300 ORDER BY OPER");
    return cols + QStringLiteral("WHERE Oper<200 ORDER BY OPER");
}

bool RegisteredVatNumber(const QString &d)
{
    auto latin = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    return d.size() >= 2 && latin(d.at(0)) && latin(d.at(1));
}

namespace {
bool SalesLineWithAmounts(const QList<DdsLine> &lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const DdsLine &l) {
        return l.oper >= 200 && (l.suma != 0 || l.dds != 0);
    });
}
} // namespace

DdsTotals DealTotals(const QList<DdsLine> &lines, int decimals, bool selfCharge)
{
    DdsTotals t;
    const bool chargeOnly = selfCharge && SalesLineWithAmounts(lines);
    for (const DdsLine &l : lines) {
        if (chargeOnly && l.oper < 200)
            continue;
        if (l.percDDS > 0)
            t.calc += RealRound(decimals, l.percDDS * l.suma / 100.0);
        t.suma += RealRound(decimals, l.suma);
        t.dds += RealRound(decimals, l.dds);
    }
    return t;
}

// ---- Checks of the deal lines ------------------------------------------------------------

DealCheck CheckDeals(const QList<DdsLine> &lines, const QString &type, int ddsVidReg,
                     int decimals)
{
    DealCheck r;
    const bool noteType = NoteTypes().contains(type);
    const bool chargeOnly = SelfChargeType(type) && SalesLineWithAmounts(lines);
    int count = 0;
    auto rnd = [&](double x) { return RealRound(decimals, x); };
    auto refuse = [&](int row, const QString &text) {
        prompt().message(PromptIcon::Error, QString(), text);
        r.refusedRow = row;
        r.ok = false;
        return r;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const DdsLine &l = lines[i];
        if (l.suma == 0 && l.dds == 0)
            continue;
        const QString line = QStringLiteral("ДДС-операция: ") + QString::number(l.oper) + " " + l.name;
        const QString head = QStringLiteral("За тип документ: ") + type + "\r" + line + "\r";
        if (l.oper < 200 && (ddsVidReg == 3 || ddsVidReg == 5 || ddsVidReg == 6) && l.dds != 0)
            return refuse(i, line + "\r" +
                                 QStringLiteral("Лица регистрирани на основание чл.99, чл.100, ал.2 и ") +
                                 QStringLiteral("чл.152 нямат право на данъчен кредит!") + "\r" +
                                 QStringLiteral("Трябва да се използва само ДДС операция без право на данъчен кредит ") +
                                 QStringLiteral("или без данък!"));
        if (l.percDDS < 1 && l.dds != 0)
            return refuse(i, head + QStringLiteral(" не се допуска въвеждането на ДДС!"));
        // Different signs are refused both ways: the message names no direction.
        if ((l.suma > 0 && l.dds < 0) || (l.suma < 0 && l.dds > 0))
            return refuse(i, head + QStringLiteral(" сумата и ДДС са различни знаци!"));
        if (l.suma == 0 && l.dds != 0 && !noteType)
            return refuse(i, head + QStringLiteral(" се изисква сума, след като е въведено ДДС!"));
        if (l.suma != 0 && l.percDDS > 0 && l.dds == 0 && !noteType)
            return refuse(i, head + QStringLiteral(" се изисква ДДС, след като е въведена сума!"));
        if ((type == QStringLiteral("ДДС-КИ") || type == QStringLiteral("ДДС-КТ")) &&
            (l.suma > 0 || l.dds > 0)) {
            if (!prompt().ask(PromptIcon::Question, QString(),
                              QStringLiteral("Кредитно известие: ") + type + "\r" + line + "\r" +
                                  QStringLiteral(" изисква въвеждане на отрицателна сума и/или ДДС!") + "\r" +
                                  QStringLiteral("Използването на положеителни суми е допустимо само при анулиране ") +
                                  QStringLiteral("на документа, когато е издаден предходен период.") + "\r" +
                                  QStringLiteral("Ще продължите ли ?"),
                              false)) {
                r.refusedRow = i;
                return r;
            }
        }
        if ((type == QStringLiteral("ДДС-ДИ") || type == QStringLiteral("ДДС-ДТ")) &&
            (l.suma < 0 || l.dds < 0)) {
            if (!prompt().ask(PromptIcon::Question, QString(),
                              QStringLiteral("Дебитно известие: ") + type + "\r" + line + "\r" +
                                  QStringLiteral(" изисква въвеждане на положителна сума и/или ДДС!") + "\r" +
                                  QStringLiteral("Използването на отрицателн суми е допустимо само при анулиране ") +
                                  QStringLiteral("на документа, когато е издаден предходен период.") + "\r" +
                                  QStringLiteral("Ще продължите ли ?"),
                              false)) {
                r.refusedRow = i;
                return r;
            }
        }
        if (l.suma != 0 && l.dds != 0 && rnd(l.dds) != rnd(l.percDDS * l.suma / 100.0))
            prompt().message(PromptIcon::Warning, QString(),
                             line + "\r" + QStringLiteral(" сумата за ДДС не е ") +
                                 QString::number(l.percDDS) +
                                 QStringLiteral(" от сумата на доставката: ") +
                                 Trim(RealToStr(16, decimals, true, l.suma)));
        if (!chargeOnly || l.oper >= 200) {
            r.suma += rnd(l.suma);
            r.dds += rnd(l.dds);
        }
        r.sdelka = l.oper;
        ++count;
    }
    if (count == 0) {
        if (!prompt().ask(PromptIcon::Question, QString(),
                          QStringLiteral("ВНИМАНИЕ! Не сте въвели данни за нито един вид доставка!\r"
                                         "Това е допустимо само за анулирани документи.\r"
                                         "Желаете ли да продължите ?"),
                          false)) {
            r.refusedRow = 0;
            return r;
        }
        r.sdelka = 0;
    }
    if (count > 1)
        r.sdelka = 99;
    r.ok = true;
    return r;
}

// ---- The record --------------------------------------------------------------------------

TDDSData::TDDSData(db::Database &db) : mDb(db) {}

QString TDDSData::DdsEntryFile() const { return DdsEntryPath(mirt::WorkDir); }

void TDDSData::LoadDealList()
{
    Deals.clear();
    CurrentRow = 0;
    if (!reg::EnsureRead(mDb))
        return;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, DealListSql(Sdelka)))
        return;
    while (q.next()) {
        DdsLine l;
        l.oper = q.value(0).toInt();
        l.name = q.value(1).toString().trimmed();
        l.percDDS = q.value(2).toInt();
        l.danKredit = q.value(3).toInt();
        l.dnevPos = q.value(4).toInt();
        l.deklPos = q.value(5).toInt();
        l.koefKt = q.value(6).toInt();
        l.defOper = q.value(7).toInt();
        Deals << l;
    }
}

void TDDSData::SetDealLine(int code, double suma, double dds)
{
    for (int i = 0; i < Deals.size(); ++i)
        if (Deals[i].oper == code) {
            Deals[i].suma = suma;
            Deals[i].dds = dds;
            CurrentRow = i;
            return;
        }
}

bool TDDSData::SelfCharge() const { return SelfChargeType(TipDoc); }

void TDDSData::SetProposedLines()
{
    CurrentRow = 0;
    if (Sdelka == 99 && ChargeDeal > 0) {
        // The credit line takes the VAT only where the deal carries a rate.
        SetDealLine(CreditDeal, Suma, 0);
        for (DdsLine &l : Deals)
            if (l.oper == CreditDeal && l.percDDS > 0)
                l.dds = DDS;
        SetDealLine(ChargeDeal, Suma, DDS);
        return;
    }
    SetDealLine(Sdelka, Suma, DDS);
}

void TDDSData::CalcDDS()
{
    const DdsTotals t = DealTotals(Deals, SysTotalDec, SelfCharge());
    LinesSuma = t.suma;
    LinesDDS = t.dds;
    CalcDDSFld = t.calc;
    SumaColour = Round(LinesSuma) != Round(SumaFld) ? BoxColour::Yellow : BoxColour::Window;
    DDSColour = Round(LinesDDS) != Round(DDSFld) ? BoxColour::Yellow : BoxColour::Window;
    CalcColour = Round(CalcDDSFld) != Round(LinesDDS) ? BoxColour::Red : BoxColour::Teal;
}

void TDDSData::SetReg(bool checked)
{
    Reg = checked;
    BulstatExit();
}

void TDDSData::BulstatExit()
{
    if (Reg && DanBox.isEmpty() && !IdBox.isEmpty())
        DanBox = QStringLiteral("BG") + IdBox;
    if (!Reg)
        DanBox.clear();
}

void TDDSData::FormActivate()
{
    mPending.clear();  // the register's changes of an earlier showing are not this one's
    Cancelled = false;
    Reg = true;
    // The kept input serves only the document it was typed for: same deal, same amounts.
    if (Tag == 1 && LastSdelka == Sdelka && Round(KeptForSuma) == Round(Suma) &&
        Round(KeptForDDS) == Round(DDS)) {
        const QString file = DdsEntryFile();
        QList<DdsLine> kept;
        QString error;
        if (QFile::exists(file) && LoadDdsEntry(file, &kept, &error)) {
            Deals = kept;
            CurrentRow = 0;
            const int first = Deals.isEmpty() ? 0 : Deals.first().oper;
            if (Sdelka == 0 || (Sdelka >= 100 && Sdelka <= 199 && first > 199) ||
                (Sdelka > 199 && first >= 100 && first <= 199))
                LoadDealList();
        } else {
            LoadDealList();
        }
        if ((!Bulstat.isEmpty() && Bulstat != KeptBulstat) ||
            (!DanNomer.isEmpty() && DanNomer != KeptDanNomer)) {
            prompt().message(PromptIcon::Warning, QString(),
                             QStringLiteral("ВНИМАНИЕ!\rПромяна на контрагента:\rСтар контрагент: ") +
                                 KeptBulstat + " " + KeptName + "\r" +
                                 QStringLiteral("Нов контрагент : ") + Bulstat + " " + KontName);
            KeptName = KontName;
            KeptBulstat = Bulstat;
            KeptDanNomer = DanNomer;
        }
        NameLabel = KeptName;
        IdBox = KeptBulstat;
        BulstatChange();  // the ID box's change handler
        DanBox = KeptDanNomer;
        if (!DanBox.isEmpty()) {
            Reg = true;
            if (!KeptDanNomer.isEmpty() && KeptDanNomer.at(0).isDigit() && !IdBox.isEmpty())
                DanBox = QStringLiteral("BG") + IdBox;
        } else {
            SetReg(false);
        }
        Opis = KeptPredmet;
        SumaFld = Round(KeptSuma);
        DDSFld = Round(KeptDDS);
        AkcizFld = Round(KeptAkciz);
        CalcDDSFld = Round(KeptCalcDDS);
        CalcDDS();
        return;
    }
    LoadDealList();
    LastSdelka = Sdelka;
    CurKontCode = KontCode;
    CurBulstat = Bulstat;
    CurKontName = KontName;
    NameLabel = KontName;
    IdBox = Bulstat;
    DanBox = DanNomer;
    if (DanNomer.isEmpty())
        SetReg(false);
    if (!Predmet.isEmpty())
        Opis = Trim(Predmet).left(40);
    else
        Opis = Sdelka > 199 ? QStringLiteral("Продажба") : QStringLiteral("Покупка");
    if (KontCode.isEmpty() && !Bulstat.isEmpty() && reg::EnsureRead(mDb)) {
        QSqlQuery q = mDb.query();
        if (mDb.exec(q, QStringLiteral("SELECT KONT_CODE FROM KONTR WHERE KONT_BULSTAT = ?"),
                     {Bulstat}) &&
            q.next())
            KontCode = q.value(0).toString();
    }
    if (WDocKey < 1) {
        SetProposedLines();
    } else {
        LoadOldRec();
    }
    CalcDDS();
    SumaFld = LinesSuma;
    DDSFld = LinesDDS;
    AkcizFld = Akciz;
    CalcDDS();
    Saved = false;
}

void TDDSData::LoadOldRec()
{
    if (!reg::EnsureRead(mDb))
        return;
    QSqlQuery q = mDb.query();
    int deal = 0, month = WMonth;
    double suma = 0, dds = 0;
    bool found = mDb.exec(q,
                          QStringLiteral("SELECT DNEV_SDELKA, DNEV_SUMA, DNEV_DDS, DNEV_MESEC FROM DNEV "
                                         "WHERE DNEV_YEAR = ? AND DNEV_MESEC = ? AND DNEV_DOCKEY = ?"),
                          {WYear, WMonth, WDocKey}) &&
                 q.next();
    if (!found) {
        q = mDb.query();
        found = mDb.exec(q,
                         QStringLiteral("SELECT DNEV_SDELKA, DNEV_SUMA, DNEV_DDS, DNEV_MESEC FROM DNEV "
                                        "WHERE DNEV_YEAR = ? AND DNEV_DOCKEY = ?"),
                         {WYear, WDocKey}) &&
                q.next();
    }
    if (found) {
        deal = q.value(0).toInt();
        suma = q.value(1).toDouble();
        dds = q.value(2).toDouble();
        // A row found by the year-wide search has its deal lines in its own month.
        month = q.value(3).toInt();
    }
    if (deal < 1) {
        SetProposedLines();
        return;
    }
    if (deal == 99) {
        QSqlQuery d = mDb.query();
        if (mDb.exec(d,
                     QStringLiteral("SELECT DNEVDDS_SDELKA, DNEVDDS_SUMA AS SUMA, DNEVDDS_DDS AS DDS "
                                    "FROM DNEVDDS WHERE DNEVDDS_YEAR = ? AND DNEVDDS_MESEC = ? AND "
                                    "DNEVDDS_DOCKEY = ? AND (DNEVDDS_SUMA <> 0 OR DNEVDDS_DDS <> 0)"),
                     {WYear, month, WDocKey}))
            while (d.next())
                SetDealLine(d.value(0).toInt(), d.value(1).toDouble(), d.value(2).toDouble());
    } else {
        SetDealLine(deal, suma, dds);
    }
    if (Round(suma) != Round(Suma) || Round(dds) != Round(DDS))
        prompt().message(PromptIcon::Warning, QString(),
                         QStringLiteral("ВНИМАНИЕ! Има разлика в стойността или ДДС между въведените "
                                        "данни в документa и заредените от дневника по ДДС. Моля "
                                        "коригирайте разликата."));
}

bool TDDSData::SetCellText(int row, bool dds, const QString &text)
{
    if (row < 0 || row >= Deals.size())
        return false;
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    double &cell = dds ? Deals[row].dds : Deals[row].suma;
    const double old = Round(cell);
    bool ok = true;
    const double v = t.isEmpty() ? 0 : t.toDouble(&ok);
    if (!ok) {
        prompt().message(PromptIcon::Error, QString(),
                         QStringLiteral("Невалидна сума! Моля коригирайте"));
        return false;
    }
    cell = Round(v);
    if (SelfCharge()) {
        // The boxes of a protocol count its charge side: they follow the lines.
        if (!dds && Deals[row].percDDS > 0)
            Deals[row].dds = Round(Deals[row].percDDS * cell / 100.0);
        CalcDDS();
        SumaFld = LinesSuma;
        DDSFld = LinesDDS;
        CalcDDS();
        return true;
    }
    double &box = dds ? DDSFld : SumaFld;
    box = Round(box - old + v);
    // A new base of a deal with a rate gives its VAT.
    if (!dds && Deals[row].percDDS > 0) {
        double &vat = Deals[row].dds;
        const double oldVat = Round(vat);
        vat = Round(Deals[row].percDDS * cell / 100.0);
        DDSFld = Round(DDSFld - oldVat + vat);
    }
    CalcDDS();
    return true;
}

void TDDSData::RecordKontr(const QString &code, const QString &bulstat, const QString &dan)
{
    for (KontrChange &c : mPending)
        if (c.code == code) {
            c.bulstat = bulstat;
            c.danNomer = dan;
            return;
        }
    mPending.append({code, bulstat, dan});
}

bool TDDSData::ApplyKontrChanges(QString *error)
{
    for (const KontrChange &c : std::as_const(mPending)) {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q,
                      QStringLiteral("UPDATE KONTR SET KONT_BULSTAT = ?, KONT_DAN = ? "
                                     "WHERE KONT_CODE = ?"),
                      {c.bulstat, c.danNomer, c.code})) {
            if (error)
                *error = mDb.lastError();
            return false;
        }
    }
    return true;
}

bool TDDSData::TakeFound(const QString &code, const QString &bulstat, const QString &dan,
                         const QString &name)
{
    if (!CurKontCode.isEmpty() && !KontCode.isEmpty() && CurKontCode != QString(code).remove(' ')) {
        if (!prompt().ask(PromptIcon::Question, QString::fromUtf8(kWarnTitle),
                          ChangeQuestion(QStringLiteral("Въведеният идентификационен номер принадлежи на контрагент"),
                                         code, name, CurKontCode, CurKontName),
                          true))
            return false;
    }
    KontCode = code;
    DanBox = dan;
    NameLabel = name;
    CurKontCode = code;
    CurBulstat = bulstat;
    CurKontName = name;
    SetReg(RegisteredVatNumber(dan));
    return true;
}

namespace {
// The register's contractor of a VAT number: code, ID, VAT number and name; empty when none.
QStringList ContractorOfVatNumber(db::Database &d, const QString &dan)
{
    if (!RegisteredVatNumber(dan) || !reg::EnsureRead(d))
        return {};
    QSqlQuery q = d.query();
    if (!d.exec(q, QStringLiteral("SELECT KONT_CODE, KONT_BULSTAT, KONT_DAN, KONT_NAME FROM KONTR "
                                  "WHERE KONT_DAN = ? ORDER BY KONT_CODE"),
                {dan}) ||
        !q.next() || q.value(3).toString().isEmpty())
        return {};
    return {q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString(),
            q.value(3).toString()};
}
} // namespace

void TDDSData::DanNomerExit()
{
    if (DanBox.isEmpty() || DanBox == CurBulstat)
        return;
    const QStringList c = ContractorOfVatNumber(mDb, DanBox);
    if (c.isEmpty() || (c[0] == CurKontCode && !IdBox.isEmpty()))
        return;
    const QString id = c[1].isEmpty() ? c[2] : c[1];
    if (TakeFound(c[0], id, c[2], c[3]))
        IdBox = id;
}

void TDDSData::BulstatChange()
{
    const QString id = IdBox;
    if (id == CurBulstat)
        return;
    // A foreign supplier is often known only by its VAT number: typed here, it is looked up.
    if (RegisteredVatNumber(id)) {
        const QStringList c = ContractorOfVatNumber(mDb, id);
        if (!c.isEmpty() && TakeFound(c[0], c[1].isEmpty() ? c[2] : c[1], c[2], c[3])) {
            IdBox = CurBulstat;
            return;
        }
    }
    if (id.size() != 9 && id.size() != 13)
        return;
    if (!reg::EnsureRead(mDb))
        return;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT KONT_CODE, KONT_DAN, KONT_NAME FROM KONTR "
                                    "WHERE KONT_BULSTAT = ? ORDER BY KONT_CODE"),
                  {id}))
        return;
    if (q.next() && !q.value(2).toString().isEmpty()) {
        const QString code = q.value(0).toString(), dan = q.value(1).toString(),
                      name = q.value(2).toString();
        int count = 1;
        while (q.next())
            ++count;
        if (!TakeFound(code, IdBox, dan, name))
            return;
        if (count > 1)
            prompt().message(PromptIcon::Warning, QString(),
                             QStringLiteral("С въведения идентификационен номер са регистрирани повече "
                                            "от 1 контрагент !\rМоля уточнете контрагента чрез избор от "
                                            "списъка, името на избрания от системата контрагент не "
                                            "отговаря на документа."));
        return;
    }
    NameLabel = QStringLiteral("?????????");
    if (KontCode.isEmpty())
        return;
    QSqlQuery k = mDb.query();
    if (!mDb.exec(k, QStringLiteral("SELECT KONT_NAME, KONT_DAN, KONT_BULSTAT FROM KONTR "
                                    "WHERE KONT_CODE = ?"),
                  {KontCode}))
        return;
    if (!k.next()) {
        KontCode.clear();
        return;
    }
    NameLabel = k.value(0).toString();
    if (k.value(2).toString() != IdBox)
        RecordKontr(KontCode, IdBox, DanBox);  // written with the document
}

void TDDSData::TakeChoice(const Contractor &c, bool fromBulstat)
{
    if (!CurKontCode.isEmpty() && !c.code.isEmpty() && CurKontCode != QString(c.code).remove(' ')) {
        if (!prompt().ask(PromptIcon::Question, QString::fromUtf8(kWarnTitle),
                          ChangeQuestion(QStringLiteral("Избраният идентификационен номер принадлежи на контрагент"),
                                         c.code, c.name, CurKontCode, CurKontName),
                          true))
            return;
    }
    (void)fromBulstat;
    KontCode = c.code;
    NameLabel = c.name;
    CurKontCode = KontCode;
    CurBulstat = c.bulstat;
    CurKontName = c.name;
    IdBox = c.bulstat;
    DanBox = c.danNomer;
    SetReg(RegisteredVatNumber(DanBox));
}

void TDDSData::Choose(int sortMode, const QString &search, bool fromBulstat)
{
    if (!ChooseKontr)
        return;
    if (std::optional<Contractor> c = ChooseKontr(sortMode, search))
        TakeChoice(*c, fromBulstat);
}

void TDDSData::BulstatButtonClick()
{
    if (!IdBox.isEmpty())
        Choose(2, IdBox, true);
    else
        Choose(WorkByCode ? 1 : 4, QString(), true);
}

void TDDSData::DanNomerButtonClick() { Choose(3, DanBox, false); }

void TDDSData::ClearDDSClick()
{
    if (!prompt().ask(PromptIcon::Question, QStringLiteral("Изчистване на сумите по ДДС"),
                      QStringLiteral("Изчистване на сумите от сделките по ДДС от таблицата?\r"
                                     "Моля потвърдете."),
                      true))
        return;
    for (DdsLine &l : Deals) {
        l.suma = 0;
        l.dds = 0;
    }
    SumaFld = 0;
    DDSFld = 0;
    CalcDDS();
}

bool TDDSData::SdelkiOk()
{
    const DealCheck c = CheckDeals(Deals, TipDoc, DDSVidReg, SysTotalDec);
    if (!c.ok) {
        if (c.refusedRow >= 0)
            CurrentRow = c.refusedRow;
        return false;
    }
    Sdelka = c.sdelka;
    SumaFld = c.suma;
    DDSFld = c.dds;
    return true;
}

void TDDSData::SaveDeals()
{
    QString error;
    if (!SaveDdsEntry(DdsEntryFile(), Deals, &error))
        prompt().message(PromptIcon::Error, QString(), error);
}

bool TDDSData::BtnSaveClick(QString *focus)
{
    auto stop = [&](const QString &text, const char *where) {
        prompt().beep();
        prompt().message(PromptIcon::Warning, QString(), text);
        if (focus)
            *focus = QString::fromLatin1(where);
        return false;
    };
    if (TipDoc == QStringLiteral("ДДС-КА") || TipDoc == QStringLiteral("ДДС-КС")) {
        IdBox.clear();
        DanBox.clear();
    } else {
        bool skipLookup = false;
        if (!KontCode.isEmpty() && reg::EnsureRead(mDb)) {
            QSqlQuery q = mDb.query();
            if (mDb.exec(q, QStringLiteral("SELECT KONT_CODE, KONT_DAN, KONT_BULSTAT FROM KONTR "
                                           "WHERE KONT_CODE = ?"),
                         {KontCode}) &&
                q.next() && (q.value(2).toString() != IdBox || q.value(1).toString() != DanBox)) {
                RecordKontr(KontCode, IdBox, DanBox);  // written with the document
                skipLookup = true;
            }
        }
        if (!skipLookup && reg::EnsureRead(mDb)) {
            QSqlQuery q = mDb.query();
            if (mDb.exec(q, QStringLiteral("SELECT KONT_CODE FROM KONTR WHERE KONT_BULSTAT = ?"),
                         {IdBox}) &&
                !q.next()) {
                std::optional<Contractor> c;
                if (AddKontr)
                    c = AddKontr(IdBox, DanBox);
                if (c) {
                    IdBox = c->bulstat;
                    if (Reg) {
                        DanBox = c->danNomer;
                        if (DanBox.isEmpty() || (DanBox.at(0).isDigit() && !c->bulstat.isEmpty()))
                            DanBox = QStringLiteral("BG") + c->bulstat;
                    } else {
                        DanBox.clear();
                    }
                    NameLabel = c->name;
                } else {
                    IdBox.clear();
                    DanBox.clear();
                    NameLabel.clear();
                }
            }
        }
        if (IdBox.isEmpty())
            return stop(QStringLiteral("Непопълнено поле зя идентификационен номер! Моля коригирайте."),
                        "id");
        if (Opis.isEmpty())
            return stop(QStringLiteral("Непопълнено поле зя предмета на доставката! Моля коригирайте."),
                        "opis");
    }
    if (!SdelkiOk()) {
        CalcDDS();
        if (focus)
            *focus = QStringLiteral("grid");
        return false;
    }
    SaveDeals();
    Saved = true;
    FormClose();
    return true;
}

void TDDSData::BtnCancelClick()
{
    Cancelled = true;
    SaveDeals();
    mPending.clear();  // the register stays as it was
    FormClose();
}

void TDDSData::FormClose()
{
    if (!Cancelled) {
        Tag = 0;
        return;
    }
    KeptName = NameLabel;
    KeptBulstat = IdBox;
    KeptDanNomer = DanBox;
    KeptPredmet = Opis;
    KeptSuma = Round(SumaFld);
    KeptDDS = Round(DDSFld);
    KeptAkciz = Round(AkcizFld);
    KeptCalcDDS = Round(CalcDDSFld);
    KeptForSuma = Round(Suma);
    KeptForDDS = Round(DDS);
    Tag = 1;
}

} // namespace mirt::entry
