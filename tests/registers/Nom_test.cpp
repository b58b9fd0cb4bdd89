#include "Rights.h"
#include "AutoNumb.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "Nom.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace mirt::nom;

namespace {

class NomDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
        QString error;
        ASSERT_TRUE(fb.loadSmallChart(&error)) << error.toStdString();
    }
    mirt::db::Database &db() { return fb.db(); }
    void Exec(const QString &sql, const QVariantList &args = {})
    {
        mirt::db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, sql, args)) << db().lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    void AddNom(int code, const QString &name, const QString &align, int maxLen)
    {
        Exec("INSERT INTO NOMDEF VALUES (?, ?, ?, ?, ?)", {code, name, align, maxLen, name});
    }
    void AddItem(int nom, const QString &code, qlonglong index = 0)
    {
        Exec("INSERT INTO NOM VALUES (?, ?, ?, ?, ?)",
             {nom, code, "Елемент " + code, index, "ЕЛЕМЕНТ " + code});
    }
    OrderState State(int nom)
    {
        auto d = dm.NomDef(nom);
        return d ? OrderState{d->align, d->maxLen} : OrderState{"?", -1};
    }
    QMap<QString, qlonglong> Indexes(int nom)
    {
        QList<NomItemRow> rows;
        EXPECT_TRUE(dm.LoadItems(nom, ItemOrder::Code, &rows));
        QMap<QString, qlonglong> r;
        for (const auto &it : rows)
            r[it.code] = it.index;
        return r;
    }
    qlonglong Scalar(const QString &sql, const QVariantList &args = {})
    {
        if (!db().IBTrans().InTransaction())
            db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        EXPECT_TRUE(db().exec(q, sql, args)) << db().lastError().toStdString();
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    mirt::test::FbDatabase fb;
    TNomDM dm{fb.db()};
};

TEST_F(NomDbTest, RecalcDerivesAlignmentAndEveryOrderColumn)
{
    AddNom(20, "Обекти А", "L", 2);
    for (const char *c : {"7", "12", "103"})
        AddItem(20, c);
    AddNom(21, "Стари", "L", 3);
    for (const char *c : {"7", "12", "103"})
        AddItem(21, c, 99);
    AddNom(9500, "Свободен текст", "L", 0);
    AddItem(11, "5");
    AddItem(3, "12345678901234"); // past 32 bits
    Exec("INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME) VALUES ('0000123', 'Трети', 'ТРЕТИ')");

    ASSERT_TRUE(dm.RecalcNomOrder()) << dm.lastError().toStdString();

    EXPECT_EQ(State(20), (OrderState{"R", 3}));
    EXPECT_EQ(Indexes(20), (QMap<QString, qlonglong>{{"7", 7}, {"12", 12}, {"103", 103}}));
    EXPECT_EQ(State(21), (OrderState{"L", 3})) << "a long enough maximum stays as it was";
    EXPECT_EQ(Indexes(21), (QMap<QString, qlonglong>{{"7", 0}, {"12", 0}, {"103", 0}}));
    EXPECT_EQ(State(9500), (OrderState{"R", 10}));
    EXPECT_EQ(State(11), (OrderState{"R", 1}));
    EXPECT_EQ(Indexes(11)["5"], 25);
    EXPECT_EQ(State(3), (OrderState{"R", 14}));
    EXPECT_EQ(Indexes(3)["12345678901234"], 12345678901234LL);
    // Contractors 1, 2 and 0000123: right-aligned by their register's codes.
    EXPECT_EQ(State(8), (OrderState{"R", 3}));
    EXPECT_EQ(Scalar("SELECT KONT_INDEX FROM KONTR WHERE KONT_CODE='0000123'"), 123);
    // Currencies EURO and USD are no numbers: left-aligned, indexes 0.
    EXPECT_EQ(State(9), (OrderState{"L", 0}));
    EXPECT_EQ(Scalar("SELECT MAX(VAL_INDEX) FROM VAL"), 0);
    // Materials 125 and 126 of kind 1: MAT_INDEX is the key as a number.
    EXPECT_EQ(State(10), (OrderState{"R", 3}));
    EXPECT_EQ(Scalar("SELECT MAT_INDEX FROM MAT WHERE MAT_KEY='1126'"), 1126);

    // One code with a letter: left-aligned, every index 0.
    AddItem(20, "A7");
    ASSERT_TRUE(dm.RecalcNomOrder()) << dm.lastError().toStdString();
    EXPECT_EQ(State(20), (OrderState{"L", 0}));
    EXPECT_EQ(Indexes(20),
              (QMap<QString, qlonglong>{{"7", 0}, {"12", 0}, {"103", 0}, {"A7", 0}}));
}

