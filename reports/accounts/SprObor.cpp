#include "SprObor.h"

#include <cmath>

#include "Amounts.h"
#include "Database.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "WorkDb.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace mirt::accounts {

namespace {

QString Total()
{
    return QStringLiteral("ОБЩО");
}

// A text of printable ASCII and Cyrillic letters that MirtLib's Trim leaves as it is (no blank
// or control character at either end, no two blanks in a row, within its 255 characters):
// most document fields, which then skip the round trip through the code page.
bool TrimmedAlready(const QString &s)
{
    if (s.size() > 255)
        return false;
    QChar last = QLatin1Char(' ');
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u > 0x20 && u < 0x7F) || (u >= 0x0410 && u <= 0x044F) ||
              (u == 0x20 && last != QLatin1Char(' '))))
            return false;
        last = c;
    }
    return last != QLatin1Char(' ') || s.isEmpty();
}

QString TrimText(const QString &s)
{
    return TrimmedAlready(s) ? s : Trim(s);
}

// LeftPad(Trim(s), n) of a document field.
QString PadField(const QString &s, int n)
{
    if (!TrimmedAlready(s))
        return LeftPad(Trim(s), n);
    return s.size() >= n ? s : QString(n - s.size(), QLatin1Char(' ')) + s;
}

// ToCents of an amount of `units` ten-thousandths: in integers where that is exact.
Cents UnitsToCents(qint64 units, int decimals)
{
    Cents c = 0;
    return db::RoundUnits(units, decimals, &c) ? c
                                               : ToCents(double(units) / db::kAmountUnit, decimals);
}

const char *const kObDocFields[] = {"AccDate", "DocType", "DocName", "DocNumb", "DocDate", "DocArc",
                                    "DocArcN", "DtSmet",  "KtSmet",  "DtSuma",  "KtSuma"};

bool Query(db::Database &db, QSqlQuery &q, const QString &sql, const QVariantList &v,
           QString *error)
{
    if (db.exec(q, sql, v))
        return true;
    *error = db.lastError();
    return false;
}

} // namespace

QString AccountCondition(const QString &col, const QString &smetka, const QStringList &chosen,
                         bool prefix, QVariantList *values)
{
    if (smetka == QStringLiteral("избор") && !chosen.isEmpty()) {
        QStringList parts;
        for (int i = 0; i < chosen.size(); i += 1000) {
            QStringList marks;
            for (const QString &c : chosen.mid(i, 1000)) {
                marks << QStringLiteral("?");
                values->append(c);
            }
            parts << col + QStringLiteral(" IN (") + marks.join(',') + ')';
        }
        return '(' + parts.join(QStringLiteral(" OR ")) + ')';
    }
    if (!smetka.isEmpty()) {
        values->append(smetka);
        return col + (prefix ? QStringLiteral(" STARTING WITH ?") : QStringLiteral(" = ?"));
    }
    return QStringLiteral("SUBSTRING(") + col + QStringLiteral(" FROM 1 FOR 1) <> '9'");
}

void CloseRow(OborRow &r, int status)
{
    const Cents c = r.dtNac - r.ktNac;
    const Sides open = BalanceSides(status, c);
    r.dtNac = open.dt;
    r.ktNac = open.kt;
    const Sides close = BalanceSides(status, c + r.dtOb - r.ktOb);
    r.dtKr = close.dt;
    r.ktKr = close.kt;
}

bool CreateSprObDoc(const QSqlDatabase &work, QString *error)
{
    for (const char *t : {"SPROBOR", "SPROBDOC"}) {
        if (local::TableExists(work, QString::fromLatin1(t)))
            continue;
        for (const QString &s : seed::WorkTableScripts())
            if (s.contains(QStringLiteral("TABLE IF NOT EXISTS SPROBOR (")))
                local::ExecScript(work, s);
        if (local::TableExists(work, QString::fromLatin1(t)))
            continue;
        if (error)
            *error =
                QStringLiteral("В работната директория на потребителя не може да бъдесъздадена "
                               "работната таблица ") +
                (QString::fromLatin1(t) == QStringLiteral("SPROBOR")
                     ? QStringLiteral("SprObor.dat")
                     : QStringLiteral("SprObDoc.dat")) +
                QStringLiteral(". Възможна причина: недостатъчно място на диска или забрана "
                               "за създаване на файла. Оборотната ведомост не може да бъде "
                               "подготвена.");
        return false;
    }
    return true;
}

