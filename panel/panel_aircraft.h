// What the instruments read of the aircraft the player flies, at the moment they draw. The
// aircraft implements it and registers itself; the panel never sees the aircraft's own types,
// so the aircraft may own and feed its panel while the panel depends on nothing above it.
#pragma once
#include "engine/util/vec.h"

class CPlaneFlightModel;

class IPanelAircraft {
public:
    virtual int PanelPlaneType() const = 0;          // aircraft kind 0..14
    virtual int PanelFlapLever() const = 0;          // the control state's flap lever
    virtual float PanelSpoiler() const = 0;          // the control state's spoiler 0..1
    virtual int PanelEnginesRunning() const = 0;
    virtual int PanelEngineCut(int engine) const = 0;
    virtual int PanelEngineCutBits() const = 0;      // one bit for each engine cut
    virtual int PanelReverserState() const = 0;
    virtual float PanelReverse() const = 0;          // reverse thrust 0..1
    virtual const CPlaneFlightModel* PanelFlightModel() const = 0;  // may be null
    virtual CVec3 PanelPosition() const = 0;         // world axes (m)
    virtual CVec3 PanelForward() const = 0;          // nose direction

protected:
    ~IPanelAircraft() = default;
};

// The player's aircraft as the panel reads it, or null when there is none.
extern const IPanelAircraft* g_pPanelAircraft;
