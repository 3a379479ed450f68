/*
 * Draws the pilot's logbook as four scrolling rows of sprites and number displays inside a framed
 * window, and wraps it in the logbook tab panel. CLogbookList::Create builds every sprite; SetPos
 * hands the origin to PlaceRow for each row; ScrollTo sets the arrows and fills the rows from
 * g_GameStat through SetRow. SetRow uses the icon, title, pass-mark and number objects without
 * null checks, so Create must run first. CPanelLog owns one list, turns up and down commands into
 * a clamped first-row index of its own and hands it to ScrollTo.
 */
#include "career/logbook_list.h"

#include "career/flight_results.h"
#include "career/licence_widgets.h"
#include "engine/obj/command_list.h"
#include "engine/sprite/text_widgets.h"
#include "menus/scene.h"
#include "state/game_stat.h"

namespace {

constexpr const char* kFrameTex = "09-00.dds";
constexpr const char* kListTex = "09-01.dds";

// Sets the sprite up over the w x h screen rectangle from texel (u, v). Given uR, the texel
// rectangle becomes (u, v)-(uR, vB) and the buffer is rebuilt, so the picture stretches to the
// drawn size: frame edge 4 draws 4 x 298 pixels from the 3 x 17 texels 228..231, 73..90.
CSpriteItem* NewSprite(const char* tex, int texW, int texH, int x, int y, int w, int h, int u, int v, int uR = -1,
                       int vB = -1, int alpha = 0) {
    auto* s = new CSpriteItem(0);
    SetupMenuSprite(*s, tex, texW, texH, x, y, w, h, u, v, alpha, 1);
    if (uR >= 0) {
        s->SetUVRect(u, v, uR, vB);
        s->CreateBuffer();
    }
    return s;
}

// Layout of one of the twelve items in a row: drawn size, texel origin, and an optional right and
// bottom texel corner, -1 when the sprite keeps its own rectangle.
struct ItemRec {
    int w, h, u, v, uR, vB;
    int dx, dy;          // from (x, b)
    int frameTex;        // drawn from "09-00.dds"
};
// Items 2 (course icon), 4 (title) and 11 (pass mark) get their texels in SetRow.
constexpr ItemRec kItemRecs[CLogbookList::kItems] = {
    {19, 23, 396, 53, -1, -1, 32, 1, 0},   {16, 21, 275, 77, -1, -1, 85, 2, 0},
    {75, 24, 0, 29, -1, -1, 120, 0, 0},    {49, 24, 296, 53, -1, -1, 195, 0, 0},
    {256, 24, 0, 98, -1, -1, 52, 27, 0},   {24, 24, 415, 50, -1, -1, 256, 0, 0},
    {49, 24, 346, 53, 394, 78, 310, 0, 0}, {12, 23, 429, 75, 440, 98, 364, 28, 0},
    {11, 20, 76, 125, 84, 144, 378, 31, 1}, {11, 20, 65, 125, 75, 144, 391, 31, 1},
    {11, 20, 65, 125, 75, 144, 404, 31, 1}, {49, 25, 463, 0, -1, -1, 423, 26, 0},
};

// Takes the pointer by reference and nulls it, so the null checks in Render skip anything already
// freed.
void DeleteSprite(CSpriteItem*& s) {
    delete s;
    s = nullptr;
}

}  // namespace

CLogbookList::~CLogbookList() {
    for (CSpriteItem*& s : m_pFrame) DeleteSprite(s);
    for (auto& kind : m_pLines)
        for (CSpriteItem*& s : kind) DeleteSprite(s);
    for (auto& row : m_pItems)
        for (CSpriteItem*& s : row) DeleteSprite(s);
    for (auto& row : m_pNumbers)
        for (CNumberDisplay*& n : row) {
            delete n;
            n = nullptr;
        }
    DeleteSprite(m_pUpArrow);
    DeleteSprite(m_pDownArrow);
}

