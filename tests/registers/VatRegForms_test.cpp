// The posting schemes, bank accounts, EU VAT rates and VAT operation code forms on a real
// database, offscreen: what each form adds over its engine (activation, buffers, refusals
// shown to the user, rights, the write on closing).
#include "Bank.h"
#include "DDSOper.h"
#include "DDSStav.h"
#include "Oper.h"

#include "AnalChooser.h"
#include "Kontr.h"
#include "RegForms.h"
#include "RegSession.h"

#include "RegTestSupport.h"
#include "VatRegsFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace mirt;
using namespace mirt::vatregs;

namespace {

class VatRegFormsTest : public regtest::VatRegsFixture
{
protected:
    void SetUp() override
    {
        regtest::App();
        VatRegsFixture::SetUp();
    }
    QTemporaryDir work;
    regtest::Recorder rec;
};

// ---------------------------------------------------------------- VAT operation codes

class DDSOperFormTest : public VatRegFormsTest
{
protected:
    std::unique_ptr<TDDSOperForm> Open(bool cfgDDS = true)
    {
        auto f = std::make_unique<TDDSOperForm>(fb.db(), work.path(), cfgDDS);
        f->show();
        return f;
    }
    static bool Set(TDDSOperForm &f, int column, const QVariant &v)
    {
        return f.model()->setData(f.model()->index(f.currentRow(), column), v);
    }
    // A new row typed in full: code, name, and the second entry of each pick list.
    static bool Type(TDDSOperForm &f, int oper, const QString &name)
    {
        if (!f.insertRow())
            return false;
        return Set(f, 0, QString::number(oper)) && Set(f, 1, name) && Set(f, 2, "20") &&
               Set(f, 3, QStringLiteral("ДА")) && Set(f, 4, DnevPosList(oper)[1]) &&
               Set(f, 5, DDSKoefKtItems()[0]) && f.postEdit();
    }
    static int RowOf(TDDSOperForm &f, int oper) { return f.model()->find("Oper", oper); }
};

TEST_F(DDSOperFormTest, OpensFromTableKeepsBufferWhileOpenAndWritesOnClosing)
{
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (350, 'Скрита', 20, 1, 10, 31, 0, 0)"));
    auto f = Open();
    EXPECT_EQ(f->model()->rowCount(), 33); // the built-in rows; 350 never shown
    EXPECT_EQ(RowOf(*f, 350), -1);
    EXPECT_TRUE(QFile::exists(f->BufferPath()));
    EXPECT_EQ(f->currentRow(), 0);

    ASSERT_TRUE(Type(*f, 119, QStringLiteral("Нова покупка"))) << rec.messages.join('|').toStdString();
    // Every post goes to the buffer file, not to the table.
    QList<DDSOperBufRow> buffered;
    QString error;
    ASSERT_TRUE(LoadDDSOperFile(f->BufferPath(), &buffered, false, &error)) << error.toStdString();
    EXPECT_EQ(buffered.size(), 34);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER WHERE OPER = 119").toInt(), 0);

    f->reject(); // closing without "&Запис" writes
    EXPECT_EQ(Value("SELECT DNEVPOS FROM DDSOPER WHERE OPER = 119").toInt(), 10);
    EXPECT_EQ(Value("SELECT DEKLPOS FROM DDSOPER WHERE OPER = 119").toInt(), 31);
    EXPECT_EQ(Value("SELECT NAME FROM DDSOPER WHERE OPER = 350").toString(), QStringLiteral("Скрита"));
    EXPECT_FALSE(QFile::exists(f->BufferPath()));
    EXPECT_EQ(f->Tag, 0);
}

TEST_F(DDSOperFormTest, BufferOfAnEarlierRunComesBack)
{
    QList<DDSOperBufRow> rows;
    {
        auto f = Open();
        rows = f->Rows();
        f->Tag = 0; // the run ends with the form open: nothing written, the file stays
    }
    rows.append({121, QStringLiteral("Незаписана"), "7", QStringLiteral("НЕ"),
                 DDSPurchasePositions()[0], DDSKoefKtItems()[2]});
    QString error;
    ASSERT_TRUE(SaveDDSOperFile(work.filePath("DDSOPER.CDS"), rows, &error));
    auto f = Open();
    ASSERT_GE(RowOf(*f, 121), 0);
    EXPECT_EQ(f->model()->value(RowOf(*f, 121), "Name").toString(), QStringLiteral("Незаписана"));
}

TEST_F(DDSOperFormTest, TypedValuesAndIncompleteRowsAreRefused)
{
    auto f = Open();
    ASSERT_TRUE(f->insertRow());
    struct Case
    {
        int column;
        QString value;
        QString message;
    };
    const QString code = QStringLiteral("Моля въведете код от 100 до 199 за покупки\n"
                                        "или код от 200 до 299 за продажби");
    const QString pick = QStringLiteral("Моля изберете валидна стойност от списъка");
    const Case cases[] = {{0, "300", code}, {0, "99", code}, {0, "abc", code},
                          {2, "15", pick},  {3, "да", pick}, {5, "стандарт", pick}};
    for (const Case &c : cases) {
        rec.messages.clear();
        EXPECT_FALSE(Set(*f, c.column, c.value)) << c.value.toStdString();
        EXPECT_EQ(rec.messages.value(0), c.message) << c.value.toStdString();
    }
    ASSERT_TRUE(Set(*f, 0, "250"));
    rec.messages.clear();
    EXPECT_FALSE(Set(*f, 4, DDSPurchasePositions()[1])) << "a purchase position on a sale";
    EXPECT_EQ(rec.messages.value(0), pick);
    ASSERT_TRUE(Set(*f, 1, QStringLiteral("Продажба")));
    rec.messages.clear();
    EXPECT_FALSE(f->postEdit());
    EXPECT_EQ(rec.messages.value(0), QStringLiteral("Моля попълненте всички данни за операцията."));
    // Built-in rows are read-only.
    f->model()->cancelEdit();
    f->setCurrentRow(RowOf(*f, 101));
    rec.messages.clear();
    EXPECT_FALSE(Set(*f, 1, QStringLiteral("Друго")));
    EXPECT_FALSE(rec.messages.isEmpty());
}

TEST_F(DDSOperFormTest, DeleteRefusalsShowTheirTextsAndAFreeCodeGoesAtOnce)
{
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (119, 'Свободна', 20, 1, 10, 31, 0, 0)"));
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (216, 'В дневника', 20, 0, 11, 11, 0, 0)"));
    ASSERT_TRUE(Exec("INSERT INTO DNEV (DNEV_YEAR, DNEV_MESEC, DNEV_DOCKEY, DNEV_SDELKA) "
                     "VALUES (2024, 3, 1, 216)"));
    auto f = Open();
    const QString name118 = f->model()->value(RowOf(*f, 118), "Name").toString();
    f->setCurrentRow(RowOf(*f, 118));
    EXPECT_FALSE(f->deleteRow());
    EXPECT_EQ(rec.messages.value(0), DDSOperBuiltInDeleteText(118, name118));
    f->setCurrentRow(RowOf(*f, 216));
    EXPECT_FALSE(f->deleteRow());
    EXPECT_EQ(rec.messages.value(1),
              QStringLiteral("ДДС-операция: 216 В дневника се използва в дневниците по ДДС.\n"
                             "Операцията не може да бъде изтрита."));
    EXPECT_TRUE(rec.questions.isEmpty());

    f->setCurrentRow(RowOf(*f, 119));
    rec.answers = {false};
    EXPECT_FALSE(f->deleteRow());
    EXPECT_EQ(rec.questions.value(0),
              QStringLiteral("Моля подтвърдете, че желаете да изтриете операция:\n119 Свободна?"));
    EXPECT_EQ(rec.captions.last(), QStringLiteral("Изтриване на ДДС-операция..."));
    EXPECT_GE(RowOf(*f, 119), 0);
    rec.answers = {true};
    EXPECT_TRUE(f->deleteRow());
    EXPECT_EQ(RowOf(*f, 119), -1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER WHERE OPER = 119").toInt(), 0);
    QList<DDSOperBufRow> buffered;
    QString error;
    ASSERT_TRUE(LoadDDSOperFile(f->BufferPath(), &buffered, false, &error));
    EXPECT_EQ(buffered.size(), f->model()->rowCount());
}

TEST_F(DDSOperFormTest, SaveNeedsTheRightAndAFailedWriteKeepsTheBuffer)
{
    {
        auto f = Open(false);
        ASSERT_TRUE(Type(*f, 119, QStringLiteral("Без право")));
        rec.messages.clear();
        EXPECT_FALSE(f->SaveToDatabase(false));
        EXPECT_EQ(rec.messages.value(0), mirt::reg::NoRightText());
        f->setCurrentRow(0);
        EXPECT_FALSE(f->deleteRow());
        f->reject();
        EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER WHERE OPER = 119").toInt(), 0);
        EXPECT_TRUE(QFile::exists(f->BufferPath()));
        QFile::remove(f->BufferPath());
    }
    // A stored journal position that no list entry matches: the row cannot be written.
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (120, 'Стара', 20, 1, 99, 0, 0, 0)"));
    auto f = Open();
    ASSERT_TRUE(Type(*f, 122, QStringLiteral("Нова")));
    EXPECT_EQ(f->model()->value(RowOf(*f, 120), "DnevPos").toString(), QString());
    rec.messages.clear();
    EXPECT_FALSE(f->SaveToDatabase(false));
    EXPECT_TRUE(rec.messages.value(0).startsWith(QStringLiteral("Грешка: ")));
    EXPECT_TRUE(rec.messages.value(0).endsWith(
        QStringLiteral("Моля стартирайте отново \"Операции по ДДС\" и опитайте отново.")));
    f->reject();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER WHERE OPER = 122").toInt(), 0);
    EXPECT_TRUE(QFile::exists(f->BufferPath())) << "the edits wait for the next opening";

    // Choosing a position makes it writable.
    auto g = Open();
    ASSERT_GE(RowOf(*g, 122), 0);
    g->setCurrentRow(RowOf(*g, 120));
    ASSERT_TRUE(Set(*g, 4, DDSPurchasePositions()[0]));
    ASSERT_TRUE(g->postEdit());
    rec.messages.clear();
    EXPECT_TRUE(g->SaveToDatabase(false));
    EXPECT_EQ(rec.messages.value(0),
              QStringLiteral("Успешен заопис на операциите по ДДС в базата данни."));
    EXPECT_EQ(Value("SELECT DNEVPOS FROM DDSOPER WHERE OPER = 120").toInt(), 9);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER WHERE OPER = 122").toInt(), 1);
}

TEST_F(DDSOperFormTest, ExportAndImportGoThroughTheChosenFileAndItsChecks)
{
    auto f = Open();
    ASSERT_TRUE(Type(*f, 130, QStringLiteral("За износ")));
    QStringList asked;
    QString target = work.filePath("export.cds");
    f->ChooseFile = [&](QWidget *, bool save, const QString &, const QString &name,
                        const QString &filter) {
        asked << QStringLiteral("%1 %2 %3").arg(save).arg(name, filter);
        return target;
    };
    f->ExportClick();
    EXPECT_EQ(asked.value(0), QStringLiteral("1 DDSOper ") + CdsFileFilter());
    // A changed built-in row in an imported file is refused and the buffer stays.
    QList<DDSOperBufRow> rows;
    QString error;
    ASSERT_TRUE(LoadDDSOperFile(target, &rows, false, &error)) << error.toStdString();
    rows[0].name = QStringLiteral("Подменена");
    ASSERT_TRUE(SaveDDSOperFile(work.filePath("bad.cds"), rows, &error));
    target = work.filePath("bad.cds");
    f->ImportClick();
    EXPECT_FALSE(rec.messages.isEmpty());
    EXPECT_GE(RowOf(*f, 130), 0);
    // A good file replaces the rows.
    rows[0] = DDSOperToBuffer(*DDSOperSeedRow(rows[0].oper));
    rows.removeIf([](const DDSOperBufRow &r) { return r.oper == 130; });
    ASSERT_TRUE(SaveDDSOperFile(work.filePath("good.cds"), rows, &error));
    target = work.filePath("good.cds");
    f->ImportClick();
    EXPECT_EQ(RowOf(*f, 130), -1);
    EXPECT_EQ(f->model()->rowCount(), 33);
}

} // namespace

// ---------------------------------------------------------------- bank accounts

namespace {

class BankFormTest : public VatRegFormsTest
{
protected:
    std::unique_ptr<TBankForm> Open(bool cfgNom = true)
    {
        auto f = std::make_unique<TBankForm>(fb.db(), work.path(), cfgNom);
        f->show();
        return f;
    }
    static bool Type(TBankForm &f, const QStringList &values)
    {
        if (!f.insertRow())
            return false;
        for (int c = 0; c < values.size(); ++c)
            if (!f.model()->setData(f.model()->index(f.currentRow(), c), values[c]))
                return false;
        return f.postEdit();
    }
};

TEST_F(BankFormTest, UnsavedEditsSurviveAnAbnormalEndAndASaveReplacesTheTable)
{
    {
        auto f = Open();
        EXPECT_EQ(Value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'BANK'")
                      .toInt(),
                  1);
        EXPECT_FALSE(f->Changed);
        EXPECT_EQ(f->BtnCheck->text(), QStringLiteral("  &Включи проверка"));
        ASSERT_TRUE(Type(*f, {"2", QStringLiteral("Банка Б"), "BBBB BG", "bg80 bnbg 9661", ""}));
        ASSERT_TRUE(Type(*f, {"1", QStringLiteral("Банка А"), "AAAA", "", "bg11 aaaa"}));
        EXPECT_TRUE(f->Changed);
        // The program ends with the form open: nothing is asked, the work file stays.
        f->setWriter(nullptr);
    }
    auto f = Open();
    EXPECT_TRUE(f->Changed);
    ASSERT_EQ(f->model()->rowCount(), 2);
    EXPECT_EQ(f->model()->value(0, "Nomer").toInt(), 1); // ordered by number
    EXPECT_EQ(f->model()->value(1, "Smetka").toString(), QStringLiteral("BG80BNBG9661"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM BANK").toInt(), 0);

    ASSERT_TRUE(f->SaveClick()) << rec.messages.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(f->BufferPath()));
    EXPECT_FALSE(f->Changed);
    // Only a VAT account is enough; the BIC is stored without blanks.
    EXPECT_EQ(Value("SELECT DDSSMETKA FROM BANK WHERE NOMER = 1").toString(),
              QStringLiteral("BG11AAAA"));
    EXPECT_EQ(Value("SELECT BANKCODE FROM BANK WHERE NOMER = 2").toString(),
              QStringLiteral("BBBBBG"));
    f->reject();
    EXPECT_TRUE(rec.questions.isEmpty()) << "nothing changed since the save";
    EXPECT_FALSE(QFile::exists(f->BufferPath()));
}

TEST_F(BankFormTest, IncompleteRowsStopTheSaveAndClosingAsks)
{
    auto f = Open();
    ASSERT_TRUE(Type(*f, {"1", QStringLiteral("Банка А"), "AAAA", "BG11"}));
    ASSERT_TRUE(Type(*f, {"", "", "", "", ""})); // blank rows are left alone
    ASSERT_TRUE(Type(*f, {"3", QStringLiteral("Без сметка"), "CCCC", "", ""}));
    ASSERT_TRUE(Type(*f, {"0", QStringLiteral("Без номер"), "DDDD", "BG44", ""}));
    rec.messages.clear();
    f->setCurrentRow(1);
    EXPECT_FALSE(f->SaveClick());
    EXPECT_EQ(rec.messages.value(0), BankIncompleteText());
    EXPECT_TRUE(f->CheckOn);
    EXPECT_EQ(f->BtnCheck->text(), QStringLiteral("  &Изключи проверка"));
    EXPECT_EQ(f->currentRow(), 1);
    QList<bool> marked;
    for (int r = 0; r < f->model()->rowCount(); ++r)
        marked << f->Marked(r);
    // Ordered by number: blank, 0, 1, 3. A number 0 is no number; the blank row is not marked.
    EXPECT_EQ(marked, (QList<bool>{false, true, false, true}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM BANK").toInt(), 0);

    // No to the closing question keeps the edits for the next opening.
    rec.answers = {false};
    f->reject();
    EXPECT_EQ(rec.questions.value(0), QStringLiteral("Желаете ли да запазите направените промени ?"));
    EXPECT_TRUE(QFile::exists(f->BufferPath()));
    auto g = Open();
    EXPECT_EQ(g->model()->rowCount(), 4);
    // Without the right nothing is written.
    auto h = Open(false);
    rec.messages.clear();
    EXPECT_FALSE(h->SaveClick());
    EXPECT_EQ(rec.messages.value(0), mirt::reg::NoRightText());
}

TEST_F(BankFormTest, TheRowAfterTheLimitIsRefused)
{
    QList<BankRow> rows;
    for (int i = 1; i <= kMaxBankRows; ++i)
        rows.append({i, QStringLiteral("Банка"), "BIC", QStringLiteral("BG%1").arg(i), ""});
    QString error;
    ASSERT_TRUE(SaveBankBuffer(work.filePath(kBankBufferFile), rows, &error));
    auto f = Open();
    ASSERT_EQ(f->model()->rowCount(), kMaxBankRows);
    EXPECT_FALSE(f->insertRow());
    EXPECT_EQ(rec.messages.value(0), BankLimitText());
    EXPECT_EQ(f->model()->rowCount(), kMaxBankRows);
    EXPECT_TRUE(f->SaveClick());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM BANK").toInt(), kMaxBankRows);
}

} // namespace

// ---------------------------------------------------------------- EU VAT rates

namespace {

class DDSStavFormTest : public testing::Test
{
protected:
    void SetUp() override { regtest::App(); }
    std::unique_ptr<TDDSStavForm> Open(bool cfgDDS = true)
    {
        auto f = std::make_unique<TDDSStavForm>(dir.path(), cfgDDS);
        f->show();
        return f;
    }
    static bool Set(TDDSStavForm &f, int column, const QVariant &v)
    {
        return f.model()->setData(f.model()->index(f.currentRow(), column), v);
    }
    static bool Type(TDDSStavForm &f, const QString &country, const QString &code,
                     const QString &rate)
    {
        return f.insertRow() && Set(f, 0, country) && Set(f, 1, code) && Set(f, 2, rate) &&
               f.postEdit();
    }
    QList<DDSEURow> Stored()
    {
        QList<DDSEURow> rows;
        QString error;
        LoadDDSEUFile(dir.filePath(kDDSEUFile), &rows, &error);
        return rows;
    }
    QTemporaryDir dir;
    regtest::Recorder rec;
};

TEST_F(DDSStavFormTest, CodesAndRatesAreCheckedOnEntryAndARowNeedsAllData)
{
    auto f = Open();
    ASSERT_TRUE(f->insertRow());
    ASSERT_TRUE(Set(*f, 0, QStringLiteral("Германия")));
    const QString bad = QStringLiteral("Невалиден код! Дължината трябва да бъде 2 символа и да "
                                       "съдържа само латински букви");
    for (const char *code : {"D1", "DEU", "Д"}) {
        rec.messages.clear();
        EXPECT_FALSE(Set(*f, 1, code)) << code;
        EXPECT_EQ(rec.messages.value(0), bad) << code;
    }
    ASSERT_TRUE(Set(*f, 1, "de"));
    EXPECT_EQ(f->model()->value(f->currentRow(), "Prefix").toString(), "DE");
    rec.messages.clear();
    EXPECT_FALSE(Set(*f, 2, "abc"));
    EXPECT_EQ(rec.messages.value(0), QStringLiteral("Моля изпозлвайте цифрови данни!"));
    ASSERT_TRUE(Set(*f, 2, "0"));
    rec.messages.clear();
    EXPECT_FALSE(f->postEdit());
    EXPECT_EQ(rec.messages.value(0), QStringLiteral("Моля въведете всички данни!"));
    ASSERT_TRUE(Set(*f, 2, "19"));
    EXPECT_TRUE(f->postEdit());

    ASSERT_TRUE(Type(*f, QStringLiteral("Австрия"), "at", "20"));
    EXPECT_EQ(f->model()->value(0, "Strana").toString(), QStringLiteral("Австрия"));
    rec.messages.clear();
    EXPECT_TRUE(f->SaveClick());
    EXPECT_EQ(rec.messages.value(0), QStringLiteral("Успешен запис на ДДС-ставките."));
    ASSERT_EQ(Stored().size(), 2);
    EXPECT_EQ(Stored()[1].prefix, "DE");
    EXPECT_EQ(Stored()[1].stavka, 19);

    f->setCurrentRow(1);
    rec.answers = {false};
    EXPECT_FALSE(f->deleteRow());
    EXPECT_EQ(rec.questions.value(0),
              QStringLiteral("Моял потвърдете, че желаете да изтриете Германия от списъка ?"));
    EXPECT_EQ(rec.captions.last(), QStringLiteral("Изтриване..."));
    EXPECT_EQ(f->model()->rowCount(), 2);
}

TEST_F(DDSStavFormTest, ClosingAsksTwiceAndImportedRatesWaitForASave)
{
    struct Case
    {
        std::deque<bool> answers;
        bool written;
    };
    const Case cases[] = {{{true}, true}, {{false, false}, true}, {{false, true}, false}};
    for (const Case &c : cases) {
        QFile::remove(dir.filePath(kDDSEUFile));
        auto f = Open();
        ASSERT_TRUE(Type(*f, QStringLiteral("Франция"), "FR", "20"));
        rec.answers = c.answers;
        f->reject();
        EXPECT_EQ(Stored().size(), c.written ? 1 : 0) << c.answers.size();
    }
    EXPECT_EQ(rec.questions.last(),
              QStringLiteral("Моля подтвърдете, че не желаете да запазите направените промени ?"));

    // The file holds France; import Italy and Spain.
    QString error;
    ASSERT_TRUE(SaveDDSEUFile(dir.filePath(kDDSEUFile), {{QStringLiteral("Франция"), "FR", 20}},
                              &error));
    ASSERT_TRUE(SaveDDSEUFile(dir.filePath("in.cds"),
                              {{QStringLiteral("Испания"), "ES", 21},
                               {QStringLiteral("Италия"), "IT", 22}},
                              &error));
    auto f = Open();
    QStringList asked;
    f->ChooseFile = [&](QWidget *, bool save, const QString &, const QString &name,
                        const QString &) {
        asked << QStringLiteral("%1 %2").arg(save).arg(name);
        return dir.filePath(save ? "out.cds" : "in.cds");
    };
    f->ImportClick();
    EXPECT_EQ(f->model()->rowCount(), 2);
    EXPECT_EQ(Stored().value(0).prefix, "FR") << "only a save writes the rates file";
    f->ExportClick();
    EXPECT_EQ(asked, (QStringList{"0 ", "1 DDSSTAV"}));
    EXPECT_TRUE(QFile::exists(dir.filePath("out.cds")));
    EXPECT_TRUE(f->SaveClick());
    EXPECT_EQ(Stored().size(), 2);
    // Without the right nothing is written.
    auto g = Open(false);
    rec.messages.clear();
    EXPECT_FALSE(g->SaveClick());
    EXPECT_EQ(rec.messages.value(0), mirt::reg::NoRightText());
}

} // namespace

// ---------------------------------------------------------------- posting schemes

namespace {

class OperFormTest : public VatRegFormsTest
{
protected:
    void SetUp() override
    {
        VatRegFormsTest::SetUp();
        QString error;
        ASSERT_TRUE(fb.loadSmallChart(&error)) << error.toStdString();
    }
    std::unique_ptr<TOperForm> Open(bool cfg = true)
    {
        auto f = std::make_unique<TOperForm>(fb.db(), cfg);
        f->show();
        return f;
    }
    static bool SetOper(TOperForm &f, int column, const QString &v)
    {
        return f.OperModel->setData(f.OperModel->index(f.GridOper->currentIndex().row(), column), v);
    }
    static bool SetLine(TOperForm &f, int column, const QString &v)
    {
        f.GridLines->setCurrentIndex(f.LineModel->index(f.GridLines->currentIndex().row(), column));
        return f.LineModel->setData(f.LineModel->index(f.GridLines->currentIndex().row(), column), v);
    }
    static bool NewOper(TOperForm &f, const QString &vid, const QString &name)
    {
        return f.InsertOper() && SetOper(f, 0, vid) && SetOper(f, 1, name) && f.PostOper();
    }
    QStringList Titles(const QString &account)
    {
        OperAnalTitles t = OperDat(fb.db()).AnalTitles(account);
        QStringList out;
        for (const QString &n : t.names)
            out << n;
        return out;
    }
    int Lines(const QString &vid)
    {
        return Value("SELECT COUNT(*) FROM OPERSMET WHERE TOPER_KEY = ?", {vid}).toInt();
    }
};

TEST_F(OperFormTest, LinesOfANewOperationStartAtTheAccountAndTitlesFollowIt)
{
    auto f = Open();
    ASSERT_TRUE(f->InsertOper());
    rec.messages.clear();
    EXPECT_FALSE(f->EnterLines());
    EXPECT_EQ(rec.messages.value(0), QStringLiteral("Моля въведете вид и наименование на операцията"));
    ASSERT_TRUE(SetOper(*f, 0, " P 1 "));
    ASSERT_TRUE(SetOper(*f, 1, QStringLiteral("Плащане")));
    ASSERT_TRUE(f->EnterLines()); // the pending operation is written first
    EXPECT_EQ(Value("SELECT TOPER_NAME FROM OPER WHERE TOPER_VID = 'P1'").toString(),
              QStringLiteral("Плащане"));
    ASSERT_EQ(f->LineModel->rowCount(), 1);
    EXPECT_TRUE(f->LineModel->editing());
    EXPECT_EQ(f->LineModel->value(0, "STATIA").toInt(), 1);
    EXPECT_EQ(f->LineModel->value(0, "TIPSMET").toString(), "Dt");
    EXPECT_EQ(f->GridLines->currentIndex().column(), 2);
    EXPECT_EQ(f->AnalTitleTexts(), QStringList(6, QString()));

    ASSERT_TRUE(SetLine(*f, 2, "302"));
    const QStringList t302 = Titles("302");
    ASSERT_FALSE(t302[0].isEmpty());
    EXPECT_EQ(f->AnalTitleTexts(), t302);
    ASSERT_TRUE(SetLine(*f, 3, "1"));
    // A column beyond the account's levels moves back to its last level.
    f->GridLines->setCurrentIndex(f->LineModel->index(0, 8));
    EXPECT_EQ(f->GridLines->currentIndex().column(), 2 + f->Titles.levels);
    EXPECT_FALSE(f->LineModel->flags(f->LineModel->index(0, 8)) & Qt::ItemIsEditable);
    ASSERT_TRUE(f->PostLine());

    // "@..." clears the codes and has no titles; "...*" has the account's structure.
    ASSERT_TRUE(SetLine(*f, 2, "@302"));
    EXPECT_EQ(f->LineModel->value(0, "ANAL1").toString(), QString());
    EXPECT_EQ(f->AnalTitleTexts(), QStringList(6, QString()));
    ASSERT_TRUE(SetLine(*f, 2, "401*"));
    EXPECT_EQ(f->AnalTitleTexts(), Titles("401"));
    rec.messages.clear();
    ASSERT_TRUE(SetLine(*f, 2, "999"));
    EXPECT_EQ(rec.messages.value(0), QStringLiteral("Непозната сметка999"));
    ASSERT_TRUE(SetLine(*f, 2, "401"));
    ASSERT_TRUE(f->PostLine());
    EXPECT_EQ(Value("SELECT SMETKA FROM OPERSMET WHERE TOPER_KEY = 'P1'").toString(), "401");

    // The analytic lookup fills the line's code and writes the line.
    QList<int> asked;
    f->ChooseAnal = [&](int nom, const QString &, QString *code) {
        asked << nom;
        *code = "2";
        return true;
    };
    f->GridLines->setCurrentIndex(f->LineModel->index(0, 3));
    ASSERT_TRUE(f->ChooseAnalClick(0));
    EXPECT_EQ(asked, QList<int>{f->Titles.nomCodes[0]});
    EXPECT_EQ(Value("SELECT ANAL1 FROM OPERSMET WHERE TOPER_KEY = 'P1'").toString(), "2");
    EXPECT_FALSE(f->ChooseAnalClick(5)) << "no lookup beyond the account's levels";

    // A second line completes the article; leaving the lines removes those without account.
    ASSERT_TRUE(f->InsertLine());
    EXPECT_EQ(f->LineModel->value(f->LineModel->editRow(), "TIPSMET").toString(), "Kt");
    ASSERT_TRUE(f->PostLine());
    EXPECT_EQ(Lines("P1"), 2);
    f->LeaveLines();
    EXPECT_EQ(Lines("P1"), 1);
    EXPECT_EQ(f->CurrentVid(), "P1");
}

TEST_F(OperFormTest, ContractorLevelIsChosenFromTheContractorRegister)
{
    OperDat dat(fb.db());
    ASSERT_TRUE(dat.SaveOper("", {"K", QStringLiteral("Плащане")}));
    ASSERT_TRUE(dat.SaveLine(nullptr, OperLine{"K", 1, "Dt", "401", {}}));
    reg::Session().db = &fb.db();
    reg::CreateRegisterForms(nullptr);
    auto f = Open();
    f->ChooseAnal = &reg::ChooseAnalInto;
    ASSERT_EQ(f->CurrentVid(), "K");
    ASSERT_TRUE(f->EnterLines());
    f->GridLines->setCurrentIndex(f->LineModel->index(0, 3));
    ASSERT_EQ(f->Titles.nomCodes[0], 8);
    // The contractors' register opens (not the empty list of nomenclature items); the user
    // picks "Клиент АД" and chooses it.
    QString shown;
    QTimer::singleShot(0, [&] {
        shown = KontrForm->isVisible() ? KontrForm->windowTitle() : QString();
        const int row = KontrForm->model()->find("KONT_CODE", "2");
        KontrForm->setCurrentRow(row);
        QTest::keyClick(KontrForm->grid(), Qt::Key_F4);
    });
    QTest::keyClick(f->GridLines, Qt::Key_F1);
    EXPECT_EQ(shown, QStringLiteral("Контрагенти"));
    EXPECT_EQ(Value("SELECT ANAL1 FROM OPERSMET WHERE TOPER_KEY = 'K'").toString(), "2");
    f.reset();
    reg::FreeRegisterForms();
    reg::Session().db = nullptr;
}

TEST_F(OperFormTest, CopyPasteDeleteAndRefusedWrites)
{
    OperDat dat(fb.db());
    ASSERT_TRUE(dat.SaveOper("", {"A", QStringLiteral("Източник")}));
    ASSERT_TRUE(dat.SaveOper("", {"B", QStringLiteral("Цел")}));
    ASSERT_TRUE(dat.SaveOper("", {"C", QStringLiteral("Празна")}));
    OperLine l1{"A", 1, "Dt", "401", {"1"}};
    OperLine l2{"A", 1, "Kt", "501", {}};
    ASSERT_TRUE(dat.SaveLine(nullptr, l1));
    ASSERT_TRUE(dat.SaveLine(nullptr, l2));
    auto f = Open();
    EXPECT_FALSE(f->BtnPaste->isEnabled());
    ASSERT_EQ(f->CurrentVid(), "A");
    EXPECT_EQ(f->LineModel->rowCount(), 2);
    f->CopyClick();
    EXPECT_TRUE(f->BtnPaste->isEnabled());
    EXPECT_TRUE(f->ActPaste->isEnabled());
    f->GridOper->setCurrentIndex(f->OperModel->index(1, 0));
    ASSERT_EQ(f->CurrentVid(), "B");
    f->PasteClick();
    EXPECT_EQ(Lines("B"), 2);
    EXPECT_EQ(f->LineModel->rowCount(), 2);
    // Pasting from a scheme without lines changes nothing.
    f->GridOper->setCurrentIndex(f->OperModel->index(2, 0));
    f->CopyClick();
    f->GridOper->setCurrentIndex(f->OperModel->index(1, 0));
    f->PasteClick();
    EXPECT_EQ(Lines("B"), 2);
    f->DeleteLinesClick();
    EXPECT_EQ(Lines("B"), 0);
    EXPECT_EQ(f->LineModel->rowCount(), 0);

    // A second line with the same article, side and account is refused by the key.
    f->GridOper->setCurrentIndex(f->OperModel->index(0, 0));
    ASSERT_TRUE(f->InsertLine());
    f->LineModel->setEditValue("STATIA", 1);
    f->LineModel->setEditValue("TIPSMET", "Dt");
    ASSERT_TRUE(SetLine(*f, 2, "401"));
    rec.messages.clear();
    EXPECT_FALSE(f->PostLine());
    EXPECT_TRUE(rec.messages.value(0).startsWith(QStringLiteral("ВНИМАНИЕ! Грешka ->> ")));
    EXPECT_TRUE(rec.messages.value(0).endsWith(
        QStringLiteral(" <<- при запис на счетоводна статия в базата данни!")));
    f->LineModel->cancelEdit();

    // Deleting asks twice; No to the second keeps the operation.
    rec.answers = {true, false};
    EXPECT_FALSE(f->DeleteOper());
    EXPECT_EQ(rec.questions.value(0), OperDeleteQuestion1("A", QStringLiteral("Източник")));
    EXPECT_EQ(rec.questions.value(1), OperDeleteQuestion2(QStringLiteral("Източник")));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OPER WHERE TOPER_VID = 'A'").toInt(), 1);
    rec.answers = {true, true};
    EXPECT_TRUE(f->DeleteOper());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OPER WHERE TOPER_VID = 'A'").toInt(), 0);
    EXPECT_EQ(Lines("A"), 0);

    // Without the right nothing is written.
    auto g = Open(false);
    rec.messages.clear();
    ASSERT_TRUE(g->InsertOper());
    ASSERT_TRUE(SetOper(*g, 0, "D"));
    EXPECT_FALSE(g->PostOper());
    EXPECT_EQ(rec.messages.value(0), mirt::reg::NoRightText());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OPER WHERE TOPER_VID = 'D'").toInt(), 0);
}

} // namespace
