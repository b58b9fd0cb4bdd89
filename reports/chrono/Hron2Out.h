// The outputs of statement 2 and of the document drill-down view, read from the four work
// tables: DOSSPR.TXT 153 (A4) or 193 (A3) wide, the Excel sheet (and through it Word) and the
// portrait and landscape layouts. Documents in key order, each with its pairs and, per pair,
// the debit and credit blocks: the analytic heading, a row per change of the analytic items,
// the quantity rows under their heading and an "ОБЩО" subtotal after each run of them.
#pragma once

#include <functional>

#include "Hron2.h"

#include "DosReport.h"
#include "Office.h"
#include "Report.h"

#include <memory>

namespace mirt::chrono {

// One printed row of the statement, before it is laid out for a medium.
struct Hron2Item
{
    enum Kind
    {
        Doc,
        DocEnd,
        Pair,
        PairRule,
        AnalHead,
        AnalRow,
        QtyHead,
        QtyRow,
        SubTotal,
        Line // one analytic line as the work table holds it, for the layouts only
    };
    Kind kind = Doc;
    int quantKind = 0; // the side's account kind (QtyHead, QtyRow, SubTotal)
    int quantDec = 2;
    QStringList texts;      // Doc: Tip, Name, Nomer, Data, Arc, ArcNumb; Pair: Dt, DtName,
                            // Kt, KtName; AnalHead/AnalRow: account, names 1..6;
                            // QtyRow: MatName, ME, ValCode; Line: the account, MatName, ME,
                            // ValCode, ValSuma, names 1..6
    QList<double> values;   // Doc/Pair: the value; AnalRow: DocS (when shown);
                            // QtyRow/SubTotal/Line: Quant, ValS, DocS, DostS, OtsS, DDS, Akciz
    bool showValue = false; // AnalRow of an account without quantities
    int levels = 0;         // AnalHead/AnalRow/Line: the account's analytic levels
    int dtKind = 0, ktKind = 0; // Pair: the accounts' quantity kinds
};

struct Hron2OutParams
{
    HronPeriod period;
    QString company, user;
    int decimals = 2;
    std::array<int, 8> quantDec{2, 2, 2, 2, 2, 2, 2, 2}; // by quantity kind 1..7
    int scopeDocKey = 0;                                 // 0: every document
};

class THron2Out
{
public:
    // Reads the work tables; `dat` gives the accounts' kinds and analytic type names.
    THron2Out(const QSqlDatabase &work, THron2Dat &dat, Hron2OutParams params);

    const QList<Hron2Item> &Items() const { return mItems; }
    QString error() const { return mError; }

    // progress (pos, max) goes once per document or header row.
    TDosReport Dos(bool a3, const std::function<void(int pos, int max)> &progress = {}) const;
    bool PageView(const QString &workDir, bool a3,
                  const std::function<void(int pos, int max)> &progress = {}) const;
    void WriteSheet(office::Worksheet &sh) const;
    bool ExportExcel(const QString &workDir, QString *savedPath = nullptr) const;
    bool ExportWord(const QString &workDir, QString *savedPath = nullptr) const;
    std::unique_ptr<report::Report> Layout(bool landscape) const;

private:
    void Read(const QSqlDatabase &work, THron2Dat &dat);
    QString Amount(double x, int width, int dec) const;

    Hron2OutParams mP;
    QList<Hron2Item> mItems;
    QString mError;
};

// The quantity columns' titles by side kind (currency 1, stock 2..7), for A4 or A3.
QStringList Hron2QtyTitles(int kind, bool a3);

} // namespace mirt::chrono
