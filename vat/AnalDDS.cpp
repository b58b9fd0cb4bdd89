#include "AnalDDS.h"

#include "Database.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"
#include "WorkDb.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace mirt::vat {

namespace {

constexpr double kCent = 0.005;

QString Amt(double v) { return mirt::RealToStr(15, 2, true, v).trimmed(); }
bool Zero(double v) { return std::fabs(v) < kCent; }

bool IsPok(int code) { return (code >= 100 && code <= 199) || (code >= 300 && code <= 399); }
bool IsPro(int code) { return (code >= 200 && code <= 299) || code >= 400; }

const QStringList kValidTypes = {QStringLiteral("ДДС-ОФ"), QStringLiteral("ДДС-ДТ"), QStringLiteral("ДДС-КТ"),
                                 QStringLiteral("ДДС-ДФ"), QStringLiteral("ДДС-МД"), QStringLiteral("ДДС-ПР"),
                                 QStringLiteral("ДДС-КА"), QStringLiteral("ДДС-КС"), QStringLiteral("ДДС-ДИ"),
                                 QStringLiteral("ДДС-КИ")};

bool IsCredit(const QString &t) { return t == QStringLiteral("ДДС-КИ") || t == QStringLiteral("ДДС-КТ"); }
bool IsDebit(const QString &t) { return t == QStringLiteral("ДДС-ДИ") || t == QStringLiteral("ДДС-ДТ"); }
bool IsCash(const QString &t) { return t == QStringLiteral("ДДС-КА") || t == QStringLiteral("ДДС-КС"); }

QString NoBG(const QString &s)
{
    const QString t = s.trimmed().toUpper();
    return t.startsWith(QLatin1String("BG")) ? t.mid(2) : t;
}

bool Begin(db::Database &db, QString *error)
{
    if (db.IBTrans().InTransaction() || db.IBTrans().StartTransaction())
        return true;
    *error = db.IBTrans().lastError();
    return false;
}

} // namespace

AnalColour AnalColourOf(const QString &p)
{
    if (p.contains(QStringLiteral("АНУЛИРАН ДОКУМЕНТ")))
        return AnalColour::Annulled;
    if (p.contains(QStringLiteral("Този документ липсва")) || p.startsWith(QLatin1String("25")) ||
        p.startsWith(QLatin1String("30")) || p.startsWith(QLatin1String("50")))
        return AnalColour::Missing;
    if (p.contains(QStringLiteral("Този документ не е намерен")))
        return AnalColour::NotFound;
    if (p.startsWith(QLatin1String("40")))
        return AnalColour::Yellow;
    if (p.startsWith('0'))
        return AnalColour::Info;
    return AnalColour::Other;
}

TAnalDDSDat::TAnalDDSDat(db::Database &db, QSqlDatabase work) : mDb(db), mWork(work) {}

bool TAnalDDSDat::LoadSpecSmet()
{
    QString error;
    if (!Begin(mDb, &error))
        return false;
    for (auto [marker, smet] : {std::pair{"4531", &PokSmet}, std::pair{"4532", &ProSmet}}) {
        QSqlQuery q = mDb.query();
        if (mDb.exec(q, QStringLiteral("SELECT SMETKA FROM SPECSMET WHERE DANNOMER = ?"),
                     {QString::fromLatin1(marker)}) &&
            q.next() && !q.value(0).toString().trimmed().isEmpty())
            *smet = q.value(0).toString().trimmed();
        else
            *smet = QString::fromLatin1(marker);
    }
    return true;
}

bool TAnalDDSDat::CreateWTable()
{
    bool ok = mWork.isOpen();
    if (ok && !local::TableExists(mWork, QStringLiteral("ANALDDS"))) {
        const QString ddl = seed::WorkTableScript(QStringLiteral("ANALDDS"));
        QSqlQuery q(mWork);
        ok = !ddl.isEmpty() && q.exec(ddl);
    }
    if (!ok)
        prompt().message(
            PromptIcon::Error, {},
            QStringLiteral("В работната директория на потребителя не може да бъдесъздадена работната "
                           "таблица AnalDDS. Възможна причина: недостатъчно място на диска или забрана за "
                           "създаване на файла. Проверката на дневниците по ДДС е невъзможна. Моля "
                           "инсталирайте отново работна база данни!"));
    return ok;
}

