/*
 * Builds and draws the instrument panel for the analog and glass cockpits and for their compact
 * layouts. Create makes every gauge object and panel sprite, Release deletes them, and the setters
 * store the latest finite readings that the draw uses. Render updates the gear lamps and the
 * vertical-speed needle or bar, then calls one DrawLayout method per layout. That method shows the
 * target airfield caption and the flap and spoiler indications, and calls each gauge's Render with
 * the layout's compact flag.
 */
#include "panel/inst_panel.h"

#include <algorithm>
#include <cmath>

#include "panel/gauge_airspeed.h"
#include "panel/gauge_altimeter.h"
#include "panel/gauge_attitude.h"
#include "panel/gauge_heading.h"
#include "panel/gauge_ils.h"
#include "panel/gauge_thrust.h"
#include "panel/panel_aircraft.h"
#include "panel/panel_sprite.h"

// Counts draws since the blink cycle of the cockpit gear lamps began; steady lamp states reset it
// to 0.
int g_iPanelBlinkCounter = 0;
// The same count for the compact gear lamp, kept apart so that each layout runs its own cycle.
int g_iCompactBlinkCounter = 0;

namespace {

constexpr int kWhite[3] = {255, 255, 255};
constexpr int kGreen[3] = {0, 255, 0};
constexpr int kBlack[3] = {0, 0, 0};

// Creates a panel sprite tinted from one of the colour triples; uEnd and vEnd default to -1, as in
// the direct NewPanelSprite calls.
CSpriteItem* Sprite(int x, int y, int w, int h, int u, int v, const int* tint, int uEnd = -1, int vEnd = -1) {
    return NewPanelSprite(x, y, w, h, u, v, uEnd, vEnd, tint[0], tint[1], tint[2], PANEL_BLEND);
}

// Skips a sprite that was never created, such as the spoiler sprites, which stay null on the
// analog panel.
void Show(CSpriteItem* s, int on) {
    if (s != nullptr) s->SetVisible(on);
}

// Label cells (u, width) of the flap groups, 13 px high at v 472.
constexpr int kFlapCellAnalog[4][2] = {{61, 26}, {89, 11}, {122, 16}, {169, 24}};
// Both tables are indexed by FlapGroup, so lever 0 or an out-of-range lever shows the first cell.
constexpr int kFlapCellGlass[4][2] = {{61, 26}, {102, 18}, {140, 27}, {169, 24}};
// The compact flap label of each group (none for group 0).
constexpr int kCompactFlapLabelAnalog[4] = {-1, 0, 2, 4};
constexpr int kCompactFlapLabelGlass[4] = {-1, 1, 3, 4};

// Engines and gauge panel kind of the thrust gauge by aircraft kind.
struct ThrustKind {
    int panelKind, engines;
};
// Indexed by PanelPlaneType; Create reads it only for kinds 0..14, the table's 15 rows.
constexpr ThrustKind kThrustKinds[15] = {
    {0, 1}, {0, 2}, {1, 4}, {0, 1}, {0, 2}, {1, 2}, {0, 1}, {0, 2},
    {1, 4}, {0, 1}, {0, 2}, {1, 2}, {0, 2}, {0, 2}, {1, 4},
};

}  // namespace

// Pairs of lever positions share one indication: 1-2 give group 1, 3-4 group 2 and 5-6 group 3.
// Zero, negatives and anything above 6 give group 0, so the result always indexes the four-row
// flap tables.
int CInstPanel::FlapGroup(int lever) {
    switch (lever) {
    case 1:
    case 2: return 1;
    case 3:
    case 4: return 2;
    case 5:
    case 6: return 3;
    default: return 0;
    }
}

// Advances a 30-draw cycle and returns the lamp's visibility: lit for counts 1..14 and dark for
// 15..29. At 30 the counter resets and the lamp keeps its state, which the previous step left
// dark, so each cycle is 14 draws lit and 16 dark.
int CInstPanel::BlinkStep(int* counter, int visible) {
    const int n = ++*counter;
    if (n < 15) return 1;
    if (n < 30) return 0;
    *counter = 0;
    return visible;
}

