// The one chooser of an analytic code: the caller names the level's nomenclature and gets the
// chosen item's code (or name), from the register that holds that nomenclature's items.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirt::reg {

// 8 contractors, 9 currencies, 10..15 the stock kinds, 9000..9999 none (nullopt at once),
// any other the nomenclature's items (caption: the nomenclature's name). byCode: search by
// code and give the code; otherwise by name and give the name. nullopt on cancel.
std::optional<QString> ChooseAnalCode(int nom, const QString &caption, bool byCode,
                                      const QString &search = QString());

// The same by code, in the shape of the posting-scheme editor's hook: true with the code.
bool ChooseAnalInto(int nom, const QString &caption, QString *code);

// One row chosen in a register: its code, name and unit (MAT_ME of a material, VAL_ME of a
// currency as its number; empty where the register has none).
struct AnalItem
{
    QString code, name, me;
    QStringList more; // a nomenclature item's further columns: NOM_INDEX, NOMNAME
};

// The same chooser giving the chosen row's code, name and unit together.
std::optional<AnalItem> ChooseAnalItem(int nom, const QString &caption, bool byCode,
                                       const QString &search = QString());

// The same registers with several rows marked: the marked rows in the order they were marked,
// or the current row alone when fewer than two are; nullopt on cancel. The register's own
// selection mode is restored afterwards. gridFirst: the register opens with its grid focused
// (for marking by the keys) rather than its search box.
std::optional<QList<AnalItem>> ChooseAnalItems(int nom, const QString &caption, bool byCode,
                                               const QString &search = QString(),
                                               bool gridFirst = false);

// The pick-list lines of a statement selector's analytic level: the rows chosen in the level's
// register (contractors, currencies, stock kinds) or among the nomenclature's items, each as
// its code, a blank and its name (a nomenclature item also its further columns when
// nomColumns); an empty list when nothing was chosen, nullopt on cancel or for a level that
// takes no code.
std::optional<QStringList> ChooseLevelList(int nom, const QString &caption, bool byCode = true,
                                           bool nomColumns = false);

} // namespace mirt::reg
