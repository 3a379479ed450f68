// The aircraft specification records: one per aircraft the game flies, compiled in.
#pragma once
#include <cstdint>

// Speeds in knots, angles in degrees, rates in degrees per second (as stored in the table;
// a flight model's copy holds the five angles in radians).
struct CPlaneSpec {
    char szName[256];
    // Contact points in body axes (x forward, y right, z up; metres): 0 nose tip, 1 left wing
    // tip, 2 right wing tip, 3 tail cone, 4 nose wheel, 5 left main, 6 right main, 7 fin top.
    double dContact[8][3];
    double dGearLength;
    double dGearDrop;
    int32_t iEngineType[4];     // 1 jet, 2 propeller; a 0 ends the list
    double dUnused1;
    double dPropTorque;
    double dAgility;
    double dAlphaStall;
    double dAlphaZero;
    double dAlphaMin;
    double dAlphaEnd;
    double dBetaMax;
    double dRollRateMax;
    double dRollRateMin;
    double dRollTau;
    double dPitchRateMax;
    double dPitchRateMin;
    double dPitchTau;
    double dYawRateMax;
    double dYawRateMin;
    double dYawTau;
    double dSteerGain;
    double dDihedral;
    double dStallSpeed;
    double dStallSpeedFlaps;
    double dMaxSpeed;
    double dMaxSpeedSpoiler;
    double dMaxSpeedGear;
    double dMaxSpeedFlaps;
    double dThrustWeight;
    double dThrustAngle;
    double dInducedDrag;
    double dStallDrag;
    double dPropDrag;
    double dInputSlot17;
    double dYawCoord;
};

constexpr int kPlaneSpecCount = 13;

// 0 "B747-400", 1 "B777-200", 2 "YS-11", 3 "SENECA", 4 "BONANZA", 5 "CESSNA172",
// 6 "SPECIAL-EDITION", 7..12 the EX records of 0..5.
extern const CPlaneSpec g_PlaneSpecTable[kPlaneSpecCount];

// Table index of the record an aircraft kind (the flight setting iPlaneType) flies;
// any kind outside 0..14 flies the special edition.
int GetPlaneSpecIndex(int iPlaneType);
// The record itself.
const CPlaneSpec* GetPlaneSpec(int iPlaneType);