int CInstPanel::Create(int panelKind) {
    // Releasing first lets Create be called again without leaking the previous sprites and gauges.
    Release();
    m_iPanelKind = panelKind;
    // Create only sets a full cockpit layout; Render also handles the two compact layouts, but
    // they are not set here.
    m_iLayout = panelKind == 1 ? PANEL_LAYOUT_GLASS : PANEL_LAYOUT_ANALOG;
    const bool glass = panelKind == 1;

    m_pAirspeed = new CGaugeAirspeed(panelKind);
    m_pAirspeed->Create();
    m_pAltimeter = new CGaugeAltimeter(panelKind);
    m_pAltimeter->Create();
    m_pHeading = new CGaugeHeading(panelKind);
    m_pHeading->Create();
    m_pIls = new CGaugeILS(panelKind);
    // The ILS and attitude gauges start at their analog cockpit positions on both panel kinds.
    m_pIls->m_iX = AnalogCockpitPart(PANEL_PART_ILS).x;
    m_pIls->m_iY = AnalogCockpitPart(PANEL_PART_ILS).y;
    m_pIls->Create();
    m_pAttitude = new CGaugeAttitude(panelKind);
    m_pAttitude->m_iX = AnalogCockpitPart(PANEL_PART_ATTITUDE).x;
    m_pAttitude->m_iY = AnalogCockpitPart(PANEL_PART_ATTITUDE).y;
    m_pAttitude->Create();

    // The dial's tint comes from the m_iDialRed, m_iDialGreen and m_iDialBlue members as they are
    // when Create runs.
    m_pVsiDial = NewPanelSprite(m_iVsiDialX, m_iVsiDialY, 123, 123, 379, 1, -1, -1, m_iDialRed, m_iDialGreen,
                                m_iDialBlue, PANEL_BLEND);
    m_pVsiNeedle = NewPanelSprite(521, 312, 10, 47, 248, 320, -1, -1, 255, 255, 255, PANEL_BLEND | PANEL_LINEAR);
    m_pVsiBar = NewPanelSprite(269, 330, 6, 11, 198, 328, 203, 337, 255, 255, 255, PANEL_BLEND);

    // The thrust gauge exists for the aircraft kinds 0..14 only; every draw skips a missing one.
    const int kind = g_pPanelAircraft != nullptr ? g_pPanelAircraft->PanelPlaneType() : -1;
    if (kind >= 0 && kind <= 14) {
        // The thrust gauge takes its panel kind and engine count from the table, not from this
        // panel's kind.
        m_pThrust = new CGaugeThrust(kThrustKinds[kind].panelKind, kThrustKinds[kind].engines);
        m_pThrust->Create();
    }

    m_pPlate0 = glass ? Sprite(53, 417, 122, 25, 2, 486, kGreen) : Sprite(53, 419, 122, 25, 2, 486, kGreen);
    m_pGearUpLamp = glass ? Sprite(120, 422, 27, 14, 61, 472, kWhite) : Sprite(124, 424, 27, 14, 61, 472, kWhite);
    m_pGearDownLamp = glass ? Sprite(112, 422, 58, 14, 2, 472, kWhite) : Sprite(113, 424, 58, 14, 2, 472, kWhite);
    m_pPlate1 = glass ? Sprite(187, 417, 92, 25, 124, 486, kGreen) : Sprite(184, 419, 92, 25, 124, 486, kGreen);
    m_pFlapLabel = Sprite(246, 422, 2, 2, 0, 0, kWhite, 0, glass ? -1 : -1);
    if (glass) {
        // The spoiler plate and caption are created only for the glass panel.
        m_pSpoilerPlate = Sprite(294, 417, 122, 25, 218, 486, kGreen);
        m_pSpoilerCaption = Sprite(386, 422, 26, 13, 61, 472, kWhite);
    }
    const PanelRect& target = AnalogCockpitPart(PANEL_PART_TARGET);
    // On the analog panel the target plate sits at the cockpit's target part.
    m_pPlate2 = glass ? Sprite(434, 417, 157, 25, 343, 486, kGreen) : Sprite(target.x, target.y, 157, 25, 343, 486, kGreen);
    const int captionW[5] = {75, 68, 75, 75, 99};
    const int captionU[5][2] = {{195, 472}, {271, 472}, {340, 472}, {417, 472}, {2, 458}};
    // There is one caption for each target airfield 0..4; ShowCaption makes only the current one
    // visible.
    for (int i = 0; i < 5; ++i)
        m_pAirfieldCaption[i] = glass ? Sprite(485, 422, captionW[i], 15, captionU[i][0], captionU[i][1], kWhite)
                                      : Sprite(339, 424, captionW[i], 15, captionU[i][0], captionU[i][1], kWhite);

    // The compact box is a left end, a 145 px middle from x 246 to 391, and a right end, with a
    // green plate in slot 3. The slots are created out of order but drawn 0..3.
    m_pCompactBox[0] = Sprite(238, 82, 8, 17, 153, 125, kWhite);
    m_pCompactBox[2] = Sprite(246, 82, 145, 17, 161, 125, kWhite, 192, 142);
    m_pCompactBox[1] = Sprite(391, 82, 8, 17, 192, 125, kWhite);
    m_pCompactBox[3] = Sprite(245, 84, 38, 13, 349, 491, kGreen);
    const int compactW[5] = {74, 67, 75, 76, 99};
    // The compact captions reuse the cockpit captions' texture cells at 13 px height, with their
    // own widths.
    for (int i = 0; i < 5; ++i)
        m_pCompactAirfieldCaption[i] = Sprite(294, 84, compactW[i], 13, captionU[i][0], captionU[i][1], kWhite);
    m_pCompactGearLamp = Sprite(462, 406, 62, 37, 2, 390, kWhite);
    m_pCompactSpoilerLamp = Sprite(462, 325, 62, 37, 2, 351, kWhite);
    m_pCompactFlapPicture[0] = Sprite(462, 366, 62, 37, 66, 351, kWhite);
    m_pCompactFlapPicture[1] = Sprite(462, 366, 62, 37, 66, 390, kWhite);
    m_pCompactFlapPicture[2] = Sprite(462, 366, 62, 37, 129, 351, kWhite);
    // Five flap labels; the compact label tables pick one per flap group and panel kind.
    m_pCompactFlapLabel[0] = Sprite(477, 384, 11, 13, 89, 472, kBlack);
    m_pCompactFlapLabel[1] = Sprite(471, 384, 18, 13, 102, 472, kBlack);
    m_pCompactFlapLabel[2] = Sprite(471, 384, 16, 13, 122, 472, kBlack);
    m_pCompactFlapLabel[3] = Sprite(471, 384, 27, 13, 140, 472, kBlack);
    m_pCompactFlapLabel[4] = Sprite(471, 384, 24, 13, 169, 472, kBlack);
    return 1;
}

