// The world behind the menu and career screens: the flight's world objects without an aircraft,
// and a camera circling slowly over the airfield. A screen makes it as an ordinary object and
// ends it through g_FlightEnd.bEndRequest.
#pragma once
#include "engine/obj/obj.h"

class CObjMyShip2;

class CObjSceneFlight2 : public CObjDyn {
public:
    static constexpr int kMaxChildren = 256;

    // pParam: a CFlightStartRec made with new (deleted here), or null: camera path 1.
    explicit CObjSceneFlight2(void* pParam = nullptr);
    ~CObjSceneFlight2() override;
    CObjSceneFlight2(const CObjSceneFlight2&) = delete;
    CObjSceneFlight2& operator=(const CObjSceneFlight2&) = delete;

    int Create() override;
    int UpdateProc() override;
    int AddRender() override;
    int Render() override;
    int InitSprites();

    int m_iState = 0;
    int m_iWait = 0;
    int m_iVariant = 1;
    int m_iPlayMode = 1;
    int m_iReturnScene = 0;
    CObjMyShip2* m_pMyShip2 = nullptr;
    int m_ChildSeq[kMaxChildren] = {};
    int m_iChildCount = 0;
    int m_bProjDone = 0;

private:
    // Registers an object of the flight; one that cannot be registered is deleted (0).
    int AddChild(CObj* obj);
    void EndNow();
    // The panel texture is shared with a flight: given back only when this backdrop loaded it.
    int m_bOwnsPanelTexture = 0;
};

// The camera of the backdrop: it circles the target of its path.
class CObjMyShip2 : public CObjDyn {
public:
    static constexpr int kRecordSize = 60;

    // pParam: a block of kRecordSize bytes made with new uint8_t[] (freed here), whose first int
    // is the camera path; null: path 0 (the camera is not moved).
    explicit CObjMyShip2(void* pParam = nullptr);
    ~CObjMyShip2() override;
    CObjMyShip2(const CObjMyShip2&) = delete;
    CObjMyShip2& operator=(const CObjMyShip2&) = delete;

    int Create() override;
    int UpdateProc() override;
    int AddRender() override;

    int m_iVariant = 0;
};

// The circling angle of each camera path, in degrees; kept from one backdrop to the next.
float BackgroundCameraAngle(int variant);

// Registers the backdrop (953) with the object factory.
void RegisterBackgroundFlight();