bool TAnalDDSDat::EmptyWTable(QString *error)
{
    QSqlQuery q(mWork);
    if (q.exec(QStringLiteral("DELETE FROM ANALDDS")))
        return true;
    *error = q.lastError().text();
    return false;
}

bool TAnalDDSDat::LoadOpers(QString *error)
{
    mOpers.clear();
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT OPER, NAME, PERCDDS, DNEVPOS FROM DDSOPER"))) {
        *error = mDb.lastError();
        return false;
    }
    while (q.next())
        mOpers.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(2).toInt(),
                                           q.value(3).toInt()});
    return true;
}

QString TAnalDDSDat::OperText(int code) const
{
    return QString::number(code) + ' ' + mOpers.value(code).name;
}

bool TAnalDDSDat::NeedsProtocol(int code) const
{
    const auto it = mOpers.constFind(code);
    if (it == mOpers.constEnd())
        return false;
    // Acquisitions within the EU and the intermediary of a triangular deal go by protocol.
    if (IsPro(code))
        return it->dnevPos == 13 || it->dnevPos == 25;
    return it->dnevPos == 15 || it->name.startsWith(QStringLiteral("ВОП"));
}

bool TAnalDDSDat::ReadDnev(const QString &where, const QVariantList &values, QList<Dnev> *rows,
                           QString *error)
{
    rows->clear();
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  QStringLiteral("SELECT DNEV_DOCKEY, DNEV_SDELKA, DNEV_DOCTYPE, DNEV_DOCNUMB, DNEV_DOCDATE, "
                                 "DNEV_DOCARC, DNEV_DOCARCN, DNEV_DANNUMB, DNEV_BULSTAT, DNEV_NAME, "
                                 "DNEV_PREDMET, DNEV_SUMA, DNEV_DDS FROM DNEV WHERE ") +
                      where +
                      QStringLiteral(" ORDER BY DNEV_DOCTYPE, DNEV_DOCNUMB, DNEV_DOCDATE, DNEV_DOCARC, "
                                     "DNEV_DOCARCN, DNEV_DOCKEY"),
                  values)) {
        *error = mDb.lastError();
        return false;
    }
    while (q.next()) {
        Dnev d;
        d.docKey = q.value(0).toInt();
        d.sdelka = q.value(1).toInt();
        d.type = q.value(2).toString();
        d.numb = q.value(3).toString();
        d.date = q.value(4).toDate();
        d.arc = q.value(5).toString();
        d.arcn = q.value(6).toString();
        d.dan = q.value(7).toString().trimmed();
        d.bul = q.value(8).toString().trimmed();
        d.name = q.value(9).toString();
        d.predmet = q.value(10).toString();
        d.suma = q.value(11).toDouble();
        d.dds = q.value(12).toDouble();
        rows->append(d);
    }
    return true;
}

