#include "Dnev.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "ShellUi.h"
#include "SysPar.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::vat {

long double LedgerTotalBase = 0;
long double LedgerTotalDDS = 0;

namespace {

const QString kCR = QStringLiteral("\r");

QString DateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// The ledger's date field: day, month and year apart by "/", whatever the locale.
QString LedgerDate(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

void AddTo(LedgerRow &row, int column, double value)
{
    QVariant &cell = row.kol[column - 9];
    const double sum = (cell.isNull() ? 0.0 : cell.toDouble()) + value;
    cell = mirt::RealRound(mirt::SysTotalDec, sum);
}

} // namespace

DnevLedgers::DnevLedgers(TDDSDat &dat) : mDat(dat) {}

QString DnevLedgers::DocKind(Ledger ledger, const QString &docType, bool *warn)
{
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("ДДС-ДФ"), "01"}, {QStringLiteral("ДДС-ДИ"), "02"},
        {QStringLiteral("ДДС-КИ"), "03"}, {QStringLiteral("ДДС-МД"), "07"},
        {QStringLiteral("ДДС-ПР"), "09"}, {QStringLiteral("ДДС-КА"), "81"},
        {QStringLiteral("ДДС-КС"), "82"}};
    *warn = false;
    const QString kind = kinds.value(docType);
    if (kind.isEmpty()) {
        *warn = true;
        return {};
    }
    // Cash-register reports belong to the sales side only.
    if (ledger == Ledger::Purchases && kind.startsWith('8'))
        return {};
    return kind;
}

bool DnevLedgers::LoadDDSOper(QString *error)
{
    mDnevPos.clear();
    db::Database &db = mDat.mainDb();
    if (!db::ensureRead(db)) {
        *error = db.IBTrans().lastError();
        return false;
    }
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("SELECT OPER, NAME, DNEVPOS FROM DDSOPER WHERE OPER < 300 "
                                   "ORDER BY OPER"))) {
        *error = db.lastError();
        return false;
    }
    while (q.next())
        mDnevPos.insert(q.value(0).toInt(), q.value(2).toInt());
    return true;
}

bool DnevLedgers::AddColumns(Ledger ledger, const Input &in, int code, double base, double dds,
                             LedgerRow &row)
{
    const bool pok = ledger == Ledger::Purchases;
    base = mirt::RealRound(mirt::SysTotalDec, base);
    dds = mirt::RealRound(mirt::SysTotalDec, dds);
    const auto found = mDnevPos.constFind(code);
    if (found == mDnevPos.constEnd()) {
        prompt().message(PromptIcon::Warning, {},
                         (pok ? QStringLiteral("Невалиден тип доставка в дмевника на покупките!   Тип документ: ")
                              : QStringLiteral("Невалиден тип доставка в дмевника на продажбите!  Тип докуемент: ")) +
                             in.type + kCR + QStringLiteral("          Номер: ") + in.numb + kCR +
                             QStringLiteral("           Дата: ") + DateText(in.date) + kCR +
                             QStringLiteral("Код на доставка: ") + QString::number(code) + kCR +
                             QStringLiteral("Документът се пропуска."));
        return false;
    }
    const int p = found.value();
    const int last = 8 + Layout(ledger).amounts;
    if (p < 9 || p > last) {
        // A register row pointing outside the ledger would write into a column that is not there.
        prompt().message(PromptIcon::Warning, {},
                         (pok ? QStringLiteral("Кодът на доставка %1 сочи колона %2, която липсва в дневника на покупките!")
                              : QStringLiteral("Кодът на доставка %1 сочи колона %2, която липсва в дневника на продажбите!"))
                                 .arg(code)
                                 .arg(p) +
                             kCR + QStringLiteral("Тип документ: ") + in.type + kCR +
                             QStringLiteral("Номер: ") + in.numb + kCR + QStringLiteral("Дата: ") +
                             DateText(in.date) + kCR + QStringLiteral("Документът се пропуска."));
        return false;
    }
    AddTo(row, p, base);
    if (pok) {
        if (p == 10)
            AddTo(row, 11, dds);
        else if (p == 12)
            AddTo(row, 13, dds);
    } else {
        int vatColumn = 0;
        switch (p) {
        case 11: vatColumn = 12; break;
        case 17: vatColumn = 18; break;
        case 13:
        case 14: vatColumn = 15; break;
        case 16: vatColumn = 16; break;
        default: break;
        }
        if (vatColumn) {
            AddTo(row, vatColumn, dds);
            AddTo(row, 10, dds);
        }
        if (p == 11 || p == 13 || p == 14 || p == 17 || p == 19 || p == 20 || p == 21)
            AddTo(row, 9, base);
    }
    LedgerTotalBase += base;
    LedgerTotalDDS += dds;
    return true;
}

