/*
 * The main menu scene: it saves the records, builds its sprites from one atlas and runs a state
 * machine each frame. Create (when the career is not cleared) opens both locked items and saves,
 * then loads three textures, works out the progress pictures and builds the sprites. UpdateProc
 * goes from fade-in (0, 1, 10) to the menu (11). A choice sets g_NextSceneId and calls HandOver,
 * which leads through 12, a replay-store check (90), fade-out (91), LeaveScene (92) and
 * ChangeScene (99). The cursor, the told-failure mask and the cursor glide live in globals and
 * statics, so they outlive each instance.
 */
#include "menus/main_menu_scene.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "menus/controller_presets.h"
#include "menus/popup_windows.h"
#include "menus/tutorial.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"

// Read by the constructor and clamped to 0..kItems-1 in BuildSprites, so an out-of-range value
// falls back to item 0.
int g_MainMenuCursor = 0;
// SaveAndTell overwrites this with the current failure mask each time it saves, so a bit stays set
// only while that save keeps failing.
int g_MainMenuToldSaveFailures = 0;

namespace {

// The destructor unloads only kConfirmPicture, and only when leaving for the title.
constexpr const char* kWall = "wall01.dds";
constexpr const char* kAtlas = "04-01.dds";
constexpr const char* kConfirmPicture = "04-02.dds";

// The two saves, as bits of a failure mask.
constexpr int kProgressSave = 1;
// Bits OR-ed together by SaveBothRecords; both failing gives 3.
constexpr int kPilotSave = 2;

// The screens the items lead to, built elsewhere and reached by id.
constexpr int kLessonMenu = 31;
// kTarget maps each menu item, by its index, to one of these ids.
constexpr int kPracticeMenu = 60;
constexpr int kFreeFlight = 26;
constexpr int kReplayList = 29;

// MenuStep looks up only items 0..4 here; deciding on item 5 opens the confirmation, and
// confirming there sets SCENE_LOGO itself.
constexpr int kTarget[CObjScn0401::kItems] = {kLessonMenu, kPracticeMenu, kFreeFlight, kReplayList, SCENE_OPTIONS,
                                              SCENE_LOGO};

struct Point {
    int x, y;
};
// The top-left corner of the 30x30 cursor sprite for each item; PlaceCursor glides toward it.
constexpr Point kCursorAt[CObjScn0401::kItems] = {{100, 59}, {351, 107}, {298, 192}, {63, 181}, {131, 298}, {356, 317}};

struct Cell {
    // The screen rectangle (x, y, w, h) and the atlas texel (u, v) of its top-left corner.
    int x, y, w, h, u, v;
};
constexpr Cell kLabel[CObjScn0401::kItems] = {
    {120, 79, 188, 88, 1, 66},   {371, 127, 164, 64, 166, 1}, {318, 212, 164, 64, 190, 66},
    {83, 201, 164, 64, 1, 1},    {151, 318, 164, 64, 331, 1}, {376, 337, 148, 61, 355, 66},
};
// One 22x21 marker per item, drawn in BuildSprites from the same atlas cell.
constexpr Point kMarkerAt[CObjScn0401::kItems] = {{202, 76}, {152, 198}, {220, 315}, {440, 124}, {387, 209}, {437, 334}};
// The screen and atlas rectangles of the sixteen progress pictures, matching kPictureNeeds by
// index.
constexpr Cell kPicture[CObjScn0401::kPictures] = {
    {466, 140, 111, 154, 400, 163}, {210, 161, 150, 115, 250, 204}, {66, 333, 135, 102, 126, 409},
    {468, 360, 115, 82, 123, 224},  {177, 22, 112, 81, 123, 306},   {64, 130, 120, 82, 1, 237},
    {141, 246, 122, 91, 1, 319},    {444, 272, 124, 84, 1, 410},    {51, 225, 80, 119, 261, 392},
    {267, 362, 103, 73, 225, 131},  {359, 284, 104, 72, 407, 317},  {504, 34, 88, 119, 341, 392},
    {299, 36, 82, 122, 429, 389},   {54, 43, 102, 69, 123, 155},    {383, 63, 122, 82, 1, 155},
    {276, 269, 98, 70, 309, 319},
};
// What each picture needs of the career: a last passed lesson, or flight minutes (negative).
// 0: always; a large number: never, short of a completed career.
constexpr int64_t kNever = INT64_MAX;
// Positive entries are compared with iLastPassedLesson; negative ones with the summed day and
// night minutes. Entry 4 (-300) shows once the eight minute counters add up to 300 or more. Entry
// 1 (kNever) shows only on a cleared career.
constexpr int64_t kPictureNeeds[CObjScn0401::kPictures] = {10, kNever, 25, 18, -300, 13, -600, 22,
                                                           4,  12,     3,  20, 15,   2,  5,    0};

// Move table rows by direction: up, down, left, right.
constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3;

// The glide start point and step are shared by every instance; StartGlide sets them and
// PlaceCursor advances them.
int s_iGlideStartX = 0;
int s_iGlideStartY = 0;
int s_iGlideStep = 0;

// Logs a blank-framed block; the line must carry its own trailing newline, since only the stars
// get one here.
void FailureBlock(const char* stars, const char* line) {
    DebugPrintf("\n");
    DebugPrintf("%s\n", stars);
    DebugPrintf("%s", line);
    DebugPrintf("%s\n", stars);
    DebugPrintf("\n");
}

// Cuts a cell at its own size from the 512x512 atlas; alpha is passed straight through as the
// blend flag.
void Cut(CSpriteItem& s, const Cell& c, int alpha) {
    SetupMenuSprite(s, kAtlas, 512, 512, c.x, c.y, c.w, c.h, c.u, c.v, alpha, 1);
}

// Draws a w by h rectangle from a smaller atlas area (uL,vT)-(uR,vB). The shades, for example,
// stretch a 10x10 patch to 154x33.
void Stretch(CSpriteItem& s, int x, int y, int w, int h, int uL, int vT, int uR, int vB, int alpha) {
    SetupMenuSprite(s, kAtlas, 512, 512, x, y, w, h, uL, vT, alpha, 1);
    s.SetUVRect(uL, vT, uR, vB);
}

// Allocation uses nothrow, so a failure returns null, and every later use checks the pointer. The
// popup is hidden before Create so it does not show until asked for.
template <class T>
T* MakeHiddenPopup() {
    T* p = new (std::nothrow) T;
    if (p != nullptr) {
        p->bVisible = 0;
        p->Create();
    }
    return p;
}

}  // namespace

