#include "ReorgNom.h"

#include "Database.h"
#include "ShellUi.h"
#include "StoredProc.h"

#include <QSqlQuery>

namespace mirt::service {

using shell::Ui;

namespace {

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool Exec(db::Database &db, QSqlQuery &q, const QString &sql, const QVariantList &args,
          QString *error)
{
    if (db.exec(q, sql, args))
        return true;
    SetError(error, db.lastError());
    return false;
}

} // namespace

TReorgNomDat::TReorgNomDat(db::Database &db) : mDb(db) {}

QString TReorgNomDat::ItemCode(const QString &item)
{
    const int blank = item.indexOf(QLatin1Char(' '));
    return blank < 0 ? item : item.left(blank);
}

bool TReorgNomDat::Nomenclatures(QList<QPair<int, QString>> *rows, QString *error)
{
    rows->clear();
    if (!db::ensureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    if (!Exec(mDb, q, QStringLiteral("SELECT NDEF_CODE, NDEF_NAME FROM NOMDEF ORDER BY NDEF_CODE"),
              {}, error))
        return false;
    while (q.next())
        rows->append({q.value(0).toInt(), q.value(1).toString()});
    return true;
}

bool TReorgNomDat::UnusedElements(int ndef, QStringList *items, QString *error)
{
    items->clear();
    if (ProtectedNomenclature(ndef)) {
        SetError(error, QStringLiteral("Не се допуска изтриване на аналитични елементи от "
                                       "номенклатури с номера оъ 1 до 7"));
        return false;
    }
    if (!db::ensureRead(mDb, error))
        return false;
    QString sql;
    QVariantList args;
    if (ndef == 8) {
        sql =
            QStringLiteral("SELECT DISTINCT K.KONT_CODE, K.KONT_NAME, N.DNEV_DANNUMB FROM KONTR K "
                           "LEFT JOIN DNEV N ON K.KONT_DAN = N.DNEV_DANNUMB "
                           "WHERE N.DNEV_DANNUMB IS NULL ORDER BY K.KONT_CODE");
    } else if (ndef == 9) {
        sql = QStringLiteral("SELECT DISTINCT V.VAL_CODE, V.VAL_NAME, N.VNAL_VAL, D.VDOC_VAL "
                             "FROM VAL V LEFT JOIN VNAL N ON V.VAL_CODE = N.VNAL_VAL "
                             "LEFT JOIN VDOC D ON V.VAL_CODE = D.VDOC_VAL "
                             "WHERE N.VNAL_VAL IS NULL AND D.VDOC_VAL IS NULL ORDER BY V.VAL_CODE");
    } else if (ndef >= 10 && ndef <= 15) {
        sql = QStringLiteral("SELECT DISTINCT M.MAT_CODE, M.MAT_NAME, N.MNAL_MAT, D.MDOC_MAT "
                             "FROM MAT M LEFT JOIN MNAL N ON M.MAT_KEY = N.MNAL_MAT "
                             "LEFT JOIN MDOC D ON M.MAT_KEY = D.MDOC_MAT WHERE M.MAT_VID = ? "
                             "AND N.MNAL_MAT IS NULL AND D.MDOC_MAT IS NULL ORDER BY M.MAT_CODE");
        args << ndef - 9;
    } else {
        sql = QStringLiteral("SELECT NOM_CODE, NOM_NAME FROM NOM WHERE NDEF_CODE = ? "
                             "ORDER BY NOM_CODE");
        args << ndef;
    }
    QSqlQuery q = mDb.query();
    if (!Exec(mDb, q, sql, args, error))
        return false;
    QList<QPair<QString, QString>> candidates;
    while (q.next())
        candidates.append({q.value(0).toString(), q.value(1).toString()});
    q.finish();
    int pos = 0;
    Ui().MessGauge(int(candidates.size()), 0, true);
    db::StoredProc chk(mDb, QStringLiteral("CHK_USEDNOM"));
    for (const auto &c : candidates) {
        chk.setParam(QStringLiteral("NDEF"), ndef);
        chk.setParam(QStringLiteral("WNOM"), c.first);
        QSqlQuery used = chk.open();
        if (!used.isActive()) {
            SetError(error, chk.lastError());
            return false;
        }
        if (used.next() && used.value(0).toInt() == 0)
            items->append(c.first + QLatin1Char(' ') + c.second);
        Ui().MessGauge(int(candidates.size()), ++pos, true);
    }
    return true;
}

bool TReorgNomDat::UnusedNomenclatures(QStringList *items, QString *error)
{
    items->clear();
    if (!db::ensureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    if (!Exec(mDb, q, QStringLiteral("SELECT NDEF, NNAME FROM NOTUSE_NOM ORDER BY NDEF"), {},
              error))
        return false;
    while (q.next())
        items->append(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
    return true;
}

bool TReorgNomDat::DeleteNomenclatures(const QList<int> &codes, QString *error)
{
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    QSqlQuery q = mDb.query();
    int pos = 0;
    Ui().MessGauge(int(codes.size()), 0, true);
    for (int code : codes) {
        // The elements first: a nomenclature row must not leave its items behind.
        if (!Exec(mDb, q, QStringLiteral("DELETE FROM NOM WHERE NDEF_CODE = ?"), {code}, error) ||
            !Exec(mDb, q, QStringLiteral("DELETE FROM NOMDEF WHERE NDEF_CODE = ?"), {code}, error))
            return false;
        Ui().MessGauge(int(codes.size()), ++pos, true);
    }
    if (g.commit())
        return true;
    SetError(error, g.lastError());
    return false;
}

bool TReorgNomDat::DeleteElements(int ndef, const QStringList &codes, QString *error)
{
    if (ProtectedNomenclature(ndef)) {
        SetError(error, QStringLiteral("Не се допуска изтриване на аналитични елементи от "
                                       "номенклатури с номера оъ 1 до 7"));
        return false;
    }
    db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        SetError(error, g.lastError());
        return false;
    }
    QSqlQuery q = mDb.query();
    int pos = 0;
    Ui().MessGauge(int(codes.size()), 0, true);
    for (const QString &code : codes) {
        bool ok =
            Exec(mDb, q, QStringLiteral("DELETE FROM NOM WHERE NDEF_CODE = ? AND NOM_CODE = ?"),
                 {ndef, code}, error);
        if (ok && ndef == 8)
            ok = Exec(mDb, q, QStringLiteral("DELETE FROM KONTR WHERE KONT_CODE = ?"), {code},
                      error);
        else if (ok && ndef == 9)
            ok = Exec(mDb, q, QStringLiteral("DELETE FROM VAL WHERE VAL_CODE = ?"), {code}, error);
        else if (ok && ndef >= 10 && ndef <= 15)
            ok = Exec(mDb, q, QStringLiteral("DELETE FROM MAT WHERE MAT_VID = ? AND MAT_CODE = ?"),
                      {ndef - 9, code}, error);
        if (!ok)
            return false;
        Ui().MessGauge(int(codes.size()), ++pos, true);
    }
    if (g.commit())
        return true;
    SetError(error, g.lastError());
    return false;
}

} // namespace mirt::service
