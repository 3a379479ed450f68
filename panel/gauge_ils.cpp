/*
 * Draws the ILS deviation indicator from the panel aircraft's position each frame. The localizer
 * deviation comes from the course angle to the nearest ILS runway, and the glide-slope deviation
 * from the glide path error of the nearest approach runway; both are scaled and clamped to -1..1.
 * Create must run before Render. Render places and draws either the square instrument's bars or
 * the glass panel's two pointers, and skips its draw on any missing sprite or non-finite input.
 */
#include "panel/gauge_ils.h"

#include <algorithm>
#include <cmath>

#include "panel/panel_aircraft.h"
#include "panel/panel_sprite.h"
#include "world/runway.h"

int CGaugeILS::Create() {
    m_pBack = NewPanelSprite(m_iX, m_iY, 78, 78, 1, 125, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pLocBar = NewPanelSprite(m_iX, m_iY + 9, 3, 60, 184, 328, 186, 338, 255, 255, 255, 0);
    m_pGsBar = NewPanelSprite(m_iX + 8, m_iY, 59, 3, 185, 321, 194, 323, 255, 255, 255, 0);
    if (m_iPanelKind == 1) {
        m_pLocPointer = NewPanelSprite(153, 390, 13, 18, 404, 143, 416, 160, 255, 255, 255, PANEL_BLEND);
        m_pGsPointer = NewPanelSprite(133, 274, 18, 13, 401, 128, 418, 140, 255, 255, 255, PANEL_BLEND);
    }
    return 1;
}

void CGaugeILS::Release() {
    DeleteAndNull(m_pBack);
    DeleteAndNull(m_pLocBar);
    DeleteAndNull(m_pGsBar);
    DeleteAndNull(m_pLocPointer);
    DeleteAndNull(m_pGsPointer);
}

int CGaugeILS::Render(int compact) {
    if (g_pPanelAircraft == nullptr) return 1;
    CVec3 P = g_pPanelAircraft->PanelPosition();
    if (!std::isfinite(P.x) || !std::isfinite(P.y) || !std::isfinite(P.z)) return 1;
    const int loc = FindNearestIlsRunway(&P);
    const int gs = FindNearestApproachRunway(&P);
    if (loc == -1 || IsInIlsCoverage(static_cast<unsigned>(loc), &P) == 0) return 1;
    const float course = GetCourseAngle(loc, &P);
    if (!std::isfinite(course)) return 1;
    // A course angle of 0.8 gives 0.4, which moves the square instrument's bar int(0.4 * 28) = 11
    // px right of its centre; an angle of 2 or more pins it at 1.
    m_fLocDev = std::clamp(course * 0.5f, -1.0f, 1.0f);
    // With no approach runway there is no glide path to show: a centred bar would read "on
    // the glide path", so the glide-slope indication is left out.
    m_bGlideShown = 0;
    if (gs != -1) {
        const float err = GetGlidePathError(gs, &P);
        if (std::isfinite(err)) {
            m_fGlideDev = std::clamp(err * 0.3058104f, -1.0f, 1.0f);
            m_bGlideShown = 1;
        }
    }
    // The compact layout always uses the square instrument. Any other compact value, or a panel
    // kind other than 0 or 1, draws nothing.
    if (compact == 1 || (compact == 0 && m_iPanelKind == 0)) {
        m_iLocCentre = 36;
        m_iGsCentre = 38;
        if (m_pBack == nullptr || m_pLocBar == nullptr || m_pGsBar == nullptr) return 1;
        m_pBack->SetPos(m_iX, m_iY);
        m_pLocBar->SetPos(m_iX + m_iLocCentre + static_cast<int>(m_fLocDev * 28.0f), m_iY + 9);
        m_pGsBar->SetPos(m_iX + 8, m_iY + m_iGsCentre + static_cast<int>(m_fGlideDev * 28.0f));
        m_pBack->Render();
        m_pLocBar->Render();
        if (m_bGlideShown) m_pGsBar->Render();
    } else if (compact == 0 && m_iPanelKind == 1) {
        m_iLocCentre = 204;
        m_iGsCentre = 325;
        if (m_pLocPointer == nullptr || m_pGsPointer == nullptr) return 1;
        // Subtracting dev * -51.5 moves the pointer right for a positive deviation, by at most 51
        // px after truncation.
        m_pLocPointer->SetPos(m_iLocCentre - static_cast<int>(m_fLocDev * -51.5f), 390);
        m_pGsPointer->SetPos(133, m_iGsCentre + static_cast<int>(m_fGlideDev * 51.0f));
        m_pLocPointer->Render();
        if (m_bGlideShown) m_pGsPointer->Render();
    }
    return 1;
}
