/*
 * Draws the attitude indicator by rebuilding, every frame, two triangle-fan vertex buffers for sky
 * and ground and a two-point line buffer for the horizon. These are drawn untextured with alpha
 * blending, under the variant's frame sprites. Create always builds the compact variant and adds
 * the round or rectangular one by panel kind. Render picks a variant and calls its UpdateHorizon
 * wrapper, which clips the pitched and banked horizon against that variant's window and lays out
 * the pitch ladder; Render then draws. Pitch and bank pass through TakeAttitude, which keeps the
 * last usable values, and all positions are in a 640 by 480 panel space scaled to the client
 * rectangle.
 */
#include "panel/gauge_attitude.h"

#include <cmath>
#include <cstring>

#include "engine/graph/graph_man.h"
#include "engine/sprite/sprite.h"
#include "panel/line2d.h"
#include "panel/panel_sprite.h"

namespace {

// Indexes kGeometry. kRound clips against the ring from Ring, the other two against their window
// rectangle.
enum Variant { kRound = 0, kRect = 1, kCompact = 2 };

struct HorizonGeometry {
    float cy;        // horizon height at pitch 0
    float xa, xb;    // the horizon segment before rotation
    Rect2D window;   // the rectangular variants' window
};
// The round row's window is all zeros because that variant never uses it; it clips against Ring
// instead.
constexpr HorizonGeometry kGeometry[3] = {
    {353.0f, 154.0f, 354.0f, {0, 0, 0, 0}},
    {331.5f, 103.0f, 203.0f, {153.0f, 274.0f, 264.0f, 389.0f}},
    {388.5f, -1.0f, 99.0f, {49.0f, 331.0f, 160.0f, 444.0f}},
};

// 36 ring points plus the first one repeated, so the polygon closes.
constexpr int kRingPoints = 37;

// The circular window: 36 points on a circle, then the first again.
void Ring(Vertex2D out[kRingPoints]) {
    for (int k = 0; k < 36; ++k) {
        // Point k lies 10k degrees round a circle of radius 60.5 px centred on (254, 353). Because
        // x uses sin and y uses cos, point 0 is (254, 413.5).
        const double a = 10.0 * k * 0.017453292519943295;
        out[k] = {static_cast<float>(254.0 + 60.5 * std::sin(a)), static_cast<float>(353.0 + 60.5 * std::cos(a)), 0.0f};
    }
    out[36] = out[0];
}

CgmVB* NewBuffer(int vertices, gfx::PrimitiveType type, int prims) {
    // Returns null without a graphics manager or when the buffer cannot be made. Otherwise it
    // records the primitive type, vertex count, stride and primitive count that the buffer's
    // Render uses.
    if (g_pGraphMan == nullptr) return nullptr;
    CgmVB* vb = g_pGraphMan->CreateVertexBuffer(static_cast<uint32_t>(vertices * sizeof(SpriteVertex)),
                                                gfx::USAGE_WRITEONLY, kSpriteFVF, gfx::POOL_SYSTEMMEM);
    if (vb == nullptr) return nullptr;   // logged by the graphics manager
    vb->m_iPrimType = type;
    vb->m_iVertexCount = vertices;
    vb->m_iStride = sizeof(SpriteVertex);
    vb->m_dwFVF = kSpriteFVF;
    vb->m_iStartVertex = 0;
    vb->m_iPrimCount = prims;
    return vb;
}

// Makes the three buffers of a variant; false (and none kept) when one cannot be made.
bool NewHorizonBuffers(int fanVertices, CgmVB** sky, CgmVB** ground, CgmVB** line) {
    *sky = NewBuffer(fanVertices, gfx::PT_TRIANGLEFAN, fanVertices - 2);
    // A fan of n vertices makes n − 2 triangles. The round variant passes 39, which matches the 37
    // ring points plus two crossings; the rectangles pass 5.
    if (*sky == nullptr) return false;
    *ground = NewBuffer(fanVertices, gfx::PT_TRIANGLEFAN, fanVertices - 2);
    if (*ground == nullptr) return false;
    *line = NewBuffer(2, gfx::PT_LINELIST, 1);
    return *line != nullptr;
}

// Without a graphics manager this falls back to 640 by 480, which makes FillFan's scale factors
// exactly 1.
void ClientSize(float* W, float* H) {
    *W = 640.0f;
    *H = 480.0f;
    if (g_pGraphMan != nullptr) {
        *W = static_cast<float>(g_pGraphMan->m_rcClient.Width());
        *H = static_cast<float>(g_pGraphMan->m_rcClient.Height());
    }
}

// Writes the polygon into the buffer as a fan; the primitive count follows. An empty side
// draws nothing rather than an earlier frame's polygon.
void FillFan(CgmVB* vb, const Vertex2D* poly, int count, int minCount, uint32_t colour) {
    if (vb == nullptr) return;
    // A polygon of minCount points or fewer, or one with more points than the buffer holds, gets
    // zero primitives and so draws nothing.
    if (count <= minCount || count > vb->m_iVertexCount || vb->m_pVertexBuffer == nullptr) {
        vb->m_iPrimCount = 0;
        return;
    }
    float W, H;
    ClientSize(&W, &H);
    uint8_t* data = nullptr;
    // A failed lock also leaves zero primitives, so the fan never draws stale vertices.
    if (gfx::Failed(vb->m_pVertexBuffer->Lock(0, 0, &data, 0)) || data == nullptr) {
        vb->m_iPrimCount = 0;
        return;
    }
    for (int i = 0; i < count; ++i) {
        // 0.0015625 is 1/640 and 0.0020833334 is 1/480, so each point goes from panel space to the
        // client size. At a client size of 1280 by 960, x 254 becomes 508.
        SpriteVertex v{poly[i].x * (W * 0.0015625f), poly[i].y * (H * 0.0020833334f), 0.0f, 1.0f, colour, 0.0f, 0.0f};
        std::memcpy(data + i * sizeof(SpriteVertex), &v, sizeof v);
    }
    vb->m_pVertexBuffer->Unlock();
    vb->m_iPrimCount = count - 2;
}

}  // namespace

