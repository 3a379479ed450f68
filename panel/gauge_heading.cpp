/*
 * Drives the heading indicator: a tape of 5-degree ticks with a three-digit read-out and a mark
 * pointing to a target airfield, plus, on the glass panel, a rose of rotating ticks and labels.
 * Update turns a heading angle into degrees through ShownHeading, then places the tape and rose
 * ticks and labels. Render works out the bearing to the target from the panel aircraft's position
 * and forward vector, places the bearing markers, and draws the tape, the rose or both. Ticks and
 * labels are drawn wherever the last Update left them.
 */
#include "panel/gauge_heading.h"

#include <algorithm>
#include <cmath>

#include "panel/line2d.h"
#include "panel/panel_aircraft.h"
#include "panel/panel_parts.h"
#include "panel/panel_sprite.h"
#include "world/area.h"

namespace {

constexpr int kGreen[3] = {0, 255, 0};
constexpr int kRedOrange[3] = {255, 14, 0};

// Green sprites use plain blending. Mark sprites are red-orange and add linear filtering.
CSpriteItem* Green(int x, int y, int w, int h, int u, int v, int uEnd = -1, int vEnd = -1) {
    return NewPanelSprite(x, y, w, h, u, v, uEnd, vEnd, kGreen[0], kGreen[1], kGreen[2], PANEL_BLEND);
}
CSpriteItem* Mark(int x, int y, int w, int h, int u, int v) {
    return NewPanelSprite(x, y, w, h, u, v, -1, -1, kRedOrange[0], kRedOrange[1], kRedOrange[2],
                          PANEL_BLEND | PANEL_LINEAR);
}
void Show(CSpriteItem* s, int on) {
    if (s != nullptr) s->SetVisible(on);
}

}  // namespace

int CGaugeHeading::Create() {
    const PanelRect& tape = AnalogCockpitPart(PANEL_PART_HEADING);
    m_pTapeLeft = NewPanelSprite(tape.x, tape.y, 13, 44, 203, 125, -1, -1, 255, 255, 255, PANEL_BLEND);
    m_pTapeBody = NewPanelSprite(235, 35, 171, 44, 225, 125, 225, 169, 255, 255, 255, PANEL_BLEND);
    m_pTapeRight = NewPanelSprite(406, 35, 13, 44, 216, 125, 203, 169, 255, 255, 255, PANEL_BLEND);
    m_pWindow = Green(300, 39, 43, 24, 79, 175);
    m_pLine = Green(222, 63, 196, 2, 172, 322, 172, 322);
    m_pReadout = new CPanelDigits(DIGITS_READOUT, 3);
    m_pReadout->SetPos(302, 44);
    // Starts at 360, so the read-out shows a value before the first Update.
    m_pReadout->SetValue(360, 0);
    // Twelve of each are made, but Update only ever places indices 0 to 3, 6 and 7.
    for (int i = 0; i < 12; ++i) {
        m_pTick5[i] = Green(0, 55, 2, 12, 178, 328);
        m_pTick10[i] = Green(0, 55, 2, 12, 172, 328);
        m_pTick5[i]->SetVisible(0);
        m_pTick10[i]->SetVisible(0);
    }
    for (int i = 0; i < 12; ++i) {
        m_pTapeLabel[i] = new CPanelDigits(DIGITS_SCALE, 3);
        m_pTapeLabel[i]->SetPos(0, 0);
        m_pTapeLabel[i]->SetBlankLeading(0);
        m_pTapeLabel[i]->Create();
        m_pTapeLabel[i]->SetValue(36);
        m_pTapeLabel[i]->SetVisible(0);
    }
    m_pBearingMark = Mark(315, 65, 12, 12, 189, 145);
    m_pLeftArrow = Mark(223, 65, 12, 12, 162, 145);
    m_pRightArrow = Mark(406, 65, 12, 12, 175, 145);
    // The rose is built only for panel kind 1; on other kinds its members stay null.
    if (m_iPanelKind == 1) {
        m_pRose = Green(375, 268, 149, 147, 340, 171);
        m_pRoseReadout = new CPanelDigits(DIGITS_READOUT, 3);
        m_pRoseReadout->SetPos(431, 277);
        for (int i = 0; i < 12; ++i) {
            // Rose ticks are untextured, and the last eight stay hidden for good, since Update
            // shows only the first eight.
            m_pRoseTick[i] = NewPanelSprite(448, 303, 3, 11, 0, 0, -1, -1, 0, 255, 0, 0);
            m_pRoseTick[i]->SetTexture(nullptr, 0, 0);
            m_pRoseTick[i]->SetVisible(0);
        }
        for (int i = 0; i < 12; ++i) {
            m_pRoseLabel[i] = new CPanelDigits(DIGITS_ROSE, 2);
            m_pRoseLabel[i]->SetPos(0, 0);
            m_pRoseLabel[i]->SetBlankLeading(0);
            m_pRoseLabel[i]->Create();
            m_pRoseLabel[i]->SetValue(36);
            m_pRoseLabel[i]->SetVisible(0);
        }
        m_pRoseMark = Mark(444, 303, 12, 12, 189, 145);
        m_pRoseLeftMarker = Mark(374, 303, 16, 13, 131, 152);
        m_pRoseRightMarker = Mark(509, 303, 16, 13, 149, 152);
    }
    return 1;
}