int CLogbookList::Create() {
    // The frame: corners, edges and the fill, stretched from small pieces.
    m_pFrame[0] = NewSprite(kFrameTex, 256, 256, 83, 93, 4, 4, 228, 70);
    m_pFrame[1] = NewSprite(kFrameTex, 256, 256, 83, 391, 4, 4, 228, 90);
    m_pFrame[2] = NewSprite(kFrameTex, 256, 256, 553, 93, 4, 4, 238, 70);
    m_pFrame[3] = NewSprite(kFrameTex, 256, 256, 553, 391, 4, 4, 238, 90);
    m_pFrame[4] = NewSprite(kFrameTex, 256, 256, 83, 95, 4, 298, 228, 73, 231, 90);
    m_pFrame[5] = NewSprite(kFrameTex, 256, 256, 553, 95, 4, 298, 238, 73, 241, 90);
    m_pFrame[6] = NewSprite(kFrameTex, 256, 256, 85, 93, 470, 4, 231, 70, 238, 73);
    m_pFrame[7] = NewSprite(kFrameTex, 256, 256, 85, 391, 470, 4, 231, 90, 238, 93);
    // The fill's texel corners equal its origin, so the whole 470 x 298 area is stretched from the
    // single point (50, 130).
    m_pFrame[8] = NewSprite(kFrameTex, 256, 256, 85, 95, 470, 298, 50, 130, 50, 130);

    // Each row gets three horizontal rules and two short vertical dividers, all stretched from
    // texel (271, 508); they are made at (0, 0) and moved by PlaceRow.
    for (int r = 0; r < kRows; ++r) {
        m_pLines[0][r] = NewSprite(kListTex, 512, 512, 0, 0, 471, 5, 271, 508, 272, 509);
        m_pLines[1][r] = NewSprite(kListTex, 512, 512, 0, 0, 471, 3, 271, 508, 272, 509);
        m_pLines[2][r] = NewSprite(kListTex, 512, 512, 0, 0, 471, 5, 271, 508, 272, 509);
        m_pLines[3][r] = NewSprite(kListTex, 512, 512, 0, 0, 3, 26, 271, 508, 272, 509);
        m_pLines[4][r] = NewSprite(kListTex, 512, 512, 0, 0, 3, 26, 271, 508, 272, 509);
        for (int i = 0; i < kItems; ++i) {
            const ItemRec& it = kItemRecs[i];
            const bool frame = it.frameTex != 0;
            // The pieces are words on the window's paper: blended, so the paper shows round them.
            CSpriteItem* s = NewSprite(frame ? kFrameTex : kListTex, frame ? 256 : 512, frame ? 256 : 512, 0, 0, it.w,
                                       it.h, it.u, it.v, it.uR, it.vB, 1);
            // Items cut from the frame texture are tinted black, and the buffer is rebuilt so the
            // new colour is used.
            if (frame) {
                s->SetColor(0, 0, 0, 255);
                s->CreateBuffer();
            }
            m_pItems[r][i] = s;
        }
        // Digit counts follow the order of m_pNumbers: two each for month, day and lesson mark,
        // three for the score.
        const int digits[4] = {2, 2, 2, 3};
        for (int k = 0; k < 4; ++k) {
            m_pNumbers[r][k] = new CNumberDisplay(digits[k]);
            m_pNumbers[r][k]->m_bBlankZeros = 1;
        }
    }
    // The arrows sit at fixed screen positions; SetPos moves only the rows.
    m_pUpArrow = NewSprite(kListTex, 512, 512, 524, 99, 24, 13, 313, 414, -1, -1, 1);
    m_pDownArrow = NewSprite(kListTex, 512, 512, 524, 375, 24, 13, 313, 426, -1, -1, 1);
    SetPos(83, 93);
    ScrollTo(0);
    return 1;
}

