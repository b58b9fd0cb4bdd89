#include "Analyze.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "ShellUi.h"
#include "StoredProc.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace mirt::service {

using shell::Ui;

namespace {

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Reads run in the program's transaction, started when none is open.
bool Exec(db::Database &db, QSqlQuery &q, const QString &sql, const QVariantList &args,
          QString *error)
{
    if (db.exec(q, sql, args))
        return true;
    SetError(error, db.lastError());
    return false;
}

bool ExecLocal(QSqlQuery &q, const QString &sql, const QVariantList &args, QString *error)
{
    if (!q.prepare(sql)) {
        SetError(error, q.lastError().text());
        return false;
    }
    for (const QVariant &v : args)
        q.addBindValue(v);
    if (q.exec())
        return true;
    SetError(error, q.lastError().text());
    return false;
}

// A work-table write sequence: committed by commit(), rolled back otherwise.
class LocalTrans
{
public:
    explicit LocalTrans(QSqlDatabase db) : mDb(db) { mOk = mDb.transaction(); }
    ~LocalTrans()
    {
        if (mOk && !mDone)
            mDb.rollback();
    }
    bool ok() const { return mOk; }
    bool commit()
    {
        mDone = true;
        return mDb.commit();
    }

private:
    QSqlDatabase mDb;
    bool mOk = false, mDone = false;
};

// The gauge of the message form, advanced row by row and wrapped at 100 like the document
// analysis' gauge.
void Gauge(int max, int pos)
{
    Ui().MessGauge(max, pos, true);
}

QString Month(int m)
{
    return AnalMonthNames().value(m - 1);
}

} // namespace

const QStringList &AnalMonthNames()
{
    static const QStringList names = {
        QStringLiteral("януари"),   QStringLiteral("февруари"), QStringLiteral("март"),
        QStringLiteral("април"),    QStringLiteral("май"),      QStringLiteral("юни"),
        QStringLiteral("юли"),      QStringLiteral("август"),   QStringLiteral("септември"),
        QStringLiteral("октомври"), QStringLiteral("ноември"),  QStringLiteral("декември")};
    return names;
}

bool SmetSums::Agrees() const
{
    if (subSmets >= 1)
        return true;
    const bool q = quant >= 1;
    if (obSal != anSal || (q && anSal != natSal))
        return false;
    if (obDt != anDt || anDt != contDt || (q && contDt != natDt))
        return false;
    if (obKt != anKt || anKt != contKt || (q && contKt != natKt))
        return false;
    return true;
}

bool SmetSums::DebitDiffers() const
{
    return subSmets < 1 && (!(obDt == anDt && anDt == contDt) || (quant >= 1 && contDt != natDt));
}

bool SmetSums::CreditDiffers() const
{
    return subSmets < 1 && (!(obKt == anKt && anKt == contKt) || (quant >= 1 && contKt != natKt));
}

TAnalyzeDat::TAnalyzeDat(db::Database &db, QSqlDatabase work) : mDb(db), mWork(work) {}

double TAnalyzeDat::R(double v) const
{
    return RealRound(TotalDec, v);
}

// ------------------------------------------------------------------ document analysis