void CInstPanel::Release() {
    DeleteAndNull(m_pAirspeed);
    DeleteAndNull(m_pAttitude);
    DeleteAndNull(m_pAltimeter);
    DeleteAndNull(m_pVsiDial);
    DeleteAndNull(m_pVsiNeedle);
    DeleteAndNull(m_pVsiBar);
    DeleteAndNull(m_pHeading);
    DeleteAndNull(m_pThrust);
    DeleteAndNull(m_pIls);
    DeleteAndNull(m_pPlate0);
    DeleteAndNull(m_pGearUpLamp);
    DeleteAndNull(m_pGearDownLamp);
    DeleteAndNull(m_pPlate1);
    DeleteAndNull(m_pFlapLabel);
    DeleteAndNull(m_pPlate2);
    for (CSpriteItem*& s : m_pAirfieldCaption) DeleteAndNull(s);
    for (CSpriteItem*& s : m_pCompactBox) DeleteAndNull(s);
    for (CSpriteItem*& s : m_pCompactAirfieldCaption) DeleteAndNull(s);
    DeleteAndNull(m_pSpoilerPlate);
    DeleteAndNull(m_pSpoilerCaption);
    DeleteAndNull(m_pCompactGearLamp);
    DeleteAndNull(m_pCompactSpoilerLamp);
    for (CSpriteItem*& s : m_pCompactFlapPicture) DeleteAndNull(s);
    for (CSpriteItem*& s : m_pCompactFlapLabel) DeleteAndNull(s);
}

