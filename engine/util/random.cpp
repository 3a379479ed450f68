/*
 * A shared 32-bit state, starting at 1, that each GameRand call advances by one linear
 * congruential step.
 */
#include "engine/util/random.h"

#include <atomic>

namespace {
std::atomic<uint32_t> g_seed{1};
}

void GameSrand(uint32_t seed) { g_seed.store(seed); }

int GameRand() {
    uint32_t s = g_seed.load() * 214013u + 2531011u;
    g_seed.store(s);
    return static_cast<int>((s >> 16) & 0x7FFFu);
}
