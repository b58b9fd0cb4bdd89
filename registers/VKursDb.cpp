#include "VKursDb.h"

#include "DataPacket.h"
#include "MirtLibQt.h"
#include "StoredProc.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace mirt::reg {

namespace dp = mirt::datapacket;

namespace {

dp::DataPacket RatePacket()
{
    return dp::DataPacket("VKURS", {{"VALK_DATA", dp::FieldType::Date, 0},
                                    {"VALK_VAL", dp::FieldType::String, 4},
                                    {"VALK_KURS", dp::FieldType::Float, 0},
                                    {"VALK_BNBKURS", dp::FieldType::Float, 0}});
}

// Every IMP_VALKURS call of one load inside one write sequence: a failure undoes them all.
template <class Rows, class Bind>
bool ImportAll(db::Database &db, const Rows &rows, const VKursDb::Progress &progress, Bind bind,
               QString *error)
{
    db::WriteGuard guard(db.IBTrans());
    if (!guard.ok()) {
        *error = guard.lastError();
        return false;
    }
    db::StoredProc sp(db, "IMP_VALKURS");
    int done = 0;
    for (const auto &r : rows) {
        sp.clear();
        bind(sp, r);
        if (!sp.ExecProc()) {
            *error = sp.lastError();
            return false;
        }
        if (progress)
            progress(++done, int(rows.size()));
    }
    if (!guard.commit()) {
        *error = guard.lastError();
        return false;
    }
    return true;
}

} // namespace

const QStringList &VKursDb::Columns()
{
    static const QStringList cols{"VALK_DATA", "VALK_VAL", "VALK_KURS", "VALK_BNBKURS"};
    return cols;
}

Row VKursDb::NewRow(const QDate &lastSaved)
{
    Row r{{"VALK_BNBKURS", 0.0}};
    if (lastSaved.isValid())
        r["VALK_DATA"] = lastSaved;
    return r;
}

Outcome VKursDb::Save(const Row &in, const QDate &oldDate, const QString &oldVal,
                      const QDate &today)
{
    Row row = in;
    const QDate date = row.value("VALK_DATA").toDate();
    const QString val = RemoveSpace(row.value("VALK_VAL").toString());
    row["VALK_VAL"] = val;
    if (!date.isValid())
        return Outcome::Error(QStringLiteral("Моля въведете датата."));
    if (!EnsureRead(mDb))
        return Outcome::Error(mDb.IBTrans().lastError());
    if (MaxOf(mDb, "SELECT COUNT(*) FROM VAL WHERE VAL_CODE = ?", {val}).value_or(0) == 0)
        return Outcome::Error(QStringLiteral("Непознат вид валута."));

    return SaveAsOne(mDb, DuplicateSaveTail(), [&](QString *error) {
        if (!WriteRow(mDb, "VKURS", Columns(), row, {"VALK_DATA", "VALK_VAL"},
                      oldDate.isValid() ? QVariantList{oldDate, oldVal} : QVariantList(), error))
            return false;
        // Today's rate is the currency's current rate, in the same command.
        if (date == today) {
            QSqlQuery q = mDb.query();
            if (!mDb.exec(q, "UPDATE VAL SET VAL_BNB = ? WHERE VAL_CODE = ?",
                          {row.value("VALK_BNBKURS").toDouble(), val})) {
                *error = mDb.lastError();
                return false;
            }
        }
        return true;
    });
}

bool VKursDb::ExportXml(const QString &path, QString *message)
{
    QString error;
    const QList<Row> rows =
        ReadRows(mDb, "SELECT * FROM VKURS ORDER BY VALK_DATA, VALK_VAL", {}, &error);
    dp::DataPacket p = RatePacket();
    for (const Row &r : rows)
        p.rows.append({r.value("VALK_DATA").toDate(), r.value("VALK_VAL").toString(),
                       r.value("VALK_KURS").toDouble(), r.value("VALK_BNBKURS").toDouble()});
    if (error.isEmpty() && dp::Save(path, p, &error)) {
        *message = QStringLiteral("Данните за валутните курсове са експортирани успешно във файл: ") +
                   path;
        return true;
    }
    *message = QStringLiteral("Грешка: ") + error + "\r" +
               QStringLiteral("при експорт на валутни курсове.");
    return false;
}

