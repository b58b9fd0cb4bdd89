// TKbdMultiForm ("Клавиши за управление"): the batch editor's key help, shown without waiting;
// the entry form's key-help window with the batch editor's keys.
#pragma once

#include "EntryDocForm.h"

namespace mirt::documents {

class TKbdMultiForm : public entry::TKbdForm
{
    Q_OBJECT
public:
    explicit TKbdMultiForm(QWidget *parent = nullptr);
    static const QStringList &Lines();
};

} // namespace mirt::documents
