// A pilot file whose 99 pilot numbers are all taken, written through the pilot store itself
// into the save folder of the program folder the test set.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "state/game_stat.h"
#include "state/player_save.h"

inline void WriteFullPilotFile() {
    auto save = std::make_unique<CPlayerSave>();
    auto record = std::make_unique<CGameStat>();
    for (int n = 1; n <= 99; ++n) {
        record->Init();
        record->stCreated = {2026, 4, 3, 1, 9, 0, 0, 0};
        record->iPlayerSlot = n;
        record->wszPilotName[0] = u'A';
        ASSERT_EQ(save->StoreGameStat(*record, n), 1);
    }
    ASSERT_EQ(save->Write(), 1);
}
