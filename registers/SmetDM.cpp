#include "SmetDM.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "StoredProc.h"

#include <QSqlQuery>

namespace mirt::reg {

namespace {

QString caption() { return QStringLiteral(" ВНИМАНИЕ "); }

} // namespace


TSmetDM::TSmetDM(mirt::db::Database &db, int totalDec, int workYear, bool mayChange)
    : mDb(db), mTotalDec(totalDec), mWorkYear(workYear), mMayChange(mayChange)
{
}

bool TSmetDM::ReadSmet(const QString &smetka, SmetRow *row, QString *error)
{
    *row = SmetRow();
    row->smetka = smetka;
    if (!db::ensureRead(mDb, error))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral(
                         "SELECT SDEF_NAME, SDEF_STATUS, SDEF_GODEND, SDEF_SUBSMETS, SDEF_ANALS, "
                         "SDEF_ANAL1, SDEF_ANAL2, SDEF_ANAL3, SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6, "
                         "SDEF_QUANT FROM SMETDEF WHERE SDEF_SMETKA = ?"),
                  {smetka})) {
        if (error)
            *error = mDb.lastError();
        return false;
    }
    if (!q.next())
        return true;
    row->name = q.value(0).toString().trimmed();
    row->status = q.value(1).toInt();
    row->godEnd = q.value(2).toInt();
    row->subSmets = q.value(3).toInt();
    row->stru.anals = std::clamp(q.value(4).toInt(), 0, kMaxLevels);
    for (int i = 0; i < kMaxLevels; ++i)
        row->stru.anal[i] = q.value(5 + i).toInt();
    row->stru.quant = q.value(11).toInt();
    return true;
}

bool TSmetDM::DataPerSmet(const QString &smetka)
{
    QString err;
    if (!db::ensureRead(mDb, &err)) {
        mError = err;
        return true;
    }
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT SUM(OBOR_SALDO), SUM(OBOR_DTOBOROT), SUM(OBOR_KTOBOROT) "
                                    "FROM OBOR WHERE OBOR_SMETKA = ?"),
                  {smetka})
        || !q.next()) {
        mError = mDb.lastError();
        return true; // unknown counts as data: nothing is changed or deleted on a guess
    }
    for (int i = 0; i < 3; ++i)
        if (!q.value(i).isNull() && mirt::RealRound(mTotalDec, q.value(i).toDouble()) != 0)
            return true;
    QSqlQuery l = mDb.query();
    if (!mDb.exec(l, QStringLiteral("SELECT FIRST 1 ANAL_KEY FROM LINK WHERE SMETKA = ?"), {smetka})) {
        mError = mDb.lastError();
        return true;
    }
    return l.next();
}

bool TSmetDM::SmetStruOk(const QString &smetka, int newAnals, const Levels &newAnal, int newQuant)
{
    SmetRow row;
    QString err;
    if (!ReadSmet(smetka, &row, &err)) {
        prompt().message(PromptIcon::Error, caption(), db::errorMessage(err));
        return false;
    }
    StruFacts f;
    f.exists = row.exists();
    f.stored = row.stru;
    if (!f.exists) {
        if (IsSubAccount(smetka))
            f.mainHasData = DataPerSmet(MainAccount(smetka));
    } else {
        f.hasData = DataPerSmet(smetka);
    }
    AccountStru wanted;
    wanted.anals = std::clamp(newAnals, 0, kMaxLevels);
    wanted.anal = newAnal;
    wanted.quant = newQuant;
    const StruDecision d = DecideStru(smetka, f, wanted);
    switch (d) {
    case StruDecision::Accept:
        return true;
    case StruDecision::AskRestructure:
        prompt().beep();
        if (!prompt().ask(PromptIcon::Question, QStringLiteral("ВНИМАНИЕ"), RestructureWarning(), true))
            return false;
        if (!prompt().ask(PromptIcon::Question, QStringLiteral("ВНИМАНИЕ"), RestructureConfirm(), true))
            return false;
        return Restructure(smetka, newAnals, newAnal, newQuant);
    default:
        prompt().beep();
        prompt().message(PromptIcon::Error, caption(), RefusalText(d, smetka));
        return false;
    }
}

bool TSmetDM::findLink(const QString &smetka, const Codes &codes, qint64 *key)
{
    QSqlQuery q = mDb.query();
    QVariantList v{smetka};
    for (const QString &c : codes)
        v << c;
    if (!mDb.exec(q, QStringLiteral("SELECT ANAL_KEY FROM LINK WHERE SMETKA = ? AND ANAL1 = ? AND "
                                    "ANAL2 = ? AND ANAL3 = ? AND ANAL4 = ? AND ANAL5 = ? AND ANAL6 = ?"),
                  v)) {
        mError = mDb.lastError();
        return false;
    }
    *key = q.next() ? q.value(0).toLongLong() : 0;
    return true;
}

