/*
 * Holds the graphics-effect option in one file-local integer, starting at 0.
 */
#include "engine/effect/effect_option.h"

namespace {
int g_bEffectsOption = 0;
}

int GetEffectsOption() { return g_bEffectsOption; }
void SetEffectsOption(int on) { g_bEffectsOption = on; }
