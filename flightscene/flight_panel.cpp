/*
 * Animates two translucent black bands that grow from the top and bottom screen edges, then shows
 * a label from flight01.dds once they are fully out. SetAircraftKind must run before Create, since
 * Create sizes the bands from the target heights it sets. Each Slide call is one step: the first
 * call in a direction snaps to its start state and flips bShown, and the next thirty scale the
 * bands by iCount/30. Place then pushes the current sizes to the sprites. Draw draws only visible
 * sprites, and only while the popup itself is visible.
 */
#include "flightscene/flight_panel.h"

#include "engine/graph/graph_man.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/tex/tex_man.h"

namespace {

// One thirtieth, so at iCount 30 f is close to 1.0 and the bands reach their full heights.
constexpr float kStep = 0.033333335f;
constexpr int kSteps = 30;

// An untextured band 640 wide, black at alpha 102, hidden until Slide shows it.
CgmSprite* NewBand(int y, float h) {
    auto* s = new CgmSprite();
    s->SetTexture(nullptr, 0, 0);
    s->SetColor(0, 0, 0, 102);
    s->m_bAlphaBlend = 1;
    s->SetPos(0, y);
    s->SetSizeF(640.0f, h);
    s->m_bVisible = 0;
    s->CreateBuffer();
    return s;
}

}  // namespace

CFlightPanel::CFlightPanel() = default;

CFlightPanel::~CFlightPanel() {
    delete pTopBand;
    delete pBottomBand;
    delete pLabel;
}

void CFlightPanel::SetAircraftKind(int type) {
    iPlaneType = type;
    // In both branches fBottomY equals 480 minus fBottomH, so the bottom band rests on the
    // screen's bottom edge.
    if (type == 2 || type == 5 || type == 8 || type == 11 || type == 14) {
        fTopH = 102.0f;
        fBottomH = 216.0f;
        fBottomY = 264.0f;
    } else if (type >= 0 && type <= 14) {
        fTopH = 102.0f;
        fBottomH = 190.0f;
        fBottomY = 290.0f;
    } else {
        fTopH = fBottomH = fBottomY = 0.0f;
    }
}

int CFlightPanel::Create() {
    pTopBand = NewBand(0, fTopH);
    pBottomBand = NewBand(static_cast<int>(fBottomY), fBottomH);
    CTexture* tex = nullptr;
    if (g_pGraphMan != nullptr && g_pGraphMan->m_pTexMan != nullptr) tex = g_pGraphMan->m_pTexMan->GetTexture("flight01.dds");
    pLabel = new CSpriteItem(0);
    pLabel->SetTexture(tex, 256, 256);
    pLabel->SetAlphaBlend(1);
    pLabel->SetRect(82, 420, 179, 27, 1, 72);
    pLabel->SetVisible(0);
    pLabel->CreateBuffer();
    return 1;
}

void CFlightPanel::ShowBands(int on) {
    if (pTopBand != nullptr) pTopBand->m_bVisible = on;
    if (pBottomBand != nullptr) pBottomBand->m_bVisible = on;
}

void CFlightPanel::Place() {
    if (pTopBand != nullptr) pTopBand->SetSizeF(640.0f, fCurTopH);
    if (pBottomBand != nullptr) {
        pBottomBand->SetSizeF(640.0f, fCurBottomH);
        pBottomBand->SetPosF(0.0f, fCurBottomY);
    }
}

int CFlightPanel::Slide(int show) {
    if (show != 0) {
        if (bShown == 0) {
            iCount = 0;
            fCurTopH = fCurBottomH = fCurBottomY = 0.0f;
            ShowBands(1);
            if (pLabel != nullptr) pLabel->SetVisible(0);
            bShown = 1;
        } else {
            if (iCount >= kSteps) {
                if (pLabel != nullptr) pLabel->SetVisible(1);
                return 1;
            }
            // The count moves first, so the bands are fully closed on the 31st step.
            ++iCount;
            // Example for a jet at iCount 15: f is 0.5, so the top band is 51 high and the bottom
            // band is 108 high at y 372.
            const float f = static_cast<float>(iCount) * kStep;
            fCurTopH = f * fTopH;
            fCurBottomH = f * fBottomH;
            fCurBottomY = 480.0f - fCurBottomH;
        }
    } else {
        if (bShown != 0) {
            fCurTopH = fTopH;
            fCurBottomH = fBottomH;
            fCurBottomY = 480.0f - fBottomH;
            iCount = 0;
            ShowBands(1);
            if (pLabel != nullptr) pLabel->SetVisible(0);
            bShown = 0;
        } else {
            // After thirty opening steps the bands are hidden, and later calls just return 1.
            if (iCount >= kSteps) {
                ShowBands(0);
                return 1;
            }
            ++iCount;
            const float f = static_cast<float>(iCount) * kStep;
            fCurTopH = (1.0f - f) * fTopH;
            fCurBottomH = (1.0f - f) * fBottomH;
            fCurBottomY = 480.0f - fCurBottomH;
        }
    }
    Place();
    return 1;
}

int CFlightPanel::Draw() {
    if (bVisible == 0) return 1;
    if (pTopBand != nullptr && pTopBand->m_bVisible != 0) pTopBand->Draw();
    if (pBottomBand != nullptr && pBottomBand->m_bVisible != 0) pBottomBand->Draw();
    if (pLabel != nullptr && pLabel->m_bVisible != 0) pLabel->Render();
    return 1;
}
