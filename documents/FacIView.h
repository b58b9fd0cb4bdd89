// TFacIViewForm ("Преглед на фактура"): a stored invoice, debit or credit note read-only, as the
// invoice form loads it, printed again through the invoice layouts.
#pragma once

#include "Facturi.h"

namespace mirt::docs {

class TFacIViewForm : public TFacForm
{
    Q_OBJECT
public:
    TFacIViewForm(db::Database &db, const QSqlDatabase &work, const FacParams &params,
                  QWidget *parent = nullptr);

    // Sets the fields, the caption, the heading and which controls show for the invoice.
    void Preset(const QString &docType, const QString &docNumb, const QString &docDate);

    // "&Печат": the total from the lines, then the layout of the company's kind.
    bool PrintBitBtnClick();
    // The logo file's suffix (the current user's id).
    QString LogoUser;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ApplyVisibility();
};

} // namespace mirt::docs
