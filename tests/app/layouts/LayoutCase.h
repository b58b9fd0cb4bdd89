// What a case of the layouts' text-fit test is made of, and the longest values the columns
// hold. Each area of the program keeps its cases in its own file beside the test; Layouts()
// joins them.
#pragma once

#include "Report.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace mirt::test::layouts {

using report::Orientation;

// The longest values the columns hold.
inline const QString kDocNumb = QStringLiteral("0000000001"); // ten digits
inline const QString kDate = QStringLiteral("31.12.2024");
inline const QString kVatNumber = QStringLiteral("BG9999999999999"); // fifteen characters
inline const QString kAccount = QStringLiteral("9999/99999"); // ten characters: a sub-account
inline const QString kAnal = QStringLiteral("9999999999"); // an analytic level's code
inline const double kAmount = 999999999.99;                // nine digits before the point
// A name of 52 letters: the layouts wrap names.
inline const QString kLongName =
    QStringLiteral("Разчети с доставчици на материали и услуги от чужбина");

// A layout with whatever it prints from, kept for as long as the layout lives.
struct Built
{
    std::shared_ptr<void> data;
    std::unique_ptr<report::Report> rep;
};

struct LayoutCase
{
    const char *name;
    // The layout for an orientation (the layouts with one orientation ignore it).
    std::function<Built(Orientation)> make;
    bool bothOrientations = false;
};

// A model of rows of the given values: numbers keep their type for the masks.
inline std::shared_ptr<QStandardItemModel> Rows(const QList<QVariantList> &rows)
{
    auto m = std::make_shared<QStandardItemModel>();
    for (const QVariantList &row : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : row) {
            auto *it = new QStandardItem;
            it->setData(v, Qt::DisplayRole);
            items << it;
        }
        m->appendRow(items);
    }
    return m;
}

// A work database with no tables: the layouts read their rows from the model given them.
inline QSqlDatabase NoWork()
{
    const QString name = QStringLiteral("layouts_nowork");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    return db;
}

// The cases of each area.
std::vector<LayoutCase> StatementLayouts();
std::vector<LayoutCase> AccountLayouts();
std::vector<LayoutCase> StockLayouts();
std::vector<LayoutCase> BalanceLayouts();
std::vector<LayoutCase> DocumentLayouts();
std::vector<LayoutCase> VatLayouts();
std::vector<LayoutCase> RegisterLayouts();

} // namespace mirt::test::layouts
