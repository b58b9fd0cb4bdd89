// The outputs of the analytic correspondences over SPRANAL: the columns of the result grid that
// every output follows (the shown levels, the correspondent account, the sum), the DOS report
// file, the Excel sheet and the print layout TRepRefForm. Subtotal lines have no correspondent
// account; the line "яя ОБЩО" is the total.
#pragma once

#include "DosReport.h"
#include "Report.h"
#include "SprRef.h"

#include <QStandardItemModel>

class QWidget;

namespace mirt::office {
class Worksheet;
}

namespace mirt::accounts {

struct RefOutput
{
    QSqlDatabase work;
    QString start, end; // the period's dates "DD.MM.YYYY"
    QString smetka, smetName;
    bool debit = true;
    QStringList levelTitles; // the shown levels' names, in the grid's order
    QString company, user;
    int decimals = 2;
};

// "за периода от D1 до D2 год." (DOS and Excel) and "периода от D1 до D2 год." (the layout),
// both "за D1 год." for one date.
QString RefPeriodText(const RefOutput &out);
QString RefLayoutPeriod(const RefOutput &out);

// A column of the result grid: its field (0..6 Anal1..Anal7, 7 the sum), its title and its
// width in pixels, widened to 7 pixels a character of its title and of its longest text.
struct RefColumn
{
    int field = 0;
    QString title;
    int width = 0;
};
QList<RefColumn> RefColumns(const RefOutput &out, const QList<RefLine> &lines);
// The text of a line's cell as the grid and the outputs show it ("ОБЩО" for the total).
QString RefCellText(const RefLine &l, int field, int decimals);

TDosReport RefDos(const RefOutput &out);
void RefWriteSheet(const RefOutput &out, office::Worksheet &sheet);
bool RefExcel(const RefOutput &out, const QString &workDir);

// The layout: A4 portrait, the shown levels two to a text row, a line as high as its deepest
// level needs, subtotal and total lines bold on the info colour.
class TRepRefForm : public report::Report
{
public:
    TRepRefForm(const RefOutput &out, const QList<RefLine> &lines);

    report::Element *FirmaLbl, *SmetLbl, *LblSmetName, *LblPeriod;
    std::array<report::Element *, 6> LblAnal{}, QRDBAnal{};
    report::Band *QRColBand, *QRDetBand;

private:
    QStandardItemModel mModel;
};

void RefPreview(const RefOutput &out, QWidget *parent);

} // namespace mirt::accounts
