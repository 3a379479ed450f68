// Debug log. DebugPrintf writes (formatted into 512 bytes, longer text cut to 511
// characters); DebugTrace is where trace lines go to be dropped.
#pragma once

void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes text as it stands, unformatted.
void DebugOutputString(const char* text);
