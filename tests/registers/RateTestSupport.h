// What the rate-import tests share: a database that refuses the rates of one date, so that a
// row of an import fails inside IMP_VALKURS as a real database failure would.
#pragma once

#include "Database.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace regtest {

inline void RefuseRatesOn(mirt::db::Database &db, const QDate &date)
{
    for (const QString &sql :
         {QStringLiteral("CREATE EXCEPTION E_NO_RATE 'курсът е отказан'"),
          QStringLiteral("CREATE TRIGGER T_NO_RATE FOR VKURS BEFORE INSERT AS BEGIN IF "
                         "(NEW.VALK_DATA = '%1') THEN EXCEPTION E_NO_RATE; END")
              .arg(date.toString(Qt::ISODate))}) {
        mirt::db::WriteGuard g(db.IBTrans());
        QSqlQuery q = db.query();
        ASSERT_TRUE(db.exec(q, sql)) << db.lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
}

} // namespace regtest
