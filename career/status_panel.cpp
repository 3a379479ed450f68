/*
 * Builds the status tab once from g_GameStat: Create allocates every sprite and number display,
 * the destructor frees them, and Render draws whichever exist. The lesson rows depend on the last
 * passed lesson, which is copied into m_iLast at Create so that Render shows the same rows Create
 * filled; nothing is refreshed afterwards. A failed allocation leaves a null pointer, which
 * drawing and freeing skip.
 */
#include "career/status_panel.h"

#include <new>

#include "career/flight_results.h"
#include "career/licence_widgets.h"
#include "menus/scene.h"
#include "state/game_stat.h"

namespace {

constexpr const char* kHub = "09-00.dds";
constexpr const char* kLabels = "09-01.dds";

// Uses a square texture of texW pixels; when the allocation fails it returns null before any
// setup.
CSpriteItem* NewSprite(const char* tex, int texW, int x, int y, int w, int h, int u, int v, int alpha, int visible = 1) {
    CSpriteItem* s = new (std::nothrow) CSpriteItem;
    if (s == nullptr) return nullptr;
    SetupMenuSprite(*s, tex, texW, texW, x, y, w, h, u, v, alpha, visible);
    // The captions are drawn without blending, each with the paper round its text to the edge
    // of its cell, and their cells touch the record table's labels.
    KeepSpriteInCell(*s);
    return s;
}

CNumberDisplay* NewDigits(int digits, int x, int y, int value) {
    CNumberDisplay* d = new (std::nothrow) CNumberDisplay(digits);
    if (d == nullptr) return nullptr;
    d->SetPos(x, y);
    d->SetValue(value);
    return d;
}

void Draw(CSpriteItem* s) {
    if (s != nullptr) s->Render();
}

void Draw(CNumberDisplay* d) {
    if (d != nullptr) d->Render();
}

template <class T>
void Free(T*& p) {
    // Nulls the pointer after the delete, and deleting a null pointer does nothing.
    delete p;
    p = nullptr;
}

// A lesson's course icon and title strip in "09-01.dds"; a number outside the lesson table has
// neither.
void LessonLine(int lesson, int iconY, int iconH, int iconV, int titleY, CSpriteItem** icon, CSpriteItem** title) {
    if (IsLessonIndex(lesson) == 0) return;
    const int course = g_GameStat.LessonTable[lesson].iCourse;
    *icon = NewSprite(kLabels, 512, 99, iconY, 75, iconH, 75 * (course >= 0 && course <= 2 ? course : 0), iconV, 0);
    int u = 0, v = 0;
    LessonTitleUV(lesson, &u, &v);
    *title = NewSprite(kLabels, 512, 290, titleY, 256, 24, u, v, 0);
}

struct Caption {
    int x, y, w, h, u, v;
    int shown;  // 0 always, 1 with a lesson passed, 2 with a next lesson
};
// Create tests the shown column: with last lesson 0 the kind 1 captions are hidden, and with last
// lesson 25 the kind 2 ones are.
constexpr Caption kCaptions[12] = {
    {92, 104, 47, 24, 439, 50, 0},   {100, 160, 171, 19, 340, 411, 1}, {100, 255, 171, 19, 340, 431, 2},
    {229, 355, 111, 19, 0, 77, 0},   {418, 354, 46, 23, 442, 74, 0},   {502, 354, 23, 23, 489, 74, 0},
    {174, 187, 49, 25, 296, 53, 1},  {174, 282, 49, 25, 296, 53, 2},   {179, 217, 24, 25, 415, 50, 1},
    {179, 312, 24, 25, 415, 50, 2},  {232, 217, 49, 25, 345, 53, 1},   {232, 312, 49, 25, 345, 53, 2},
};

}  // namespace

CPanelStatus::~CPanelStatus() {
    for (CSpriteItem*& s : m_pHelpIcon) Free(s);
    for (CSpriteItem*& s : m_pHelpLabel) Free(s);
    for (CSpriteItem*& s : m_pCaption) Free(s);
    Free(m_pName);
    Free(m_pLastIcon);
    Free(m_pLastTitle);
    Free(m_pNextIcon);
    Free(m_pNextTitle);
    Free(m_pLastMark);
    Free(m_pNextMark);
    Free(m_pHours);
    Free(m_pMinutes);
}

int CPanelStatus::Create() {
    const int L = g_GameStat.iLastPassedLesson;
    m_iLast = L;
    m_pHelpIcon[0] = NewSprite(kHub, 256, 190, 399, 41, 34, 43, 148, 1);
    m_pHelpIcon[1] = NewSprite(kHub, 256, 320, 399, 41, 34, 85, 148, 1);
    m_pHelpLabel[0] = NewSprite(kLabels, 512, 232, 399, 88, 34, 89, 477, 1);
    m_pHelpLabel[1] = NewSprite(kLabels, 512, 362, 399, 88, 34, 177, 477, 1);
    for (int i = 0; i < 12; ++i) {
        const Caption& c = kCaptions[i];
        // All twelve captions are made and drawn either way, and the visible flag goes to the
        // sprite. The L <= 24 test matches the L < 25 test that builds the next-lesson row.
        const int visible = c.shown == 0 || (c.shown == 1 && L != 0) || (c.shown == 2 && L <= 24);
        m_pCaption[i] = NewSprite(kLabels, 512, c.x, c.y, c.w, c.h, c.u, c.v, 0, visible);
    }
    m_pName = new (std::nothrow) CPilotNameLabel;
    if (m_pName != nullptr) {
        m_pName->SetColor(1, 1, 1, 255);
        m_pName->SetPos(117, 129);
    }
    if (L != 0) {
        LessonLine(L, 187, 25, 28, 218, &m_pLastIcon, &m_pLastTitle);
        m_pLastMark = NewDigits(2, 206, 220, LessonMark(L));
    }
    if (L < 25) {
        const int next = NextCareerLesson(L);
        LessonLine(next, 282, 24, 29, 313, &m_pNextIcon, &m_pNextTitle);
        // NextCareerLesson gives the row's icon and title, while the mark's digits come from
        // GetNextLesson.
        m_pNextMark = NewDigits(2, 206, 315, LessonMark(g_GameStat.GetNextLesson()));
    }
    int total = 0;
    // Sums the minute counters; for example, 135 minutes shows as 2 hours and 15 minutes.
    for (int m : g_GameStat.iTotalMinutes) total += m;
    m_pHours = NewDigits(4, 364, 355, total / 60);
    m_pMinutes = NewDigits(2, 474, 355, total % 60);
    return 1;
}

int CPanelStatus::Render() {
    for (CSpriteItem* s : m_pHelpIcon) Draw(s);
    for (CSpriteItem* s : m_pHelpLabel) Draw(s);
    for (CSpriteItem* s : m_pCaption) Draw(s);
    // Tests the copy taken at Create rather than g_GameStat, so the rows are drawn under the same
    // conditions they were built under.
    if (m_iLast != 0) {
        Draw(m_pLastIcon);
        Draw(m_pLastTitle);
        Draw(m_pLastMark);
    }
    if (m_iLast < 25) {
        Draw(m_pNextIcon);
        Draw(m_pNextTitle);
        Draw(m_pNextMark);
    }
    Draw(m_pHours);
    Draw(m_pMinutes);
    if (m_pName != nullptr) m_pName->Render();
    return 1;
}