// The compact variant is built for every panel kind, since Render can ask for it on any. Kind 0
// adds the round variant and kind 1 the rectangular one.
int CGaugeAttitude::Create() {
    CreateCommon();
    if (m_iPanelKind == 0) CreateRound();
    else if (m_iPanelKind == 1) CreateRect();
    return 1;
}

void CGaugeAttitude::CreateRound() {
    m_iCentreX = 254;
    m_iCentreY = 353;
    m_pBezel = NewPanelSprite(m_iX, m_iY, 122, 122, 386, 322, -1, -1, 255, 255, 255, PANEL_BLEND);
    m_pRollPointer = NewPanelSprite(m_iX + 56, m_iY + 6, 11, 20, 199, 347, -1, -1, 255, 255, 255, PANEL_BLEND | PANEL_LINEAR);
    // If a buffer cannot be made, the ladder marks stay null, and UpdateHorizon skips null marks.
    if (!NewHorizonBuffers(39, &m_pRoundSky, &m_pRoundGround, &m_pRoundLine)) return;
    for (int i = 0; i < 16; ++i) {
        const bool even = i % 2 == 0;
        // Even marks are 36 px wide and odd ones 24 px, all centred on x 254, so long and short
        // marks alternate down the ladder.
        m_pLadder[i] = NewPanelSprite(254 - (even ? 18 : 12), 413, even ? 36 : 24, 5, 209, 319, 211, 324, 255, 255, 255,
                                      PANEL_BLEND | PANEL_LINEAR);
    }
}

