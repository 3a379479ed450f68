// Today's local date as the certificates show it, with a pinned date for tests (the pictures
// of a certificate must not change from one day to the next).
#pragma once
#include "platform/sys/sys_time.h"

void CareerLocalDate(SYSTEMTIME* out);
// A non-null date is returned by CareerLocalDate from now on; null goes back to the clock.
void PinCareerDateForTests(const SYSTEMTIME* date);
