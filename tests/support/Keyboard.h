// Typing into the offscreen forms as the keyboard gives it: each character to the widget with
// the focus (QTest::keyClicks aborts on Cyrillic), and single keys.
#pragma once

#include <QApplication>
#include <QTest>

namespace mirt::test {

inline void TypeKeys(const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
}

inline void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

} // namespace mirt::test
