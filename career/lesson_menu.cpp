/*
 * Builds and runs the lesson menu scene. Create loads the textures, builds the sprites from fixed
 * piece tables and asks MakeLessonMenuPanel for one panel per tab. UpdateProc then steps through
 * fade-in, the input loop, fade-out and the scene change. MenuStep moves m_iTab across the tabs
 * or, by adding kBoxOpen, opens the confirmation box; ShowTabs and Render find the shown tab as
 * m_iTab modulo kBoxOpen. The scene owns the panels and every sprite and deletes them in its
 * destructor.
 */
#include "career/lesson_menu.h"

#include <new>

#include "engine/obj/command_list.h"
#include "engine/util/debug.h"
#include "state/game_env.h"

namespace {

constexpr const char* kWall = "wall01.dds";
constexpr const char* kHub = "09-00.dds";
constexpr const char* kBoxAtlas = "09-07.dds";
constexpr const char* kLabels = "09-01.dds";

// Every texture the menu and its panels draw from, loaded once at Create.
constexpr const char* kTextures[] = {kWall,        kHub,        kLabels,      kLabels,     kLabels,
                                     "09-04.dds",  "09-05.dds", kLabels,      kBoxAtlas,   "map01.dds",
                                     "word.dds",   "licence0.dds", "licence1.dds"};

// When uR is 0 or more, the sprite is set again with the texel rectangle (u, v) to (uR, vB). This
// lets a few texels cover a long edge or a fill.
struct Piece {
    int x, y, w, h, u, v, uR, vB;  // uR, vB of -1: the texel extent is the size
    int alpha;
};

// This returns nullptr when allocation fails. Every sprite is drawn through Draw, which skips
// null, so a missing piece is simply not drawn. The second SetRect and CreateBuffer replace the
// texel extent that SetupMenuSprite set from the size.
CSpriteItem* NewSprite(const char* tex, int texW, int texH, const Piece& p) {
    CSpriteItem* s = new (std::nothrow) CSpriteItem;
    if (s == nullptr) return nullptr;
    SetupMenuSprite(*s, tex, texW, texH, p.x, p.y, p.w, p.h, p.u, p.v, p.alpha, 1);
    if (p.uR >= 0) {
        s->SetRect(p.x, p.y, p.w, p.h, p.u, p.v, p.uR, p.vB);
        s->CreateBuffer();
    }
    return s;
}

void Draw(CSpriteItem* s) {
    if (s != nullptr) s->Render();
}

template <size_t N>
void DrawAll(CSpriteItem* const (&list)[N]) {
    for (CSpriteItem* s : list) Draw(s);
}

// Each slot is set to null after its delete, so a later call finds nothing left to delete.
template <size_t N>
void DeleteAll(CSpriteItem* (&list)[N]) {
    for (CSpriteItem*& s : list) {
        delete s;
        s = nullptr;
    }
}

// The help bar has two 2-pixel side edges, a top edge, a bottom edge and an alpha-blended fill,
// all from small strips of 09-00.dds.
constexpr Piece kHelpBar[5] = {
    {59, 399, 2, 34, 253, 107, -1, -1, 0},   {579, 399, 2, 34, 253, 107, -1, -1, 0},
    {59, 399, 522, 2, 249, 107, 255, 108, 0}, {59, 431, 522, 2, 249, 107, 255, 108, 0},
    {61, 401, 518, 30, 250, 110, 251, 137, 1},
};
// These are two pairs, one at x 58 and one at x 554, each a 28x35 piece with a 12x11 piece just
// above it.
constexpr Piece kTabArrows[4] = {
    {58, 58, 28, 35, 228, 0, -1, -1, 1},  {64, 46, 12, 11, 243, 70, -1, -1, 1},
    {554, 58, 28, 35, 228, 35, -1, -1, 1}, {562, 46, 12, 11, 243, 81, -1, -1, 1},
};
// The fill stretches the single texel (50, 130) over 470x298, and the last piece is a 467x2 line
// at y 154.
constexpr Piece kFrame[10] = {
    {83, 93, 4, 4, 228, 70, -1, -1, 0},     {83, 391, 4, 4, 228, 90, -1, -1, 0},
    {553, 93, 4, 4, 238, 70, -1, -1, 0},    {553, 391, 4, 4, 238, 90, -1, -1, 0},
    {83, 95, 4, 298, 228, 73, 231, 90, 0},  {553, 95, 4, 298, 238, 73, 241, 90, 0},
    {85, 93, 470, 4, 231, 70, 238, 73, 0},  {85, 391, 470, 4, 231, 90, 238, 93, 0},
    {85, 95, 470, 298, 50, 130, 50, 130, 0}, {87, 154, 467, 2, 230, 92, 239, 93, 0},
};
// The box is laid out like the frame: four corners, two horizontal edges, two vertical edges and a
// fill, all from 09-07.dds.
constexpr Piece kBox[9] = {
    {185, 165, 5, 5, 111, 27, -1, -1, 0},    {185, 311, 5, 7, 111, 31, -1, -1, 0},
    {451, 165, 6, 5, 115, 27, -1, -1, 0},    {451, 311, 6, 7, 115, 31, -1, -1, 0},
    {188, 165, 264, 3, 113, 27, 113, 29, 0}, {188, 313, 264, 5, 114, 33, 114, 37, 0},
    {185, 168, 3, 145, 111, 29, 113, 29, 0}, {453, 168, 5, 145, 117, 30, 121, 30, 0},
    {187, 167, 266, 146, 114, 30, 115, 31, 0},
};
// These are four text pieces, then two alpha-blended 27x33 pieces at indexes 4 and 6, each
// followed by a 45x17 label.
constexpr Piece kBoxItems[8] = {
    {207, 190, 122, 24, 1, 1, -1, -1, 0},   {329, 190, 108, 24, 1, 26, -1, -1, 0},
    {226, 224, 124, 24, 1, 51, -1, -1, 0},  {350, 224, 68, 24, 1, 76, -1, -1, 0},
    {214, 263, 27, 33, 72, 76, -1, -1, 1},  {251, 271, 45, 17, 1, 110, -1, -1, 0},
    {347, 263, 27, 33, 100, 76, -1, -1, 1}, {384, 271, 45, 17, 47, 110, -1, -1, 0},
};

// The two looks of a tab: its cell in "09-00.dds".
void TabLook(CSpriteItem* tab, int i, int selected) {
    // Cells are 76 wide, three to a row: tab i uses column i % 3, and the row depends on the look
    // and on whether i is below 3. The selected look is 33 high against 29. For tab 4, selected
    // gives u 76, v 33 and unselected gives u 76, v 95.
    if (tab == nullptr) return;
    const int u = 76 * (i % 3);
    if (selected) {
        tab->SetSize(76, 33);
        tab->SetUV(u, i < 3 ? 0 : 33);
    } else {
        tab->SetSize(76, 29);
        tab->SetUV(u, i < 3 ? 66 : 95);
    }
}

}  // namespace

