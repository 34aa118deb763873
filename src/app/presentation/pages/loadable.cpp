/*
 * Counts request tickets up from 1, leaving 0 for "none".
 */
#include "presentation/pages/loadable.h"

namespace page_detail {

quint64 nextTicket()
{
    static quint64 last = 0;
    return ++last;
}

} // namespace page_detail
