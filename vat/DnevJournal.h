// The engine of the VAT journals dialog: the filter fields of the VAT data module from the
// dialog's controls, the journal's columns, their order and visibility, the sort keys of the
// chosen columns and of a title click (archive fields by number only when every archive
// text of the months is numeric), the control sums and the selection line of the print.
#pragma once

#include "DDSData.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace mirt::vat {

// The journal's columns, numbered as the column chooser numbers them.
enum class DnevCol {
    DocType = 1, DocNumb, DocDate, DocArc, DocArcN, DanNumb, Name, Sdelka, Predmet, Suma, DDS, Total
};
constexpr int kDnevCols = 12;

// " 1 Тип" ... "12 Сума+ДДС" and the last item of one blank.
QStringList DnevChooserItems();
// The column an item names by its two-character number (the blank item names none).
bool DnevColOfItem(const QString &item, DnevCol *col);
// The grid title of a column ("Тип", "Номер", ..., "Общо").
QString DnevColTitle(DnevCol col);
// The column's text in the grid (amounts with the journal's format "### ### ### ##0.00").
QString DnevCellText(const DnevRow &row, DnevCol col);
// "### ### ### ##0.00": groups of three parted by blanks.
QString DnevAmountText(double v);

// The largest archive value and archive number of the year's months, each taken as a
// number; 0 when any text of the range is not a number or the journal cannot be read.
struct MaxArchive
{
    qlonglong arc = 0, arcN = 0;
};
MaxArchive QryMaxArc(db::Database &db, int year, int fromMes, int toMes);

// The grid order: the sort keys of the columns in order (the total adds none); archive
// columns compare as numbers when their flag is set, else as text.
struct DnevOrder
{
    QList<DnevCol> keys;
    bool arcNumeric = false, arcNNumeric = false;
};
// The standard order: type, number, date, archive, archive number.
DnevOrder StandardDnevOrder(const MaxArchive &max);
// The order of the chosen columns, or of one clicked title.
DnevOrder ChosenDnevOrder(const QList<DnevCol> &chosen, const MaxArchive &max);
void SortDnev(QList<DnevRow> &rows, const DnevOrder &order);

// What the dialog's controls hold when the filters are set.
struct DnevControls
{
    int year = 0, fromMes = 1, toMes = 1;
    QString tipDoc, fromNumb, toNumb;
    QString fromDate, toDate; // the date edits' texts ("dd.mm.yyyy"; ".." when empty)
    QString arc, danNumb, bulstat;
    QStringList checkedDeals; // the checked items of the deal list
};
// SetFilters: fills the filter fields of the data module from the controls.
void SetFilters(TDDSDat &dat, const DnevControls &c);
// A date edit's text as a date; null when it reads ".." without blanks or is not a date.
QDate DateOfEdit(const QString &text);

// The deal list: "0   Анулирани", "99  Кобинирани" and one item per VAT code below 300.
QStringList DealItems(db::Database &db, QString *error);

// The tax period YYYYMM of a year and month.
QString DanPeriodOf(int year, int month);
// The output place as typed, without one trailing separator.
QString NormalizeOutDrive(const QString &text);

struct DnevSums
{
    double suma = 0, dds = 0, akciz = 0;
    double total() const { return suma + dds; }
};
DnevSums CalcSumi(const QList<DnevRow> &rows);
// A control sum as the sums window shows it: RealToStr width 20, SysTotalDec decimals, trimmed.
QString SumText(double v);

// The print's selection line.
QString SelectionLine(const DnevControls &c);

} // namespace mirt::vat
