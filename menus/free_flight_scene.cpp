/*
 * Runs the free-flight setup screen. It has four rows (airfield, aircraft kind, time of day, and
 * m_iWeather, a music choice), whose values step left and right over only the entries g_GameStat
 * marks open. Keys 8 and 9 walk the open variants of the chosen kind. Create draws the day's cloud
 * level, sets the wind from it, moves closed starting values to open ones and lays out the
 * sprites. UpdateProc fades in and passes each command to TakeCommand. A decide on the confirm
 * window writes the choices into FlightStat and starts the flight through the loading screen,
 * while a cancel returns to the main menu.
 */
#include "menus/free_flight_scene.h"

#include <algorithm>

#include "engine/input/input_man.h"
#include "engine/util/debug.h"
#include "engine/util/random.h"
#include "menus/flight_start.h"
#include "platform/input/dik.h"
#include "state/game_env.h"
#include "state/game_stat.h"

namespace {

constexpr const char* kWall = "wall01.dds";
constexpr const char* kAtlas = "07-01.dds";
constexpr int kAtlasSize = 512;

// The variants of each aircraft kind in the order key 9 walks them from the standard aircraft.
struct VariantList {
    int count;
    int type[3];
};
// Kind 4, for example: key 9 from the standard aircraft goes to 13, then 12, then 10, then back to
// the standard, skipping closed types.
constexpr VariantList kVariants[CObjScn0701::kPlaneKinds] = {
    {1, {6}}, {1, {7}}, {2, {14, 8}}, {1, {9}}, {3, {13, 12, 10}}, {1, {11}},
};

// Variants 14, 13 and 12 have their own mark, and every other variant shares MARK_EX.
int MarkOf(int variant) {
    switch (variant) {
        case 14: return CObjScn0701::MARK_LIVERY14;
        case 13: return CObjScn0701::MARK_LIVERY13;
        case 12: return CObjScn0701::MARK_LIVERY12;
        default: return CObjScn0701::MARK_EX;
    }
}

// Size and atlas position of one report plate.
struct Plate {
    int w, h, u, v;
};
// The weather of the day: the wind it sets and its three report plates (y 225, 255, 285).
struct DayWeather {
    float direction;
    float speed;
    Plate plate[3];
};
// Each value is its knot count times 1852/3600; for example, 5 × 0.51444 = 2.5722.
constexpr float kKnots5 = 2.5722222f;
constexpr float kKnots10 = 5.1444445f;
constexpr float kKnots20 = 10.288889f;
constexpr float kKnots2 = 1.0288889f;
constexpr float kKnots15 = 7.7166667f;
// Indexed by cloud level. Level 0 has no wind, and its second and third plates are the same cell.
constexpr DayWeather kDayWeather[CObjScn0701::kCloudLevels] = {
    {0.0f, 0.0f, {{36, 16, 270, 265}, {16, 16, 72, 477}, {16, 16, 72, 477}}},
    {180.0f, kKnots5, {{36, 16, 270, 265}, {18, 17, 362, 443}, {71, 16, 294, 366}}},
    {90.0f, kKnots5, {{36, 16, 270, 282}, {18, 17, 380, 443}, {71, 16, 294, 366}}},
    {135.0f, kKnots10, {{36, 16, 270, 282}, {36, 17, 362, 443}, {114, 16, 398, 433}}},
    {180.0f, kKnots5, {{36, 16, 270, 299}, {18, 17, 362, 443}, {71, 16, 294, 366}}},
    {90.0f, kKnots10, {{36, 16, 270, 299}, {18, 17, 380, 443}, {71, 16, 294, 383}}},
    {180.0f, kKnots10, {{36, 16, 270, 299}, {18, 17, 362, 443}, {71, 16, 294, 383}}},
    {135.0f, kKnots20, {{36, 16, 270, 299}, {36, 17, 362, 443}, {71, 16, 441, 433}}},
    {180.0f, kKnots2, {{18, 16, 288, 316}, {18, 17, 362, 443}, {71, 16, 294, 417}}},
    {180.0f, kKnots20, {{18, 16, 288, 316}, {18, 17, 362, 443}, {114, 16, 398, 467}}},
    {180.0f, kKnots15, {{18, 16, 288, 316}, {18, 17, 362, 443}, {71, 16, 294, 400}}},
    {225.0f, kKnots15, {{36, 16, 270, 316}, {36, 17, 362, 461}, {114, 16, 398, 450}}},
};
constexpr int kReportX = 416;
constexpr int kReportY[3] = {225, 255, 285};

// Screen position and size, then the atlas position of the cell.
struct Rect {
    int x, y, w, h, u, v;
};
constexpr Rect kAirfieldPlates[CObjScn0701::kAirfields] = {
    {355, 63, 120, 26, 385, 486}, {423, 101, 90, 33, 199, 479}, {274, 126, 86, 24, 101, 459},
    {215, 200, 96, 33, 289, 479}, {109, 249, 99, 28, 100, 484},
};
// All four marks sit at the same screen spot, and ShowMarks shows at most one of them.
constexpr Rect kMarkCells[CObjScn0701::kMarks] = {
    {342, 319, 23, 17, 98, 244}, {342, 319, 23, 17, 73, 244}, {342, 319, 35, 17, 1, 244}, {342, 319, 35, 17, 37, 244},
};

// The pieces the layout leaves to the screen: the picture's frame, the confirm window's frame
// and the help bar, cut from plain cells of the atlas (inclusive texel rectangles).
constexpr int kFrameU = 500, kFrameV = 240;    // the picture frame's colour
constexpr int kWindowU = 500, kWindowV = 252;  // the confirm window's border
constexpr int kFillU = 506, kFillV = 252;      // the confirm window's fill
constexpr int kBarU = 506, kBarV = 240;        // the help bar's edges
constexpr int kBarFillU = 500, kBarFillV = 246;
// The help cells lie side by side on atlas row 236, each 14 texels high, starting at u 176.
constexpr int kHelpY = 236, kHelpH = 14;
constexpr int kHelpW[8] = {32, 48, 32, 48, 32, 48, 32, 48};
constexpr int kHelpU0 = 176;
// The help bar spans x 59 to 581 and y 420 to 452; its 2-pixel edges and rules are drawn inside
// it.
constexpr int kBarTop = 420, kBarH = 32, kBarLeft = 59, kBarRight = 581;

// Sets the sprite to the full rectangle, then narrows its UV rectangle to the one-texel cell at
// (u, v), so that a single colour stretches over any size.
void Stretch(CSpriteItem& s, int x, int y, int w, int h, int u, int v, int alpha) {
    SetupMenuSprite(s, kAtlas, kAtlasSize, kAtlasSize, x, y, w, h, u, v, alpha, 1);
    s.SetUVRect(u, v, u + 1, v + 1);
}

// Nine pieces around an inner rectangle: corners, edges, then the fill.
void NinePieces(CSpriteItem* p, int x0, int y0, int x1, int y1) {
    // The border lies 4 pixels outside the inner rectangle. The confirm window (160,127 to
    // 483,280) gets a 323×153 fill, and its frame reaches from 156,123 to 487,284.
    constexpr int t = 4;
    const int w = x1 - x0, h = y1 - y0;
    Stretch(p[0], x0 - t, y0 - t, t, t, kWindowU, kWindowV, 0);
    Stretch(p[1], x1, y0 - t, t, t, kWindowU, kWindowV, 0);
    Stretch(p[2], x0 - t, y1, t, t, kWindowU, kWindowV, 0);
    Stretch(p[3], x1, y1, t, t, kWindowU, kWindowV, 0);
    Stretch(p[4], x0, y0 - t, w, t, kWindowU, kWindowV, 0);
    Stretch(p[5], x0, y1, w, t, kWindowU, kWindowV, 0);
    Stretch(p[6], x0 - t, y0, t, h, kWindowU, kWindowV, 0);
    Stretch(p[7], x1, y0, t, h, kWindowU, kWindowV, 0);
    Stretch(p[8], x0, y0, w, h, kFillU, kFillV, 0);
}

// The cursor glide, kept for the life of the program.
int s_iGlideStartY = 0;
int s_iGlideStep = 0;

// True only on a frame when the key's state equals KEY_PRESSED, and false when there is no input
// manager.
bool KeyWentDown(int key) {
    return g_pInputMan != nullptr && g_pInputMan->m_byKeyState[key] == KEY_PRESSED;
}

}  // namespace

