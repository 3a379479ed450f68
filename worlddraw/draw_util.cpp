#include "worlddraw/draw_util.h"

#include <cstring>

#include "engine/graph/graph_man.h"
#include "engine/tex/tex_man.h"

gfx::Device* WorldDevice() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr; }

gfx::Texture* WorldTexture(const char* name) {
    CTexMan* man = GetTexMan();
    if (man == nullptr) return nullptr;
    CTexture* t = man->GetTexture(name);
    return t != nullptr ? t->m_pTexture : nullptr;
}

void WorldLoadTexture(const char* name) {
    if (CTexMan* man = GetTexMan()) man->NewLoad(name);
}

void WorldUnloadTexture(const char* name) {
    CTexMan* man = GetTexMan();
    if (man == nullptr) return;
    // The texture table keeps no count of users: the glow sprites are shared with the aircraft's
    // model and the halo between the sky and the weather, and whichever of them goes first has
    // already let the texture go. Only a texture still held is released.
    if (man->Holds(name)) man->UnloadFree(name);
}

gfx::COLOR WorldColourFactor(const float colour[4]) {
    auto channel = [](float v) -> gfx::COLOR {
        if (v < 0.0f) v = 0.0f;
        if (v > 1.0f) v = 1.0f;
        return static_cast<gfx::COLOR>(v * 255.0f + 0.5f);
    };
    return (channel(colour[3]) << 24) | (channel(colour[0]) << 16) | (channel(colour[1]) << 8) | channel(colour[2]);
}

dx::Vector3 WorldEyeFromView(const gfx::Matrix& view) {
    // Every tile of a frame asks with the frame's one view: the inverse is made once per view.
    thread_local gfx::Matrix lastView;
    thread_local dx::Vector3 lastEye;
    thread_local bool known = false;
    if (known && std::memcmp(&view, &lastView, sizeof view) == 0) return lastEye;
    gfx::Matrix inv;
    const dx::Vector3 eye = dx::MatrixInverse(&inv, nullptr, &view) == nullptr
                                ? dx::Vector3()
                                : dx::Vector3(inv.m[3][0], inv.m[3][1], inv.m[3][2]);
    lastView = view;
    lastEye = eye;
    known = true;
    return eye;
}

gfx::Matrix WorldViewWithoutTranslation(const gfx::Matrix& view) {
    gfx::Matrix v = view;
    v.m[3][0] = v.m[3][1] = v.m[3][2] = 0.0f;
    return v;
}
