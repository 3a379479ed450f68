// Whether this test program was built with AddressSanitizer: the long flights that take
// minutes there skip in that build and say why.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The sanitizer build flies one lesson of each family of students, on the same code every
// lesson of the family runs: lesson 1's taxi; the light single's take-off and its replay
// (lesson 2) and its circuit to a full stop (lesson 5); the level turns (lesson 3, clean and
// faulted); the jet's landing circuit (lesson 20 with the gear left up); the rejected take-off
// and its replay (lesson 17). The plain build flies every lesson; the others skip there with
// this reason.
constexpr const char* kFamilyFlownWhenSanitized =
    "the sanitizer build flies one lesson of this family (tests/support/sanitizer.h); the plain build flies this one";
