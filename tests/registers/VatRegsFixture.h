// The fixture of the VAT registers' database tests: a fresh database for each test with the
// VAT operations checked, a statement in its own committed transaction and one read value.
#pragma once

#include "DDSTables.h"
#include "FbTest.h"

namespace regtest {

class VatRegsFixture : public mirt::test::FbTest
{
protected:
    void SetUp() override
    {
        FbTest::SetUp();
        QStringList warnings;
        ASSERT_TRUE(mirt::CheckDDSOper(fb.db(), &warnings));
    }
};

} // namespace regtest
