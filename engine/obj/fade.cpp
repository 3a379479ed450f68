#include "engine/obj/fade.h"

#include <cstdlib>

#include "engine/graph/graph_man.h"
#include "engine/obj/render_queue.h"

CObjFade::CObjFade(void*) {}

CObjFade::~CObjFade() {}

int CObjFade::Create() {
    m_bUpdate = 1;
    m_bDraw = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    m_bHasQuad = true;
    WriteQuad();
    return 1;
}

void CObjFade::WriteQuad() {
    if (!m_bHasQuad) return;
    float w = 640.0f, h = 480.0f;
    if (g_pGraphMan != nullptr) {
        w = static_cast<float>(g_pGraphMan->m_rcClient.Width());
        h = static_cast<float>(g_pGraphMan->m_rcClient.Height());
    }
    const float xy[4][2] = {{0.0f, h}, {0.0f, 0.0f}, {w, h}, {w, 0.0f}};
    for (int i = 0; i < 4; ++i) m_Quad[i] = {xy[i][0], xy[i][1], 0.9f, 1.0f, QuadColor(m_iFadeLevel)};
}

int CObjFade::UpdateProc() {
    if (m_iFadeState == kFadingOut) {
        m_iFadeLevel += m_iFadeStep;
        if (m_iFadeLevel > 254) {
            m_iFadeLevel = 255;
            m_iFadeState = kDark;
        }
    } else if (m_iFadeState == kFadingIn) {
        m_iFadeLevel -= m_iFadeStep;
        if (m_iFadeLevel < 1) {
            m_iFadeLevel = 0;
            m_iFadeState = kClear;
        }
    } else {
        return 1;
    }
    WriteQuad();
    return 1;
}

int CObjFade::AddRender() {
    QueueMainRender(this, 5);
    return 1;
}

int CObjFade::Render() {
    if (!m_bHasQuad) return 1;
    return 1;
}

void CObjFade::StartFadeOut(int iStep) {
    m_iFadeState = kFadingOut;
    m_iFadeLevel = 0;
    m_iFadeStep = iStep;
}

int CObjFade::StartFadeIn(int iStep) {
    m_iFadeState = kFadingIn;
    m_iFadeLevel = 255;
    m_iFadeStep = std::abs(iStep);
    return 1;
}
