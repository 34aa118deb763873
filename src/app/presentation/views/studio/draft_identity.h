#pragma once
// The identity of a creator draft: a number given once, when the draft is made, and never again in
// this run of the program. Work that waits (an upload, a picked file, a measured video) remembers
// the number and finds its draft again afterwards; a draft removed meanwhile is not found.

#include <QtGlobal>

namespace draftidentity {

// A new number; safe from any thread (the folder scan makes drafts on a worker).
quint64 next();

} // namespace draftidentity