bool TSmetDM::Restructure(const QString &smetka, int newAnals, const Levels &newAnal, int newQuant)
{
    mLines.clear();
    mNewKeys.clear();
    if (!mMayChange) {
        prompt().message(PromptIcon::Error, caption(), NoRightText());
        return false;
    }
    auto fail = [&](qint64 oldKey, qint64 newKey) {
        prompt().beep();
        prompt().message(PromptIcon::Error, QString(),
                         RestructErrorText(mError, smetka, oldKey, newKey));
        return false;
    };

    // One write sequence for all passes: a failure anywhere leaves the database as it was.
    mirt::db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        mError = g.lastError();
        return fail(0, 0);
    }
    SmetRow old;
    if (!ReadSmet(smetka, &old, &mError))
        return fail(0, 0);
    AccountStru wanted;
    wanted.anals = std::clamp(newAnals, 0, kMaxLevels);
    wanted.anal = newAnal;
    wanted.quant = newQuant;
    const auto map = LevelMap(old.stru, wanted);

    struct Row
    {
        qint64 key;
        Codes oldCodes, newCodes;
    };
    QList<Row> rows;
    {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q, QStringLiteral("SELECT ANAL_KEY, ANAL1, ANAL2, ANAL3, ANAL4, ANAL5, ANAL6 "
                                        "FROM LINK WHERE SMETKA = ? ORDER BY ANAL_KEY"),
                      {smetka})) {
            mError = mDb.lastError();
            return fail(0, 0);
        }
        while (q.next()) {
            Row r;
            r.key = q.value(0).toLongLong();
            for (int i = 0; i < kMaxLevels; ++i)
                r.oldCodes[i] = q.value(1 + i).toString().trimmed();
            mLines << RestructLine(r.key, MapCodes(map, wanted.anals, r.oldCodes));
            rows << r;
        }
    }
    for (int i = 0; i < rows.size(); ++i) {
        qint64 k;
        ParseRestructLine(mLines[i], &k, &rows[i].newCodes);
    }

    // Rows that will move first give up their codes, so that a row moving onto codes another
    // moving row still holds (levels swapped) is never merged into that row.
    for (const Row &r : rows) {
        if (r.newCodes == r.oldCodes)
            continue;
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q, QStringLiteral("UPDATE LINK SET ANAL1 = ?, ANAL2 = '', ANAL3 = '', "
                                        "ANAL4 = '', ANAL5 = '', ANAL6 = '' WHERE ANAL_KEY = ?"),
                      {QStringLiteral("#") + QString::number(r.key), r.key})) {
            mError = mDb.lastError();
            return fail(r.key, 0);
        }
    }

    // Pass 1: the new analytic accounts.
    const ObjectLevel obj = GetObjectLevel(wanted);
    for (const Row &r : rows) {
        qint64 key = 0;
        if (!findLink(smetka, r.newCodes, &key))
            return fail(r.key, 0);
        if (key == 0) {
            QSqlQuery q = mDb.query();
            QVariantList v{smetka};
            for (const QString &c : r.newCodes)
                v << c;
            v << newQuant << obj.level << obj.nom
              << (obj.level > 0 ? r.newCodes[obj.level - 1] : QString());
            if (!mDb.exec(q, QStringLiteral("INSERT INTO LINK (SMETKA, ANAL1, ANAL2, ANAL3, ANAL4, "
                                            "ANAL5, ANAL6, ANAL_KEY, QUANTSET, OBEKTANAL, OBEKTNOM, "
                                            "OBEKTCODE, LINK_FLAGS) VALUES (?, ?, ?, ?, ?, ?, ?, 0, "
                                            "?, ?, ?, ?, 0)"),
                          v)) {
                mError = mDb.lastError();
                return fail(r.key, 0);
            }
            if (!findLink(smetka, r.newCodes, &key) || key == 0) {
                if (key == 0 && mError.isEmpty())
                    mError = QStringLiteral("LINK");
                return fail(r.key, 0);
            }
        }
        mNewKeys << key;
    }

    // Pass 2: move the data of every analytic account whose key changed.
    {
        ProgressScope bar(QStringLiteral("ПРЕСТРУКТУРИРАНЕ НА СМЕТКА ") + smetka
                              + QStringLiteral("..."),
                          QString(), int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            if (mNewKeys[i] != rows[i].key
                && !ChangeTables(smetka, rows[i].key, mNewKeys[i], rows[i].newCodes))
                return false;
            prompt().progressStep();
        }
    }

    // Pass 3: the old analytic accounts go; one that cannot is left and the next is tried.
    for (int i = 0; i < rows.size(); ++i) {
        if (mNewKeys[i] == rows[i].key)
            continue;
        mirt::db::StoredProc del(mDb, QStringLiteral("DELLINK"));
        del.setParam(QStringLiteral("OLDKEY"), rows[i].key);
        del.ExecProc();
    }

    if (!g.commit()) {
        mError = g.lastError();
        return fail(0, 0);
    }
    return true;
}

bool TSmetDM::ChangeTables(const QString &smetka, qint64 oldKey, qint64 newKey, const Codes &codes)
{
    mirt::db::StoredProc sp(mDb, QStringLiteral("RESTRUCTURE"));
    sp.setParam(QStringLiteral("WYEAR"), mWorkYear);
    sp.setParam(QStringLiteral("OLDKEY"), oldKey);
    sp.setParam(QStringLiteral("NEWKEY"), newKey);
    for (int i = 0; i < kMaxLevels; ++i)
        sp.setParam(QStringLiteral("WANAL%1").arg(i + 1), codes[i]);
    if (sp.ExecProc())
        return true;
    mError = sp.lastError();
    prompt().beep();
    prompt().message(PromptIcon::Error, QString(), RestructErrorText(mError, smetka, oldKey, newKey));
    return false;
}

} // namespace mirt::reg
