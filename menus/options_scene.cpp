/*
 * Runs the options screen as a per-frame state machine: after the fade-in, each frame of state 11
 * reads the menu commands, glides the cursor, rebuilds every value sprite from the members and
 * steps the voice samples. Right opens the selected row, and then left and right change its value,
 * which goes at once to g_GameStat and, for volumes, to the sound manager. Deciding fades out,
 * applies the chosen controller preset to the key bindings, writes the game stat and the player
 * save, and returns to the main menu.
 */
#include "menus/options_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_core.h"
#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "menus/controller_presets.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"

// Static, and so shared with any later options screen; the constructor resets the state and
// RunSamples resets the step.
int CObjScn0501::s_iSampleState = 0;
int CObjScn0501::s_iSampleStep = 0;

namespace {

constexpr const char* kAtlas = "05-01.dds";
constexpr const char* kWall = "wall01.dds";
constexpr int kCursorX = 64;
// Bars sit 8 pixels below their cursor rows: CursorY(2) is 164 and the music bar is at 172.
constexpr int kBarY[3] = {172, 219, 266};
// The sound-effect row opens with the cue it sets the volume of.
constexpr int kCueOpenSe = 10;

// The row cursor's glide, kept for the life of the program.
int s_iGlideStartY = 0;
int s_iGlideStep = 0;

// The music test plays the title, menu and flight tracks in number order.
constexpr const char* kTrackFiles[CObjScn0501::kTracks] = {
    "Media\\DATA\\001_BGM.sa", "Media\\DATA\\002_BGM.sa", "Media\\DATA\\003_BGM.sa", "Media\\DATA\\004_BGM.sa",
    "Media\\DATA\\005_BGM.sa", "Media\\DATA\\006_BGM.sa", "Media\\DATA\\007_BGM.sa", "Media\\DATA\\008_BGM.sa",
    "Media\\DATA\\009_BGM.sa", "Media\\DATA\\010_BGM.sa", "Media\\DATA\\011_BGM.sa", "Media\\DATA\\012_BGM.sa",
    "Media\\DATA\\013_BGM.sa",
};

// A male and a female instructor in turn, at the chosen voice volume.
constexpr const char* kSamples[4] = {"Media\\DATA\\M_CM_004_A.wav", "Media\\DATA\\W_CM_004_A.wav",
                                     "Media\\DATA\\M_CM_004_B.wav", "Media\\DATA\\W_CM_004_B.wav"};

struct PlateRect {
    int w, h, uL, vT, uR, vB;
};
// Per preset, the plate's size and texture corners, with uR - uL equal to w and vB - vT equal to
// h; e.g. preset 0 is 237x20 from (1, 415) to (238, 435).
constexpr PlateRect kPresetPlate[kControllerPresetCount] = {
    {237, 20, 1, 415, 238, 435}, {237, 19, 1, 435, 238, 454}, {127, 20, 256, 404, 383, 424},
    {127, 20, 384, 404, 511, 424}, {237, 19, 1, 455, 238, 474},
};

// Rows are 47 pixels apart from 70, so row 5 is at 305.
int CursorY(int row) { return 70 + 47 * row; }

// The cells of the labels, the highlight and the help bar (their places are this screen's own).
constexpr int kLabelX = 90, kLabelW = 200, kLabelH = 24;
// Labels are 24 texels high on a 25-texel pitch, leaving a one-texel gap between them.
int LabelV(int row) { return 1 + 25 * row; }
constexpr int kEdgeU = 300, kEdgeV = 1;    // a gold texel patch
constexpr int kFillU = 320, kFillV = 1;    // a translucent blue patch
constexpr int kTroughU = 340, kTroughV = 1;  // a dark patch behind the bars
constexpr int kHelpEdgeU = 300, kHelpEdgeV = 20;
constexpr int kHelpFillU = 320, kHelpFillV = 20;

void Cut(CSpriteItem& s, int x, int y, int w, int h, int u, int v, int alpha, int visible) {
    SetupMenuSprite(s, kAtlas, 512, 512, x, y, w, h, u, v, alpha, visible);
}

void Patch(CSpriteItem& s, int x, int y, int w, int h, int u, int v, int alpha, int visible) {
    SetupMenuSprite(s, kAtlas, 512, 512, x, y, w, h, u, v, alpha, visible);
    // Whatever the sprite's size, it shows only the 6x6 texels from (u + 2, v + 2) to (u + 8, v +
    // 8), stretched over it.
    s.SetUVRect(u + 2, v + 2, u + 8, v + 8);
}

// The format adds no newline after line, so each line passed in ends with its own.
void FailureBlock(const char* stars, const char* line) {
    DebugPrintf("\n");
    DebugPrintf("%s\n", stars);
    DebugPrintf("%s", line);
    DebugPrintf("%s\n", stars);
    DebugPrintf("\n");
}

constexpr const char* kStars57 = "*********************************************************";
constexpr const char* kStars54 = "******************************************************";

}  // namespace

