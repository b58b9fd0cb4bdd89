#include "MatData.h"

#include "Database.h"
#include "LocalDb.h"
#include "WorkDb.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace mirt::stock {

namespace {

const char *const kDateFmt = "yyyy-MM-dd";

FieldDef F(const char *name, const char *label, bool numeric = false, bool calc = false)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.label = QString::fromUtf8(label);
    f.numeric = numeric;
    f.calculated = calc;
    f.width = int(f.label.size());
    return f;
}

QVariant D(Dec d) { return d.toDouble(); }
// Text columns are NOT NULL: a null text is stored as the empty one.
QVariant T(const QString &s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }
Dec R(const QSqlQuery &q, int i) { return Dec::FromVariant(q.value(i)); }

QString KeyWhere(const char *prefix)
{
    QStringList parts;
    for (int i = 1; i <= 5; ++i)
        parts << QStringLiteral("%1%2 = ?").arg(QLatin1String(prefix)).arg(i);
    return parts.join(QStringLiteral(" AND "));
}

bool Fail(const QSqlQuery &q, QString *error)
{
    if (error)
        *error = q.lastError().text();
    return false;
}

// The statements of the stock work tables, from the seeding script (one schema for seeding,
// verification and this module).
QString StockScript()
{
    for (const QString &s : seed::WorkTableScripts())
        if (s.contains(QLatin1String("CREATE TABLE IF NOT EXISTS WNAL ")))
            return s;
    return {};
}

} // namespace

NalCalc CalcNal(const NalRow &r, int valueDec)
{
    NalCalc c;
    if (!r.endq.isZero() && !r.ends.isZero())
        c.srCena = r.ends.Div(r.endq, 6);
    c.razl = r.minzap - r.endq;
    bool ok = false;
    const int units = r.me.trimmed().toInt(&ok);
    if (ok && units > 0) {
        c.fixing = r.endq.MulDiv(r.minzap, units, valueDec);
        c.hasFixing = true;
        if (!c.fixing.isZero()) {
            c.valRazl = (r.ends - c.fixing).Round(valueDec);
            c.hasValRazl = true;
        }
    }
    return c;
}

bool NalRowShown(const NalRow &r)
{
    for (Dec d : {r.salq, r.sals, r.prihq, r.prihs, r.razhq, r.razhs, r.endq, r.ends})
        if (!d.isZero())
            return true;
    return false;
}

RazhCalc CalcRazh(const RazhRow &r, int valueDec)
{
    RazhCalc c;
    if (!r.quant.isZero()) {
        c.edCena = r.docst.Div(r.quant, 4);
        c.valCena = r.valst.Div(r.quant, 4);
    }
    if (!r.otcquant.isZero())
        c.otcCena = r.dostst.Div(r.otcquant, 4);
    if (!r.docst.isZero())
        c.profit = (r.docst - r.otssuma - r.dostst).Round(valueDec);
    return c;
}

RazhCalc CalcRazhDoc(const RazhDocLine &l)
{
    RazhCalc c;
    if (!l.qu.isZero()) {
        c.edCena = l.docS.Div(l.qu, 4);
        c.valCena = l.valS.Div(l.qu, 4);
        c.otcCena = l.dostS.Div(l.qu, 4);
    }
    return c;
}

NalRow &NalTable::Locate(const Key5 &key, const QString &me, bool *inserted)
{
    auto it = mRows.find(key);
    const bool isNew = it == mRows.end();
    if (isNew) {
        NalRow r;
        r.fld = key;
        r.me = me;
        it = mRows.emplace(key, r).first;
    }
    if (inserted)
        *inserted = isNew;
    return it->second;
}

NalRow *NalTable::Find(const Key5 &key)
{
    auto it = mRows.find(key);
    return it == mRows.end() ? nullptr : &it->second;
}

QList<NalRow> NalTable::Rows() const
{
    QList<NalRow> out;
    for (const auto &p : mRows)
        out << p.second;
    return out;
}

RazhRow &RazhTable::Locate(const Key5 &key, const QString &valKey, const QString &me,
                           bool *inserted)
{
    const K k{key, valKey};
    auto it = mRows.find(k);
    const bool isNew = it == mRows.end();
    if (isNew) {
        RazhRow r;
        r.fld = key;
        r.valKey = valKey;
        r.me = me;
        it = mRows.emplace(k, r).first;
    }
    if (inserted)
        *inserted = isNew;
    return it->second;
}

QList<RazhRow> RazhTable::Rows() const
{
    QList<RazhRow> out;
    for (const auto &p : mRows)
        out << p.second;
    return out;
}

