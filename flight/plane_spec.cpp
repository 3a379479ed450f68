/*
 * Builds the compile-time table of aircraft specifications. Make assembles each record from a
 * name, an airframe block (contact points, gear, engine types) and a handling block. This lets
 * several names share one airframe, and the EX records pair each airframe with the special-edition
 * handling. GetPlaneSpecIndex maps an aircraft kind to a record index, and GetPlaneSpec returns a
 * pointer into the table. Callers therefore get the stored degrees and knots, not a flight model's
 * radians.
 */
#include "flight/plane_spec.h"

namespace {

// The handling block (dUnused1 .. dYawCoord) of one record.
struct Handling {
    // Field order must match the positional initialisers of the h tables below; inserting a field
    // shifts every value after it.
    double dUnused1, dPropTorque, dAgility;
    double dAlphaStall, dAlphaZero, dAlphaMin, dAlphaEnd, dBetaMax;
    double dRollRateMax, dRollRateMin, dRollTau;
    double dPitchRateMax, dPitchRateMin, dPitchTau;
    double dYawRateMax, dYawRateMin, dYawTau;
    double dSteerGain, dDihedral;
    double dStallSpeed, dStallSpeedFlaps;
    double dMaxSpeed, dMaxSpeedSpoiler, dMaxSpeedGear, dMaxSpeedFlaps;
    double dThrustWeight, dThrustAngle, dInducedDrag, dStallDrag, dPropDrag;
    double dInputSlot17, dYawCoord;
};

// The airframe block (dContact .. iEngineType) of one record.
struct Airframe {
    // Eight x, y, z points in body axes, in the order the CPlaneSpec comment gives.
    double dContact[8][3];
    double dGear;
    int32_t iEngineType[4];
};

// constexpr so the constinit table can be built at compile time; any field not copied stays zero
// from the value-initialised s{}.
constexpr CPlaneSpec Make(const char* name, const Airframe& a, const Handling& h) {
    CPlaneSpec s{};
    // At most 255 characters are copied, so byte 255 keeps the zero from s{} and the name is
    // always terminated.
    for (int i = 0; i < 255 && name[i] != '\0'; ++i) s.szName[i] = name[i];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 3; ++j) s.dContact[i][j] = a.dContact[i][j];
    // The single gear value fills both dGearLength and dGearDrop.
    s.dGearLength = a.dGear;
    s.dGearDrop = a.dGear;
    for (int i = 0; i < 4; ++i) s.iEngineType[i] = a.iEngineType[i];
    s.dUnused1 = h.dUnused1;
    s.dPropTorque = h.dPropTorque;
    s.dAgility = h.dAgility;
    s.dAlphaStall = h.dAlphaStall;
    s.dAlphaZero = h.dAlphaZero;
    s.dAlphaMin = h.dAlphaMin;
    s.dAlphaEnd = h.dAlphaEnd;
    s.dBetaMax = h.dBetaMax;
    s.dRollRateMax = h.dRollRateMax;
    s.dRollRateMin = h.dRollRateMin;
    s.dRollTau = h.dRollTau;
    s.dPitchRateMax = h.dPitchRateMax;
    s.dPitchRateMin = h.dPitchRateMin;
    s.dPitchTau = h.dPitchTau;
    s.dYawRateMax = h.dYawRateMax;
    s.dYawRateMin = h.dYawRateMin;
    s.dYawTau = h.dYawTau;
    s.dSteerGain = h.dSteerGain;
    s.dDihedral = h.dDihedral;
    s.dStallSpeed = h.dStallSpeed;
    s.dStallSpeedFlaps = h.dStallSpeedFlaps;
    s.dMaxSpeed = h.dMaxSpeed;
    s.dMaxSpeedSpoiler = h.dMaxSpeedSpoiler;
    s.dMaxSpeedGear = h.dMaxSpeedGear;
    s.dMaxSpeedFlaps = h.dMaxSpeedFlaps;
    s.dThrustWeight = h.dThrustWeight;
    s.dThrustAngle = h.dThrustAngle;
    s.dInducedDrag = h.dInducedDrag;
    s.dStallDrag = h.dStallDrag;
    s.dPropDrag = h.dPropDrag;
    s.dInputSlot17 = h.dInputSlot17;
    s.dYawCoord = h.dYawCoord;
    return s;
}