void CGaugeAttitude::CreateRect() {
    m_iCentreX = 208;
    m_iCentreY = 331;
    m_pRectFrame = NewPanelSprite(130, 268, 164, 146, 172, 169, -1, -1, 255, 255, 255, PANEL_BLEND);
    m_pRectRollPointer = NewPanelSprite(205, 282, 11, 20, 199, 346, -1, -1, 255, 255, 255, PANEL_BLEND | PANEL_LINEAR);
    m_pRectSymbol = NewPanelSprite(171, 326, 78, 14, 132, 393, 209, 406, 255, 255, 255, PANEL_BLEND);
    m_pRectRollScale = NewPanelSprite(162, 277, 97, 32, 266, 131, 362, 162, 255, 255, 255, PANEL_BLEND);
    m_pRectEdge[0] = NewPanelSprite(153, 274, 3, 116, 160, 179, 162, 188, 0, 255, 0, PANEL_BLEND);
    m_pRectEdge[1] = NewPanelSprite(264, 274, 3, 116, 160, 179, 162, 188, 0, 255, 0, PANEL_BLEND);
    m_pRectEdge[2] = NewPanelSprite(153, 274, 114, 3, 156, 174, 166, 175, 0, 255, 0, PANEL_BLEND);
    m_pRectEdge[3] = NewPanelSprite(153, 387, 114, 3, 156, 174, 166, 175, 0, 255, 0, PANEL_BLEND);
    if (!NewHorizonBuffers(5, &m_pRectSky, &m_pRectGround, &m_pRectLine)) return;
    for (int i = 0; i < 16; ++i) {
        const bool even = i % 2 == 0;
        // The rectangular variant fills the same m_pLadder as the round one; Create builds only
        // one of the two for a given panel kind.
        m_pLadder[i] = NewPanelSprite(208 - (even ? 18 : 12), 391, even ? 36 : 24, 5, 209, 318, 211, 323, 255, 255, 255,
                                      PANEL_BLEND | PANEL_LINEAR);
    }
}

void CGaugeAttitude::CreateCommon() {
    m_iCompactCentreX = 104;
    m_iCompactCentreY = 387;
    m_pCompactFrame = NewPanelSprite(45, 329, 141, 117, 193, 174, -1, -1, 255, 255, 255, PANEL_BLEND);
    m_pCompactRollPointer = NewPanelSprite(98, 338, 11, 20, 199, 347, -1, -1, 255, 255, 255, PANEL_BLEND | PANEL_LINEAR);
    m_pCompactSymbol = NewPanelSprite(66, 384, 78, 14, 132, 394, -1, -1, 255, 255, 255, PANEL_BLEND);
    m_pCompactRollScale = NewPanelSprite(54, 331, 97, 32, 266, 132, 362, 163, 255, 255, 255, PANEL_BLEND);
    m_pCompactEdge[0] = NewPanelSprite(48, 330, 3, 113, 160, 179, 162, 189, 0, 255, 0, PANEL_BLEND);
    m_pCompactEdge[1] = NewPanelSprite(159, 330, 3, 113, 160, 179, 162, 189, 0, 255, 0, PANEL_BLEND);
    m_pCompactEdge[2] = NewPanelSprite(48, 330, 114, 3, 156, 174, 166, 176, 0, 255, 0, PANEL_BLEND);
    m_pCompactEdge[3] = NewPanelSprite(48, 442, 114, 3, 156, 174, 166, 176, 0, 255, 0, PANEL_BLEND);
    if (!NewHorizonBuffers(5, &m_pCompactSky, &m_pCompactGround, &m_pCompactLine)) return;
    for (int i = 0; i < 16; ++i) {
        const bool even = i % 2 == 0;
        m_pCompactLadder[i] = NewPanelSprite(104 - (even ? 18 : 12), 413, even ? 36 : 24, 5, 209, 319, 211, 324, 255, 255,
                                             255, PANEL_BLEND | PANEL_LINEAR);
    }
}

