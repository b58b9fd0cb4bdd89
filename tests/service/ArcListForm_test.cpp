// The chooser takes exactly one ticked archive and hands over its whole file name.
#include "support/TestApp.h"
#include "ArcListForm.h"
#include "ShellUi.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirt::service;

namespace {

struct Recorder : mirt::shell::ShellUi
{
    QStringList messages;
    void Message(mirt::shell::Icon, const QString &text, const QString &) override { messages << text; }
    bool Ask(mirt::shell::Icon, const QString &, const QString &, bool) override { return false; }
    void MessShow(const QString &, const QString &) override {}
    void MessLabel(const QString &) override {}
    void MessGauge(int, int, bool) override {}
    void MessClose() override {}
    bool AskPassword(const QString &, QString *) override { return false; }
};

QApplication &App()
{
    return mirt::test::testApp("arclist_test");
}

} // namespace

TEST(ArcListFormTest, ExactlyOneTickedArchiveIsChosen)
{
    App();
    Recorder rec;
    auto *old = mirt::shell::SetUi(&rec);
    TArcListForm form;
    const QDate d(2026, 12, 24);
    form.SetArchives({{d, "261224.zip", "/a/261224.zip"}, {d, "A.B.zip", "/a/A.B.zip"}});
    form.show();

    form.OkBtnClick(); // none ticked
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].startsWith("Моля маркирайте архив"));
    EXPECT_TRUE(form.isVisible());

    for (int i = 0; i < 2; ++i)
        form.ArcListBox->item(i)->setCheckState(Qt::Checked);
    form.OkBtnClick(); // two ticked
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_TRUE(rec.messages[1].startsWith("Моля маркирайте само един архив"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.ArcName.isEmpty());

    form.ArcListBox->findItems("2026.12.24 - 261224", Qt::MatchExactly)[0]->setCheckState(Qt::Unchecked);
    form.OkBtnClick();
    EXPECT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ArcName, "A.B.zip");
    EXPECT_EQ(form.ArcPath, "/a/A.B.zip");
    mirt::shell::SetUi(old);
}

TEST(ArcListFormTest, HighlightedArchiveIsChosenWhenNoneIsTicked)
{
    // A user who clicks an archive's row and then "Избор" was told to mark one, as if nothing
    // had been chosen: the highlighted row is the choice when no box is ticked.
    App();
    Recorder rec;
    auto *old = mirt::shell::SetUi(&rec);
    TArcListForm form;
    const QDate d(2026, 12, 24);
    form.SetArchives({{d, "261224.zip", "/a/261224.zip"}, {d, "A.B.zip", "/a/A.B.zip"}});
    form.show();
    QListWidgetItem *row = nullptr;
    for (int i = 0; i < form.ArcListBox->count(); ++i)
        if (form.ArcListBox->item(i)->data(Qt::UserRole).toString() == "A.B.zip")
            row = form.ArcListBox->item(i);
    ASSERT_NE(row, nullptr);
    const QRect r = form.ArcListBox->visualItemRect(row);
    // Clicked on the text, away from the tick box.
    QTest::mouseClick(form.ArcListBox->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
    ASSERT_EQ(row->checkState(), Qt::Unchecked);
    QTest::mouseClick(form.OkBtn, Qt::LeftButton);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join('|').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ArcName, "A.B.zip");
    EXPECT_EQ(form.ArcPath, "/a/A.B.zip");
    mirt::shell::SetUi(old);
}