TEST_F(NomDbTest, RecalcFailureLeavesEverythingAsItWas)
{
    AddNom(20, "Първа", "L", 0);
    AddItem(20, "7");
    AddNom(30, "Втора", "L", 0);
    AddItem(30, "5");
    Exec("CREATE EXCEPTION E_NOM_TEST 'refused by the test'");
    Exec("CREATE TRIGGER T_NOM_TEST FOR NOM BEFORE UPDATE AS BEGIN "
         "IF (NEW.NDEF_CODE = 30) THEN EXCEPTION E_NOM_TEST; END");

    int calls = 0;
    EXPECT_FALSE(dm.RecalcNomOrder([&](int, int) { ++calls; }));
    EXPECT_TRUE(dm.lastError().contains("номенклатура: 30 Втора")) << dm.lastError().toStdString();
    EXPECT_TRUE(dm.lastError().contains("не е променено"));
    EXPECT_GT(calls, 0);
    // Nomenclature 20 was done before 30 failed: undone with it.
    EXPECT_EQ(State(20), (OrderState{"L", 0}));
    EXPECT_EQ(Indexes(20)["7"], 0);
    EXPECT_EQ(State(30), (OrderState{"L", 0}));
    EXPECT_FALSE(db().IBTrans().InTransaction() &&
                 Scalar("SELECT COUNT(*) FROM NOMDEF WHERE NDEF_ALIGN='R' AND NDEF_CODE=20") > 0);
}

TEST_F(NomDbTest, ItemSaveChecksAndWrites)
{
    AddNom(20, "Обекти", "R", 0);
    ItemCheck check;
    EXPECT_TRUE(dm.SaveItem(20, "", {" 123 456 78901 ", "  Склад  север ", 0}, &check))
        << dm.lastError().toStdString();
    QList<NomItemRow> rows;
    ASSERT_TRUE(dm.LoadItems(20, ItemOrder::Index, &rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].code, "12345678901");
    EXPECT_EQ(rows[0].name, "Склад север") << "inner blanks collapse as MirtLib Trim does";
    EXPECT_EQ(rows[0].index, 12345678901LL);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOM WHERE NOMNAME=?", {"СКЛАД СЕВЕР"}), 1);

    EXPECT_FALSE(dm.SaveItem(20, "", {"0", "Нула", 0}, &check));
    EXPECT_EQ(check, ItemCheck::ZeroCode);
    EXPECT_FALSE(dm.SaveItem(9, "", {"GBP", "Лира", 0}, &check));
    EXPECT_EQ(check, ItemCheck::RegisterNom);
    EXPECT_FALSE(dm.SaveItem(20, "", {"5", "", 0}, &check));
    EXPECT_EQ(check, ItemCheck::EmptyName);

    // A duplicate code is the database's refusal.
    EXPECT_FALSE(dm.SaveItem(20, "", {"12345678901", "Пак", 0}, &check));
    EXPECT_EQ(check, ItemCheck::Ok);
    EXPECT_FALSE(dm.lastError().isEmpty());
    EXPECT_FALSE(db().IBTrans().InTransaction()) << "a failed write is rolled back";

    // Renaming an item rewrites its index.
    EXPECT_TRUE(dm.SaveItem(20, "12345678901", {"41", "Склад", 0}, &check));
    EXPECT_EQ(dm.ProposeCode(20, "R"), "42");
    EXPECT_EQ(dm.ProposeCode(21, "R"), "1");
    EXPECT_EQ(dm.ProposeCode(20, "L"), "");
}

TEST_F(NomDbTest, UsedItemCannotBeDeletedNorRecoded)
{
    QString error;
    {
        mirt::db::WriteGuard g(db().IBTrans());
        ASSERT_GT(mirt::test::postDocument(db(), mirt::test::sampleDocument(), &error), 0)
            << error.toStdString();
        ASSERT_TRUE(g.commit());
    }
    bool failed = false;
    Verdict v = dm.DeleteItem(3, "Обекти", {"1", "Склад 1", 0}, &failed);
    EXPECT_FALSE(v.allowed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(v.message, msg::ItemUsed("1", "Склад 1", 3));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE=3 AND NOM_CODE='1'"), 1);

    ItemCheck check;
    EXPECT_FALSE(dm.SaveItem(3, "1", {"7", "Склад 1", 0}, &check));
    EXPECT_TRUE(dm.lastError().contains("Промяната на кода се отхвърля."));

    v = dm.DeleteItem(3, "Обекти", {"2", "Склад 2", 0}, &failed);
    EXPECT_TRUE(v.allowed) << v.message.toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE=3 AND NOM_CODE='2'"), 0);

    v = dm.DeleteItem(9, "Валути", {"EURO", "Евро", 0}, &failed);
    EXPECT_FALSE(v.allowed);
    EXPECT_EQ(v.message, msg::NoItemDeleteRegister());
}

TEST_F(NomDbTest, NomDeleteChecksInOrderThenDeletes)
{
    AddNom(17, "Проекти", "L", 0);
    AddItem(17, "P1");
    AddItem(2, "РКО");

    Verdict v = dm.NomDeleteCheck(DeleteKind::Def, 3, "Обекти", true);
    EXPECT_FALSE(v.allowed);
    EXPECT_EQ(v.message, msg::NomUsed(3, "Обекти")) << "used by account 302";
    v = dm.NomDeleteCheck(DeleteKind::Def, 17, "Проекти", false);
    EXPECT_FALSE(v.allowed);
    EXPECT_EQ(v.message, mirt::reg::NoRightText());
    v = dm.NomDeleteCheck(DeleteKind::Def, 2, "Видове документи", true);
    EXPECT_EQ(v.message, msg::BuiltInNomDelete());
    v = dm.NomDeleteCheck(DeleteKind::Nom, 9, "Валути", true);
    EXPECT_EQ(v.message, msg::NoDeleteAllRegister());
    v = dm.NomDeleteCheck(DeleteKind::Nom, 2, "Видове документи", true);
    EXPECT_TRUE(v.allowed);
    EXPECT_EQ(v.message, msg::ConfirmDeleteAll(2, "Видове документи"));
    v = dm.NomDeleteCheck(DeleteKind::Def, 17, "Проекти", true);
    EXPECT_TRUE(v.allowed);
    EXPECT_EQ(v.message, msg::ConfirmDeleteNom(17, "Проекти"));

    ASSERT_TRUE(dm.NomDeleteRun(DeleteKind::Nom, 2));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE=2"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOMDEF WHERE NDEF_CODE=2"), 1);
    ASSERT_TRUE(dm.NomDeleteRun(DeleteKind::Def, 17));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE=17"), 0);
    EXPECT_FALSE(dm.NomDef(17).has_value());
}