bool CreateSprObor(const QSqlDatabase &work, QString *error)
{
    if (local::TableExists(work, QStringLiteral("MAINOBOR")))
        return true;
    QString script;
    for (const QString &s : seed::WorkTableScripts())
        if (s.contains(QStringLiteral("TABLE IF NOT EXISTS SPROBOR (")))
            script = s;
    const int from = script.indexOf(QStringLiteral("CREATE TABLE IF NOT EXISTS SPROBOR ("));
    const int to = script.indexOf(QStringLiteral("CREATE TABLE IF NOT EXISTS SPROBDOC ("));
    QString def = from >= 0 && to > from ? script.mid(from, to - from) : QString();
    def.replace(QStringLiteral("SPROBOR"), QStringLiteral("MAINOBOR"));
    if (!def.isEmpty() && local::ExecScript(work, def) &&
        local::TableExists(work, QStringLiteral("MAINOBOR")))
        return true;
    if (error)
        *error = QStringLiteral(
            "В работната директория на потребителя не може да бъдесъздадена работната таблица "
            "MainObor.dat. Възможна причина: недостатъчно място на диска или забрана за създаване "
            "на файла. Оборотната ведомост не може да бъде подготвена.");
    return false;
}

void DropMainObor(const QSqlDatabase &work)
{
    QSqlQuery q(work);
    q.exec(QStringLiteral("DROP TABLE IF EXISTS MAINOBOR"));
}

bool StoreObor(const QSqlDatabase &work, const QString &table, const QList<OborRow> &rows,
               int decimals, QString *error)
{
    QSqlQuery q(work);
    bool ok = q.exec(QStringLiteral("DELETE FROM ") + table) &&
              q.prepare(QStringLiteral("INSERT INTO ") + table +
                        QStringLiteral(" (Smetka, SmetName, DtNac, KtNac, DtOb, KtOb, DtKr, KtKr) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; ok && i < rows.size(); ++i) {
        const OborRow &r = rows[i];
        q.bindValue(0, Text(r.smetka));
        q.bindValue(1, Text(r.name.left(60)));
        int p = 2;
        for (Cents c : {r.dtNac, r.ktNac, r.dtOb, r.ktOb, r.dtKr, r.ktKr})
            q.bindValue(p++, FromCents(c, decimals));
        ok = q.exec();
    }
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}

QString OborSql(const QString &table)
{
    const QString where = table == QStringLiteral("SPROBOR")
                              ? QStringLiteral(" WHERE (DtOb <> 0 OR KtOb <> 0)")
                              : QStringLiteral(" WHERE (DtNac <> 0 OR KtNac <> 0 OR DtOb <> 0 OR "
                                               "KtOb <> 0 OR DtKr <> 0 OR KtKr <> 0)");
    return QStringLiteral("SELECT Smetka, SmetName, DtNac, KtNac, DtOb, KtOb, DtKr, KtKr FROM ") +
           table + where + QStringLiteral(" ORDER BY Smetka");
}

QString ObDocsSql(const QList<int> &order)
{
    QStringList keys;
    for (int k : order) {
        if (k < 1 || k > 11) {
            keys.clear();
            break;
        }
        keys << QString::fromLatin1(kObDocFields[k - 1]);
    }
    if (keys.isEmpty())
        keys = QStringList{"AccDate", "DocType", "DocNumb", "DocDate",
                           "DocArc",  "DocArcN", "DtSmet",  "KtSmet"};
    // Lines equal in every field shown keep the order of their documents.
    return QStringLiteral("SELECT Smetka, AccDate, DocType, DocName, DocNumb, DocDate, DocArc, "
                          "DocArcN, DtSmet, KtSmet, DtSuma, KtSuma, DocKey FROM SPROBDOC WHERE "
                          "Smetka = ? ORDER BY ") +
           keys.join(',') + QStringLiteral(",DocKey");
}

bool PostingSums(db::Database &db, const char *col, const QDate &from, const QDate &to,
                 bool toIncluded, const QString &smetka, const QStringList &chosen, bool prefix,
                 QHash<QString, double> *out, QString *error)
{
    out->clear();
    // Every account: the period's documents and their postings. Chosen accounts: on the
    // postings' own dates, so that the accounts' indexes give their postings alone (over every
    // account that walk would cost more than the documents' index).
    QVariantList values;
    QString period;
    if (smetka.isEmpty()) {
        period = toIncluded ? QStringLiteral("DOC_ACCDATE >= ? AND DOC_ACCDATE <= ?")
                            : QStringLiteral("DOC_ACCDATE >= ? AND DOC_ACCDATE < ?");
        values << from << to;
    } else {
        period = AccountedIn(from, to, toIncluded, &values);
    }
    const QString c = AccountCondition(QString::fromLatin1(col), smetka, chosen, prefix, &values);
    const QString sql =
        QStringLiteral("SELECT %1, SUM(CONT_SUMA) FROM DOC JOIN CONT ON DOC_KEY = CONT_DOCKEY "
                       "WHERE ")
            .arg(QString::fromLatin1(col)) +
        period + QStringLiteral(" AND ") + c +
        QStringLiteral(" GROUP BY %1").arg(QString::fromLatin1(col));
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!Query(db, q, sql, values, error))
        return false;
    while (q.next())
        out->insert(q.value(0).toString(), q.value(1).toDouble());
    return true;
}

