#include "CloseGuard.h"

namespace mirt::shell {

QStringList AnswerCaptions(const QString &text)
{
    if (text.contains(QStringLiteral("\"Yes\"")) && text.contains(QStringLiteral("\"No\"")))
        return {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")};
    return {QStringLiteral("&Да"), QStringLiteral("&Не"), QStringLiteral("Отказ")};
}

QString UnsavedQuestion(const QString &saveQuestion)
{
    return QStringLiteral("Въведените данни не са записани и ще бъдат загубени.") + "\n" +
           saveQuestion;
}

int AskYesNoCancelNumber(const QString &text)
{
    switch (Ui().AskYesNoCancel(Icon::Confirmation, text, QString())) {
    case Choice::Yes:
        return 1;
    case Choice::No:
        return 0;
    default:
        return 2;
    }
}

bool CloseGuard::MayClose() const
{
    if (!unsaved || !unsaved())
        return true;
    const Choice c = ask ? ask(question) : Ui().AskYesNoCancel(Icon::Confirmation, question, {});
    switch (c) {
    case Choice::Yes:
        return !save || save();
    case Choice::No:
        if (discard)
            discard();
        return true;
    default:
        return false;
    }
}

} // namespace mirt::shell
