#pragma once
// The client's sharing of identical reads (api_service.cpp), as its other parts see it.

namespace readsharing {

// Reads that start from now on go out anew instead of taking the answer of an identical read
// under way, as after a write: what they read was declared stale (the catalogue after an
// enrolment, at a sign-out).
void startAfresh();

} // namespace readsharing
