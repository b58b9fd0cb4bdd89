#include "support/TestApp.h"
#include "RegPrint.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace mirt::reg;

namespace {
QList<Row> Contractors(int n, bool withIban)
{
    QList<Row> rows;
    for (int i = 0; i < n; ++i)
        rows.append({{"KONT_CODE", QString::number(i + 1)},
                     {"KONT_NAME", QString("Контрагент %1").arg(i + 1)},
                     {"KONT_BANKSMET", withIban ? QString("BG%1").arg(i) : QString()},
                     {"KONT_BANKA", "Банка"}});
    return rows;
}
} // namespace

TEST(RegPrint, ContractorsTakeASecondLineOnlyWithAnIban)
{
    TRepKontrForm rep;
    EXPECT_EQ(rep.PageOrientation(), mirt::report::Orientation::Landscape);
    auto one = RowsModel(Contractors(60, false), TRepKontrForm::ModelColumns());
    rep.SetModel(one.get());
    const int plain = rep.PageCount();
    auto two = RowsModel(Contractors(60, true), TRepKontrForm::ModelColumns());
    rep.SetModel(two.get());
    const int withIban = rep.PageCount();
    EXPECT_GT(withIban, plain);
    EXPECT_GE(plain, 1);
}

TEST(RegPrint, LayoutsLayOutTheirRows)
{
    QList<Row> rates;
    for (int i = 0; i < 5; ++i)
        rates.append({{"VALK_DATA", QDate(2024, 1, i + 1)}, {"VALK_VAL", "USD"},
                      {"VAL_NAME", "Долар"}, {"VAL_ME", 1}, {"VALK_BNBKURS", 1.8 + i}});
    auto m = RowsModel(rates, TRepVKursForm::ModelColumns());
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "01.01.2024");
    TRepVKursForm vr;
    vr.SetModel(m.get());
    EXPECT_EQ(vr.PageCount(), 1);

    TRepMatForm mr;
    mr.SetKind("Стоки");
    EXPECT_EQ(mr.Title(), " Стоки");
    auto mats = RowsModel({{{"MAT_CODE", "1"}, {"MAT_NAME", "Стока"}, {"MAT_CENA", 2.5}}},
                          TRepMatForm::ModelColumns());
    mr.SetModel(mats.get());
    EXPECT_EQ(mr.PageCount(), 1);

    TRepValForm valr;
    auto vals = RowsModel({{{"VAL_CODE", "EURO"}, {"VAL_NAME", "Евро"}, {"VAL_BNB", 1.95583}}},
                          TRepValForm::ModelColumns());
    valr.SetModel(vals.get());
    EXPECT_EQ(valr.PageCount(), 1);
}

int main(int argc, char **argv)
{
    return mirt::test::runGuiTests(argc, argv);
}
