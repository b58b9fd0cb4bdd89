// What the chart-of-accounts forms and choosers take from the session: the connection, the
// work database and the parameters they use. The program fills it from its globals
// (ChartFeatures.cpp); tests fill it with their own database.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt::reg {

struct ChartSession
{
    db::Database *db = nullptr;
    QSqlDatabase workDb;     // for WSMRPT; may stay closed
    int WorkYear = 0;
    int SysTotalDec = 2;
    QString SysName;
    bool CfgSmetPlan = true; // the chart right of the session's person
};

ChartSession &ChartSess();

} // namespace mirt::reg