CObjScn0901::CObjScn0901(void*) {}

// The textures stay loaded: the scene after this one loads its own once this one is gone.
CObjScn0901::~CObjScn0901() {
    for (CTabPanel*& p : m_pPanel) {
        delete p;
        p = nullptr;
    }
    delete m_pDim;
    m_pDim = nullptr;
    delete m_pWall;
    m_pWall = nullptr;
    DeleteAll(m_pFrame);
    DeleteAll(m_pTabArrow);
    DeleteAll(m_pTab);
    DeleteAll(m_pHelpBar);
    DeleteAll(m_pHelpButton);
    DeleteAll(m_pBox);
    DeleteAll(m_pBoxItem);
}

int CObjScn0901::Create() {
    DebugPrintf("*** CObjScn0901::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_LESSON_MENU;
    for (const char* t : kTextures) LoadMenuTexture(t);

    // This full-screen untextured sprite, tinted black at alpha 127, dims everything under the
    // confirmation box.
    m_pDim = NewSprite(nullptr, 0, 0, {0, 0, 640, 480, 0, 0, -1, -1, 1});
    if (m_pDim != nullptr) m_pDim->SetColor(0, 0, 0, 127);
    m_pWall = NewSprite(kWall, 128, 128, {0, 0, 640, 480, 5, 4, -1, -1, 0});
    for (int i = 0; i < 5; ++i) m_pHelpBar[i] = NewSprite(kHub, 256, 256, kHelpBar[i]);
    m_pHelpButton[0] = NewSprite(kHub, 256, 256, {60, 399, 42, 34, 0, 148, -1, -1, 1});
    m_pHelpButton[1] = NewSprite(kLabels, 512, 512, {102, 399, 88, 34, 1, 477, -1, -1, 1});
    for (int i = 0; i < 4; ++i) m_pTabArrow[i] = NewSprite(kHub, 256, 256, kTabArrows[i]);
    for (int i = 0; i < kTabs; ++i) {
        // Tabs start at x 87 and step 78, so the 76-wide cells leave 2-pixel gaps. Tab 0 starts
        // selected to match m_iTab of 0.
        m_pTab[i] = NewSprite(kHub, 256, 256, {87 + 78 * i, 64, 76, 29, 0, 0, -1, -1, 1});
        TabLook(m_pTab[i], i, i == 0);
    }
    for (int i = 0; i < 10; ++i) m_pFrame[i] = NewSprite(kHub, 256, 256, kFrame[i]);
    for (int i = 0; i < 9; ++i) m_pBox[i] = NewSprite(kBoxAtlas, 128, 128, kBox[i]);
    for (int i = 0; i < 8; ++i) m_pBoxItem[i] = NewSprite(kBoxAtlas, 128, 128, kBoxItems[i]);

    // A panel is made for every tab before any is created. A null from failed allocation is
    // skipped here and at every later use.
    for (int i = 0; i < kTabs; ++i) m_pPanel[i] = MakeLessonMenuPanel(i);
    for (CTabPanel* p : m_pPanel)
        if (p != nullptr) p->Create();
    DebugPrintf("*** CObjScn0901::Create() : Completed. \n");
    return 1;
}

// All six tabs are set unselected first, then the shown one is selected. The modulo strips
// kBoxOpen, so the shown tab stays highlighted while the box is open.
void CObjScn0901::ShowTabs() {
    for (int i = 0; i < kTabs; ++i) TabLook(m_pTab[i], i, 0);
    TabLook(m_pTab[m_iTab % kBoxOpen], m_iTab % kBoxOpen, 1);
}

void CObjScn0901::MenuStep() {
    // Commands are read from index 1. The first decide, cancel or tab step ends the loop, so one
    // frame acts on at most one of them.
    const int count = m_pCommandList != nullptr ? m_pCommandList->GetCount() : 0;
    for (int i = 1; i <= count; ++i) {
        int code = 0, value = 0;
        if (!m_pCommandList->Get(i, &code, &value)) continue;
        // Any command that changes m_iTab also breaks out of the loop, so this always reflects the
        // state at the start of the frame.
        const bool open = m_iTab >= kBoxOpen;
        // Decide first opens the box, on any tab. Deciding again inside the box closes it, sets
        // the start mode and the flight's play mode and kind, and picks the next scene. State 12
        // then leads into the fade-out.
        if (code == MENU_DECIDE_PAD || code == MENU_DECIDE) {
            if (!open) {
                m_iTab += kBoxOpen;
                PlayMenuSound(CUE_CURSOR);
            } else {
                m_iTab -= kBoxOpen;
                g_NextSceneId = 39;
                g_GameEnv.iStartMode = 1;
                g_GameEnv.FlightStat.SetPlayMode(1);
                g_GameEnv.FlightStat.SetFlightKind(1);
                m_iCount = 0;
                m_iState = 12;
                PlayMenuSound(CUE_DECIDE);
            }
            break;
        }
        // Cancel closes the box if it is open; otherwise it picks the main menu and leaves. The
        // cancel cue plays either way.
        if (code == MENU_CANCEL_PAD || code == MENU_CANCEL) {
            if (open) {
                m_iTab -= kBoxOpen;
            } else {
                g_NextSceneId = SCENE_MAIN_MENU;
                m_iCount = 0;
                m_iState = 12;
            }
            PlayMenuSound(CUE_CANCEL);
            break;
        }
        // Stepping works only with the box closed, and it wraps: MENU_KEY8 from tab 0 goes to 5,
        // and MENU_KEY9 from 5 goes to 0.
        if (!open && (code == MENU_KEY8 || code == MENU_KEY9)) {
            m_iTab += code == MENU_KEY8 ? -1 : 1;
            if (m_iTab < 0) m_iTab = kTabs - 1;
            if (m_iTab >= kTabs) m_iTab = 0;
            PlayMenuSound(0);
            break;
        }
    }
    ShowTabs();
    // Only the panel of a tab other than the first gets input, and only while the box is closed.
    // The panels at 4 and 5 are stepped every frame, whatever tab is shown.
    if (m_iTab < kBoxOpen && m_iTab != 0 && m_pPanel[m_iTab] != nullptr) m_pPanel[m_iTab]->Update(m_pCommandList);
    if (m_pPanel[4] != nullptr) m_pPanel[4]->SwapModel();
    if (m_pPanel[5] != nullptr) m_pPanel[5]->UpdateBook();
}

int CObjScn0901::UpdateProc() {
    // States 0 and 1 fade in, 11 runs the menu, 12 is set by MenuStep to leave, 90 fades out and
    // 99 changes scene. States 10, 12 and 92 each pass after one frame.
    switch (m_iState) {
        case 0:
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            m_iState = 11;
            break;
        case 11:
            MenuStep();
            break;
        case 12:
            m_iState = 90;
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            m_iState = 99;
            break;
        case 99:
            ChangeScene(0, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

int CObjScn0901::AddRender() {
    // The 3D call for panel 4 comes before the base class's AddRender and is made whatever tab is
    // shown.
    if (m_pPanel[4] != nullptr) m_pPanel[4]->Render3D();
    return CObjScene::AddRender();
}

// The draw order sets the layering. The wallpaper and help bar come first, then the frame and the
// shown panel, then the tabs and arrows. With the box open, the dim sprite, the box and its items
// are drawn over all of it.
int CObjScn0901::Render() {
    Draw(m_pWall);
    DrawAll(m_pHelpBar);
    DrawAll(m_pHelpButton);
    for (int i = 0; i < 9; ++i) Draw(m_pFrame[i]);
    const int shown = m_iTab % kBoxOpen;
    // The separator line inside the frame is drawn only while the first tab is shown.
    if (shown == 0) Draw(m_pFrame[9]);
    if (m_pPanel[shown] != nullptr) m_pPanel[shown]->Render();
    DrawAll(m_pTabArrow);
    DrawAll(m_pTab);
    if (m_iTab >= kBoxOpen) {
        Draw(m_pDim);
        DrawAll(m_pBox);
        DrawAll(m_pBoxItem);
    }
    return 1;
}