void CInstPanel::SetThrustBarsValue(float value) {
    if (m_pThrust != nullptr) m_pThrust->SetValue(value);
}

// The setters keep the last finite value: a reading that is not a number never reaches a
// needle or a read-out.
void CInstPanel::SetAirspeed(float kt) {
    if (m_pAirspeed != nullptr && std::isfinite(kt)) m_pAirspeed->m_fAirspeed = kt;
}

void CInstPanel::SetAltitude(float ft) {
    if (m_pAltimeter != nullptr && std::isfinite(ft)) m_pAltimeter->m_fAltitude = ft;
}

void CInstPanel::SetVerticalSpeed(float fpm) {
    if (std::isfinite(fpm)) m_fVerticalSpeed = fpm;
}

int CInstPanel::TargetAirfield() {
    // An index outside 0..4 is ignored, and the last in-range index is returned again.
    if (m_iTargetAirfield >= 0 && m_iTargetAirfield <= 4) m_iGoodTarget = m_iTargetAirfield;
    return m_iGoodTarget;
}

// Without a panel aircraft the flaps read as lever 0 and the spoiler as 0.
int CInstPanel::FlapLever() const { return g_pPanelAircraft != nullptr ? g_pPanelAircraft->PanelFlapLever() : 0; }

float CInstPanel::SpoilerValue() const {
    return g_pPanelAircraft != nullptr ? g_pPanelAircraft->PanelSpoiler() : 0.0f;
}

void CInstPanel::ShowCaption(CSpriteItem* const* captions) {
    // All five captions are hidden before one is shown, so a change of target never leaves two
    // captions lit.
    for (int i = 0; i < 5; ++i) Show(captions[i], 0);
    Show(captions[TargetAirfield()], 1);
}

