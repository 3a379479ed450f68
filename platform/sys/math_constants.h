// Pi, once for the whole game. The flight model works in double and drawing in float; the
// float is the double rounded to nearest, the same value as a float literal of pi.
#pragma once

namespace plat {

inline constexpr double kPi = 3.141592653589793;
inline constexpr float kPiF = static_cast<float>(kPi);

static_assert(kPiF == 3.1415927f && kPiF == 3.141592654f, "the float pi is pi rounded to float");

}  // namespace plat
