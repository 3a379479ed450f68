// Helpers shared by the flight model tests.
#pragma once
#include <cmath>
#include <cstring>

#include "flight/flight_env.h"
#include "flight/flight_model.h"
#include "flight/instruments.h"
#include "flight/plane_flight_model.h"
#include "flight/plane_spec.h"
#include "platform/sys/math_constants.h"

constexpr double kDt = 1.0 / 120.0;
constexpr double kPiD = plat::kPi;
constexpr double kDeg = kPiD / 180.0;

// A model of one aircraft kind resting on flat ground at height 0, as the aircraft object
// sets one up: Init, the kind's record, then the controls of the test.
struct TestFlight {
    CPlaneFlightModel model;
    RAF_Instruments instruments;

    explicit TestFlight(int kind, bool attach = true) {
        InitFlightEnvironment();
        model.Init();
        model.LoadSpec(GetPlaneSpec(kind));
        if (attach) model.AttachInstruments(&instruments);
        // Below the ground: the first step's ground test sets the wheels on it.
        Place(0.0, 0.0, -10.0);
    }

    void Controls(double throttle, double elevator, double gear, double brake, double parking) {
        for (int i = 0; i < model.m_Engines.m_iCount; ++i) {
            model.SetInput(INPUT_ENGINE_RUN, 1.0, i);
            model.SetInput(INPUT_THROTTLE, throttle, i);
        }
        model.SetInput(INPUT_ELEVATOR, elevator, 0);
        model.SetInput(INPUT_GEAR, gear, 0);
        model.SetInput(INPUT_BRAKE, brake, 0);
        model.SetInput(INPUT_PARKING_BRAKE, parking, 0);
    }

    // Places the model at a position (whole and fractional parts kept consistent).
    void Place(double x, double y, double z) {
        const double p[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            model.m_dPos[i] = p[i];
            model.m_dPosInt[i] = std::trunc(p[i]);
            model.m_dPosFrac[i] = p[i] - model.m_dPosInt[i];
        }
    }

    void Run(double seconds) {
        const int steps = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < steps; ++i) model.Step(kDt);
    }

    bool Finite() const {
        const CFlightModel& m = model;
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(m.m_dPos[i]) || !std::isfinite(m.m_dAtt[i]) || !std::isfinite(m.m_dVel[i]) ||
                !std::isfinite(m.m_dAcc[i]) || !std::isfinite(m.m_dRate[i]) || !std::isfinite(m.m_dRateAcc[i]))
                return false;
        }
        return std::isfinite(m.m_dTAS) && std::isfinite(m.m_dEAS) && std::isfinite(m.m_dAlpha) &&
               std::isfinite(m.m_dBeta) && std::isfinite(m.m_dMach);
    }
};