// ---- by documents

TSprObDateDat::TSprObDateDat(db::Database &db, const QSqlDatabase &work) : mDb(db), mWork(work) {}

bool TSprObDateDat::Read(QString *error, const Progress &progress)
{
    if (!db::ensureRead(mDb)) {
        *error = mDb.IBTrans().lastError();
        return false;
    }
    const SprObDateParams &p = params;
    auto cond = [&](const char *col, QVariantList *v) {
        return AccountCondition(QString::fromLatin1(col), p.smetka, p.chosen, p.maskChk, v);
    };
    QSqlQuery q = mDb.query();
    q.setForwardOnly(true);
    mSmet.clear();
    QVariantList v;
    const QString smetCond = cond("SDEF_SMETKA", &v);
    if (!Query(mDb, q,
               QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME, SDEF_STATUS FROM SMETDEF WHERE ") +
                   smetCond + QStringLiteral(" ORDER BY SDEF_SMETKA"),
               v, error))
        return false;
    while (q.next())
        mSmet.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()});
    mSal.clear();
    v = {p.workYear, mFrom.month()};
    const QString oborCond = cond("OBOR_SMETKA", &v);
    if (!Query(mDb, q,
               QStringLiteral("SELECT OBOR_SMETKA, OBOR_SALDO FROM OBOR WHERE OBOR_YEAR = ? AND "
                              "OBOR_MESEC = ? AND ") +
                   oborCond,
               v, error))
        return false;
    while (q.next())
        mSal.insert(q.value(0).toString(), q.value(1).toDouble());
    auto sums = [&](const char *col, const QDate &from, const QDate &to, bool toIncluded,
                    QHash<QString, double> *out, const QString &caption) {
        if (progress)
            progress(caption, 0, 100);
        return PostingSums(mDb, col, from, to, toIncluded, p.smetka, p.chosen, p.maskChk, out,
                           error);
    };
    mDtBefore.clear();
    mKtBefore.clear();
    if (mFrom.day() != 1) {
        const QDate first(mFrom.year(), mFrom.month(), 1);
        if (!sums("CONT_DTSMET", first, mFrom, false, &mDtBefore,
                  QStringLiteral("Дебитни обороти преди ") + p.startText) ||
            !sums("CONT_KTSMET", first, mFrom, false, &mKtBefore,
                  QStringLiteral("Кредитни обороти преди ") + p.startText))
            return false;
    }
    // The period's turnovers are summed by the pass that writes the documents' lines.
    mDtIn.clear();
    mKtIn.clear();
    mDocsStored = false;
    ++mReads;
    return true;
}

