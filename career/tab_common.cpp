/*
 * Helpers the tab panels share: a sprite factory, the help-bar sprites that TabHelpSprites owns
 * and frees, a command lookup, the client size and the device viewport. Each copes with a missing
 * graphics manager or a failed allocation by doing nothing or returning null.
 */
#include "career/tab_common.h"

#include <new>

#include "engine/graph/graph_man.h"
#include "engine/obj/command_list.h"
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

namespace {

// Null without a graphics manager, which makes SetTabViewport return without setting anything.
gfx::Device* Device() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr; }

}  // namespace

CSpriteItem* NewTabSprite(const char* tex, int texW, int texH, int x, int y, int w, int h, int u, int v,
                          int alphaBlend) {
    CSpriteItem* s = new (std::nothrow) CSpriteItem;
    if (s != nullptr) SetupMenuSprite(*s, tex, texW, texH, x, y, w, h, u, v, alphaBlend, 1);
    return s;
}

TabHelpSprites::~TabHelpSprites() {
    for (int i = 0; i < 2; ++i) {
        delete pIcon[i];
        delete pLabel[i];
        pIcon[i] = pLabel[i] = nullptr;
    }
}

void TabHelpSprites::Create() {
    pIcon[0] = NewTabSprite("09-00.dds", 256, 256, 190, 399, 41, 34, 43, 148, 1);
    pIcon[1] = NewTabSprite("09-00.dds", 256, 256, 320, 399, 41, 34, 85, 148, 1);
    pLabel[0] = NewTabSprite("09-01.dds", 512, 512, 232, 399, 88, 34, 89, 477, 1);
    pLabel[1] = NewTabSprite("09-01.dds", 512, 512, 362, 399, 88, 34, 177, 477, 1);
}

void TabHelpSprites::Render() {
    for (int i = 0; i < 2; ++i) {
        if (pIcon[i] != nullptr) pIcon[i]->Render();
        if (pLabel[i] != nullptr) pLabel[i]->Render();
    }
}

int TabCommand(const CCommandList& list, int i) {
    int code = 0, value = 0;
    // The value half of the pair is read and dropped; a failed Get gives 0.
    return list.Get(i, &code, &value) != 0 ? code : 0;
}

void TabClientSize(int* w, int* h) {
    *w = 640;
    *h = 480;
    if (g_pGraphMan == nullptr) return;
    const int cw = g_pGraphMan->m_rcClient.Width(), ch = g_pGraphMan->m_rcClient.Height();
    // An empty client rectangle keeps the 640 x 480 defaults.
    if (cw > 0 && ch > 0) {
        *w = cw;
        *h = ch;
    }
}

void SetTabViewport(int x, int y, int w, int h) {
    gfx::Device* d = Device();
    if (d == nullptr) return;
    gfx::Viewport vp;
    // Negative arguments are clamped to 0 before the unsigned cast, so -5 becomes 0 rather than a
    // huge extent.
    vp.X = static_cast<gfx::DWORD>(x < 0 ? 0 : x);
    vp.Y = static_cast<gfx::DWORD>(y < 0 ? 0 : y);
    vp.Width = static_cast<gfx::DWORD>(w < 0 ? 0 : w);
    vp.Height = static_cast<gfx::DWORD>(h < 0 ? 0 : h);
    vp.MinZ = 0.0f;
    vp.MaxZ = 1.0f;
    d->SetViewport(&vp);
}
