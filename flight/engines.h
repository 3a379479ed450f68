// The flight model's engine block and its contact-point set.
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
    double Update(double dt, const CFlightModel* pModel);
};
static_assert(sizeof(CEngine) == 88, "engine record is 88 bytes");
static_assert(offsetof(CEngine, iType) == 0 && offsetof(CEngine, iFlags) == 4);
static_assert(offsetof(CEngine, dSpool) == 8 && offsetof(CEngine, dReserved0) == 16);
static_assert(offsetof(CEngine, dThrottle) == 24 && offsetof(CEngine, dThrust) == 32);
static_assert(offsetof(CEngine, iReserved) == 40 && offsetof(CEngine, dPressRatio) == 48);
static_assert(offsetof(CEngine, dAbsSpool) == 56 && offsetof(CEngine, dReserved1) == 64);

class CEngineSet {
public:
    static constexpr int kMaxEngines = 4;

    int m_iCount;
    CEngine m_Engine[kMaxEngines];
    CFlightModel* m_pOwner;

    CEngineSet();
    // Clears all four records and sets the count to 0.
    void Clear();
    // Appends a cleared record of the given type; 0 when four exist already, else 1.
    int Append(int type);
    // Updates the engines below the count and returns the mean thrust acceleration.
    double Update(double dt);
};

class CGearSet {
public:
    static constexpr int kPoints = 8;

    int m_iCount;
    double m_dPoints[kPoints][3];   // body axes, as loaded
    int m_iLowest;                  // index of the lowest rotated point
    double m_dLowest[3];            // that point in world axes relative to the position
    double m_dRotated[kPoints][3];  // all points in world axes, after the gear drop

    CGearSet();
    // Rotates the points with m (the wheels 4..6 lowered by drop first) and finds the lowest.
    void Update(const double m[3][3], double drop);
};
