// The outputs of statement 5: the layout with the pairs and their documents, DOSSPR.TXT whose
// pair and document tables are sized from the data and balanced to one width, and the Excel
// sheet (and through it Word).
#pragma once

#include "Hron5.h"

#include "DosReport.h"
#include "Office.h"
#include "Report.h"

#include <QStandardItemModel>

#include <functional>
#include <memory>

namespace mirt::chrono {

class THron5Out
{
public:
    THron5Out(QList<Hron5Pair> pairs, QList<Hron5Doc> docs, const QString &period,
              const QString &company, const QString &user, int decimals);
    // The documents read from HR5DOC of `work` as each output needs them.
    THron5Out(QList<Hron5Pair> pairs, const QSqlDatabase &work, const QString &period,
              const QString &company, const QString &user, int decimals);

    // Why the documents could not be read back from HR5DOC (at the measuring or by an output),
    // else empty. An output that meets a failed read gives nothing: an empty DOS text, no
    // file, no sheet saved.
    QString lastError() const;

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
    using Take = std::function<void(const Hron5Doc &)>;
    void Measure();
    QString Money(double x, int width = 16) const;
    // The documents of one pair (every one when null) in their order; false, the failure kept,
    // when they cannot be read.
    bool Docs(const Hron5Pair *pair, const Take &take) const;
    // A cell of the layout's model for a document.
    QVariant LayoutCell(const Hron5Doc &doc, const Hron5Pair &pair, int column) const;

    QList<Hron5Pair> mPairs;
    QList<Hron5Doc> mDocs;
    QSqlDatabase mWork;
    bool mFromTable = false;
    QString mPeriod, mCompany, mUser;
    int mDec;
    QList<int> mPw, mDw; // 5 pair columns, 7 document columns (the value last)
    int mW = 0;
    mutable std::unique_ptr<QAbstractItemModel> mModel;
    mutable QString mError;
};

} // namespace mirt::chrono