RunResult TSprObDateDat::Process(const Progress &progress)
{
    // Every figure of the statement from one state that holds every committed document.
    db::StatementRead read(mDb);
    if (!read.ok())
        return RunError(db::errorMessage(read.lastError()));
    RunResult r = CheckPeriod(params.startText, params.endText, params.workYear, &mFrom, &mTo);
    if (!r.ok)
        return r;
    r = {};
    QString err;
    if (!CreateSprObDoc(mWork, &err)) {
        r.error = true;
        r.message = err;
        return r;
    }
    const int dec = params.decimals;
    if (NeedRequery) {
        mLens = GetDocLens(mDb, mFrom, mTo);
        if (progress)
            progress(QStringLiteral("Салда към ") + params.startText, 0, 100);
        if (!Read(&err, progress)) {
            r.error = true;
            r.message = db::errorMessage(err);
            return r;
        }
    }
    QSqlDatabase w = mWork;
    const bool docs = !mDocsStored || mDocsFlds != params.smetFldsIn;
    auto failed = [&]() {
        if (err.isEmpty())
            err = w.lastError().text();
        w.rollback();
        mDocsStored = false;
        r.error = true;
        r.message = db::errorMessage(err);
        return r;
    };
    if (!w.transaction() || (docs && !StoreDocs(w, progress, &err)))
        return failed();
    if (progress)
        progress(QStringLiteral("Подготовка на оборотната ведомост"), 0, int(mSmet.size()));
    mRows.clear();
    QHash<QString, int> status;
    for (const Smet &s : std::as_const(mSmet)) {
        status.insert(s.code, s.status);
        OborRow row;
        row.smetka = s.code;
        row.name = Trim(s.name);
        bool found = mSal.contains(s.code);
        Cents b = ToCents(mSal.value(s.code), dec);
        b += ToCents(mDtBefore.value(s.code), dec) - ToCents(mKtBefore.value(s.code), dec);
        if (b != 0) {
            const Sides open = BalanceSides(s.status, b);
            row.dtNac = open.dt;
            row.ktNac = open.kt;
            found = true;
        }
        row.dtOb = ToCents(mDtIn.value(s.code), dec);
        row.ktOb = ToCents(mKtIn.value(s.code), dec);
        found = found || row.dtOb != 0 || row.ktOb != 0;
        if (found)
            mRows.append(row);
    }
    // The closing pass; the totals count every account, also those without turnover.
    OborRow total;
    total.smetka = Total();
    int closed = 0;
    for (OborRow &row : mRows) {
        if (progress)
            progress(QStringLiteral("Изчисляване на оборотната ведомост"), closed++,
                     int(mRows.size()));
        CloseRow(row, status.value(row.smetka, 0));
        total.dtNac += row.dtNac;
        total.ktNac += row.ktNac;
        total.dtOb += row.dtOb;
        total.ktOb += row.ktOb;
        total.dtKr += row.dtKr;
        total.ktKr += row.ktKr;
    }
    mRows.append(total);

    if (!StoreObor(w, QStringLiteral("SPROBOR"), mRows, dec, &err) || !w.commit())
        return failed();
    mDocsStored = true;
    mDocsFlds = params.smetFldsIn;
    NeedRequery = false;
    r.ok = true;
    return r;
}

