// The VAT journal analysis of a month over posted documents: each kind of difference between
// the documents, their VAT postings and the journal, invalid journal data and duplicate sales
// numbers gives its finding; a clean month gives none; the form colours and prints them.
#include "AnalDDSForm.h"

#include "DDSTables.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "SysPar.h"
#include "VatJournalSupport.h"
#include "VatApp.h"
#include "VatTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::vat;
using vattest::App;
using vattest::S;
using vattest::Post;
using vattest::Spec;

namespace {

vattest::VatDoc Doc(const QString &type, const QString &numb, int day, QList<test::Posting> postings,
                    int sdelka, const QString &dan, double suma, double dds)
{
    vattest::VatDoc d;
    d.doc = Spec(type, numb, QDate(2024, 3, day), "1", numb.right(2), postings);
    d.sdelka = sdelka;
    d.dan = dan;
    d.bul = "111";
    d.name = "Партньор";
    d.pred = "Предмет " + numb;
    d.suma = suma;
    d.dds = dds;
    return d;
}

class AnalDDSTest : public vattest::VatLedgerSuite<AnalDDSTest>
{
protected:
    static void SetUpTestSuite()
    {
        App();
        QList<vattest::VatDoc> docs = {
            Doc("ДДС-ДФ", "0000000001", 1, {Post("4531", "702", 20)}, 102, "BG111", 100, 20),
            Doc("ДДС-ДФ", "0000000002", 2, {Post("4531", "702", 15)}, 102, "BG222", 100, 20),
            Doc("ДДС-ДФ", "0000000003", 3, {Post("702", "4532", 40)}, 201, "", 0, 0),
            Doc("ДДС-ДФ", "0000000005", 5, {}, 0, "", 0, 0),
            Doc("ДДС-ДФ", "12A", 6, {Post("702", "4532", 2)}, 201, "BG333", 10, 2),
            Doc("ДДС-ДФ", "0000000007", 7, {Post("702", "4532", 2)}, 201, "BG444", 10, 2),
            Doc("ДДС-ДФ", "0000000007", 8, {Post("702", "4532", 4)}, 201, "BG555", 20, 4),
            Doc("ДДС-КИ", "0000000008", 9, {Post("702", "4532", 10)}, 201, "BG666", 50, 10),
            Doc("ДДС-ДФ", "0000000009", 10, {Post("702", "4532", 15)}, 201, "BG777", 100, 15),
            Doc("ДДС-ДФ", "0000000010", 11, {Post("4531", "702", 2)}, 102, "123456789", 10, 2),
            Doc("ДДС-XX", "0000000011", 12, {}, 201, "BG888", 0, 0),
            Doc("ДДС-ДФ", "0000000012", 13, {Post("4531", "702", 2), Post("702", "4532", 4)}, 99, "BG999", 30, 6),
        };
        auto add = [&docs](vattest::VatDoc d) { docs << d; };
        add(Doc("ДДС-ДФ", "0000000014", 14, {Post("702", "4532", 2)}, 102, "BG101", 10, 2));
        add(Doc("ДДС-ДФ", "0000000015", 15, {Post("4531", "702", 2)}, 101, "BG102", 10, 2));
        add(Doc("ДДС-ДФ", "0000000016", 16, {}, 102, "BG103", 100, 20));
        add(Doc("ДДС-ДФ", "0000000017", 17, {}, 150, "BG104", 10, 0));
        vattest::VatDoc feb = Doc("ДДС-ДФ", "0000000018", 18, {}, 213, "BG105", 10, 0);
        feb.doc.date = QDate(2024, 2, 28);
        add(feb);
        add(Doc("ДДС-ДИ", "0000000019", 19, {Post("4532", "702", 2)}, 201, "BG106", -10, -2));
        vattest::VatDoc cash = Doc("ДДС-КА", "0000000020", 20, {}, 101, "", 10, 0);
        add(cash);
        add(Doc("ДДС-ДФ", "0000000021", 21, {Post("4531", "702", 2)}, 102, "", 10, 2));
        add(Doc("ДДС-ДФ", "0000000022", 22, {Post("4532", "702", 2)}, 201, "BG107", 10, -2));
        add(Doc("ДДС-ДФ", "0000000023", 23, {}, 213, "BG108", 0, 0));
        add(Doc("ДДС-ДФ", "0000000024", 24, {Post("702", "4532", 2)}, 201, "", 10, 0));
        docs.last().bul.clear();
        add(Doc("ДДС-ДФ", "0000000025", 25, {Post("702", "4532", 2)}, 203, "BG109", 10, 2));
        docs[2].journal = false;
        docs[11].lines = {{102, 10, 2}, {201, 20, 4}}; // 0000000012
        SetUpLedger(docs);
        // A journal row whose document is not in the archive.
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q, "EXECUTE PROCEDURE UPDATE_DNEV(2024, 3, 99999, 201, 'BG1', '1', 'X', "
                                     "'Без документ', 10, 2, 0, 0, 'ДДС-ДФ', '0000000013', '2024-03-14', '1', '13')"))
            << S(fb->db().lastError());
        ASSERT_TRUE(g.commit());
    }
    void SetUp() override
    {
        ASSERT_TRUE(work.db.isValid()) << S(work.error);
        WorkDir = work.dir.path();
        DDSNomer = "BG123456789";
        SysTotalDec = 2;
    }
    void TearDown() override
    {
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    vattest::WorkDb work{"vat_analdds"};
    vattest::Recorder rec;
};

} // namespace

