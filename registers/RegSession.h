// What the contractor, stock, currency and rate forms take from the session: the connection
// and the parameters they use. The shell fills it at start-up and after the parameters change.
#pragma once

#include "MatDb.h"

#include <QString>

#include <functional>

namespace mirt::db {
class Database;
}

namespace mirt::reg {

struct RegSession
{
    db::Database *db = nullptr;
    int WorkYear = 0;
    double SysDDSPerc = 20;
    int SysValMetod = 1;
    StockDecimals Decimals; // SysMatDec ... SysUgoDec, SysTotalDec
    int SysValDec = 2;
    QString SysName;
    QString WorkDir;
};

RegSession &Session();
// The program sets how the session is refreshed from its globals (parameters reloaded);
// every form of these registers runs it when it activates.
void SetSessionRefresh(std::function<void()> refresh);
void RefreshSession();

} // namespace mirt::reg