// Frees the sprites and buffers of all three variants, whichever Create built.
void CGaugeAttitude::Release() {
    DeleteAndNull(m_pBezel);
    DeleteAndNull(m_pRollPointer);
    DeleteAndNull(m_pRectFrame);
    DeleteAndNull(m_pRectRollPointer);
    DeleteAndNull(m_pRectSymbol);
    DeleteAndNull(m_pRectRollScale);
    DeleteAndNull(m_pCompactFrame);
    DeleteAndNull(m_pCompactRollPointer);
    DeleteAndNull(m_pCompactSymbol);
    DeleteAndNull(m_pCompactRollScale);
    for (int i = 0; i < 4; ++i) {
        DeleteAndNull(m_pRectEdge[i]);
        DeleteAndNull(m_pCompactEdge[i]);
    }
    for (int i = 0; i < 16; ++i) {
        DeleteAndNull(m_pLadder[i]);
        DeleteAndNull(m_pCompactLadder[i]);
    }
    DeleteAndNull(m_pRectSky);
    DeleteAndNull(m_pRectGround);
    DeleteAndNull(m_pRectLine);
    DeleteAndNull(m_pRoundSky);
    DeleteAndNull(m_pRoundGround);
    DeleteAndNull(m_pRoundLine);
    DeleteAndNull(m_pCompactSky);
    DeleteAndNull(m_pCompactGround);
    DeleteAndNull(m_pCompactLine);
}

void CGaugeAttitude::TakeAttitude(float* pitch, float* roll) {
    // A pitch or bank that is not a number, or so large that the geometry overflows, keeps
    // the last usable one: the indicator never draws from a NaN.
    if (std::isfinite(m_fPitch) && std::fabs(m_fPitch) < 1.0e6f) m_fGoodPitch = m_fPitch;
    // Render calls this again after UpdateHorizon has. With the members unchanged in between, both
    // calls return the same pair.
    if (std::isfinite(m_fRoll) && std::fabs(m_fRoll) < 1.0e6f) m_fGoodRoll = m_fRoll;
    *pitch = m_fGoodPitch;
    *roll = m_fGoodRoll;
}

