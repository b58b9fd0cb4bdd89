// The built-in VAT operations: the rows CheckDDSOper keeps in DDSOPER, and the codes the VAT
// operations register never deletes or lets the user change.
#pragma once

#include <QList>
#include <QString>

namespace mirt {

// One DDSOPER row, with the table's columns.
struct DDSOperRow
{
    int oper = 0;
    QString name;
    int percDDS = 0;   // -1 = exempt
    int danKredit = 0; // 0, 1
    int dnevPos = 0;   // position in the VAT journal
    int deklPos = 0;   // position in the VAT return
    int koefKt = 0;    // 0..6, how the row counts in the partial tax-credit coefficient
    int defOper = 0;
};

// The 33 built-in operations in the order they are written.
const QList<DDSOperRow> &DDSOperSeed();
// The built-in row of a code, nullptr for a user's code.
const DDSOperRow *DDSOperSeedRow(int oper);
// Codes 101..118 and 201..215.
bool IsBuiltInDDSOper(int oper);

} // namespace mirt