// Both saves run even when the first fails, and the pilot record is refreshed from g_GameStat
// before it is written. For example, a failed progress save with a good pilot write returns 1.
int SaveBothRecords() {
    int failed = 0;
    if (g_GameStat.SaveGameUpdate() == 0) failed |= kProgressSave;
    g_PlayerSave.StoreGameStat(g_GameStat, g_GameStat.iPlayerSlot);
    if (g_PlayerSave.Write() == 0) failed |= kPilotSave;
    return failed;
}

// Only failures not already told count as fresh. With 1 told and 3 failing now, fresh is 2, so
// only the pilot-file block is logged, and the told mask becomes 3.
void CObjScn0401::SaveAndTell() {
    const int failed = SaveBothRecords();
    const int fresh = failed & ~g_MainMenuToldSaveFailures;
    g_MainMenuToldSaveFailures = failed;
    if ((fresh & kProgressSave) != 0)
        FailureBlock("*********************************************************",
                     "**** CObjScn0401::UpdateProc() : SaveGameUpdate Failed !!\n");
    if ((fresh & kPilotSave) != 0)
        FailureBlock("******************************************************", "**** CObjScn0401::UpdateProc() : Save Failed !!\n");
    // The caution is shown later: at state 10 after the fade-in, or right after an EX unlock.
    if (fresh != 0) m_bTellSaveFailed = 1;
}

// The caution is given the state to go on in and its waiting state 110. The scene's state becomes
// whatever Show returns.
void CObjScn0401::ShowSaveFailed(int next) {
    m_bTellSaveFailed = 0;
    m_iState = m_SaveFailed.Show(next, 110);
}

// The parameter is ignored. The remembered cursor is checked against the item range only in
// BuildSprites.
CObjScn0401::CObjScn0401(void*) { m_iCursor = g_MainMenuCursor; }

// Deleting a null popup does nothing, so popups whose allocation failed need no check.
CObjScn0401::~CObjScn0401() {
    delete m_pPopupB;
    delete m_pPopupC;
    delete m_pPopupD;
    delete m_pPopupA;
    if (g_NextSceneId == SCENE_LOGO) UnloadMenuTexture(kConfirmPicture);
}