CObjScn0701::CObjScn0701(void*) {}

CObjScn0701::~CObjScn0701() = default;

// Steps around the ring in the given direction; the double modulo keeps the index non-negative, so
// with 5 entries, 0 stepped by -1 gives 4. Returns the first open index met. After a full lap it
// returns value itself, whether or not value is open.
int CObjScn0701::NextOpen(const int* open, int count, int value, int direction) {
    int v = value;
    for (int n = 0; n < count; ++n) {
        v = ((v + direction) % count + count) % count;
        if (open[v] != 0) return v;
    }
    return value;
}

// Ring position 0 is the standard aircraft, returned as 0, and a variant not in the list counts as
// position 0. For kind 2 ({14, 8}), direction +1 from 0 tries 14, then 8, then returns 0;
// direction -1 tries 8 first.
int CObjScn0701::NextVariant(const CGameStat& stat, int kind, int variant, int direction) {
    if (kind < 0 || kind >= kPlaneKinds) return 0;
    const VariantList& list = kVariants[kind];
    // The ring: the standard aircraft at position 0, then the variants.
    const int ring = list.count + 1;
    int pos = 0;
    for (int i = 0; i < list.count; ++i)
        if (list.type[i] == variant) pos = i + 1;
    for (int n = 0; n < ring; ++n) {
        pos = ((pos + direction) % ring + ring) % ring;
        if (pos == 0) return 0;
        // The variant's type number is the index into bPlaneOpen.
        if (stat.bPlaneOpen[list.type[pos - 1]] != 0) return list.type[pos - 1];
    }
    return 0;
}

