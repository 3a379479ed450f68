/*
 * Runs the load-game screen as a state machine. Create reads the pilot file through BuildList into
 * m_Entries and m_pSlots, where index i is the same pilot in both, and RefreshRows shows the six
 * entries starting at m_iScroll. In state 11, ReadCommands moves m_iRow and m_iScroll, arms or
 * carries out a delete, or loads a pilot and fades toward the menu loading screen. A refused load
 * shows m_Notice (states 60 to 69), and a damaged file holds m_DamagedNotice until the player
 * leaves (state 70). The cursor glide shares two file-level counters between StartGlide and
 * PlaceCursor, so StartGlide must run before PlaceCursor draws the frames.
 */
#include "menus/load_game_scene.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/game_core.h"
#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "menus/controller_presets.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/text_codec.h"

namespace {

constexpr const char* kAtlas = "01-03.dds";
constexpr const char* kBack = "back0001.dds";
constexpr int kCursorX = 89;

// Gives the top of the cursor for a visible row: row 0 is at 146 and each row is 40 lower, so row
// 5 is at 346. The row's number and name sit 4 pixels lower, at 150 + 40 * row.
int CursorY(int row) { return 146 + 40 * row; }

// The cursor glide, kept for the life of the program.
int s_iGlideStartY = 0;
int s_iGlideStep = 0;

// Places a sprite whose texels start at (u, v) on the 512 by 512 menu atlas.
void Cut(CSpriteItem& s, int x, int y, int w, int h, int u, int v, int alpha, int visible) {
    SetupMenuSprite(s, kAtlas, 512, 512, x, y, w, h, u, v, alpha, visible);
}

// Works like Cut, then sets the texel rectangle explicitly, so a small patch of the atlas (3 by 1
// texels for the frame lines) is stretched across the whole w by h quad. The sprite is always made
// visible.
void Stretch(CSpriteItem& s, int x, int y, int w, int h, int uL, int vT, int uR, int vB, int alpha) {
    SetupMenuSprite(s, kAtlas, 512, 512, x, y, w, h, uL, vT, alpha, 1);
    s.SetUVRect(uL, vT, uR, vB);
}

// Frames a failure message between two rows of asterisks in the debug output. The line is passed
// through %s, so any percent signs in it are printed as they are.
void FailureBlock(const char* line) {
    DebugPrintf("\n");
    DebugPrintf("******************************************************\n");
    DebugPrintf("%s", line);
    DebugPrintf("******************************************************\n");
    DebugPrintf("\n");
}

// Only finite values from 0 to 1 inclusive pass: 0.5 passes, while 1.2, -0.1 and infinity fail.
bool VolumeInRange(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }

// A slot's record may have been written by anything: before it is used, the slot must hold the
// pilot it was listed as, and the options that index tables or scale sound must be in range.
bool IsUsableRecord(const CGameStat& record, int slot) {
    // Applies the same test DeletePilot uses: the record must name the slot it was read from and
    // have a creation year set.
    if (record.iPlayerSlot != slot || record.stCreated.wYear == 0) return false;
    // The preset indexes the controller presets in ApplyControllerPreset, so it must lie in 0 to
    // kControllerPresetCount - 1.
    if (record.iControllerPreset < 0 || record.iControllerPreset >= kControllerPresetCount) return false;
    for (float v : record.fVolume)
        if (!VolumeInRange(v)) return false;
    return true;
}

// Where each delete-window piece lies relative to the cursor row, its size and texel.
struct Piece {
    int x, y, w, h, u, v;
    int single;  // stretched from one texel
    int dark;    // drawn in (1, 1, 1)
    int alpha;
};
// Positions are given for cursor row 0, and ArmDelete adds 40 per row. The first three pieces are
// stretched from single texels, the two 88-wide pieces are darkened, and the first four get the
// alpha argument 0.
constexpr Piece kDeletePiece[CObjScn0211::kDeletePieces] = {
    {162, 76, 320, 70, 142, 508, 1, 0, 0}, {160, 74, 320, 70, 134, 500, 1, 0, 0}, {162, 76, 316, 66, 126, 492, 1, 0, 0},
    {194, 82, 245, 24, 1, 210, 0, 0, 0},   {198, 108, 41, 34, 253, 1, 0, 0, 1},   {240, 108, 88, 34, 132, 235, 0, 1, 1},
    {328, 108, 41, 34, 2, 235, 0, 0, 1},   {370, 108, 88, 34, 220, 235, 0, 1, 1}, {127, 179, 387, 24, 2, 335, 0, 0, 1},
};

}  // namespace

