// TArcLoadForm ("Дезархивиране на базата данни"): restores the main database from an archive
// chosen in TArcListForm.
#pragma once

#include "ArcSaveForm.h"

namespace mirt::service {

class TArcLoadForm : public TArcSaveForm
{
    Q_OBJECT
public:
    explicit TArcLoadForm(TArcListForm *list, QWidget *parent = nullptr);

    void FormActivate() override;
    void ArcBtnClick() override;
};

} // namespace mirt::service
