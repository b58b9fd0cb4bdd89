// Every form that edits data asks before it closes with unsaved changes, by Escape, its exit
// button or the window's close box. The invoice form closed on Escape without a word and the
// typed lines were lost; the entry form's question explained "Yes"/"No"/"Cancel" while its
// buttons read otherwise, was asked for a stored document nobody had changed, and a document
// the user declined to save came back at the next start.
#include "BatchFormSupport.h"

#include "CloseGuard.h"
#include "DDSProt.h"
#include "DocLoad.h"
#include "Entry.h"
#include "EntrySl.h"
#include "EntryWork.h"
#include "Facturi.h"
#include "UiRecorder.h"

#include <QDir>

using namespace mirt;
using batchtest::S;
using documents::LcSuma;

namespace {

// One editing form of the table: opened with one unsaved line typed into it.
struct EditingForm
{
    const char *name;
    // The form shown with its unsaved line.
    std::function<QDialog *()> open;
    // What the user sees asked: the form's own question (or its beginning).
    const char *question;
    // The typed line is in the database.
    std::function<bool()> stored;
};

class FormsCloseTest : public batchtest::BatchFormTest
{
protected:
    void TearDown() override
    {
        owned.clear();
        entryForm.reset();
        sl.reset();
        slDb.reset();
        batchtest::BatchFormTest::TearDown();
    }
    docs::FacParams FacParams()
    {
        docs::FacParams p;
        p.sysName = "Фирма ООД";
        p.sysMol = "Иван Иванов";
        p.sysBankName = "Банка";
        p.sysBankSmet = "18RZBB91550123456789";
        p.sysBankCode = "RZBBBGSF";
        return p;
    }
    QDialog *ShowForm(QDialog *f)
    {
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    QDialog *Invoice()
    {
        // The customer's town and address, which an invoice needs.
        EXPECT_TRUE(Exec("UPDATE KONTR SET KONT_CITY = 'Пловдив', KONT_ADRES = 'ул. 2' WHERE "
                         "KONT_CODE = '1'"));
        auto f = std::make_unique<docs::TFacForm>(fb->db(), wdb, FacParams());
        f->DocType = "ФАКТУРА";
        f->DocNumb = facNumb;
        f->DocDate = "15.03.2024";
        f->KontrCode = "1";
        ShowForm(f.get());
        docs::FacItemsModel *m = f->Items();
        const int row = m->HasPending() ? 0 : m->AppendLine();
        EXPECT_TRUE(m->setData(m->index(row, docs::FacItemsModel::ColName), "Стока"));
        EXPECT_TRUE(m->setData(m->index(row, docs::FacItemsModel::ColQuant), "2"));
        EXPECT_TRUE(m->setData(m->index(row, docs::FacItemsModel::ColCena), "12,50"));
        f->Grid->setFocus();
        owned.push_back(std::move(f));
        return owned.back().get();
    }
    QDialog *Protocol()
    {
        docs::ProtParams p;
        p.sysName = "Фирма ООД";
        p.ddsNomer = "BG111222333";
        p.sysBulstat = "111222333";
        p.sysMol = "Иван Иванов";
        p.ddsPerc = 20;
        auto f = std::make_unique<docs::TDDSProtForm>(fb->db(), p);
        f->DocNumb = protNumb;
        f->DocDate = "15.03.2024";
        f->KontrCode = "1";
        f->Work = wdb;
        f->WorkPath = work.path();
        f->BasesPath = QDir(work.path()).filePath("DDSOSN.CDS");
        ShowForm(f.get());
        f->DDSOsn->setCurrentText("чл.82, ал.2");
        docs::ProtItemsModel *m = f->Items();
        const int row = m->HasPending() ? int(f->Doc().lines.size()) : m->AppendLine();
        EXPECT_TRUE(m->setData(m->index(row, docs::ProtItemsModel::ColName), "Услуга"));
        EXPECT_TRUE(m->setData(m->index(row, docs::ProtItemsModel::ColQuant), "1"));
        EXPECT_TRUE(m->setData(m->index(row, docs::ProtItemsModel::ColCena), "50"));
        f->Grid->setFocus();
        owned.push_back(std::move(f));
        return owned.back().get();
    }
    QDialog *Batch()
    {
        if (Count("SELECT COUNT(*) FROM DOC WHERE DOC_NUMB = ?", {batchNumb}) == 0)
            PostDoc(batchNumb, "501", "702", 100);
        saveQuestions.clear();
        set->save->AskYesNoCancel = [this](const QString &q) {
            saveQuestions << q;
            return 1;
        };
        Show();
        Key(Qt::Key_F9);
        const int row = int(WorkLines().size()) > 0 ? 0 : -1;
        EXPECT_EQ(row, 0);
        form->GridCont->setFocus();
        form->GridCont->setCurrentIndex(form->lineModel().index(0, LcSuma));
        // Both sides of the pair, as a user corrects an amount.
        for (int r : {0, 1})
            EXPECT_TRUE(form->lineModel().setData(form->lineModel().index(r, LcSuma),
                                                  QString("150"), Qt::EditRole));
        form->Refresh();
        return form;
    }
    QDialog *EntryForm()
    {
        entry::EntryWork w(wdb, work.path(), entry::WorkSet::User);
        EXPECT_TRUE(w.CreateWorks());
        w.SaveAllMain({"март", "Продажба", "ПКО", "1", "05.03.2024", "05.03.2024", "1", "1",
                       "10.00", true});
        entry::PostingGrid g;
        g.setRowCells(1, {"501", "", "", "", "", "", "", "10", ""});
        g.setRowCells(2, {"702", "", "", "", "", "", "", "10", ""});
        EXPECT_TRUE(w.SaveAllWork(g));
        slDb = std::make_unique<entry::EntryDb>(fb->db());
        sl = std::make_unique<entry::TEntrySlForm>(*slDb, nullptr);
        entryForm = std::make_unique<entry::TEntryForm>(fb->db(), wdb, nullptr, sl.get());
        return ShowForm(entryForm.get());
    }
    bool EntryLeftInWorkTables()
    {
        entry::EntryWork w(wdb, work.path(), entry::WorkSet::User);
        return w.LoadMain().has_value();
    }
    // Escape as the keyboard gives it, to the control that has the focus.
    static void Escape(QDialog *f)
    {
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick(w && f->isAncestorOf(w) ? w : f, Qt::Key_Escape);
        QApplication::processEvents();
    }
    static QPushButton *ExitButton(QDialog *f)
    {
        for (QPushButton *b : f->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("&Изход"))
                return b;
        return nullptr;  // the batch editor has none: Escape and the close box

    }

    std::vector<EditingForm> Forms()
    {
        return {
            {"invoice", [this] { return Invoice(); },
             "Въведените данни не са записани и ще бъдат загубени.\nЗапис на фактурата в БД ?",
             [this] {
                 return Count("SELECT COUNT(*) FROM FAKTURI WHERE FACNUMB = ?", {facNumb}) == 1;
             }},
            {"protocol", [this] { return Protocol(); },
             "Въведените данни не са записани и ще бъдат загубени.\nЗапис на протокола в БД ?",
             [this] {
                 return Count("SELECT COUNT(*) FROM PROT WHERE PROTNUMB = ?", {protNumb}) == 1;
             }},
            {"batch editor", [this] { return Batch(); },
             "В пакета има документи, които не са записани в базата данни: 1\nЗапис на "
             "документите в БД ?",
             [this] {
                 return Count("SELECT COUNT(*) FROM CONT c JOIN DOC d ON d.DOC_KEY = c.CONT_DOCKEY "
                              "WHERE d.DOC_NUMB = ? AND c.CONT_SUMA = 150",
                              {batchNumb}) > 0;
             }},
            {"entry form", [this] { return EntryForm(); },
             "Преди да напуснете програмата трябва да запишете текущия документ в базата данни",
             {}},
        };
    }

    test::UiRecorder ui;
    QStringList saveQuestions;
    // The suite shares one database: each test issues its own numbers.
    QString facNumb = "0000000301", protNumb = "0000000302", batchNumb = "0000000303";
    std::vector<std::unique_ptr<QDialog>> owned;
    std::unique_ptr<entry::EntryDb> slDb;
    std::unique_ptr<entry::TEntrySlForm> sl;
    std::unique_ptr<entry::TEntryForm> entryForm;
};

} // namespace

TEST_F(FormsCloseTest, EveryWayOutAsksAndCancelKeepsTheForm)
{
    for (const EditingForm &c : Forms()) {
        SCOPED_TRACE(c.name);
        QDialog *f = c.open();
        ASSERT_NE(f, nullptr);
        ui.choice = shell::Choice::Cancel;
        ui.questions.clear();
        Escape(f);
        ASSERT_EQ(ui.questions.size(), 1) << "Escape asks";
        EXPECT_TRUE(ui.questions[0].startsWith(QString::fromUtf8(c.question)))
            << S(ui.questions[0]);
        EXPECT_TRUE(f->isVisible()) << "Cancel keeps the form";
        f->close();
        EXPECT_EQ(ui.questions.size(), 2) << "the close box asks";
        EXPECT_TRUE(f->isVisible());
        if (QPushButton *exit = ExitButton(f)) {
            QTest::mouseClick(exit, Qt::LeftButton);
            EXPECT_EQ(ui.questions.size(), 3) << "the exit button asks";
            EXPECT_TRUE(f->isVisible());
        }
        // No leaves the changes: the form closes, nothing is written.
        ui.choice = shell::Choice::No;
        Escape(f);
        EXPECT_FALSE(f->isVisible());
        if (c.stored) {
            EXPECT_FALSE(c.stored());
        }
        batchtest::DrainModalWatchers();
    }
}

TEST_F(FormsCloseTest, YesSavesBeforeTheFormCloses)
{
    facNumb = "0000000311";
    protNumb = "0000000312";
    batchNumb = "0000000313";
    for (const EditingForm &c : Forms()) {
        if (!c.stored)
            continue;  // the entry form's save has its own tests
        SCOPED_TRACE(c.name);
        QDialog *f = c.open();
        ui.choice = shell::Choice::Yes;
        ui.questions.clear();
        ui.messages.clear();
        Escape(f);
        EXPECT_EQ(ui.questions.size(), 1);
        EXPECT_FALSE(f->isVisible()) << S(ui.messages.join('|')) << S(rec.messages.join('|'));
        EXPECT_TRUE(c.stored()) << S(ui.messages.join('|'));
        EXPECT_TRUE(saveQuestions.size() <= 1) << S(saveQuestions.join('|'));
        batchtest::DrainModalWatchers();
    }
}

TEST_F(FormsCloseTest, EntryQuestionNamesItsButtonsAndADeclinedDocumentIsGone)
{
    EntryForm();
    ui.choice = shell::Choice::No;
    Escape(entryForm.get());
    ASSERT_EQ(ui.questions.size(), 1);
    const QString q = ui.questions[0];
    // The Part's text explains the answers by their names: the buttons carry those names.
    EXPECT_TRUE(q.contains("\"Yes\"    - запис на документа;")) << S(q);
    EXPECT_EQ(shell::AnswerCaptions(q), QStringList({"&Yes", "&No", "Cancel"}));
    EXPECT_EQ(shell::AnswerCaptions(QStringLiteral("Запис на фактурата в БД ?")),
              QStringList({"&Да", "&Не", "Отказ"}));
    EXPECT_FALSE(entryForm->isVisible());
    // Its data "ще бъдат загубени": the next start does not bring it back.
    EXPECT_FALSE(EntryLeftInWorkTables());
}

TEST_F(FormsCloseTest, StoredUnchangedDocumentClosesWithoutAQuestion)
{
    const int key = PostDoc("0000000304", "501", "702", 40);
    ASSERT_GT(key, 0);
    slDb = std::make_unique<entry::EntryDb>(fb->db());
    sl = std::make_unique<entry::TEntrySlForm>(*slDb, nullptr);
    entryForm = std::make_unique<entry::TEntryForm>(fb->db(), wdb, nullptr, sl.get());
    entry::InstallLoadDoc(entryForm->engine());
    ShowForm(entryForm.get());
    entryForm->engine().loadDocument(key);
    entryForm->RefreshState();
    ASSERT_EQ(S(entryForm->StatusLbl->text()), "ЗАПИСАН!");
    ui.choice = shell::Choice::Cancel;
    Escape(entryForm.get());
    EXPECT_TRUE(ui.questions.isEmpty()) << S(ui.questions.join('|'));
    EXPECT_FALSE(entryForm->isVisible());
    // Changed, the same document asks.
    ShowForm(entryForm.get());
    entryForm->engine().grid().setCell(1, 8, "45");
    Escape(entryForm.get());
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(entryForm->isVisible());
    ui.choice = shell::Choice::No;
    entryForm->reject();
}