TEST_F(AnalDDSTest, EachKindOfDifferenceGivesItsFinding)
{
    TAnalDDSDat dat(fb->db(), work.db);
    ASSERT_TRUE(dat.LoadSpecSmet());
    EXPECT_EQ(S(dat.PokSmet), "4531");
    ASSERT_TRUE(dat.CreateWTable());
    QList<AnalRow> rows;
    ASSERT_TRUE(dat.Process(2024, 3, &rows));
    QStringList found;
    for (const AnalRow &r : rows)
        found << r.DocNumb + " " + r.Problem;
    const QStringList want = {
        // documents against their VAT postings and journal rows
        "0000000002 02-Сума по ДДС в документа: 15.00, ДДС в дневника на покупките: 20.00, ДДС в дневника на продажбите: 0.00",
        "0000000003 13-Този документ липсва в дневника на продажбите!",
        "0000000012 01-В този документ са отчетени едновременно и покупки и продажби",
        "0000000014 02-Сума по ДДС в документа: 2.00, ДДС в дневника на покупките: 2.00, ДДС в дневника на продажбите: 0.00",
        "0000000014 03-За 102 Доставки с право на пълен ДК са въведени данни по ДДС с/ка 453/2",
        "0000000015 04-За 101 Доставки без право на ДК или без данък са въведени данни по ДДС с/ка 453/1",
        "0000000016 02-В документа не е посочена сметка по ДДС,в дневника е въведен ДДС: 20.00",
        "0000000016 05-За 102 Доставки с право на пълен ДК липсват суми по ДДС с/ка 453/1",
        "0000000017 11-Некоректен вид доставка: 150",
        "0000000018 12-Невалидна дата на документ по ДДС: 28.02.2024",
        "0000000024 02-Сума по ДДС в документа: 2.00, ДДС в дневника на покупките: 0.00, ДДС в дневника на продажбите: 0.00",
        // the journal rows' own data
        "0000000005 19-ДДС-ДФ 0000000005: АНУЛИРАН ДОКУМЕНТ!",
        "0000000009 22-ДДС не е 20% от стойността на сделката! Разлика: -5.00",
        "0000000010 50-ИН по ДДС на доставчика съвпада с този на получателя",
        "0000000011 30-Невалиден тип документ по ДДС!",
        "0000000011 20-За ДДС-XX 0000000011 липсват и стойност и ДДС!",
        "0000000008 23-За кредитни известия от текущия данъчен период се изискват отрицателни суми!",
        "0000000013 06-Този документ не е намерен в архива с документи за месеца",
        "0000000019 24-За дебитни известия от текущия данъчен период се изискват положителни суми!",
        "0000000020 17-Невалиден тип документ! Наличие на отчет за продажби в дневника за покупки.",
        "0000000021 15-За получени доставки с начислено ДДС се очаква ИН по ДДС",
        "0000000022 18-ДДС-ДФ 0000000022-различни знаци за стойността и ДДС!",
        "0000000022 22-ДДС не е 20% от стойността на сделката! Разлика: -4.00",
        "0000000023 20-За ДДС-ДФ 0000000023 липсват и стойност и ДДС!",
        "0000000024 15-За вид документ: ДДС-ДФ. Липсва идентификационен номер!",
        "0000000024 21-За ДДС-ДФ 0000000024 липсва стойност или ДДС!",
        "0000000025 30-Невалиден тип документ! За ВОП и като посредник се изисква протокол",
        "12A 14-Невалиден номер на документ! Съдържа нецифрови данни или дължината е по-малка от 10!",
        // duplicate sales numbers
        "0000000007 25-Дублиран номер на документ от продажби!",
        "0000000007 25-Дублиран номер на документ от продажби!",
    };
    QStringList sortedFound = found, sortedWant = want;
    sortedFound.sort();
    sortedWant.sort();
    EXPECT_EQ(S(sortedFound.join('\n')), S(sortedWant.join('\n')));
    // Documents first, then the journal rows, then the duplicates.
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(found.first().startsWith("0000000002 02-"));
    EXPECT_TRUE(found.last().startsWith("0000000007 25-"));
    // The table holds what the run returned.
    QList<AnalRow> stored;
    QString error;
    ASSERT_TRUE(dat.ReadWTable(&stored, &error)) << S(error);
    EXPECT_EQ(stored.size(), rows.size());
}

