// The issued invoices, debit and credit notes of FAKTURI without their screen: filtered by a
// client (chosen, or a name fragment) and a period of invoice dates, in the list's order.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace mirt::db {
class Database;
}

namespace mirt::docs {

struct FacListRow
{
    QString klient, docType, facNumb;
    QDate facDate;
    qint64 suma = 0; // stotinki
};

// The list's columns, in grid order.
enum FacListColumn
{
    ColKlient,
    ColDocType,
    ColFacNumb,
    ColFacDate,
    ColSuma,
    FacListColumns
};
QString FacListCaption(int column);
// Display widths of the grid fields (the DOS file and the sheet use them).
int FacListWidth(int column);

// The pattern of a client search: upper case, without blanks; empty when the fragment holds
// nothing but blanks.
QString ClientPatternOf(const QString &fragment);
// A client passes the pattern when it occurs in its name upper-cased and without blanks.
bool ClientMatches(const QString &klient, const QString &pattern);
// What the combo shows after a search.
QString PatternComboText(const QString &fragment);

// "КЛИЕНТ: " + the client, empty without one.
QString FacClientText(const QString &combo);
// The period line of the list's outputs ("ЗА ПЕРИОДА ОТ ... ДО ... ГОД." and its halves).
QString FacPeriodText(const QString &sDate, const QString &eDate);
// An empty or blank date edit (".." once its blanks are gone).
bool FacDateEmpty(const QString &text);

struct FacListQuery
{
    QString combo;         // the client combo's text
    QString clientPattern; // set by a search; decides the client filter while set
    QString sDate, eDate;  // "dd.mm.yyyy" or empty
    int orderColumn = -1;  // a clicked title; -1: client, type, number
};

class TFacViewDat
{
public:
    explicit TFacViewDat(db::Database &db) : mDb(db) {}
    QString lastError() const { return mError; }

    // Every distinct client of FAKTURI in name order.
    QStringList Clients() const;
    // The invoices of the query. An emptied combo drops the pattern (query.clientPattern is
    // cleared). False with lastError on a bad date or a database error.
    bool Run(FacListQuery &query, QList<FacListRow> *rows) const;

private:
    db::Database &mDb;
    mutable QString mError;
};

qint64 FacListTotal(const QList<FacListRow> &rows);

} // namespace mirt::docs