int CInstPanel::Render() {
    // The compact layouts handle their gear lamp in DrawLayout1, with their own counter.
    if (m_iLayout == PANEL_LAYOUT_ANALOG || m_iLayout == PANEL_LAYOUT_GLASS) {
        // State 0 shows the down lamp and state 2 the up lamp. States 1 and 3 blink the down or
        // the up lamp while the other stays dark. The steady states reset the counter, so the next
        // blink starts with its lit phase.
        switch (m_iGearLamp) {
        case 0:
            Show(m_pGearUpLamp, 0);
            Show(m_pGearDownLamp, 1);
            g_iPanelBlinkCounter = 0;
            break;
        case 2:
            Show(m_pGearUpLamp, 1);
            Show(m_pGearDownLamp, 0);
            g_iPanelBlinkCounter = 0;
            break;
        case 1:
            Show(m_pGearUpLamp, 0);
            if (m_pGearDownLamp != nullptr)
                m_pGearDownLamp->SetVisible(BlinkStep(&g_iPanelBlinkCounter, m_pGearDownLamp->m_bVisible));
            break;
        case 3:
            Show(m_pGearDownLamp, 0);
            if (m_pGearUpLamp != nullptr)
                m_pGearUpLamp->SetVisible(BlinkStep(&g_iPanelBlinkCounter, m_pGearUpLamp->m_bVisible));
            break;
        default: break;
        }
    }
    float v = m_fVerticalSpeed;
    // Places the glass and compact vertical-speed bar. v is captured by reference, so the clamp
    // inside also updates the stored reading.
    auto placeBar = [&](float upY, float downX, float downY, float upX) {
        if (m_pVsiBar == nullptr) return;
        if (v == 0.0f) {
            m_pVsiBar->SetVisible(0);
            return;
        }
        m_pVsiBar->SetVisible(1);
        v = std::clamp(v, -4000.0f, 4000.0f);
        m_fVerticalSpeed = v;
        // The bar's height is |v| * 0.012 px: 4000 fpm gives 48 px and 1000 fpm gives 12 px. A
        // climb grows the bar up from upY, and a descent grows it down from downY.
        const float h = std::fabs(v * 0.00025f * 48.0f);
        if (v > 0.0f) m_pVsiBar->SetPosF(upX, upY - h);
        else m_pVsiBar->SetPosF(downX, downY);
        m_pVsiBar->SetSizeF(6.0f, h);
    };
    switch (m_iLayout) {
    case PANEL_LAYOUT_ANALOG: {
        v = std::clamp(v, -4000.0f, 4000.0f);
        m_fVerticalSpeed = v;
        // At 0 fpm the needle points at -90 degrees, and each 1000 fpm turns it 36 degrees, so
        // +4000 gives +54 degrees and -4000 gives -234 degrees.
        const float angle = v * 0.0002f * 180.0f * 0.017453292f - 1.5707964f;
        if (m_pVsiNeedle != nullptr) m_pVsiNeedle->SetRotation(521, 312, 4, 41, angle);
        DrawLayout0();
        break;
    }
    case PANEL_LAYOUT_GLASS:
        placeBar(330.0f, 270.0f, 330.0f, 269.0f);
        DrawLayout2();
        break;
    case PANEL_LAYOUT_ANALOG_COMPACT:
    case PANEL_LAYOUT_GLASS_COMPACT:
        placeBar(387.0f, 164.0f, 387.0f, 163.0f);
        DrawLayout1();
        break;
    default: break;
    }
    return 1;
}

void CInstPanel::DrawLayout0() {
    ShowCaption(m_pAirfieldCaption);
    const int group = FlapGroup(FlapLever());
    // The flap label's size and texture cell follow the flap group on every draw; the analog panel
    // places it 2 px lower than the glass one.
    if (m_pFlapLabel != nullptr) m_pFlapLabel->SetRect(246, 424, kFlapCellAnalog[group][1], 13, kFlapCellAnalog[group][0], 472);
    if (m_pAirspeed != nullptr) m_pAirspeed->Render(0);
    if (m_pAttitude != nullptr) m_pAttitude->Render(0);
    if (m_pAltimeter != nullptr) m_pAltimeter->Render(0);
    DrawSpriteNoStates(m_pVsiDial);
    DrawSpriteNoStates(m_pVsiNeedle);
    if (m_pHeading != nullptr) m_pHeading->Render(0);
    if (m_pThrust != nullptr) m_pThrust->Render(0);
    // The ILS gauge is moved back from the compact layout's position on every draw.
    if (m_pIls != nullptr) {
        m_pIls->m_iX = AnalogCockpitPart(PANEL_PART_ILS).x;
        m_pIls->m_iY = AnalogCockpitPart(PANEL_PART_ILS).y;
        m_pIls->Render(0);
    }
    DrawSprite(m_pPlate0);
    DrawSprite(m_pGearUpLamp);
    DrawSprite(m_pGearDownLamp);
    DrawSprite(m_pPlate1);
    DrawSprite(m_pFlapLabel);
    DrawSprite(m_pPlate2);
    for (CSpriteItem* s : m_pAirfieldCaption) DrawSprite(s);
    DrawSprite(m_pSpoilerPlate);
    DrawSprite(m_pSpoilerCaption);
}

