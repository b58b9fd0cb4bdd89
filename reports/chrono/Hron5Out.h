// The outputs of statement 5: the layout with the pairs and their documents, DOSSPR.TXT whose
// pair and document tables are sized from the data and balanced to one width, and the Excel
// sheet (and through it Word).
#pragma once

#include "Hron5.h"

#include "DosReport.h"
#include "Office.h"
#include "Report.h"

#include <QStandardItemModel>

#include <memory>

namespace mirt::chrono {

class THron5Out
{
public:
    THron5Out(QList<Hron5Pair> pairs, QList<Hron5Doc> docs, const QString &period,
              const QString &company, const QString &user, int decimals);

    int Width() const { return mW; }
    const QList<int> &PairWidths() const { return mPw; }
    const QList<int> &DocWidths() const { return mDw; }
    TDosReport Dos() const;
    bool PageView(const QString &workDir) const;
    void WriteSheet(office::Worksheet &sh) const;
    bool ExportExcel(const QString &workDir, QString *savedPath = nullptr) const;
    bool ExportWord(const QString &workDir, QString *savedPath = nullptr) const;
    std::unique_ptr<report::Report> Layout() const;

private:
    QString Money(double x, int width = 16) const;

    QList<Hron5Pair> mPairs;
    QList<Hron5Doc> mDocs;
    QString mPeriod, mCompany, mUser;
    int mDec;
    QList<int> mPw, mDw; // 5 pair columns, 7 document columns (the value last)
    int mW = 0;
    QStandardItemModel mModel;
};

} // namespace mirt::chrono
