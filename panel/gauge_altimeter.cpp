/*
 * Builds and draws the altimeter in one of three layouts: a dial with three rotating pointers and
 * a digit window, a tape of 50 ft rows scrolling past a read-out, or a digital box. Create builds
 * the dial or the tape by panel kind, and the box for every kind. Render refreshes the chosen
 * layout from m_fAltitude each frame, and Release frees whatever was built. The box read-out is
 * set on every Render call, so it stays current even while another layout is drawn.
 */
#include "panel/gauge_altimeter.h"

#include <algorithm>

#include "panel/panel_sprite.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
}

int CGaugeAltimeter::Create() {
    // Kind 0 builds the dial and kind 1 the tape; any other kind builds neither.
    if (m_iPanelKind == 0) CreateAnalog();
    else if (m_iPanelKind == 1) CreateTape();
    // The box is built for every kind, because a compact Render can ask for it on any panel.
    CreateDigital();
    return 1;
}

void CGaugeAltimeter::CreateAnalog() {
    m_pDial = NewPanelSprite(m_iX, m_iY, 122, 122, 128, 2, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pPointer10k = NewPanelSprite(385, 327, 10, 22, 426, 128, -1, -1, 255, 255, 255, PANEL_BLEND | PANEL_LINEAR);
    m_pPointer1k = NewPanelSprite(386, 312, 10, 46, 248, 319, -1, -1, 255, 255, 255, PANEL_BLEND | PANEL_LINEAR);
    m_pPointer100k = NewPanelSprite(384, 291, 14, 56, 267, 321, -1, -1, 255, 255, 255, PANEL_BLEND | PANEL_LINEAR);
    m_pWindow = NewPanelSprite(358, 365, 72, 25, 80, 126, -1, -1, 130, 130, 130, PANEL_BLEND);
    m_pReadout = new CPanelDigits(DIGITS_READOUT, 5);
    m_pReadout->SetPos(361, 369);
}

void CGaugeAltimeter::CreateTape() {
    m_pTapeBack = NewPanelSprite(299, 268, 71, 148, 98, 203, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pTapeReadout = new CPanelDigits(DIGITS_READOUT, 5);
    m_pTapeReadout->SetPos(302, 346);
    // Each of the sixteen rows gets both tick sizes. DrawTape shows one tick per row: the major
    // one on multiples of 100, the minor one otherwise.
    for (int i = 0; i < 16; ++i) {
        m_pMinorTick[i] = NewPanelSprite(99, 349, 6, 2, 207, 320, -1, -1, 0, 255, 0, PANEL_BLEND);
        m_pMajorTick[i] = NewPanelSprite(96, 349, 9, 3, 197, 321, -1, -1, 0, 255, 0, PANEL_BLEND);
    }
    for (int i = 0; i < 16; ++i) {
        m_pScaleLabel[i] = new CPanelDigits(DIGITS_SCALE, 5);
        m_pScaleLabel[i]->SetPos(0, 0);
        m_pScaleLabel[i]->SetBlankLeading(0);
        m_pScaleLabel[i]->Create();
    }
}

void CGaugeAltimeter::CreateDigital() {
    m_pBoxLeft = NewPanelSprite(447, 36, 8, 37, 234, 126, 242, 162, 255, 255, 255, PANEL_BLEND);
    m_pBoxBody = NewPanelSprite(455, 36, 128, 37, 246, 126, 256, 162, 255, 255, 255, PANEL_BLEND);
    m_pBoxRight = NewPanelSprite(583, 36, 8, 37, 242, 126, 234, 162, 255, 255, 255, PANEL_BLEND);
    m_pBoxCaption = NewPanelSprite(466, 39, 37, 13, 94, 430, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pBoxUnit = NewPanelSprite(569, 59, 18, 13, 134, 430, -1, -1, 0, 255, 0, PANEL_BLEND);
    m_pBoxReadout = new CPanelDigits(DIGITS_BOX, 5);
    m_pBoxReadout->SetPos(457, 53);
}

// Frees the members of all three layouts, whichever of them Create built.
void CGaugeAltimeter::Release() {
    DeleteAndNull(m_pDial);
    DeleteAndNull(m_pPointer10k);
    DeleteAndNull(m_pPointer1k);
    DeleteAndNull(m_pPointer100k);
    DeleteAndNull(m_pWindow);
    DeleteAndNull(m_pReadout);
    DeleteAndNull(m_pTapeBack);
    DeleteAndNull(m_pTapeReadout);
    for (int i = 0; i < 16; ++i) {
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

void CGaugeAltimeter::PointerAngles(float A, float* deg10k, float* deg1k, float* deg100k) {
    // r10 is the altitude's remainder below 10,000 ft, so the first pointer turns once every
    // 10,000 ft and the third once every 100,000 ft. For A = 12,500, r10 = 2,500, giving 90
    // degrees for the first pointer and 45 degrees for the third.
    const float r10 = A - static_cast<float>(TruncToInt(A * 0.0001f)) * 10000.0f;
    *deg10k = r10 * 0.0001f * 360.0f;
    *deg1k = (A - static_cast<float>(TruncToInt(r10 * 0.001f)) * 1000.0f) * 0.001f * 360.0f;
    *deg100k = A * 0.00001f * 360.0f;
}

int CGaugeAltimeter::Render(int compact) {
    if (m_pBoxReadout != nullptr) m_pBoxReadout->SetValue(TruncToInt(m_fAltitude));
    // A non-zero compact argument always draws the box; otherwise the panel kind picks the dial or
    // the tape, and any other kind draws nothing.
    if (compact != 0) DrawDigital();
    else if (m_iPanelKind == 0) DrawAnalog();
    else if (m_iPanelKind == 1) DrawTape();
    return 1;
}

void CGaugeAltimeter::DrawAnalog() {
    const float A = m_fAltitude;
    if (m_pReadout != nullptr) m_pReadout->SetValue(TruncToInt(A), 0);
    float d10k = 0, d1k = 0, d100k = 0;
    PointerAngles(A, &d10k, &d1k, &d100k);
    if (m_pPointer10k != nullptr) m_pPointer10k->SetRotation(385, 327, 5, 26, d10k * kDegToRad);
    if (m_pPointer1k != nullptr) m_pPointer1k->SetRotation(386, 312, 4, 41, d1k * kDegToRad);
    if (m_pPointer100k != nullptr) m_pPointer100k->SetRotation(384, 291, 6, 62, d100k * kDegToRad);
    // The dial, window and read-out go first and the pointers last, so the pointers lie over the
    // digits.
    DrawSprite(m_pDial);
    DrawSprite(m_pWindow);
    if (m_pReadout != nullptr) m_pReadout->Draw();
    DrawSprite(m_pPointer10k);
    DrawSprite(m_pPointer1k);
    DrawSprite(m_pPointer100k);
}

void CGaugeAltimeter::DrawRow(int k) {
    if (m_pScaleLabel[k] != nullptr) m_pScaleLabel[k]->Draw();
    DrawSprite(m_pMinorTick[k]);
    DrawSprite(m_pMajorTick[k]);
}

void CGaugeAltimeter::DrawTape() {
    // Far beyond the read-outs' five digits the tape stops: its rows are counted in ints.
    const float A = std::clamp(m_fAltitude, -1.0e7f, 1.0e7f);
    const int a = TruncToInt(A);
    if (m_pTapeReadout != nullptr) m_pTapeReadout->SetValue(a, 1);
    // Every row is hidden first. Rows this call does not place then draw nothing: 6, 7 and 11 to
    // 15, and lower rows whose value would be negative.
    for (int i = 0; i < 16; ++i) {
        if (m_pMinorTick[i] != nullptr) m_pMinorTick[i]->SetVisible(0);
        if (m_pMajorTick[i] != nullptr) m_pMajorTick[i]->SetVisible(0);
        if (m_pScaleLabel[i] != nullptr) m_pScaleLabel[i]->SetVisible(0);
    }
    // b is a rounded toward zero to a multiple of 50, and Q is the scroll at 0.3 px per foot. For
    // A = 1,234, b = 1,200 and Q = 16 × 0.3 = 4.8.
    const int b = a - a % 50;
    const float Q = (static_cast<float>(b) + 50.0f - A) * 0.02f * 15.0f;
    auto placeRow = [&](int index, int value, float y) {
        CSpriteItem* tick = (value % 100 == 0) ? m_pMajorTick[index] : m_pMinorTick[index];
        if (tick != nullptr) {
            tick->SetPosF(299.0f, y);
            tick->SetVisible(1);
        }
        CPanelDigits* label = m_pScaleLabel[index];
        if (label != nullptr) {
            label->SetPos(309, TruncToInt(y - 2.0f));
            if (label->m_iValue != value) label->SetValue(value);
            label->SetVisible(1);
        }
    };
    // Rows 0 to 5 carry b up to b + 250, climbing in 15 px steps; in the example 1,200 sits at y
    // 362.2. Rows 8 to 10 carry the three values below b, going down from y 382 − Q, which is
    // 377.2 in the example.
    for (int k = 0; k <= 5; ++k) placeRow(k, b + 50 * k, 367.0f - Q - 15.0f * static_cast<float>(k));
    for (int j = 0; j <= 2; ++j) {
        const int value = b - 50 * (j + 1);
        if (value >= 0) placeRow(8 + j, value, 382.0f - Q + 15.0f * static_cast<float>(j));
    }
    {
        // The tape back is drawn before either clip band is set. Row 0 and rows 8 to 15 then share
        // the lower band, and rows 1 to 7 the upper one.
        ViewportGuard keep;
        DrawSprite(m_pTapeBack);
        SetPanelViewport(299, 365, 71, 43);
        DrawRow(0);
        for (int k = 8; k <= 15; ++k) DrawRow(k);
        SetPanelViewport(299, 292, 71, 51);
        for (int k = 1; k <= 7; ++k) DrawRow(k);
    }
    if (m_pTapeReadout != nullptr) m_pTapeReadout->Draw();
}

void CGaugeAltimeter::DrawDigital() {
    DrawSprite(m_pBoxLeft);
    DrawSprite(m_pBoxRight);
    DrawSprite(m_pBoxBody);
    DrawSprite(m_pBoxCaption);
    DrawSprite(m_pBoxUnit);
    if (m_pBoxReadout != nullptr) m_pBoxReadout->Draw();
}