void CGaugeHeading::Release() {
    DeleteAndNull(m_pTapeLeft);
    DeleteAndNull(m_pTapeBody);
    DeleteAndNull(m_pTapeRight);
    DeleteAndNull(m_pWindow);
    DeleteAndNull(m_pLine);
    DeleteAndNull(m_pReadout);
    for (int i = 0; i < 12; ++i) {
        DeleteAndNull(m_pTick5[i]);
        DeleteAndNull(m_pTick10[i]);
        DeleteAndNull(m_pTapeLabel[i]);
        DeleteAndNull(m_pRoseTick[i]);
        DeleteAndNull(m_pRoseLabel[i]);
    }
    DeleteAndNull(m_pBearingMark);
    DeleteAndNull(m_pLeftArrow);
    DeleteAndNull(m_pRightArrow);
    DeleteAndNull(m_pRose);
    DeleteAndNull(m_pRoseReadout);
    DeleteAndNull(m_pRoseMark);
    DeleteAndNull(m_pRoseLeftMarker);
    DeleteAndNull(m_pRoseRightMarker);
}

bool CGaugeHeading::ShownHeading(float headingRad, float* deg, int* shown) {
    if (!std::isfinite(headingRad)) return false;
    // The heading is shown 5 degrees greater than the aircraft's heading angle.
    float d = headingRad * 57.295776f + 5.0f;
    // fmod in place of repeated steps of 360: a huge angle would take forever.
    if (d < 0.0f || d > 360.0f) {
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        if (d == 0.0f) d = 360.0f;   // a whole number of turns above 360 reads 360
    }
    // An exact 0 reads 360, so shown always lies between 1 and 360.
    if (d == 0.0f) d = 360.0f;
    // Also rejects the NaN that fmod returns when an enormous angle has overflowed d to infinity.
    if (!(d > 0.0f && d <= 360.0f)) return false;
    const int e = static_cast<int>(d);
    *deg = d;
    *shown = e == 0 ? 360 : e;
    return true;
}

void CGaugeHeading::PlaceTapeLabel(int base, float offset, int index, float x, float y) {
    (void)y;
    CPanelDigits* label = m_pTapeLabel[index];
    if (label == nullptr) return;
    int value = base + static_cast<int>(offset);
    // Rounds down to a multiple of 10, then wraps into 1 to 360. Base 0 with offset −10 gives −10,
    // which becomes 350.
    value -= value % 10;
    if (value <= 0) value += 360;
    if (value > 360) value -= 360;
    label->SetPos(TruncToInt(x - 13.0f), 43);
    label->SetVisible(1);
    if (label->m_iValue != value) label->SetValue(value);
}

