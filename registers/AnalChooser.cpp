#include "AnalChooser.h"

#include "HelpNom.h"
#include "Kontr.h"
#include "MatZap.h"
#include "RegRules.h"
#include "ValNom.h"

#include <QPushButton>

namespace mirt::reg {

std::optional<QString> ChooseAnalCode(int nom, const QString &caption, bool byCode,
                                      const QString &search)
{
    if (nom >= 9000 && nom <= 9999)
        return std::nullopt; // these levels take no code from a register
    if (nom == 8) {
        if (!KontrForm)
            return std::nullopt;
        KontrSortMode = byCode ? 1 : 4;
        KontrSearchText = search;
        if (KontrForm->ShowModal() != QDialog::Accepted)
            return std::nullopt;
        return byCode ? KontrForm->GetCode() : KontrForm->GetName();
    }
    if (nom == 9) {
        if (!ValForm)
            return std::nullopt;
        ValSortMode = byCode ? 1 : 2;
        ValSearchText = search;
        if (ValForm->ShowModal() != QDialog::Accepted)
            return std::nullopt;
        return byCode ? ValForm->GetCode() : ValForm->GetName();
    }
    if (nom >= 10 && nom <= 15) {
        if (!MatForm)
            return std::nullopt;
        MatForm->setWindowTitle(MatKindNames().value(nom - 10));
        MatKind = nom - 9;
        MatForm->Tag = 2;
        const bool exitShown = MatForm->exitButton() && MatForm->exitButton()->isVisibleTo(MatForm);
        if (MatForm->exitButton())
            MatForm->exitButton()->hide();
        MatSortMode = byCode ? 1 : 2;
        MatSearchText = search;
        const bool ok = MatForm->ShowModal() == QDialog::Accepted;
        if (MatForm->exitButton())
            MatForm->exitButton()->setVisible(exitShown);
        MatForm->Tag = 0;
        if (!ok)
            return std::nullopt;
        return byCode ? MatForm->GetCode() : MatForm->GetName();
    }
    if (!HelpNomForm)
        return std::nullopt;
    HelpNomDef = nom;
    HelpNomForm->setWindowTitle(caption);
    HelpNomForm->WorkByCode = byCode;
    HelpNomForm->SearchText = search;
    if (HelpNomForm->ShowModal() != QDialog::Accepted)
        return std::nullopt;
    return byCode ? HelpNomForm->GetCode() : HelpNomForm->GetName();
}

bool ChooseAnalInto(int nom, const QString &caption, QString *code)
{
    const std::optional<QString> c = ChooseAnalCode(nom, caption, true);
    if (c)
        *code = *c;
    return c.has_value();
}

} // namespace mirt::reg
