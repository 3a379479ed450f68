/*
 * Builds and runs the practice menu scene: Create loads the textures, lays out the frame, headers,
 * help bar and eight list rows, then FillList takes the course's lessons from the progress record.
 * Each frame UpdateProc steps a state machine from music and fade-in, through input, to fade-out
 * and the change of scene. MenuStep reads the command list and either moves the cursor within the
 * rows in use or switches course through ChangeCourse, which refills the list. Choosing a row
 * writes its lesson into the flight state and heads for the briefing scene. PlaceCursor runs on
 * every input frame to advance the cursor's slide, using file-scope state it shares with
 * StartSlide.
 */
#include "career/practice_menu.h"

#include <new>

#include "engine/obj/command_list.h"
#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "state/game_env.h"
#include "state/game_stat.h"

namespace {

constexpr const char* kWall = "wall01.dds";
constexpr const char* kAtlas = "14-01.dds";
constexpr int kBriefingScene = 39;

// One course of the list: tabU and tabV pick the course tab's cell in the atlas, first to last is
// the lesson range searched for passed lessons before the career is cleared, and full holds the
// lessons listed once it is cleared.
struct Course {
    int tabU, tabV;
    int first, last;
    int full[7];
    int fullCount;  // without lesson 25, which course 2 lists only once it has a best score
};
// Course 2's full list holds seven lessons but its fullCount is 6, so lesson 25 at index 6 is
// added only by FillList's own check, while LessonOfRow reads all seven.
constexpr Course kCourses[3] = {
    {1, 313, 1, 10, {1, 2, 3, 4, 5, 10}, 6},
    {125, 313, 11, 15, {11, 12, 13, 15}, 4},
    {249, 313, 16, 25, {16, 17, 18, 19, 20, 24, 25}, 6},
};

// Makes one atlas sprite, or returns null if allocation fails, and every later use checks for
// null. A uR of 0 or more replaces the rect built from u, v, w and h with one that has an explicit
// second texel corner (uR, vB), then rebuilds the buffer; this lets a 475-pixel frame line take
// its texels from the small cell at 497 to 510.
CSpriteItem* NewSprite(const char* tex, int texW, int texH, int x, int y, int w, int h, int u, int v, int alpha,
                       int uR = -1, int vB = -1) {
    CSpriteItem* s = new (std::nothrow) CSpriteItem;
    if (s == nullptr) return nullptr;
    SetupMenuSprite(*s, tex, texW, texH, x, y, w, h, u, v, alpha, 1);
    if (uR >= 0) {
        s->SetRect(x, y, w, h, u, v, uR, vB);
        s->CreateBuffer();
    }
    return s;
}

void Draw(CSpriteItem* s) {
    if (s != nullptr) s->Render();
}

// A number display is hidden or shown through each of its digit sprites in turn.
void SetDigitsVisible(CNumberDisplay* d, int visible) {
    if (d == nullptr) return;
    for (int i = 0; i < d->m_iDigits; ++i) d->m_Digits[i].SetVisible(visible);
}

// The row's lesson as the progress record knows it; lessons outside the table have no row.
const CLessonRow* TableRow(int lesson) {
    return lesson >= 0 && lesson <= 25 ? &g_GameStat.LessonTable[lesson] : nullptr;
}

// Slide state kept at file scope and shared by StartSlide and PlaceCursor: the cursor's y when the
// slide began, and how many slide frames have been placed since.
int s_iSlideStartY = 0;
int s_iSlideStep = 0;

}  // namespace

// ---- one row ----

CPracticeRow::~CPracticeRow() {
    delete m_pMarkFrame;
    delete m_pMark;
    delete m_pLabel;
    delete m_pTitle;
    delete m_pBest;
    m_pMarkFrame = m_pLabel = m_pTitle = nullptr;
    m_pMark = m_pBest = nullptr;
}

