/*
 * Runs the new-pilot registration screen. Create reads the pilot file to pick the next pilot
 * number or a reason to refuse, stamps the registration time, loads the textures and lays out
 * every sprite; UpdateProc then steps a state machine once per frame. After the fade-in the player
 * either sees a refusal notice and goes back to the title, or enters a name on paged character
 * grids, sets the profile items and answers a confirm window, after which the pilot is saved to
 * the save folder and into the pilot file. Input comes as a list of menu commands, and name entry
 * and profile editing share one auto-repeat for held directions.
 */
#include "menus/registration_scene.h"

#include <cstring>
#include <new>

#include "engine/sound/sound_man.h"
#include "engine/sprite/glyph.h"
#include "engine/util/debug.h"
#include "menus/popup_windows.h"
#include "menus/registration_atlas.h"
#include "platform/sys/files.h"
#include "platform/sys/sys_time.h"
#include "state/game_stat.h"
#include "state/player_save.h"

namespace {

constexpr const char* kAtlas = "03-03.dds";
constexpr const char* kWall = "wall01.dds";
constexpr const char16_t kDefaultName[] = u"DEFAULT NAME";

using registration_atlas::Cell;

// Selection order of the profile items: highlight rectangle and marker position.
struct ItemPlace {
    // Highlight rectangle, then the top-left of the marker beside it.
    int x, y, w, h, markerX, markerY;
};
// Indexed by m_iItem. The order matches the widget positions set in BuildSprites and the set[]
// order in Render: plate, birth year, month and day, sex, height and its tenths, weight and its
// tenths.
constexpr ItemPlace kItemPlace[pilot_profile::kItems] = {
    {122, 251, 96, 25, 100, 247}, {289, 255, 44, 20, 267, 247}, {363, 255, 22, 20, 341, 247},
    {411, 255, 22, 20, 389, 247}, {527, 252, 22, 23, 505, 247}, {202, 340, 33, 20, 180, 332},
    {254, 340, 11, 20, 232, 332}, {449, 340, 33, 20, 427, 332}, {501, 340, 11, 20, 479, 332},
};

// Left edges of the five tabs; each tab is 64 wide and takes atlas u = 64 * index.
constexpr int kTabX[5] = {86, 155, 224, 293, 490};

// Stretches a colour patch over the given rectangle. The UV rect is inset one texel on every side,
// so a 4 x 4 cell at (482, 2) samples only 483..484 by 3..4, keeping the stretched colour away
// from the cell's border.
void Patch(CSpriteItem& s, const Cell& c, int x, int y, int w, int h, int alpha) {
    SetupMenuSprite(s, kAtlas, 512, 512, x, y, w, h, c.u + 1, c.v + 1, alpha, 1);
    s.SetUVRect(c.u + 1, c.v + 1, c.u + c.w - 2, c.v + c.h - 2);
}

// Stretches the atlas area (uL, vT)..(uR, vB) over the rectangle; the confirm window frame is
// built from these.
void Stretch(CSpriteItem& s, int x, int y, int w, int h, int uL, int vT, int uR, int vB) {
    SetupMenuSprite(s, kAtlas, 512, 512, x, y, w, h, uL, vT, 1, 1);
    s.SetUVRect(uL, vT, uR, vB);
}

// A plain coloured rectangle with no texture, such as the half-black dimming layer or the caret.
void Untextured(CSpriteItem& s, int x, int y, int w, int h, int r, int g, int b, int a) {
    SetupMenuSprite(s, nullptr, 0, 0, x, y, w, h, 0, 0, 1, 1);
    s.SetColor(r, g, b, a);
}

// The blank flag is set before Build, and the value only after the display is built and placed.
void Number(CNumberDisplay& d, int x, int y, int value, int blank) {
    d.m_bBlankZeros = blank;
    d.SetPos(x, y);
    d.Build();
    d.SetValue(value);
}

// Frames the message in starred lines so it stands out in the debug output.
void SaveFailed(const char* line) {
    DebugPrintf("\n");
    DebugPrintf("******************************************************\n");
    DebugPrintf("%s", line);
    DebugPrintf("******************************************************\n");
    DebugPrintf("\n");
}

}  // namespace