// Engine types are 1 jet and 2 propeller, and a 0 ends the list, so this airframe has four jets
// while kB777 has two.
constexpr Airframe kB747 = {
    {{30.5, 0, 0.5}, {-8.8, -31.5, 1.7}, {-8.8, 31.5, 1.7}, {-31, 0, -1},
     {24.4, 0, -2.8}, {-0.25, -5.6, -2.8}, {-0.25, 5.6, -2.8}, {-28.2, 0, 12.8}},
    2.5, {1, 1, 1, 1}};
constexpr Airframe kB777 = {
    {{30.5, 0, 0.5}, {-8.8, -31.5, 1.7}, {-8.8, 31.5, 1.7}, {-29.6, 0, -1},
     {24.4, 0, -3.3}, {-0.25, -5.7, -3.3}, {-0.25, 5.7, -3.3}, {-28.2, 0, 12.8}},
    2.5, {1, 1, 0, 0}};
constexpr Airframe kYS11 = {
    {{10, 0, 0}, {0, -15, 0.7}, {0, 15, 0.7}, {-10.8, 0, -1},
     {8, 0, -1.8}, {-0.3, -4.3, -1.8}, {-0.3, 4.3, -1.8}, {-10.8, 0, 1.7}},
    0.8, {2, 2, 0, 0}};
constexpr Airframe kSeneca = {
    {{3, 0, 0}, {0, -5.5, 0.5}, {0, 5.5, 0.5}, {-4.2, 0, 0},
     {2, 0, -0.8}, {-1.5, -1.6, -0.8}, {-1.5, 1.6, -0.8}, {-5.2, 0, 1.7}},
    0.3, {2, 2, 0, 0}};
constexpr Airframe kBonanza = {
    {{3, 0, 0}, {0, -5.5, 0.5}, {0, 5.5, 0.5}, {-4.2, 0, 0},
     {2, 0, -0.6}, {-0.5, -1.5, -0.6}, {-0.5, 1.5, -0.6}, {-5.2, 0, 1.7}},
    0.45, {2, 0, 0, 0}};
constexpr Airframe kCessna = {
    {{3, 0, 0}, {0, -5.5, 1.7}, {0, 5.5, 1.7}, {-5.2, 0, 0},
     {2, 0, -1}, {-1.5, -1.3, -1}, {-1.5, 1.3, -1}, {-5.2, 0, 1.7}},
    0.65, {2, 0, 0, 0}};
constexpr Airframe kSpecial = {
    {{3, 0, 0}, {0, -5.5, 1.7}, {0, 5.5, 1.7}, {-5.2, 0, 0},
     {2, 0, -1}, {-1.5, -0.9, -1}, {-1.5, 0.9, -1}, {-5.2, 0, 1.7}},
    0.5, {2, 0, 0, 0}};

// Values follow Handling's field order: here dAlphaStall is 14, dStallSpeed 115 knots and
// dMaxSpeed 532 knots.
constexpr Handling hB747 = {0, 0, 0, 14, -3.5, -12, 20, 30, 25, -25, 0.4, 50, -22, 0.2, 8, -8, 0.1,
                            1, 0.1, 115, 95, 532, 350, 500, 350, 0.33, 2.5, 2.5, 0.3, 0.1, 1, 1};
constexpr Handling hB777 = {0, 0, 0, 14, -3.5, -12, 20, 30, 28, -28, 0.3, 50, -22, 0.2, 8, -8, 0.1,
                            1, 0.1, 115, 95, 532, 350, 500, 350, 0.33, 2.5, 2.3, 0.3, 0.1, 1, 1};
