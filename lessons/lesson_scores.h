// The scoring state every lesson shares: penalties per score entry, which checks a lesson uses,
// the category results of the last tally, and the advice counters and texts the debriefing
// chooses its advice from.
#pragma once
#include <cstdint>

extern int g_CheckScore[20];
extern int g_CheckEnable[20];
extern int g_TallyScore[6];
extern int g_TallyMax[6];

constexpr int kAdviceCount = 50;
constexpr int kAdviceTextSize = 99;
// 255 marks the cause of a failure; penalties stop at 254 so that they can neither wrap round
// (losing the cause) nor pass for a failure mark.
constexpr uint8_t kAdviceFailed = 255;
constexpr uint8_t kAdviceMaxPenalty = 254;

extern uint8_t g_AdviceCount[kAdviceCount];
// Shift-JIS, zero-terminated inside each record; "\n" (0x0A) breaks a line. Convert when drawing.
extern const char g_AdviceText[kAdviceCount][kAdviceTextSize];

// Adds p to advice counter k, stopping at 254; a counter marked as a failure stays 255.
void AddAdvice(int k, int p);
// Marks advice k as the cause of a failure (255).
void MarkAdviceFailed(int k);
// A penalty of p points on score entry `entry` that also feeds advice k.
void Penalize(int entry, int k, int p);

// What the flight scene clears for a new lesson: the score entries, the check enables, and the
// target altitude of the altitude check (so a flight that ended mid-approach cannot fail the
// next lesson).
void ClearLessonChecks();
// The briefing's clearing of the advice counters before a lesson flight.
void ClearAdviceCounts();

