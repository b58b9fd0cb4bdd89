// The three outputs of statement 1 through the output kit: the print layout (portrait or
// landscape by the width of the chosen columns), DOSSPR.TXT and the Excel and Word export.
#pragma once

#include "Hron1.h"
#include "TableReport.h"

#include <QStandardItemModel>

#include <memory>

namespace mirt::chrono {

class THron1Out
{
public:
    // res: the statement's rows (the total row is not among the model's rows: the kit sums).
    THron1Out(const Hron1Result &res, const QString &period, const QString &company,
              const QString &user);

    // The DOS report file's lines: two titles, period, company, one caption row, the body,
    // a rule, the total row and a closing rule.
    TDosReport Dos() const;
    bool PageView(const QString &workDir) const;

    // The layout's band width in 6-pixel characters, as the statement measures it.
    int LayoutWidth() const;
    // Null (after the warning) when the columns do not fit a landscape page.
    std::unique_ptr<report::Report> Layout() const;

    // The sheet: A1 the user, C1/C2 the titles, C3 the period, row 4 the captions, the rows
    // from row 5 as the grid's texts, then "ОБЩО" and the amount total.
    void WriteSheet(office::Worksheet &sh) const;
    bool ExportExcel(const QString &workDir, QString *savedPath = nullptr) const;
    bool ExportWord(const QString &workDir, QString *savedPath = nullptr) const;

    const TTableReport &Table() const { return mRep; }

private:
    Hron1Result mRes;
    QStandardItemModel mModel;
    TTableReport mRep;
};

QString Hron1WidthWarning();

} // namespace mirt::chrono
