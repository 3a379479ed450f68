// The application timer the game tick reads.
#pragma once

enum AppTimerCommand {
    TIMER_RESET = 0,
    TIMER_START = 1,
    TIMER_STOP = 2,
    TIMER_ADVANCE = 3,
    TIMER_GETABSOLUTETIME = 4,
    TIMER_GETAPPTIME = 5,
    TIMER_GETELAPSEDTIME = 6,
};

// Returns seconds for the query commands, 0 for the commands that only change state and
// -1 for an unknown command.
float AppTimer(int command);

// Forgets every earlier start and stop (a new application starts from a clean timer).
void AppTimerInit();