// The item reached by a move is hard-coded per item. A move with no neighbour returns from. The
// open flags route moves around the lockable items 1 and 2. From item 4 going down, the cursor
// reaches item 1 if it is open, else item 2 if that is open, else item 5. Item 5 has no down case,
// so it stays.
int CObjScn0401::MoveTarget(int from, int dir, int o1, int o2) {
    switch (from) {
        case 0: return dir == kDown ? 3 : dir == kRight ? (o1 ? 1 : 0) : 0;
        case 1: return dir == kUp ? 4 : dir == kDown ? (o2 ? 2 : 5) : dir == kLeft ? 0 : 1;
        case 2: return dir == kUp ? (o1 ? 1 : 2) : dir == kDown ? 5 : dir == kLeft ? 3 : 2;
        case 3: return dir == kUp ? 0 : dir == kDown ? 4 : dir == kLeft ? 3 : (o2 ? 2 : 3);
        case 4: return dir == kUp ? 3 : dir == kDown ? (o1 ? 1 : (o2 ? 2 : 5)) : dir == kLeft ? 4 : 5;
        case 5: return dir == kUp ? (o2 ? 2 : (o1 ? 1 : 5)) : dir == kLeft ? 4 : 5;
        default: return from;
    }
}

// An index out of range gives 0. A cleared career shows all sixteen, including the kNever picture.
// The minutes are summed in 64 bits, so eight int counters cannot overflow the total.
int CObjScn0401::PictureShown(int i, const CGameStat& stat) {
    if (i < 0 || i >= kPictures) return 0;
    if (stat.bGameCleared != 0) return 1;
    const int64_t need = kPictureNeeds[i];
    if (need == 0) return 1;
    if (need == kNever) return 0;
    if (need < 0) {
        int64_t minutes = 0;
        for (int k = 0; k < 4; ++k) minutes += int64_t{stat.iDayMinutes[k]} + stat.iNightMinutes[k];
        return minutes >= -need ? 1 : 0;
    }
    return static_cast<uint32_t>(stat.iLastPassedLesson) >= static_cast<uint32_t>(need) ? 1 : 0;
}

// The unlock and save run before the base Create. m_bPicture must be filled before BuildSprites,
// which sets each picture's visibility from it.
int CObjScn0401::Create() {
    DebugPrintf("*** CObjScn0401::Create() : Started. \n");
    if (g_GameStat.bGameCleared == 0) {
        g_GameStat.bMenuOpen1 = 1;
        g_GameStat.bMenuOpen2 = 1;
        SaveAndTell();
    }
    CObjScene::Create();
    g_CurrentSceneId = SCENE_MAIN_MENU;
    LoadMenuTexture(kWall);
    LoadMenuTexture(kAtlas);
    LoadMenuTexture(kConfirmPicture);
    for (int i = 0; i < kPictures; ++i) m_bPicture[i] = PictureShown(i, g_GameStat);
    BuildSprites();
    DebugPrintf("*** CObjScn0401::Create() : Completed. \n");
    return 1;
}

