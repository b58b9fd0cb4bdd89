#include "DocSort.h"

#include "MirtLibQt.h"
#include "ShellUi.h"
#include "TwoListDialog.h"

#include <QListWidget>

namespace mirt::accounts {

DocSort::DocSort()
{
    avail = {QStringLiteral("3 Описание"), QStringLiteral("10 Дт сума"),
             QStringLiteral("11 Кт сума")};
    chosen = {QStringLiteral("1 Осчетоводен"), QStringLiteral("2 Тип"),
              QStringLiteral("4 Номер"),       QStringLiteral("5 Дата"),
              QStringLiteral("6 Архив"),       QStringLiteral("7 Архивен No"),
              QStringLiteral("8 Дт сметка"),   QStringLiteral("9 Кт сметка")};
}

QList<int> DocSort::TitleClicked(int k, const QStringList &labels)
{
    avail.clear();
    chosen.clear();
    for (int f = 1; f <= labels.size(); ++f)
        (f == k ? chosen : avail) << QString::number(f) + ' ' + labels[f - 1];
    return {k};
}

bool DocSort::Choose(QWidget *parent, QList<int> *order)
{
    entry::TwoListDialog dlg(QStringLiteral("Сортиране"), QStringLiteral("&Полета"),
                             QStringLiteral("&Сортировка"), avail, chosen, parent);
    if (dlg.exec() == QDialog::Accepted) {
        chosen = dlg.chosen();
        avail.clear();
        for (int i = 0; i < dlg.left->count(); ++i)
            avail << dlg.left->item(i)->text();
    }
    if (chosen.isEmpty()) {
        shell::Ui().Message(shell::Icon::Warning,
                            QStringLiteral("Не сте избрали нито една колона.\rСортирането на "
                                           "документите се отхвърля."));
        return false;
    }
    order->clear();
    for (const QString &item : std::as_const(chosen))
        *order << StrToInt(Trim(item.left(2)));
    return true;
}

} // namespace mirt::accounts