bool DnevLedgers::Prepare(Ledger ledger)
{
    const bool pok = ledger == Ledger::Purchases;
    const LedgerLayout &layout = Layout(ledger);
    db::Database &db = mDat.mainDb();
    QString error;
    auto fail = [&](const QString &text) {
        prompt().message(PromptIcon::Error, {}, db::errorMessage(text));
        if (Progress)
            Progress(0, 100);
        return false;
    };
    if (Progress)
        Progress(0, 100);
    shell::BusyScope busy;
    LedgerTotalBase = 0;
    LedgerTotalDDS = 0;
    if (!LoadDDSOper(&error))
        return fail(error);

    // The period's journal rows of this side, read whole before any row is placed.
    QSqlQuery q = db.query();
    const QString side = pok ? QStringLiteral("(DNEV_SDELKA BETWEEN 100 AND 199 OR DNEV_SDELKA "
                                              "BETWEEN 300 AND 399 OR DNEV_SDELKA = 99)")
                             : QStringLiteral("(DNEV_SDELKA BETWEEN 200 AND 299 OR DNEV_SDELKA "
                                              ">= 400 OR DNEV_SDELKA = 0 OR DNEV_SDELKA = 99)");
    if (!db.exec(q,
                 QStringLiteral("SELECT DNEV_DOCTYPE, DNEV_DOCNUMB, DNEV_DOCDATE, DNEV_DANNUMB, "
                                "DNEV_BULSTAT, DNEV_NAME, DNEV_SDELKA, DNEV_PREDMET, DNEV_SUMA, "
                                "DNEV_DDS, DNEV_AKCIZ, DNEV_DOCKEY FROM DNEV WHERE DNEV_YEAR = ? "
                                "AND DNEV_MESEC BETWEEN ? AND ? AND ") +
                     side +
                     QStringLiteral(" ORDER BY DNEV_DOCDATE, DNEV_DOCNUMB, DNEV_DANNUMB, DNEV_DOCKEY"),
                 {Year, FromMes, ToMes}))
        return fail(db.lastError());
    QList<Input> inputs;
    while (q.next()) {
        Input in;
        in.type = q.value(0).toString();
        in.numb = q.value(1).toString();
        in.date = q.value(2).toDate();
        in.danNumb = q.value(3).toString();
        in.bulstat = q.value(4).toString();
        in.name = q.value(5).toString();
        in.sdelka = q.value(6).toInt();
        in.predmet = q.value(7).toString();
        in.suma = q.value(8).toDouble();
        in.dds = q.value(9).toDouble();
        in.docKey = q.value(11).toInt();
        inputs << in;
    }
    q.finish();

    QSqlQuery lines = db.query();
    const QString lineSide = pok ? QStringLiteral("(DNEVDDS_SDELKA BETWEEN 100 AND 199 OR "
                                                  "DNEVDDS_SDELKA BETWEEN 300 AND 399)")
                                 : QStringLiteral("(DNEVDDS_SDELKA BETWEEN 200 AND 299 OR "
                                                  "DNEVDDS_SDELKA >= 400)");
    const QString linesSql = QStringLiteral("SELECT DNEVDDS_SDELKA, DNEVDDS_SUMA, DNEVDDS_DDS FROM "
                                            "DNEVDDS WHERE DNEVDDS_DOCKEY = ? AND ") +
                             lineSide + QStringLiteral(" ORDER BY DNEVDDS_SDELKA");

    const QString period = QStringLiteral("%1%2").arg(Year, 4, 10, QChar('0')).arg(ToMes, 2, 10, QChar('0'));
    QList<LedgerRow> rows;
    int redNumb = 0;
    int done = 0;
    for (const Input &in : inputs) {
        if (Progress)
            Progress(++done, int(inputs.size()));
        bool warn = false;
        const QString kind = DocKind(ledger, in.type, &warn);
        if (kind.isEmpty()) {
            if (warn)
                prompt().message(
                    PromptIcon::Warning, {},
                    (pok ? QStringLiteral("Невалиден тип документ в дмевника на покупките!Тип документ: ") + in.type +
                               kCR + QStringLiteral("        Номер: ") + in.numb + kCR +
                               QStringLiteral("         Дата: ")
                         : QStringLiteral("Невалиден тип документ в дмевника на продажбите!Тип документ: ") + in.type +
                               kCR + QStringLiteral("       Номер: ") + in.numb + kCR +
                               QStringLiteral("        Дата: ")) +
                        DateText(in.date) + kCR + QStringLiteral("Документът се пропуска."));
            continue;
        }
        LedgerRow row;
        row.INDDS = mirt::DDSNomer;
        row.DanPeriod = period;
        row.Klon = mirt::StrToInt(mirt::SysDDSKlon);
        row.Vid = kind;
        row.DocNumb = in.numb;
        row.Data = LedgerDate(in.date);
        row.KontrIN = (in.danNumb.isEmpty() || in.danNumb == QLatin1String("0000000000"))
                          ? in.bulstat
                          : in.danNumb;
        row.KontrIme = in.name.trimmed();
        row.Stoka = in.predmet.left(30).trimmed();
        for (int i = 0; i < layout.amounts; ++i)
            row.kol << QVariant();

        bool store = false;
        if (in.sdelka == 99) {
            if (!db.exec(lines, linesSql, {in.docKey}))
                return fail(db.lastError());
            while (lines.next()) {
                const int code = lines.value(0).toInt();
                if (pok ? code >= 200 : code <= 200)
                    continue;
                if (AddColumns(ledger, in, code, lines.value(1).toDouble(), lines.value(2).toDouble(), row))
                    store = true;
            }
            lines.finish();
        } else if (!pok && in.sdelka <= 0) {
            store = true; // an annulled document: its data without amounts
        } else {
            store = AddColumns(ledger, in, in.sdelka, in.suma, in.dds, row);
        }
        if (!store)
            continue;
        row.RedNumb = ++redNumb;
        rows << row;
    }

    QSqlDatabase work = mDat.workDb();
    const QString table = QString::fromLatin1(layout.table);
    if (!work.transaction())
        return fail(work.lastError().text());
    QSqlQuery del(work);
    bool ok = del.exec(QStringLiteral("DELETE FROM %1").arg(table));
    if (!ok)
        error = del.lastError().text();
    if (ok) {
        // Keys start again at 1: the key order is the order of preparation.
        QSqlQuery seq(work);
        seq.prepare(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"));
        seq.addBindValue(table);
        seq.exec();
        ok = WriteLedgerRows(work, ledger, rows, &error);
    }
    if (!ok || !work.commit()) {
        if (ok)
            error = work.lastError().text();
        work.rollback();
        return fail(error);
    }
    if (Progress)
        Progress(0, 100);
    return true;
}

} // namespace mirt::vat
