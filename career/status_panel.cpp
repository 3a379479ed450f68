#include "career/status_panel.h"

#include "career/flight_results.h"
#include "career/licence_widgets.h"
#include "engine/sprite/text_widgets.h"
#include "menus/scene.h"
#include "state/game_stat.h"

namespace {

CSpriteItem* NewSprite(const char* tex, int texSize, int x, int y, int w, int h, int u, int v, int alpha, int visible = 1) {
    auto* s = new CSpriteItem(0);
    SetupMenuSprite(*s, tex, texSize, texSize, x, y, w, h, u, v, alpha, visible);
    return s;
}

CNumberDisplay* NewDigits(int digits, int x, int y, int value) {
    auto* d = new CNumberDisplay(digits);
    d->m_bBlankZeros = 1;
    d->m_iValue = value;
    d->SetPos(x, y);
    return d;
}

// A lesson's course mark, title and number, when the lesson can index the lesson table.
void LessonLine(int lesson, int iconY, int iconV, int iconH, int titleY, int markY, CSpriteItem*& icon,
                CSpriteItem*& title, CNumberDisplay*& mark, int markValue) {
    if (IsLessonIndex(lesson) == 0) return;
    const int course = g_GameStat.LessonTable[lesson].iCourse;
    icon = NewSprite("09-01.dds", 512, 99, iconY, 75, iconH, 75 * (course >= 0 && course <= 2 ? course : 0), iconV, 0,
                     course >= 0 && course <= 2 ? 1 : 0);
    int u = 0, v = 0;
    LessonTitleUV(lesson, &u, &v);
    title = NewSprite("09-01.dds", 512, 290, titleY, 256, 24, u, v, 0);
    mark = NewDigits(2, 206, markY, markValue);
}

template <class T>
void Delete(T*& p) {
    delete p;
    p = nullptr;
}

}  // namespace

CPanelStatus::~CPanelStatus() {
    for (CSpriteItem*& s : m_pHelpIcon) Delete(s);
    for (CSpriteItem*& s : m_pHelpLabel) Delete(s);
    for (CSpriteItem*& s : m_pCaption) Delete(s);
    Delete(m_pName);
    Delete(m_pLastIcon);
    Delete(m_pLastTitle);
    Delete(m_pNextIcon);
    Delete(m_pNextTitle);
    Delete(m_pLastMark);
    Delete(m_pNextMark);
    Delete(m_pHours);
    Delete(m_pMinutes);
}

int CPanelStatus::Create() {
    const int L = g_GameStat.iLastPassedLesson;
    m_pHelpIcon[0] = NewSprite("09-00.dds", 256, 190, 399, 41, 34, 43, 148, 1);
    m_pHelpIcon[1] = NewSprite("09-00.dds", 256, 320, 399, 41, 34, 85, 148, 1);
    m_pHelpLabel[0] = NewSprite("09-01.dds", 512, 232, 399, 88, 34, 89, 477, 1);
    m_pHelpLabel[1] = NewSprite("09-01.dds", 512, 362, 399, 88, 34, 177, 477, 1);

    const int last = L != 0 ? 1 : 0;
    const int next = L <= 24 ? 1 : 0;
    struct Cap {
        int x, y, w, h, u, v, shown;
    };
    const Cap caps[kCaptions] = {
        {92, 104, 47, 24, 439, 50, 1},    {100, 160, 171, 19, 340, 411, last}, {100, 255, 171, 19, 340, 431, next},
        {229, 355, 111, 19, 0, 77, 1},    {418, 354, 46, 23, 442, 74, 1},      {502, 354, 23, 23, 489, 74, 1},
        {174, 187, 49, 25, 296, 53, last}, {174, 282, 49, 25, 296, 53, next},  {179, 217, 24, 25, 415, 50, last},
        {179, 312, 24, 25, 415, 50, next}, {232, 217, 49, 25, 345, 53, last},  {232, 312, 49, 25, 345, 53, next},
    };
    for (int i = 0; i < kCaptions; ++i) {
        const Cap& c = caps[i];
        m_pCaption[i] = NewSprite("09-01.dds", 512, c.x, c.y, c.w, c.h, c.u, c.v, 0, c.shown);
    }

    m_pName = new CPilotNameLabel;
    m_pName->SetColor(1, 1, 1, 255);
    m_pName->SetPos(117, 129);

    if (L != 0) LessonLine(L, 187, 28, 25, 218, 220, m_pLastIcon, m_pLastTitle, m_pLastMark, LessonMark(L));
    if (L < 25) {
        const int N = NextCareerLesson(L);
        LessonLine(N, 282, 29, 24, 313, 315, m_pNextIcon, m_pNextTitle, m_pNextMark, LessonMark(g_GameStat.GetNextLesson()));
    }

    int total = 0;
    for (int m : g_GameStat.iTotalMinutes) total += m;
    m_pHours = NewDigits(4, 364, 355, total / 60);
    m_pMinutes = NewDigits(2, 474, 355, total % 60);
    return 1;
}

int CPanelStatus::Render() {
    const int L = g_GameStat.iLastPassedLesson;
    for (CSpriteItem* s : m_pHelpIcon)
        if (s != nullptr) s->Render();
    for (CSpriteItem* s : m_pHelpLabel)
        if (s != nullptr) s->Render();
    for (CSpriteItem* s : m_pCaption)
        if (s != nullptr) s->Render();
    if (L != 0) {
        if (m_pLastIcon != nullptr) m_pLastIcon->Render();
        if (m_pLastTitle != nullptr) m_pLastTitle->Render();
        if (m_pLastMark != nullptr) m_pLastMark->Render();
    }
    if (L < 25) {
        if (m_pNextIcon != nullptr) m_pNextIcon->Render();
        if (m_pNextTitle != nullptr) m_pNextTitle->Render();
        if (m_pNextMark != nullptr) m_pNextMark->Render();
    }
    if (m_pHours != nullptr) m_pHours->Render();
    if (m_pMinutes != nullptr) m_pMinutes->Render();
    if (m_pName != nullptr) m_pName->Render();
    return 1;
}
