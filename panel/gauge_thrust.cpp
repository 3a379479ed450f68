/*
 * Draws the engine thrust gauge. CGaugeThrust owns up to four CThrustBar instances, and each of
 * its Render calls feeds every used bar its engine's spool from the flight model, moves the bars
 * to the current layout's row, draws them and then at most one engine-state caption. SetValue
 * gives all bars the same throttle, which each bar shows as a marker. The gauge's Create creates
 * the bars, so it must run before the first Render.
 */
#include "panel/gauge_thrust.h"

#include <cmath>

#include "flight/plane_flight_model.h"
#include "panel/panel_aircraft.h"
#include "panel/panel_sprite.h"

namespace {

// Turns a NaN or infinite reading into 0, so no sprite is placed or sized from a non-finite value.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Bar x positions by layout and engine count; y is the row's common value.
struct BarRow {
    int x1[1];
    int x2[2];
    int x4[4];
    int y;
    // A false flag marks an engine count that has no row in this layout; the bars then stay where
    // they were last put.
    bool has1, has2, has4;
};
constexpr BarRow kCockpitAnalog{{566}, {558, 575}, {0, 0, 0, 0}, 150, true, true, false};
constexpr BarRow kCockpitGlass{{0}, {544, 561}, {528, 544, 561, 577}, 296, false, true, true};
constexpr BarRow kCompact{{527}, {544, 561}, {527, 544, 561, 577}, 328, true, true, true};

}  // namespace