bool TAnalDDSDat::PassDocuments(int year, int month, QList<AnalRow> &out, QString *error)
{
    struct Doc
    {
        int key = 0;
        AnalRow row;
    };
    QList<Doc> docs;
    {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q,
                      QStringLiteral("SELECT DOC_KEY, DOC_TYPE, DOC_NUMB, DOC_DATE, DOC_ARC, DOC_ARCN, DOC_TEXT "
                                     "FROM DOC WHERE DOC_YEAR = ? AND DOC_MESEC = ? AND DOC_STATUS = 0 "
                                     "AND DOC_TYPE STARTING WITH ? ORDER BY DOC_TYPE, DOC_NUMB, DOC_DATE, "
                                     "DOC_ARC, DOC_ARCN, DOC_KEY"),
                      {year, month, QStringLiteral("ДДС")})) {
            *error = mDb.lastError();
            return false;
        }
        while (q.next())
            docs.append({q.value(0).toInt(),
                         {q.value(1).toString(), q.value(2).toString(), q.value(3).toDate(),
                          q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), {}}});
    }
    prompt().progressStart(QStringLiteral("Проверка..."),
                           QStringLiteral("Документи по ДДС: ") + QString::number(docs.size()), int(docs.size()));
    const QString pokLbl = QStringLiteral("453/1"), proLbl = QStringLiteral("453/2");
    bool ok = true;
    for (const Doc &d : docs) {
        prompt().progressStep();
        auto add = [&](const QString &problem) {
            AnalRow r = d.row;
            r.Problem = problem;
            out << r;
        };
        // The VAT of the postings: purchase VAT on the debit, sales VAT on the credit side.
        double pok = 0, pro = 0;
        bool vatAccount = false;
        {
            QSqlQuery q = mDb.query();
            if (!mDb.exec(q,
                          QStringLiteral("SELECT CONT_DTSMET, CONT_KTSMET, SUM(CONT_SUMA) FROM CONT WHERE "
                                         "CONT_DOCKEY = ? AND (CONT_DTSMET STARTING WITH '453' OR "
                                         "CONT_KTSMET STARTING WITH '453' OR CONT_DTSMET = ? OR "
                                         "CONT_KTSMET = ?) GROUP BY CONT_DTSMET, CONT_KTSMET"),
                          {d.key, PokSmet, ProSmet})) {
                *error = mDb.lastError();
                ok = false;
                break;
            }
            while (q.next()) {
                const QString dt = q.value(0).toString().trimmed(), kt = q.value(1).toString().trimmed();
                const double s = q.value(2).toDouble();
                vatAccount = true;
                if (dt == PokSmet)
                    pok += s;
                if (kt == PokSmet)
                    pok -= s;
                if (kt == ProSmet)
                    pro += s;
                if (dt == ProSmet)
                    pro -= s;
            }
        }
        // A self-charge protocol owes and deducts its VAT at once.
        if (!Zero(pok) && !Zero(pro) && d.row.DocType != QStringLiteral("ДДС-ПР"))
            add(QStringLiteral("01-В този документ са отчетени едновременно и покупки и продажби"));
        if (d.row.DocDate.isValid() == false || d.row.DocDate.year() != year || d.row.DocDate.month() != month)
            add(QStringLiteral("12-Невалидна дата на документ по ДДС: ") +
                (d.row.DocDate.isValid() ? d.row.DocDate.toString(QStringLiteral("dd.MM.yyyy")) : QString()));

        QList<Dnev> dnev;
        if (!ReadDnev(QStringLiteral("DNEV_DOCKEY = ?"), {d.key}, &dnev, error)) {
            ok = false;
            break;
        }
        if (dnev.isEmpty()) {
            if (!Zero(pok) && Zero(pro))
                add(QStringLiteral("13-Този документ липсва в дневника на покупките!"));
            else if (Zero(pok) && !Zero(pro))
                add(QStringLiteral("13-Този документ липсва в дневника на продажбите!"));
            else
                add(QStringLiteral("13-Този документ липсва в дневниците!"));
            continue;
        }
        const Dnev &j = dnev.first();
        // The deals of the journal row: one, or the deal lines of a combined deal.
        struct Deal
        {
            int code;
            double suma, dds;
        };
        QList<Deal> deals;
        if (j.sdelka == 99) {
            QSqlQuery q = mDb.query();
            if (!mDb.exec(q,
                          QStringLiteral("SELECT DNEVDDS_SDELKA, DNEVDDS_SUMA, DNEVDDS_DDS FROM DNEVDDS WHERE "
                                         "DNEVDDS_DOCKEY = ? ORDER BY DNEVDDS_SDELKA"),
                          {d.key})) {
                *error = mDb.lastError();
                ok = false;
                break;
            }
            while (q.next())
                deals.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()});
        } else if (j.sdelka != 0) {
            deals.append({j.sdelka, j.suma, j.dds});
        }
        double jPok = 0, jPro = 0;
        for (const Deal &deal : deals) {
            if (!mOpers.contains(deal.code)) {
                add(QStringLiteral("11-Некоректен вид доставка: ") + QString::number(deal.code));
                continue;
            }
            if (IsPok(deal.code))
                jPok += deal.dds;
            else if (IsPro(deal.code))
                jPro += deal.dds;
        }
        if (!Zero(pok - jPok) || !Zero(pro - jPro)) {
            if (!vatAccount)
                add(QStringLiteral("02-В документа не е посочена сметка по ДДС,в дневника е въведен ДДС: ") +
                    Amt(jPok + jPro));
            else
                add(QStringLiteral("02-Сума по ДДС в документа: ") + Amt(pok + pro) +
                    QStringLiteral(", ДДС в дневника на покупките: ") + Amt(jPok) +
                    QStringLiteral(", ДДС в дневника на продажбите: ") + Amt(jPro));
        }
        // VAT on the account the deals do not expect, or missing on the one they do.
        const bool anyPok = std::any_of(deals.begin(), deals.end(), [](const Deal &x) { return IsPok(x.code); });
        const bool anyPro = std::any_of(deals.begin(), deals.end(), [](const Deal &x) { return IsPro(x.code); });
        for (const Deal &deal : deals) {
            const auto it = mOpers.constFind(deal.code);
            if (it == mOpers.constEnd())
                continue;
            const bool pokDeal = IsPok(deal.code);
            const QString ownLbl = pokDeal ? pokLbl : proLbl, otherLbl = pokDeal ? proLbl : pokLbl;
            const double own = pokDeal ? pok : pro, other = pokDeal ? pro : pok;
            const bool otherSide = pokDeal ? anyPro : anyPok;
            if (j.sdelka == 99) {
                if (it->perc <= 0 && !Zero(deal.dds))
                    add(QStringLiteral("03-За ") + OperText(deal.code) + QStringLiteral(" е въведена сума по ДДС !"));
                else if (it->perc > 0 && Zero(deal.dds) && !Zero(deal.suma))
                    add(QStringLiteral("03-За ") + OperText(deal.code) +
                        QStringLiteral(" не е въведена сума по ДДС !"));
                else if (it->perc > 0 && !Zero(deal.dds) && Zero(own))
                    add(QStringLiteral("05-За ") + OperText(deal.code) + QStringLiteral(" липсва суми по ДДС !"));
                continue;
            }
            if (!otherSide && !Zero(other))
                add(QStringLiteral("03-За ") + OperText(deal.code) + QStringLiteral(" са въведени данни по ДДС с/ка ") +
                    otherLbl);
            else if (it->perc <= 0 && !Zero(own))
                add(QStringLiteral("04-За ") + OperText(deal.code) + QStringLiteral(" са въведени данни по ДДС с/ка ") +
                    ownLbl);
            else if (it->perc > 0 && !Zero(deal.dds) && Zero(own))
                add(QStringLiteral("05-За ") + OperText(deal.code) + QStringLiteral(" липсват суми по ДДС с/ка ") +
                    ownLbl);
        }
    }
    prompt().progressEnd();
    return ok;
}

