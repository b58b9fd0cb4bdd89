// A gtest suite whose tests share one fresh main database with the small chart of accounts
// (creating one costs about half a second). Suite is the deriving fixture, so that every
// suite has a database of its own.
#pragma once

#include "FbFixture.h"

#include <gtest/gtest.h>

namespace mirt::test {

template <class Suite>
class SmallChartSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fb = new FbDatabase;
        ASSERT_TRUE(fb->ok()) << fb->error().toStdString();
        QString err;
        ASSERT_TRUE(fb->loadSmallChart(&err)) << err.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(fb && fb->ok()); }

    static mirt::db::Database &db() { return fb->db(); }

    static inline FbDatabase *fb = nullptr;
};

} // namespace mirt::test