void CGaugeHeading::PlaceRoseLabel(int base, float fraction, float offset, int index) {
    CPanelDigits* label = m_pRoseLabel[index];
    if (label == nullptr) return;
    float x = 440.0f, y = 317.0f;
    RotatePoint(441.0f, 443.0f, 0.0f, 0.0f, (offset - fraction) * 0.017453292519943295f, &x, &y);
    label->SetPos(TruncToInt(x), TruncToInt(y));
    // Labels carry tens of degrees. For example, 350 + 20 wraps to 10 and shows as 1.
    int value = base + static_cast<int>(offset);
    if (value <= 0) value += 360;
    if (value > 360) value -= 360;
    value /= 10;
    if (label->m_iValue != value) label->SetValue(value);
}

// Returns 0 only when neither the new angle nor the stored m_fHeading can be shown. A usable new
// angle is stored for later frames.
int CGaugeHeading::Update(float headingRad) {
    float deg = 0.0f;
    int e = 0;
    // An angle that is not finite keeps the last good heading on the dial.
    if (!ShownHeading(headingRad, &deg, &e)) {
        if (!ShownHeading(m_fHeading, &deg, &e)) return 0;
    } else {
        m_fHeading = headingRad;
    }
    if (m_pReadout != nullptr) m_pReadout->SetValue(e, 0);
    if (m_pRoseReadout != nullptr) m_pRoseReadout->SetValue(e, 0);
    // All tape ticks and labels are hidden first; only the slots placed below come back.
    for (int i = 0; i < 12; ++i) {
        Show(m_pTick5[i], 0);
        Show(m_pTick10[i], 0);
        if (m_pTapeLabel[i] != nullptr) m_pTapeLabel[i]->SetVisible(0);
    }
    // The tape and the rose are laid out from the whole degrees of the angle itself: just past
    // north that is 0, where the read-out says 360.
    const int whole = static_cast<int>(deg);
    // g is the whole degrees rounded down to a multiple of 5, and l the tape's scroll at 7.2 px
    // per degree. For deg 123.4: g = 120 and l = 1.6 × 7.2 = 11.52.
    const int g = whole - whole % 5;
    const float l = (static_cast<float>(g) + 5.0f - deg) * 0.2f * 36.0f;
    // Slots j = −2 to 3 hold g − 10 to g + 15, 36 px apart. j = 0 to 3 use indices 0 to 3, and j =
    // −1 and −2 use 6 and 7. In the example, 120 sits at x 297.52 and 125 at x 333.52.
    for (int j = -2; j <= 3; ++j) {
        const int value = g + 5 * j;
        const int index = j >= 0 ? j : (j == -1 ? 6 : 7);
        const float x = 286.0f + l + 36.0f * static_cast<float>(j);
        // Multiples of 10 get the long tick and a label; the rest get only the short tick. Near
        // north, g − 10 can be −10, which PlaceTapeLabel wraps to 350.
        if (value % 10 == 0) {
            if (m_pTick10[index] != nullptr) {
                m_pTick10[index]->SetPosF(x, 55.0f);
                m_pTick10[index]->SetVisible(1);
            }
            PlaceTapeLabel(g, static_cast<float>(5 * j), index, x, 55.0f);
        } else if (m_pTick5[index] != nullptr) {
            m_pTick5[index]->SetPosF(x, 55.0f);
            m_pTick5[index]->SetVisible(1);
        }
    }
    if (m_iPanelKind == 1) {
        // Only the first eight rose ticks and labels are shown and placed.
        for (int k = 0; k < 8; ++k) {
            Show(m_pRoseTick[k], 1);
            if (m_pRoseLabel[k] != nullptr) m_pRoseLabel[k]->SetVisible(1);
        }
        const int e10 = whole - whole % 10;
        // D is how far deg lies past its tens, from 0 up to 10. Tick k turns to 10k − 30 − D
        // degrees, so the eight ticks span −30 to +40 before the shift.
        const float D = deg - static_cast<float>(e10);
        for (int k = 0; k < 8; ++k) {
            if (m_pRoseTick[k] == nullptr) continue;
            const double angle = (10.0 * k - 30.0 - D) * 0.017453292519943295;
            m_pRoseTick[k]->SetRotation(448, 303, 1, 140, static_cast<float>(angle));
        }
        // Tick 0 is hidden once it turns below −32.5 degrees, and tick 7 while it sits above +32.5
        // degrees.
        if (D > 2.5f) Show(m_pRoseTick[0], 0);
        if (D < 7.5f) Show(m_pRoseTick[7], 0);
        for (int k = 0; k < 8; ++k) PlaceRoseLabel(e10, D, static_cast<float>(10 * k - 30), k);
    }
    return 1;
}