// Every sprite sits in a 640x480 screen space. The last SetupMenuSprite argument decides whether a
// sprite starts shown, so m_Dim starts hidden.
void CObjScn0401::BuildSprites() {
    SetupMenuSprite(m_Wall, kWall, 128, 128, 0, 0, 640, 480, 5, 4, 0, 1);
    m_Wall.SetUVRect(5, 4, 5 + 640, 4 + 480);
    SetupMenuSprite(m_Dim, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 0);
    m_Dim.SetColor(0, 0, 0, 127);
    SetupMenuSprite(m_Veil, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
    m_Veil.SetColor(127, 127, 127, 64);
    // The cursor read from g_MainMenuCursor may be out of range, so it falls back to item 0 before
    // it indexes kCursorAt.
    const int c = m_iCursor >= 0 && m_iCursor < kItems ? m_iCursor : 0;
    m_iCursor = c;
    SetupMenuSprite(m_Cursor, kAtlas, 512, 512, kCursorAt[c].x, kCursorAt[c].y, 30, 30, 351, 131, 1, 1);
    for (int i = 0; i < kItems; ++i) {
        Cut(m_Label[i], kLabel[i], 1);
        SetupMenuSprite(m_Marker[i], kAtlas, 512, 512, kMarkerAt[i].x, kMarkerAt[i].y, 22, 21, 190, 131, 1, 1);
    }
    Stretch(m_Shade[0], 374, 143, 154, 33, 20, 100, 30, 110, 1);
    Stretch(m_Shade[1], 321, 228, 154, 33, 20, 100, 30, 110, 1);
    // Lock display: a locked item is greyed and shaded.
    const int open[2] = {g_GameStat.bMenuOpen1, g_GameStat.bMenuOpen2};
    for (int k = 0; k < 2; ++k) {
        CSpriteItem& label = m_Label[1 + k];
        if (open[k] != 0) {
            m_Shade[k].SetVisible(0);
            label.SetColor(255, 255, 255, 255);
        } else {
            m_Shade[k].SetVisible(1);
            m_Shade[k].SetColor(127, 127, 127, 255);
            label.SetColor(127, 127, 127, 255);
        }
    }
    // The help bar's frame is made of two 2-pixel sides, a top and a bottom line, and a filled
    // middle, each stretched from atlas column 496 and up.
    Cut(m_HelpFrame[0], Cell{59, 399, 2, 34, 496, 1}, 0);
    Cut(m_HelpFrame[1], Cell{579, 399, 2, 34, 496, 1}, 0);
    Stretch(m_HelpFrame[2], 59, 399, 522, 2, 496, 1, 507, 2, 0);
    Stretch(m_HelpFrame[3], 59, 431, 522, 2, 496, 1, 507, 2, 0);
    Stretch(m_HelpFrame[4], 61, 401, 518, 30, 499, 4, 504, 31, 1);
    Cut(m_Help[0], Cell{60, 398, 42, 34, 382, 128}, 1);
    Cut(m_Help[1], Cell{102, 399, 88, 34, 424, 128}, 1);
    Cut(m_Help[2], Cell{190, 400, 42, 34, 238, 322}, 1);
    Cut(m_Help[3], Cell{232, 399, 68, 34, 238, 356}, 1);
    for (int i = 0; i < kPictures; ++i) {
        Cut(m_Picture[i], kPicture[i], 1);
        m_Picture[i].SetVisible(m_bPicture[i]);
    }
    // The confirmation is a one-texel atlas patch stretched to 254x158, with the picture from its
    // own 256x256 texture drawn on top, offset by 2 pixels.
    Stretch(m_Confirm[0], 195, 122, 254, 158, 503, 44, 504, 45, 1);
    SetupMenuSprite(m_Confirm[1], kConfirmPicture, 256, 256, 193, 120, 254, 158, 1, 1, 1, 1);
    m_pPopupB = MakeHiddenPopup<CPopupMenuB>();
    m_pPopupC = MakeHiddenPopup<CPopupMenuC>();
    m_pPopupD = MakeHiddenPopup<CPopupMenuD>();
    m_pPopupA = MakeHiddenPopup<CPopupMenuA>();
    m_SaveFailed.Create();
}

// The glide starts from wherever the cursor is drawn now, even mid-glide, so quick repeated moves
// stay smooth.
void CObjScn0401::StartGlide() {
    s_iGlideStartX = static_cast<int>(m_Cursor.m_fX);
    s_iGlideStartY = static_cast<int>(m_Cursor.m_fY);
    s_iGlideStep = 0;
    m_bGlide = 1;
}

// The cursor moves in straight steps of one fifth. Going from x 100 to 351, step 2 gives 100 +
// 251*2/5 = 200. Step 5 lands on the target, and the glide ends when the step passes 5.
void CObjScn0401::PlaceCursor() {
    const Point& t = kCursorAt[m_iCursor];
    if (m_bGlide) {
        const int x = s_iGlideStartX + (t.x - s_iGlideStartX) * s_iGlideStep / 5;
        const int y = s_iGlideStartY + (t.y - s_iGlideStartY) * s_iGlideStep / 5;
        m_Cursor.SetPos(x, y);
        if (++s_iGlideStep > 5) m_bGlide = 0;
    } else {
        m_Cursor.SetPos(t.x, t.y);
    }
}

// State 12 waits one frame, then 90 checks the replay store before the fade-out.
void CObjScn0401::HandOver() {
    m_iState = 12;
    m_iCount = 0;
}

// Every command of the frame is handled in order. While the confirmation is open, only decide and
// cancel count, and cancel stops the rest of the frame's commands.
void CObjScn0401::MenuStep() {
    int exKeys = 0;
    const int count = m_pCommandList != nullptr ? m_pCommandList->GetCount() : 0;
    for (int n = 1; n <= count; ++n) {
        int code = 0, value = 0;
        if (!m_pCommandList->Get(n, &code, &value)) continue;
        if (m_bConfirm) {
            if (code == MENU_DECIDE_PAD || code == MENU_DECIDE) {
                PlayMenuSound(CUE_DECIDE);
                g_NextSceneId = SCENE_LOGO;
                g_MainMenuCursor = 0;
                HandOver();
            } else if (code == MENU_CANCEL_PAD || code == MENU_CANCEL) {
                PlayMenuSound(CUE_CANCEL);
                m_bConfirm = 0;
                break;
            }
            continue;
        }
        int dir = -1;
        switch (code) {
            case MENU_DECIDE_PAD:
            case MENU_DECIDE:
                PlayMenuSound(CUE_DECIDE);
                g_NextSceneId = 0;
                // Items 0 to 4 leave at once; item 5 (the title) asks first through the
                // confirmation.
                if (m_iCursor < 5) {
                    g_NextSceneId = kTarget[m_iCursor];
                    g_MainMenuCursor = m_iCursor;
                    HandOver();
                } else {
                    m_bConfirm = 1;
                }
                break;
            case MENU_UP:
            case MENU_UP_PAD: dir = kUp; break;
            case MENU_DOWN:
            case MENU_DOWN_PAD: dir = kDown; break;
            case MENU_LEFT:
            case MENU_LEFT_PAD: dir = kLeft; break;
            case MENU_RIGHT:
            case MENU_RIGHT_PAD: dir = kRight; break;
            // Each of these four held-key commands adds one; CheckExUnlock wants exactly 4 in a
            // single frame.
            case MENU_KEY1_HELD:
            case MENU_Q_HELD:
            case MENU_KEY8_HELD:
            case MENU_KEY9_HELD:
                ++exKeys;
                break;
            // The tutorial is told to come back to the main menu, and the cursor is kept for the
            // return.
            case MENU_L:
                PlayMenuSound(CUE_DECIDE);
                g_TutorialReturnId = SCENE_MAIN_MENU;
                g_NextSceneId = SCENE_TUTORIAL;
                g_MainMenuCursor = m_iCursor;
                HandOver();
                break;
            default:
                break;
        }
        // Each move restarts the glide and plays the cursor sound, even when MoveTarget returns
        // the same item.
        if (dir >= 0) {
            m_iCursor = MoveTarget(m_iCursor, dir, g_GameStat.bMenuOpen1 != 0, g_GameStat.bMenuOpen2 != 0);
            StartGlide();
            PlayMenuSound(CUE_CURSOR);
        }
    }
    PlaceCursor();
    CheckExUnlock(exKeys);
    for (int i = 0; i < kPictures; ++i) m_Picture[i].SetVisible(m_bPicture[i]);
}

// Runs only on a cleared career with exactly 4 combination commands, and only while at least one
// of aircraft 6 to 11 is still closed. It then opens them, saves and reloads the main menu. The
// caution, if due, returns to state 12, so the reload goes on once it is dismissed.
void CObjScn0401::CheckExUnlock(int exKeys) {
    if (g_GameStat.bGameCleared == 0 || exKeys != 4) return;
    bool all = true;
    for (int k = 6; k <= 11; ++k) all = all && g_GameStat.bPlaneOpen[k] != 0;
    if (all) return;
    DebugPrintf("*** CObjScn0401::Update() : ************ EX ACTIVATE ************ \n");
    for (int k = 6; k <= 11; ++k) g_GameStat.bPlaneOpen[k] = 1;
    SaveAndTell();
    g_NextSceneId = SCENE_MAIN_MENU;
    g_MainMenuCursor = m_iCursor;
    HandOver();
    if (m_bTellSaveFailed) ShowSaveFailed(m_iState);
}

void CObjScn0401::LeaveScene() {
    const int next = g_NextSceneId;
    // Music keeps playing only into these five submenus. Any other target, the title included,
    // stops it.
    const bool keepsMusic = next == kLessonMenu || next == SCENE_OPTIONS || next == kReplayList || next == kFreeFlight ||
                            next == kPracticeMenu;
    if (!keepsMusic && g_pSoundMan != nullptr) g_pSoundMan->StopMusic();
    if (next == SCENE_LOGO) {
        // The next pilot hears of a failing save afresh.
        g_MainMenuToldSaveFailures = 0;
        // The title belongs to no pilot: its options and its bindings are the program's own.
        g_GameStat.iControllerPreset = 0;
        g_GameStat.bVibration = 1;
        for (float& v : g_GameStat.fVolume) v = 1.0f;
        if (g_pSoundMan != nullptr) {
            g_pSoundMan->SetMusicVolume(g_GameStat.fVolume[0]);
            g_pSoundMan->SetSeVolume(g_GameStat.fVolume[1]);
            g_pSoundMan->SetVoiceVolume(g_GameStat.fVolume[2]);
        }
        RestoreStartupBindings(g_GameEnv.KeyBind);
    }
}

// States go 0 to 1 to 10 to 11 for entry and 12 to 90 to 91 to 92 to 99 for exit. 100 and 101 ask
// about a full replay store, and 110 waits on the save caution.
int CObjScn0401::UpdateProc() {
    switch (m_iState) {
        case 0:
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayMusic("Media\\DATA\\004_BGM.sa");
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            m_bGlide = 0;
            m_iState = 11;
            if (m_bTellSaveFailed) ShowSaveFailed(11);
            break;
        case 11:
            MenuStep();
            break;
        case 12:
            m_iState = 90;
            break;
        case 90: {
            const int next = g_NextSceneId;
            // Only the flight targets need room for a replay. With 99 or more stored, popup A asks
            // first: decide leaves anyway, and cancel returns to the menu.
            if (next == kLessonMenu || next == kFreeFlight || next == kPracticeMenu) {
                if (GetReplayDataNum() >= 99) {
                    g_GameEnv.bReplayStoreFull = 1;
                    m_iState = 100;
                    break;
                }
                g_GameEnv.bReplayStoreFull = 0;
            }
            m_iCount = 0;
            m_iState = 91;
            break;
        }
        case 91:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            LeaveScene();
            m_iState = 99;
            break;
        case 99:
            // The scene stays in 99, calling ChangeScene each frame.
            ChangeScene(0, nullptr);
            break;
        case 100:
            if (m_pPopupA != nullptr) m_pPopupA->bVisible = 1;
            m_iState = 101;
            break;
        case 110:
            // The failed-save caution stays until decide.
            m_SaveFailed.Wait(HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE), m_iState);
            break;
        case 101:
            if (HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE)) {
                PlayMenuSound(CUE_DECIDE);
                m_iCount = 0;
                m_iState = 91;
            } else if (HasCommand(MENU_CANCEL_PAD) || HasCommand(MENU_CANCEL)) {
                PlayMenuSound(CUE_CANCEL);
                if (m_pPopupA != nullptr) m_pPopupA->bVisible = 0;
                m_iState = 11;
            }
            break;
        default:
            break;
    }
    return 1;
}

