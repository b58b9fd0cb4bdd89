// "К&онтиране" of the batch editor: the current document's posting lines from an operation's
// scheme, or the closing of analytic accounts by a closing scheme, through the entry form's
// automatic-posting engine.
#pragma once

#include <QString>

#include <functional>

namespace mirt::documents {

class TEntryViewDoc;

// `oper` is the operation box's entry ("key name"). Without one `quantities` runs (the posting
// of quantities), when given. The lines are appended after the document's last posting.
void BtnAutoContClick(TEntryViewDoc &view, const QString &oper,
                      const std::function<void()> &quantities = {});

} // namespace mirt::documents
