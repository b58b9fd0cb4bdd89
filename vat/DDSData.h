// TDDSDat, the data module of the VAT features: the purchase and sales ledger work tables
// Pok2007/Prod2007 of the user's work database, the sorted ledger queries of the views, the
// filtered VAT journal of the journals dialog and the writers of the ledger files POKUPKI.TXT
// and PRODAGBI.TXT. No widgets: the forms drive it, tests drive it without a screen.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace mirt::db {
class Database;
}

namespace mirt::vat {

enum class Ledger { Purchases, Sales };

// The fixed layout of a ledger work table.
struct LedgerLayout
{
    Ledger ledger;
    const char *table;     // "Pok2007" / "Prod2007"
    const char *keyField;  // "PokKey" / "ProKey"
    int amounts;           // 7 / 17 (Kol9 ..)
    const char *fileName;  // "POKUPKI.TXT" / "PRODAGBI.TXT"
};
const LedgerLayout &Layout(Ledger ledger);

// Field names of a ledger table in their order (0 = the key, 11.. = the amounts), with the
// sizes of the text fields (0 for the others) and the display labels.
QStringList LedgerFields(Ledger ledger);
int LedgerFieldSize(const QString &field);
QString LedgerFieldLabel(Ledger ledger, int index);

// One row of a ledger work table, fields 1..10 and the amounts (Kol9.. in order; an
// untouched column is null).
struct LedgerRow
{
    QString INDDS, DanPeriod;
    int RedNumb = 0, Klon = 0;
    QString Vid, DocNumb, Data, KontrIN, KontrIme, Stoka;
    QList<QVariant> kol;
};

// One row of the VAT journal as the journals dialog shows it.
struct DnevRow
{
    QString DocType, DocNumb;
    QDate DocDate;
    QString DocArc, DocArcN, DanNumb, Bulstat, Name;
    int Sdelka = 0;
    QString Predmet;
    double Suma = 0, DDS = 0, Akciz = 0;
    int DocKey = 0, Year = 0, Mesec = 0, DocStatus = 0;
    double Total() const { return Suma + DDS; }
};

// The sort keys of the ledger views: grid columns 1..5 and the standard order.
enum class LedgerSort { Vid = 1, DocNumb = 2, Data = 3, KontrIN = 4, KontrIme = 5 };

class TDDSDat
{
public:
    TDDSDat(db::Database &db, QSqlDatabase workDb);

    // Filter fields of the journal (set by the journals dialog).
    QStringList Sdelki;
    QString DanPeriod;
    QString OutDrive;      // folder of the ledger files; the work directory by default
    int OutFormat = 1;     // 0 "Windows" (Windows-1251), 1 "MS-DOS" (DOS code page)
    int DnevYear = 0, FromMes = 1, ToMes = 12;
    QString TipDoc, FromNumb, ToNumb;
    QDate FromDate, ToDate; // null = no bound
    QString Arc, ArcNumb, DanNumb, Bulstat;

    // Creates the two work tables when missing; reports a failure and returns false.
    bool CreateWTables();
    // Drops both tables (the journals dialog's close).
    void DeleteWTables();
    QSqlDatabase workDb() const { return mWork; }
    db::Database &mainDb() { return mDb; }

    // The Windows-1251 text in the DOS code page; the typographic signs of 0x80..0xBF get a
    // plain stand-in first, so that they never turn into Cyrillic letters.
    static QByteArray WinToDOS(const QString &text);

    // The record filter of the journal query.
    bool QryDnevFilterRecord(const DnevRow &row) const;
    // The journal rows of DnevYear, FromMes..ToMes with a deal code above 0 (any deal code
    // when `positiveDeals` is false) that pass the filter, in the standard order (type, number,
    // date, archive, archive number, the archive fields by number when numeric). False with
    // `error` when the database cannot be read.
    bool SelectDnev(QList<DnevRow> *rows, QString *error, bool positiveDeals = true) const;
    // Display texts of the journal grid and of the sales view.
    static QString DnevDanNumbText(const DnevRow &row);
    static QString ProsKontrINText(const QString &kontrIN);

    // The rows of a ledger table: in key order, or in a view's order (keys in order; the date
    // key sorts as year, month, day). Empty `order` = the standard order of the views.
    bool ReadLedger(Ledger ledger, QList<LedgerRow> *rows, QString *error) const;
    bool ReadLedgerSorted(Ledger ledger, const QList<LedgerSort> &order, QList<LedgerRow> *rows,
                          QString *error) const;
    static QList<LedgerSort> StandardOrder();

    // One line of the ledger file (without its line end, not converted); false with `error`
    // naming the field that does not fit its width.
    static bool LedgerLine(Ledger ledger, const LedgerRow &row, QString *line, QString *error);
    // SavePokupki / SaveProdagbi: writes the file into OutDrive (temporary file, then rename);
    // every outcome is reported to the user. True when the file was written.
    bool SavePokupki() { return SaveLedgerFile(Ledger::Purchases); }
    bool SaveProdagbi() { return SaveLedgerFile(Ledger::Sales); }
    bool SaveLedgerFile(Ledger ledger);
    QString LedgerFilePath(Ledger ledger) const;

    // Shows a written file of the "Windows" format (the widgets install the desktop opener).
    static inline std::function<void(const QString &path)> ShowTextFile;
    // Free bytes of a folder (tests replace it).
    static inline std::function<qint64(const QString &dir)> FreeBytes;

private:
    db::Database &mDb;
    QSqlDatabase mWork;
};

// Rows of a ledger table written back in the given order (the views' current-view copy).
bool WriteLedgerRows(QSqlDatabase work, Ledger ledger, const QList<LedgerRow> &rows,
                     QString *error);

} // namespace mirt::vat
