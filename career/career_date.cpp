/*
 * Gives the certificates the local date from the platform clock, or the pinned copy while a test
 * has set one; a null output is ignored.
 */
#include "career/career_date.h"

namespace {
bool s_bPinned = false;
SYSTEMTIME s_Pinned = {};
}  // namespace

void CareerLocalDate(SYSTEMTIME* out) {
    if (out == nullptr) return;
    if (s_bPinned) {
        *out = s_Pinned;
        return;
    }
    plat::GetLocalTime(out);
}

void PinCareerDateForTests(const SYSTEMTIME* date) {
    s_bPinned = date != nullptr;
    if (date != nullptr) s_Pinned = *date;
}
