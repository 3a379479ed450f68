// Airfield lights: point lists in the ground-tile models, named by a light tag (characters
// 0-3), a kind (4-7) and two two-digit numbers (8-9, 10-11).
#pragma once
#include "platform/gfx/types.h"

// The tag's number 0..17 ("[01]" .. "[09]", "[00]", "[11]" .. "[18]"), or -1 for a name that
// does not begin with a light tag.
int LightTagNumber(const char* name);
// The texture of a tag number, or null outside 0..17.
const char* LightTagTexture(int tagNumber);
// Two decimal digits as a number; a character that is not a digit counts as 0.
int LightDigits(const char* twoChars);

struct LightLook {
    float fSize = 0.0f;           // sprite size; not drawn when 0 or less
    float fIntensity = 0.0f;      // 0..1
    const char* szTexture = nullptr;
};

// How a light surface of that name looks this step: V is the view matrix, waveFrame the world
// clock, night the time of day being night. The name is read within its 16 characters.
LightLook ComputeLightLook(const char* name, const gfx::Matrix& view, int waveFrame, bool night);