bool TAnalDDSDat::PassJournal(int year, int month, QList<AnalRow> &out, QString *error)
{
    QList<Dnev> rows;
    if (!ReadDnev(QStringLiteral("DNEV_YEAR = ? AND DNEV_MESEC = ?"), {year, month}, &rows, error))
        return false;
    // The journal rows whose document is missing or of another month.
    QHash<int, bool> docOfMonth;
    {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q,
                      QStringLiteral("SELECT DISTINCT DNEV_DOCKEY, DOC_KEY, DOC_YEAR, DOC_MESEC FROM DNEV LEFT "
                                     "OUTER JOIN DOC ON DNEV_DOCKEY = DOC_KEY WHERE DNEV_YEAR = ? AND "
                                     "DNEV_MESEC = ?"),
                      {year, month})) {
            *error = mDb.lastError();
            return false;
        }
        while (q.next())
            docOfMonth.insert(q.value(0).toInt(), !q.value(1).isNull() && q.value(2).toInt() == year &&
                                                      q.value(3).toInt() == month);
    }
    prompt().progressStart(QStringLiteral("Проверка..."),
                           QStringLiteral("Записи в дневника по ДДС: ") + QString::number(rows.size()),
                           int(rows.size()));
    const QString company = NoBG(mirt::DDSNomer);
    for (const Dnev &j : rows) {
        prompt().progressStep();
        auto add = [&](const QString &problem) {
            out << AnalRow{j.type, j.numb, j.date, j.arc, j.arcn, j.predmet, problem};
        };
        const QString doc = j.type + ' ' + j.numb;
        if (!docOfMonth.value(j.docKey))
            add(QStringLiteral("06-Този документ не е намерен в архива с документи за месеца"));
        if (!kValidTypes.contains(j.type))
            add(QStringLiteral("30-Невалиден тип документ по ДДС!"));
        else if (j.type != QStringLiteral("ДДС-ПР") && NeedsProtocol(j.sdelka))
            add(QStringLiteral("30-Невалиден тип документ! За ВОП и като посредник се изисква протокол"));
        const bool digits =
            j.numb.size() >= 10 && std::all_of(j.numb.begin(), j.numb.end(), [](QChar c) { return c.isDigit(); });
        if (!digits)
            add(QStringLiteral("14-Невалиден номер на документ! Съдържа нецифрови данни или дължината е по-малка от 10!"));
        if (j.sdelka == 0) {
            add(QStringLiteral("19-") + doc + QStringLiteral(": АНУЛИРАН ДОКУМЕНТ!"));
            continue;
        }
        const bool noDan = j.dan.isEmpty() || j.dan == QLatin1String("0000000000");
        if (!IsCash(j.type) && noDan && j.bul.isEmpty())
            add(QStringLiteral("15-За вид документ: ") + j.type + QStringLiteral(". Липсва идентификационен номер!"));
        else if (IsPok(j.sdelka) && !Zero(j.dds) && noDan)
            add(QStringLiteral("15-За получени доставки с начислено ДДС се очаква ИН по ДДС"));
        if (!noDan && !company.isEmpty() && NoBG(j.dan) == company)
            add(QStringLiteral("50-ИН по ДДС на доставчика съвпада с този на получателя"));
        if (IsCash(j.type) && IsPok(j.sdelka))
            add(QStringLiteral("17-Невалиден тип документ! Наличие на отчет за продажби в дневника за покупки."));
        if (!Zero(j.suma) && !Zero(j.dds) && ((j.suma > 0) != (j.dds > 0)))
            add(QStringLiteral("18-") + doc + QStringLiteral("-различни знаци за стойността и ДДС!"));
        const auto it = mOpers.constFind(j.sdelka);
        const int perc = it == mOpers.constEnd() ? 0 : it->perc;
        if (Zero(j.suma) && Zero(j.dds))
            add(QStringLiteral("20-За ") + doc + QStringLiteral(" липсват и стойност и ДДС!"));
        else if (perc > 0 && (Zero(j.suma) || Zero(j.dds)))
            add(QStringLiteral("21-За ") + doc + QStringLiteral(" липсва стойност или ДДС!"));
        else if (perc > 0 && j.sdelka != 99) {
            const double diff = mirt::RealRound(2, j.dds - j.suma * perc / 100.0);
            if (std::fabs(diff) > 0.01 + 1e-9)
                add(QStringLiteral("22-ДДС не е ") + QString::number(perc) +
                    QStringLiteral("% от стойността на сделката! Разлика: ") + Amt(diff));
        }
        if (IsCredit(j.type) && (j.suma > kCent || j.dds > kCent))
            add(QStringLiteral("23-За кредитни известия от текущия данъчен период се изискват отрицателни суми!"));
        if (IsDebit(j.type) && (j.suma < -kCent || j.dds < -kCent))
            add(QStringLiteral("24-За дебитни известия от текущия данъчен период се изискват положителни суми!"));
    }
    prompt().progressEnd();
    return true;
}