int CGaugeHeading::Render(int compact) {
    // A target outside the five airfields keeps the previous target point.
    CVec3 target;
    // Only airfield indices 0 to 4 are looked up; a failed lookup also leaves m_vTarget unchanged.
    if (m_iTargetAirfield >= 0 && m_iTargetAirfield <= 4 &&
        g_AirportPoints.Get(static_cast<unsigned>(m_iTargetAirfield), &target) != 0)
        m_vTarget = target;
    if (g_pPanelAircraft != nullptr) {
        const CVec3 pos = g_pPanelAircraft->PanelPosition();
        const CVec3 forward = g_pPanelAircraft->PanelForward();
        // Both vectors are flattened onto x and z before normalising, so height does not affect
        // the bearing.
        CVec3 T(m_vTarget.x - pos.x, 0.0f, m_vTarget.z - pos.z);
        CVec3 F(forward.x, 0.0f, forward.z);
        T.Normalize();
        F.Normalize();
        const float dot = T.x * F.x + T.y * F.y + T.z * F.z;
        // A position or direction that is not finite keeps the last good bearing; a rounded
        // dot product just past 1 is held to the arccos range.
        if (std::isfinite(dot)) {
            // m_fBearing is the unsigned angle in degrees between the flat forward and target
            // directions. m_bLeft is set from the sign of their cross product's y component.
            m_fBearing = std::acos(std::clamp(dot, -1.0f, 1.0f)) * 57.2957763671875f;
            m_bLeft = (F.z * T.x - F.x * T.z) < 0.0f ? 1 : 0;
        }
    }
    const float angle = m_fBearing;
    if (m_bLeft) {
        // The mark moves 7.2 px per degree, the tape's own scale, from x 328. On the left, beyond
        // about 14.4 degrees (x below 224), the left arrow replaces it.
        const float x = 328.0f - 7.2f * angle;
        if (x < 224.0f) {
            Show(m_pBearingMark, 0);
            Show(m_pLeftArrow, 1);
        } else {
            if (m_pBearingMark != nullptr) m_pBearingMark->SetPosF(x, 65.0f);
            Show(m_pBearingMark, 1);
            Show(m_pLeftArrow, 0);
        }
        Show(m_pRightArrow, 0);
    } else {
        const float x = 328.0f + 7.2f * angle;
        // On the right the mark stays up to x 404, about 10.6 degrees. At 10 degrees it sits at
        // 400; at 12 degrees (x 414.4) the right arrow shows instead.
        if (x <= 404.0f) {
            if (m_pBearingMark != nullptr) m_pBearingMark->SetPosF(x, 65.0f);
            Show(m_pBearingMark, 1);
            Show(m_pLeftArrow, 0);
            Show(m_pRightArrow, 0);
        } else {
            Show(m_pBearingMark, 0);
            Show(m_pLeftArrow, 0);
            Show(m_pRightArrow, 1);
        }
    }
    if (m_iPanelKind == 1) {
        // t is the signed bearing. Within 35 degrees either side the rose mark shows, rotated by
        // t; beyond that the marker on that side shows instead.
        const float t = m_bLeft ? -angle : angle;
        if (m_bLeft) {
            Show(m_pRoseMark, t < -35.0f ? 0 : 1);
            Show(m_pRoseLeftMarker, t < -35.0f ? 1 : 0);
            Show(m_pRoseRightMarker, 0);
        } else {
            Show(m_pRoseMark, t <= 35.0f ? 1 : 0);
            Show(m_pRoseLeftMarker, 0);
            Show(m_pRoseRightMarker, t <= 35.0f ? 0 : 1);
        }
        if (m_pRoseMark != nullptr) m_pRoseMark->SetRotation(444, 303, 5, 140, t * 0.017453292f);
    }
    // The tape draws for compact == 1 and for the analog panel's full layout. The rose draws only
    // for the glass panel's full layout.
    const bool tape = compact == 1 || (compact == 0 && m_iPanelKind == 0);
    if (tape && m_pTapeLeft != nullptr) {
        // Render states are set once from the left cap and then shared by the NoStates draws that
        // follow.
        m_pTapeLeft->SetRenderStates();
        DrawSpriteNoStates(m_pTapeLeft);
        DrawSpriteNoStates(m_pTapeBody);
        DrawSpriteNoStates(m_pTapeRight);
        {
            ViewportGuard keep;
            // The tape is clipped in two bands either side of the digit window. The left band (x
            // 222 to 301) draws slots 0, 6 and 7; the right band (x 342 to 418) draws slots 1 to
            // 3.
            SetPanelViewport(222, 35, 79, 44);
            DrawSprite(m_pTick5[0]);
            DrawSprite(m_pTick10[0]);
            if (m_pTapeLabel[0] != nullptr) m_pTapeLabel[0]->Draw();
            DrawSprite(m_pTick5[6]);
            DrawSprite(m_pTick5[7]);
            DrawSprite(m_pTick10[6]);
            DrawSprite(m_pTick10[7]);
            if (m_pTapeLabel[6] != nullptr) m_pTapeLabel[6]->Draw();
            if (m_pTapeLabel[7] != nullptr) m_pTapeLabel[7]->Draw();
            SetPanelViewport(342, 35, 76, 44);
            for (int i = 1; i <= 3; ++i) DrawSprite(m_pTick5[i]);
            for (int i = 1; i <= 3; ++i) DrawSprite(m_pTick10[i]);
            for (int i = 1; i <= 3; ++i)
                if (m_pTapeLabel[i] != nullptr) m_pTapeLabel[i]->Draw();
        }
        DrawSpriteNoStates(m_pLine);
        DrawSpriteNoStates(m_pWindow);
        if (m_pReadout != nullptr) m_pReadout->Draw();
        DrawSprite(m_pBearingMark);
        DrawSprite(m_pLeftArrow);
        DrawSprite(m_pRightArrow);
    }
    if (compact == 0 && m_iPanelKind == 1 && m_pRose != nullptr) {
        DrawSprite(m_pRose);
        {
            ViewportGuard keep;
            SetPanelViewport(375, 268, 148, 147);
            // All twelve rose slots are drawn, but only the first eight are ever visible; the
            // viewport keeps them inside the rose.
            for (int i = 0; i < 12; ++i) DrawSprite(m_pRoseTick[i]);
            for (int i = 0; i < 12; ++i)
                if (m_pRoseLabel[i] != nullptr) m_pRoseLabel[i]->Draw();
            DrawSprite(m_pRoseMark);
            DrawSprite(m_pRoseLeftMarker);
            DrawSprite(m_pRoseRightMarker);
        }
        if (m_pRoseReadout != nullptr) m_pRoseReadout->Draw();
    }
    return 1;
}