TEST_F(AnalDDSTest, AMonthWithoutFindingsLeavesPrintDisabled)
{
    TAnalDDSForm f(fb->db(), work.db);
    f.ReloadParams = [] {
        WorkYear = 2024;
        SysTekMes = 5;
    };
    f.show();
    EXPECT_EQ(f.Mesec->currentIndex(), 4);
    EXPECT_FALSE(f.BtnPrint->isEnabled());
    f.BtnProcessClick();
    EXPECT_EQ(f.Model->rowCount(), 0);
    EXPECT_FALSE(f.BtnPrint->isEnabled());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Не са намерени разлики между дневниците по ДДС и документите за месеца");

    f.Mesec->setCurrentIndex(2);
    f.BtnProcessClick();
    EXPECT_GT(f.Model->rowCount(), 20);
    EXPECT_TRUE(f.BtnPrint->isEnabled());
    int annulled = -1;
    for (int r = 0; r < f.Model->rowCount(); ++r)
        if (f.Model->rows()[r].Problem.contains("АНУЛИРАН"))
            annulled = r;
    ASSERT_GE(annulled, 0);
    EXPECT_EQ(f.Model->index(annulled, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0x80, 0xFF, 0xFF));
    EXPECT_GE(f.MakeLayout()->PageCount(), 1);
}

TEST(AnalColours, ByTheProblemText)
{
    struct Case
    {
        const char *problem;
        AnalColour colour;
    } cases[] = {
        {"19-ДДС-ДФ 1: АНУЛИРАН ДОКУМЕНТ!", AnalColour::Annulled},
        {"13-Този документ липсва в дневниците!", AnalColour::Missing},
        {"25-Дублиран номер на документ от продажби!", AnalColour::Missing},
        {"30-Невалиден тип документ по ДДС!", AnalColour::Missing},
        {"50-ИН по ДДС на доставчика съвпада с този на получателя", AnalColour::Missing},
        {"06-Този документ не е намерен в архива с документи за месеца", AnalColour::NotFound},
        {"40-друго", AnalColour::Yellow},
        {"02-Сума по ДДС в документа: 1.00", AnalColour::Info},
        {"22-ДДС не е 20%", AnalColour::Other},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnalColourOf(QString::fromUtf8(c.problem)), c.colour) << c.problem;
}
