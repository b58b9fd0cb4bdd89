// A result of statement 4 or 6 in work tables of their own, for the outputs, which read their
// rows back from there as the forms do.
#pragma once

#include "Hron6.h"
#include "LocalDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mirt::test {

class Hron4Tables
{
public:
    // With `docs`: statement 6's tables.
    explicit Hron4Tables(const chrono::Hron4Result &r,
                         const QList<chrono::Hron6Doc> *docs = nullptr)
        : mName(QStringLiteral("hron4-tables-%1").arg(quintptr(this)))
    {
        QString err;
        work = local::Open(mDir.path() + "/MirtMain.db", mName, false, &err);
        EXPECT_TRUE(work.isValid()) << err.toStdString();
        QString failed;
        EXPECT_TRUE(docs ? chrono::CreateHron6Tables(work, &failed, &err)
                         : chrono::CreateHron4Tables(work, &failed, &err))
            << err.toStdString();
        EXPECT_TRUE(chrono::StoreHron4Result(work, r, docs, &err)) << err.toStdString();
    }
    ~Hron4Tables()
    {
        work = {};
        local::Close(mName);
    }
    Hron4Tables(const Hron4Tables &) = delete;
    Hron4Tables &operator=(const Hron4Tables &) = delete;

    QSqlDatabase work;

private:
    QTemporaryDir mDir;
    QString mName;
};

} // namespace mirt::test
