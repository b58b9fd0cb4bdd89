/*
 * Fills an inherited help window with a fixed Bulgarian list of keyboard shortcuts, joined by
 * newlines into one block of plain text while the form is being constructed.
 */
#include "KbdMulti.h"

#include <QPlainTextEdit>

namespace mirt::documents {

TKbdMultiForm::TKbdMultiForm(QWidget *parent) : entry::TKbdForm(parent)
{
    // The base constructor has already run at this point, so the inherited Memo can be filled;
    // setPlainText replaces any text it held.
    Memo->setPlainText(Lines().join('\n'));
}

const QStringList &TKbdMultiForm::Lines()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The blanks are layout: a continuation string starts with spaces to sit under the text
    // of its key.
    static const QStringList lines{
        QStringLiteral("Tab        - преместване по полетата на"),
        QStringLiteral("                 входната форма"),
        QStringLiteral("F1          -  избор на сметки или елементи"),
        QStringLiteral("                 от номенклатура"),
        QStringLiteral("F2           - запис на документа в базата"),
        QStringLiteral("                  данни"),
        QStringLiteral("F3          -  изтриване на документа от"),
        QStringLiteral("                 базата данни"),
        QStringLiteral("F5          -  копиране на документ (сметка)"),
        QStringLiteral("F6          -  вмъкване на копиран документ (сметка)"),
        QStringLiteral("F7          -  преход между данните за "),
        QStringLiteral("                 документа  и счетоводните статии"),
        QStringLiteral("F8          -  нови  документи"),
        QStringLiteral("F9          -  избор на документи"),
        QStringLiteral("F10        -  печат на документ"),
        QStringLiteral("Alt+F10  -  печат на набора от документи"),
        QStringLiteral("F11        -  превключване между работа с код"),
        QStringLiteral("                 и наименование на елементите"),
        QStringLiteral("F12        -  преход в екрана за въвеждане"),
        QStringLiteral("                 на количества по натури и валута"),
    };
    return lines;
}

} // namespace mirt::documents
