/*
 * Holds the environment that every flight model shares and fills it with its start values:
 * standard gravity, no wind, ground at height 0, unit atmosphere factors, a zeroed clock and three
 * altitude-to-ratio tables. A file-scope object runs the initialiser during static initialisation.
 */
#include "flight/flight_env.h"

double g_Gravity[3] = {0.0, 0.0, -9.80665};
double g_WindVec[3] = {0.0, 0.0, 0.0};
double g_GroundHeight = 0.0;
double g_AtmosFactor[3] = {1.0, 1.0, 1.0};
CCurve g_TempRatioCurve;
CCurve g_PressRatioCurve;
CCurve g_DensRatioCurve;
double g_SimTime = 0.0;

void InitFlightEnvironment() {
    g_Gravity[0] = 0.0;
    g_Gravity[1] = 0.0;
    g_Gravity[2] = -9.80665;
    for (int i = 0; i < 3; ++i) {
        g_WindVec[i] = 0.0;
        g_AtmosFactor[i] = 1.0;
    }
    g_GroundHeight = 0.0;
    g_SimTime = 0.0;

    // Each curve is replaced by an empty one before the inserts. Calling this again therefore
    // rebuilds the tables instead of adding duplicate keys toward the 256-entry capacity.
    g_TempRatioCurve = CCurve();
    g_TempRatioCurve.Insert(0.0, 1.0);
    g_TempRatioCurve.Insert(11000.0, 0.75187);
    g_TempRatioCurve.Insert(33000.0, 0.75186);

    static const double kPress[][2] = {
        {0.0, 1.0},          {1000.0, 0.886992},  {2000.0, 0.784555}, {3000.0, 0.691916},
        {4000.0, 0.60834},   {5000.0, 0.533133},  {10000.0, 0.260905}, {11000.0, 0.22336},
        {15000.0, 0.11887},  {20000.0, 0.054033}, {33000.0, 0.000001},
    };
    static const double kDens[][2] = {
        {0.0, 1.0},          {1000.0, 0.90746},   {2000.0, 0.82162},  {3000.0, 0.74214},
        {4000.0, 0.66867},   {5000.0, 0.60091},   {10000.0, 0.3369},  {11000.0, 0.29707},
        {15000.0, 0.1581},   {20000.0, 0.07186},  {33000.0, 0.00001},
    };
    g_PressRatioCurve = CCurve();
    for (const auto& p : kPress) g_PressRatioCurve.Insert(p[0], p[1]);
    g_DensRatioCurve = CCurve();
    for (const auto& p : kDens) g_DensRatioCurve.Insert(p[0], p[1]);
}

namespace {
// The tables are ready before anything else in the program runs.
struct FlightEnvironmentSetup {
    FlightEnvironmentSetup() { InitFlightEnvironment(); }
} s_FlightEnvironmentSetup;
}  // namespace
