#include "DDSData.h"

#include "Database.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"
#include "WorkDb.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <climits>

namespace mirt::vat {

namespace {

const LedgerLayout kPok{Ledger::Purchases, "Pok2007", "PokKey", 7, "POKUPKI.TXT"};
const LedgerLayout kPro{Ledger::Sales, "Prod2007", "ProKey", 17, "PRODAGBI.TXT"};

const QStringList kPokLabels = {
    QStringLiteral("Без ДДС"),      QStringLiteral("Сума-пълен ДК"), QStringLiteral("ДДС-пълен ДК"),
    QStringLiteral("Сума-част.ДК"), QStringLiteral("ДДС-част.ДК"),   QStringLiteral("Год.корек."),
    QStringLiteral("ДО-посредник")};
const QStringList kProLabels = {
    QStringLiteral("ОБЩО ДО"),         QStringLiteral("ОБЩО ДДС"),
    QStringLiteral("ДО-20%"),          QStringLiteral("ДДС-20%"),
    QStringLiteral("ВОП-20%"),         QStringLiteral("ДО чл.82-20%"),
    QStringLiteral("ДДС-ВОП/чл.82"),   QStringLiteral("Друго ДДС-20%"),
    QStringLiteral("ДО-7%"),           QStringLiteral("ДДС-7%"),
    QStringLiteral("ДО глава III-0%"), QStringLiteral("ВОД-0%"),
    QStringLiteral("Чл.140,146,173-0%"), QStringLiteral("ДО услуги-0%"),
    QStringLiteral("Чл.62-0%"),        QStringLiteral("Освободени"),
    QStringLiteral("Посредник")};

// Windows-1251 bytes of a text (characters outside the code page become "?").
QByteArray Cp1251(const QString &s)
{
    QStringEncoder enc("windows-1251");
    return enc.encode(s);
}

QString FromCp1251(const QByteArray &b)
{
    QStringDecoder dec("windows-1251");
    return dec.decode(b);
}

// The text as the file will hold it: one character per byte.
QString FileText(const QString &s) { return FromCp1251(Cp1251(s)); }

int CompareBytes(const QString &a, const QString &b)
{
    const QByteArray x = Cp1251(a), y = Cp1251(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

bool AllDigits(const QString &s)
{
    if (s.isEmpty() || s.size() > 18)
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// Archive fields sort by number when both are numeric, else as text.
int CompareArc(const QString &a, const QString &b)
{
    if (AllDigits(a) && AllDigits(b)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return CompareBytes(a, b);
}

QString SqlError(const QSqlQuery &q) { return q.lastError().text(); }

} // namespace

const LedgerLayout &Layout(Ledger ledger) { return ledger == Ledger::Purchases ? kPok : kPro; }

QStringList LedgerFields(Ledger ledger)
{
    QStringList f = {QString::fromLatin1(Layout(ledger).keyField),
                     "INDDS", "DanPeriod", "RedNumb", "Klon", "Vid", "DocNumb", "Data",
                     "KontrIN", "KontrIme", "Stoka"};
    for (int i = 0; i < Layout(ledger).amounts; ++i)
        f << QStringLiteral("Kol%1").arg(9 + i);
    return f;
}

int LedgerFieldSize(const QString &field)
{
    static const QHash<QString, int> sizes = {{"INDDS", 15},   {"DanPeriod", 6}, {"Vid", 2},
                                              {"DocNumb", 20}, {"Data", 10},     {"KontrIN", 15},
                                              {"KontrIme", 50}, {"Stoka", 30}};
    return sizes.value(field, 0);
}

QString LedgerFieldLabel(Ledger ledger, int index)
{
    static const QStringList lead = {
        QStringLiteral("Пор.No"),  QStringLiteral("ИН по ДДС"), QStringLiteral("Период"),
        QStringLiteral("Пор.No"),  QStringLiteral("Клон"),      QStringLiteral("Вид"),
        QStringLiteral("Номер"),   QStringLiteral("Дата"),      QStringLiteral("ИН по ДДС"),
        QStringLiteral("Име"),     QStringLiteral("Стока /услуга/")};
    if (index < 0)
        return {};
    if (index < lead.size())
        return lead[index];
    const QStringList &labels = ledger == Ledger::Purchases ? kPokLabels : kProLabels;
    return index - 11 < labels.size() ? labels[index - 11] : QString();
}

TDDSDat::TDDSDat(db::Database &db, QSqlDatabase workDb) : mDb(db), mWork(workDb)
{
    OutDrive = mirt::WorkDir;
}

bool TDDSDat::CreateWTables()
{
    for (Ledger ledger : {Ledger::Purchases, Ledger::Sales}) {
        const QString table = QString::fromLatin1(Layout(ledger).table);
        QString error;
        bool ok = mWork.isOpen();
        if (!ok)
            error = mWork.lastError().text();
        if (ok && !local::TableExists(mWork, table)) {
            // One definition for the seeding and this module.
            const QString ddl = seed::WorkTableScript(table);
            QSqlQuery q(mWork);
            ok = !ddl.isEmpty() && q.exec(ddl);
            if (!ok)
                error = ddl.isEmpty() ? QStringLiteral("няма описание на таблицата")
                                      : SqlError(q);
        }
        if (!ok) {
            const bool pok = ledger == Ledger::Purchases;
            prompt().beep();
            prompt().message(PromptIcon::Error, {},
                             QStringLiteral("Грешка ") + error + "\n" +
                                 QStringLiteral("На диска в директория: ") + mirt::WorkDir +
                                 (pok ? QStringLiteral(" не може да бъде създадена работната таблица: Pok2007.dat")
                                      : QStringLiteral(" не може да бъде създадена работната таблица: Pro2007.dat")) +
                                 "\n" +
                                 (pok ? QStringLiteral("Създавването на дневника на покупките е невъзможно.")
                                      : QStringLiteral("Създавването на дневника на продажбите е невъзможно.")));
            return false;
        }
    }
    return true;
}

void TDDSDat::DeleteWTables()
{
    for (Ledger ledger : {Ledger::Purchases, Ledger::Sales}) {
        QSqlQuery q(mWork);
        q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromLatin1(Layout(ledger).table)));
    }
}

QByteArray TDDSDat::WinToDOS(const QString &text)
{
    // MirtLib converts at most 255 bytes at a time; a ledger line is longer.
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); i += 255)
        out += mirt::ConvToDOS(text.mid(i, 255));
    return out;
}

bool TDDSDat::QryDnevFilterRecord(const DnevRow &row) const
{
    if (!TipDoc.isEmpty() && !row.DocType.contains(TipDoc))
        return false;
    if (!FromNumb.isEmpty() && CompareBytes(FromNumb, row.DocNumb) > 0)
        return false;
    if (!ToNumb.isEmpty() && CompareBytes(row.DocNumb, ToNumb) > 0)
        return false;
    if (FromDate.isValid() && (!row.DocDate.isValid() || row.DocDate < FromDate))
        return false;
    if (ToDate.isValid() && (!row.DocDate.isValid() || row.DocDate > ToDate))
        return false;
    if (!Arc.isEmpty() && !row.DocArc.contains(Arc))
        return false;
    if (!ArcNumb.isEmpty() && !row.DocArcN.contains(ArcNumb))
        return false;
    if (!DanNumb.isEmpty() && !row.DanNumb.startsWith(DanNumb))
        return false;
    if (!Bulstat.isEmpty() && !row.Bulstat.contains(Bulstat))
        return false;
    bool deal = false;
    for (const QString &item : Sdelki) {
        if (mirt::StrToInt(item) == row.Sdelka) {
            deal = true;
            break;
        }
    }
    if (!deal)
        return false;
    return row.Year == DnevYear && row.Mesec >= FromMes && row.Mesec <= ToMes;
}

bool TDDSDat::SelectDnev(QList<DnevRow> *rows, QString *error, bool positiveDeals) const
{
    rows->clear();
    auto &db = const_cast<db::Database &>(mDb);
    if (!db::ensureRead(db, error))
        return false;
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral(
                     "SELECT DNEV_DOCTYPE, DNEV_DOCNUMB, DNEV_DOCDATE, DNEV_DOCARC, DNEV_DOCARCN, "
                     "DNEV_DANNUMB, DNEV_BULSTAT, DNEV_NAME, DNEV_SDELKA, DNEV_PREDMET, DNEV_SUMA, "
                     "DNEV_DDS, DNEV_AKCIZ, DNEV_DOCKEY, DNEV_YEAR, DNEV_MESEC, DNEV_DOCSTATUS "
                     "FROM DNEV WHERE (DNEV_SDELKA > 0 OR CAST(? AS INTEGER) = 0) AND DNEV_YEAR = ? "
                     "AND DNEV_MESEC BETWEEN ? AND ?"),
                 {positiveDeals ? 1 : 0, DnevYear, FromMes, ToMes})) {
        if (error)
            *error = db.lastError();
        return false;
    }
    while (q.next()) {
        DnevRow r;
        r.DocType = q.value(0).toString();
        r.DocNumb = q.value(1).toString();
        r.DocDate = q.value(2).toDate();
        r.DocArc = q.value(3).toString();
        r.DocArcN = q.value(4).toString();
        r.DanNumb = q.value(5).toString();
        r.Bulstat = q.value(6).toString();
        r.Name = q.value(7).toString();
        r.Sdelka = q.value(8).toInt();
        r.Predmet = q.value(9).toString();
        r.Suma = q.value(10).toDouble();
        r.DDS = q.value(11).toDouble();
        r.Akciz = q.value(12).toDouble();
        r.DocKey = q.value(13).toInt();
        r.Year = q.value(14).toInt();
        r.Mesec = q.value(15).toInt();
        r.DocStatus = q.value(16).toInt();
        if (QryDnevFilterRecord(r))
            rows->append(r);
    }
    std::stable_sort(rows->begin(), rows->end(), [](const DnevRow &a, const DnevRow &b) {
        if (int c = CompareBytes(a.DocType, b.DocType))
            return c < 0;
        if (int c = CompareBytes(a.DocNumb, b.DocNumb))
            return c < 0;
        if (a.DocDate != b.DocDate)
            return a.DocDate < b.DocDate;
        if (int c = CompareArc(a.DocArc, b.DocArc))
            return c < 0;
        if (int c = CompareArc(a.DocArcN, b.DocArcN))
            return c < 0;
        return a.DocKey < b.DocKey;
    });
    return true;
}

