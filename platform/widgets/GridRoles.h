// What a model may answer for a cell's editor in a grid keyed by GridKeys (models include this
// without the widgets).
#pragma once

#include <Qt>

namespace mirt::widgets {

enum GridRole : int
{
    PickListRole = Qt::UserRole + 100, // QStringList: a fixed list to choose from
    CompletionRole,                    // QStringList: a free text with these proposals
    InputMaskRole,                     // QString: the line edit's input mask
    MaxLengthRole,                     // int: the line edit's maximum length
    EllipsisRole,                      // bool: the cell's chooser opens from an ellipsis button
};

} // namespace mirt::widgets
