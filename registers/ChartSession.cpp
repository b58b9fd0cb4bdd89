#include "ChartSession.h"

namespace mirt::reg {

ChartSession &ChartSess()
{
    static ChartSession s;
    return s;
}

} // namespace mirt::reg
