// The bands that close over the top and bottom of the screen while a lesson holds the aircraft
// for the instructor, with a label once they are closed.
#pragma once
#include "engine/obj/popup.h"

class CgmSprite;
class CSpriteItem;

class CFlightPanel : public CPopup {
public:
    CFlightPanel();
    ~CFlightPanel() override;
    CFlightPanel(const CFlightPanel&) = delete;
    CFlightPanel& operator=(const CFlightPanel&) = delete;

    // The band sizes of the aircraft type (jets have the taller bottom band); all 0 above 14.
    void SetAircraftKind(int type);
    int Create() override;
    // One step of closing (show 1) or opening (show 0). 1.
    int Slide(int show);
    int Draw() override;

    int iPlaneType = 0;
    int bShown = 0;
    float fTopH = 0.0f;
    float fBottomH = 0.0f;
    float fBottomY = 0.0f;
    float fCurTopH = 0.0f;
    float fCurBottomH = 0.0f;
    float fCurBottomY = 0.0f;
    int iCount = 0;
    CgmSprite* pTopBand = nullptr;
    CgmSprite* pBottomBand = nullptr;
    CSpriteItem* pLabel = nullptr;

private:
    void Place();
    void ShowBands(int on);
};
