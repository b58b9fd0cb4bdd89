#include "AnalChooser.h"

#include "HelpNom.h"
#include "Kontr.h"
#include "MatZap.h"
#include "RegRules.h"
#include "ValNom.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace mirt::reg {

namespace {

// The fields of a register's chosen row.
struct ItemFields
{
    QString code, name, me;
    QStringList more;
};

AnalItem ItemOf(const QVariantMap &rec, const ItemFields &f)
{
    AnalItem item{rec.value(f.code).toString(), rec.value(f.name).toString(),
                  f.me.isEmpty() ? QString() : rec.value(f.me).toString(), {}};
    for (const QString &m : f.more)
        item.more << rec.value(m).toString();
    return item;
}

// Shows the register of the nomenclature as a modal chooser (multi: several rows may be
// marked) and hands it to `take` on OK, before its own state is put back. False on cancel or
// when the nomenclature has no register.
bool RunChooser(int nom, const QString &caption, bool byCode, const QString &search, bool multi,
                bool gridFirst,
                const std::function<void(lookup::LookupDialog &, const ItemFields &)> &take)
{
    if (nom >= 9000 && nom <= 9999)
        return false; // these levels take no code from a register
    lookup::LookupDialog *d = nullptr;
    ItemFields f;
    std::function<void()> restore;
    if (nom == 8) {
        if (!KontrForm)
            return false;
        KontrSortMode = byCode ? 1 : 4;
        KontrSearchText = search;
        d = KontrForm;
        f = {"KONT_CODE", "KONT_NAME", {}, {}};
    } else if (nom == 9) {
        if (!ValForm)
            return false;
        ValSortMode = byCode ? 1 : 2;
        ValSearchText = search;
        d = ValForm;
        f = {"VAL_CODE", "VAL_NAME", "VAL_ME", {}};
    } else if (nom >= 10 && nom <= 15) {
        if (!MatForm)
            return false;
        const QString kind = MatKindNames().value(nom - 10);
        MatForm->setWindowTitle(kind);
        if (MatForm->CBoxVid)
            MatForm->CBoxVid->setCurrentText(kind);
        MatKind = nom - 9;
        MatForm->Tag = 2;
        QPushButton *exit = MatForm->exitButton();
        const bool exitShown = exit && exit->isVisibleTo(MatForm);
        if (exit)
            exit->hide();
        MatSortMode = byCode ? 1 : 2;
        MatSearchText = search;
        restore = [exit, exitShown] {
            if (exit)
                exit->setVisible(exitShown);
            MatForm->Tag = 0;
        };
        d = MatForm;
        f = {"MAT_CODE", "MAT_NAME", "MAT_ME", {}};
    } else {
        if (!HelpNomForm)
            return false;
        HelpNomDef = nom;
        HelpNomForm->setWindowTitle(caption);
        HelpNomForm->WorkByCode = byCode;
        HelpNomForm->SearchText = search;
        d = HelpNomForm;
        f = {"NOM_CODE", "NOM_NAME", {}, {"NOM_INDEX", "NOMNAME"}};
    }
    const lookup::LookupDialog::Options options = d->saveOptions();
    if (multi) {
        d->clearSelection();
        d->setMultiSelect(true);
    }
    QMetaObject::Connection focus;
    if (gridFirst)
        focus = QObject::connect(d, &lookup::LookupDialog::activated, d,
                                 [d] { d->grid()->setFocus(); });
    const bool ok = d->ShowModal() == QDialog::Accepted;
    QObject::disconnect(focus);
    if (ok)
        take(*d, f);
    if (multi) {
        d->clearSelection();
        d->restoreOptions(options);
    }
    if (restore)
        restore();
    return ok;
}

} // namespace

std::optional<QString> ChooseAnalCode(int nom, const QString &caption, bool byCode,
                                      const QString &search)
{
    QString chosen;
    if (!RunChooser(nom, caption, byCode, search, false, false,
                    [&](lookup::LookupDialog &d, const ItemFields &f) {
                        chosen = d.currentValue(byCode ? f.code : f.name).toString();
                    }))
        return std::nullopt;
    return chosen;
}

bool ChooseAnalInto(int nom, const QString &caption, QString *code)
{
    const std::optional<QString> c = ChooseAnalCode(nom, caption, true);
    if (c)
        *code = *c;
    return c.has_value();
}

std::optional<AnalItem> ChooseAnalItem(int nom, const QString &caption, bool byCode,
                                       const QString &search)
{
    AnalItem item;
    if (!RunChooser(nom, caption, byCode, search, false, false,
                    [&](lookup::LookupDialog &d, const ItemFields &f) {
                        item = ItemOf(d.currentRecord(), f);
                    }))
        return std::nullopt;
    return item;
}

std::optional<QList<AnalItem>> ChooseAnalItems(int nom, const QString &caption, bool byCode,
                                               const QString &search, bool gridFirst)
{
    QList<AnalItem> items;
    if (!RunChooser(nom, caption, byCode, search, true, gridFirst,
                    [&](lookup::LookupDialog &d, const ItemFields &f) {
                        if (d.selectedCount() < 2) {
                            items << ItemOf(d.currentRecord(), f);
                            return;
                        }
                        for (const QVariantMap &rec : d.selectedRecords())
                            items << ItemOf(rec, f);
                    }))
        return std::nullopt;
    return items;
}

std::optional<QStringList> ChooseLevelList(int nom, const QString &caption, bool byCode,
                                           bool nomColumns)
{
    const std::optional<QList<AnalItem>> items = ChooseAnalItems(nom, caption, byCode);
    if (!items)
        return std::nullopt;
    QStringList lines;
    for (const AnalItem &it : *items) {
        const QString code = it.code.trimmed();
        if (code.isEmpty())
            continue;
        QStringList cols{code, it.name.trimmed()};
        if (nomColumns)
            cols << it.more;
        lines << cols.join(u' ');
    }
    return lines;
}

} // namespace mirt::reg
