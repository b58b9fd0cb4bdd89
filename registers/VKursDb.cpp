/*
 * Stores exchange rates and moves them between VKURS, XML files and text rate files. A rate typed
 * by the user is written directly, while both imports call IMP_VALKURS for each row and learn how
 * many were added by counting the table before and after. The XML import nests a write guard for
 * each row inside an outer one. A rate file is decoded and parsed by ImportRateFile, sorted into
 * good and refused lines by LoadRates, and written by ImportAll under a single guard. Results
 * reach the user as finished message texts, in which '\r' separates the lines.
 */
#include "VKursDb.h"
#include "Database.h"

#include "DataPacket.h"
#include "MirtLibQt.h"
#include "StoredProc.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace mirt::reg {

namespace dp = mirt::datapacket;

namespace {

constexpr int kListedRows = 20;

QString RowText(int row, const QString &why) { return QStringLiteral("Ред %1: ").arg(row) + why; }

// The refused rows for a message: the first ones by name, then how many more.
QString RowList(const QStringList &rows)
{
    // Keeps a message readable after a bad file: of 23 refused rows the first 20 are listed,
    // followed by a line saying 3 more.
    QStringList shown = rows.mid(0, kListedRows);
    if (rows.size() > kListedRows)
        shown << QStringLiteral("... и още %1 реда").arg(rows.size() - kListedRows);
    return shown.join('\r');
}

QString CountsText(const RateCounts &c)
{
    return QStringLiteral("\rДобавени редове: %1\rНеуспешни редове: %2").arg(c.added).arg(c.failed);
}

// Rows of VKURS now, inside the import's own transaction.
bool CountRates(db::Database &db, int64_t *n, QString *error)
{
    // COUNT(*) gives 0 and not null for an empty table, so a missing value here means that the
    // query failed.
    const std::optional<int64_t> c = MaxOf(db, "SELECT COUNT(*) FROM VKURS");
    if (!c) {
        *error = db.lastError();
        return false;
    }
    *n = *c;
    return true;
}

// Every IMP_VALKURS call of one load inside one write sequence: a failure undoes them all.
template <class Rows, class Bind>
bool ImportAll(db::Database &db, const Rows &rows, const VKursDb::Progress &progress, Bind bind,
               int *added, QString *error)
{
    // The early returns below leave this guard uncommitted, which is what undoes the calls already
    // made.
    db::WriteGuard guard(db.IBTrans());
    if (!guard.ok()) {
        *error = guard.lastError();
        return false;
    }
    // The difference of the two counts is the number of rows really added. With 100 rows before
    // and 107 after a load of 10 lines, added is 7 and the other 3 calls created no row.
    int64_t before = 0, after = 0;
    if (!CountRates(db, &before, error))
        return false;
    db::StoredProc sp(db, "IMP_VALKURS");
    int done = 0;
    for (const auto &r : rows) {
        // The one procedure object serves all the rows, so the previous row's parameters are
        // cleared before bind sets the next ones.
        sp.clear();
        bind(sp, r);
        if (!sp.ExecProc()) {
            *error = sp.lastError();
            return false;
        }
        if (progress)
            progress(++done, int(rows.size()));
    }
    // Counted before the commit, while the load's own transaction is still open. The caller's
    // added is set only once the commit has succeeded.
    if (!CountRates(db, &after, error))
        return false;
    if (!guard.commit()) {
        *error = guard.lastError();
        return false;
    }
    *added = int(after - before);
    return true;
}

} // namespace

// The order of the fields is a contract: ExportXml appends its values in this order, and ImportXml
// reads them by position as r[0], r[1] and r[3].
dp::DataPacket VKursDb::XmlLayout()
{
    return dp::DataPacket("VKURS", {{"VALK_DATA", dp::FieldType::Date, 0},
                                    {"VALK_VAL", dp::FieldType::String, 4},
                                    {"VALK_KURS", dp::FieldType::Float, 0},
                                    {"VALK_BNBKURS", dp::FieldType::Float, 0}});
}

// The fields Save hands to WriteRow. A row from the grid also carries VAL_NAME and VAL_ME, which
// belong to VAL and are therefore not listed.
const QStringList &VKursDb::Columns()
{
    static const QStringList cols{"VALK_DATA", "VALK_VAL", "VALK_KURS", "VALK_BNBKURS"};
    return cols;
}

VKursDb::VKursDb(db::Database &db, int workYear)
    : mDb(db), mWorkYear(workYear > 0 ? workYear : QDate::currentDate().year())
{
}

Row VKursDb::NewRow(const QDate &lastSaved)
{
    Row r{{"VALK_BNBKURS", 0.0}};
    // Without a last date the field is absent from the row altogether.
    if (lastSaved.isValid())
        r["VALK_DATA"] = lastSaved;
    return r;
}