bool TSprObDateDat::StoreDocs(const QSqlDatabase &work, const Progress &progress,
                              QString *error)
{
    const SprObDateParams &p = params;
    const int dec = p.decimals;
    QSqlQuery ins(work);
    // The unique index is built once after the inserts rather than kept up at every line.
    if (!ins.exec(QStringLiteral("DELETE FROM SPROBDOC")) ||
        !ins.exec(QStringLiteral("DROP INDEX IF EXISTS SPROBDOC_Primary"))) {
        *error = ins.lastError().text();
        return false;
    }
    local::BatchInsert put(work, QStringLiteral("INSERT INTO SPROBDOC (Smetka, DocType, DocNumb, "
                                               "DocDate, DocArc, DocArcN, DtSmet, KtSmet, "
                                               "DocName, DtSuma, KtSuma, AccDate, DocKey) VALUES "
                                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!put.isValid()) {
        *error = put.lastError();
        return false;
    }
    if (!db::ensureRead(mDb)) {
        *error = mDb.IBTrans().lastError();
        return false;
    }
    // One pass over the period's documents in the order of DOC_ACCKEY_IDX (no sort): the
    // postings of a document come together, and its lines (a line per account, document and
    // correspondent pair) are written before the next document is read.
    // Every account: every posting is read and an account of class 9 is left out here, once per
    // account rather than by the server at every posting. Chosen accounts: the accounts'
    // indexes give their postings alone, each flagged by the side (or sides) listed.
    const bool every = p.smetka.isEmpty();
    QVariantList dtValues, ktValues;
    const QString dtCond =
        AccountCondition(QStringLiteral("CONT_DTSMET"), p.smetka, p.chosen, p.maskChk, &dtValues);
    const QString ktCond =
        AccountCondition(QStringLiteral("CONT_KTSMET"), p.smetka, p.chosen, p.maskChk, &ktValues);
    QVariantList values;
    QString sql = QStringLiteral("SELECT DOC_ACCDATE, DOC_TYPE, DOC_TEXT, DOC_NUMB, DOC_DATE, "
                                 "DOC_ARC, DOC_ARCN, CONT_DTSMET, CONT_KTSMET, CONT_SUMA, DOC_KEY");
    if (every) {
        sql += QStringLiteral(" FROM DOC JOIN CONT ON DOC_KEY = CONT_DOCKEY WHERE DOC_ACCDATE >= ? "
                              "AND DOC_ACCDATE <= ?");
        values << mFrom << mTo;
    } else {
        values = dtValues + ktValues;
        sql += QStringLiteral(", IIF(") + dtCond + QStringLiteral(", 1, 0), IIF(") + ktCond +
               QStringLiteral(", 1, 0) FROM DOC JOIN CONT ON DOC_KEY = CONT_DOCKEY WHERE ") +
               AccountedIn(mFrom, mTo, true, &values) + QStringLiteral(" AND ((") + dtCond +
               QStringLiteral(") OR (") + ktCond + QStringLiteral("))");
        values += dtValues + ktValues;
    }
    sql += QStringLiteral(" ORDER BY DOC_ACCDATE, DOC_KEY");
    QSqlQuery q = mDb.query();
    q.setForwardOnly(true);
    if (!Query(mDb, q, sql, values, error))
        return false;
    // Each account met, once: its code as written and its period turnover on each side, summed
    // exactly in the ten-thousandths the amounts are kept in.
    struct Account
    {
        QString code;
        QByteArray utf8;
        bool listed = true; // every account: not of class 9
        qint64 sum[2] = {0, 0};
    };
    std::vector<Account> accounts;
    QHash<QString, int> accountIndex;
    auto account = [&](const QString &code) {
        auto it = accountIndex.constFind(code);
        if (it != accountIndex.constEnd())
            return *it;
        const QString c = local::NotNull(code);
        accounts.push_back({c, c.toUtf8(), !every || !c.startsWith(QLatin1Char('9')), {0, 0}});
        return *accountIndex.insert(code, int(accounts.size() - 1));
    };
    const int none = account(QStringLiteral(""));
    // The current document's header, as written (UTF-8, bound as it is), and its lines (one per
    // account and correspondent pair; a document has a few).
    struct Line
    {
        int smetka, dtSmet, ktSmet;
        Cents dt = 0, kt = 0;
    };
    std::vector<Line> lines;
    QByteArray acc, type, numb, arc, arcn, name, date;
    int key = 0;
    auto flush = [&]() {
        // In the accounts' order, so that lines tied in a chosen order keep it.
        auto codes = [&](const Line &l) {
            return std::tie(accounts[size_t(l.smetka)].code, accounts[size_t(l.dtSmet)].code,
                            accounts[size_t(l.ktSmet)].code);
        };
        if (lines.size() > 1)
            std::sort(lines.begin(), lines.end(),
                      [&](const Line &x, const Line &y) { return codes(x) < codes(y); });
        for (const Line &l : lines) {
            put.bindUtf8(0, accounts[size_t(l.smetka)].utf8);
            put.bindUtf8(1, type);
            put.bindUtf8(2, numb);
            put.bindUtf8(3, date);
            put.bindUtf8(4, arc);
            put.bindUtf8(5, arcn);
            put.bindUtf8(6, accounts[size_t(l.dtSmet)].utf8);
            put.bindUtf8(7, accounts[size_t(l.ktSmet)].utf8);
            put.bindUtf8(8, name);
            put.bind(9, FromCents(l.dt, dec));
            put.bind(10, FromCents(l.kt, dec));
            put.bindUtf8(11, acc);
            put.bind(12, key);
            if (!put.exec()) {
                *error = put.lastError();
                return false;
            }
        }
        lines.clear();
        return true;
    };
    // The progress goes by the accounting dates read.
    const QString caption = QStringLiteral("Подготовка на документите");
    const int days = int(mFrom.daysTo(mTo)) + 1;
    if (progress)
        progress(caption, 0, days);
    int rows = 0;
    while (q.next()) {
        if (q.value(10).toInt() != key) {
            if (!flush())
                return false;
            const QDate accDate = q.value(0).toDate();
            acc = DateSql(accDate).toUtf8();
            key = q.value(10).toInt();
            type = TrimText(q.value(1).toString()).toUtf8();
            name = q.value(2).toString().left(40).toUtf8();
            numb = PadField(q.value(3).toString(), mLens.numb).toUtf8();
            date = DateSql(q.value(4).toDate()).toUtf8();
            arc = PadField(q.value(5).toString(), mLens.arc).toUtf8();
            arcn = PadField(q.value(6).toString(), mLens.arcn).toUtf8();
            if (progress && ++rows % 1000 == 0)
                progress(caption, int(mFrom.daysTo(accDate)), days);
        }
        const int dtSmet = account(q.value(7).toString()), ktSmet = account(q.value(8).toString());
        const qint64 units = db::AmountUnits(q.value(9).toDouble());
        const Cents suma = UnitsToCents(units, dec);
        for (int s = 0; s < 2; ++s) {
            const int smetka = s == 0 ? dtSmet : ktSmet;
            if (every ? !accounts[size_t(smetka)].listed : q.value(11 + s).toInt() == 0)
                continue;
            accounts[size_t(smetka)].sum[s] += units;
            const int dtPair = p.smetFldsIn ? dtSmet : none;
            const int ktPair = p.smetFldsIn ? ktSmet : none;
            auto it = std::find_if(lines.begin(), lines.end(), [&](const Line &l) {
                return l.smetka == smetka && l.dtSmet == dtPair && l.ktSmet == ktPair;
            });
            if (it == lines.end())
                it = lines.insert(lines.end(), Line{smetka, dtPair, ktPair});
            (s == 0 ? it->dt : it->kt) += suma;
        }
    }
    if (q.lastError().isValid()) {
        *error = db::errorText(q.lastError());
        return false;
    }
    if (!flush())
        return false;
    if (!put.flush()) {
        *error = put.lastError();
        return false;
    }
    if (!local::CreateIndexes(
            work,
            {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS SPROBDOC_Primary ON SPROBDOC "
                            "(Smetka, AccDate, DocType, DocNumb, DocDate, DocArc, DocArcN, DtSmet, "
                            "KtSmet, DocKey)")},
            error))
        return false;
    // The turnovers as the server sums the amounts: exactly, in ten-thousandths.
    mDtIn.clear();
    mKtIn.clear();
    for (const Account &a : accounts)
        for (int s = 0; s < 2; ++s)
            if (a.sum[s] != 0)
                (s == 0 ? mDtIn : mKtIn).insert(a.code, double(a.sum[s]) / db::kAmountUnit);
    return true;
}

