// The one refusal shown when the session's person lacks the right a command needs.
#pragma once

#include <QString>

namespace mirt::reg {

inline QString NoRightText()
{
    return QStringLiteral("Нямате права за достъп до тази функция.");
}

} // namespace mirt::reg