QString TDDSDat::DnevDanNumbText(const DnevRow &row)
{
    if (row.DanNumb.isEmpty() || row.DanNumb == QLatin1String("0000000000"))
        return row.Bulstat;
    return row.DanNumb;
}

QString TDDSDat::ProsKontrINText(const QString &kontrIN)
{
    return kontrIN == QLatin1String("0000000000") ? QString() : kontrIN;
}

QList<LedgerSort> TDDSDat::StandardOrder()
{
    return {LedgerSort::Data, LedgerSort::Vid, LedgerSort::DocNumb, LedgerSort::KontrIN};
}

namespace {

bool ReadRows(QSqlDatabase work, Ledger ledger, const QString &orderBy, QList<LedgerRow> *rows,
              QString *error)
{
    rows->clear();
    const LedgerLayout &l = Layout(ledger);
    QSqlQuery q(work);
    q.setForwardOnly(true);
    // Column list and order come from fixed names only.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(LedgerFields(ledger).join(", "), QString::fromLatin1(l.table),
                                 orderBy);
    if (!q.exec(sql)) {
        if (error)
            *error = SqlError(q);
        return false;
    }
    while (q.next()) {
        LedgerRow r;
        r.INDDS = q.value(1).toString();
        r.DanPeriod = q.value(2).toString();
        r.RedNumb = q.value(3).toInt();
        r.Klon = q.value(4).toInt();
        r.Vid = q.value(5).toString();
        r.DocNumb = q.value(6).toString();
        r.Data = q.value(7).toString();
        r.KontrIN = q.value(8).toString();
        r.KontrIme = q.value(9).toString();
        r.Stoka = q.value(10).toString();
        for (int i = 0; i < l.amounts; ++i) {
            const QVariant v = q.value(11 + i);
            r.kol << (v.isNull() ? QVariant() : QVariant(v.toDouble()));
        }
        rows->append(r);
    }
    return true;
}

} // namespace

