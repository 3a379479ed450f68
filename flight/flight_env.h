// The shared environment every flight model lives in: gravity, wind, the ground height
// under the aircraft, the standard atmosphere tables and the simulated-time clock.
#pragma once
#include "flight/flight_math.h"

// World axes: x north, y east, z up (metres).
extern double g_Gravity[3];        // (0, 0, -9.80665)
extern double g_WindVec[3];        // added to the ground velocity to get the air velocity
extern double g_GroundHeight;      // ground height under the aircraft (m)
extern double g_AtmosFactor[3];    // [0] temperature base, [1] pressure factor, [2] density factor
extern CCurve g_TempRatioCurve;    // ratios to sea level by altitude (m)
extern CCurve g_PressRatioCurve;
extern CCurve g_DensRatioCurve;
extern double g_SimTime;           // total simulated seconds

// Builds the three atmosphere tables and sets every global above to its start value.
// Runs once at program start; tests may call it again to restore the start state.
void InitFlightEnvironment();
