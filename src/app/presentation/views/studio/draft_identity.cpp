/*
 * Counts up one atomic number shared by all callers; the first is 1.
 */
#include "presentation/views/studio/draft_identity.h"

#include <atomic>

namespace draftidentity {

quint64 next()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

} // namespace draftidentity
