#include "OperDat.h"

#include <algorithm>

#include "MirtLibQt.h"

namespace mirt {

QString OperStructureAccount(const QString &smetka)
{
    QString s = smetka.trimmed();
    if (s.isEmpty() || s.startsWith('@'))
        return {};
    if (s.endsWith('*'))
        s.chop(1);
    return s;
}

void OperApplyAccount(OperLine *line, const QString &smetka)
{
    line->smetka = smetka;
    if (smetka.startsWith('@')) {
        for (QString &a : line->anal)
            a.clear();
    }
}

OperLine NextOperLine(const QString &vid, const QList<OperLine> &lines)
{
    OperLine next;
    next.operKey = vid;
    next.statia = 1;
    next.tipSmet = QStringLiteral("Dt");
    int last = 0;
    for (const OperLine &l : lines)
        last = std::max(last, l.statia);
    if (last == 0)
        return next;
    bool dt = false, kt = false;
    for (const OperLine &l : lines)
        if (l.statia == last) {
            dt = dt || l.tipSmet == QLatin1String("Dt");
            kt = kt || l.tipSmet == QLatin1String("Kt");
        }
    next.statia = dt && kt ? last + 1 : last;
    next.tipSmet = dt && !kt ? QStringLiteral("Kt") : QStringLiteral("Dt");
    return next;
}

QString OperNormalizeVid(const QString &vid)
{
    return RemoveSpace(vid);
}

QString OperSaveErrorText(const QString &error)
{
    return QStringLiteral("ВНИМАНИЕ! Грешka ->> ") + UpCaseStr(error) +
           QStringLiteral(" <<- при запис на счетоводна схема в базата данни!");
}

QString OperLineSaveErrorText(const QString &error)
{
    return QStringLiteral("ВНИМАНИЕ! Грешka ->> ") + UpCaseStr(error) +
           QStringLiteral(" <<- при запис на счетоводна статия в базата данни!");
}

QString OperDeleteQuestion1(const QString &vid, const QString &name)
{
    return QStringLiteral("ВНИМАНИЕ\nМоля потвърдете, че желаете да изтриете\nизбраната схема: ") +
           vid + " " + name + " ?";
}

QString OperDeleteQuestion2(const QString &name)
{
    return QStringLiteral("Изтриване на операция ") + name + QStringLiteral(". Сигурни ли сте ?");
}

} // namespace mirt