bool TDDSDat::ReadLedger(Ledger ledger, QList<LedgerRow> *rows, QString *error) const
{
    return ReadRows(mWork, ledger, QString::fromLatin1(Layout(ledger).keyField), rows, error);
}

bool TDDSDat::ReadLedgerSorted(Ledger ledger, const QList<LedgerSort> &order,
                               QList<LedgerRow> *rows, QString *error) const
{
    QStringList keys;
    for (LedgerSort k : order.isEmpty() ? StandardOrder() : order) {
        switch (k) {
        case LedgerSort::Vid: keys << "Vid"; break;
        case LedgerSort::DocNumb: keys << "DocNumb"; break;
        case LedgerSort::Data:
            keys << "substr(Data, 7, 4) || '.' || substr(Data, 4, 2) || '.' || substr(Data, 1, 2)";
            break;
        case LedgerSort::KontrIN: keys << "KontrIN"; break;
        case LedgerSort::KontrIme: keys << "KontrIme"; break;
        }
    }
    keys << QString::fromLatin1(Layout(ledger).keyField);
    return ReadRows(mWork, ledger, keys.join(", "), rows, error);
}

bool WriteLedgerRows(QSqlDatabase work, Ledger ledger, const QList<LedgerRow> &rows,
                     QString *error)
{
    const LedgerLayout &l = Layout(ledger);
    const QStringList fields = LedgerFields(ledger).mid(1);
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << "?";
    QSqlQuery q(work);
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(QString::fromLatin1(l.table), fields.join(", "), marks.join(", ")))) {
        if (error)
            *error = SqlError(q);
        return false;
    }
    // The table engine of the ledgers kept fixed-size texts: cut to the field sizes.
    auto fit = [](const QString &v, const char *field) {
        return v.left(LedgerFieldSize(QString::fromLatin1(field)));
    };
    for (const LedgerRow &r : rows) {
        q.addBindValue(fit(r.INDDS, "INDDS"));
        q.addBindValue(fit(r.DanPeriod, "DanPeriod"));
        q.addBindValue(r.RedNumb);
        q.addBindValue(r.Klon);
        q.addBindValue(fit(r.Vid, "Vid"));
        q.addBindValue(fit(r.DocNumb, "DocNumb"));
        q.addBindValue(fit(r.Data, "Data"));
        q.addBindValue(fit(r.KontrIN, "KontrIN"));
        q.addBindValue(fit(r.KontrIme, "KontrIme"));
        q.addBindValue(fit(r.Stoka, "Stoka"));
        for (int i = 0; i < l.amounts; ++i) {
            const QVariant v = i < r.kol.size() ? r.kol[i] : QVariant();
            q.addBindValue(v.isNull() ? QVariant(QMetaType::fromType<double>()) : v);
        }
        if (!q.exec()) {
            if (error)
                *error = SqlError(q);
            return false;
        }
    }
    return true;
}

