// The packed state of a flight model (536 bytes) and its geographic position (56 bytes),
// as stored in start states, replay key frames and replay files.
#pragma once
#include <cstddef>
#include <cstdint>

class CFlightModel;

constexpr int kEngineJet = 1;
constexpr int kEnginePropeller = 2;

// One engine. Its 88-byte layout is also the engine record of the packed aircraft state.
struct CEngine {
    int32_t iType;          // 1 jet; any other value a propeller
    int32_t iFlags;         // bit 0: running
    double dSpool;          // N: 0..1 for a jet, -1..1 for a propeller
    double dReserved0;
    double dThrottle;       // the model's effective throttle of this engine, last step
    double dThrust;         // thrust acceleration of the last step (m/s^2)
    int32_t iReserved;
    int32_t iPad;
    double dPressRatio;     // jets: pressure-ratio gauge, 0.97 + 0.54 N while running
    double dAbsSpool;       // jets: |N|
    double dReserved1[3];

    static constexpr int kRunning = 1;

    // Clears every field and sets the type.
    void Reset(int type);
    // Updates the engine for one step and returns its thrust acceleration; 0 without a model.
    // The step belongs to the flight model (flight/engines.cpp); the record only declares it.
    double Update(double dt, const CFlightModel* pModel);
};
static_assert(sizeof(CEngine) == 88, "engine record is 88 bytes");
static_assert(offsetof(CEngine, iType) == 0 && offsetof(CEngine, iFlags) == 4);
static_assert(offsetof(CEngine, dSpool) == 8 && offsetof(CEngine, dReserved0) == 16);
static_assert(offsetof(CEngine, dThrottle) == 24 && offsetof(CEngine, dThrust) == 32);
static_assert(offsetof(CEngine, iReserved) == 40 && offsetof(CEngine, dPressRatio) == 48);
static_assert(offsetof(CEngine, dAbsSpool) == 56 && offsetof(CEngine, dReserved1) == 64);

// World x north and y east of the reference point 35 N, 135 E.
struct CGeoPos {
    static constexpr size_t kSize = 56;

    double dLongitude = 0.0;    // radians
    double dLatitude = 0.0;     // radians
    double dAltitude = 0.0;     // world z (m)
    double dLonSeconds = 0.0;   // rest of the east offset after whole minutes
    int32_t iLonMinutes = 0;    // 8100 + whole minutes of the east offset
    int32_t iPad0 = 0;
    double dLatSeconds = 0.0;
    int32_t iLatMinutes = 0;    // 2100 + whole minutes of the north offset
    int32_t iPad1 = 0;

    // Little-endian, field by field; padding written as 0.
    void Serialize(uint8_t* pOut) const;
    // Reads kSize bytes; no checks (the state record checks what it holds).
    void Deserialize(const uint8_t* pIn);
};
static_assert(sizeof(CGeoPos) == 56, "geographic position is 56 bytes");
static_assert(offsetof(CGeoPos, dLongitude) == 0 && offsetof(CGeoPos, dLatitude) == 8);
static_assert(offsetof(CGeoPos, dAltitude) == 16 && offsetof(CGeoPos, dLonSeconds) == 24);
static_assert(offsetof(CGeoPos, iLonMinutes) == 32 && offsetof(CGeoPos, dLatSeconds) == 40);
static_assert(offsetof(CGeoPos, iLatMinutes) == 48);

struct CPlaneState {
    static constexpr size_t kSize = 536;
    static constexpr size_t kEngineOffset = 184;
    static constexpr size_t kEngineSize = 88;

    CGeoPos Pos;
    double dAtt[3] = {};        // yaw, pitch, bank (rad)
    double dVel[3] = {};        // world velocity (m/s)
    double dAcc[3] = {};        // world acceleration of the last step, gravity included
    double dRate[3] = {};       // body rates p, q, r (rad/s)
    double dRateAcc[3] = {};    // angular accelerations (rad/s^2)
    int32_t iEngineCount = 0;   // engine records that follow and are valid
    int32_t iPad = 0;
    CEngine Engines[4] = {};

    // Little-endian, field by field; padding written as 0.
    void Serialize(uint8_t* pOut) const;
    // Reads a record from outside the program. Refuses (returns 0, logs, leaves this record
    // unchanged) a short buffer, non-finite values and values no flight can reach; clamps the
    // engine count to 0..4. Returns 1 on success.
    int Deserialize(const uint8_t* pIn, size_t size);
};
static_assert(sizeof(CPlaneState) == 536, "aircraft state is 536 bytes");
static_assert(offsetof(CPlaneState, Pos) == 0 && offsetof(CPlaneState, dAtt) == 56);
static_assert(offsetof(CPlaneState, dVel) == 80 && offsetof(CPlaneState, dAcc) == 104);
static_assert(offsetof(CPlaneState, dRate) == 128 && offsetof(CPlaneState, dRateAcc) == 152);
static_assert(offsetof(CPlaneState, iEngineCount) == 176 && offsetof(CPlaneState, Engines) == 184);

// Radius of the parallel at 35 N (m).
extern double g_LonRadius;

void XYZToGeo(const double pos[3], CGeoPos* pOut);
void GeoToXYZ(const CGeoPos* pGeo, double pos[3]);