TMatDat::TMatDat(db::Database &db, QSqlDatabase work) : mDb(db), mWork(std::move(work))
{
    ResetFields();
}

void TMatDat::ResetFields()
{
    NalFields = {F("FLD1", ""), F("FLD2", ""), F("FLD3", ""), F("FLD4", ""), F("FLD5", ""),
                 F("ME", "Мярка"),
                 F("SALQ", "Нач.кол-во", true), F("SALS", "Нач.стойност", true),
                 F("PRIHQ", "Прих.кол-во", true), F("PRIHS", "Прих.стойност", true),
                 F("RAZHQ", "Разх.кол-во", true), F("RAZHS", "Разх.стойност", true),
                 F("ENDQ", "Край кол-во", true), F("SrCena", "Средна цена", true, true),
                 F("ENDS", "Край стойност", true), F("LASTDAY", "Посл.разход"),
                 F("MINZAP", "Мин.запас", true), F("Razl", "Разлика", true, true),
                 F("Fixing", "По курс БНБ", true, true), F("ValRazl", "Вал.разлика", true, true)};
    NalDocFields = {F("FLD1", ""), F("FLD2", ""), F("FLD3", ""), F("FLD4", ""), F("FLD5", ""),
                    F("DOCKEY", ""), F("Tip", "Тип док."), F("Nomer", "Номер"), F("Data", "Дата"),
                    F("Arc", "Архив"), F("ArcNumb", "Арх.номер"), F("DtSmet", "Дт сметка"),
                    F("KtSmet", "Кт сметка"), F("DtQuant", "Дт кол-во", true),
                    F("DtSuma", "Дт сума", true), F("KtQuant", "Кт кол-во", true),
                    F("KtSuma", "Кт сума", true)};
    RazhFields = {F("FLD1", ""), F("FLD2", ""), F("FLD3", ""), F("FLD4", ""), F("FLD5", ""),
                  F("VALKEY", "Валута"), F("ME", "Мярка"), F("QUANT", "Количество", true),
                  F("ValCena", "Вал. цена", true, true), F("VALST", "Вал.стойност", true),
                  F("EdCena", "Един. цена", true, true), F("DOCST", "Стойност", true),
                  F("OTCQUANT", "Отч. кол-во", true), F("OtcCena", "Отч. цена", true, true),
                  F("DOSTST", "Отчет.стойн.", true), F("OTSSUMA", "Отстъпка", true),
                  F("DDSSUMA", "ДДС", true), F("AKCIZ", "Акциз", true),
                  F("Profit", "Печалба", true, true)};
    RazhDocFields = {F("Fld1", ""), F("Fld2", ""), F("Fld3", ""), F("Fld4", ""), F("Fld5", ""),
                     F("Val", "Валута"), F("DocKey", ""), F("Tip", "Тип док."),
                     F("Nomer", "Номер"), F("Data", "Дата"), F("Arc", "Архив"),
                     F("ArcN", "Арх.номер"), F("Qu", "Кол-во", true),
                     F("ValCena", "Вал. цена", true, true), F("ValS", "Вал.стойн.", true),
                     F("EdCena", "Един. цена", true, true), F("DocS", "Стойност", true),
                     F("OtcCena", "Отч. цена", true, true), F("DostS", "Дост.стойн.", true),
                     F("OtsS", "Отстъпка", true), F("Dds", "ДДС", true), F("Akc", "Акциз", true)};
    RazhDocQryFields = RazhDocFields;
    Field(RazhDocQryFields, "DostS")->label = QStringLiteral("Отчет.стойн.");
}