bool TDDSDat::LedgerLine(Ledger ledger, const LedgerRow &row, QString *line, QString *error)
{
    const QString fileName = QString::fromLatin1(Layout(ledger).fileName);
    QString out;
    bool ok = true;
    // A value wider than its field would shift the rest of the line: refuse it.
    auto put = [&](const QString &label, const QString &value, int width, const QString &text) {
        if (!ok)
            return;
        if (text.size() != width) {
            ok = false;
            if (error)
                *error = QStringLiteral("ВНИМАНИЕ! Полето \"%1\" на ред %2 не се побира в %3 "
                                        "знака: \"%4\".\nЗаписът на файл %5 се отказва.")
                             .arg(label, QString::number(row.RedNumb), QString::number(width),
                                  value, fileName);
            return;
        }
        out += text;
    };
    const QString ddsNomer = FileText(mirt::DDSNomer);
    const QString klon = FileText(mirt::SysDDSKlon);
    const QString docNumb = FileText(row.DocNumb);
    const QString kontrIN = FileText(row.KontrIN);
    put(QStringLiteral("ИН по ДДС на фирмата"), ddsNomer, 15,
        ddsNomer.size() > 15 ? ddsNomer : mirt::Pad(ddsNomer, 15));
    put(QStringLiteral("Период"), row.DanPeriod, 6, row.DanPeriod);
    put(QStringLiteral("Клон"), klon, 4, klon.size() > 4 ? klon : mirt::Pad(klon, 4));
    put(QStringLiteral("Пор.No"), QString::number(row.RedNumb), 15,
        mirt::LeftPad(QString::number(row.RedNumb), 15));
    put(QStringLiteral("Вид"), row.Vid, 2, row.Vid.size() > 2 ? row.Vid : mirt::LeftPadCh(row.Vid, '0', 2));
    put(QStringLiteral("Номер"), docNumb, 20, docNumb.size() > 20 ? docNumb : mirt::Pad(docNumb, 20));
    put(QStringLiteral("Дата"), row.Data, 10, row.Data);
    put(QStringLiteral("ИН по ДДС"), kontrIN, 15, kontrIN.size() > 15 ? kontrIN : mirt::Pad(kontrIN, 15));
    put(QStringLiteral("Име"), row.KontrIme, 50, mirt::Pad(FileText(row.KontrIme).left(50), 50));
    put(QStringLiteral("Стока /услуга/"), row.Stoka, 30, mirt::Pad(FileText(row.Stoka).left(30), 30));
    for (int i = 0; i < Layout(ledger).amounts; ++i) {
        const double v = i < row.kol.size() ? row.kol[i].toDouble() : 0.0;
        const QString text = mirt::RealToStr(15, 2, true, v);
        put(LedgerFieldLabel(ledger, 11 + i), text.trimmed(), 15, text);
    }
    if (ok)
        *line = out;
    return ok;
}

