// The instrument and monitor set attached to a flight model: cockpit units (knots, feet,
// degrees), the call-out event queue and the attitude and altitude hold.
#pragma once
#include <memory>
#include <vector>

class CFlightModel;
class CFlightInstruments;

constexpr double kMpsToKnots = 1.944012441679627;
constexpr double kMetresToFeet = 3.2809044797469764;

class CFlightMonitor {
public:
    explicit CFlightMonitor(CFlightInstruments* pOwner) : m_pOwner(pOwner), m_iId(0) {}
    virtual ~CFlightMonitor() {}
    // Takes the next number of the monitors' serial counter as the id.
    virtual void AssignId();
    virtual void Reserved() {}
    virtual void OnUpdate(double dt) = 0;

    CFlightInstruments* m_pOwner;
    int m_iId;

protected:
    CFlightModel* Model() const;
};

class CSpeedMonitor : public CFlightMonitor {
public:
    explicit CSpeedMonitor(CFlightInstruments* pOwner) : CFlightMonitor(pOwner) {}
    void OnUpdate(double dt) override;

    double m_dTAS = 0.0;           // knots
    double m_dGroundSpeed = 0.0;   // knots
    double m_dIAS = 0.0;           // knots, from the model's equivalent airspeed
    double m_dMach = 0.0;
};

class CAltitudeMonitor : public CFlightMonitor {
public:
    explicit CAltitudeMonitor(CFlightInstruments* pOwner) : CFlightMonitor(pOwner) {}
    void OnUpdate(double dt) override;
    // Height of the reference point above the ground (ft), as of the last update.
    double GetHeightAGL() const;
    // Vertical speed in ft/min, read live from the model; 0 while on the ground.
    double GetVerticalSpeedFpm() const;

    double m_dAltitude = 0.0;      // feet
};

class CHeadingMonitor : public CFlightMonitor {
public:
    explicit CHeadingMonitor(CFlightInstruments* pOwner) : CFlightMonitor(pOwner) {}
    void OnUpdate(double dt) override;

    double m_dHeading = 0.0;       // degrees
    double m_dHeadingOffset = 0.0; // radians
};

struct CalloutEvent {
    int iCode;
    int iState;   // 1 on, 2 off, 0 one-shot
};

// Call-out codes.
enum {
    CALLOUT_STALL = 1,
    CALLOUT_GEAR_1000 = 2,
    CALLOUT_GEAR_500 = 4,
    CALLOUT_FLAPS = 8,
    CALLOUT_GEAR_UP_LANDING = 3001,
};

class CCalloutMonitor : public CFlightMonitor {
public:
    static constexpr int kMaxEvents = 1024;
    enum { FLAG_STALL = 1, FLAG_GEAR_1000 = 2, FLAG_GEAR_500 = 4, FLAG_FLAPS = 8 };

    explicit CCalloutMonitor(CFlightInstruments* pOwner) : CFlightMonitor(pOwner) {}
    void OnUpdate(double dt) override;
    // Appends an event; -1 (and nothing stored) when the queue is full, else 0.
    int PushEvent(int code, int state);

    int m_iCount = 0;
    CalloutEvent m_Events[kMaxEvents] = {};
    int m_iFlags = 0;
    double m_dPrevHeight = 0.0;    // feet
    double m_dPrevIAS = 0.0;       // knots
};

class CTargetMonitor : public CFlightMonitor {
public:
    static constexpr int kEntries = 255;
    explicit CTargetMonitor(CFlightInstruments* pOwner);
    void OnUpdate(double) override {}
    void Init();

    int m_iMode = 0;
    int m_iFlags = 0;
    std::vector<std::unique_ptr<CFlightMonitor>> m_Lists[4];
    int m_iValues[kEntries] = {};
    double m_dTargets[kEntries][3] = {};
};

class CLimitMonitor : public CFlightMonitor {
public:
    enum { FLAG_ARMED = 0x01, FLAG_HOLD = 0x10 };

    explicit CLimitMonitor(CFlightInstruments* pOwner) : CFlightMonitor(pOwner) {}
    void OnUpdate(double) override {}
    // Parks the aircraft on the attitude and altitude hold with the given throttle.
    void Freeze(double throttle);
    void CheckLimits();

    int m_iFlags = 0;
    double m_dBankLimit = 1.1693705988362006;
    double m_dPitchUpLimit = 0.5235987755982988;
    double m_dPitchDownLimit = -0.3490658503988659;
    double m_dHeldAltitude = 0.0;  // feet
    double m_dHeldAux = 0.0;
    double m_dHeldThrottle = 0.6;
};

class CFlightInstruments {
public:
    CFlightInstruments();
    virtual ~CFlightInstruments();

    // Links the model and runs one update with dt 0; returns this set, or null for a null model.
    CFlightInstruments* Attach(CFlightModel* pModel);
    // Returns the link and clears it.
    CFlightModel* Detach();
    void Update(double dt);

    CSpeedMonitor m_SpeedMon;
    CAltitudeMonitor m_AltMon;
    CHeadingMonitor m_HeadingMon;
    CCalloutMonitor m_CalloutMon;
    CTargetMonitor m_TargetMon;
    CLimitMonitor m_LimitMon;
    CFlightModel* m_pModel;

private:
    CFlightInstruments(const CFlightInstruments&) = delete;
    CFlightInstruments& operator=(const CFlightInstruments&) = delete;
};

class RAF_Instruments : public CFlightInstruments {
public:
    RAF_Instruments() {}
    ~RAF_Instruments() override {}
};