int TAnalyzeDat::ProcessAnalDoc(QString *error)
{
    if (!db::ensureRead(mDb, error))
        return -1;
    LocalTrans lt(mWork);
    QSqlQuery w(mWork);
    if (!lt.ok() || !ExecLocal(w, QStringLiteral("DELETE FROM AnalDoc"), {}, error))
        return -1;

    struct Row
    {
        int docKey = 0, contKey = 0;
        QString dt, kt;
        double cont = 0, quant = 0;
    };
    // Both passes group by the side of the lines: a posting with differing lines on both sides
    // (or differing stock and currency lines) collects its amount once per group.
    const QString passes[2][2] = {
        {QStringLiteral("Зареждане на разликите с натурите: "),
         QStringLiteral("SELECT C.CONT_DOCKEY, C.CONT_KEY, C.CONT_DTSMET, C.CONT_KTSMET, "
                        "M.MDOC_TIPKONT, C.CONT_SUMA, SUM(M.MDOC_DOCST - M.MDOC_OTSSUMA) "
                        "FROM CONT C JOIN MDOC M ON M.MDOC_CONTKEY = C.CONT_KEY "
                        "WHERE C.CONT_YEAR = ? AND C.CONT_MESEC = ? "
                        "GROUP BY C.CONT_DOCKEY, C.CONT_KEY, C.CONT_DTSMET, C.CONT_KTSMET, "
                        "M.MDOC_TIPKONT, C.CONT_SUMA HAVING C.CONT_SUMA <> SUM(M.MDOC_DOCST) "
                        "ORDER BY C.CONT_DTSMET, C.CONT_KTSMET")},
        {QStringLiteral("Зареждане на разликите с валутите: "),
         QStringLiteral("SELECT C.CONT_DOCKEY, C.CONT_KEY, C.CONT_DTSMET, C.CONT_KTSMET, "
                        "V.VDOC_TIPKONT, C.CONT_SUMA, SUM(V.VDOC_DOCST) "
                        "FROM CONT C JOIN VDOC V ON V.VDOC_CONTKEY = C.CONT_KEY "
                        "WHERE C.CONT_YEAR = ? AND C.CONT_MESEC = ? "
                        "GROUP BY C.CONT_DOCKEY, C.CONT_KEY, C.CONT_DTSMET, C.CONT_KTSMET, "
                        "V.VDOC_TIPKONT, C.CONT_SUMA HAVING C.CONT_SUMA <> SUM(V.VDOC_DOCST) "
                        "ORDER BY C.CONT_DTSMET, C.CONT_KTSMET")}};

    Ui().MessShow(QStringLiteral("АНАЛИЗ НА ДОКУМЕНТИТЕ"), passes[0][0]);
    QMap<QPair<int, int>, Row> found; // (document, posting) -> sums
    QList<QPair<int, int>> order;
    for (const auto &pass : passes) {
        QSqlQuery q = mDb.query();
        if (!Exec(mDb, q, pass[1], {WorkYear, AnalMonth}, error))
            return -1;
        QList<Row> rows;
        while (q.next()) {
            Row r;
            r.docKey = q.value(0).toInt();
            r.contKey = q.value(1).toInt();
            r.dt = q.value(2).toString();
            r.kt = q.value(3).toString();
            r.cont = q.value(5).toDouble();
            r.quant = q.value(6).toDouble();
            rows << r;
        }
        q.finish();
        Ui().MessLabel(pass[0] + QString::number(rows.size()));
        Gauge(100, 0);
        int pos = 0;
        for (const Row &r : rows) {
            // AddDocDifference: equal after rounding is no difference.
            if (R(r.cont) != R(r.quant)) {
                const QPair<int, int> key(r.docKey, r.contKey);
                auto it = found.find(key);
                if (it == found.end()) {
                    Row n = r;
                    n.cont = n.quant = 0;
                    it = found.insert(key, n);
                    order << key;
                }
                it->cont = R(it->cont + R(r.cont));
                it->quant = R(it->quant + R(r.quant));
            }
            pos = pos + 1 >= 100 ? 0 : pos + 1;
            Gauge(100, pos);
        }
    }

    QSqlQuery doc = mDb.query();
    for (const auto &key : order) {
        const Row &r = found[key];
        QVariantList v = {r.docKey, r.contKey};
        if (!Exec(mDb, doc,
                  QStringLiteral("SELECT DOC_TYPE, DOC_NUMB, DOC_DATE, DOC_ARC, DOC_ARCN, "
                                 "DOC_TEXT FROM DOC WHERE DOC_KEY = ?"),
                  {r.docKey}, error))
            return -1;
        if (doc.next() && !doc.value(0).toString().isEmpty()) {
            v << doc.value(0).toString() << doc.value(1).toString() << doc.value(2).toDate()
              << doc.value(3).toString() << doc.value(4).toString() << doc.value(5).toString();
        } else {
            const QString unknown = QStringLiteral("Непознат");
            v << unknown << unknown << QVariant(QMetaType(QMetaType::QDate)) << unknown << unknown
              << QStringLiteral("ЛИПСВА В МИРТ-УЗА !!!");
        }
        doc.finish();
        v << r.dt << r.kt << r.cont << r.quant;
        if (!ExecLocal(w,
                       QStringLiteral("INSERT INTO AnalDoc (WDoc, WCont, DocType, DocNumb, "
                                      "DocDate, DocArc, DocArcN, DocText, DtSmetka, KtSmetka, "
                                      "ContSuma, QuantSuma) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                       v, error))
            return -1;
    }
    if (!lt.commit()) {
        SetError(error, mWork.lastError().text());
        return -1;
    }
    return int(order.size());
}

// ------------------------------------------------------------------ database analysis

int TAnalyzeDat::ProcessAnalDB(QString *error)
{
    mAnalyzedMonth = 0;
    // Balance changes a workplace killed right after its save left unapplied are no fault (a
    // failure leaves them to be shown).
    mDb.applyPendingBalances();
    if (!db::ensureRead(mDb, error))
        return -1;
    Ui().MessShow(QStringLiteral("АНАЛИЗ НА БАЗАТА ДАННИ"), QString());
    Gauge(100, 0);

    QMap<QString, SmetSums> sums; // account order
    auto sumsOf = [&sums](const QString &smetka) -> SmetSums & {
        auto it = sums.find(smetka);
        if (it == sums.end()) {
            it = sums.insert(smetka, SmetSums());
            it->smetka = smetka;
        }
        return *it;
    };
    struct Pass
    {
        const char16_t *first, *second;
        QString sql;
        int kind;
    };
    const Pass passes[] = {
        {u"Подготовка на сумите от оборотите...", u"Зареждане на синтетични сметки...",
         QStringLiteral("SELECT OBOR_SMETKA, OBOR_SALDO, OBOR_DTOBOROT, OBOR_KTOBOROT FROM OBOR "
                        "WHERE OBOR_YEAR = ? AND OBOR_MESEC = ? ORDER BY OBOR_SMETKA"),
         1},
        {u"Подготовка на сумите от аналитичностите...", u"Зареждане на аналитични сметки: ",
         QStringLiteral("SELECT L.SMETKA, SUM(A.ANAL_SALDO), SUM(A.ANAL_DTOBOROT), "
                        "SUM(A.ANAL_KTOBOROT) FROM ANAL A JOIN LINK L ON L.ANAL_KEY = A.ANAL_KEY "
                        "WHERE A.ANAL_YEAR = ? AND A.ANAL_MESEC = ? GROUP BY L.SMETKA "
                        "ORDER BY L.SMETKA"),
         2},
        {u"Подготовка на дебитни контировки...", u"Зареждане на дебитни контировки...",
         QStringLiteral("SELECT CONT_DTSMET, 0, SUM(CONT_SUMA), 0 FROM CONT WHERE CONT_YEAR = ? "
                        "AND CONT_MESEC = ? GROUP BY CONT_DTSMET ORDER BY CONT_DTSMET"),
         3},
        {u"Подготовка на кредитни контировки...", u"Зареждане на кредитни контировки...",
         QStringLiteral("SELECT CONT_KTSMET, 0, 0, SUM(CONT_SUMA) FROM CONT WHERE CONT_YEAR = ? "
                        "AND CONT_MESEC = ? GROUP BY CONT_KTSMET ORDER BY CONT_KTSMET"),
         3},
        {u"Подготовка на сумите от натурите и валутата...", u"Зареждане на натури и валути...",
         QStringLiteral("SELECT L.SMETKA, SUM(M.MNAL_SALS), SUM(M.MNAL_PRIHS), "
                        "SUM(M.MNAL_RAZHS) FROM MNAL M JOIN LINK L ON L.ANAL_KEY = M.MNAL_ANALKEY "
                        "WHERE M.MNAL_YEAR = ? AND M.MNAL_MESEC = ? GROUP BY L.SMETKA "
                        "UNION ALL SELECT L.SMETKA, SUM(V.VNAL_SALS), SUM(V.VNAL_PRIHS), "
                        "SUM(V.VNAL_RAZHS) FROM VNAL V JOIN LINK L ON L.ANAL_KEY = V.VNAL_ANALKEY "
                        "WHERE V.VNAL_YEAR = ? AND V.VNAL_MESEC = ? GROUP BY L.SMETKA"),
         4},
    };
    for (const Pass &p : passes) {
        Ui().MessLabel(QString::fromUtf16(p.first));
        Gauge(100, 0);
        QVariantList args = {WorkYear, AnalMonth};
        if (p.kind == 4)
            args << WorkYear << AnalMonth;
        QSqlQuery q = mDb.query();
        if (!Exec(mDb, q, p.sql, args, error))
            return -1;
        struct Fig
        {
            QString smetka;
            double s, d, k;
        };
        QList<Fig> rows;
        while (q.next())
            rows << Fig{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(),
                        q.value(3).toDouble()};
        q.finish();
        Ui().MessLabel(QString::fromUtf16(p.second));
        int pos = 0;
        Gauge(int(rows.size()), 0);
        for (const Fig &f : rows) {
            // FillTemp: every value rounded, every sum rounded again.
            SmetSums &s = sumsOf(f.smetka);
            switch (p.kind) {
            case 1:
                s.obSal = R(s.obSal + R(f.s));
                s.obDt = R(s.obDt + R(f.d));
                s.obKt = R(s.obKt + R(f.k));
                break;
            case 2:
                s.anSal = R(s.anSal + R(f.s));
                s.anDt = R(s.anDt + R(f.d));
                s.anKt = R(s.anKt + R(f.k));
                break;
            case 3:
                s.contDt = R(s.contDt + R(f.d));
                s.contKt = R(s.contKt + R(f.k));
                break;
            default:
                s.natSal = R(s.natSal + R(f.s));
                s.natDt = R(s.natDt + R(f.d));
                s.natKt = R(s.natKt + R(f.k));
                break;
            }
            Gauge(int(rows.size()), ++pos);
        }
    }

    // The chart's columns of each account; a missing chart row counts as 0.
    QHash<QString, QPair<QString, QPair<int, int>>> chart; // name, (quant, subsmets)
    {
        QSqlQuery q = mDb.query();
        if (!Exec(mDb, q,
                  QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME, SDEF_QUANT, SDEF_SUBSMETS "
                                 "FROM SMETDEF"),
                  {}, error))
            return -1;
        while (q.next())
            chart.insert(q.value(0).toString(),
                         {q.value(1).toString(), {q.value(2).toInt(), q.value(3).toInt()}});
    }
    for (SmetSums &s : sums) {
        const auto c = chart.value(s.smetka);
        s.quant = c.second.first;
        s.subSmets = c.second.second;
    }

    LocalTrans lt(mWork);
    QSqlQuery w(mWork);
    if (!lt.ok() || !ExecLocal(w, QStringLiteral("DELETE FROM AnalSmet"), {}, error) ||
        !ExecLocal(w, QStringLiteral("DELETE FROM AnalDB"), {}, error))
        return -1;
    for (const SmetSums &s : sums)
        if (!ExecLocal(w,
                       QStringLiteral("INSERT INTO AnalSmet (Smetka, ObSal, ObDt, ObKt, AnSal, "
                                      "AnDt, AnKt, ContDt, ContKt, NatSal, NatDt, NatKt, "
                                      "SDEFQUANT, SDEFSUBSMETS) "
                                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                       {s.smetka, s.obSal, s.obDt, s.obKt, s.anSal, s.anDt, s.anKt, s.contDt,
                        s.contKt, s.natSal, s.natDt, s.natKt, s.quant, s.subSmets},
                       error))
            return -1;

    Ui().MessLabel(QStringLiteral("Анализ на резултатите: ") + QString::number(sums.size()));
    Gauge(int(sums.size()), 0);
    int pos = 0, groups = 0;
    const QString insert = QStringLiteral("INSERT INTO AnalDB (Smetka, SmetName, Opis, NacSaldo, "
                                          "DtObor, KtObor) VALUES (?,?,?,?,?,?)");
    for (const SmetSums &s : sums) {
        Gauge(int(sums.size()), ++pos);
        if (s.Agrees())
            continue;
        ++groups;
        const QString name = chart.value(s.smetka).first;
        const QVariant none(QMetaType(QMetaType::QString));
        // FillAnalDB rows 1..3, and 4 for a quantity account.
        const QVariantList rows[4] = {
            {s.smetka, name, QStringLiteral("Оборотна"), std::fabs(s.obSal), s.obDt, s.obKt},
            {none, none, QStringLiteral("Аналитична"), std::fabs(s.anSal), s.anDt, s.anKt},
            {none, none, QStringLiteral("Документи"), 0.0, s.contDt, s.contKt},
            {none, none, QStringLiteral("Натури"), std::fabs(s.natSal), s.natDt, s.natKt}};
        for (int i = 0; i < (s.quant >= 1 ? 4 : 3); ++i)
            if (!ExecLocal(w, insert, rows[i], error))
                return -1;
    }
    if (!lt.commit()) {
        SetError(error, mWork.lastError().text());
        return -1;
    }
    mAnalyzedMonth = AnalMonth;
    return groups;
}

bool TAnalyzeDat::ReadAnalSmet(QList<SmetSums> *rows, QString *error)
{
    rows->clear();
    QSqlQuery q(mWork);
    if (!ExecLocal(q,
                   QStringLiteral("SELECT Smetka, ObSal, ObDt, ObKt, AnSal, AnDt, AnKt, ContDt, "
                                  "ContKt, NatSal, NatDt, NatKt, SDEFQUANT, SDEFSUBSMETS "
                                  "FROM AnalSmet ORDER BY Smetka"),
                   {}, error))
        return false;
    while (q.next()) {
        SmetSums s;
        s.smetka = q.value(0).toString();
        double *f[] = {&s.obSal,  &s.obDt,   &s.obKt,   &s.anSal, &s.anDt, &s.anKt,
                       &s.contDt, &s.contKt, &s.natSal, &s.natDt, &s.natKt};
        for (int i = 0; i < 11; ++i)
            *f[i] = q.value(i + 1).toDouble();
        s.quant = q.value(12).toInt();
        s.subSmets = q.value(13).toInt();
        rows->append(s);
    }
    return true;
}

// ------------------------------------------------------------------ repairs

bool TAnalyzeDat::HasMonthDocs(bool *has, QString *error)
{
    *has = false;
    if (!db::ensureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    if (!Exec(mDb, q,
              QStringLiteral("SELECT COUNT(*) FROM DOC WHERE DOC_YEAR = ? AND DOC_MESEC = ?"),
              {WorkYear, AnalMonth}, error))
        return false;
    *has = q.next() && q.value(0).toInt() > 0;
    return true;
}

// One procedure of (WorkYear, AnalMonth) under its label, the gauge hidden while it runs.
bool TAnalyzeDat::Step(const QString &label, const QString &proc, QString *error)
{
    Ui().MessLabel(label);
    Ui().MessGauge(100, 0, false);
    Ui().Pump();
    db::StoredProc sp(mDb, proc);
    sp.setParam(QStringLiteral("WYEAR"), WorkYear);
    sp.setParam(QStringLiteral("WMES"), AnalMonth);
    const bool ok = sp.ExecProc();
    if (!ok)
        SetError(error, sp.lastError());
    Ui().MessGauge(100, 0, true);
    return ok;
}

namespace {

// Ends a repair's write sequence: committed, or the failure's text kept.
bool Finish(db::WriteGuard &g, bool ok, QString *error)
{
    if (!ok)
        return false; // the guard rolls back
    if (g.commit())
        return true;
    SetError(error, g.lastError());
    return false;
}

} // namespace

bool TAnalyzeDat::RecoverDocuments(QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    const bool ok = Step(QStringLiteral("Проверка на аналитични индекси-натури и валута"),
                         QStringLiteral("RECOVERNATURI"), error) &&
                    Step(QStringLiteral("Равнение на контировки с натури и валути..."),
                         QStringLiteral("RECOVERCONT"), error);
    return Finish(g, ok, error);
}

bool TAnalyzeDat::FullRepair(QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    bool ok = Step(QStringLiteral("Проверка на аналитични индекси-натури и валута"),
                   QStringLiteral("RECOVERNATURI"), error) &&
              Step(QStringLiteral("Равнение на контировки с натури и валути..."),
                   QStringLiteral("RECOVERCONT"), error) &&
              Step(QStringLiteral("Равнение на документите с натури и валути..."),
                   QStringLiteral("RECOVERNAL"), error) &&
              Step(QStringLiteral("Равнение на обороти с контировките..."),
                   QStringLiteral("RECOVEROBOROTI"), error);
    if (ok && AnalMonth < 12)
        ok = Step(QStringLiteral("Равнение на междинните периоди..."),
                  QStringLiteral("NEXTMONTH_SAL"), error);
    return Finish(g, ok, error);
}

bool TAnalyzeDat::RecoverDocSuma(QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    const bool ok =
        Step(QStringLiteral("Равнение на документи..."), QStringLiteral("FILLDOCSUMA"), error);
    return Finish(g, ok, error);
}

bool TAnalyzeDat::ClearSelected(const QList<SmetSums> &rows, QString *error)
{
    Ui().MessLabel(QStringLiteral("Подготовка на проблемните сметки: ") +
                   QString::number(rows.size()));
    Gauge(int(rows.size()), 0);
    int pos = 0;
    struct Table
    {
        const char *sql; // %1: the columns set to zero
        const char *dt, *kt;
    };
    const Table obor = {"UPDATE OBOR SET %1 WHERE OBOR_YEAR = ? AND OBOR_MESEC = ? "
                        "AND OBOR_SMETKA = ?",
                        "OBOR_DTOBOROT = 0", "OBOR_KTOBOROT = 0"};
    const Table anal = {"UPDATE ANAL SET %1 WHERE ANAL_YEAR = ? AND ANAL_MESEC = ? AND ANAL_KEY "
                        "IN (SELECT L.ANAL_KEY FROM LINK L WHERE L.SMETKA = ?)",
                        "ANAL_DTOBOROT = 0", "ANAL_KTOBOROT = 0"};
    const Table vnal = {"UPDATE VNAL SET %1 WHERE VNAL_YEAR = ? AND VNAL_MESEC = ? AND "
                        "VNAL_ANALKEY IN (SELECT L.ANAL_KEY FROM LINK L WHERE L.SMETKA = ?)",
                        "VNAL_PRIHQ = 0, VNAL_PRIHS = 0", "VNAL_RAZHQ = 0, VNAL_RAZHS = 0"};
    const Table mnal = {"UPDATE MNAL SET %1 WHERE MNAL_YEAR = ? AND MNAL_MESEC = ? AND "
                        "MNAL_ANALKEY IN (SELECT L.ANAL_KEY FROM LINK L WHERE L.SMETKA = ?)",
                        "MNAL_PRIHQ = 0, MNAL_PRIHS = 0", "MNAL_RAZHQ = 0, MNAL_RAZHS = 0"};
    QSqlQuery q = mDb.query();
    for (const SmetSums &s : rows) {
        Gauge(int(rows.size()), ++pos);
        const bool dt = s.DebitDiffers(), kt = s.CreditDiffers();
        if (!dt && !kt)
            continue;
        QList<const Table *> tables = {&obor, &anal};
        if (s.quant == 1)
            tables << &vnal;
        else if (s.quant > 1)
            tables << &mnal;
        for (const Table *t : tables) {
            QStringList cols;
            if (dt)
                cols << QString::fromLatin1(t->dt);
            if (kt)
                cols << QString::fromLatin1(t->kt);
            if (!Exec(mDb, q, QString::fromLatin1(t->sql).arg(cols.join(QStringLiteral(", "))),
                      {WorkYear, AnalMonth, s.smetka}, error))
                return false;
        }
    }
    return true;
}

bool TAnalyzeDat::RebuildDB(QString *error)
{
    if (mAnalyzedMonth != AnalMonth) {
        SetError(error, QStringLiteral("Моля направете анализ на базата данни за месец ") +
                            Month(AnalMonth) + QStringLiteral(" преди корекцията."));
        return false;
    }
    QList<SmetSums> rows;
    if (!ReadAnalSmet(&rows, error))
        return false;
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    if (!ClearSelected(rows, error))
        return false;
    for (const SmetSums &s : rows) {
        Ui().MessShow(QStringLiteral("КОРЕКЦИЯ НА СМЕТКA: ") + s.smetka, QString());
        Gauge(100, 0);
        Ui().Pump();
        if (s.subSmets >= 1)
            continue;
        for (const bool debit : {true, false}) {
            if (debit ? !s.DebitDiffers() : !s.CreditDiffers())
                continue;
            const QString mode = debit ? QStringLiteral("D") : QStringLiteral("R");
            db::StoredProc sp(mDb, s.quant < 1 ? QStringLiteral("REBUILDNORMOBOROT")
                                               : QStringLiteral("REBUILDQUANTOBOROT"));
            sp.setParam(QStringLiteral("WYEAR"), WorkYear);
            sp.setParam(QStringLiteral("WMES"), AnalMonth);
            sp.setParam(QStringLiteral("WSMET"), s.smetka);
            sp.setParam(QStringLiteral("WMODE"), mode);
            if (s.quant >= 1)
                sp.setParam(QStringLiteral("QUANTSET"), s.quant);
            if (!sp.ExecProc()) {
                SetError(error, sp.lastError());
                return false;
            }
        }
    }
    const bool ok = Step(QStringLiteral("Равнение на контировки с натури и валути..."),
                         QStringLiteral("RECOVERCONT"), error);
    Ui().MessShow(QStringLiteral("КОРЕКЦИЯ НА СМЕТКИ"), QString());
    Gauge(100, 0);
    return Finish(g, ok, error);
}

bool TAnalyzeDat::ClearAllSalda(QString *error)
{
    Ui().MessGauge(100, 0, false);
    const QPair<const char16_t *, const char *> steps[] = {
        {u"Изчистване на синтетични салда",
         "UPDATE OBOR SET OBOR_SALDO = 0 WHERE OBOR_YEAR = ? AND OBOR_MESEC > 1"},
        {u"Изчистване на аналитични салда",
         "UPDATE ANAL SET ANAL_SALDO = 0 WHERE ANAL_YEAR = ? AND ANAL_MESEC > 1"},
        {u"Изчистване на салда от натури",
         "UPDATE MNAL SET MNAL_SALQ = 0, MNAL_SALS = 0 WHERE MNAL_YEAR = ? AND MNAL_MESEC > 1"},
        {u"Изчистване на валутни салда",
         "UPDATE VNAL SET VNAL_SALQ = 0, VNAL_SALS = 0 WHERE VNAL_YEAR = ? AND VNAL_MESEC > 1"}};
    QSqlQuery q = mDb.query();
    for (const auto &s : steps) {
        Ui().MessLabel(QString::fromUtf16(s.first));
        Ui().Pump();
        if (!Exec(mDb, q, QString::fromLatin1(s.second), {WorkYear}, error))
            return false;
    }
    return true;
}

bool TAnalyzeDat::PutOborSaldo(const QString &mode, int month, const QString &smetka, double amount,
                               QString *error)
{
    db::StoredProc up(mDb, QStringLiteral("UPDATE_OBOR"));
    up.setParam(QStringLiteral("UPDMODE"), mode);
    up.setParam(QStringLiteral("FLOWGOD"), WorkYear);
    up.setParam(QStringLiteral("FLOWMES"), month);
    up.setParam(QStringLiteral("SMETKA"), smetka);
    up.setParam(QStringLiteral("SUMA"), R(amount));
    db::StoredProc next(mDb, QStringLiteral("NEXTMONTH_OBOR"));
    next.setParam(QStringLiteral("WYEAR"), WorkYear);
    next.setParam(QStringLiteral("WSMETKA"), smetka);
    if (up.ExecProc() && next.ExecProc())
        return true;
    SetError(error, up.lastError().isEmpty() ? next.lastError() : up.lastError());
    return false;
}

bool TAnalyzeDat::PutAnalSaldo(const QString &mode, int month, int key, double amount,
                               QString *error)
{
    db::StoredProc up(mDb, QStringLiteral("UPDATE_ANAL"));
    up.setParam(QStringLiteral("UPDMODE"), mode);
    up.setParam(QStringLiteral("FLOWGOD"), WorkYear);
    up.setParam(QStringLiteral("FLOWMES"), month);
    up.setParam(QStringLiteral("ANALKEY"), key);
    up.setParam(QStringLiteral("SUMA"), R(amount));
    db::StoredProc next(mDb, QStringLiteral("NEXTMONTH_ANAL"));
    next.setParam(QStringLiteral("WYEAR"), WorkYear);
    next.setParam(QStringLiteral("WANAL"), key);
    if (up.ExecProc() && next.ExecProc())
        return true;
    SetError(error, up.lastError().isEmpty() ? next.lastError() : up.lastError());
    return false;
}

bool TAnalyzeDat::SetJanSalda(QString *error)
{
    QSqlQuery q = mDb.query();
    Ui().MessGauge(100, 0, false);
    Ui().MessLabel(QStringLiteral("Изчистване на синтетични салда в януари"));
    if (!Exec(mDb, q,
              QStringLiteral("UPDATE OBOR SET OBOR_SALDO = 0 WHERE OBOR_YEAR = ? AND "
                             "OBOR_MESEC = 1 AND OBOR_SMETKA IN (SELECT L.SMETKA FROM LINK L "
                             "WHERE L.QUANTSET > 0)"),
              {WorkYear}, error))
        return false;
    Ui().MessLabel(QStringLiteral("Изчистване на аналитични салда в януари"));
    if (!Exec(mDb, q,
              QStringLiteral("UPDATE ANAL SET ANAL_SALDO = 0 WHERE ANAL_YEAR = ? AND "
                             "ANAL_MESEC = 1 AND ANAL_KEY IN (SELECT L.ANAL_KEY FROM LINK L "
                             "WHERE L.QUANTSET > 0)"),
              {WorkYear}, error))
        return false;

    struct Row
    {
        QString smetka;
        int key = 0;
        double saldo = 0;
    };
    // Reads a whole list first: the procedures below write the tables it comes from.
    auto read = [&](const QString &sql, bool withKey, QList<Row> *rows) {
        rows->clear();
        if (!Exec(mDb, q, sql, {WorkYear}, error))
            return false;
        while (q.next())
            rows->append(withKey
                             ? Row{q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble()}
                             : Row{q.value(0).toString(), 0, q.value(1).toDouble()});
        q.finish();
        return true;
    };
    // Quantity accounts: January from their stock and currency balances.
    const QString quantSteps[2][3] = {
        {QStringLiteral("Избор на салда от натурите"),
         QStringLiteral("Зaреждане на салда от натурите за януари: "),
         QStringLiteral("SELECT L.SMETKA, L.ANAL_KEY, SUM(M.MNAL_SALS) FROM MNAL M JOIN LINK L "
                        "ON L.ANAL_KEY = M.MNAL_ANALKEY WHERE M.MNAL_YEAR = ? AND "
                        "M.MNAL_MESEC = 1 AND L.QUANTSET > 1 GROUP BY L.SMETKA, L.ANAL_KEY "
                        "ORDER BY L.SMETKA, L.ANAL_KEY")},
        {QStringLiteral("Избор на валутни салда за януари"),
         QStringLiteral("Зaреждане на валутни салда за януари: "),
         QStringLiteral("SELECT L.SMETKA, L.ANAL_KEY, SUM(V.VNAL_SALS) FROM VNAL V JOIN LINK L "
                        "ON L.ANAL_KEY = V.VNAL_ANALKEY WHERE V.VNAL_YEAR = ? AND "
                        "V.VNAL_MESEC = 1 AND L.QUANTSET = 1 GROUP BY L.SMETKA, L.ANAL_KEY "
                        "ORDER BY L.SMETKA, L.ANAL_KEY")}};
    QList<Row> rows;
    for (const auto &st : quantSteps) {
        Ui().MessLabel(st[0]);
        Ui().MessGauge(100, 0, true);
        if (!read(st[2], true, &rows))
            return false;
        Ui().MessLabel(st[1] + QString::number(rows.size()));
        int pos = 0;
        for (const Row &r : rows) {
            if (!PutAnalSaldo(QStringLiteral("A"), 1, r.key, r.saldo, error) ||
                !PutOborSaldo(QStringLiteral("A"), 1, r.smetka, r.saldo, error))
                return false;
            Gauge(int(rows.size()), ++pos);
        }
    }
    // Analytic accounts without quantities: the synthetic balance is their sum.
    Ui().MessLabel(QStringLiteral("Избор на аналитични салда за януари"));
    if (!read(QStringLiteral("SELECT L.SMETKA, SUM(A.ANAL_SALDO) FROM ANAL A JOIN LINK L ON "
                             "L.ANAL_KEY = A.ANAL_KEY JOIN SMETDEF S ON S.SDEF_SMETKA = L.SMETKA "
                             "WHERE A.ANAL_YEAR = ? AND A.ANAL_MESEC = 1 AND S.SDEF_ANALS > 0 "
                             "AND S.SDEF_QUANT = 0 GROUP BY L.SMETKA ORDER BY L.SMETKA"),
              false, &rows))
        return false;
    Ui().MessLabel(QStringLiteral("Зареждане на аналитични салда за януари: ") +
                   QString::number(rows.size()));
    int pos = 0;
    for (const Row &r : rows) {
        if (!PutOborSaldo(QStringLiteral("S"), 1, r.smetka, r.saldo, error))
            return false;
        Gauge(int(rows.size()), ++pos);
    }
    // Purely synthetic accounts: their single analytic account takes the synthetic balance.
    Ui().MessLabel(QStringLiteral("Избор на синтетични салда за януари"));
    if (!read(QStringLiteral("SELECT O.OBOR_SMETKA, O.OBOR_SALDO FROM OBOR O JOIN SMETDEF S ON "
                             "S.SDEF_SMETKA = O.OBOR_SMETKA WHERE O.OBOR_YEAR = ? AND "
                             "O.OBOR_MESEC = 1 AND S.SDEF_ANALS = 0 AND S.SDEF_QUANT = 0 "
                             "ORDER BY O.OBOR_SMETKA"),
              false, &rows))
        return false;
    Ui().MessLabel(QStringLiteral("Зареждане на синтетични салда за януари: ") +
                   QString::number(rows.size()));
    pos = 0;
    for (const Row &r : rows) {
        db::StoredProc nl(mDb, QStringLiteral("NEWLINK"));
        nl.setParam(QStringLiteral("WSMETKA"), r.smetka);
        for (int i = 1; i <= 6; ++i)
            nl.setParam(QStringLiteral("WANAL%1").arg(i), QString());
        nl.setParam(QStringLiteral("WQUANTSET"), 0);
        nl.setParam(QStringLiteral("WOBEKTANAL"), 0);
        nl.setParam(QStringLiteral("WOBEKTNOM"), 0);
        nl.setParam(QStringLiteral("OLDLINKKEY"), 0);
        if (!nl.ExecProc()) {
            SetError(error, nl.lastError());
            return false;
        }
        if (!PutAnalSaldo(QStringLiteral("S"), 1, nl.param(QStringLiteral("LINK_KEY")).toInt(),
                          r.saldo, error))
            return false;
        Gauge(int(rows.size()), ++pos);
    }
    return true;
}

bool TAnalyzeDat::RebuildSalda(QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    if (!ClearAllSalda(error) || !SetJanSalda(error))
        return false;
    // SetAllSalda: January carried through the year.
    Ui().MessLabel(QStringLiteral("Равнение на салдата..."));
    Ui().MessGauge(100, 0, false);
    Ui().Pump();
    db::StoredProc sp(mDb, QStringLiteral("NEXTMONTH_SAL"));
    sp.setParam(QStringLiteral("WYEAR"), WorkYear);
    sp.setParam(QStringLiteral("WMES"), 1);
    const bool ok = sp.ExecProc();
    if (!ok)
        SetError(error, sp.lastError());
    Ui().MessGauge(100, 0, true);
    return Finish(g, ok, error);
}

} // namespace mirt::service
