// A VAT self-charge protocol entered as a user enters it (the entry form, its protocol form and
// the VAT dialog, by keys and clicks), then read back from both VAT ledgers, the VAT return and
// the analysis of the VAT journals against figures worked out by hand.
#include "EntryFormSuite.h"

#include "AnalDDS.h"
#include "DDSData.h"
#include "DDSForm.h"
#include "DDSProt.h"
#include "DDSTables.h"
#include "DeklProcess.h"
#include "Dnev.h"
#include "Keyboard.h"
#include "vat/VatJournalSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace mirt;
using namespace mirt::entry;
using mirt::test::PressKey;
using mirt::test::TypeKeys;

namespace {

class EntryProtocolTest : public test::EntryFormSuite<EntryProtocolTest>
{
protected:
    static void SetUpTestSuite()
    {
        EntryFormSuite::SetUpTestSuite();
        ASSERT_TRUE(fb->reopen());
        db::Database &d = fb->db();
        QStringList warnings;
        ASSERT_TRUE(CheckDDSOper(d, &warnings)) << S(warnings.join("; "));
        {
            db::WriteGuard g(d.IBTrans());
            QSqlQuery q = d.query();
            for (const char *sql :
                 {"UPDATE SYSPAR SET SYS_DDSREG = 1, SYS_DDSPERC = 20, SYS_NAME = 'Фирма ООД', "
                  "SYS_MOL = 'Иван Иванов', SYS_BULSTAT = '123456789'",
                  "INSERT INTO DDSPAR (VIDREG, EGN, DANKT, DLUZNOST, DDSNOMER) VALUES "
                  "(0, '', 1, '', 'BG123456789')",
                  "INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS) VALUES "
                  "('602', 'Разходи за външни услуги', 0)",
                  "UPDATE KONTR SET KONT_DAN = 'DE123456789' WHERE KONT_CODE = '1'",
                  "UPDATE OR INSERT INTO NOM VALUES (2, 'ДДС-ПР', 'Протокол по ДДС', 0, "
                  "'ПРОТОКОЛ ПО ДДС') MATCHING (NDEF_CODE, NOM_CODE)",
                  "INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202402', '1')"}) {
                ASSERT_TRUE(d.exec(q, sql)) << sql << S(d.lastError());
            }
            q.finish();
            ASSERT_TRUE(g.commit());
        }
        // The month's other VAT documents: a purchase and a sale of 1000.00 with 200.00 VAT.
        QString error;
        vattest::VatDoc buy{vattest::Spec("ДДС-ДФ", "0000000010", {2024, 3, 4}, "1", "1",
                                          {vattest::Post("4531", "501", 200)}),
                            true, 102, "BG111111111", "111111111", "Доставчик България", "Стоки",
                            1000, 200, {}, 0};
        vattest::VatDoc sell{vattest::Spec("ДДС-ДФ", "0000000011", {2024, 3, 6}, "1", "2",
                                           {vattest::Post("501", "4532", 200)}),
                             true, 201, "BG222222222", "222222222", "Клиент България", "Стоки",
                             1000, 200, {}, 0};
        ASSERT_GT(vattest::PostVatDoc(d, buy, &error), 0) << S(error);
        ASSERT_GT(vattest::PostVatDoc(d, sell, &error), 0) << S(error);
        fb->close();
    }
    void SetUp() override
    {
        EntryFormSuite::SetUp();
        SysDDSReg = true;
        DDSVidReg = 0;
        SysDDSPerc = 20;
        DDSNomer = "BG123456789";
        SysDDSKlon = "0";
        DataDir = work.path();  // the protocol's list of bases stays in the test's directory
    }
    void TearDown() override
    {
        EntryFormSuite::TearDown();
        DataDir.clear();
    }
    // Runs `f` on the next modal window of class T once it is shown (the save may show its
    // progress first, so the window is waited for).
    template <class T>
    static void OnModal(const std::function<void(T *)> &f)
    {
        auto *timer = new QTimer(qApp);
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, qApp, [timer, tries, f] {
            T *w = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!w) {
                if (++*tries > 500) {
                    timer->deleteLater();
                    ADD_FAILURE() << "the dialog did not open";
                }
                return;
            }
            timer->stop();
            timer->deleteLater();
            // A dialog over the entry form is activated as the window manager would.
            w->activateWindow();
            QApplication::setActiveWindow(w);
            EXPECT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }));
            f(w);
        });
        timer->start(10);
    }
    static void Click(QPushButton *b)
    {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // "oper base vat" of the dialog's lines with amounts.
    static QStringList DealLines(TDDSForm &f)
    {
        QStringList out;
        QAbstractItemModel *m = f.GridDDS->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString base = m->index(r, 2).data().toString(),
                          vat = m->index(r, 3).data().toString();
            if (base != "0.00" || vat != "0.00")
                out << m->index(r, 0).data().toString() + ' ' + base + ' ' + vat;
        }
        return out;
    }
    QStringList Rows(const char *sql) { return test::queryRows(dat.MirtDBDir(), sql); }
};

} // namespace

