// TRepDocAForm ("РАБОТНА ПАРТИДА ОТ ДОКУМЕНТИ"): the print of every document of the batch, one
// row per document with its lines under it (a line's second row only when it has analytic
// levels 4 to 6), and the batch's total.
#pragma once

#include "EntrView.h"
#include "ItemReport.h"

namespace mirt::documents {

// A document of the batch, or one of its lines.
struct DocAItem
{
    bool line = false;
    BatchDoc doc;
    BatchLine cont;
};

class TRepDocAForm : public report::TItemReport<DocAItem>
{
public:
    TRepDocAForm();
    // The documents of the batch in their order, each with its lines.
    void Open(BatchWork &work);
    // The documents, each followed by its lines.
    void Fill(QList<DocAItem> items);
    report::Element *FirmaLbl;

protected:
    void BeforePrint() override;
};

} // namespace mirt::documents
