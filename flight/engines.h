// The flight model's engine block and its contact-point set.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records/plane_state.h"

class CFlightModel;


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