int TMatDat::FieldIndex(const FieldList &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

FieldDef *TMatDat::Field(FieldList &fields, const QString &name)
{
    const int i = FieldIndex(fields, name);
    return i < 0 ? nullptr : &fields[i];
}

void TMatDat::RelabelForCurrency()
{
    for (const char *n : {"VALKEY", "VALST", "Profit"})
        Field(RazhFields, n)->visible = false;
    Field(RazhFields, "OTSSUMA")->label = QStringLiteral("По БНБ");
    Field(RazhFields, "DDSSUMA")->label = QStringLiteral("Вал.разлика");
    Field(RazhFields, "EdCena")->label = QStringLiteral("Курс");
    Field(RazhFields, "OtcCena")->label = QStringLiteral("Отч.курс");
    Field(RazhDocFields, "Val")->visible = false;
    Field(RazhDocFields, "ValS")->visible = false;
    Field(RazhDocFields, "OtsS")->label = QStringLiteral("По БНБ");
    Field(RazhDocFields, "Dds")->label = QStringLiteral("Вал.разлика");
    Field(RazhDocQryFields, "OtsS")->label = QStringLiteral("По БНБ");
    Field(RazhDocQryFields, "Dds")->label = QStringLiteral("Вал.разлика");
    Field(RazhDocQryFields, "EdCena")->label = QStringLiteral("Курс");
    Field(RazhDocQryFields, "OtcCena")->label = QStringLiteral("Отч.курс");
}

bool TMatDat::Create(QString *error)
{
    MatCodeWidth.fill(0);
    if (db::ensureRead(mDb)) {
        QSqlQuery q = mDb.query();
        if (mDb.exec(q, QStringLiteral("SELECT NDEF_CODE, NDEF_ALIGN, NDEF_MAXLEN FROM NOMDEF "
                                       "WHERE NDEF_CODE BETWEEN ? AND ?"),
                     {10, 15})) {
            while (q.next()) {
                const int code = q.value(0).toInt();
                if (q.value(1).toString().trimmed() == QLatin1String("R"))
                    MatCodeWidth[code - 9] = q.value(2).toInt();
            }
        }
    }
    QSqlQuery w(mWork);
    w.exec(QStringLiteral("DROP TABLE IF EXISTS WRAZH"));
    const QString script = StockScript();
    if (script.isEmpty()) {
        if (error)
            *error = QStringLiteral("Липсва описанието на работните таблици на справките");
        return false;
    }
    return local::ExecScript(mWork, script, error);
}

bool TMatDat::StoreNal(const NalTable &t, QString *error)
{
    if (!mWork.transaction())
        return false;
    QSqlQuery q(mWork);
    if (!q.exec(QStringLiteral("DELETE FROM WNAL"))) {
        mWork.rollback();
        return Fail(q, error);
    }
    q.prepare(QStringLiteral(
        "INSERT INTO WNAL (FLD1, FLD2, FLD3, FLD4, FLD5, ME, SALQ, SALS, PRIHQ, PRIHS, RAZHQ, "
        "RAZHS, ENDQ, ENDS, LASTDAY, MINZAP, ROWKIND) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?)"));
    for (const NalRow &r : t.Rows()) {
        for (const QString &k : r.fld)
            q.addBindValue(T(k));
        q.addBindValue(T(r.me));
        for (Dec d : {r.salq, r.sals, r.prihq, r.prihs, r.razhq, r.razhs, r.endq, r.ends})
            q.addBindValue(D(d));
        q.addBindValue(r.lastDay.isValid() ? QVariant(r.lastDay.toString(kDateFmt)) : QVariant());
        q.addBindValue(D(r.minzap));
        q.addBindValue(r.rowKind);
        if (!q.exec()) {
            mWork.rollback();
            return Fail(q, error);
        }
    }
    return mWork.commit();
}

bool TMatDat::StoreNalDoc(const QList<NalDocLine> &lines, bool append, QString *error)
{
    if (!mWork.transaction())
        return false;
    QSqlQuery q(mWork);
    if (!append && !q.exec(QStringLiteral("DELETE FROM WNALDOC"))) {
        mWork.rollback();
        return Fail(q, error);
    }
    q.prepare(QStringLiteral(
        "INSERT INTO WNALDOC (FLD1, FLD2, FLD3, FLD4, FLD5, Tip, Nomer, Data, Arc, ArcNumb, "
        "DtSmet, KtSmet, DtQuant, DtSuma, KtQuant, KtSuma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?)"));
    for (const NalDocLine &l : lines) {
        for (const QString &k : l.fld)
            q.addBindValue(T(k));
        q.addBindValue(T(l.tip));
        q.addBindValue(T(l.nomer));
        q.addBindValue(l.data.isValid() ? QVariant(l.data.toString(kDateFmt)) : QVariant());
        q.addBindValue(T(l.arc));
        q.addBindValue(T(l.arcNumb));
        q.addBindValue(T(l.dtSmet));
        q.addBindValue(T(l.ktSmet));
        for (Dec d : {l.dtQuant, l.dtSuma, l.ktQuant, l.ktSuma})
            q.addBindValue(D(d));
        if (!q.exec()) {
            mWork.rollback();
            return Fail(q, error);
        }
    }
    return mWork.commit();
}

bool TMatDat::StoreRazh(const RazhTable &t, QString *error)
{
    if (!mWork.transaction())
        return false;
    QSqlQuery q(mWork);
    if (!q.exec(QStringLiteral("DELETE FROM WRAZH"))) {
        mWork.rollback();
        return Fail(q, error);
    }
    q.prepare(QStringLiteral(
        "INSERT INTO WRAZH (FLD1, FLD2, FLD3, FLD4, FLD5, VALKEY, ME, QUANT, VALST, DOCST, "
        "OTCQUANT, DOSTST, OTSSUMA, DDSSUMA, AKCIZ, ROWKIND) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?)"));
    for (const RazhRow &r : t.Rows()) {
        for (const QString &k : r.fld)
            q.addBindValue(T(k));
        q.addBindValue(T(r.valKey));
        q.addBindValue(T(r.me));
        for (Dec d : {r.quant, r.valst, r.docst, r.otcquant, r.dostst, r.otssuma, r.ddssuma, r.akciz})
            q.addBindValue(D(d));
        q.addBindValue(r.rowKind);
        if (!q.exec()) {
            mWork.rollback();
            return Fail(q, error);
        }
    }
    return mWork.commit();
}

bool TMatDat::StoreRazhDoc(const QList<RazhDocLine> &lines, bool append, QString *error)
{
    if (!mWork.transaction())
        return false;
    QSqlQuery q(mWork);
    if (!append && !q.exec(QStringLiteral("DELETE FROM WRAZHDOC"))) {
        mWork.rollback();
        return Fail(q, error);
    }
    q.prepare(QStringLiteral(
        "INSERT INTO WRAZHDOC (Fld1, Fld2, Fld3, Fld4, Fld5, Val, Tip, Nomer, Data, Arc, ArcN, "
        "Qu, ValS, DocS, DostS, OtsS, Dds, Akc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?)"));
    for (const RazhDocLine &l : lines) {
        for (const QString &k : l.fld)
            q.addBindValue(T(k));
        for (const QString *s : {&l.val, &l.tip, &l.nomer, &l.data, &l.arc, &l.arcN})
            q.addBindValue(T(*s));
        for (Dec d : {l.qu, l.valS, l.docS, l.dostS, l.otsS, l.dds, l.akc})
            q.addBindValue(D(d));
        if (!q.exec()) {
            mWork.rollback();
            return Fail(q, error);
        }
    }
    return mWork.commit();
}

int TMatDat::CountNal() const
{
    QSqlQuery q(mWork);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM WNAL")) && q.next() ? q.value(0).toInt() : 0;
}

int TMatDat::CountRazh() const
{
    QSqlQuery q(mWork);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM WRAZH")) && q.next() ? q.value(0).toInt() : 0;
}

QList<NalRow> TMatDat::ReadNal(bool filtered) const
{
    QList<NalRow> out;
    QSqlQuery q(mWork);
    if (!q.exec(QStringLiteral(
            "SELECT FLD1, FLD2, FLD3, FLD4, FLD5, ME, SALQ, SALS, PRIHQ, PRIHS, RAZHQ, RAZHS, "
            "ENDQ, ENDS, LASTDAY, MINZAP, ROWKIND FROM WNAL ORDER BY FLD1, FLD2, FLD3, FLD4, FLD5")))
        return out;
    while (q.next()) {
        NalRow r;
        for (int i = 0; i < 5; ++i)
            r.fld[i] = q.value(i).toString();
        r.me = q.value(5).toString();
        Dec *d[] = {&r.salq, &r.sals, &r.prihq, &r.prihs, &r.razhq, &r.razhs, &r.endq, &r.ends};
        for (int i = 0; i < 8; ++i)
            *d[i] = R(q, 6 + i);
        r.lastDay = QDate::fromString(q.value(14).toString(), kDateFmt);
        r.minzap = R(q, 15);
        r.rowKind = q.value(16).toInt();
        if (!filtered || NalRowShown(r))
            out << r;
    }
    return out;
}

QString TMatDat::AccountName(const QString &smetka) const
{
    auto it = mAccountNames.constFind(smetka);
    if (it != mAccountNames.constEnd())
        return *it;
    QString name;
    QSqlQuery q = mDb.query();
    if (db::ensureRead(mDb) &&
        mDb.exec(q, QStringLiteral("SELECT SDEF_NAME FROM SMETDEF WHERE SDEF_SMETKA = ?"), {smetka}) && q.next())
        name = q.value(0).toString().trimmed();
    mAccountNames.insert(smetka, name);
    return name;
}

QString TMatDat::NalDocDefaultOrder()
{
    return QStringLiteral("Tip, Nomer, SortDate, Arc, ArcNumb, DtSmet, KtSmet");
}

QString TMatDat::RazhDocDefaultOrder() { return QStringLiteral("Tip, Nomer, Data, Arc, ArcN"); }

QList<NalDocLine> TMatDat::ReadNalDoc(const Key5 &key, const QString &orderBy) const
{
    QList<NalDocLine> out;
    QSqlQuery q(mWork);
    q.prepare(QStringLiteral("SELECT Data AS SortDate, FLD1, FLD2, FLD3, FLD4, "
                             "FLD5, Tip, Nomer, Data, Arc, ArcNumb, DtSmet, KtSmet, DtQuant, "
                             "DtSuma, KtQuant, KtSuma FROM WNALDOC WHERE ") +
              KeyWhere("FLD") + " ORDER BY " +
              (orderBy.isEmpty() ? NalDocDefaultOrder() : orderBy) + ", DOCKEY");
    for (const QString &k : key)
        q.addBindValue(T(k));
    if (!q.exec())
        return out;
    while (q.next()) {
        NalDocLine l;
        for (int i = 0; i < 5; ++i)
            l.fld[i] = q.value(1 + i).toString();
        l.tip = q.value(6).toString();
        l.nomer = q.value(7).toString();
        l.data = QDate::fromString(q.value(8).toString(), kDateFmt);
        l.arc = q.value(9).toString();
        l.arcNumb = q.value(10).toString();
        l.dtSmet = q.value(11).toString();
        l.ktSmet = q.value(12).toString();
        l.dtQuant = R(q, 13);
        l.dtSuma = R(q, 14);
        l.ktQuant = R(q, 15);
        l.ktSuma = R(q, 16);
        out << l;
    }
    return out;
}

QList<RazhRow> TMatDat::ReadRazh() const
{
    QList<RazhRow> out;
    QSqlQuery q(mWork);
    if (!q.exec(QStringLiteral(
            "SELECT FLD1, FLD2, FLD3, FLD4, FLD5, VALKEY, ME, QUANT, VALST, DOCST, OTCQUANT, "
            "DOSTST, OTSSUMA, DDSSUMA, AKCIZ, ROWKIND FROM WRAZH "
            "ORDER BY FLD1, FLD2, FLD3, FLD4, FLD5, VALKEY")))
        return out;
    while (q.next()) {
        RazhRow r;
        for (int i = 0; i < 5; ++i)
            r.fld[i] = q.value(i).toString();
        r.valKey = q.value(5).toString();
        r.me = q.value(6).toString();
        Dec *d[] = {&r.quant, &r.valst, &r.docst, &r.otcquant, &r.dostst, &r.otssuma, &r.ddssuma, &r.akciz};
        for (int i = 0; i < 8; ++i)
            *d[i] = R(q, 7 + i);
        r.rowKind = q.value(15).toInt();
        out << r;
    }
    return out;
}

QList<RazhDocLine> TMatDat::ReadRazhDoc(const Key5 &key, const QString &val,
                                        const QString &orderBy) const
{
    QList<RazhDocLine> out;
    QSqlQuery q(mWork);
    q.prepare(QStringLiteral("SELECT Fld1, Fld2, Fld3, Fld4, Fld5, Val, Tip, Nomer, Data, Arc, "
                             "ArcN, Qu, ValS, DocS, DostS, OtsS, Dds, Akc FROM WRAZHDOC WHERE ") +
              KeyWhere("Fld") + " AND Val = ? ORDER BY " +
              (orderBy.isEmpty() ? RazhDocDefaultOrder() : orderBy) + ", DocKey");
    for (const QString &k : key)
        q.addBindValue(T(k));
    q.addBindValue(val);
    if (!q.exec())
        return out;
    while (q.next()) {
        RazhDocLine l;
        for (int i = 0; i < 5; ++i)
            l.fld[i] = q.value(i).toString();
        QString *s[] = {&l.val, &l.tip, &l.nomer, &l.data, &l.arc, &l.arcN};
        for (int i = 0; i < 6; ++i)
            *s[i] = q.value(5 + i).toString();
        Dec *d[] = {&l.qu, &l.valS, &l.docS, &l.dostS, &l.otsS, &l.dds, &l.akc};
        for (int i = 0; i < 7; ++i)
            *d[i] = R(q, 11 + i);
        out << l;
    }
    return out;
}

QString KindShortName(int kind)
{
    static const char *const n[] = {"Материали", "Продукция", "Стоки", "Амбалаж", "Мл. животни",
                                    "Животни за уг."};
    return kind >= 1 && kind <= 6 ? QString::fromUtf8(n[kind - 1]) : QString();
}

QString KindName(int kind)
{
    static const char *const n[] = {"Материали", "Продукция", "Стоки", "Амбалаж", "Млади животни",
                                    "Животни за угояване"};
    return kind >= 1 && kind <= 6 ? QString::fromUtf8(n[kind - 1]) : QString();
}

} // namespace mirt::stock
