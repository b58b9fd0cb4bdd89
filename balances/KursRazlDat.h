// TKursRazlDat: the engine of the revaluation form. The currency held on the analytic accounts
// of cash and bank ("50..."), suppliers ("40...") and clients ("41...") at the end of a month,
// valued at the central bank's fixing of the accounting date; the exchange difference of every
// currency line, the revaluation document for the entry form (gains against the income
// account, losses against the expense account) and the rows of its print.
#pragma once

#include "Prepared.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace mirt::db {
class Database;
}

namespace mirt::bal {

enum class KursSheet { Bank = 0, Dostav = 1, Klienti = 2 };

struct KursLine
{
    QString val, valName;
    int valMe = 1;
    double quant = 0, suma = 0;     // the balances as stored
    double valKurs = 0, fixVal = 0, valRazl = 0;
};

struct KursAccount
{
    QString smetka, smetName;
    std::array<QString, 6> codes, names, nomNames;
    int anals = 0;
    int analKey = 0;
    QList<KursLine> lines;
};

class TKursRazlDat
{
public:
    explicit TKursRazlDat(db::Database &db);

    int workYear = 0, sysNom = 0, totalDec = 2, valDec = 2;
    int ProcMonth = 1;
    QString AccDate;                 // "dd.mm.yyyy"
    QString LossAccount, GainAccount;

    // Parameters, special accounts, the month and its last day.
    void FormActivate();
    void SetMonth(int month);
    // The accounting date must lie in the month processed; false with the message.
    bool CheckAccDate();
    // Reads the three sheets (after CheckAccDate); false when the date was refused.
    bool ProcessQuery();
    std::array<QList<KursAccount>, 3> sheets;
    bool AnyRows() const;
    // A warning per currency without a fixing on the accounting date.
    QStringList CheckKurs();

    // The document of one sheet (empty rows when there is no difference).
    PreparedDocument PrepareRef(KursSheet sheet);
    static QString DocText(KursSheet sheet);
    static QString PrintTitle(KursSheet sheet);

private:
    void Value(KursLine &l, bool supplier);
    double Fixing(const QString &val);

    db::Database &mDb;
};

} // namespace mirt::bal
