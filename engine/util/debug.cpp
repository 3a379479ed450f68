/*
 * Formats debug text into a 512-byte stack buffer and hands it to the platform output; DebugTrace
 * accepts its arguments and writes nothing.
 */
#include "engine/util/debug.h"

#include <cstdarg>
#include <cstdio>

#include "platform/sys/debug_output.h"

void DebugPrintf(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    plat::DebugOutput(buffer);
}

void DebugTrace(const char*, ...) {}

void DebugOutputString(const char* text) { plat::DebugOutput(text); }
