// The VAT journal analysis of one month: the VAT documents against their journal rows and the
// postings on the VAT accounts, the journal rows checked for invalid data, and the duplicate
// numbers of the sales journal; one row of the work table ANALDDS per finding.
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt::vat {

struct AnalRow
{
    QString DocType, DocNumb;
    QDate DocDate;
    QString DocArc, DocArcN, DocText, Problem;
};

// How the grid colours a finding.
enum class AnalColour { Annulled, Missing, NotFound, Yellow, Info, Other };
AnalColour AnalColourOf(const QString &problem);

class TAnalDDSDat
{
public:
    TAnalDDSDat(db::Database &db, QSqlDatabase work);

    // The special accounts of purchase and sales VAT (SPECSMET 4531 / 4532, else those codes).
    QString PokSmet = QStringLiteral("4531"), ProSmet = QStringLiteral("4532");
    bool LoadSpecSmet();

    // Creates ANALDDS when missing; on failure tells the user and returns false.
    bool CreateWTable();
    bool EmptyWTable(QString *error);

    // The analysis of the month of the year; the findings are written into ANALDDS and
    // returned. False (reported) when the database or the work table fails.
    bool Process(int year, int month, QList<AnalRow> *rows);
    bool ReadWTable(QList<AnalRow> *rows, QString *error) const;

private:
    struct Oper
    {
        QString name;
        int perc = 0, dnevPos = 0;
    };
    struct Dnev
    {
        int docKey = 0, sdelka = 0;
        QString type, numb, arc, arcn, dan, bul, name, predmet;
        QDate date;
        double suma = 0, dds = 0;
    };
    bool LoadOpers(QString *error);
    bool PassDocuments(int year, int month, QList<AnalRow> &out, QString *error);
    bool PassJournal(int year, int month, QList<AnalRow> &out, QString *error);
    bool PassDuplicates(int year, int month, QList<AnalRow> &out, QString *error);
    bool ReadDnev(const QString &where, const QVariantList &values, QList<Dnev> *rows,
                  QString *error);
    QString OperText(int code) const;
    bool NeedsProtocol(int code) const;

    db::Database &mDb;
    QSqlDatabase mWork;
    QHash<int, Oper> mOpers;
};

} // namespace mirt::vat
