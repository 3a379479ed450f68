// Helpers shared by the panel and its gauges: sprites cut from the panel texture, and
// viewports given in the 640 x 480 virtual screen.
#pragma once
#include "engine/graph/viewport_guard.h"
#include "engine/sprite/sprite_anime.h"

constexpr const char* kPanelTexture = "INST_PNL.tga";
constexpr int kPanelTextureSize = 512;

// Flags of NewPanelSprite.
enum PanelSpriteFlags {
    PANEL_BLEND = 1,    // alpha blending on
    PANEL_LINEAR = 2,   // linear filtering (else point)
};

// A sprite of the panel texture at (x, y), w x h, texel origin (u, v) and, where uEnd/vEnd are
// above 0, the given texel end; tinted (r, g, b) at alpha 255; its vertex buffer made.
CSpriteItem* NewPanelSprite(int x, int y, int w, int h, int u, int v, int uEnd, int vEnd, int r, int g, int b,
                            int flags);

// Sets the device viewport to the virtual rectangle, scaled to the client size in integers.
void SetPanelViewport(int x, int y, int w, int h);

// Draws and deletes sprites that may be missing.
inline void DrawSprite(CSpriteItem* s) {
    if (s != nullptr) s->Render();
}
inline void DrawSpriteNoStates(CSpriteItem* s) {
    if (s != nullptr) s->DrawNoStates();
}
template <typename T>
void DeleteAndNull(T*& p) {
    delete p;
    p = nullptr;
}

// Conversion toward zero to an int, as the float-to-int conversion does, held within the int
// range; a value that is not a number gives 0.
int TruncToInt(double v);
