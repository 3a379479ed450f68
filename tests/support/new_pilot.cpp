/*
 * Rebuilds `g_GameStat` as a freshly initialised record for the pilot "TEST" in slot 0, lets
 * `prepare` edit it, and writes the pilot file and the slots file. It then sets the game fields
 * for a career flight.
 */
#include "tests/support/new_pilot.h"

#include <cstring>

#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"

NewPilotSaved MakeNewTestPilot(int lastPassed, const std::function<void(CGameStat&)>& prepare) {
    g_GameStat = CGameStat();
    g_GameStat.Init();
    g_GameStat.stCreated.wYear = 2026;
    g_GameStat.iPlayerSlot = 0;
    const char16_t name[] = u"TEST";
    // The copy includes the terminating null, five char16_t in all.
    std::memcpy(g_GameStat.wszPilotName, name, sizeof name);
    g_GameStat.iLastPassedLesson = lastPassed;
    if (prepare) prepare(g_GameStat);
    NewPilotSaved saved;
    saved.pilotFile = g_GameStat.SaveToSaveDir() == 1;
    // Every slot is emptied first, so the slots file holds only this pilot.
    for (int i = 0; i < CPlayerSave::kSlotCount; ++i) g_PlayerSave.ClearSlot(i);
    g_PlayerSave.StoreGameStat(g_GameStat, 0);
    saved.slots = g_PlayerSave.Write() == 1;
    g_GameEnv.iStartMode = 1;
    g_GameEnv.FlightStat.iPlayMode = 1;
    g_GameEnv.FlightStat.iFlightKind = 1;
    return saved;
}
