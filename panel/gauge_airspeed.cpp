/*
 * Draws the airspeed gauge in one of two panel layouts, an analog dial with a needle (kind 0) or a
 * scrolling tape (kind 1), plus a compact digital box that is built for every kind. Create builds
 * the sprites of the chosen layout and of the box. Render draws the box when compact is set and
 * the layout otherwise, reading m_fAirspeed each time. Release deletes whatever Create may have
 * built.
 */
#include "panel/gauge_airspeed.h"

#include <algorithm>

#include "panel/panel_parts.h"
#include "panel/panel_sprite.h"

int CGaugeAirspeed::Create() {
    // Any other kind builds only the digital box, and Render then draws nothing unless compact is
    // set.
    if (m_iPanelKind == 0) CreateAnalog();
    else if (m_iPanelKind == 1) CreateTape();
    CreateDigital();
    return 1;
}

void CGaugeAirspeed::CreateAnalog() {
    const PanelRect& dial = AnalogCockpitPart(PANEL_PART_AIRSPEED);
    m_pDial = NewPanelSprite(dial.x, dial.y, 122, 122, 2, 2, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pNeedle = NewPanelSprite(114, 317, 8, 42, 442, 127, -1, -1, 255, 255, 255, PANEL_BLEND | PANEL_LINEAR);
    m_pWindow = NewPanelSprite(96, 362, 50, 25, 80, 151, -1, -1, 130, 130, 130, PANEL_BLEND);
    m_pReadout = new CPanelDigits(DIGITS_READOUT, 3);
    m_pReadout->SetPos(101, 366);
}

void CGaugeAirspeed::CreateTape() {
    m_pTapeBack = NewPanelSprite(52, 268, 74, 147, 21, 204, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pTapeReadout = new CPanelDigits(DIGITS_READOUT, 3);
    m_pTapeReadout->SetPos(57, 343);
    // Fourteen rows, each holding a minor tick, a major tick and a label; DrawTape decides on
    // every frame which of them a row shows.
    for (int i = 0; i < 14; ++i) {
        m_pMinorTick[i] = NewPanelSprite(99, 349, 6, 2, 207, 320, -1, -1, 0, 255, 0, PANEL_BLEND);
        m_pMajorTick[i] = NewPanelSprite(96, 349, 9, 3, 197, 321, -1, -1, 0, 255, 0, PANEL_BLEND);
    }
    for (int i = 0; i < 14; ++i) {
        m_pScaleLabel[i] = new CPanelDigits(DIGITS_SCALE, 3);
        m_pScaleLabel[i]->SetPos(0, 0);
        m_pScaleLabel[i]->SetBlankLeading(0);
        m_pScaleLabel[i]->Create();
    }
}

void CGaugeAirspeed::CreateDigital() {
    // The right cap reuses the left cap's texels with u reversed (242 to 234), which mirrors it.
    m_pBoxLeft = NewPanelSprite(47, 36, 8, 37, 234, 126, 242, 162, 255, 255, 255, PANEL_BLEND);
    m_pBoxBody = NewPanelSprite(55, 36, 102, 37, 246, 126, 255, 162, 255, 255, 255, PANEL_BLEND);
    m_pBoxRight = NewPanelSprite(157, 36, 8, 37, 242, 126, 234, 162, 255, 255, 255, PANEL_BLEND);
    m_pBoxCaption = NewPanelSprite(54, 39, 38, 13, 3, 430, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pBoxUnit = NewPanelSprite(118, 59, 46, 13, 45, 430, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pBoxReadout = new CPanelDigits(DIGITS_BOX, 3);
    m_pBoxReadout->SetPos(53, 53);
}

void CGaugeAirspeed::Release() {
    // DeleteAndNull is used on every pointer, whichever layout was built, so all members end up
    // null after Release.
    DeleteAndNull(m_pDial);
    DeleteAndNull(m_pNeedle);
    DeleteAndNull(m_pWindow);
    DeleteAndNull(m_pReadout);
    DeleteAndNull(m_pTapeBack);
    DeleteAndNull(m_pTapeReadout);
    for (int i = 0; i < 14; ++i) {
        DeleteAndNull(m_pMinorTick[i]);
        DeleteAndNull(m_pMajorTick[i]);
        DeleteAndNull(m_pScaleLabel[i]);
    }
    DeleteAndNull(m_pBoxLeft);
    DeleteAndNull(m_pBoxRight);
    DeleteAndNull(m_pBoxBody);
    DeleteAndNull(m_pBoxCaption);
    DeleteAndNull(m_pBoxUnit);
    DeleteAndNull(m_pBoxReadout);
}

// Degrees of needle travel: 0.9 per unit below 40 (40 reaches 36°), then 1.8 per unit up to 200,
// which reaches 324°; anything faster stays at 324°. For example, 100 gives 60 * 1.8 + 36 = 144°.
float CGaugeAirspeed::NeedleAngle(float S) {
    if (S < 40.0f) return S * 0.0025f * 360.0f;
    if (S <= 200.0f) return (S - 40.0f) * 0.0055555557f * 324.0f + 36.0f;
    return (200.0f - 40.0f) * 0.0055555557f * 324.0f + 36.0f;
}

int CGaugeAirspeed::Render(int compact) {
    if (compact != 0) DrawDigital();
    else if (m_iPanelKind == 0) DrawAnalog();
    else if (m_iPanelKind == 1) DrawTape();
    return 1;
}

void CGaugeAirspeed::DrawAnalog() {
    const float S = m_fAirspeed;
    // The angle is converted from degrees to radians before the needle is rotated.
    if (m_pNeedle != nullptr) m_pNeedle->SetRotation(114, 317, 4, 36, NeedleAngle(S) * 0.017453292f);
    if (m_pReadout != nullptr) m_pReadout->SetValue(TruncToInt(S), 0);
    DrawSprite(m_pDial);
    DrawSprite(m_pWindow);
    if (m_pReadout != nullptr) m_pReadout->Draw();
    DrawSprite(m_pNeedle);
}

void CGaugeAirspeed::DrawRow(int k) {
    DrawSprite(m_pMinorTick[k]);
    DrawSprite(m_pMajorTick[k]);
    if (m_pScaleLabel[k] != nullptr) m_pScaleLabel[k]->Draw();
}

void CGaugeAirspeed::DrawTape() {
    // Far beyond the read-outs' five digits the tape stops: its rows are counted in ints.
    const float S = std::clamp(m_fAirspeed, -1.0e6f, 1.0e6f);
    const int s = TruncToInt(S);
    if (m_pTapeReadout != nullptr) m_pTapeReadout->SetValue(s, 1);
    for (int i = 0; i < 14; ++i) {
        // All rows are hidden first because the set of rows in view changes with the speed;
        // placeRow shows only the rows it positions.
        if (m_pMinorTick[i] != nullptr) m_pMinorTick[i]->SetVisible(0);
        if (m_pMajorTick[i] != nullptr) m_pMajorTick[i]->SetVisible(0);
        if (m_pScaleLabel[i] != nullptr) m_pScaleLabel[i]->SetVisible(0);
    }
    // b is s rounded toward zero to a multiple of 5, and Q is how many pixels b + 5 lies above the
    // current speed, at 14 pixels per 5 units. For example, with S = 123.4: s = 123, b = 120 and Q
    // = 1.6 * 2.8 = 4.48.
    const int b = s - s % 5;
    const float Q = (static_cast<float>(b) + 5.0f - S) * 0.2f * 14.0f;
    auto placeRow = [&](int index, int value, float y) {
        // Multiples of 10 get the major tick and a label at x 65; other multiples of 5 get only a
        // minor tick.
        if (value % 10 != 0) {
            if (m_pMinorTick[index] != nullptr) {
                m_pMinorTick[index]->SetPosF(98.0f, y);
                m_pMinorTick[index]->SetVisible(1);
            }
            return;
        }
        if (m_pMajorTick[index] != nullptr) {
            m_pMajorTick[index]->SetPosF(95.0f, y);
            m_pMajorTick[index]->SetVisible(1);
        }
        CPanelDigits* label = m_pScaleLabel[index];
        if (label != nullptr) {
            label->SetPos(65, TruncToInt(y));
            // The label's digits are rebuilt only when its value changes.
            if (label->m_iValue != value) label->SetValue(value);
            label->SetVisible(1);
        }
    };
    // Rows 0–5 hold b, b + 5 … b + 25, each 14 pixels higher than the last; with S = 123.4, row 0
    // (value 120) is placed at y 358.52.
    for (int k = 0; k <= 5; ++k) placeRow(k, b + 5 * k, 363.0f - Q - 14.0f * static_cast<float>(k));
    for (int j = 0; j <= 3; ++j) {
        const int value = b - 5 * (j + 1);
        // Rows 7–10 hold the four values below b, going down the screen; values under zero are
        // left hidden.
        if (value >= 0) placeRow(7 + j, value, 377.0f - Q + 14.0f * static_cast<float>(j));
    }
    {
        ViewportGuard keep;
        DrawSprite(m_pTapeBack);
        // Row 0 and rows 7–13 are clipped to the lower window (y 362–405) and rows 1–6 to the
        // upper one (y 293–340). The readout between the two windows is drawn after the block.
        SetPanelViewport(52, 362, 74, 43);
        DrawRow(0);
        for (int k = 7; k <= 13; ++k) DrawRow(k);
        SetPanelViewport(52, 293, 74, 47);
        for (int k = 1; k <= 6; ++k) DrawRow(k);
    }
    if (m_pTapeReadout != nullptr) m_pTapeReadout->Draw();
}

void CGaugeAirspeed::DrawDigital() {
    if (m_pBoxReadout != nullptr) m_pBoxReadout->SetValue(TruncToInt(m_fAirspeed));
    DrawSprite(m_pBoxLeft);
    DrawSprite(m_pBoxRight);
    DrawSprite(m_pBoxBody);
    DrawSprite(m_pBoxCaption);
    DrawSprite(m_pBoxUnit);
    if (m_pBoxReadout != nullptr) m_pBoxReadout->Draw();
}
