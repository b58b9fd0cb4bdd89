// The session a workplace saves documents in for the benchmarks and the workplace processes:
// working year 2024, month 3, two decimals, no VAT register, no locks.
#pragma once

#include "MainDat.h"
#include "SysPar.h"

namespace mirt::test {

inline void SetEntrySession()
{
    WorkYear = 2024;
    SysTekMes = 3;
    SysNom = 0;
    SysTotalDec = 2;
    SysDDSReg = false;
    SysMesLock = false;
    SysDocLock = false;
    CurPerson = QStringLiteral("Оператор");
}

} // namespace mirt::test