// Rows are 66 pixels apart and items hang from a baseline b 28 pixels below the row's top. With
// the origin (83, 93), row 1 has b = 93 + 28 + 66 = 187, so the title (dx 52, dy 27) lands at
// (135, 214).
void CLogbookList::PlaceRow(int r) {
    const int x = m_iX, y = m_iY;
    const int b = y + 28 + 66 * r;
    // Each moved sprite has its buffer rebuilt so the new position is drawn; missing sprites are
    // skipped.
    auto place = [](CSpriteItem* s, int px, int py) {
        if (s == nullptr) return;
        s->SetPos(px, py);
        s->CreateBuffer();
    };
    place(m_pLines[0][r], x + 2, y + 23 + 66 * r);
    place(m_pLines[1][r], x + 2, y + 52 + 66 * r);
    place(m_pLines[2][r], x + 2, y + 79 + 66 * r);
    place(m_pLines[3][r], x + 317, y + 54 + 66 * r);
    place(m_pLines[4][r], x + 421, y + 54 + 66 * r);
    for (int i = 0; i < kItems; ++i) place(m_pItems[r][i], x + kItemRecs[i].dx, b + kItemRecs[i].dy);
    const int nx[4] = {x + 7, x + 57, x + 283, x + 325};
    const int ny[4] = {b + 2, b + 2, b + 2, b + 27};
    for (int k = 0; k < 4; ++k)
        if (m_pNumbers[r][k] != nullptr) m_pNumbers[r][k]->SetPos(nx[k], ny[k]);
}

int CLogbookList::SetPos(int x, int y) {
    m_iX = x;
    m_iY = y;
    for (int r = 0; r < kRows; ++r) PlaceRow(r);
    return 1;
}

// Returns 0 only for a row outside 0..3. A row is shown when entry lies inside both the logged
// count and the logbook's capacity; otherwise every item and number is hidden, while the row's
// rules, untouched here, stay drawn.
int CLogbookList::SetRow(int row, int entry) {
    if (row < 0 || row >= kRows) return 0;
    const int count = g_GameStat.iLogCount;
    const bool shown = entry >= 0 && entry < count && entry < CGameStat::kLogCapacity;
    for (CSpriteItem* s : m_pItems[row])
        if (s != nullptr) s->SetVisible(shown ? 1 : 0);
    for (CNumberDisplay* n : m_pNumbers[row]) CSpriteGroup::SetVisible(n, shown ? 1 : 0);
    if (!shown) return 1;

    const CLogEntry& e = g_GameStat.Logbook[entry];
    const int n = e.iLessonNo;
    // A lesson number from a damaged file shows the date, score and mark but no lesson.
    const bool known = IsLessonIndex(n) != 0;
    CSpriteItem* icon = m_pItems[row][2];
    CSpriteItem* title = m_pItems[row][4];
    icon->SetVisible(known ? 1 : 0);
    title->SetVisible(known ? 1 : 0);
    if (known) {
        // The course picks one of three 75-texel icon cells on the strip v 29..52: course 2 gives
        // u 150..225. Any other course keeps the icon's previous cell.
        const int c = g_GameStat.LessonTable[n].iCourse;
        if (c >= 0 && c <= 2) {
            icon->SetUVRect(75 * c, 29, 75 * c + 75, 52);
            icon->CreateBuffer();
        }
        int u = 0, v = 0;
        LessonTitleUV(n, &u, &v);
        title->SetUV(u, v);
    }
    // The mark cell is at v 0 only when bPassed is exactly 1; every other value selects v 25.
    m_pItems[row][11]->SetUV(463, e.bPassed == 1 ? 0 : 25);
    m_pNumbers[row][0]->SetValue(e.iMonth);
    m_pNumbers[row][1]->SetValue(e.iDay);
    m_pNumbers[row][3]->SetValue(e.iScore);
    // The mark column shows iSubjectNo of the lesson LessonMark names; it is hidden when the
    // lesson or that mark is not a lesson index, and the next call that shows the row makes it
    // visible again.
    const int m = LessonMark(n);
    if (known && IsLessonIndex(m) != 0) {
        m_pNumbers[row][2]->SetValue(g_GameStat.LessonTable[m].iSubjectNo);
    } else {
        CSpriteGroup::SetVisible(m_pNumbers[row][2], 0);
    }
    return 1;
}

