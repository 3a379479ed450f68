/*
 * Splits seconds by truncation: 3725 seconds gives hour 1, minute 2 and 5 seconds. Both classes
 * share the same template.
 */
#include "engine/util/time_hms.h"

namespace {
template <typename T>
void SetHms(T& t, float s) {
    // The constants approximate 1/3600 and 1/60.
    t.iHour = static_cast<int>(s * 0.00027777778f);
    t.iMin = static_cast<int>((s - static_cast<float>(t.iHour * 3600)) * 0.016666668f);
    t.fSec = s - static_cast<float>(t.iHour * 3600) - static_cast<float>(t.iMin * 60);
}
}  // namespace

CTimeHMS* CTimeHMS::Set(const float* seconds) {
    SetHms(*this, *seconds);
    return this;
}

CTimeValue* CTimeValue::Set(const float* seconds) {
    SetHms(*this, *seconds);
    return this;
}

CTimePair::CTimePair() {
    const float zero = 0.0f;
    hms.Set(&zero);
    value.Set(&zero);
}