void CGaugeAttitude::UpdateHorizon(int variant, CgmVB* sky, CgmVB* ground, CgmVB* line, CSpriteItem* const* ladder,
                                   int lx, int ly) {
    float pitch, roll;
    TakeAttitude(&pitch, &roll);
    const HorizonGeometry& g = kGeometry[variant];
    // p is the pitch in degrees, and d the horizon's shift at 2.24 px per degree. A pitch of 0.1
    // rad gives p ≈ 5.73 and d ≈ 12.8, so the round variant's level line sits at y ≈ 365.8.
    const float p = pitch * 57.295776f;
    const float d = p * 0.04f * 56.0f;
    const float y0 = g.cy + d;
    float x1 = g.xa, y1 = y0, x2 = g.xb, y2 = y0;
    RotatePoint(g.xa, y0, 100.0f, -d, -roll, &x1, &y1);
    RotatePoint(g.xa, y0, 100.0f, -d, -roll, &x2, &y2);
    const Segment2D seg{x1, y1, x2, y2};

    // Each side of the clip can hold up to the 37 ring points plus the two crossings, hence
    // kRingPoints + 2.
    Vertex2D pos[kRingPoints + 2], neg[kRingPoints + 2];
    int np = 0, nn = 0;
    // The round variant clips against the ring, the others against their fixed window. pos becomes
    // the sky fan and neg the ground fan.
    if (variant == kRound) {
        Vertex2D ring[kRingPoints];
        Ring(ring);
        const int n = kRingPoints;
        ClipSegmentToPolygon(&seg, &n, ring, &np, pos, &nn, neg);
    } else {
        ClipSegmentToRect(&seg, &g.window, &np, pos, &nn, neg);
    }
    // The round fan needs at least three points to draw; the rectangles pass 0.
    const int minCount = variant == kRound ? 2 : 0;
    FillFan(sky, pos, np, minCount, 0x7F0000FFu);
    FillFan(ground, neg, nn, minCount, 0x7F7F4040u);
    if (line != nullptr) {
        // The line buffer's primitive count is cleared first. A side with fewer than three points,
        // or a failed lock, then draws no line left from an earlier frame.
        line->m_iPrimCount = 0;
        if (np >= 3 && nn >= 3 && line->m_pVertexBuffer != nullptr) {
            // The line runs from the first to the last point of the sky polygon, scaled to the
            // client size the same way as the fans.
            const Vertex2D ends[2] = {pos[0], pos[np - 1]};
            float W, H;
            ClientSize(&W, &H);
            uint8_t* data = nullptr;
            if (!gfx::Failed(line->m_pVertexBuffer->Lock(0, 0, &data, 0)) && data != nullptr) {
                for (int i = 0; i < 2; ++i) {
                    SpriteVertex v{ends[i].x * (W * 0.0015625f), ends[i].y * (H * 0.0020833334f), 0.0f, 1.0f,
                                   0xFFFFFFFFu, 0.0f, 0.0f};
                    std::memcpy(data + i * sizeof(SpriteVertex), &v, sizeof v);
                }
                line->m_pVertexBuffer->Unlock();
                line->m_iPrimCount = 1;
            }
        }
    }

    // The pitch ladder: a mark every 5 degrees, 2.4 px per degree, repeating every 10.
    for (int i = 0; i < 16; ++i)
        if (ladder[i] != nullptr) ladder[i]->SetVisible(0);
    // u is the negated pitch truncated toward zero to a multiple of 10, and s is the ladder's
    // offset at 2.4 px per degree. For p = −13: t = 13, u = 10, and s = 12 − 2 × 2.4 = 7.2.
    const float t = -p;
    const double tt = std::trunc(static_cast<double>(t));
    const float u = static_cast<float>(tt - std::fmod(tt, 10.0));
    const float s = 12.0f - (u + 5.0f - t) * 0.2f * 12.0f;
    for (int i = 0; i < 16; ++i) {
        CSpriteItem* m = ladder[i];
        if (m == nullptr) continue;
        // Marks sit 12 px (5 degrees) apart, starting 96 px above the centre. In the example, mark
        // i lands at ly − 103.2 + 12i.
        const float y = static_cast<float>(ly) - 96.0f - s + 12.0f * static_cast<float>(i);
        m->SetPosYF(y);
        m->SetVisible(1);
        // A mark placed more than 50 px above or below the centre is hidden again.
        if (y < static_cast<float>(ly - 50) || y > static_cast<float>(ly + 50)) m->SetVisible(0);
        const float x = m->m_fX;
        // Each mark turns by the negative bank. The offset arguments are the centre (lx, ly) minus
        // the mark's own truncated position.
        m->SetRotation(x, y, static_cast<float>(lx - TruncToInt(x)), static_cast<float>(ly - TruncToInt(y)), -roll);
    }
}

void CGaugeAttitude::UpdateHorizonRound() {
    // The round and rectangular variants share m_pLadder and the centre members; the compact
    // variant has its own ladder and centre.
    UpdateHorizon(kRound, m_pRoundSky, m_pRoundGround, m_pRoundLine, m_pLadder, m_iCentreX, m_iCentreY);
}
void CGaugeAttitude::UpdateHorizonRect() {
    UpdateHorizon(kRect, m_pRectSky, m_pRectGround, m_pRectLine, m_pLadder, m_iCentreX, m_iCentreY);
}
void CGaugeAttitude::UpdateHorizonCommon() {
    UpdateHorizon(kCompact, m_pCompactSky, m_pCompactGround, m_pCompactLine, m_pCompactLadder, m_iCompactCentreX,
                  m_iCompactCentreY);
}