TEST_F(NomDbTest, NomenclatureSaveAndAlignmentCommands)
{
    EXPECT_FALSE(dm.SaveNomDef({0, "Нула", "L", 0}, std::nullopt));
    EXPECT_EQ(dm.lastError(), msg::ZeroNomCode());
    ASSERT_TRUE(dm.SaveNomDef({40, "Проекти", "L", 0}, std::nullopt));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOMDEF WHERE NDEFNAME=?", {"ПРОЕКТИ"}), 1);
    ASSERT_TRUE(dm.SaveNomDef({40, "Дейности", "R", 0}, 40));
    EXPECT_EQ(dm.NomDef(40)->name, "Дейности");
    EXPECT_EQ(State(40), (OrderState{"R", 0}));

    AddItem(40, "7", 0);
    ASSERT_TRUE(dm.SetAllAlign("L"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOMDEF WHERE NDEF_ALIGN<>'L'"), 0);
    ASSERT_TRUE(dm.SetAllAlign("R"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOMDEF WHERE NDEF_ALIGN<>'R'"), 0);
    EXPECT_EQ(Indexes(40)["7"], 0) << "the alignment commands recompute no order column";
}

TEST_F(NomDbTest, PrintRowsOrderAndFilter)
{
    AddNom(20, "Обекти", "R", 2);
    AddItem(20, "10", 10);
    AddItem(20, "2", 2);
    AddItem(20, "11", 11);
    QList<NomItemRow> rows;
    bool right = false;
    ASSERT_TRUE(dm.PrintRows(20, "R", ItemOrder::Code, {}, &rows, &right));
    EXPECT_TRUE(right);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].code, "2");
    EXPECT_EQ(rows[1].code, "10");

    ASSERT_TRUE(dm.PrintRows(20, "L", ItemOrder::Code, {}, &rows, &right));
    EXPECT_FALSE(right);
    EXPECT_EQ(rows[0].code, "10");

    TNomDM::PrintFilter f{TNomDM::PrintFilter::BeginsWith, "1"};
    ASSERT_TRUE(dm.PrintRows(20, "R", ItemOrder::Code, f, &rows, &right));
    ASSERT_EQ(rows.size(), 2);
    f = {TNomDM::PrintFilter::Contains, "елемент 1"};
    ASSERT_TRUE(dm.PrintRows(20, "R", ItemOrder::Name, f, &rows, &right));
    EXPECT_FALSE(right);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].code, "10");
}

TEST_F(NomDbTest, CountersFollowTheDocumentTypes)
{
    AddItem(2, "ДДС-ДФ");
    AddItem(2, "РКО");
    QList<mirt::autonumb::DocType> types;
    QString error;
    ASSERT_TRUE(mirt::autonumb::ReadDocTypes(db(), &types, &error)) << error.toStdString();
    QStringList codes;
    for (const auto &t : types)
        codes << t.code;
    EXPECT_TRUE(codes.contains("ДДС-ДФ"));
    EXPECT_TRUE(codes.contains("РКО"));

    QTemporaryDir dir;
    QSqlDatabase work = mirt::local::Open(dir.filePath("MirtMain.db"), "nom_autonumb", false);
    {
        QSqlQuery q(work);
        ASSERT_TRUE(q.exec("CREATE TABLE AUTONUMB(DocType VARCHAR(20),DocName VARCHAR(40),"
                           "NextNumb VARCHAR(10),PRIMARY KEY (DocType))"));
        ASSERT_TRUE(mirt::autonumb::SyncCounters(work, types, &error)) << error.toStdString();
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM AUTONUMB WHERE DocType IN ('ДДС', 'РКО')"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
    }
    work = QSqlDatabase();
    mirt::local::Close("nom_autonumb");
}

} // namespace
