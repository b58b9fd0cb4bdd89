// The outputs of statement 7: the layout with a group per account (its pairs in the detail,
// the group's and the report's sums), DOSSPR.TXT 104 wide and the Excel and Word export.
#pragma once

#include "Hron7.h"

#include "DosReport.h"
#include "Office.h"
#include "Report.h"

#include <QStandardItemModel>

#include <memory>

namespace mirt::chrono {

class THron7Out
{
public:
    THron7Out(QList<Hron7Row> rows, QHash<QString, QString> names, const QString &period,
              const QString &company, const QString &user, int decimals);

    TDosReport Dos() const;
    bool PageView(const QString &workDir) const;
    std::unique_ptr<report::Report> Layout() const;
    void WriteSheet(office::Worksheet &sh) const;
    bool ExportExcel(const QString &workDir, QString *savedPath = nullptr) const;
    bool ExportWord(const QString &workDir, QString *savedPath = nullptr) const;

    // The debit and credit totals: the sums of the pair rows.
    double DtTotal() const;
    double KtTotal() const;

private:
    QString Amount(double x, int width) const;

    QList<Hron7Row> mRows;
    QHash<QString, QString> mNames; // account -> name, for the layout's pair labels
    QString mPeriod, mCompany, mUser;
    int mDec;
    QStandardItemModel mModel;
};

// The names of the chart's accounts.
QHash<QString, QString> AccountNames(db::Database &db);

} // namespace mirt::chrono