// Each row sits 27 pixels below the one before, starting at 157, so row 0 is at 157 and row 7 at
// 346. m_iLesson holds row+1 and the best score shows 0 only until SetNumber fills in the real
// lesson.
void CPracticeRow::Build(int row) {
    m_iRow = row;
    m_iLesson = row + 1;
    const int y = 157 + 27 * row;
    m_pMarkFrame = NewSprite(kAtlas, 512, 512, 121, y, 23, 24, 373, 312, 0);
    m_pLabel = NewSprite(kAtlas, 512, 512, 173, y, 49, 25, 396, 312, 0);
    m_pTitle = NewSprite(kAtlas, 512, 512, 240, y + 1, 256, 23, 0, 1, 0);
    m_pMark = new (std::nothrow) CNumberDisplay(2);
    if (m_pMark != nullptr) m_pMark->SetPos(146, y + 3);
    m_pBest = new (std::nothrow) CNumberDisplay(3);
    if (m_pBest != nullptr) {
        m_pBest->SetPos(510, y + 3);
        m_pBest->SetValue(0);
    }
    Show(0);
}

// Titles are stored two to an atlas row, 24 texels high: odd lessons sit at u 0 and even ones at u
// 256. For lesson 11 this gives u 0, v 5*24+1 = 121, and for lesson 12 u 256, v 121. The title's y
// of 158+27*row matches Build's y+1. A lesson outside 0 to 25 shows a best score of 0.
int CPracticeRow::SetNumber(int lesson) {
    m_iLesson = lesson;
    if (m_pMarkFrame != nullptr) m_pMarkFrame->SetUV(373, 312);
    if (m_pLabel != nullptr) m_pLabel->SetUV(396, 312);
    if (m_pMark != nullptr) m_pMark->SetValue(CObjScn1401::Mark(lesson));
    if (m_pTitle != nullptr) {
        m_pTitle->SetRect(240, 158 + 27 * m_iRow, 256, 23, lesson % 2 == 0 ? 256 : 0, ((lesson - 1) / 2) * 24 + 1);
    }
    const CLessonRow* row = TableRow(lesson);
    if (m_pBest != nullptr) m_pBest->SetValue(row != nullptr ? row->iBestScore : 0);
    return 1;
}

int CPracticeRow::Show(int visible) {
    for (CSpriteItem* s : {m_pMarkFrame, m_pLabel, m_pTitle})
        if (s != nullptr) s->SetVisible(visible);
    SetDigitsVisible(m_pMark, visible);
    SetDigitsVisible(m_pBest, visible);
    return 1;
}

void CPracticeRow::Render() {
    Draw(m_pMarkFrame);
    if (m_pMark != nullptr) m_pMark->Render();
    Draw(m_pLabel);
    Draw(m_pTitle);
    if (m_pBest != nullptr) m_pBest->Render();
}

// ---- the menu ----

int CObjScn1401::Mark(int lesson) {
    // Lessons missing from the switch keep their own number, which for 1 to 5 is also their place.
    // Each listed case returns its index in its course's full list plus one: lesson 24 is sixth in
    // course 2's list, so it returns 6, and lesson 25 returns 7.
    switch (lesson) {
        case 10: case 24: return 6;
        case 11: case 16: return 1;
        case 12: case 17: return 2;
        case 13: case 18: return 3;
        case 15: case 19: return 4;
        case 20: return 5;
        case 25: return 7;
        default: return lesson;
    }
}

// Course 2 always counts seven listed lessons, so row 6 gives 25 whether or not that lesson has a
// best score. An out-of-range course or row gives 0. For example, course 1 row 3 gives 15 and row
// 4 gives 0.
int CObjScn1401::LessonOfRow(int course, int row) {
    if (course < 0 || course > 2 || row < 0 || row >= 7) return 0;
    const Course& c = kCourses[course];
    const int listed = course == 2 ? 7 : c.fullCount;
    return row < listed ? c.full[row] : 0;
}

CObjScn1401::CObjScn1401(void*) {}

CObjScn1401::~CObjScn1401() {
    for (CSpriteItem** group : {m_pFrame, m_pHeader, m_pCaption, m_pBar, m_pHelp}) {
        // Each group's length is chosen by comparing its pointer with the member arrays, so these
        // counts must follow the arrays' declared sizes.
        const size_t n = group == m_pFrame ? 16 : group == m_pHeader ? 6 : group == m_pCaption ? 2 : group == m_pBar ? 5 : 8;
        for (size_t i = 0; i < n; ++i) {
            delete group[i];
            group[i] = nullptr;
        }
    }
    delete m_pCursor;
    m_pCursor = nullptr;
    delete m_pBackground2;
    m_pBackground2 = nullptr;
}