void CGaugeAttitude::DrawHorizon(CgmVB* sky, CgmVB* ground, CgmVB* line, int clockwiseCull) {
    // Without a device nothing is drawn.
    gfx::Device* d = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    if (d == nullptr) return;
    d->SetTexture(0, nullptr);
    d->SetVertexShader(kSpriteFVF);
    d->SetRenderState(gfx::RS_ZENABLE, 0);
    d->SetRenderState(gfx::RS_ZWRITEENABLE, 0);
    d->SetRenderState(gfx::RS_ZBIAS, 0);
    d->SetRenderState(gfx::RS_LIGHTING, 0);
    // The round variant culls clockwise and the rectangles counter-clockwise. The cull mode is the
    // only state put back afterwards, to counter-clockwise.
    d->SetRenderState(gfx::RS_CULLMODE, clockwiseCull ? gfx::CULL_CW : gfx::CULL_CCW);
    d->SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    d->SetTextureStageState(0, gfx::TSS_ADDRESSU, gfx::TADDRESS_CLAMP);
    d->SetTextureStageState(0, gfx::TSS_ADDRESSV, gfx::TADDRESS_CLAMP);
    d->SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
    d->SetTextureStageState(0, gfx::TSS_MINFILTER, gfx::TEXF_LINEAR);
    // The blending and texture-stage settings that follow modulate by the diffuse colour, with
    // stages 1 and 2 switched off.
    d->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    d->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
    d->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    d->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    d->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    d->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    d->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
    d->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    d->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
    for (uint32_t stage = 1; stage <= 2; ++stage) {
        d->SetTextureStageState(stage, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
        d->SetTextureStageState(stage, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
    }
    // Sky, then ground, then line, so the line lies over both fills. Null buffers left by a failed
    // Create are skipped.
    for (CgmVB* vb : {sky, ground, line}) {
        if (vb == nullptr) continue;
        vb->m_iStartVertex = 0;
        vb->Render(0);
    }
    d->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
}

// compact == 1 selects the compact variant on any panel. Otherwise kind 1 draws the rectangle, and
// every other kind draws the round dial.
int CGaugeAttitude::Render(int compact) {
    float pitch, roll;
    // Held for the whole call, around each SetPanelViewport below.
    ViewportGuard keep;
    if (compact == 1) {
        UpdateHorizonCommon();
        // Called again after the update only to read the roll for the pointer.
        TakeAttitude(&pitch, &roll);
        DrawSprite(m_pCompactFrame);
        // The compact window is 114 px wide, as its edges and the rectangular variant show.
        SetPanelViewport(48, 330, 114, 116);
        DrawHorizon(m_pCompactSky, m_pCompactGround, m_pCompactLine, 0);
        if (m_pCompactRollPointer != nullptr) {
            m_pCompactRollPointer->SetRotation(98, 338, 5, 51, -roll);
            m_pCompactRollPointer->Render();
        }
        DrawSprite(m_pCompactRollScale);
        for (CSpriteItem* e : m_pCompactEdge) DrawSprite(e);
        for (CSpriteItem* m : m_pCompactLadder) DrawSprite(m);
        DrawSprite(m_pCompactSymbol);
    } else if (m_iPanelKind == 1) {
        UpdateHorizonRect();
        TakeAttitude(&pitch, &roll);
        DrawSprite(m_pRectFrame);
        // The viewport confines the fans and ladder to the window, whose edges are then drawn over
        // them.
        SetPanelViewport(153, 274, 114, 116);
        DrawHorizon(m_pRectSky, m_pRectGround, m_pRectLine, 0);
        if (m_pRectRollPointer != nullptr) {
            m_pRectRollPointer->SetRotation(205, 282, 5, 51, -roll);
            m_pRectRollPointer->Render();
        }
        DrawSprite(m_pRectRollScale);
        for (CSpriteItem* e : m_pRectEdge) DrawSprite(e);
        for (CSpriteItem* m : m_pLadder) DrawSprite(m);
        DrawSprite(m_pRectSymbol);
    } else {
        UpdateHorizonRound();
        TakeAttitude(&pitch, &roll);
        // The round variant sets no viewport. Its fans are already clipped to the ring, and the
        // bezel is drawn last, over everything.
        DrawHorizon(m_pRoundSky, m_pRoundGround, m_pRoundLine, 1);
        for (CSpriteItem* m : m_pLadder) DrawSprite(m);
        if (m_pRollPointer != nullptr) {
            m_pRollPointer->SetRotation(static_cast<float>(m_iX + 56), static_cast<float>(m_iY + 6), 5, 55, -roll);
            m_pRollPointer->Render();
        }
        DrawSprite(m_pBezel);
    }
    return 1;
}
