// "Вид фактура": original or copy, asked before a VAT invoice is printed.
#pragma once

#include <QDialog>

class QRadioButton;

namespace mirt::docs {

class TFacVidForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFacVidForm(QWidget *parent = nullptr);
    bool Original() const;
    QRadioButton *OriginalBtn, *CopyBtn;
};

} // namespace mirt::docs