// Checks the date and the currency first, then writes the rate and, when needed, the currency's
// current rate in one SaveAsOne call. The two refusal texts are compared by TVKursForm::post.
Outcome VKursDb::Save(const Row &in, const QDate &oldDate, const QString &oldVal,
                      const QDate &today)
{
    Row row = in;
    const QDate date = row.value("VALK_DATA").toDate();
    // The code without spaces is used for the check, the stored row and the update of VAL alike,
    // so all three name the same currency.
    const QString val = RemoveSpace(row.value("VALK_VAL").toString());
    row["VALK_VAL"] = val;
    if (!date.isValid())
        return Outcome::Error(QStringLiteral("Моля въведете датата."));
    if (!db::ensureRead(mDb))
        return Outcome::Error(mDb.IBTrans().lastError());
    if (MaxOf(mDb, "SELECT COUNT(*) FROM VAL WHERE VAL_CODE = ?", {val}).value_or(0) == 0)
        return Outcome::Error(QStringLiteral("Непознат вид валута."));

    return SaveAsOne(mDb, DuplicateSaveTail(), [&](QString *error) {
        // A valid old date means an update of the record with the old key, even when the new date
        // or currency differs. Otherwise the empty key list asks for a new record.
        if (!WriteRow(mDb, "VKURS", Columns(), row, {"VALK_DATA", "VALK_VAL"},
                      oldDate.isValid() ? QVariantList{oldDate, oldVal} : QVariantList(), error))
            return false;
        // Today's rate is the currency's current rate, in the same command.
        if (date == today) {
            // Correcting a rate of any other date leaves VAL_BNB as it is.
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
    dp::DataPacket p = XmlLayout();
    for (const Row &r : rows)
        p.rows.append({r.value("VALK_DATA").toDate(), r.value("VALK_VAL").toString(),
                       r.value("VALK_KURS").toDouble(), r.value("VALK_BNBKURS").toDouble()});
    // A failed read leaves its text in error, and the test then skips Save, so no file is written
    // from incomplete rows.
    if (error.isEmpty() && dp::Save(path, p, &error)) {
        *message = QStringLiteral("Данните за валутните курсове са експортирани успешно във файл: ") +
                   path;
        return true;
    }
    *message = db::errorMessage(error) + "\r" +
               QStringLiteral("при експорт на валутни курсове.");
    return false;
}

bool VKursDb::ImportXml(const QString &path, QString *message, const Progress &progress,
                        RateCounts *counts)
{
    QString error;
    dp::DataPacket p;
    // Load is given the expected layout because the rows below are read by position.
    const dp::DataPacket expected = XmlLayout();
    RateCounts c;
    QStringList failures;
    bool ok = dp::Load(path, &p, &error, &expected);
    if (ok) {
        // The outer guard holds the whole import. Only its own failure, a failed count or a failed
        // commit clears ok, while a bad row just adds to failures and the loop goes on.
        db::WriteGuard guard(mDb.IBTrans());
        ok = guard.ok();
        if (!ok)
            error = guard.lastError();
        int64_t before = 0, after = 0;
        ok = ok && CountRates(mDb, &before, &error);
        db::StoredProc sp(mDb, "IMP_VALKURS");
        for (int i = 0; ok && i < p.rows.size(); ++i) {
            const QVariantList &r = p.rows[i];
            const QDate date = r[0].toDate();
            const QString val = r[1].toString().trimmed();
            QString why;
            if (!date.isValid() || val.isEmpty() || r[3].isNull())
                why = QStringLiteral("липсва дата, валута или курс.");
            else
                why = RateProblem(date, r[3].toDouble(), mWorkYear);
            if (why.isEmpty()) {
                // A savepoint of its own: a failing row undoes only itself.
                db::WriteGuard row(mDb.IBTrans());
                sp.clear();
                sp.setParam("WDATE", date);
                sp.setParam("WVAL", val);
                sp.setParam("WKURS", r[3].toDouble());
                // The first step that fails gives the reason, and the row guard then leaves its
                // block uncommitted.
                if (!row.ok())
                    why = row.lastError();
                else if (!sp.ExecProc())
                    why = sp.lastError();
                else if (!row.commit())
                    why = row.lastError();
            }
            if (!why.isEmpty())
                failures << RowText(i + 1, why);
            if (progress)
                progress(i + 1, int(p.rows.size()));
        }
        ok = ok && CountRates(mDb, &after, &error);
        if (ok && !guard.commit()) {
            ok = false;
            error = guard.lastError();
        }
        // The counts are set only after the outer commit, so a failed import reports 0 and 0. For
        // 10 rows with 2 refused and 5 already in the table, added is 3 and failed is 2; the 5
        // appear in neither count.
        if (ok) {
            c.added = int(after - before);
            c.failed = int(failures.size());
        }
    }
    if (counts)
        *counts = c;
    const QString tail = QStringLiteral("при опит за импорт на валутните курсове ") +
                         QStringLiteral("от файл: ") + path;
    if (!ok) {
        *message = db::errorMessage(error) + "\r" + tail;
        return false;
    }
    if (failures.isEmpty())
        *message = QStringLiteral("Данните за валутните курсове са импортирани успешно от файл: ") +
                   path + "\r" + QStringLiteral("Добавени са само липсващите данни.") +
                   CountsText(c);
    else
        *message = db::errorMessage(RowList(failures)) + "\r" + tail + CountsText(c);
    return true;
}

bool VKursDb::LoadRates(const QList<RateLine> &lines, const QString &fileName, QString *message,
                        const Progress &progress, RateCounts *counts)
{
    // The lines are sorted out before anything is written, so a refused line does not stop the
    // load, whereas a database failure among the good ones undoes them all.
    QList<RateLine> good;
    QStringList refused;
    for (int i = 0; i < lines.size(); ++i) {
        const RateLine &l = lines[i];
        const QString why = RateProblem(l.date, l.rate, mWorkYear);
        if (why.isEmpty())
            good << l;
        else
            refused << RowText(l.lineNo > 0 ? l.lineNo : i + 1, why);
    }
    QString error;
    RateCounts c;
    const bool ok = ImportAll(
        mDb, good, progress,
        [](db::StoredProc &sp, const RateLine &l) {
            sp.setParam("WDATE", l.date);
            sp.setParam("WVAL", l.code);
            sp.setParam("WKURS", l.rate);
        },
        &c.added, &error);
    // After a failed load nothing was stored, so no separate number of refused lines is given.
    c.failed = ok ? int(refused.size()) : 0;
    if (counts)
        *counts = c;
    if (!ok) {
        *message = db::errorMessage(error) + "\r" +
                   QStringLiteral("при опит за зареждане на валутните курсове ") +
                   QStringLiteral("от файл: ") + fileName;
        return false;
    }
    // An empty message is how the caller learns that no line was refused; BnbFileClick then shows
    // nothing.
    message->clear();
    if (!refused.isEmpty())
        *message = QStringLiteral("Следните редове не са заредени:\r") + RowList(refused) + "\r" +
                   QStringLiteral("Останалите редове са заредени от файл: ") + fileName +
                   CountsText(c);
    return true;
}

bool VKursDb::ImportRateFile(const QString &path, const QString &separator, bool codeInFile,
                             QString *message, const Progress &progress, RateCounts *counts)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Code 2 is used when opening fails because the path does not exist, and 5 for other
        // failures to open. DosMessage turns the code into text.
        const int code = f.error() == QFileDevice::OpenError && !QFileInfo::exists(path) ? 2 : 5;
        *message = db::errorMessage(DosMessage(code)) + "\r" +
                   QStringLiteral("при опит за зареждане на валутните курсове.");
        return false;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The result must be stored as a QString here: Qt decodes only on that conversion, and
    // hasError() below is meaningful only after it.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QStringDecoder("windows-1251").decode(bytes);
    // Handles both line endings: "a\r\nb\r\n" gives "a", "b" and a last empty line, which also
    // goes to the parser.
    QStringList lines = text.split('\n');
    for (QString &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    // The currency is taken from the file name only when the lines have no field for it.
    const RateFileResult parsed =
        ParseRateLines(lines, separator, codeInFile, codeInFile ? QString() : RateFileCurrency(path));
    if (!parsed.ok) {
        *message = parsed.message;
        return false;
    }
    return LoadRates(parsed.lines, path, message, progress, counts);
}

QList<Row> VKursDb::PrintRows(bool byCurrency, const QString &filterText, QChar filterMode,
                              QString *error)
{
    // The inner join leaves out rates whose currency is not in VAL, although the grid shows them
    // with an empty name.
    QList<Row> rows = ReadRows(mDb,
                               QStringLiteral("SELECT VKURS.*, VAL_NAME, VAL_ME FROM VKURS INNER "
                                              "JOIN VAL ON VALK_VAL = VAL_CODE ORDER BY ") +
                                   (byCurrency ? "VALK_VAL, VALK_DATA" : "VALK_DATA, VALK_VAL"),
                               {}, error);
    // Filtering is done on the rows read, because a date is matched as the text the user sees:
    // "05.03" begins both 05.03.2023 and 05.03.2024.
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
