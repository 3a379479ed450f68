// The game's own random numbers: a linear congruential generator with a 15-bit range
// (0..32767), the same sequence on every machine.
#pragma once
#include <cstdint>

constexpr int GAME_RAND_MAX = 0x7FFF;

void GameSrand(uint32_t seed);
int GameRand();