// Rows show lines first..first+3 and first is not clamped here; rows past the logbook stay hidden.
// The down arrow shows while a line lies past the window: with 7 lines, first 2 shows it (6 < 7)
// and first 3 hides it.
int CLogbookList::ScrollTo(int first) {
    const int count = g_GameStat.iLogCount;
    if (m_pUpArrow != nullptr) m_pUpArrow->SetVisible(first > 0 ? 1 : 0);
    if (m_pDownArrow != nullptr) m_pDownArrow->SetVisible(first + 4 < count ? 1 : 0);
    m_iFirstRow = first;
    for (int i = 0; i < kRows; ++i) SetRow(i, first + i);
    return 1;
}

int CLogbookList::Render() {
    for (CSpriteItem* s : m_pFrame)
        if (s != nullptr) s->Render();
    for (auto& kind : m_pLines)
        for (CSpriteItem* s : kind)
            if (s != nullptr) s->Render();
    for (int r = 0; r < kRows; ++r) {
        for (CSpriteItem* s : m_pItems[r])
            if (s != nullptr) s->Render();
        for (CNumberDisplay* n : m_pNumbers[r])
            if (n != nullptr) n->Render();
    }
    if (m_pUpArrow != nullptr) m_pUpArrow->Render();
    if (m_pDownArrow != nullptr) m_pDownArrow->Render();
    return 1;
}

CPanelLog::~CPanelLog() {
    for (CSpriteItem*& s : m_pHelp) {
        delete s;
        s = nullptr;
    }
    delete m_pList;
    m_pList = nullptr;
}

int CPanelLog::Create() {
    m_pHelp[0] = NewSprite(kFrameTex, 256, 256, 190, 399, 41, 34, 43, 148, -1, -1, 1);
    m_pHelp[1] = NewSprite(kFrameTex, 256, 256, 320, 399, 41, 34, 85, 148, -1, -1, 1);
    m_pHelp[2] = NewSprite(kListTex, 512, 512, 232, 399, 88, 34, 89, 477, -1, -1, 1);
    m_pHelp[3] = NewSprite(kListTex, 512, 512, 362, 399, 88, 34, 177, 477, -1, -1, 1);
    m_pList = new CLogbookList;
    m_pList->Create();
    m_pList->SetPos(83, 93);
    return 1;
}

int CPanelLog::Update(CCommandList* pList) {
    if (pList == nullptr) return 1;
    const int count = g_GameStat.iLogCount;
    for (int i = 1; i <= pList->GetCount(); ++i) {
        int code = 0, value = 0;
        if (!pList->Get(i, &code, &value)) continue;
        const bool up = code == MENU_UP || code == MENU_UP_PAD;
        const bool down = code == MENU_DOWN || code == MENU_DOWN_PAD;
        if ((!up && !down) || count < 5) continue;
        if (up) {
            m_iFirstRow -= 1;
            if (m_iFirstRow < 0) m_iFirstRow = 0;
        } else {
            m_iFirstRow += 1;
            if (m_iFirstRow > count - 4) m_iFirstRow = count - 4;
        }
        if (m_pList != nullptr) m_pList->ScrollTo(m_iFirstRow);
        CObjScene::PlayMenuSound(CUE_CURSOR);
    }
    return 1;
}

int CPanelLog::Render() {
    for (CSpriteItem* s : m_pHelp)
        if (s != nullptr) s->Render();
    if (m_pList != nullptr) m_pList->Render();
    return 1;
}