// State 0 makes the first RunSamples call stop any voice instead of resuming a sample sequence
// left by an earlier options screen.
CObjScn0501::CObjScn0501(void*) { s_iSampleState = 0; }

CObjScn0501::~CObjScn0501() {
    UnloadMenuTexture(kAtlas);
    if (g_pSoundMan != nullptr) g_pSoundMan->StopVoice();
}

float CObjScn0501::LevelVolume(int level) { return static_cast<float>(level + 1) * 0.1f; }

// Rounds volume times 10 to the nearest whole number, subtracts one and clamps to 0..9: 0.5 gives
// 4, 0.04 gives 0, 2.0 gives 9; NaN and both infinities give 9.
int CObjScn0501::VolumeLevel(float volume) {
    if (!std::isfinite(volume)) return 9;
    const long level = std::lround(static_cast<double>(volume) * 10.0) - 1;
    return static_cast<int>(std::clamp(level, 0L, 9L));
}

int CObjScn0501::Create() {
    DebugPrintf("*** CObjScn0501::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_OPTIONS;
    m_iPreset = std::clamp(g_GameStat.iControllerPreset, 0, kControllerPresetCount - 1);
    // Starts from the live sound manager's volumes when there is one, else from the stored game
    // stat, whose fVolume indices 0, 1 and 2 are music, sound effects and voice, as in
    // ChangeVolume.
    const float music = g_pSoundMan != nullptr ? g_pSoundMan->GetMusicVolume() : g_GameStat.fVolume[0];
    const float se = g_pSoundMan != nullptr ? g_pSoundMan->GetSeVolume() : g_GameStat.fVolume[1];
    const float voice = g_pSoundMan != nullptr ? g_pSoundMan->GetVoiceVolume() : g_GameStat.fVolume[2];
    m_iMusicLevel = VolumeLevel(music);
    m_iSeLevel = VolumeLevel(se);
    m_iVoiceLevel = VolumeLevel(voice);
    // Normalised to 0 or 1 so the XOR toggle in ChangeValue stays within those two values.
    m_bEffects = g_GameStat.bEffects != 0 ? 1 : 0;
    LoadMenuTexture(kWall);
    LoadMenuTexture(kAtlas);
    BuildSprites();
    m_pControllerDef = std::make_unique<CControllerDef>();
    // Kept for state 92, where the chosen preset is applied through it.
    m_pControllerDef->Load((g_szExeDir + "CONTROLLER.DEF").c_str());
    DebugPrintf("*** CObjScn0501::Create() : Completed. \n");
    return 1;
}

void CObjScn0501::BuildSprites() {
    SetupMenuSprite(m_Wall, kWall, 128, 128, 0, 0, 640, 480, 5, 4, 0, 1);
    m_Wall.SetUVRect(5, 4, 5 + 640, 4 + 480);
    // The help bar: a frame like the main menu's, three keys and what they do.
    Patch(m_HelpFrame[0], 59, 399, 2, 34, kHelpEdgeU, kHelpEdgeV, 0, 1);
    Patch(m_HelpFrame[1], 579, 399, 2, 34, kHelpEdgeU, kHelpEdgeV, 0, 1);
    Patch(m_HelpFrame[2], 59, 399, 522, 2, kHelpEdgeU, kHelpEdgeV, 0, 1);
    Patch(m_HelpFrame[3], 59, 431, 522, 2, kHelpEdgeU, kHelpEdgeV, 0, 1);
    // The fill sits exactly inside the 2-pixel border: the frame spans 59..581 by 399..433, the
    // fill 61..579 by 401..431.
    Patch(m_HelpFrame[4], 61, 401, 518, 30, kHelpFillU, kHelpFillV, 1, 1);
    for (int k = 0; k < 3; ++k) {
        // Three key-and-caption pairs 130 pixels apart: a 42-pixel key at 60 + 130k and its
        // 88-pixel caption right after it at 102 + 130k, from atlas rows 35 texels apart.
        Cut(m_Help[2 * k], 60 + 130 * k, 398, 42, 34, 256, 152 + 35 * k, 1, 1);
        Cut(m_Help[2 * k + 1], 102 + 130 * k, 399, 88, 34, 300, 152 + 35 * k, 1, 1);
    }
    for (int r = 0; r < kRows; ++r) {
        const int y = CursorY(r);
        Cut(m_Label[r], kLabelX, y + 4, kLabelW, kLabelH, 1, LabelV(r), 1, 1);
        // The highlight of an opened row: a frame round its value and a soft fill.
        CSpriteItem* h = m_Highlight[r];
        // Built hidden, for ShowValues to show on the open row only: a 260x39 frame at x 300 with
        // a 256x35 fill inside it, and h[5] a line under the label.
        Patch(h[0], 300, y - 2, 260, 2, kEdgeU, kEdgeV, 1, 0);
        Patch(h[1], 300, y + 35, 260, 2, kEdgeU, kEdgeV, 1, 0);
        Patch(h[2], 300, y - 2, 2, 39, kEdgeU, kEdgeV, 1, 0);
        Patch(h[3], 558, y - 2, 2, 39, kEdgeU, kEdgeV, 1, 0);
        Patch(h[4], 302, y, 256, 35, kFillU, kFillV, 1, 0);
        Patch(h[5], kLabelX - 4, y + 30, kLabelW + 8, 2, kEdgeU, kEdgeV, 1, 0);
    }
    Cut(m_Cursor, kCursorX, CursorY(0), 18, 33, 304, 429, 1, 1);
    Cut(m_PresetPlate, 316, 78, 237, 20, 1, 415, 1, 0);
    for (int k = 0; k < 3; ++k) {
        // Each bar starts 15 pixels wide; ShowValues widens it to 15 times (level + 1), so level 9
        // gives 150 pixels, 378..528, inside the 154-pixel trough from 376.
        Cut(m_Bar[k], 378, kBarY[k], 15, 20, 361, 427, 1, 0);
        Patch(m_BarFrame[k][0], 376, kBarY[k] - 2, 154, 24, kTroughU, kTroughV, 1, 0);
        Patch(m_BarFrame[k][1], 376, kBarY[k] + 22, 154, 2, kEdgeU, kEdgeV, 1, 0);
    }
    Cut(m_EffectsPlate, 410, 125, 53, 16, 248, 444, 1, 0);
    Cut(m_TrackPlate, 364, 313, 146, 20, 1, 152, 1, 0);
}

// 0 is music, 1 sound effects, and any other value voice.
int* CObjScn0501::Level(int which) {
    return which == 0 ? &m_iMusicLevel : which == 1 ? &m_iSeLevel : &m_iVoiceLevel;
}

// Moving closes the row. Rows 3 and 5 are the only neighbours of the voice row 4, so every move
// off it ends the samples.
void CObjScn0501::MoveRow(int row) {
    m_iRow = row;
    m_bEntered = 0;
    if (row == 3 || row == 5) s_iSampleState = 0;
    m_bGlide = 1;
    // The glide starts from the cursor's current y, so a move made mid-glide carries on from where
    // the cursor is.
    s_iGlideStartY = static_cast<int>(m_Cursor.m_fY);
    s_iGlideStep = 0;
    PlayMenuSound(CUE_CURSOR);
}

// Opening the track row plays the selected track, the sound-effect row plays its cue, and the
// voice row starts the samples.
void CObjScn0501::OpenRow() {
    m_bEntered = 1;
    switch (m_iRow) {
        case 5:
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayMusic(kTrackFiles[m_iTrack]);
            break;
        case 3:
            PlayMenuSound(kCueOpenSe);
            break;
        case 4:
            PlayMenuSound(CUE_CURSOR);
            s_iSampleState = 1;
            break;
        default:
            PlayMenuSound(CUE_CURSOR);
            break;
    }
}

void CObjScn0501::ChangeVolume(int which, int* level, int delta) {
    const int next = *level + delta;
    // A step past 0 or 9 is dropped with no cue and no mark as changed; e.g. level 9 plus 1 does
    // nothing.
    if (next < 0 || next > 9) return;
    *level = next;
    m_bVolumeChanged[which] = 1;
    const float v = LevelVolume(next);
    g_GameStat.fVolume[which] = v;
    if (g_pSoundMan != nullptr) {
        if (which == 0) g_pSoundMan->SetMusicVolume(v);
        else if (which == 1) g_pSoundMan->SetSeVolume(v);
        else g_pSoundMan->SetVoiceVolume(v);
    }
    PlayMenuSound(CUE_VALUE);
}

void CObjScn0501::ChangeValue(int delta) {
    switch (m_iRow) {
        case 0: {
            const int next = m_iPreset + delta;
            // Presets do not wrap at either end.
            if (next < 0 || next >= kControllerPresetCount) return;
            m_iPreset = next;
            g_GameStat.iControllerPreset = next;
            PlayMenuSound(CUE_CURSOR);
            break;
        }
        case 1:
            // Any left or right flips the effects, whatever the sign of delta.
            m_bEffects ^= 1;
            g_GameStat.bEffects = m_bEffects;
            PlayMenuSound(CUE_CURSOR);
            break;
        case 2:
        case 3:
        case 4:
            ChangeVolume(m_iRow - 2, Level(m_iRow - 2), delta);
            break;
        case 5:
            // Tracks wrap: from 0, left gives (0 - 1 + 13) % 13 = 12.
            m_iTrack = (m_iTrack + delta + kTracks) % kTracks;
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayMusic(kTrackFiles[m_iTrack]);
            PlayMenuSound(CUE_VALUE);
            break;
        default:
            break;
    }
}

void CObjScn0501::ReadCommands() {
    if (m_pCommandList == nullptr) return;
    // Commands are read 1-based and each in order, so commands after a decide in the same frame
    // still act; one that Get fails on is skipped.
    for (int n = 1; n <= m_pCommandList->GetCount(); ++n) {
        int code = 0, value = 0;
        if (!m_pCommandList->Get(n, &code, &value)) continue;
        switch (code) {
            // Decide leaves from any row, open or not, and silences the samples.
            case MENU_DECIDE_PAD:
            case MENU_DECIDE:
                s_iSampleState = 0;
                g_NextSceneId = SCENE_MAIN_MENU;
                m_iState = 90;
                PlayMenuSound(CUE_DECIDE);
                break;
            case MENU_UP:
            case MENU_UP_PAD:
                // Up and down stop at the first and last rows without a cue.
                if (m_iRow > 0) MoveRow(m_iRow - 1);
                break;
            case MENU_DOWN:
            case MENU_DOWN_PAD:
                if (m_iRow < kRows - 1) MoveRow(m_iRow + 1);
                break;
            case MENU_LEFT:
            case MENU_LEFT_PAD:
                if (m_bEntered) ChangeValue(-1);
                break;
            case MENU_RIGHT:
            case MENU_RIGHT_PAD:
                // Right opens a closed row; left on a closed row does nothing, and a row closes
                // only when the cursor moves.
                if (m_bEntered) ChangeValue(1);
                else OpenRow();
                break;
            default:
                break;
        }
    }
}

void CObjScn0501::ShowValues() {
    // Every value sprite's visibility is recomputed each frame from m_bEntered and m_iRow, so only
    // the open row's highlight and value show.
    for (int r = 0; r < kRows; ++r)
        for (CSpriteItem& h : m_Highlight[r]) h.SetVisible(m_bEntered && r == m_iRow ? 1 : 0);
    const PlateRect& p = kPresetPlate[std::clamp(m_iPreset, 0, kControllerPresetCount - 1)];
    m_PresetPlate.SetRect(316, 78, p.w, p.h, p.uL, p.vT, p.uR, p.vB);
    m_PresetPlate.SetVisible(m_bEntered && m_iRow == 0 ? 1 : 0);
    // v 444 for effects on, 461 for off.
    m_EffectsPlate.SetUV(248, m_bEffects ? 444 : 461);
    m_EffectsPlate.SetVisible(m_bEntered && m_iRow == 1 ? 1 : 0);
    for (int k = 0; k < 3; ++k) {
        const int w = 15 * (*Level(k) + 1);
        const int shown = m_bEntered && m_iRow == 2 + k ? 1 : 0;
        m_Bar[k].SetRect(378, kBarY[k], w, 20, 361, 427);
        m_Bar[k].SetVisible(shown);
        for (CSpriteItem& f : m_BarFrame[k]) f.SetVisible(shown);
    }
    // Track plates are 20 texels apart: track 12 reads from v 392.
    m_TrackPlate.SetUV(1, 152 + 20 * m_iTrack);
    m_TrackPlate.SetVisible(m_bEntered && m_iRow == 5 ? 1 : 0);
}

// State 2 alternates: an even step plays sample step / 2 and an odd step waits for the voice to
// end; after step 7 the step returns to 0, looping the four samples. State 0 stops the voice on
// every call.
void CObjScn0501::RunSamples() {
    switch (s_iSampleState) {
        case 0:
            if (g_pSoundMan != nullptr) g_pSoundMan->StopVoice();
            s_iSampleStep = 0;
            break;
        case 1:
            s_iSampleStep = 0;
            s_iSampleState = 2;
            break;
        case 2:
            if ((s_iSampleStep & 1) == 0) {
                if (g_pSoundMan != nullptr) g_pSoundMan->PlayVoice(kSamples[s_iSampleStep / 2]);
                ++s_iSampleStep;
            } else if (g_pSoundMan == nullptr || g_pSoundMan->IsVoicePlaying() == 0) {
                ++s_iSampleStep;
            }
            if (s_iSampleStep > 7) s_iSampleStep = 0;
            break;
        default:
            break;
    }
}

int CObjScn0501::UpdateProc() {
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
            ReadCommands();
            const int target = CursorY(m_iRow);
            int y = target;
            if (m_bGlide) {
                // Integer glide over steps 0..3, after which the flag clears: from 70 to 117 the
                // cursor shows 70, 85, 101 and 117 over four frames.
                y = s_iGlideStartY + (target - s_iGlideStartY) * s_iGlideStep / 3;
                if (++s_iGlideStep > 3) m_bGlide = 0;
            }
            m_Cursor.SetPos(kCursorX, y);
            ShowValues();
            // Only what the player changed here is written back: opening the screen must
            // not round a stored volume.
            for (int k = 0; k < 3; ++k)
                if (m_bVolumeChanged[k]) g_GameStat.fVolume[k] = LevelVolume(*Level(k));
            RunSamples();
            break;
        }
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92: {
            PresetOptions options;
            options.iPreset3YawAxis = kPreset3YawInOptions;
            options.bLogPreset0 = 0;
            // The preset reaches the key bindings only here, after the fade-out.
            ApplyControllerPreset(g_GameEnv.KeyBind, m_pControllerDef.get(), g_GameStat.iControllerPreset, options);
            // Failures are only logged: the stat is still stored into the player save for its
            // slot, the save written and the scene changed.
            if (g_GameStat.SaveGameUpdate() == 0)
                FailureBlock(kStars57, "**** CObjScn0501::UpdateProc() : SaveGameUpdate Failed !!\n");
            g_PlayerSave.StoreGameStat(g_GameStat, g_GameStat.iPlayerSlot);
            if (g_PlayerSave.Write() == 0) FailureBlock(kStars54, "**** CObjScn0501::UpdateProc() : Save Failed !!\n");
            // Stops any music still playing, such as the music test's track.
            if (g_pSoundMan != nullptr) g_pSoundMan->StopMusic();
            m_iState = 99;
            break;
        }
        case 99:
            ChangeScene(g_NextSceneId, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

// Drawn back to front; each bar is drawn between its trough and the edge line beneath it.
int CObjScn0501::Render() {
    m_Wall.Render();
    for (CSpriteItem& s : m_HelpFrame) s.Render();
    for (CSpriteItem& s : m_Help) s.Render();
    for (CSpriteItem& s : m_Label) s.Render();
    for (auto& row : m_Highlight)
        for (CSpriteItem& s : row) s.Render();
    m_Cursor.Render();
    m_PresetPlate.Render();
    for (int k = 0; k < 3; ++k) {
        m_BarFrame[k][0].Render();
        m_Bar[k].Render();
        m_BarFrame[k][1].Render();
    }
    m_EffectsPlate.Render();
    m_TrackPlate.Render();
    return CObjScene::Render();
}
