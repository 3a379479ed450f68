// What the world drawing needs of the current aircraft, and nothing more. The aircraft does not
// have to exist: with no aircraft (or no exterior model) every use of it is skipped.
#pragma once
#include "engine/util/vec.h"
#include "platform/gfx/types.h"

class CObjPlane;
// The player's aircraft, or null. Defined here (weakly) until the aircraft's own module defines it.
extern CObjPlane* g_pMyPlane;

// Answers about the aircraft, filled in by the aircraft's module. Any of them may be null.
struct WorldAircraftHooks {
    // The aircraft's position in the world: 1, or 0 when it has none.
    int (*getPosition)(CObjPlane* plane, CVec3* out) = nullptr;
    // The world matrix of its exterior model: 1, or 0 when it has no exterior model.
    int (*getModelWorld)(CObjPlane* plane, gfx::Matrix* out) = nullptr;
    // Renders the aircraft into the effect manager's shadow texture (only with an exterior model).
    int (*drawShadowParts)(CObjPlane* plane) = nullptr;
};
extern WorldAircraftHooks g_WorldAircraft;

// The aircraft's position: 1 when there is an aircraft that can say where it is.
int WorldAircraftPosition(CVec3* out);
// The exterior model's world matrix: 1 when there is an aircraft with an exterior model.
int WorldAircraftModelWorld(gfx::Matrix* out);
// 1 when there is an aircraft with an exterior model: only such an aircraft casts a shadow.
int WorldAircraftHasModel();
