// The outputs of statements 4 and 6, whose header rows each carry a debit and a credit side:
// DOSSPR.TXT 152 (A4) or 192 (A3) wide, the Excel sheet (and through it Word) and the
// portrait and landscape layouts; every header row, or the current one, with its debit and
// credit rows, their captions and the totals of their quantity rows (statement 6 adds each
// header row's document).
#pragma once

#include <functional>

#include "Hron6.h"

#include "DosReport.h"
#include "Office.h"
#include "Report.h"

#include <QSqlDatabase>

#include <memory>

namespace mirt::chrono {

struct Hron4OutParams
{
    HronPeriod period;
    QString company, user;
    int decimals = 2, valDec = 2;
    std::array<int, 8> quantDec{2, 2, 2, 2, 2, 2, 2, 2};
    bool byDates = true;
    int filterKey = 0; // 0: every header row
};

class THron4Out
{
public:
    // Over statement 4's work tables, read back a header row at a time.
    THron4Out(const QSqlDatabase &work, THron2Dat &dat, Hron4OutParams params);
    virtual ~THron4Out() = default;
    THron4Out(const THron4Out &) = delete;
    THron4Out &operator=(const THron4Out &) = delete;

    // progress (pos, max) goes once per document or header row.
    TDosReport Dos(bool a3, const std::function<void(int pos, int max)> &progress = {}) const;
    bool PageView(const QString &workDir, bool a3,
                  const std::function<void(int pos, int max)> &progress = {}) const;
    void WriteSheet(office::Worksheet &sh) const;
    bool ExportExcel(const QString &workDir, QString *savedPath = nullptr) const;
    bool ExportWord(const QString &workDir, QString *savedPath = nullptr) const;
    virtual std::unique_ptr<report::Report> Layout(bool landscape) const;

    // One side of a header row: its account's levels n, kind k, quantity decimals q.
    struct Side
    {
        QString smet;
        int n = 0, k = 0, q = 2;
        QStringList nomNames;
        QList<Hron4Detail> rows;
    };
    struct Group
    {
        Hron4Header h;
        Side dt, kt;
        QList<Hron6Doc> docs;
    };
    using Visit = std::function<void(const Group &g)>;
    // The groups in scope in their order, one at a time.
    void ForEach(const Visit &visit) const;
    int Count() const;
    // Why the last walk stopped short (a work table that could not be read), else empty.
    QString lastError() const { return mError; }
    const Hron4OutParams &Params() const { return mP; }
    // What statement 6 words and writes otherwise.
    struct Texts
    {
        QString title2 = QStringLiteral("ПО ДАТИ И АНАЛИТИЧНИ СМЕТКИ");
        QString sheetBase = QStringLiteral("Анал.дати");
        bool documents = false; // the document block after the sides
    };

protected:
    THron4Out(const QSqlDatabase &work, bool six, THron2Dat &dat, Hron4OutParams params,
              Texts texts);
    Side MakeSide(const QString &smet, const QList<Hron4Detail> &rows) const;

    THron2Dat &mDat;
    Hron4OutParams mP;
    Texts mT;
    THron4Reader mReader;
    mutable QString mError;
};

// Statement 6: the same blocks with each header row's document, and its own layouts.
class THron6Out : public THron4Out
{
public:
    // Over statement 6's work tables, read back a header row at a time.
    THron6Out(const QSqlDatabase &work, THron2Dat &dat, Hron4OutParams params);
    std::unique_ptr<report::Report> Layout(bool landscape) const override;
};

} // namespace mirt::chrono
