// The flight model the aircraft object owns.
#pragma once
#include "flight/flight_model.h"

class CPlaneFlightModel : public CFlightModel {
public:
    CPlaneFlightModel() {}
    ~CPlaneFlightModel() override {}
    // Drops the instrument link (without detaching), centres the controls, sets the wheel
    // brake, puts the model at (0, 0, -20) level and stops the wind.
    void ResetControls(CFlightModel* pModel) override;
    void DetachLink() override;
};
