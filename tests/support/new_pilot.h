// A new pilot as the new-pilot screens leave one, for tests that start past those screens.
#pragma once
#include <functional>

class CGameStat;

struct NewPilotSaved {
    bool pilotFile = false;  // the pilot's own file
    bool slots = false;      // the slots file, with the pilot in slot 0
};

// Makes g_GameStat a new pilot "TEST" in slot 0 who has passed lessons up to lastPassed (prepare
// may add to the record), saves it, and sets the game for a career flight. Says which files
// were written.
NewPilotSaved MakeNewTestPilot(int lastPassed = 0, const std::function<void(CGameStat&)>& prepare = nullptr);