constexpr Handling hYS11 = {0, 0, 0, 12, -3.5, -12, 20, 30, 35, -35, 0.2, 45, -15, 0.2, 8, -8, 0.1,
                            1, 0.5, 96, 65, 298, 298, 280, 260, 0.34, 0, 1.3, 0.1, 0.3, 0.5, 0.8};
constexpr Handling hSeneca = {0, 0, 0, 14, -3, -12, 20, 30, 40, -40, 0.17, 45, -20, 0.2, 15, -15, 0.15,
                              1, 1, 65, 50, 170, 170, 160, 160, 0.42, 0, 0.5, 0.2, 0.1, 0.5, 0.8};
constexpr Handling hBonanza = {0, 0.4, 0, 14, -3, -12, 25, 30, 40, -40, 0.15, 50, -20, 0.2, 15, -15, 0.15,
                               1, 1, 65, 53, 180, 180, 170, 170, 0.4, 0, 0.5, 0.2, 0.2, 0.5, 0.8};
constexpr Handling hCessna = {0, 0.1, 0, 12, -4, -12, 20, 45, 60, -60, 0.12, 45, -15, 0.2, 15, -15, 0.15,
                              1, 1, 51, 47, 130, 130, 130, 120, 0.39, 0, 0.5, 0.2, 0.2, 0.5, 0.8};
// Shared by the special edition and all six EX records; its roll-rate limits are ±350 against ±25
// for the B747.
constexpr Handling hSpecial = {0, 0, 1, 24, -2, -15, 35, 30, 350, -350, 0.1, 75, -50, 0.35, 60, -60, 0.1,
                               0.5, 1, 50, 40, 280, 280, 280, 280, 1.25, 0, 2, 0.8, 0, 0, 0.2};

}  // namespace

constinit const CPlaneSpec g_PlaneSpecTable[kPlaneSpecCount] = {
    Make("B747-400", kB747, hB747),
    Make("B777-200", kB777, hB777),
    Make("YS-11", kYS11, hYS11),
    Make("SENECA", kSeneca, hSeneca),
    Make("BONANZA", kBonanza, hBonanza),
    Make("CESSNA172", kCessna, hCessna),
    Make("SPECIAL-EDITION", kSpecial, hSpecial),
    Make("B747-400EX", kB747, hSpecial),
    Make("B777-200EX", kB777, hSpecial),
    Make("YS-11EX", kYS11, hSpecial),
    Make("SENECAEX", kSeneca, hSpecial),
    Make("BONANZAEX", kBonanza, hSpecial),
    Make("CESSNA172EX", kCessna, hSpecial),
};

int GetPlaneSpecIndex(int iPlaneType) {
    // Indexed by aircraft kind; kinds 4, 12 and 13 all fly the YS-11 record, and 2 and 14 the
    // B747-400, so kinds can share a record.
    static constexpr int kKindToRecord[15] = {
        4,   // 0 BONANZA
        3,   // 1 SENECA
        0,   // 2 B747-400
        5,   // 3 CESSNA172
        2,   // 4 YS-11
        1,   // 5 B777-200
        11,  // 6 BONANZAEX
        10,  // 7 SENECAEX
        7,   // 8 B747-400EX
        12,  // 9 CESSNA172EX
        9,   // 10 YS-11EX
        8,   // 11 B777-200EX
        2,   // 12 YS-11
        2,   // 13 YS-11
        0,   // 14 B747-400
    };
    // The range check guards kKindToRecord's 15 entries, and every entry is below kPlaneSpecCount,
    // so GetPlaneSpec always points inside the table.
    if (iPlaneType < 0 || iPlaneType > 14) return 6;
    return kKindToRecord[iPlaneType];
}

const CPlaneSpec* GetPlaneSpec(int iPlaneType) { return &g_PlaneSpecTable[GetPlaneSpecIndex(iPlaneType)]; }