// Pictures are drawn under the veil, and the confirmation, the popups and the caution above the
// menu, in that order; the base Render comes last.
int CObjScn0401::Render() {
    m_Wall.Render();
    for (int i = 0; i < kPictures; ++i)
        if (m_bPicture[i]) m_Picture[i].Render();
    m_Veil.Render();
    for (CSpriteItem& s : m_Label) s.Render();
    for (CSpriteItem& s : m_Shade) s.Render();
    for (CSpriteItem& s : m_Marker) s.Render();
    m_Cursor.Render();
    for (CSpriteItem& s : m_HelpFrame) s.Render();
    for (CSpriteItem& s : m_Help) s.Render();
    // m_Dim is shown only for this one draw, so it darkens the menu under the confirmation alone.
    if (m_bConfirm) {
        m_Dim.SetVisible(1);
        m_Dim.Render();
        m_Dim.SetVisible(0);
        for (CSpriteItem& s : m_Confirm) s.Render();
    }
    if (m_pPopupB != nullptr) m_pPopupB->Draw();
    if (m_pPopupC != nullptr) m_pPopupC->Draw();
    if (m_pPopupD != nullptr) m_pPopupD->Draw();
    if (m_pPopupA != nullptr) m_pPopupA->Draw();
    m_SaveFailed.Draw();
    return CObjScene::Render();
}