bool VKursDb::ImportXml(const QString &path, QString *message, const Progress &progress)
{
    QString error;
    dp::DataPacket p;
    const dp::DataPacket expected = RatePacket();
    bool ok = dp::Load(path, &p, &error, &expected);
    if (ok) {
        // Every row is checked before any goes to the database.
        for (int i = 0; ok && i < p.rows.size(); ++i) {
            const QVariantList &r = p.rows[i];
            if (!r[0].toDate().isValid() || r[1].toString().trimmed().isEmpty() || r[3].isNull()) {
                error = QStringLiteral("Невалидни данни в ред %1 на файла.").arg(i + 1);
                ok = false;
            }
        }
    }
    if (ok)
        ok = ImportAll(
            mDb, p.rows, progress,
            [](db::StoredProc &sp, const QVariantList &r) {
                sp.setParam("WDATE", r[0].toDate());
                sp.setParam("WVAL", r[1].toString().trimmed());
                sp.setParam("WKURS", r[3].toDouble());
            },
            &error);
    if (ok) {
        *message = QStringLiteral("Данните за валутните курсове са импортирани успешно от файл: ") +
                   path + "\r" + QStringLiteral("Добавени са само липсващите данни.");
        return true;
    }
    *message = QStringLiteral("Грешка: ") + error + "\r" +
               QStringLiteral("при опит за импорт на валутните курсове ") +
               QStringLiteral("от файл: ") + path;
    return false;
}

bool VKursDb::LoadRates(const QList<RateLine> &lines, const QString &fileName, QString *message,
                        const Progress &progress)
{
    QString error;
    if (ImportAll(
            mDb, lines, progress,
            [](db::StoredProc &sp, const RateLine &l) {
                sp.setParam("WDATE", l.date);
                sp.setParam("WVAL", l.code);
                sp.setParam("WKURS", l.rate);
            },
            &error)) {
        message->clear();
        return true;
    }
    *message = QStringLiteral("Грешка: ") + error + "\r" +
               QStringLiteral("при опит за зареждане на валутните курсове ") +
               QStringLiteral("от файл: ") + fileName;
    return false;
}

bool VKursDb::ImportRateFile(const QString &path, const QString &separator, bool codeInFile,
                             QString *message, const Progress &progress)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        const int code = f.error() == QFileDevice::OpenError && !QFileInfo::exists(path) ? 2 : 5;
        *message = QStringLiteral("Грешка: ") + DosMessage(code) + "\r" +
                   QStringLiteral("при опит за зареждане на валутните курсове.");
        return false;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QStringDecoder("windows-1251").decode(bytes);
    QStringList lines = text.split('\n');
    for (QString &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    const RateFileResult parsed =
        ParseRateLines(lines, separator, codeInFile, codeInFile ? QString() : RateFileCurrency(path));
    if (!parsed.ok) {
        *message = parsed.message;
        return false;
    }
    return LoadRates(parsed.lines, path, message, progress);
}

QList<Row> VKursDb::PrintRows(bool byCurrency, const QString &filterText, QChar filterMode,
                              QString *error)
{
    QList<Row> rows = ReadRows(mDb,
                               QStringLiteral("SELECT VKURS.*, VAL_NAME, VAL_ME FROM VKURS INNER "
                                              "JOIN VAL ON VALK_VAL = VAL_CODE ORDER BY ") +
                                   (byCurrency ? "VALK_VAL, VALK_DATA" : "VALK_DATA, VALK_VAL"),
                               {}, error);
    if (!filterText.isEmpty())
        rows.removeIf([&](const Row &r) {
            const QString v = byCurrency
                                  ? r.value("VALK_VAL").toString()
                                  : r.value("VALK_DATA").toDate().toString("dd.MM.yyyy");
            return !PassesFilter(v, filterText, filterMode);
        });
    return rows;
}

} // namespace mirt::reg
