#include "Prepared.h"

#include "BalCommon.h"
#include "EntryRules.h"
#include "Prompt.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace mirt::bal {

PreparedRow &PreparedDocument::Row(int n)
{
    while (rows.size() < n)
        rows << PreparedRow{};
    return rows[n - 1];
}

QString EntryMonthName(int month)
{
    return entry::MonthName(month);
}

QString PreparedError(const QString &error, Writer writer)
{
    return QStringLiteral("Грешка ") + error + "\r" + QStringLiteral("Работните таблици WMAIN.DAT ") +
           QStringLiteral("и WSMET.DAT не могат да бъдат създадени!") +
           (writer == Writer::Payments
                ? QStringLiteral("Обработката на плащанията не можа да бъде извършена ")
                : QStringLiteral("Преоценката на валутата не можа да бъде извършена ")) +
           QStringLiteral("от тази функция. Моля изпозвайте меню ") +
           QStringLiteral("\"Въвеждане и корекции на единични документи\"") + QStringLiteral(" или ") +
           QStringLiteral("\"Въвеждане и корекции на партиди от документи\"");
}

bool WritePrepared(const QSqlDatabase &work, const PreparedDocument &doc, Writer writer)
{
    const entry::WorkTables t = entry::TablesOf(entry::WorkSet::HandOver);
    QString error;
    QSqlDatabase w = work;
    bool ok = true;
    for (const QString &table : {t.main, t.smet, t.mat, t.val})
        ok = ok && CreateWorkTable(w, table, &error);
    ok = ok && w.transaction();
    if (ok) {
        QSqlQuery q(w);
        for (const QString &table : {t.main, t.smet, t.mat, t.val})
            ok = ok && q.exec(QStringLiteral("DELETE FROM ") + table);
        ok = ok && q.prepare(QStringLiteral("INSERT INTO ") + t.main +
                             QStringLiteral(" (MainKey, Month, DocOpis, DocTip, DocNumb, DocDate, "
                                            "AccDate, DocArc, DocArcN, TotalSum, KodSort) VALUES "
                                            "(1, ?, ?, ?, '', ?, ?, '', '', ?, ?)"));
        if (ok) {
            const entry::WorkHeader &h = doc.header;
            for (const QVariant &v : QVariantList{h.month, h.opis, h.tip, h.docDate, h.accDate,
                                                  h.total, h.kodSort})
                q.addBindValue(v);
            ok = q.exec();
        }
        QSqlQuery r(w);
        ok = ok && r.prepare(QStringLiteral("INSERT INTO ") + t.smet +
                             QStringLiteral(" (Row, Smet, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, "
                                            "Suma, Naturi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; ok && i < doc.rows.size(); ++i) {
            const PreparedRow &row = doc.rows[i];
            if (row.smet.isEmpty())
                continue;
            r.addBindValue(i + 1);
            r.addBindValue(row.smet);
            for (const QString &a : row.anal)
                r.addBindValue(a);
            r.addBindValue(row.suma);
            r.addBindValue(row.naturi);
            ok = r.exec();
        }
        QSqlQuery v(w);
        ok = ok && v.prepare(QStringLiteral("INSERT INTO ") + t.val +
                             QStringLiteral(" (AnalKey, Val, ValName, ValME, Quant, Kurs, Suma, DostSt, "
                                            "BNBKurs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; ok && i < doc.vals.size(); ++i) {
            const PreparedVal &l = doc.vals[i];
            for (const QVariant &x : QVariantList{l.row, l.val, l.valName, l.valMe == 0 ? 1 : l.valMe,
                                                  l.quant, l.kurs, l.suma, l.dostSt, l.bnbKurs})
                v.addBindValue(x);
            ok = v.exec();
        }
        if (!ok) {
            error = q.lastError().text() + r.lastError().text() + v.lastError().text();
            w.rollback();
        } else if (!w.commit()) {
            error = w.lastError().text();
            ok = false;
        }
    } else if (error.isEmpty()) {
        error = w.lastError().text();
    }
    if (ok)
        return true;
    prompt().beep();
    prompt().message(PromptIcon::Error, QString(), PreparedError(error, writer));
    return false;
}

} // namespace mirt::bal