// Builds "<number>_<name>" in out, zero-filled first so the result is always terminated. The
// number has at least two digits: 7 gives "07_", 123 gives "123_", and a negative number counts as
// 0, giving "00_".
void MakeSaveName(char16_t (&out)[128], int pilotNo, const char16_t* name, int nameUnits) {
    std::memset(out, 0, sizeof out);
    int n = pilotNo;
    if (n < 0) n = 0;
    // "%02d" of the number, however many digits it has.
    char digits[12];
    // Digits are collected lowest first, then copied out in reverse.
    int k = 0;
    do {
        digits[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && k < 11);
    if (k < 2) digits[k++] = '0';
    int o = 0;
    while (k > 0) out[o++] = static_cast<char16_t>(digits[--k]);
    out[o++] = u'_';
    // Copies up to nameUnits units or up to the name's terminator, whichever comes first. o stops
    // at 127, so out[127] stays 0.
    for (int i = 0; i < nameUnits && name[i] != 0 && o < 127; ++i) out[o++] = name[i];
}

// Nothing is built here; every resource comes from Create.
CObjScn0303::CObjScn0303(void*) {}

// The popups may be null because they are made with nothrow new; deleting null does nothing.
CObjScn0303::~CObjScn0303() {
    delete m_pSaveA;
    delete m_pSaveB;
    delete m_pRefusalNotice;
    UnloadMenuTexture(kAtlas);
}

// Order matters: the pilot number and the registration time must be known before BuildSprites,
// because the card's number and date displays take their values from them.
int CObjScn0303::Create() {
    DebugOutputString("*** CObjScn0303::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_REGISTRATION;
    WorkOutPilotNumber();
    StampRegistrationTime();
    for (const char* t : {kWall, kAtlas, "word.dds", "09-00.dds"}) LoadMenuTexture(t);
    BuildSprites();
    // The save popups start hidden, and Render checks each one for null before drawing it.
    m_pSaveA = new (std::nothrow) CPopupSaveA;
    if (m_pSaveA != nullptr) {
        m_pSaveA->bVisible = 0;
        m_pSaveA->Create();
    }
    m_pSaveB = new (std::nothrow) CPopupSaveB;
    if (m_pSaveB != nullptr) {
        m_pSaveB->bVisible = 0;
        m_pSaveB->Create();
    }
    m_SaveFailed.Create();
    // The refusal notice is made only when a new pilot is refused; Render draws it only in state
    // 80.
    if (m_iRefusal == REFUSE_UNREADABLE) {
        auto* notice = new (std::nothrow) CPopupPilotFileDamaged;
        if (notice != nullptr) {
            notice->Create();
            notice->SetUnreadable(g_PlayerSave.FileIsUnreadable());
        }
        m_pRefusalNotice = notice;
    } else if (m_iRefusal == REFUSE_FULL) {
        m_pRefusalNotice = new (std::nothrow) CPopupPilotFileFull;
        if (m_pRefusalNotice != nullptr) m_pRefusalNotice->Create();
    }
    DebugOutputString("*** CObjScn0303::Create() : Completed. \n");
    return 1;
}

// Decides whether a new pilot may be made. It sets m_iPilotNo, m_iRefusal and
// m_bMayWritePilotFile, and the last of these gates every write to the pilot file in SavePilot.
void CObjScn0303::WorkOutPilotNumber() {
    const int read = g_PlayerSave.Read();
    // A pilot file that is there but cannot be read (whatever it is: a damaged file, a folder,
    // a FIFO) holds pilots all the same: writing the image over it would lose them.
    if (read != 1 && g_PlayerSave.FileIsDamaged()) {
        DebugPrintf("**** CObjScn0303::Create() : the pilot file cannot be read; no new pilot. \n");
        m_iRefusal = REFUSE_UNREADABLE;
        m_bMayWritePilotFile = 0;
        m_iPilotNo = 0;
        return;
    }
    // A read failure that is not a damaged file means there is no file yet.
    if (read != 1) {
        // No file yet: the first pilot starts an empty one.
        for (int i = 0; i < CPlayerSave::kSlotCount; ++i) g_PlayerSave.ClearSlot(i);
    }
    // NextPilotNumber sees the slots just read, or the ones just cleared.
    m_bMayWritePilotFile = 1;
    m_iPilotNo = pilot_profile::NextPilotNumber(g_PlayerSave);
    // The pilot file holds numbers only up to 99, so 100 or above means the file is full.
    if (m_iPilotNo > 99) {
        DebugPrintf("**** CObjScn0303::Create() : every pilot number is taken; no new pilot. \n");
        m_iRefusal = REFUSE_FULL;
        m_bMayWritePilotFile = 0;
        m_iPilotNo = 0;   // no card is made: it shows no number past the file's 99
    }
}

// The creation time and both record dates get the same local time.
void CObjScn0303::StampRegistrationTime() {
    SYSTEMTIME now{};
    plat::GetLocalTime(&now);
    g_GameStat.stCreated = now;
    g_GameStat.RecordDates[0] = now;
    g_GameStat.RecordDates[1] = now;
}

void CObjScn0303::BuildSprites() {
    using namespace registration_atlas;
    // The wall covers the whole 640 x 480 screen.
    SetupMenuSprite(m_Wall, kWall, 128, 128, 0, 0, 640, 480, 5, 4, 0, 1);
    m_Wall.SetUVRect(5, 4, 5 + 640, 4 + 480);
    // Black at alpha 127 dims everything drawn before it while the confirm window is up.
    Untextured(m_Dim, 0, 0, 640, 480, 0, 0, 0, 127);
    // Each edge rectangle is drawn larger than the area it frames: 4 pixels on each side for the
    // card, 2 for the panel.
    Patch(m_CardEdge, kEdgePatch, 56, 96, 528, 288, 0);
    Patch(m_Card, kCardPatch, 60, 100, 520, 280, 0);
    Patch(m_PanelEdge, kEdgePatch, 58, 211, 524, 194, 0);
    Patch(m_Panel, kPanelPatch, 60, 213, 520, 190, 0);
    for (int i = 0; i < kCardLabels; ++i) {
        const Label& l = registration_atlas::kCardLabels[i];
        SetupMenuSprite(m_CardLabel[i], kAtlas, 512, 512, l.x, l.y, l.cell.w, l.cell.h, l.cell.u, l.cell.v, 1, 1);
    }
    SetupMenuSprite(m_NumberPlate[0], kAtlas, 512, 512, 95, 110, 23, 24, 322, 274, 1, 1);
    SetupMenuSprite(m_NumberPlate[1], kAtlas, 512, 512, 173, 110, 23, 24, 347, 274, 1, 1);
    Number(m_PilotNo, 122, 113, m_iPilotNo, 0);
    Number(m_Year, 391, 117, g_GameStat.stCreated.wYear, 1);
    Number(m_Month, 465, 117, g_GameStat.stCreated.wMonth, 1);
    Number(m_Day, 513, 117, g_GameStat.stCreated.wDay, 1);
    m_NameLine.SetColor(1, 1, 1, 255);
    m_NameLine.SetPos(102, 181);
    m_NameLine.SetText(m_szName);
    // Grid cell i sits at row i / kColumns and column i % kColumns, spaced 34 across and 35 down.
    // All cells start blank until ShowGlyphs sets their characters.
    for (int i = 0; i < name_entry::kRows * name_entry::kColumns; ++i) {
        const int r = i / name_entry::kColumns, c = i % name_entry::kColumns;
        SetupMenuSprite(m_Glyph[i], "word.dds", 512, 512, 70 + 34 * c, 259 + 35 * r, 24, 25, kGlyphBlankU, kGlyphBlankV,
                        1, 1);
    }
    ShowGlyphs();
    // Sits 4 pixels up and left of the glyph at row 0, column 0, and is 32 x 33 around a 24 x 25
    // glyph; NameEntryDisplay moves it with the same spacing.
    SetupMenuSprite(m_GridCursor, kAtlas, 512, 512, 66, 255, 32, 33, 480, 165, 1, 1);
    // The caret sits just below the name line, one 24-wide cell per character.
    Untextured(m_Caret, 102, 201, 24, 5, 0, 0, 127, m_iCaretAlpha);
    // Tab 0 starts with the highlighted row of the atlas (v 277) and the others with v 309;
    // NameEntryDisplay redoes this every frame.
    for (int i = 0; i < 5; ++i) SetupMenuSprite(m_Tab[i], kAtlas, 512, 512, kTabX[i], 219, 64, 32, 64 * i, i == 0 ? 277 : 309, 1, 1);
    SetupMenuSprite(m_ReadyPlate, kAtlas, 512, 512, 185, 303, 266, 24, 0, 488, 0, 0);
    m_ReadyPlate.SetUVRect(0, 488, 265, 511);
    SetupMenuSprite(m_EmptyPlate, kAtlas, 512, 512, 185, 307, 323, 16, 3, 376, 0, 0);
    Patch(m_HelpBar, kHelpPatch, 60, 414, 520, 24, 0);
    // The pieces of each help strip lie side by side on screen, and piece i takes atlas u = width
    // * i.
    for (int i = 0; i < kPageHelp; ++i)
        SetupMenuSprite(m_PageHelp[i], kAtlas, 512, 512, 80 + kPageHelpW * i, 418, kPageHelpW, 16, kPageHelpW * i,
                        kPageHelpV, 1, 1);
    for (int i = 0; i < kEndHelp; ++i)
        SetupMenuSprite(m_EndHelp[i], kAtlas, 512, 512, 120 + kEndHelpW * i, 418, kEndHelpW, 16, kEndHelpW * i, kEndHelpV,
                        1, 0);
    for (int i = 0; i < kProfileHelp; ++i)
        SetupMenuSprite(m_ProfileHelp[i], kAtlas, 512, 512, 80 + kProfileHelpW * i, 418, kProfileHelpW, 16,
                        kProfileHelpW * i, kProfileHelpV, 1, 1);
    // Profile widgets, shown as their items are set.
    SetupMenuSprite(m_Plate, kAtlas, 512, 512, 122, 251, 96, 25, 1, 1, 1, 1);
    // Plate cells in the atlas are 96 x 25; this shows plate 0 until ProfileDisplay picks the
    // chosen one.
    m_Plate.SetUVRect(1, 1, 95, 24);
    SetupMenuSprite(m_Sex, kAtlas, 512, 512, 527, 252, 22, 23, 480, 52, 1, 1);
    Number(m_BirthYear, 289, 255, 0, 1);
    Number(m_BirthMonth, 363, 255, 0, 1);
    Number(m_BirthDay, 411, 255, 0, 1);
    Number(m_Height, 202, 340, 0, 1);
    Number(m_HeightTenths, 254, 340, 0, 1);
    Number(m_Weight, 449, 340, 0, 1);
    Number(m_WeightTenths, 501, 340, 0, 1);
    Untextured(m_Highlight, 122, 251, 96, 25, 0, 0, 127, 127);
    SetupMenuSprite(m_Marker, kAtlas, 512, 512, 100, 247, 18, 33, 480, 216, 1, 1);
    // Confirm window.
    Stretch(m_ConfirmFrame[0], 160, 195, 320, 2, 504, 68, 507, 69);
    Stretch(m_ConfirmFrame[1], 160, 195, 2, 100, 502, 70, 504, 73);
    Stretch(m_ConfirmFrame[2], 478, 197, 4, 96, 488, 155, 491, 158);
    Stretch(m_ConfirmFrame[3], 162, 293, 316, 4, 485, 158, 488, 161);
    Stretch(m_ConfirmFrame[4], 478, 293, 4, 4, 508, 74, 508, 74);
    Stretch(m_ConfirmFrame[5], 162, 197, 316, 96, 504, 70, 507, 73);
    SetupMenuSprite(m_Question, kAtlas, 512, 512, 207, 213, 219, 24, 266, 488, 0, 0);
    SetupMenuSprite(m_ButtonIcon[0], kAtlas, 512, 512, 204, 248, 29, 33, 273, 429, 1, 0);
    SetupMenuSprite(m_ButtonIcon[1], kAtlas, 512, 512, 329, 248, 29, 33, 402, 429, 1, 0);
    // The button labels start hidden; ConfirmContents shows them only when every profile item is
    // set.
    Stretch(m_ButtonLabel[0], 234, 258, 68, 15, 0, 342, 67, 358);
    Stretch(m_ButtonLabel[1], 359, 258, 68, 15, 68, 342, 135, 358);
    m_ButtonLabel[0].SetVisible(0);
    m_ButtonLabel[1].SetVisible(0);
    SetupMenuSprite(m_Incomplete[0], kAtlas, 512, 512, 195, 213, 248, 24, 0, 464, 0, 0);
    SetupMenuSprite(m_Incomplete[1], kAtlas, 512, 512, 220, 253, 182, 24, 248, 464, 0, 0);
}

// The end tab has no characters, so the grid keeps its last glyphs there and Render does not draw
// them.
void CObjScn0303::ShowGlyphs() {
    if (m_iPage >= name_entry::kPages) return;
    for (int i = 0; i < name_entry::kRows * name_entry::kColumns; ++i) {
        int u = 0, v = 0;
        GetGlyphUV(name_entry::PageChar(m_iPage, i / name_entry::kColumns, i % name_entry::kColumns), &u, &v);
        m_Glyph[i].SetUV(u, v);
    }
}

void CObjScn0303::RebuildNameLine() { m_NameLine.SetText(m_szName); }

// Called on every page change. On the end tab it hides the caret and shows the ready plate if
// there is a name, or the empty plate if there is none; the two help strips swap as well.
void CObjScn0303::ShowPage() {
    const bool endTab = m_iPage == name_entry::kEndTab;
    m_Caret.SetVisible(endTab ? 0 : 1);
    m_ReadyPlate.SetVisible(endTab && m_iNameLen > 0 ? 1 : 0);
    m_EmptyPlate.SetVisible(endTab && m_iNameLen == 0 ? 1 : 0);
    for (CSpriteItem& h : m_PageHelp) h.SetVisible(endTab ? 0 : 1);
    for (CSpriteItem& h : m_EndHelp) h.SetVisible(endTab ? 1 : 0);
    ShowGlyphs();
}

// Moves the grid cursor with wrap-around, so left from column 0 goes to column kColumns - 1. Any
// direction other than left, right or up moves down.
void CObjScn0303::MoveCursor(int dir) {
    switch (dir) {
        case DIR_LEFT: m_iColumn = m_iColumn > 0 ? m_iColumn - 1 : name_entry::kColumns - 1; break;
        case DIR_RIGHT: m_iColumn = m_iColumn < name_entry::kColumns - 1 ? m_iColumn + 1 : 0; break;
        case DIR_UP: m_iRow = m_iRow > 0 ? m_iRow - 1 : name_entry::kRows - 1; break;
        default: m_iRow = m_iRow < name_entry::kRows - 1 ? m_iRow + 1 : 0; break;
    }
    PlayMenuSound(CUE_CURSOR);
}

// Repeat for held directions, kept per direction. A first press sets phase 1 with count 1. Each
// held command adds one, and after 30 held commands the count reaches 31, which enters phase 2 at
// 0. From then on every ninth held command calls move once. Phase 0 ignores held commands. The
// member pointer lets the cursor and the profile values share this code.
void CObjScn0303::AutoRepeat(int dir, void (CObjScn0303::*move)(int)) {
    int& phase = m_iRepeatPhase[dir];
    int& count = m_iRepeatCount[dir];
    if (phase == 1) {
        if (++count > 30) {
            phase = 2;
            count = 0;
        }
    } else if (phase == 2) {
        if (++count > 8) {
            count = 0;
            (this->*move)(dir);
        }
    }
}

void CObjScn0303::EnterCharacter() {
    const char16_t c = name_entry::PageChar(m_iPage, m_iRow, m_iColumn);
    // Sound plays only when the name changed, but the line is rebuilt every time.
    if (name_entry::Enter(m_szName, &m_iNameLen, c) == name_entry::Entered::Changed) PlayMenuSound(CUE_DECIDE);
    RebuildNameLine();
}

void CObjScn0303::NameEntryStep() {
    const int count = m_pCommandList != nullptr ? m_pCommandList->GetCount() : 0;
    // Commands are numbered from 1.
    for (int i = 1; i <= count; ++i) {
        int code = 0, value = 0;
        if (!m_pCommandList->Get(i, &code, &value)) continue;
        switch (code) {
            case MENU_DECIDE_PAD:
            case MENU_DECIDE:
                if (m_iPage < name_entry::kPages) {
                    EnterCharacter();
                    break;
                }
                // Decide on the end tab finishes the name.
                PlayMenuSound(CUE_DECIDE);
                // An empty name is filled with the 12-unit default name, and the ready plate
                // replaces the empty plate; the player must decide again to accept it.
                if (m_iNameLen == 0) {
                    std::memset(m_szName, 0, sizeof m_szName);
                    std::memcpy(m_szName, kDefaultName, sizeof kDefaultName);
                    m_iNameLen = 12;
                    RebuildNameLine();
                    m_ReadyPlate.SetVisible(1);
                    m_EmptyPlate.SetVisible(0);
                    break;
                }
                // m_szName must hold at least as many bytes as wszPilotName. Unit 18 is forced to
                // 0 so the copy is always terminated.
                std::memcpy(g_GameStat.wszPilotName, m_szName, sizeof g_GameStat.wszPilotName);
                g_GameStat.wszPilotName[18] = 0;
                m_iState = 12;
                // Returns at once, so later commands in this frame are not applied to the name.
                return;
            case MENU_CANCEL_PAD:
            case MENU_CANCEL:
                // Removing characters works only on character pages; on the end tab cancel does
                // nothing.
                if (m_iPage < name_entry::kPages && name_entry::RemoveLast(m_szName, &m_iNameLen)) {
                    PlayMenuSound(CUE_CANCEL);
                    RebuildNameLine();
                }
                break;
            case MENU_KEY8:
                // The pages and the end tab form one ring, so KEY8 on page 0 goes to the end tab
                // and KEY9 on the end tab goes back to 0.
                m_iPage = m_iPage > 0 ? m_iPage - 1 : name_entry::kEndTab;
                PlayMenuSound(0);
                ShowPage();
                break;
            case MENU_KEY9:
                m_iPage = m_iPage < name_entry::kEndTab ? m_iPage + 1 : 0;
                PlayMenuSound(0);
                ShowPage();
                break;
            case MENU_UP:
            case MENU_DOWN:
            case MENU_LEFT:
            case MENU_RIGHT: {
                if (m_iPage >= name_entry::kPages) break;
                const int dir = code == MENU_UP ? DIR_UP : code == MENU_DOWN ? DIR_DOWN : code == MENU_LEFT ? DIR_LEFT : DIR_RIGHT;
                MoveCursor(dir);
                // A fresh press moves once and arms the repeat; see AutoRepeat.
                m_iRepeatPhase[dir] = 1;
                m_iRepeatCount[dir] = 1;
                break;
            }
            case MENU_UP_HELD:
            case MENU_DOWN_HELD:
            case MENU_LEFT_HELD:
            case MENU_RIGHT_HELD: {
                if (m_iPage >= name_entry::kPages) break;
                const int dir = code == MENU_UP_HELD     ? DIR_UP
                                : code == MENU_DOWN_HELD ? DIR_DOWN
                                : code == MENU_LEFT_HELD ? DIR_LEFT
                                                         : DIR_RIGHT;
                AutoRepeat(dir, &CObjScn0303::MoveCursor);
                break;
            }
            default:
                break;
        }
    }
}

// Runs every frame in state 11 and keeps the tabs, grid cursor and caret in step with the state.
void CObjScn0303::NameEntryDisplay() {
    for (int i = 0; i < 5; ++i) m_Tab[i].SetUV(64 * i, i == m_iPage ? 277 : 309);
    m_GridCursor.SetPos(66 + 34 * m_iColumn, 255 + 35 * m_iRow);
    // The caret alpha pulses in steps of 6, rising until it passes 128 and falling until it drops
    // below 12; from 126 it goes to 132 and then turns down.
    if (m_bCaretRising) {
        m_iCaretAlpha += 6;
        if (m_iCaretAlpha > 128) m_bCaretRising = 0;
    } else {
        m_iCaretAlpha -= 6;
        if (m_iCaretAlpha < 12) m_bCaretRising = 1;
    }
    m_Caret.SetAlpha(m_iCaretAlpha);
    // The caret stands on the next free cell but stops at the thirteenth, x = 102 + 24 * 12 = 390.
    const int cell = m_iNameLen < 12 ? m_iNameLen : 12;
    m_Caret.SetPos(102 + 24 * cell, 201);
}

void CObjScn0303::ProfileValue(int dir) {
    // Left steps the current item by -1; any other direction steps it by +1.
    m_Profile.Step(m_iItem, dir == DIR_LEFT ? -1 : 1);
    PlayMenuSound(CUE_CURSOR);
}

void CObjScn0303::ProfileStep() {
    const int count = m_pCommandList != nullptr ? m_pCommandList->GetCount() : 0;
    // The loop stops as soon as decide moves the state to 14, so the rest of the frame's commands
    // are dropped.
    for (int i = 1; i <= count && m_iState == 13; ++i) {
        int code = 0, value = 0;
        if (!m_pCommandList->Get(i, &code, &value)) continue;
        switch (code) {
            case MENU_DECIDE_PAD:
            case MENU_DECIDE:
                PlayMenuSound(CUE_DECIDE);
                m_iState = 14;
                break;
            case MENU_KEY1:
                PlayMenuSound(CUE_DECIDE);
                m_Profile.RandomFill();
                break;
            case MENU_KEY8:
                m_iItem = m_iItem > 0 ? m_iItem - 1 : pilot_profile::kItems - 1;
                PlayMenuSound(0);
                break;
            case MENU_KEY9:
                m_iItem = m_iItem < pilot_profile::kItems - 1 ? m_iItem + 1 : 0;
                PlayMenuSound(0);
                break;
            case MENU_LEFT:
            case MENU_RIGHT: {
                const int dir = code == MENU_LEFT ? DIR_LEFT : DIR_RIGHT;
                m_iRepeatPhase[dir] = 1;
                m_iRepeatCount[dir] = 1;
                ProfileValue(dir);
                break;
            }
            case MENU_LEFT_HELD:
                AutoRepeat(DIR_LEFT, &CObjScn0303::ProfileValue);
                break;
            case MENU_RIGHT_HELD:
                AutoRepeat(DIR_RIGHT, &CObjScn0303::ProfileValue);
                break;
            default:
                break;
        }
    }
    // Runs even with no commands, so the widgets always match m_Profile.
    ProfileDisplay();
}

void CObjScn0303::ProfileDisplay() {
    using namespace pilot_profile;
    // The day is clamped before the values are read for display.
    m_Profile.ClampDay();
    const int* v = m_Profile.value;
    const int plate = v[PLATE];
    // Plate cells lie five to a row, 96 x 25, inset one pixel. Plate 7 is column 2, row 1: u
    // 193..287, v 26..49.
    m_Plate.SetUVRect(96 * (plate % 5) + 1, 25 * (plate / 5) + 1, 96 * (plate % 5) + 95, 25 * (plate / 5) + 24);
    m_Sex.SetUV(480, v[SEX] == 0 ? 52 : 75);
    m_BirthYear.SetValue(v[BIRTH_YEAR]);
    m_BirthMonth.SetValue(v[BIRTH_MONTH]);
    m_BirthDay.SetValue(v[BIRTH_DAY]);
    m_Height.SetValue(v[HEIGHT]);
    m_HeightTenths.SetValue(v[HEIGHT_TENTHS]);
    m_Weight.SetValue(v[WEIGHT]);
    m_WeightTenths.SetValue(v[WEIGHT_TENTHS]);
    const ItemPlace& p = kItemPlace[m_iItem];
    m_Highlight.SetRect(p.x, p.y, p.w, p.h, 0, 0);
    m_Marker.SetPos(p.markerX, p.markerY);
}

// When every item is set it shows the question and both buttons; otherwise it shows only the two
// lines of the incomplete notice.
void CObjScn0303::ConfirmContents() {
    const int all = m_Profile.AllSet() ? 1 : 0;
    m_Question.SetVisible(all);
    for (int i = 0; i < 2; ++i) {
        m_ButtonIcon[i].SetVisible(all);
        m_ButtonLabel[i].SetVisible(all);
        m_Incomplete[i].SetVisible(1 - all);
    }
}

// Copies the pilot number, name and profile into g_GameStat, then makes two saves. Both are
// attempted even if the first fails, and the result is 1 only if both succeed.
int CObjScn0303::SavePilot() {
    g_GameStat.iPlayerSlot = m_iPilotNo;
    std::memcpy(g_GameStat.wszPilotName, m_szName, sizeof g_GameStat.wszPilotName);
    g_GameStat.wszPilotName[18] = 0;
    for (int i = 0; i < pilot_profile::kValues; ++i) g_GameStat.Profile[i] = m_Profile.value[i];
    // 19 units matches the terminator forced at unit 18.
    MakeSaveName(g_GameStat.wszSaveName, m_iPilotNo, g_GameStat.wszPilotName, 19);
    int ok = 1;
    if (g_GameStat.SaveToSaveDir() != 1) {
        SaveFailed("**** CObjScn0303::UpdateProc() : SaveGame Failed !!\n");
        ok = 0;
    }
    // Never over a pilot file that could not be read (the screen refuses before this).
    if (m_bMayWritePilotFile == 0 || g_PlayerSave.StoreGameStat(g_GameStat, g_GameStat.iPlayerSlot) != 1 ||
        g_PlayerSave.Write() != 1) {
        SaveFailed("**** CObjScn0303::UpdateProc() : Save Failed !!\n");
        ok = 0;
    }
    return ok;
}

// decide and cancel are read once per frame before the switch and used by states 15, 18 and 80.
int CObjScn0303::UpdateProc() {
    const bool decide = HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE);
    const bool cancel = HasCommand(MENU_CANCEL_PAD) || HasCommand(MENU_CANCEL);
    switch (m_iState) {
        case 0:
            g_GameStat.Init();
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            // A refused registration skips name entry and goes to the notice.
            m_iState = m_iRefusal != REFUSE_NONE ? 80 : 11;
            break;
        case 11:
            NameEntryStep();
            // Skips the display once decide has moved the state on to 12.
            if (m_iState == 11) NameEntryDisplay();
            break;
        case 12:
            m_bProfile = 1;
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayVoice("Media\\DATA\\M_PRF_A.wav");
            m_iItem = 0;
            // Clears repeat state left over from name entry, so a direction still held cannot
            // start stepping profile values at once.
            for (int d = 0; d < 4; ++d) m_iRepeatPhase[d] = m_iRepeatCount[d] = 0;
            m_iState = 13;
            ProfileDisplay();
            break;
        case 13:
            ProfileStep();
            break;
        case 14:
            m_bConfirm = 1;
            ConfirmContents();
            m_iState = 15;
            break;
        case 15:
            // Decide with the profile incomplete only closes the window and goes back to editing.
            // Cancel works only when the question is shown.
            if (decide) {
                if (m_Profile.AllSet()) {
                    PlayMenuSound(CUE_DECIDE);
                    m_iState = 16;
                } else {
                    PlayMenuSound(CUE_CANCEL);
                    m_bConfirm = 0;
                    m_iState = 13;
                }
            } else if (cancel && m_Profile.AllSet()) {
                PlayMenuSound(CUE_CANCEL);
                m_bConfirm = 0;
                m_iState = 13;
            }
            break;
        case 16:
            if (SavePilot() == 1) {
                m_iState = 17;
            } else {
                // The player hears of it, then the game goes on without the files. The question
                // just answered goes, so that only the notice's Y is on the screen.
                m_bConfirm = 0;
                // Show picks the next state from 17 and 18; in state 18, Wait gets decide and may
                // change m_iState.
                m_iState = m_SaveFailed.Show(17, 18);
            }
            break;
        case 17:
            m_iState = 90;
            break;
        case 18:
            m_SaveFailed.Wait(decide, m_iState);
            break;
        case 80:
            // No new pilot: the notice stays until decide, then back to the title.
            if (decide) {
                PlayMenuSound(CUE_DECIDE);
                m_iNextScene = SCENE_TITLE;
                m_iState = 90;
            }
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            m_iState = 99;
            break;
        case 99:
            ChangeScene(m_iNextScene, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

// Draws back to front: wall, card, date, name, pilot number, then either the name-entry panel or
// the profile widgets with the confirm overlay, then help, then popups on top.
int CObjScn0303::Render() {
    m_Wall.Render();
    m_CardEdge.Render();
    m_Card.Render();
    for (CSpriteItem& l : m_CardLabel) l.Render();
    m_Year.Render();
    m_Month.Render();
    m_Day.Render();
    // Only the glyphs the name line has built are drawn.
    for (int i = 0; i < m_NameLine.m_iCount; ++i) m_NameLine.m_Glyphs[i].Render();
    m_NumberPlate[0].Render();
    m_NumberPlate[1].Render();
    m_PilotNo.Render();
    if (m_bProfile == 0) {
        m_PanelEdge.Render();
        m_Panel.Render();
        for (CSpriteItem& t : m_Tab) t.Render();
        if (m_iPage < name_entry::kPages) {
            for (CSpriteItem& g : m_Glyph) g.Render();
            m_GridCursor.Render();
        }
        m_Caret.Render();
        m_ReadyPlate.Render();
        m_EmptyPlate.Render();
    } else {
        const int* set = m_Profile.set;
        m_Highlight.Render();
        // Each profile widget appears only once its item has been set.
        if (set[0]) m_Plate.Render();
        if (set[1]) m_BirthYear.Render();
        if (set[2]) m_BirthMonth.Render();
        if (set[3]) m_BirthDay.Render();
        if (set[4]) m_Sex.Render();
        if (set[5]) m_Height.Render();
        if (set[6]) m_HeightTenths.Render();
        if (set[7]) m_Weight.Render();
        if (set[8]) m_WeightTenths.Render();
        m_Marker.Render();
        if (m_bConfirm) {
            // The dimming layer is drawn after the profile widgets, so it covers them under the
            // confirm window.
            m_Dim.Render();
            for (CSpriteItem& f : m_ConfirmFrame) f.Render();
            m_Question.Render();
            for (int i = 0; i < 2; ++i) {
                m_ButtonIcon[i].Render();
                m_ButtonLabel[i].Render();
                m_Incomplete[i].Render();
            }
        }
    }
    m_HelpBar.Render();
    if (m_bProfile == 0) {
        // Both strips are drawn here, but ShowPage keeps only one of them visible.
        for (CSpriteItem& h : m_PageHelp) h.Render();
        for (CSpriteItem& h : m_EndHelp) h.Render();
    } else if (!m_bConfirm) {
        for (CSpriteItem& h : m_ProfileHelp) h.Render();
    }
    if (m_pSaveA != nullptr) m_pSaveA->Draw();
    if (m_pSaveB != nullptr) m_pSaveB->Draw();
    m_SaveFailed.Draw();
    if (m_iState == 80 && m_pRefusalNotice != nullptr) m_pRefusalNotice->Draw();
    return CObjScene::Render();
}
