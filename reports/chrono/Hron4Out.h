// The outputs of statement 4: DOSSPR.TXT 152 (A4) or 192 (A3) wide, the Excel sheet (and
// through it Word) and the portrait and landscape layouts; every header row, or the current
// one, with its debit and credit rows, their captions and the totals of their quantity rows.
#pragma once

#include "Hron4.h"
#include "HronLayout.h"

#include "DosReport.h"
#include "Office.h"

namespace mirt::chrono {

struct Hron4OutParams
{
    HronPeriod period;
    QString company, user;
    int decimals = 2, valDec = 2;
    std::array<int, 8> quantDec{2, 2, 2, 2, 2, 2, 2, 2};
    bool byDates = true;
    int filterKey = 0; // 0: every header row
};

class THron4Out
{
public:
    THron4Out(const Hron4Result &r, THron2Dat &dat, Hron4OutParams params);

    TDosReport Dos(bool a3) const;
    bool PageView(const QString &workDir, bool a3) const;
    void WriteSheet(office::Worksheet &sh) const;
    bool ExportExcel(const QString &workDir, QString *savedPath = nullptr) const;
    bool ExportWord(const QString &workDir, QString *savedPath = nullptr) const;
    std::unique_ptr<report::Report> Layout(bool landscape);

private:
    struct Side
    {
        int n = 0, k = 0, q = 2;
        QStringList nomNames;
        QList<Hron4Detail> rows;
    };
    struct Group
    {
        Hron4Header h;
        Side dt, kt;
    };
    QList<Group> mGroups;
    Hron4OutParams mP;
    QStandardItemModel mModel;
};

} // namespace mirt::chrono