// ---- by month range

TSprOborDat::TSprOborDat(db::Database &db, const QSqlDatabase &work) : mDb(db), mWork(work) {}

bool TSprOborDat::Read(const Progress &progress, QString *error)
{
    auto caption = [&](const QString &text) {
        if (progress)
            progress(text, 0, 100);
    };
    if (!db::ensureRead(mDb)) {
        *error = mDb.IBTrans().lastError();
        return false;
    }
    const SprOborParams &p = params;
    auto cond = [&](const char *col, QVariantList *v) {
        return AccountCondition(QString::fromLatin1(col), p.smetka, p.chosen, p.maskChk, v);
    };
    QSqlQuery q = mDb.query();
    q.setForwardOnly(true);
    mSmet.clear();
    QVariantList v;
    const QString smetCond = cond("SDEF_SMETKA", &v);
    if (!Query(
            mDb, q,
            QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME, SDEF_STATUS, SDEF_SUBSMETS FROM SMETDEF "
                           "WHERE ") +
                smetCond + QStringLiteral(" ORDER BY SDEF_SMETKA"),
            v, error))
        return false;
    while (q.next())
        mSmet.append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()});
    mSal.clear();
    const int month = p.byDates ? mFrom.month() : p.startMes;
    // The balances are those at the first day of the start month.
    caption(QStringLiteral("Салда към 01.%1.%2").arg(month, 2, 10, QChar('0')).arg(p.workYear));
    v = {p.workYear, month};
    QString c = cond("OBOR_SMETKA", &v);
    if (!Query(mDb, q,
               QStringLiteral("SELECT OBOR_SMETKA, OBOR_SALDO FROM OBOR WHERE OBOR_YEAR = ? AND "
                              "OBOR_MESEC = ? AND ") +
                   c,
               v, error))
        return false;
    while (q.next())
        mSal.insert(q.value(0).toString(), q.value(1).toDouble());
    mObor.clear();
    mBefore.clear();
    if (p.byDates) {
        // The balance at the start date: the month's opening and the postings before the date.
        QHash<QString, double> dt, kt;
        if (mFrom.day() != 1) {
            const QDate first(mFrom.year(), mFrom.month(), 1);
            caption(QStringLiteral("Дебитни обороти преди ") + p.startText);
            if (!PostingSums(mDb, "CONT_DTSMET", first, mFrom, false, p.smetka, p.chosen, p.maskChk,
                             &dt, error))
                return false;
            caption(QStringLiteral("Кредитни обороти преди ") + p.startText);
            if (!PostingSums(mDb, "CONT_KTSMET", first, mFrom, false, p.smetka, p.chosen, p.maskChk,
                             &kt, error))
                return false;
            for (auto it = dt.cbegin(); it != dt.cend(); ++it)
                mBefore[it.key()].first = it.value();
            for (auto it = kt.cbegin(); it != kt.cend(); ++it)
                mBefore[it.key()].second = it.value();
        }
        // The period's turnovers: whole months of the working year from the month balances,
        // the days of a partial month at either end from the postings. Both sides agree: every
        // posting is kept in OBOR under the month and year of its accounting date (the writers
        // refuse a document whose accounting date lies in another month or year than the one
        // it is saved in). A month without documents is left out, as the postings leave it:
        // turnovers entered by hand, which only such a month can take, have none behind them.
        QList<std::pair<QDate, QDate>> days;
        int wholeFrom = 0, wholeTo = 0;
        for (QDate m(mFrom.year(), mFrom.month(), 1); m <= mTo; m = m.addMonths(1)) {
            const QDate last = m.addMonths(1).addDays(-1);
            const QDate s = std::max(mFrom, m), e = std::min(mTo, last);
            if (s == m && e == last && m.year() == p.workYear) {
                wholeFrom = wholeFrom ? wholeFrom : m.month();
                wholeTo = m.month();
            } else if (!days.isEmpty() && days.last().second.addDays(1) == s) {
                days.last().second = e;
            } else {
                days.append({s, e});
            }
        }
        // Summed exactly, in the ten-thousandths the amounts are kept in. (The ORDER BY walks
        // the index and stops at the first document; without it the engine collects every
        // document of the month first.)
        QHash<QString, std::pair<qint64, qint64>> sums;
        auto add = [&](const QHash<QString, double> &h, bool debit) {
            for (auto it = h.cbegin(); it != h.cend(); ++it)
                (debit ? sums[it.key()].first : sums[it.key()].second) +=
                    db::AmountUnits(it.value());
        };
        const QString range = p.startText + QStringLiteral(" до ") + p.endText;
        caption(QStringLiteral("Дебитни обороти от ") + range);
        if (wholeFrom) {
            v = {p.workYear, wholeFrom, wholeTo};
            c = cond("OBOR_SMETKA", &v);
            if (!Query(mDb, q,
                       QStringLiteral("SELECT OBOR_SMETKA, SUM(OBOR_DTOBOROT), SUM(OBOR_KTOBOROT) "
                                      "FROM OBOR WHERE OBOR_YEAR = ? AND OBOR_MESEC BETWEEN ? AND "
                                      "? AND EXISTS (SELECT 1 FROM DOC WHERE DOC_YEAR = OBOR_YEAR "
                                      "AND DOC_MESEC = OBOR_MESEC ORDER BY DOC_YEAR, DOC_MESEC) "
                                      "AND ") +
                           c + QStringLiteral(" GROUP BY OBOR_SMETKA"),
                       v, error))
                return false;
            while (q.next()) {
                auto &s = sums[q.value(0).toString()];
                s.first += db::AmountUnits(q.value(1).toDouble());
                s.second += db::AmountUnits(q.value(2).toDouble());
            }
        }
        for (const auto &[s, e] : std::as_const(days)) {
            if (!PostingSums(mDb, "CONT_DTSMET", s, e, true, p.smetka, p.chosen, p.maskChk, &dt,
                             error))
                return false;
            add(dt, true);
        }
        caption(QStringLiteral("Кредитни обороти от ") + range);
        for (const auto &[s, e] : std::as_const(days)) {
            if (!PostingSums(mDb, "CONT_KTSMET", s, e, true, p.smetka, p.chosen, p.maskChk, &kt,
                             error))
                return false;
            add(kt, false);
        }
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            mObor.insert(it.key(), {double(it.value().first) / db::kAmountUnit,
                                    double(it.value().second) / db::kAmountUnit});
        mGroupNames.clear();
        ++mReads;
        return true;
    }
    caption(QStringLiteral("Обороти от ") + MonthString(p.startMes) + QStringLiteral(" до ") +
            MonthString(p.endMes) + ' ' + QString::number(p.workYear));
    v = {p.workYear, p.startMes, p.endMes};
    c = cond("OBOR_SMETKA", &v);
    if (!Query(
            mDb, q,
            QStringLiteral("SELECT OBOR_SMETKA, SUM(OBOR_DTOBOROT), SUM(OBOR_KTOBOROT) FROM OBOR "
                           "WHERE OBOR_YEAR = ? AND OBOR_MESEC BETWEEN ? AND ? AND ") +
                c + QStringLiteral(" GROUP BY OBOR_SMETKA"),
            v, error))
        return false;
    while (q.next())
        mObor.insert(q.value(0).toString(), {q.value(1).toDouble(), q.value(2).toDouble()});
    mGroupNames.clear();
    ++mReads;
    return true;
}