void CInstPanel::DrawLayout2() {
    ShowCaption(m_pAirfieldCaption);
    const int group = FlapGroup(FlapLever());
    if (m_pFlapLabel != nullptr) m_pFlapLabel->SetRect(246, 422, kFlapCellGlass[group][1], 13, kFlapCellGlass[group][0], 472);
    // Any nonzero spoiler value, even a tiny or negative one, lights the spoiler plate and
    // caption.
    const int spoiler = SpoilerValue() != 0.0f ? 1 : 0;
    Show(m_pSpoilerPlate, spoiler);
    Show(m_pSpoilerCaption, spoiler);
    if (m_pAirspeed != nullptr) m_pAirspeed->Render(0);
    if (m_pAltimeter != nullptr) m_pAltimeter->Render(0);
    if (m_pAttitude != nullptr) m_pAttitude->Render(0);
    if (m_pHeading != nullptr) m_pHeading->Render(0);
    if (m_pThrust != nullptr) m_pThrust->Render(0);
    if (m_pIls != nullptr) m_pIls->Render(0);
    DrawSprite(m_pPlate0);
    DrawSprite(m_pGearUpLamp);
    DrawSprite(m_pGearDownLamp);
    DrawSprite(m_pPlate1);
    DrawSprite(m_pFlapLabel);
    DrawSprite(m_pPlate2);
    for (CSpriteItem* s : m_pAirfieldCaption) DrawSprite(s);
    // The VSI dial and needle are drawn only in the analog layout; the glass and compact layouts
    // show vertical speed as the bar alone.
    DrawSprite(m_pVsiBar);
    DrawSprite(m_pSpoilerPlate);
    DrawSprite(m_pSpoilerCaption);
}

void CInstPanel::DrawLayout1() {
    ShowCaption(m_pCompactAirfieldCaption);
    const int group = FlapGroup(FlapLever());
    // Flap groups 1..3 each have a picture; group 0 shows none.
    for (int i = 0; i < 3; ++i) Show(m_pCompactFlapPicture[i], group == i + 1 ? 1 : 0);
    for (CSpriteItem* s : m_pCompactFlapLabel) Show(s, 0);
    // The label differs by panel kind: group 1 uses label 0 on the analog panel and label 1 on the
    // glass panel, and group 0 has no label (-1).
    const int label = m_iPanelKind == 0 ? kCompactFlapLabelAnalog[group] : kCompactFlapLabelGlass[group];
    if (label >= 0) Show(m_pCompactFlapLabel[label], 1);
    Show(m_pCompactSpoilerLamp, SpoilerValue() != 0.0f ? 1 : 0);
    // The compact gear lamp is lit in state 0, dark in state 2, and blinks in states 1 and 3.
    switch (m_iGearLamp) {
    case 0:
        Show(m_pCompactGearLamp, 1);
        g_iCompactBlinkCounter = 0;
        break;
    case 2:
        Show(m_pCompactGearLamp, 0);
        g_iCompactBlinkCounter = 0;
        break;
    case 1:
    case 3:
        if (m_pCompactGearLamp != nullptr)
            m_pCompactGearLamp->SetVisible(BlinkStep(&g_iCompactBlinkCounter, m_pCompactGearLamp->m_bVisible));
        break;
    default: break;
    }
    if (m_pAirspeed != nullptr) m_pAirspeed->Render(1);
    if (m_pAltimeter != nullptr) m_pAltimeter->Render(1);
    if (m_pHeading != nullptr) m_pHeading->Render(1);
    if (m_pAttitude != nullptr) m_pAttitude->Render(1);
    // The compact layout moves the ILS gauge to its own spot, and DrawLayout0 moves it back.
    if (m_pIls != nullptr) {
        m_pIls->m_iX = 279;
        m_pIls->m_iY = 370;
        m_pIls->Render(1);
    }
    if (m_pThrust != nullptr) m_pThrust->Render(1);
    for (CSpriteItem* s : m_pCompactBox) DrawSprite(s);
    for (CSpriteItem* s : m_pCompactAirfieldCaption) DrawSprite(s);
    DrawSprite(m_pVsiBar);
    DrawSprite(m_pCompactGearLamp);
    DrawSprite(m_pCompactSpoilerLamp);
    for (CSpriteItem* s : m_pCompactFlapPicture) DrawSprite(s);
    for (CSpriteItem* s : m_pCompactFlapLabel) DrawSprite(s);
}
