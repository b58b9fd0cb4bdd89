#include "MainDbCreator.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <ibase.h>

namespace mirt::seed {

namespace {

QString statusText(const ISC_STATUS *status)
{
    QString text;
    char buf[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromLocal8Bit(buf);
    }
    return text;
}

QByteArray dpb(int forceWrite)
{
    QByteArray b;
    b.append(char(isc_dpb_version1));
    const QByteArray user("SYSDBA"), cs("UTF8");
    b.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    b.append(char(isc_dpb_lc_ctype)).append(char(cs.size())).append(cs);
    if (forceWrite >= 0)
        b.append(char(isc_dpb_force_write)).append(char(1)).append(char(forceWrite));
    return b;
}

// One attachment made through the client API; detached when it goes out of scope.
class Attachment
{
public:
    ~Attachment() { detach(); }
    bool attach(const QByteArray &file, int forceWrite, QString *error)
    {
        ISC_STATUS_ARRAY st;
        const QByteArray p = dpb(forceWrite);
        if (isc_attach_database(st, 0, file.constData(), &mDb, short(p.size()), p.constData())) {
            *error = statusText(st);
            mDb = 0;
            return false;
        }
        return true;
    }
    bool create(const QByteArray &file, QString *error)
    {
        QByteArray quoted = file;
        quoted.replace('\'', "''");
        const QByteArray sql = "CREATE DATABASE '" + quoted +
                               "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251";
        ISC_STATUS_ARRAY st;
        isc_tr_handle tr = 0;
        if (isc_dsql_execute_immediate(st, &mDb, &tr, 0, sql.constData(), 3, nullptr)) {
            *error = statusText(st);
            mDb = 0;
            return false;
        }
        return true;
    }
    bool run(const QString &statement, QString *error)
    {
        ISC_STATUS_ARRAY st;
        isc_tr_handle tr = 0;
        if (isc_start_transaction(st, &tr, 1, &mDb, 0, nullptr)) {
            *error = statusText(st);
            return false;
        }
        const QByteArray sql = statement.toUtf8();
        if (isc_dsql_execute_immediate(st, &mDb, &tr, 0, sql.constData(), 3, nullptr)) {
            *error = statusText(st);
            ISC_STATUS_ARRAY st2;
            isc_rollback_transaction(st2, &tr);
            return false;
        }
        if (isc_commit_transaction(st, &tr)) {
            *error = statusText(st);
            ISC_STATUS_ARRAY st2;
            isc_rollback_transaction(st2, &tr);
            return false;
        }
        return true;
    }
    void detach()
    {
        if (mDb) {
            ISC_STATUS_ARRAY st;
            isc_detach_database(st, &mDb);
            mDb = 0;
        }
    }

private:
    isc_db_handle mDb = 0;
};

QString firstLine(const QString &statement)
{
    for (const QString &line : statement.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("--")))
            return t.left(100);
    }
    return statement.left(100);
}

} // namespace

QStringList schemaScripts()
{
    QStringList names = QDir(QStringLiteral(":/mirt/seed-sql")).entryList(
        {QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return names;
}

QString schemaScript(const QString &name)
{
    QFile f(QStringLiteral(":/mirt/seed-sql/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = script.size();
    int i = 0;
    auto flush = [&]() {
        const QString s = cur.trimmed();
        cur.clear();
        if (s.isEmpty())
            return;
        static const QRegularExpression setTerm(
            QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        // "SET TERM ^ ;" arrives here without its old terminator.
        const auto m = setTerm.match(s);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        if (s.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("COMMIT WORK"), Qt::CaseInsensitive) == 0)
            return;
        out << s;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            int e = script.indexOf(QLatin1Char('\n'), i);
            if (e < 0)
                e = n;
            i = e; // comments are dropped: a SET TERM after one must still be recognised
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            int e = script.indexOf(QLatin1String("*/"), i + 2);
            e = e < 0 ? n : e + 2;
            cur += QLatin1Char(' ');
            i = e;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int e = i + 1;
            while (e < n) {
                if (script.at(e) == c) {
                    if (e + 1 < n && script.at(e + 1) == c) {
                        e += 2;
                        continue;
                    }
                    break;
                }
                ++e;
            }
            e = qMin(n, e + 1);
            cur += script.mid(i, e - i);
            i = e;
            continue;
        }
        if (script.mid(i, term.size()) == term) {
            i += term.size();
            flush();
            continue;
        }
        cur += c;
        ++i;
    }
    flush();
    return out;
}

CreateResult createMainDatabase(const QString &path)
{
    CreateResult r;
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (QFileInfo::exists(abs)) {
        r.status = CreateStatus::AlreadyExists;
        r.message = QStringLiteral("Базата данни %1 вече съществува и не е променена.").arg(abs);
        return r;
    }
    if (!QFileInfo(QFileInfo(abs).absolutePath()).isDir()) {
        r.message = QStringLiteral("Липсва директория %1.").arg(QFileInfo(abs).absolutePath());
        return r;
    }
    const QStringList scripts = schemaScripts();
    if (scripts.isEmpty()) {
        r.message = QStringLiteral("Липсват SQL файловете на структурата на базата данни.");
        return r;
    }
    mirt::db::prepareEmbeddedEnvironment();
    const QByteArray file = QFile::encodeName(abs);
    QString error;
    bool made = false;
    auto fail = [&](const QString &what) {
        r.status = CreateStatus::Failed;
        r.message = QStringLiteral("Грешка при създаване на базата данни %1: %2").arg(abs, what);
        if (made)
            QFile::remove(abs);
        return r;
    };
    {
        Attachment a;
        if (!a.create(file, &error))
            return fail(error);
        made = true;
    }
    {
        // Forced writes stay off while the schema goes in: a flush per statement costs seconds.
        Attachment a;
        if (!a.attach(file, 0, &error))
            return fail(error);
        for (const QString &name : scripts) {
            const QString text = schemaScript(name);
            for (const QString &stmt : splitStatements(text)) {
                if (!a.run(stmt, &error))
                    return fail(name + QStringLiteral(": ") + firstLine(stmt) +
                                QStringLiteral(": ") + error);
            }
        }
    }
    {
        Attachment a;
        if (!a.attach(file, 1, &error))
            return fail(error);
    }
    r.status = CreateStatus::Created;
    r.message = QStringLiteral("Създадена е празна база данни %1.").arg(abs);
    return r;
}

} // namespace mirt::seed
