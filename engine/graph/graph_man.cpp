#include "engine/graph/graph_man.h"

#include "engine/sound/sound_man.h"

CGraphMan* g_pGraphMan = nullptr;

CGraphMan::CGraphMan() {}

CGraphMan::~CGraphMan() {
    delete g_pSoundMan;
    g_pSoundMan = nullptr;
}

int CGraphMan::Create(plat::HWND hwnd, int, const int*, int fullScreen) {
    m_hWnd = hwnd;
    m_hWndFocus = hwnd;
    m_bFullScreen = fullScreen;
    if (m_bSound) {
        g_pSoundMan = new CSoundMan;
        g_pSoundMan->Create(hwnd);
    }
    return 1;
}

int32_t CGraphMan::Initialize3DEnvironment() { return 0; }
int32_t CGraphMan::ResetDevice() { return 0; }
void CGraphMan::BeginUpdate() {}
void CGraphMan::EndUpdate() {}
void CGraphMan::BeginRender() {}
int CGraphMan::RenderPacks() { return 1; }
void CGraphMan::EndRender() {}
int32_t CGraphMan::TestCooperativeLevel() { return 0; }
int32_t CGraphMan::Clear(uint32_t, float, uint32_t) { return 0; }
int32_t CGraphMan::Present() { return 0; }