int CObjScn1401::Create() {
    DebugPrintf("*** CObjScn1401::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_PRACTICE_MENU;
    // Only the wall and the atlas are used by the sprites built in this file; 09-00.dds is loaded
    // as well.
    for (const char* t : {kWall, kAtlas, "09-00.dds"}) LoadMenuTexture(t);

    m_pBackground2 = NewSprite(kWall, 128, 128, 0, 0, 640, 480, 5, 4, 0);
    int f = 0;
    // Sixteen frame pieces, which fill m_pFrame exactly: the panel, its top and bottom edges,
    // seven dividers on the 27-pixel row pitch, four more lines, and then the left and right
    // edges.
    m_pFrame[f++] = NewSprite(kAtlas, 512, 512, 85, 95, 471, 300, 500, 353, 0, 507, 368);
    m_pFrame[f++] = NewSprite(kAtlas, 512, 512, 83, 93, 475, 3, 497, 348, 0, 510, 349);
    m_pFrame[f++] = NewSprite(kAtlas, 512, 512, 83, 394, 475, 3, 497, 348, 0, 510, 349);
    for (int y : {182, 209, 236, 263, 290, 317, 344}) m_pFrame[f++] = NewSprite(kAtlas, 512, 512, 83, y, 474, 2, 497, 348, 0, 510, 349);
    for (int y : {101, 130, 153, 371}) m_pFrame[f++] = NewSprite(kAtlas, 512, 512, 83, y, 474, 4, 497, 348, 0, 510, 351);
    m_pFrame[f++] = NewSprite(kAtlas, 512, 512, 83, 93, 3, 304, 497, 348, 0, 498, 371);
    m_pFrame[f++] = NewSprite(kAtlas, 512, 512, 555, 93, 3, 304, 497, 348, 0, 498, 371);

    m_pHeader[0] = NewSprite(kAtlas, 512, 512, 130, 60, 383, 23, 0, 338, 1);
    m_pHeader[1] = NewSprite(kAtlas, 512, 512, 105, 110, 16, 17, 465, 330, 1);
    m_pHeader[2] = NewSprite(kAtlas, 512, 512, 519, 110, 16, 17, 482, 330, 1);
    // The course tab starts on course 0's cell, and ChangeCourse moves its UV to the chosen
    // course.
    m_pHeader[3] = NewSprite(kAtlas, 512, 512, 258, 105, 123, 24, kCourses[0].tabU, kCourses[0].tabV, 0);
    // The list's scroll arrows exist but the list never scrolls: at most eight rows.
    m_pHeader[4] = NewSprite(kAtlas, 512, 512, 105, 160, 16, 17, 465, 330, 1);
    m_pHeader[5] = NewSprite(kAtlas, 512, 512, 105, 350, 16, 17, 482, 330, 1);
    for (int i = 4; i < 6; ++i)
        if (m_pHeader[i] != nullptr) m_pHeader[i]->SetVisible(0);
    m_pCaption[0] = NewSprite(kAtlas, 512, 512, 121, 136, 42, 15, 264, 495, 1);
    m_pCaption[1] = NewSprite(kAtlas, 512, 512, 497, 136, 57, 15, 310, 495, 1);
    m_pCursor = NewSprite(kAtlas, 512, 512, kCursorX, kCursorTop, 18, 33, 446, 313, 1);
    m_pBar[0] = NewSprite(kAtlas, 512, 512, 59, 399, 2, 34, 500, 313, 0);
    m_pBar[1] = NewSprite(kAtlas, 512, 512, 579, 399, 2, 34, 500, 313, 0);
    m_pBar[2] = NewSprite(kAtlas, 512, 512, 59, 399, 522, 2, 500, 313, 0, 507, 314);
    m_pBar[3] = NewSprite(kAtlas, 512, 512, 59, 431, 522, 2, 500, 313, 0, 507, 314);
    m_pBar[4] = NewSprite(kAtlas, 512, 512, 61, 401, 518, 30, 503, 316, 1, 504, 343);
    constexpr int kIconX[4] = {60, 190, 320, 450};
    constexpr int kIconY[4] = {399, 399, 398, 398};
    constexpr int kIconU[4] = {0, 130, 0, 130};
    constexpr int kIconV[4] = {444, 444, 478, 478};
    // Each of the four help icons gets an 88-pixel label drawn 42 pixels to its right: icon i goes
    // in m_pHelp[i] and its label in m_pHelp[4+i].
    for (int i = 0; i < 4; ++i) {
        m_pHelp[i] = NewSprite(kAtlas, 512, 512, kIconX[i], kIconY[i], 42, 34, kIconU[i], kIconV[i], 1);
        m_pHelp[4 + i] = NewSprite(kAtlas, 512, 512, kIconX[i] + 42, 399, 88, 34, kIconU[i] + 42, kIconV[i], 1);
    }

    m_iCursorRow = 0;
    // FillList sets these two again from the same course.
    m_iFirstLesson = kCourses[m_iCourse].first;
    m_iLastLesson = kCourses[m_iCourse].last;
    // Every row is built hidden, and FillList shows only the rows it fills.
    for (int i = 0; i < kRows; ++i) m_Row[i].Build(i);
    FillList();
    if (m_pCursor != nullptr) {
        m_pCursor->SetPos(kCursorX, kCursorTop);
        // The cursor is hidden when the course has nothing to list.
        m_pCursor->SetVisible(m_iRowCount > 0);
    }
    PlaceCursor();
    DebugPrintf("*** CObjScn1401::Create() : Completed. \n");
    return 1;
}

// Hides all eight rows, then fills them from the top. Once the career is cleared, the course's
// full list is shown, with lesson 25 added in row 6 of course 2 when its best score is nonzero.
// Otherwise only the passed lessons from first to last are listed, in lesson order: with lessons
// 1, 2 and 7 of course 0 passed, rows 0 to 2 show 1, 2 and 7 and m_iRowCount is 3. The cursor row
// is not touched here.
void CObjScn1401::FillList() {
    const Course& c = kCourses[m_iCourse];
    m_iFirstLesson = c.first;
    m_iLastLesson = c.last;
    for (CPracticeRow& r : m_Row) r.Show(0);
    if (g_GameStat.bGameCleared != 0) {
        m_iRowCount = c.fullCount;
        for (int i = 0; i < c.fullCount; ++i) {
            m_Row[i].SetNumber(c.full[i]);
            m_Row[i].Show(1);
        }
        if (m_iCourse == 2 && g_GameStat.LessonTable[25].iBestScore != 0) {
            m_Row[6].SetNumber(25);
            m_Row[6].Show(1);
            m_iRowCount = 7;
        }
        return;
    }
    // This count includes every passed lesson in the range, even past kRows. The fill loop below
    // stops at kRows, and MenuStep limits the cursor by both numbers.
    m_iRowCount = 0;
    for (int n = c.first; n <= c.last; ++n)
        if (g_GameStat.LessonTable[n].bPassed != 0) ++m_iRowCount;
    int row = 0;
    for (int n = c.first; n <= c.last && row < kRows; ++n) {
        if (g_GameStat.LessonTable[n].bPassed == 0) continue;
        m_Row[row].SetNumber(n);
        m_Row[row].Show(1);
        ++row;
    }
}

// Called only with 0 to 2, because MenuStep checks the bounds first. It puts the cursor back on
// row 0 and refills the list for the new course.
void CObjScn1401::ChangeCourse(int course) {
    m_iCourse = course;
    if (m_pHeader[3] != nullptr) m_pHeader[3]->SetUV(kCourses[course].tabU, kCourses[course].tabV);
    m_iCursorRow = 0;
    if (m_pCursor != nullptr) m_pCursor->SetPos(kCursorX, kCursorTop);
    FillList();
    PlayMenuSound(CUE_CURSOR);
}

// The slide starts from wherever the cursor sprite is now, so a key pressed mid-slide restarts the
// slide from that spot.
void CObjScn1401::StartSlide() {
    s_iSlideStep = 0;
    m_bSliding = 1;
    s_iSlideStartY = m_pCursor != nullptr ? static_cast<int>(m_pCursor->m_fY) : kCursorTop;
}

// Besides placing the cursor, this shows or hides it by whether any rows are in use and sets the
// course arrows.
void CObjScn1401::PlaceCursor() {
    const int target = kCursorTop + kRowPitch * m_iCursorRow;
    int y = target;
    if (m_bSliding) {
        // The distance is covered in thirds. Sliding from 153 to row 1 at 180 draws the cursor at
        // 153, 162, 171 and 180 on four calls, and the step count passing 3 ends the slide. With
        // no slide running, the cursor sits on its row at once.
        y = s_iSlideStartY + ((target - s_iSlideStartY) * s_iSlideStep) / 3;
        if (++s_iSlideStep > 3) m_bSliding = 0;
    }
    if (m_pCursor != nullptr) {
        m_pCursor->SetPos(kCursorX, y);
        m_pCursor->SetVisible(m_iRowCount > 0);
    }
    // The left arrow shows from course 1 up, and the right arrow on courses 0 and 1.
    if (m_pHeader[1] != nullptr) m_pHeader[1]->SetVisible(m_iCourse > 0);
    if (m_pHeader[2] != nullptr) m_pHeader[2]->SetVisible(m_iCourse < 2);
}

void CObjScn1401::MenuStep() {
    // Commands are read by 1-based index, and all of the frame's commands are handled in order; an
    // entry that Get fails to read is skipped.
    const int count = m_pCommandList != nullptr ? m_pCommandList->GetCount() : 0;
    for (int i = 1; i <= count; ++i) {
        int code = 0, value = 0;
        if (!m_pCommandList->Get(i, &code, &value)) continue;
        switch (code) {
            case MENU_DECIDE_PAD:
            case MENU_DECIDE:
                // Decide does nothing on an empty list. Later commands in the same frame are still
                // handled, so a cancel that follows a decide sets g_NextSceneId again.
                if (m_iRowCount == 0) break;
                g_NextSceneId = kBriefingScene;
                // The lesson of the row the player sees: the list walks the passed lessons,
                // which need not be the course's full list.
                g_GameEnv.FlightStat.iLessonNo = m_Row[m_iCursorRow].m_iLesson;
                g_GameEnv.iStartMode = 5;
                g_GameEnv.FlightStat.SetPlayMode(5);
                g_GameEnv.FlightStat.SetFlightKind(5);
                PlayMenuSound(CUE_DECIDE);
                m_iState = 90;
                break;
            case MENU_CANCEL_PAD:
            case MENU_CANCEL:
                g_NextSceneId = SCENE_MAIN_MENU;
                PlayMenuSound(CUE_CANCEL);
                m_iState = 90;
                break;
            case MENU_UP:
            case MENU_UP_PAD:
                if (m_iCursorRow > 0) {
                    --m_iCursorRow;
                    StartSlide();
                    PlayMenuSound(CUE_CURSOR);
                }
                break;
            case MENU_DOWN:
            case MENU_DOWN_PAD:
                // Down stops at the last row in use and at the last of the eight rows.
                if (m_iCursorRow < kRows - 1 && m_iCursorRow < m_iRowCount - 1) {
                    ++m_iCursorRow;
                    StartSlide();
                    PlayMenuSound(CUE_CURSOR);
                }
                break;
            case MENU_LEFT:
            case MENU_LEFT_PAD:
                if (m_iCourse > 0) ChangeCourse(m_iCourse - 1);
                break;
            case MENU_RIGHT:
            case MENU_RIGHT_PAD:
                if (m_iCourse < 2) ChangeCourse(m_iCourse + 1);
                break;
            default:
                break;
        }
    }
    // Called on every input frame, not only after a key, so a slide that has started advances one
    // step per frame.
    PlaceCursor();
}

// State 0 starts the menu music unless music is already playing, 1 waits for the fade-in, 10
// clears any slide before input begins in 11, 90 waits for the fade-out, and 92 passes to 99,
// which asks for the scene chosen in MenuStep. Input is not read from 90 on.
int CObjScn1401::UpdateProc() {
    switch (m_iState) {
        case 0:
            if (g_pSoundMan != nullptr && g_pSoundMan->IsMusicPlaying() == 0)
                g_pSoundMan->PlayMusic("Media\\DATA\\004_BGM.sa");
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            m_bSliding = 0;
            m_iState = 11;
            break;
        case 11:
            MenuStep();
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            m_iState = 99;
            break;
        case 99:
            ChangeScene(g_NextSceneId, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

// Drawn back to front: the wall, then the frame, headers and captions, then the rows with the
// cursor over them, then the help bar, and last the base scene.
int CObjScn1401::Render() {
    Draw(m_pBackground2);
    for (CSpriteItem* s : m_pFrame) Draw(s);
    for (CSpriteItem* s : m_pHeader) Draw(s);
    for (CSpriteItem* s : m_pCaption) Draw(s);
    for (CPracticeRow& r : m_Row) r.Render();
    Draw(m_pCursor);
    for (CSpriteItem* s : m_pBar) Draw(s);
    for (CSpriteItem* s : m_pHelp) Draw(s);
    return CObjScene::Render();
}
