#include "worlddraw/aircraft_link.h"

// Weak: the aircraft's module gives the real definition once it has one, and that one is used.
__attribute__((weak)) CObjPlane* g_pMyPlane = nullptr;
WorldAircraftHooks g_WorldAircraft;

int WorldAircraftPosition(CVec3* out) {
    if (g_pMyPlane == nullptr || g_WorldAircraft.getPosition == nullptr) return 0;
    return g_WorldAircraft.getPosition(g_pMyPlane, out);
}

int WorldAircraftModelWorld(gfx::Matrix* out) {
    if (g_pMyPlane == nullptr || g_WorldAircraft.getModelWorld == nullptr) return 0;
    return g_WorldAircraft.getModelWorld(g_pMyPlane, out);
}

int WorldAircraftHasModel() {
    gfx::Matrix unused;
    return WorldAircraftModelWorld(&unused);
}