bool TAnalDDSDat::PassDuplicates(int year, int month, QList<AnalRow> &out, QString *error)
{
    const QString sales = QStringLiteral("((DNEV_SDELKA BETWEEN 200 AND 299) OR DNEV_SDELKA >= 400)");
    QList<QPair<QString, QString>> groups;
    {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q,
                      QStringLiteral("SELECT DNEV_DOCTYPE, DNEV_DOCNUMB, COUNT(*) FROM DNEV WHERE DNEV_YEAR = ? "
                                     "AND DNEV_MESEC = ? AND ") +
                          sales +
                          QStringLiteral(" GROUP BY DNEV_DOCTYPE, DNEV_DOCNUMB HAVING COUNT(*) > 1"),
                      {year, month})) {
            *error = mDb.lastError();
            return false;
        }
        while (q.next())
            groups.append({q.value(0).toString(), q.value(1).toString()});
    }
    prompt().progressStart(QStringLiteral("Преглед..."),
                           QStringLiteral("Дублирани документи в дневника по ДДС: ") + QString::number(groups.size()),
                           int(groups.size()));
    for (const auto &[type, numb] : groups) {
        prompt().progressStep();
        QList<Dnev> rows;
        if (!ReadDnev(QStringLiteral("DNEV_YEAR = ? AND DNEV_MESEC = ? AND DNEV_DOCTYPE = ? AND DNEV_DOCNUMB = ? AND ") +
                          sales,
                      {year, month, type, numb}, &rows, error)) {
            prompt().progressEnd();
            return false;
        }
        for (const Dnev &j : rows)
            out << AnalRow{j.type, j.numb, j.date, j.arc, j.arcn, j.predmet,
                           QStringLiteral("25-Дублиран номер на документ от продажби!")};
    }
    prompt().progressEnd();
    return true;
}

