// The outputs of statement 3: the layout with a group per account pair, DOSSPR.TXT as wide as
// the longest account texts, and the Excel sheet (and through it Word).
#pragma once

#include "Hron3.h"

#include "DosReport.h"
#include "Office.h"
#include "Report.h"

#include <QStandardItemModel>

#include <memory>

namespace mirt::chrono {

class THron3Out
{
public:
    THron3Out(QList<Hron3Row> rows, const QString &period, const QString &company,
              const QString &user, int decimals);

    int LeftWidth() const { return mL; }
    int RightWidth() const { return mR; }
    TDosReport Dos() const;
    bool PageView(const QString &workDir) const;
    void WriteSheet(office::Worksheet &sh) const;
    bool ExportExcel(const QString &workDir, QString *savedPath = nullptr) const;
    bool ExportWord(const QString &workDir, QString *savedPath = nullptr) const;
    std::unique_ptr<report::Report> Layout() const;

private:
    QString Amount(double x) const;

    QList<Hron3Row> mRows;
    QString mPeriod, mCompany, mUser;
    int mDec;
    int mL = 0, mR = 0, mA = 0;
    QStandardItemModel mModel;
};

} // namespace mirt::chrono