TEST_F(EntryProtocolTest, SelfChargeProtocolReachesBothLedgersAndTheReturn)
{
    // The protocol's pair Dt 4531 / Kt 4532 was proposed as 200.00 VAT on the sales code 203
    // alone, so the protocol never reached the purchase ledger and the return declared its
    // 100.00 as tax due; the company owes and deducts it at once.
    TypeHeader("0000000002", "ДДС-ПР");
    GoTo(1, 1);
    TypeCells({{"602", Qt::Key_Tab}, {"401", Qt::Key_Tab}, {"1", Qt::Key_Return},
               {"500", Qt::Key_Return}});
    GoTo(3, 1);
    TypeCells({{"4531", Qt::Key_Tab}, {"4532", Qt::Key_Tab}, {"100", Qt::Key_Return}});
    ASSERT_EQ(S(Cell(2, kAmountCol)), "500") << S(rec.messages.join('\n'));
    ASSERT_EQ(S(Cell(4, 1)), "4532");
    ASSERT_EQ(S(Cell(4, kAmountCol)), "100");
    EXPECT_EQ(S(form->EditTotal->text()), "600.00");

    // The protocol form: the supplier of the postings, one service line, the basis.
    bool protocolShown = false;
    OnModal<docs::TDDSProtForm>([&](docs::TDDSProtForm *f) {
        protocolShown = true;
        EXPECT_EQ(S(f->DDSDost->text()), "DE123456789");
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->Items()->index(0, docs::ProtItemsModel::ColName));
        TypeKeys("Консултантска услуга");
        PressKey(Qt::Key_Tab);
        TypeKeys("бр.");
        PressKey(Qt::Key_Tab);
        TypeKeys("1");
        PressKey(Qt::Key_Tab);
        TypeKeys("500");
        PressKey(Qt::Key_Return);
        f->DDSOsn->setFocus();
        TypeKeys("чл.82, ал.2");
        Click(f->SaveBtn);
        EXPECT_TRUE(f->ProtSaved);
        Click(f->QuitBitBtn);
    });
    QTest::mouseClick(form->FacBtn, Qt::LeftButton);
    ASSERT_TRUE(protocolShown);
    EXPECT_EQ(Rows("SELECT SUMA, DDSSUMA, KONTR_DDSNUMB FROM PROT WHERE PROTNUMB = '0000000002'"),
              QStringList{"500|100|DE123456789"});

    // The VAT dialog: the protocol once, charged and deducted; the supplier by its VAT number.
    bool dialogShown = false;
    OnModal<TDDSForm>([&](TDDSForm *f) {
        dialogShown = true;
        EXPECT_EQ(S(f->WDocSuma->text()), "500.00/100.00");
        EXPECT_EQ(DealLines(*f), QStringList({"111 500.00 100.00", "204 500.00 100.00"}));
        EXPECT_EQ(S(f->SumaFld->text()), "500.00");
        EXPECT_EQ(S(f->DDSFld->text()), "100.00");
        EXPECT_EQ(S(f->CalcDDSFld->text()), "100.00");
        EXPECT_NE(f->CalcDDSFld->palette().color(QPalette::Base), QColor(Qt::red));
        // The dialog offers the purchase codes for the credit side as well.
        bool purchase = false, sale = false;
        for (int r = 0; r < f->GridDDS->model()->rowCount(); ++r) {
            const int oper = f->GridDDS->model()->index(r, 0).data().toInt();
            purchase = purchase || oper < 200;
            sale = sale || oper >= 200;
        }
        EXPECT_TRUE(purchase && sale);
        f->Bulstat->setFocus();
        f->Bulstat->selectAll();
        TypeKeys("DE123456789");
        EXPECT_EQ(S(f->KontrName->text()), "Доставчик ЕООД");
        f->EditOpis->setFocus();
        f->EditOpis->selectAll();
        TypeKeys("Консултантска услуга");
        PressKey(Qt::Key_F2);
        if (f->isVisible()) {
            ADD_FAILURE() << "the VAT dialog stayed open: " << S(rec.messages.join('\n'));
            f->BtnCancelClick();
        }
    });
    Key(Qt::Key_F2);
    ASSERT_TRUE(dialogShown);
    EXPECT_EQ(S(form->StatusLbl->text()), "НОВ!") << S(rec.messages.join('\n'));

    // The journal: one row of several deals, the charge and the credit.
    EXPECT_EQ(Rows("SELECT DNEV_SDELKA, DNEV_SUMA, DNEV_DDS, DNEV_DANNUMB FROM DNEV WHERE "
                   "DNEV_DOCNUMB = '0000000002'"),
              QStringList{"99|500|100|DE123456789"});
    EXPECT_EQ(Rows("SELECT DNEVDDS_SDELKA, DNEVDDS_SUMA, DNEVDDS_DDS FROM DNEVDDS JOIN DNEV ON "
                   "DNEV_DOCKEY = DNEVDDS_DOCKEY WHERE DNEV_DOCNUMB = '0000000002' ORDER BY 1"),
              QStringList({"111|500|100", "204|500|100"}));

    // Both ledgers hold the protocol: type 09, the base and VAT in their columns.
    vat::TDDSDat ledgerDat(dat.MirtDBDir(), dat.MirtDir);
    ASSERT_TRUE(ledgerDat.CreateWTables());
    vat::DnevLedgers led(ledgerDat);
    led.Year = 2024;
    led.FromMes = led.ToMes = 3;
    for (vat::Ledger side : {vat::Ledger::Purchases, vat::Ledger::Sales}) {
        ASSERT_TRUE(led.Prepare(side));
        QList<vat::LedgerRow> rows;
        QString error;
        ASSERT_TRUE(ledgerDat.ReadLedger(side, &rows, &error)) << S(error);
        ASSERT_EQ(rows.size(), 2) << int(side);
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [](const vat::LedgerRow &r) { return r.DocNumb == "0000000002"; });
        ASSERT_NE(it, rows.end()) << int(side);
        EXPECT_EQ(S(it->Vid), "09");
        EXPECT_EQ(S(it->KontrIN), "DE123456789");
        QStringList amounts;
        for (const QVariant &v : it->kol)
            if (!v.isNull() && v.toDouble() != 0)
                amounts << QString::number(v.toDouble());
        // Purchases: base and VAT with full credit (and the ledger's totals of the two);
        // sales: the base and VAT of art. 82 and the same in the totals.
        EXPECT_TRUE(amounts.contains("500") && amounts.contains("100")) << S(amounts.join(' '));
    }

    // The return against the hand figures: 1000 + 500 base with full credit, 200 + 100 VAT
    // charged and deducted, nothing due.
    vat::TDeklRecord record;
    vat::TDeklarEngine eng(dat.MirtDBDir(), record);
    ASSERT_EQ(eng.Process(3), vat::TDeklarEngine::Result::Computed) << S(rec.messages.join('\n'));
    const std::pair<int, const char *> cells[] = {
        {11, "1000.00"}, {21, "200.00"}, {12, "500.00"}, {22, "100.00"}, {20, "300.00"},
        {30, "0.00"},    {31, "1500.00"}, {41, "300.00"}, {32, "0.00"}, {42, "0.00"},
        {40, "300.00"},  {50, "0.00"},   {60, "0.00"}};
    for (const auto &[cell, want] : cells)
        EXPECT_EQ(S(eng.Cells[cell].text()), want) << "cell " << cell;

    // The analysis of the journals finds nothing wrong with the protocol.
    vat::TAnalDDSDat anal(dat.MirtDBDir(), dat.MirtDir);
    ASSERT_TRUE(anal.CreateWTable());
    ASSERT_TRUE(anal.LoadSpecSmet());
    QList<vat::AnalRow> found;
    ASSERT_TRUE(anal.Process(2024, 3, &found));
    for (const vat::AnalRow &r : found)
        EXPECT_NE(S(r.DocNumb), "0000000002") << S(r.Problem);
}