QString TSprOborDat::GroupName(const QString &g, const QString &own)
{
    auto it = mGroupNames.constFind(g);
    if (it != mGroupNames.constEnd())
        return it->isNull() ? own : *it;
    QString name;
    QSqlQuery q = mDb.query();
    if (g.size() < 3 &&
        mDb.exec(q, QStringLiteral("SELECT NAME FROM SMETGR WHERE GRUPA = ?"), {g}) && q.next())
        name = q.value(0).toString();
    else if (mDb.exec(q, QStringLiteral("SELECT SDEF_NAME FROM SMETDEF WHERE SDEF_SMETKA = ?"),
                      {g}) &&
             q.next())
        name = q.value(0).toString();
    else
        name = QString(); // null: the account's own name
    if (!name.isNull())
        name = Trim(name);
    mGroupNames.insert(g, name);
    return name.isNull() ? own : name;
}

RunResult TSprOborDat::Process(const Progress &progress)
{
    // Every figure of the statement from one state that holds every committed document.
    db::StatementRead read(mDb);
    if (!read.ok())
        return RunError(db::errorMessage(read.lastError()));
    RunResult r;
    const SprOborParams &p = params;
    if (p.byDates) {
        r = CheckPeriod(p.startText, p.endText, p.workYear, &mFrom, &mTo);
        if (!r.ok)
            return r;
        r = {};
    } else if (r = CheckMonths(p.startMes, p.endMes); !r.ok) {
        return r;
    }
    r = {};
    QString err;
    if (!CreateSprObor(mWork, &err)) {
        r.error = true;
        r.message = err;
        return r;
    }
    if (NeedRequery) {
        if (!Read(progress, &err)) {
            r.error = true;
            r.message = db::errorMessage(err);
            return r;
        }
    }
    const int dec = p.decimals;
    const int n = p.group ? qBound(1, p.brZnak, 10) : 0;
    std::map<QString, OborRow> rows;
    QHash<QString, int> status;
    auto row = [&](const QString &code, const QString &name) -> OborRow & {
        auto it = rows.find(code);
        if (it == rows.end()) {
            OborRow o;
            o.smetka = code;
            o.name = name;
            it = rows.emplace(code, o).first;
        }
        return it->second;
    };
    int done = 0;
    for (const Smet &s : std::as_const(mSmet)) {
        if (progress)
            progress(QStringLiteral("Подготовка на оборотната ведомост"), ++done,
                     int(mSmet.size()));
        status.insert(s.code, s.status);
        const QString name = Trim(s.name);
        if (s.subs > 0) {
            if (!p.group)
                row(Trim(s.code) + '*', name);
            continue;
        }
        OborRow a;
        bool found = mSal.contains(s.code);
        // The postings before the start date: the debit and the credit sum, each rounded.
        const Cents b = ToCents(mSal.value(s.code), dec) +
                        ToCents(mBefore.value(s.code).first, dec) -
                        ToCents(mBefore.value(s.code).second, dec);
        if (found || b != 0) {
            const Sides open = BalanceSides(s.status, b);
            a.dtNac = open.dt;
            a.ktNac = open.kt;
            found = true;
        }
        a.dtOb = ToCents(mObor.value(s.code).first, dec);
        a.ktOb = ToCents(mObor.value(s.code).second, dec);
        found = found || (p.byDates ? a.dtOb != 0 || a.ktOb != 0 : mObor.contains(s.code));
        if (!found)
            continue;
        auto add = [&](OborRow &to) {
            to.dtNac += a.dtNac;
            to.ktNac += a.ktNac;
            to.dtOb += a.dtOb;
            to.ktOb += a.ktOb;
        };
        if (p.group) {
            const QString g = s.code.left(n);
            add(row(g, GroupName(g, name)));
            continue;
        }
        add(row(s.code, name));
        const int slash = s.code.indexOf('/');
        if (slash >= 0)
            add(row(s.code.left(slash) + '*', name));
    }
    mRows.clear();
    OborRow total;
    total.smetka = Total();
    int closed = 0;
    for (auto &[code, o] : rows) {
        if (progress)
            progress(QStringLiteral("Изчисляване на оборотната ведомост"), ++closed,
                     int(rows.size()));
        const bool summary = code.contains('*');
        CloseRow(o, status.value(summary ? code.left(code.size() - 1) : code, 0));
        if (!summary) {
            total.dtNac += o.dtNac;
            total.ktNac += o.ktNac;
            total.dtOb += o.dtOb;
            total.ktOb += o.ktOb;
            total.dtKr += o.dtKr;
            total.ktKr += o.ktKr;
        }
        mRows.append(o);
    }
    mRows.append(total);
    QSqlDatabase w = mWork;
    if (!w.transaction() || !StoreObor(w, QStringLiteral("MAINOBOR"), mRows, dec, &err) ||
        !w.commit()) {
        if (err.isEmpty())
            err = w.lastError().text();
        w.rollback();
        r.error = true;
        r.message = db::errorMessage(err);
        return r;
    }
    NeedRequery = false;
    r.ok = true;
    return r;
}

} // namespace mirt::accounts
