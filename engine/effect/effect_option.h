// The graphics-effect option of the game settings, as the effect manager reads it. The
// settings record lives in the game state; until it is wired here the option is kept by
// this accessor (off at start, as a fresh settings record has it).
#pragma once

int GetEffectsOption();
void SetEffectsOption(int on);
