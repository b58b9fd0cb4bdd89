#include "HelpSmet.h"

#include "ChartSession.h"
#include "Database.h"

#include <QHeaderView>
#include <QTableView>
#include <QToolBar>

mirt::reg::THelpSmetForm *HelpSmetForm = nullptr;

namespace mirt::reg {

THelpSmetForm::THelpSmetForm(QWidget *parent) : LookupDialog(parent)
{
    setWindowTitle(QStringLiteral("Сметкоплан"));
    model()->setColumns({{"SDEF_SMETKA", QStringLiteral("Сметка")},
                         {"SDEF_NAME", QStringLiteral("Наименование на сметката")}});
    setOrders({{QStringLiteral("Сортиране по код"), {{"SDEF_SMETKA"}, "SDEF_SMETKA"}, 0,
                QStringLiteral("Въведете част от код: "), QStringLiteral("Търсене по код")},
               {QStringLiteral("Сортиране по име"), {{"SDEF_NAME"}, "SDEF_NAME"}, 1,
                QStringLiteral("Въведете част от име: "), QStringLiteral("Търсене по име")}});
    setFilterButtons(QStringLiteral("Филтър"), QString());
    setNotFoundText(QStringLiteral("Не e намерена такава сметка."));
    grid()->horizontalHeader()->resizeSection(0, 110);
    navigator()->hide();
    setLoader([this](lookup::LookupModel &m, QString *err) {
        db::Database *db = ChartSess().db;
        if (!db) {
            *err = QStringLiteral("няма връзка с базата данни");
            return false;
        }
        if (!db::ensureRead(*db, err))
            return false;
        QSqlQuery q = db->query();
        const QString where = mAnalyticOnly
                                  ? QStringLiteral(" WHERE SDEF_SUBSMETS = 0 AND SDEF_ANALS > 0")
                                  : QString();
        if (!db->exec(q, QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME, SDEF_STATUS, SDEF_SUBSMETS, "
                                        "SDEF_ANALS, SDEF_QUANT FROM SMETDEF") +
                             where)) {
            *err = db->lastError();
            return false;
        }
        return m.load(q, err);
    });
}

void THelpSmetForm::FormActivate()
{
    // Every activation starts in code order: the search text is an account code.
    setOrderIndex(0);
    setStartText(SearchText);
    LookupDialog::FormActivate();
}

QString THelpSmetForm::GetSmetka() const { return currentValue("SDEF_SMETKA").toString(); }
QString THelpSmetForm::GetName() const { return currentValue("SDEF_NAME").toString(); }

} // namespace mirt::reg