QString TDDSDat::LedgerFilePath(Ledger ledger) const
{
    return QDir(OutDrive).filePath(QString::fromLatin1(Layout(ledger).fileName));
}

bool TDDSDat::SaveLedgerFile(Ledger ledger)
{
    const bool pok = ledger == Ledger::Purchases;
    const QString name = QString::fromLatin1(Layout(ledger).fileName);
    const QString failed = QStringLiteral("Неуспешен запис на файл ") + name + "!";

    QList<LedgerRow> rows;
    QString error;
    if (!ReadLedger(ledger, &rows, &error)) {
        prompt().message(PromptIcon::Error, {}, QStringLiteral("Грешка ") + error + "\n" + failed);
        return false;
    }
    // Every line is built and checked before anything is written.
    QByteArray data;
    for (const LedgerRow &r : rows) {
        QString line;
        if (!LedgerLine(ledger, r, &line, &error)) {
            prompt().message(PromptIcon::Warning, {}, error);
            return false;
        }
        data += OutFormat == 1 ? WinToDOS(line) : Cp1251(line);
        data += "\r\n";
    }

    const QString dir = OutDrive;
    auto freeBytes = [&dir]() -> qint64 {
        if (FreeBytes)
            return FreeBytes(dir);
        QStorageInfo info(dir);
        return info.isValid() ? info.bytesAvailable() : -1;
    };
    for (qint64 free = freeBytes(); free >= 0 && free <= data.size(); free = freeBytes()) {
        const qint64 shown = std::min<qint64>(free, INT_MAX);
        if (!prompt().ask(PromptIcon::Information, {},
                          QStringLiteral("ВНИМАНИЕ! На поставената дискета няма достатъчно място за копиране на файл ") +
                              name + "\n" + QStringLiteral("Налично свободно пространство: ") +
                              mirt::IntToStr(int32_t(shown)) + "." + "\n" +
                              QStringLiteral("Моля, поставете друга дискета или копирайте файла от твърдия диск.") +
                              "\n" + QStringLiteral("Ще продължите ли ?"),
                          false))
            return false;
    }

    const QString path = LedgerFilePath(ledger);
    QSaveFile file(path);
    while (!QDir(dir).exists() || !file.open(QIODevice::WriteOnly)) {
        if (!prompt().ask(PromptIcon::Error, {},
                          QStringLiteral("ВНИМАНИЕ!") + "\n" + QStringLiteral("Грешка при запис на файл ") +
                              name + "\n" +
                              QStringLiteral("Възможни причини: повредена или запълнена дискета.") + "\n" +
                              QStringLiteral("Моля форматирайте дискетата или поставете друга.") + "\n" +
                              QStringLiteral("Изберете \"Yes\" за продължение или \"No\" за отказ."),
                          false)) {
            prompt().message(PromptIcon::Information, {}, failed);
            return false;
        }
    }
    bool written = false;
    {
        ProgressScope progress(pok ? QStringLiteral("Подготовка на покупките за запис")
                                   : QStringLiteral("Подготовка на продажбите за запис"),
                               {}, int(rows.size()));
        written = file.write(data) == data.size();
        for (int i = 0; i < rows.size(); ++i)
            prompt().progressStep();
        // The finished file replaces an older one only now; a failure leaves the old one.
        if (!written || !file.commit()) {
            file.cancelWriting();
            written = false;
        }
    }
    if (!written) {
        prompt().message(PromptIcon::Information, {}, failed);
        return false;
    }
    prompt().message(PromptIcon::Information, {},
                     QStringLiteral("Успешен запис на файл ") + name + "!");
    if (OutFormat == 0 && ShowTextFile)
        ShowTextFile(path);
    return true;
}

} // namespace mirt::vat
