#include "LineEdit.h"

#include <gtest/gtest.h>

using namespace pageview;

namespace {

KeyEvent K(Key k)
{
    return {k};
}

KeyEvent C(char c)
{
    return {Key::Char, static_cast<unsigned char>(c)};
}

void Type(LineEditor &ed, const std::string &s)
{
    for (char c : s)
        ed.Handle(C(c));
}

} // namespace

TEST(LineEditor, EditsInPlaceWithTheDosKeys)
{
    LineEditor ed("one two three", 20);
    EXPECT_EQ(ed.Cursor(), 0);
    EXPECT_TRUE(ed.Insert());
    Type(ed, "X");
    EXPECT_EQ(ed.Text(), "Xone two three");
    ed.Handle(K(Key::CtrlRight));
    EXPECT_EQ(ed.Cursor(), 5);
    ed.Handle(K(Key::AltW));
    EXPECT_EQ(ed.Text(), "Xone three");
    ed.Handle(K(Key::Ins));
    Type(ed, "TH");
    EXPECT_EQ(ed.Text(), "Xone THree");
    ed.Handle(K(Key::CtrlLeft));
    EXPECT_EQ(ed.Cursor(), 5);
    ed.Handle(K(Key::AltE));
    EXPECT_EQ(ed.Text(), "Xone ");
    ed.Handle(K(Key::Backspace));
    ed.Handle(K(Key::Home));
    ed.Handle(K(Key::Del));
    EXPECT_EQ(ed.Text(), "one");
    ed.Handle(K(Key::End));
    ed.Handle(K(Key::AltB));
    EXPECT_EQ(ed.Text(), "");
    ed.Handle(K(Key::AltR));
    EXPECT_EQ(ed.Text(), "one two three");
    ed.Handle(K(Key::AltY));
    EXPECT_EQ(ed.Text(), "");
    Type(ed, "  name  ");
    EXPECT_EQ(ed.Handle(K(Key::Enter)), LineEditor::Result::Accept);
    EXPECT_EQ(ed.Text(), "name");
}

TEST(LineEditor, EscRestoresAndTerminatorsAndAllowedBytes)
{
    LineEditor esc("keep", 10);
    Type(esc, "zz");
    EXPECT_EQ(esc.Handle(K(Key::Esc)), LineEditor::Result::Escape);
    EXPECT_EQ(esc.Text(), "keep");

    LineEditor digits("", 3, "0123456789", {Key::F10, Key::Up});
    Type(digits, "1a2\xA4" "34");
    EXPECT_EQ(digits.Text(), "123"); // letters refused, the field holds three
    EXPECT_EQ(digits.Handle(K(Key::F10)), LineEditor::Result::Terminator);
    EXPECT_EQ(digits.ExitKey(), Key::F10);

    LineEditor cyr("", 10);
    Type(cyr, "\x84\xA4");
    EXPECT_EQ(cyr.Text(), "\x84\xA4"); // MIK letters are typed as they are
}

TEST(ParseNumberEntry, RefusesTextAndValuesOutOfRange)
{
    EXPECT_EQ(ParseNumberEntry(" 3 ", 1, 5), 3);
    EXPECT_EQ(ParseNumberEntry("5", 1, 5), 5);
    EXPECT_FALSE(ParseNumberEntry("6", 1, 5));
    EXPECT_FALSE(ParseNumberEntry("0", 1, 5));
    EXPECT_FALSE(ParseNumberEntry("", 1, 5));
    EXPECT_FALSE(ParseNumberEntry("1 2", 1, 5));
    EXPECT_FALSE(ParseNumberEntry("x", 1, 5));
    EXPECT_EQ(ParseNumberEntry("900", 0, 0), 900); // equal limits: none
}