CObjScn0211::CObjScn0211(void*) {}

CObjScn0211::~CObjScn0211() {}

int CObjScn0211::Create() {
    CObjScene::Create();
    g_CurrentSceneId = SCENE_LOAD_GAME;
    // The title leaves these loaded; loading them again only finds them, and a list opened
    // any other way still shows its names rather than blank quads.
    for (const char* t : {kBack, kAtlas, "word.dds", "number.dds"}) LoadMenuTexture(t);
    // The sprites must exist before BuildList runs, because BuildList only sets their visibility.
    BuildSprites();
    // Each row's number and name are placed 4 pixels below the cursor's top for that row. Names
    // start empty, so a row beyond the list shows nothing.
    for (int k = 0; k < kVisibleRows; ++k) {
        Row& r = m_Rows[k];
        r.Number.m_bBlankZeros = 0;
        r.Number.SetPos(111, 150 + 40 * k);
        r.Number.Build();
        r.Name.SetColor(1, 1, 1, 255);
        r.Name.SetPos(164, 150 + 40 * k);
        r.Name.SetText(u"");
    }
    m_Notice.Init(0, 0);
    m_Notice.Create();
    m_Notice.bVisible = 0;
    m_DamagedNotice.Create();
    m_DamagedNotice.bVisible = 0;
    // BuildList reads the pilot file here, so the list and its visibility are decided before the
    // first frame.
    BuildList();
    // The controller definitions are read once here; LoadPilot uses them when it applies a pilot's
    // preset.
    m_pControllerDef = std::make_unique<CControllerDef>();
    m_pControllerDef->Load((g_szExeDir + "CONTROLLER.DEF").c_str());
    return 1;
}