int CThrustBar::Create() {
    const int x = m_iX, y = m_iY;
    m_pFrame = NewPanelSprite(x, y, 17, 120, 226, 333, -1, -1, 255, 255, 255, PANEL_BLEND);
    m_pScale = NewPanelSprite(x + 5, y + 5, 7, 101, 7, 211, -1, -1, 255, 255, 255, PANEL_BLEND);
    m_pFill = NewPanelSprite(x + 4, y + 87, 9, 11, 189, 327, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pMarker = NewPanelSprite(x, y + 80, 16, 16, 130, 169, -1, -1, 255, 255, 255, PANEL_BLEND);
    return 1;
}

void CThrustBar::Release() {
    DeleteAndNull(m_pFrame);
    DeleteAndNull(m_pScale);
    DeleteAndNull(m_pFill);
    DeleteAndNull(m_pMarker);
}

int CThrustBar::Render(int n) {
    if (m_pFrame == nullptr || m_pScale == nullptr || m_pFill == nullptr || m_pMarker == nullptr) return 1;
    const float x = static_cast<float>(m_iX), y = static_cast<float>(m_iY);
    const float base = y + 87.0f;
    const float throttle = Finite(m_fThrottle);
    // Spool maps onto the 80 px scale with at least 10 px shown: 0.5 gives a 40 px fill whose top
    // is at base - 40, and 0.05 still gives 10 px.
    float c = Finite(m_fOutput) * 80.0f;
    if (c < 10.0f) c = 10.0f;
    m_pFrame->SetPosF(x, y);
    m_pScale->SetPosF(x + 5.0f, y + 5.0f);
    m_pFrame->SetColor(1, 1, 1, 102);
    m_pFrame->SetAlpha(102);
    m_pFill->SetPosF(x + 4.0f, base - c);
    m_pFill->SetSizeF(9.0f, c);
    const IPanelAircraft* plane = g_pPanelAircraft;
    const bool running = plane != nullptr && plane->PanelEnginesRunning() != 0;
    if (running) {
        m_pFill->SetColor(0, 255, 0, 255);
        m_pFill->SetVisible(1);
        m_pMarker->SetPosF(x, base - throttle * 80.0f - 7.0f);
        // A cut engine is checked before the reverser. Its frame turns orange, its fill is hidden
        // and its marker drops to the zero line whatever the throttle.
        if (plane->PanelEngineCut(n) != 0) {
            m_pFrame->SetColor(255, 132, 0, 102);
            m_pFill->SetVisible(0);
            m_pMarker->SetPosF(x, base - 7.0f);
        } else if (plane->PanelReverserState() != 0) {
            const float r = Finite(plane->PanelReverse());
            m_pFill->SetPosF(x + 4.0f, base);
            // Reverse thrust fills downward from the zero line in red, 22 px at full reverse, and
            // the marker follows the fill's lower end.
            m_pFill->SetSizeF(9.0f, r * 22.0f);
            m_pFill->SetColor(255, 0, 0, 255);
            m_pFill->SetVisible(1);
            m_pMarker->SetPosF(x, base + r * 22.0f - 7.0f);
        }
    } else {
        // With the engines stopped the fill is hidden, but the marker still shows the throttle.
        m_pFill->SetVisible(0);
        m_pMarker->SetPosF(x, base - throttle * 80.0f - 7.0f);
    }
    m_pFrame->Render();
    m_pScale->Render();
    m_pFill->Render();
    m_pMarker->Render();
    return 1;
}

CGaugeThrust::CGaugeThrust(int panelKind, int engines) : m_iPanelKind(panelKind), m_iEngines(engines) {
    if (panelKind == 1) {
        m_iX = 528;
        m_iY = 296;
    } else {
        m_iX = 566;
        m_iY = 150;
    }
}

CGaugeThrust::~CGaugeThrust() {
    DeleteAndNull(m_pCaption);
    DeleteAndNull(m_pCutCaption);
    DeleteAndNull(m_pOffCaption);
    DeleteAndNull(m_pReverseCaption);
}

int CGaugeThrust::Create() {
    // Bars side by side from the gauge's position; every draw places them again.
    for (int i = 0; i < UsedBars(); ++i) {
        // The bars are 17 px apart, the width of a bar's frame, so adjacent bars touch.
        m_Bar[i].m_iX = m_iX + 17 * i;
        m_Bar[i].m_iY = m_iY;
        m_Bar[i].Create();
    }
    const int x = m_iX, y = m_iY;
    m_pCaption = NewPanelSprite(x - 16, y + 121, 49, 18, 153, 126, -1, -1, 255, 255, 255, PANEL_BLEND);
    m_pCutCaption = NewPanelSprite(x - 12, y + 124, 34, 12, 319, 459, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pOffCaption = NewPanelSprite(x - 9, y + 124, 35, 12, 245, 459, -1, -1, 255, 255, 255, PANEL_BLEND);
    m_pReverseCaption = NewPanelSprite(x - 9, y + 124, 35, 12, 282, 459, -1, -1, 255, 255, 255, PANEL_BLEND);
    return 1;
}

void CGaugeThrust::SetValue(float value) {
    for (int i = 0; i < UsedBars(); ++i) m_Bar[i].m_fThrottle = value;
}

int CGaugeThrust::Render(int compact) {
    const IPanelAircraft* plane = g_pPanelAircraft;
    const bool running = plane != nullptr && plane->PanelEnginesRunning() != 0;
    const CPlaneFlightModel* model = plane != nullptr ? plane->PanelFlightModel() : nullptr;
    for (int i = 0; i < UsedBars(); ++i) {
        float spool = 0.0f;
        // Stopped engines, or a missing flight model, read as zero spool; bar i reads engine i.
        if (running && model != nullptr) spool = static_cast<float>(model->m_Engines.m_Engine[i].dSpool);
        m_Bar[i].m_fOutput = spool;
    }
    // The compact row serves every panel kind. Otherwise the gauge's own panel kind picks the
    // cockpit row, so four engines on the analog row, one engine on the glass row, or three
    // engines in any layout leave the bars unmoved.
    const BarRow& row = compact == 1 ? kCompact : (m_iPanelKind == 1 ? kCockpitGlass : kCockpitAnalog);
    const int* xs = nullptr;
    if (m_iEngines == 1 && row.has1) xs = row.x1;
    else if (m_iEngines == 2 && row.has2) xs = row.x2;
    else if (m_iEngines == 4 && row.has4) xs = row.x4;
    if (xs != nullptr) {
        for (int i = 0; i < m_iEngines; ++i) {
            m_Bar[i].m_iX = xs[i];
            m_Bar[i].m_iY = row.y;
        }
    }
    for (int i = 0; i < UsedBars(); ++i) m_Bar[i].Render(i + 1);

    CSpriteItem* state = nullptr;
    // At most one caption is drawn, by priority: engines off, then reverser, then any cut engine.
    // With none of these, neither the caption frame nor a state caption is drawn.
    if (!running) state = m_pOffCaption;
    else if (plane->PanelReverserState() != 0) state = m_pReverseCaption;
    else if (plane->PanelEngineCutBits() != 0) state = m_pCutCaption;
    if (state == nullptr || m_pCaption == nullptr) return 1;
    // In every layout the state caption sits 7 px right of and 3 px below the caption frame.
    int cx = 550, cy = 271, sx = 557, sy = 274;
    if (compact == 1) {
        cx = 535, cy = 306, sx = 542, sy = 309;
    } else if (m_iPanelKind == 1) {
        cx = 538, cy = 274, sx = 545, sy = 277;
    }
    m_pCaption->SetPos(cx, cy);
    state->SetPos(sx, sy);
    m_pCaption->Render();
    state->Render();
    return 1;
}