// UpdateProc calls this every frame to show or hide the variant indicator.
int CObjScn0701::HasOpenVariant(const CGameStat& stat, int kind) {
    if (kind < 0 || kind >= kPlaneKinds) return 0;
    const VariantList& list = kVariants[kind];
    for (int i = 0; i < list.count; ++i)
        if (stat.bPlaneOpen[list.type[i]] != 0) return 1;
    return 0;
}

void CObjScn0701::WindOf(int level, float* direction, float* speed) {
    // Levels outside the table are clamped to its first or last row.
    const DayWeather& w = kDayWeather[std::clamp(level, 0, kCloudLevels - 1)];
    *direction = w.direction;
    *speed = w.speed;
}

// Two draws at most favour the levels 2 and 3; a third keeps any level possible.
int CObjScn0701::DrawCloudLevel() {
    int level = GameRand() % kCloudLevels;
    if (level != 2 && level != 3) {
        // For example, a first draw of 7 leads to a second draw. If the second gives 1, a third
        // draw is taken and kept whatever it is.
        level = GameRand() % kCloudLevels;
        if (level < 2 || level > 9) level = GameRand() % kCloudLevels;
    }
    return level;
}

int CObjScn0701::Create() {
    DebugTrace("*** CObjScn0701::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_FREE_FLIGHT;
    m_bVariantKeys = 1;

    m_iCloudLevel = DrawCloudLevel();
    // Stored in FlightStat as well, so the flight gets the same level whose report plates and wind
    // this screen shows.
    g_GameEnv.FlightStat.iCloudLevel = m_iCloudLevel;

    // A row never starts on an entry the pilot may not choose: the first open one instead.
    const CGameStat& gs = g_GameStat;
    if (gs.bLocationOpen[m_iLocation] == 0) m_iLocation = NextOpen(gs.bLocationOpen, kAirfields, m_iLocation, 1);
    if (gs.bPlaneOpen[m_iPlaneKind] == 0) m_iPlaneKind = NextOpen(gs.bPlaneOpen, kPlaneKinds, m_iPlaneKind, 1);
    if (gs.bTimeOpen[m_iTimeOfDay] == 0) m_iTimeOfDay = NextOpen(gs.bTimeOpen, kTimes, m_iTimeOfDay, 1);
    if (gs.bBgmOpen[m_iWeather] == 0) m_iWeather = NextOpen(gs.bBgmOpen, kMusicChoices, m_iWeather, 1);

    LoadMenuTexture(kWall);
    LoadMenuTexture(kAtlas);
    SetupMenuSprite(m_Wall, kWall, 128, 128, 0, 0, 640, 480, 5, 4, 0, 1);
    m_Wall.SetUVRect(5, 4, 5 + 640, 4 + 480);
    SetupMenuSprite(m_Picture, kAtlas, kAtlasSize, kAtlasSize, 64, 51, 512, 233, 0, 0, 0, 1);
    // Four 2-pixel strips around the 512×233 picture at 64,51.
    Stretch(m_PictureFrame[0], 62, 49, 516, 2, kFrameU, kFrameV, 0);
    Stretch(m_PictureFrame[1], 62, 284, 516, 2, kFrameU, kFrameV, 0);
    Stretch(m_PictureFrame[2], 62, 51, 2, 233, kFrameU, kFrameV, 0);
    Stretch(m_PictureFrame[3], 576, 51, 2, 233, kFrameU, kFrameV, 0);
    for (int i = 0; i < kAirfields; ++i) {
        const Rect& r = kAirfieldPlates[i];
        SetupMenuSprite(m_AirfieldPlate[i], kAtlas, kAtlasSize, kAtlasSize, r.x, r.y, r.w, r.h, r.u, r.v, 1, 0);
    }
    // Same row formula as the cursor target in UpdateProc, so the first frame already shows the
    // cursor on its row.
    SetupMenuSprite(m_Cursor, kAtlas, kAtlasSize, kAtlasSize, kCursorX, kCursorY0 + kRowPitch * m_iRow, 18, 33, 141,
                    357, 1, 1);
    // ShowValues later changes only the v of each value plate, choosing a row of the atlas for the
    // current value.
    SetupMenuSprite(m_ValuePlate[0], kAtlas, kAtlasSize, kAtlasSize, 201, 292, 100, 20, 0, 377, 1, 1);
    SetupMenuSprite(m_ValuePlate[1], kAtlas, kAtlasSize, kAtlasSize, 201, 318, 140, 18, 0, 264, 1, 1);
    SetupMenuSprite(m_ValuePlate[2], kAtlas, kAtlasSize, kAtlasSize, 201, 344, 59, 19, 307, 264, 1, 1);
    SetupMenuSprite(m_ValuePlate[3], kAtlas, kAtlasSize, kAtlasSize, 200, 370, 146, 20, 366, 264, 1, 1);
    SetupMenuSprite(m_VariantIndicator, kAtlas, kAtlasSize, kAtlasSize, 419, 315, 53, 25, 123, 236, 1, 0);
    for (int i = 0; i < kMarks; ++i) {
        const Rect& r = kMarkCells[i];
        SetupMenuSprite(m_Mark[i], kAtlas, kAtlasSize, kAtlasSize, r.x, r.y, r.w, r.h, r.u, r.v, 1, 0);
    }

    // The free-flight time limit: two white digits, a leading zero left blank.
    const int limit = std::clamp(gs.iFreeFlightMin, 0, 99);
    for (int i = 0; i < 2; ++i) {
        // For a limit of 7, the digits are 0 and 7 and the leading 0 is hidden. For 15, the cells
        // are at u 10 and 50. Clamping to 0..99 keeps two digits enough.
        const int d = i == 0 ? limit / 10 : limit % 10;
        SetupMenuSprite(m_LimitDigit[i], kAtlas, kAtlasSize, kAtlasSize, 251 + 11 * i, 61, 11, 18, 10 * d, 493, 1,
                        (i == 0 && d == 0) ? 0 : 1);
    }

    const DayWeather& day = kDayWeather[m_iCloudLevel];
    for (int i = 0; i < 3; ++i) {
        const Plate& p = day.plate[i];
        SetupMenuSprite(m_Report[i], kAtlas, kAtlasSize, kAtlasSize, kReportX, kReportY[i], p.w, p.h, p.u, p.v, 1, 1);
    }

    // The confirm window.
    SetupMenuSprite(m_Dim, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
    m_Dim.SetColor(0, 0, 0, 127);
    NinePieces(m_ConfirmFrame, 160, 127, 483, 280);
    SetupMenuSprite(m_ConfirmText[0], kAtlas, kAtlasSize, kAtlasSize, 190, 149, 255, 24, 101, 434, 1, 1);
    SetupMenuSprite(m_ConfirmText[1], kAtlas, kAtlasSize, kAtlasSize, 189, 179, 192, 24, 101, 409, 1, 1);
    SetupMenuSprite(m_ConfirmButton[0], kAtlas, kAtlasSize, kAtlasSize, 190, 230, 27, 33, 174, 333, 1, 1);
    SetupMenuSprite(m_ConfirmButton[1], kAtlas, kAtlasSize, kAtlasSize, 342, 230, 27, 33, 174, 367, 1, 1);
    SetupMenuSprite(m_ConfirmLabel[0], kAtlas, kAtlasSize, kAtlasSize, 225, 241, 67, 15, 377, 417, 1, 1);
    SetupMenuSprite(m_ConfirmLabel[1], kAtlas, kAtlasSize, kAtlasSize, 377, 241, 67, 15, 445, 417, 1, 1);

    // The help bar: two edges, two rules and the fill, then four keys with their labels.
    Stretch(m_HelpFrame[0], kBarLeft, kBarTop, 2, kBarH, kBarU, kBarV, 0);
    Stretch(m_HelpFrame[1], kBarRight - 2, kBarTop, 2, kBarH, kBarU, kBarV, 0);
    Stretch(m_HelpFrame[2], kBarLeft, kBarTop, kBarRight - kBarLeft, 2, kBarU, kBarV, 0);
    Stretch(m_HelpFrame[3], kBarLeft, kBarTop + kBarH - 2, kBarRight - kBarLeft, 2, kBarU, kBarV, 0);
    Stretch(m_HelpFrame[4], kBarLeft + 2, kBarTop + 2, kBarRight - kBarLeft - 4, kBarH - 4, kBarFillU, kBarFillV, 1);
    // Cells are contiguous in the atlas, so u advances by each width. On screen, a key and its
    // label sit 2 pixels apart and pairs sit 24 apart: key 0 at x 120, its label at 154, key 1 at
    // 226.
    int u = kHelpU0, x = 120;
    for (int i = 0; i < 8; ++i) {
        SetupMenuSprite(m_Help[i], kAtlas, kAtlasSize, kAtlasSize, x, kBarTop + 9, kHelpW[i], kHelpH, u, kHelpY, 1, 1);
        u += kHelpW[i];
        x += kHelpW[i] + (i % 2 == 1 ? 24 : 2);
    }

    float direction = 0.0f, speed = 0.0f;
    WindOf(m_iCloudLevel, &direction, &speed);
    // The wind is set here, when the screen is made, not when the flight starts.
    g_GameEnv.FlightStat.SetWind(direction, speed);
    ShowValues();
    ShowMarks();
    DebugTrace("*** CObjScn0701::Create() : Completed. \n");
    return 1;
}

void CObjScn0701::ShowValues() {
    // Only the selected airfield's plate is visible.
    for (int i = 0; i < kAirfields; ++i) m_AirfieldPlate[i].SetVisible(i == m_iLocation ? 1 : 0);
    // Rows are 20 texels apart, so location 2 uses v 417; the other plates use steps of 19 or 20
    // in the same way.
    m_ValuePlate[0].SetUV(0, 377 + 20 * m_iLocation);
    m_ValuePlate[1].SetUV(0, 264 + 19 * m_iPlaneKind);
    m_ValuePlate[2].SetUV(307, 264 + 19 * m_iTimeOfDay);
    m_ValuePlate[3].SetUV(366, 264 + 20 * m_iWeather);
}

void CObjScn0701::ShowMarks() {
    for (CSpriteItem& m : m_Mark) m.SetVisible(0);
    // All marks are hidden, and one is shown only when a variant other than the standard is
    // chosen.
    if (m_iVariant != 0) m_Mark[MarkOf(m_iVariant)].SetVisible(1);
}

void CObjScn0701::StepValue(int direction) {
    const CGameStat& gs = g_GameStat;
    switch (m_iRow) {
        case 0:
            m_iLocation = NextOpen(gs.bLocationOpen, kAirfields, m_iLocation, direction);
            break;
        case 1:
            m_iPlaneKind = NextOpen(gs.bPlaneOpen, kPlaneKinds, m_iPlaneKind, direction);
            // A new kind resets the variant to the standard aircraft, so no variant or mark of
            // another kind stays selected.
            m_iVariant = 0;
            ShowMarks();
            break;
        case 2:
            m_iTimeOfDay = NextOpen(gs.bTimeOpen, kTimes, m_iTimeOfDay, direction);
            break;
        default:
            m_iWeather = NextOpen(gs.bBgmOpen, kMusicChoices, m_iWeather, direction);
            break;
    }
    ShowValues();
}

void CObjScn0701::StepVariant(int direction) {
    m_iVariant = NextVariant(g_GameStat, m_iPlaneKind, m_iVariant, direction);
    ShowMarks();
}

// The confirm window works in two steps: the first decide opens it, and the second sets m_bGo and
// starts the closing fade. Cancel closes an open window, or otherwise leaves with m_bGo at 0.
// Moves are ignored while the window is open.
void CObjScn0701::TakeCommand(int code) {
    switch (code) {
        case MENU_DECIDE_PAD:
        case MENU_DECIDE:
            if (m_bConfirm == 0) {
                m_bConfirm = 1;
            } else {
                // When the Y or P key went down on this frame, the pad index is set to 0.
                if (KeyWentDown(di::DIK_Y) || KeyWentDown(di::DIK_P)) g_GameEnv.iPadIndex = 0;
                m_bGo = 1;
                m_iState = 90;
            }
            PlayMenuSound(CUE_DECIDE);
            break;
        case MENU_CANCEL_PAD:
        case MENU_CANCEL:
            if (m_bConfirm != 0) {
                m_bConfirm = 0;
            } else {
                m_bGo = 0;
                m_iState = 90;
            }
            PlayMenuSound(CUE_CANCEL);
            break;
        case MENU_UP:
        case MENU_UP_PAD:
        case MENU_DOWN:
        case MENU_DOWN_PAD:
            if (m_bConfirm != 0) break;
            // Up adds kRows - 1, which steps back by one with wraparound, so up from row 0 gives
            // row kRows - 1.
            m_iRow = (m_iRow + ((code == MENU_UP || code == MENU_UP_PAD) ? kRows - 1 : 1)) % kRows;
            // The glide starts from the cursor's current y, so a move made mid-glide continues
            // from where the cursor is.
            s_iGlideStartY = static_cast<int>(m_Cursor.m_fY);
            s_iGlideStep = 0;
            m_bGlide = 1;
            PlayMenuSound(CUE_CURSOR);
            break;
        case MENU_LEFT:
        case MENU_LEFT_PAD:
        case MENU_RIGHT:
        case MENU_RIGHT_PAD:
            if (m_bConfirm != 0) break;
            StepValue((code == MENU_LEFT || code == MENU_LEFT_PAD) ? -1 : 1);
            PlayMenuSound(CUE_STEP);
            break;
        case MENU_KEY8:
        case MENU_KEY9:
            // Variant keys act only on the aircraft row, with the confirm window closed, and while
            // m_bVariantKeys is set, as Create does.
            if (m_iRow != 1 || m_bConfirm != 0 || m_bVariantKeys == 0) break;
            StepVariant(code == MENU_KEY9 ? 1 : -1);
            PlayMenuSound(CUE_VALUE);
            break;
        default:
            break;
    }
}

void CObjScn0701::StartFlight() {
    CFlightStat& fs = g_GameEnv.FlightStat;
    fs.iLocation = m_iLocation;
    fs.iReturnScene = 0;
    // Without a variant, the kind's index itself is used as the plane type.
    const int type = m_iVariant != 0 ? m_iVariant : m_iPlaneKind;
    fs.iPlaneType = type;
    fs.iTimeOfDay = m_iTimeOfDay;
    // Music choice i plays track i + 5; the last choice plays track 12.
    fs.iBgmNo = m_iWeather == kMusicChoices - 1 ? 12 : m_iWeather + 5;
    // Play mode 2 is written into FlightStat and is also passed into the flight record below.
    fs.SetPlayMode(2);
    fs.SetFlightKind(2);
    // On failure the scene stays in state 99, so the call is made again on the next frame.
    StartFlightThroughLoading(*this, 2, 0);
}

int CObjScn0701::UpdateProc() {
    switch (m_iState) {
        case 0:
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            m_bGlide = 0;
            m_iState = 11;
            break;
        case 11: {
            if (m_pCommandList != nullptr) {
                // Commands are numbered from 1. The loop stops once a command leaves state 11, so
                // commands after a decide or cancel in the same frame are not taken.
                for (int i = 1; i <= m_pCommandList->GetCount() && m_iState == 11; ++i) {
                    int code = 0, value = 0;
                    if (m_pCommandList->Get(i, &code, &value)) TakeCommand(code);
                }
            }
            const int target = kCursorY0 + kRowPitch * m_iRow;
            int y = target;
            if (m_bGlide) {
                // From y 300 to a target of 326, steps 0 to 3 give 300, 308, 317 and 326. The step
                // count then passes 3, the glide ends, and the following frames use the target
                // directly.
                y = s_iGlideStartY + (target - s_iGlideStartY) * s_iGlideStep / 3;
                if (++s_iGlideStep > 3) m_bGlide = 0;
            }
            m_Cursor.SetPos(kCursorX, y);
            m_VariantIndicator.SetVisible(HasOpenVariant(g_GameStat, m_iPlaneKind));
            break;
        }
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            m_iState = 99;
            break;
        case 99:
            if (m_bGo) StartFlight();
            else ChangeScene(SCENE_MAIN_MENU, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

int CObjScn0701::Render() {
    m_Wall.Render();
    m_Picture.Render();
    for (CSpriteItem& s : m_PictureFrame) s.Render();
    for (CSpriteItem& s : m_AirfieldPlate) s.Render();
    for (CSpriteItem& s : m_HelpFrame) s.Render();
    for (CSpriteItem& s : m_Help) s.Render();
    m_Cursor.Render();
    for (CSpriteItem& s : m_LimitDigit) s.Render();
    for (CSpriteItem& s : m_ValuePlate) s.Render();
    for (CSpriteItem& s : m_Report) s.Render();
    if (m_bConfirm) {
        m_Dim.Render();
        for (CSpriteItem& s : m_ConfirmFrame) s.Render();
        for (CSpriteItem& s : m_ConfirmText) s.Render();
        for (CSpriteItem& s : m_ConfirmButton) s.Render();
        for (CSpriteItem& s : m_ConfirmLabel) s.Render();
    }
    // The variant indicator and the marks are drawn after the confirm window, so they stay above
    // the dimming.
    m_VariantIndicator.Render();
    for (CSpriteItem& s : m_Mark) s.Render();
    return CObjScene::Render();
}
