// The screen fader: a black quad over the whole screen whose opacity ramps per step.
#pragma once
#include <cstdint>

#include "engine/obj/obj.h"

class CgmVB;

class CObjFade : public CObjDyn {
public:
    enum FadeState { kFadingOut = 1, kDark = 2, kFadingIn = 3, kClear = 4 };

    explicit CObjFade(void* pParam = nullptr);
    ~CObjFade() override;

    int Create() override;
    int UpdateProc() override;
    int AddRender() override;
    int Render() override;

    void StartFadeOut(int iStep);
    int StartFadeIn(int iStep);

    // The quad's vertex colour for a level: nearly black, alpha = level.
    static uint32_t QuadColor(int level) { return (static_cast<uint32_t>(level) << 24) | 0x010101u; }

    int m_iFadeState = kDark;
    int m_iFadeLevel = 255;
    int m_iFadeStep = 0;

private:
    // Rewrites the quad's four vertices with the current level (nothing without the quad).
    void WriteQuad(uint32_t lockFlags);

    CgmVB* m_pQuad = nullptr;
};
