// Statement 2, documents by analytic accounts, and the document drill-down view behind it:
// the document query composed from the selector, its documents, the account pairs of one
// document, the analytic lines of each side of a pair (with currency or stock quantities),
// and the copy of all of it into HR2DOCS, HR2SMET, HR2DTAN and HR2KTAN for printing.
#pragma once

#include "Hron1.h"
#include "ItemNames.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>

#include <array>
#include <functional>

namespace mirt::chrono {

struct Hron2Doc
{
    int key = 0;
    QString type, text, numb;
    QDate date;
    QString arc, arcn;
    double suma = 0;
};

struct Hron2Pair
{
    int docKey = 0;
    QString dtSmet, ktSmet, dtName, ktName;
    double suma = 0;
    int dtQuant = 0, ktQuant = 0; // SDEF_QUANT of each account (0 when it is not in the chart)
};

// One analytic line of one side of a pair, as the work tables hold it.
struct Hron2Line
{
    QString smet, other;          // the side's account, the opposite account
    std::array<QString, 6> names; // the items' names (types 9000..9999: the codes)
    QString matName, me;
    double quant = 0;
    QString valCode;
    double valS = 0, docS = 0, dostS = 0, otsS = 0, dds = 0, akciz = 0;
    QString valSuma;
};

// An account as the view reads it.
struct Hron2Smet
{
    bool found = false;
    QString name;
    int quant = 0, anals = 0;
    std::array<int, 6> nom{};        // SDEF_ANAL1..6
    std::array<QString, 6> nomNames; // NDEF_NAME of each (empty when the type is missing)
};

// The message when the five document fields are not the first five rows of the field grid.
QString Hron2OrderMessage();

// Composes the document query; false with `error` (a message for the user) when it cannot.
bool ComposeHron2(const HronState &st, const NumSort &ns, TCondBuilder &cond, SqlText *out,
                  QString *error);
// The query of one document by its key, for the drill-down callers.
SqlText Hron2DocQuery(int docKey);

// The number of documents the query returns.
bool CountHron2(db::Database &db, const SqlText &q, int *count, QString *error);
// The documents (the first eight columns of the query), in its order.
bool LoadHron2Docs(db::Database &db, const SqlText &q, QList<Hron2Doc> *docs, QString *error);
// The same with each document handed to `take` as it is read (false from it stops the read).
bool LoadHron2Docs(db::Database &db, const SqlText &q,
                   const std::function<bool(const Hron2Doc &)> &take, QString *error);
// The documents into the work table HR2LIST (created when missing; its lines replaced), so
// that the view holds none of them; `count` gets their number.
bool LoadHron2DocsInto(db::Database &db, const SqlText &q, const QSqlDatabase &work, int *count,
                       QString *error);
// The documents of HR2LIST in their order (the one with `docKey` alone when it is not 0), each
// handed to `take` (false from it stops the walk); false with `error` when it cannot be read.
bool ReadHron2Docs(const QSqlDatabase &work, int docKey,
                   const std::function<bool(const Hron2Doc &)> &take, QString *error = nullptr);
// HR2LIST's columns as ReadHron2Docs reads them, and a document from such a line.
QStringList Hron2ListColumns();
Hron2Doc Hron2DocOf(const QVariantList &line);

// The ledger reads of the view on one connection; accounts, items and materials are read once.
class THron2Dat
{
public:
    explicit THron2Dat(db::Database &db) : mDb(db), mItems(db) {}

    int decimals = 2; // SysTotalDec
    double euroRate = 0;
    int euroUnits = 1;

    const Hron2Smet &Smet(const QString &smet);
    // The pairs of a document, by debit and credit account.
    bool Pairs(int docKey, QList<Hron2Pair> *pairs, QString *error);
    // The lines of the debit (or credit) side of a pair, by the side's account kind.
    bool Lines(int docKey, const QString &dtSmet, const QString &ktSmet, bool debit,
               QList<Hron2Line> *lines, QString *error);
    QString ItemName(int nom, const QString &code);
    QString lastError() const { return mError; }

private:
    bool Begin(QString *error);
    db::Database &mDb;
    QHash<QString, Hron2Smet> mSmet;
    db::AnalItemNames mItems;
    QString mError;
};

// Creates the four work tables when missing; on failure `failed` names the table
// ("Hr2Docs.Dat", ...) and the further ones are not tried.
bool CreateHron2Tables(const QSqlDatabase &work, QString *failed, QString *error);
// The message of a work table that cannot be created.
QString Hron2TableMessage(const QString &table);
// Empties the four tables and fills them from `docs`.
bool BuildHron2Tables(const QSqlDatabase &work, THron2Dat &dat, const QList<Hron2Doc> &docs,
                      QString *error, const Progress &progress = {});
// The same from the documents that `docs` hands out one by one (`count` of them, for the
// progress).
using Hron2DocWalk = std::function<bool(const std::function<bool(const Hron2Doc &)> &take)>;
bool BuildHron2Tables(const QSqlDatabase &work, THron2Dat &dat, const Hron2DocWalk &docs,
                      int count, QString *error, const Progress &progress = {});

// The view's caption after "Хронологична ведомост по аналитични сметки ".
QString Hron2Caption(const HronPeriod &p);

} // namespace mirt::chrono