bool TAnalDDSDat::Process(int year, int month, QList<AnalRow> *rows)
{
    rows->clear();
    QString error;
    auto fail = [&] {
        prompt().message(PromptIcon::Error, {}, QStringLiteral("Грешка: ") + error);
        return false;
    };
    db::StatementRead read(mDb);
    if (!read.ok()) {
        error = read.lastError();
        return fail();
    }
    {
        ProgressScope prep(QStringLiteral("Подготовка..."), QStringLiteral("Избор на документи по ДДС..."), 0);
        if (!Begin(mDb, &error) || !LoadOpers(&error) || !EmptyWTable(&error))
            return fail();
    }
    QList<AnalRow> found;
    if (!PassDocuments(year, month, found, &error))
        return fail();
    {
        ProgressScope step(QStringLiteral("Подготовка..."),
                           QStringLiteral("Избор на документи от дневниците по ДДС..."), 0);
    }
    if (!PassJournal(year, month, found, &error))
        return fail();
    {
        ProgressScope step(QStringLiteral("Подготовка..."),
                           QStringLiteral("Избор на документи с дублирани номера от дневниците по ДДС..."), 0);
    }
    if (!PassDuplicates(year, month, found, &error))
        return fail();

    if (!mWork.transaction()) {
        error = mWork.lastError().text();
        return fail();
    }
    QSqlQuery ins(mWork);
    bool ok = ins.prepare(QStringLiteral("INSERT INTO ANALDDS (DocType, DocNumb, DocDate, DocArc, DocArcN, DocText, "
                                         "Problem) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; ok && i < found.size(); ++i) {
        const AnalRow &r = found[i];
        for (const QVariant &v : QVariantList{r.DocType, r.DocNumb, r.DocDate, r.DocArc, r.DocArcN, r.DocText,
                                              r.Problem})
            ins.addBindValue(v);
        ok = ins.exec();
    }
    if (!ok || !mWork.commit()) {
        error = ok ? mWork.lastError().text() : ins.lastError().text();
        mWork.rollback();
        return fail();
    }
    *rows = found;
    return true;
}

bool TAnalDDSDat::ReadWTable(QList<AnalRow> *rows, QString *error) const
{
    rows->clear();
    QSqlQuery q(mWork);
    if (!q.exec(QStringLiteral("SELECT DocType, DocNumb, DocDate, DocArc, DocArcN, DocText, Problem FROM ANALDDS "
                               "ORDER BY WKey"))) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        rows->append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDate(), q.value(3).toString(),
                      q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return true;
}

} // namespace mirt::vat