void CObjScn0211::BuildSprites() {
    // The background comes from a 640 by 640 texture, and only its 637 by 477 texel area is drawn
    // over the 640 by 480 screen.
    SetupMenuSprite(m_Background, kBack, 640, 640, 0, 0, 640, 480, 0, 0, 0, 1);
    m_Background.SetUVRect(0, 0, 637, 477);
    // The two dims have no texture and are tinted black at alpha 127. ArmDelete sizes them around
    // the chosen row.
    for (CSpriteItem* d : {&m_DimAbove, &m_DimBelow}) {
        SetupMenuSprite(*d, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
        d->SetColor(0, 0, 0, 127);
    }
    Cut(m_NoData, 152, 91, 343, 26, 1, 107, 1, 0);
    Cut(m_HeadingLeft, 95, 91, 278, 28, 161, 78, 1, 0);
    Cut(m_HeadingRight, 380, 91, 171, 27, 316, 51, 1, 0);
    Cut(m_Cursor, kCursorX, CursorY(0), 18, 33, 297, 41, 1, 0);
    Cut(m_ArrowUp, 127, 129, 17, 16, 180, 495, 1, 0);
    Cut(m_ArrowDown, 127, 380, 17, 16, 197, 495, 1, 0);
    Stretch(m_HelpBox[0], 59, 399, 522, 2, 247, 1, 250, 2, 0);
    Stretch(m_HelpBox[1], 59, 431, 522, 2, 247, 1, 250, 2, 0);
    Stretch(m_HelpBox[2], 59, 399, 2, 34, 247, 1, 250, 2, 0);
    Stretch(m_HelpBox[3], 579, 399, 2, 34, 247, 1, 250, 2, 0);
    Stretch(m_HelpBox[4], 61, 401, 518, 30, 250, 4, 250, 31, 1);
    Cut(m_Help[0], 60, 398, 42, 34, 252, 1, 1, 0);
    Cut(m_Help[1], 102, 399, 88, 34, 294, 1, 1, 0);
    Cut(m_Help[2], 190, 398, 42, 33, 382, 1, 1, 0);
    Cut(m_Help[3], 232, 399, 88, 34, 424, 1, 1, 0);
    Cut(m_Help[4], 320, 398, 42, 34, 1, 235, 1, 0);
    Cut(m_Help[5], 362, 399, 88, 34, 43, 235, 1, 0);
    // m_HelpAlone is the help shown when no pilot is listed. It reuses the texels of m_Help[4] and
    // m_Help[5].
    Cut(m_HelpAlone[0], 60, 398, 42, 33, 1, 235, 1, 0);
    Cut(m_HelpAlone[1], 102, 399, 88, 34, 43, 235, 1, 0);
    // Each delete piece is visible from the start but is only drawn while a delete is pending.
    // Single pieces take a 1 by 1 texel rectangle, and dark pieces are tinted (1, 1, 1).
    for (int i = 0; i < kDeletePieces; ++i) {
        const Piece& p = kDeletePiece[i];
        Cut(m_Delete[i], p.x, p.y, p.w, p.h, p.u, p.v, p.alpha, 1);
        if (p.single) m_Delete[i].SetUVRect(p.u, p.v, p.u + 1, p.v + 1);
        if (p.dark) m_Delete[i].SetColor(1, 1, 1, 255);
    }
}

void CObjScn0211::BuildList() {
    // The file is read again on every call, so a deletion shows in the list at once.
    g_PlayerSave.Read();
    // A pilot file that is there but cannot be read is not an empty one: the player is told it
    // is damaged (or cannot be opened) and kept, and no pilot of an earlier reading is listed
    // from memory.
    m_bFileDamaged = g_PlayerSave.FileIsDamaged() ? 1 : 0;
    m_DamagedNotice.SetUnreadable(g_PlayerSave.FileIsUnreadable());
    m_DamagedNotice.bVisible = m_bFileDamaged;
    // A damaged file lists nobody, so every row, the cursor and the list help are hidden below.
    m_iPilotCount = m_bFileDamaged ? 0 : g_PlayerSave.CountUsed();
    const bool any = m_iPilotCount > 0;
    if (any) {
        m_Entries.assign(static_cast<size_t>(m_iPilotCount), Entry{});
        // The slot list is made once and reused. It is zeroed before each listing, so entries past
        // the last pilot read as zero.
        if (!m_pSlots) m_pSlots = std::make_unique<CPilotList>();
        std::memset(m_pSlots.get(), 0, sizeof(CPilotList));
        g_PlayerSave.ListPilots(m_pSlots.get());
        for (int i = 0; i < m_iPilotCount; ++i) {
            const CPilotListEntry& s = m_pSlots->Entry[i];
            Entry& e = m_Entries[static_cast<size_t>(i)];
            // The narrow name is cut on a character boundary, never inside one.
            CopyNarrow(e.szName, 20, CutUtf8(s.szPilotName, 19).c_str());
            // Nineteen wide characters are copied, then index 18 is set to 0, so the shown name
            // has at most 18 characters, the width of a row's CTextLine.
            for (int c = 0; c < 19; ++c) e.wszName[c] = s.wszPilotName[c];
            e.wszName[18] = 0;
        }
        // The down arrow shows only when there are more pilots than the six rows; state 11
        // recomputes both arrows every frame.
        m_ArrowDown.SetVisible(m_iPilotCount > kVisibleRows ? 1 : 0);
    } else {
        m_Entries.clear();
    }
    RefreshRows();
    // No-data shows only for a readable file with no pilots; a damaged file shows its own notice
    // instead.
    m_NoData.SetVisible(any || m_bFileDamaged ? 0 : 1);
    m_HeadingLeft.SetVisible(any ? 1 : 0);
    m_HeadingRight.SetVisible(any ? 1 : 0);
    m_Cursor.SetVisible(any ? 1 : 0);
    for (CSpriteItem& h : m_Help) h.SetVisible(any ? 1 : 0);
    // m_Help and m_HelpAlone take opposite visibility, so exactly one help set is shown.
    for (CSpriteItem& h : m_HelpAlone) h.SetVisible(any ? 0 : 1);
}

void CObjScn0211::RefreshRows() {
    for (int k = 0; k < kVisibleRows; ++k) {
        // Row k shows list entry m_iScroll + k: with 8 pilots and m_iScroll at 2, rows 0 to 5 show
        // entries 2 to 7.
        const int i = m_iScroll + k;
        Row& r = m_Rows[k];
        // Rows past the last pilot keep their old text, but every digit and glyph is hidden.
        const bool shown = i < m_iPilotCount;
        if (shown) {
            r.Number.SetValue(m_pSlots->Entry[i].iPlayerSlot);
            r.Name.SetText(m_Entries[static_cast<size_t>(i)].wszName);
        }
        for (CSpriteItem& d : r.Number.m_Digits) d.SetVisible(shown ? 1 : 0);
        for (CSpriteItem& g : r.Name.m_Glyphs) g.SetVisible(shown ? 1 : 0);
    }
}

void CObjScn0211::StartGlide() {
    // The glide starts from where the cursor is drawn now, which may be partway through an earlier
    // glide.
    s_iGlideStartY = static_cast<int>(m_Cursor.m_fY);
    s_iGlideStep = 0;
    m_bGlide = 1;
}

void CObjScn0211::PlaceCursor() {
    const int target = CursorY(m_iRow);
    int y = target;
    if (m_bGlide) {
        // The cursor moves a fifth of the way per frame over six frames. Going from row 1 (186) up
        // to row 0 (146), it is drawn at 186, 178, 170, 162, 154 and 146, and the glide ends after
        // the last frame.
        y = s_iGlideStartY + (target - s_iGlideStartY) * s_iGlideStep / 5;
        if (++s_iGlideStep > 5) m_bGlide = 0;
    }
    m_Cursor.SetPos(kCursorX, y);
}

void CObjScn0211::ArmDelete() {
    m_bDeletePending = 1;
    // The window and the dims follow the cursor row at 40 pixels per row. For row 2, the upper dim
    // is 230 high and the lower one starts at 256, leaving a 26-pixel band around the row
    // undimmed.
    const int dy = 40 * m_iRow;
    for (int i = 0; i < kDeletePieces; ++i) m_Delete[i].SetPos(kDeletePiece[i].x, kDeletePiece[i].y + dy);
    m_DimAbove.SetRect(0, 0, 640, 150 + dy, 0, 0);
    m_DimBelow.SetRect(0, 176 + dy, 640, 480 - (176 + dy), 0, 0);
    PlayMenuSound(CUE_CANCEL);
}

void CObjScn0211::DeletePilot(int index) {
    // index counts from the top of the whole list, not from the visible row.
    const int slot = m_pSlots->Entry[index].iPlayerSlot;
    const Entry& e = m_Entries[static_cast<size_t>(index)];
    // The slot cleared must be the one listed: a record whose number points at another slot
    // would otherwise delete somebody else.
    auto check = std::make_unique<CGameStat>();
    // LoadGameStat must succeed, and the record must name this slot and carry a creation year,
    // before anything is removed.
    if (g_PlayerSave.LoadGameStat(*check, slot) == 1 && check->iPlayerSlot == slot && check->stCreated.wYear != 0) {
        // The pilot is removed from g_GameStat by both names; then the slot is cleared and the
        // file written back.
        g_GameStat.RemoveGame(e.wszName, e.szName);
        g_PlayerSave.ClearSlot(slot);
        g_PlayerSave.Write();
    } else {
        DebugPrintf("**** CObjScn0211::UpdateProc() : Slot %d does not hold the pilot listed; nothing deleted.\n", slot);
    }
    // Whether or not anything was deleted, the pending window is closed and the list is read
    // again.
    m_bDeletePending = 0;
    BuildList();
    // After the list shrinks, a scrolled list moves up one so the rows stay full. An unscrolled
    // list moves the cursor up when it points past the end: with 3 pilots and row 2 deleted, the
    // count becomes 2 and the row becomes 1.
    if (m_iScroll >= 1) {
        --m_iScroll;
    } else if (m_iScroll + m_iRow >= m_iPilotCount && m_iRow > 0) {
        --m_iRow;
    }
    RefreshRows();
    // The cursor jumps to its row without a glide.
    m_Cursor.SetPos(kCursorX, CursorY(m_iRow));
}

int CObjScn0211::LoadPilot(int index) {
    const Entry& e = m_Entries[static_cast<size_t>(index)];
    const int slot = m_pSlots->Entry[index].iPlayerSlot;
    // Kept so that a refused pilot leaves the record as it was.
    auto before = std::make_unique<CGameStat>(g_GameStat);
    // A failed LoadGame is only reported here; the slot checks below decide whether the load is
    // refused.
    if (g_GameStat.LoadGame(e.wszName, e.szName) == 0) FailureBlock("**** CObjScn0211::UpdateProc() : LoadGame Failed !!\n");
    // The record starts as a copy of what LoadGame left, and the slot's stored record is then read
    // over it.
    auto record = std::make_unique<CGameStat>(g_GameStat);
    // The pilot file is read again, so the slot is checked against what is on disk now.
    if (g_PlayerSave.Read() == 0 || g_PlayerSave.LoadGameStat(*record, slot) == 0) {
        FailureBlock("**** CObjScn0211::UpdateProc() : Load Failed !!\n");
        g_GameStat = *before;
        return 0;
    }
    if (!IsUsableRecord(*record, slot)) {
        DebugPrintf("**** CObjScn0211::UpdateProc() : Slot %d refused (slot %d, preset %d, volumes %g %g %g).\n", slot,
                    record->iPlayerSlot, record->iControllerPreset, static_cast<double>(record->fVolume[0]),
                    static_cast<double>(record->fVolume[1]), static_cast<double>(record->fVolume[2]));
        FailureBlock("**** CObjScn0211::UpdateProc() : Load Failed !!\n");
        g_GameStat = *before;
        return 0;
    }
    // Only a record that passed every check replaces the game's record, and only then are its
    // preset and volumes applied.
    g_GameStat = *record;
    PresetOptions options;
    options.iPreset3YawAxis = kPreset3YawOnLoad;
    options.bLogPreset0 = 1;
    // The preset is applied after the record is in place, since it is read from g_GameStat.
    ApplyControllerPreset(g_GameEnv.KeyBind, m_pControllerDef.get(), g_GameStat.iControllerPreset, options);
    // Volumes go to the sound manager only when it exists; IsUsableRecord has already held them to
    // 0 through 1.
    if (g_pSoundMan != nullptr) {
        g_pSoundMan->SetMusicVolume(g_GameStat.fVolume[0]);
        g_pSoundMan->SetSeVolume(g_GameStat.fVolume[1]);
        g_pSoundMan->SetVoiceVolume(g_GameStat.fVolume[2]);
    }
    return 1;
}

void CObjScn0211::ReadCommands() {
    // With no command list, nothing is read this frame.
    if (m_pCommandList == nullptr) return;
    // Commands are numbered from 1 and handled in list order. A decide that deletes or loads
    // returns at once, so the frame's later commands are dropped.
    for (int n = 1; n <= m_pCommandList->GetCount(); ++n) {
        int code = 0, value = 0;
        if (!m_pCommandList->Get(n, &code, &value)) continue;
        // The index is recomputed for each command, so an up followed by a decide in the same
        // frame acts on the new row.
        const int index = m_iScroll + m_iRow;
        switch (code) {
            case MENU_DECIDE_PAD:
            case MENU_DECIDE:
                // Decide does nothing when no pilots are listed; the empty screen is left by
                // cancel.
                if (m_iPilotCount <= 0) break;
                if (m_bDeletePending) {
                    DeletePilot(index);
                    // State 10 clears any glide and returns to the list, or goes to the damaged
                    // notice if the re-read found the file damaged.
                    m_iState = 10;
                    return;
                }
                PlayMenuSound(CUE_DECIDE);
                if (LoadPilot(index) == 0) {
                    // A refused pilot shows the load notice (state 60), then returns to the list.
                    m_iState = 60;
                    return;
                }
                g_NextSceneId = SCENE_LOADING_MENU;
                m_iState = 90;
                // The pilot is loaded: nothing more of this step may undo or add to that.
                return;
            case MENU_CANCEL_PAD:
            case MENU_CANCEL:
                // Cancel first closes a pending delete; only when none is pending does it leave
                // for the title.
                if (m_bDeletePending) {
                    m_bDeletePending = 0;
                } else {
                    g_NextSceneId = SCENE_TITLE;
                    m_iState = 90;
                }
                PlayMenuSound(CUE_CANCEL);
                break;
            case MENU_UP:
            case MENU_UP_PAD:
                // Up stops at the first pilot. The row moves up, and once the cursor is on the top
                // row the list scrolls instead.
                if (m_bDeletePending || m_iPilotCount <= 0 || index <= 0) break;
                if (--m_iRow < 0) {
                    m_iRow = 0;
                    if (m_iScroll > 0) --m_iScroll;
                }
                StartGlide();
                PlayMenuSound(CUE_CURSOR);
                break;
            case MENU_DOWN:
            case MENU_DOWN_PAD:
                // Down stops at the last pilot, and past the bottom row the list scrolls, so with
                // 8 pilots m_iScroll reaches at most 2.
                if (m_bDeletePending || index + 1 >= m_iPilotCount) break;
                if (++m_iRow > kVisibleRows - 1) {
                    m_iRow = kVisibleRows - 1;
                    ++m_iScroll;
                }
                StartGlide();
                PlayMenuSound(CUE_CURSOR);
                break;
            case MENU_D:
                // D only opens the window: the next decide deletes, and cancel closes it.
                if (m_iPilotCount <= 0) break;
                ArmDelete();
                break;
            default:
                break;
        }
    }
}

int CObjScn0211::UpdateProc() {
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
            // A damaged file skips the list and waits in state 70.
            m_iState = m_bFileDamaged ? 70 : 11;
            break;
        case 11:
            ReadCommands();
            RefreshRows();
            // The cursor is placed only while the list stays up or the screen fades out. After a
            // delete (state 10), DeletePilot has already placed it, and after a refused load
            // (state 60) it stays still.
            if (m_iState == 11 || m_iState == 90) PlaceCursor();
            m_ArrowUp.SetVisible(m_iPilotCount > 0 && m_iScroll >= 1 ? 1 : 0);
            m_ArrowDown.SetVisible(m_iPilotCount > 0 && kVisibleRows + m_iScroll < m_iPilotCount ? 1 : 0);
            break;
        case 60:
            m_Notice.bVisible = 1;
            m_iState = 61;
            break;
        case 61:
            // The notice waits for decide only; cancel has no effect while it is up.
            if (HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE)) m_iState = 69;
            break;
        case 69:
            m_Notice.bVisible = 0;
            m_iState = 11;
            break;
        case 70:
            // The damaged-file notice stays until decide or cancel; nothing can be loaded.
            if (HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE) || HasCommand(MENU_CANCEL_PAD) ||
                HasCommand(MENU_CANCEL)) {
                PlayMenuSound(CUE_CANCEL);
                g_NextSceneId = SCENE_TITLE;
                m_iState = 90;
            }
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            // The music stops once the screen is dark, before the scene changes.
            if (g_pSoundMan != nullptr) g_pSoundMan->StopMusic();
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

int CObjScn0211::Render() {
    // Drawn back to front: the list, then the help, then the delete dims and window over them, and
    // the two notices last so they cover everything.
    m_Background.Render();
    m_NoData.Render();
    m_HeadingLeft.Render();
    m_HeadingRight.Render();
    if (m_iPilotCount > 0) {
        m_Cursor.Render();
        for (Row& r : m_Rows) {
            r.Number.Render();
            // Only the glyphs the name uses are drawn.
            for (int i = 0; i < r.Name.m_iCount; ++i) r.Name.m_Glyphs[i].Render();
        }
        m_ArrowUp.Render();
        m_ArrowDown.Render();
    }
    for (CSpriteItem& s : m_HelpBox) s.Render();
    for (CSpriteItem& s : m_Help) s.Render();
    for (CSpriteItem& s : m_HelpAlone) s.Render();
    if (m_bDeletePending) {
        m_DimAbove.Render();
        m_DimBelow.Render();
        for (CSpriteItem& s : m_Delete) s.Render();
    }
    m_Notice.Draw();
    m_DamagedNotice.Draw();
    return CObjScene::Render();
}
