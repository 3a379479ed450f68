/*
 * Runs the credits roll from entry to the closing scene. The constructor saves the music volume
 * and raises it to full. Create loads the fifteen ending textures and lays out every strip and
 * picture. UpdateProc starts the music, fades in and calls Roll once a frame until decide (only
 * while g_CareerComplete is set) or kRollFrames ends it, then fades out. Roll scrolls the three
 * strip groups, swaps which groups are visible at fixed scroll depths, and walks two cursors
 * through the picture timetable. The destructor unloads the textures, clears g_CareerComplete and
 * restores the saved volume.
 */
#include "career/credits_scene.h"

#include <cstdio>

#include "career/flight_results.h"
#include "career/credits_layout.h"
#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "state/game_stat.h"

namespace {

// Screen offset of each strip below the scroll position: Roll puts strip k at y = offset +
// m_fScroll, so while m_fScroll is 480 strip A1 sits at 520, below the screen.
constexpr int kOffsetA[CObjScn1202::kStripsA] = {0,   40,  140, 180, 280, 320, 420, 460, 490, 520, 550, 650, 690,
                                                 720, 750, 770, 800, 820, 850, 950, 990, 1090, 1130, 1230, 1270};
constexpr int kOffsetB[CObjScn1202::kStripsB] = {1300, 1330, 1430, 1470, 1500, 1530, 1630, 1670,
                                                 1700, 1730, 1760, 1860, 1900, 1930, 2030, 2070};
constexpr int kOffsetC[CObjScn1202::kStripsC] = {2170, 2210, 2230, 2260, 2280, 2310, 2330, 2360, 2380, 2420, 2450,
                                                 2480, 2600, 2640, 2760, 2800, 2960, 3000, 3100, 3140, 3540, 3580};

// Each strip is a 254 x 19 cell of a 512 x 512 texture at x 61; Roll sets its y every frame.
void StripSprite(CSpriteItem& s, const char* tex, int u, int v) { SetupMenuSprite(s, tex, 512, 512, 61, 480, 254, 19, u, v, 1, 1); }

}  // namespace

// Each texture number has its own static buffer, so a returned pointer keeps its text across
// calls. TextureNumber gives 0 outside 0..138, which returns null. Example: picture 84 maps to
// texture 1, giving "ending01.dds".
const char* CreditsPictureTexture(int i) {
    static char names[16][16];
    const int t = credits_layout::TextureNumber(i);
    if (t < 1 || t > 15) return nullptr;
    std::snprintf(names[t], sizeof names[t], "ending%02d.dds", t);
    return names[t];
}

// The first four and the last rows are the ones the roll is known by; the rest are spread
// evenly between them, one picture about every 2.4 s, each shown for 6 s with short fades.
CObjScn1202::Timing CObjScn1202::TimingOf(int i) {
    switch (i) {
        case 0: return {65, 10, 0, 0};
        case 1: return {78, 10, 0, 0};
        case 2: return {95, 10, 0, 0};
        case 3: return {108, 10, 0, 0};
        case 138: return {1795, 65, 25, 0};
        default: break;
    }
    // Rows past the table start at 999999, a frame the roll never reaches, so a cursor stops
    // there.
    if (i < 0 || i >= kPictures) return {999999, 0, 0, 0};
    // Example: row 4 starts at 121 units, which is frame 726, and hides at (121 + 10) * 6 = frame
    // 786, with 12-frame fades.
    return {121 + (i - 4) * 12, 10, 2, 2};
}

// The volume read here comes back in the destructor.
CObjScn1202::CObjScn1202(void*) {
    m_fSavedMusicVolume = g_GameStat.fVolume[0];
    if (g_pSoundMan != nullptr) g_pSoundMan->SetMusicVolume(1.0f);
}

CObjScn1202::~CObjScn1202() {
    char name[16];
    for (int t = 1; t <= 15; ++t) {
        std::snprintf(name, sizeof name, "ending%02d.dds", t);
        UnloadMenuTexture(name);
    }
    // Once the scene is gone, decide can no longer cut a later roll short.
    g_CareerComplete = 0;
    if (g_pSoundMan != nullptr) g_pSoundMan->SetMusicVolume(m_fSavedMusicVolume);
}

int CObjScn1202::Create() {
    DebugPrintf("*** CObjScn1202::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_CREDITS;
    char name[16];
    for (int t = 1; t <= 15; ++t) {
        std::snprintf(name, sizeof name, "ending%02d.dds", t);
        LoadMenuTexture(name);
    }
    // Strip k uses texture row 1 + 20k. Group A takes the left column of ending01, B its right
    // column, and C the left column of ending02. B and C start hidden until Roll's thresholds show
    // them.
    for (int k = 0; k < kStripsA; ++k) StripSprite(m_StripA[k], "ending01.dds", 1, 1 + 20 * k);
    for (int k = 0; k < kStripsB; ++k) {
        StripSprite(m_StripB[k], "ending01.dds", 257, 1 + 20 * k);
        m_StripB[k].SetVisible(0);
    }
    for (int k = 0; k < kStripsC; ++k) {
        StripSprite(m_StripC[k], "ending02.dds", 1, 1 + 20 * k);
        m_StripC[k].SetVisible(0);
    }
    for (int i = 0; i < kPictures; ++i) {
        // The last picture fills 510 x 410 of its texture at (65, 35). Every other picture is a
        // 250 x 48 cell at (340, 216).
        if (i == kPictures - 1) {
            SetupMenuSprite(m_Picture[i], CreditsPictureTexture(i), 512, 512, 65, 35, 510, 410, 1, 1, 1, 0);
            continue;
        }
        int u = 0, v = 0;
        credits_layout::Cell(i, &u, &v);
        SetupMenuSprite(m_Picture[i], CreditsPictureTexture(i), 512, 512, 340, 216, credits_layout::kCellW,
                        credits_layout::kCellH, u, v, 1, 0);
    }
    DebugPrintf("*** CObjScn1202::Create() : Completed. \n");
    return 1;
}

void CObjScn1202::Roll() {
    // Setting state 90 and returning skips this frame's scrolling; UpdateProc sees the state is no
    // longer 11 and does not override it.
    if (g_CareerComplete != 0 && (HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE))) {
        m_iState = 90;
        return;
    }
    // Going from 480 to -3600 at 0.37883 pixels a frame takes about 10770 frames. That is the same
    // frame at which the last picture starts (1795 * 6), and it comes before kRollFrames.
    if (m_fScroll > kScrollEnd) m_fScroll -= kScrollStep;
    for (int k = 0; k < kStripsA; ++k) m_StripA[k].SetPosF(61.0f, static_cast<float>(kOffsetA[k]) + m_fScroll);
    for (int k = 0; k < kStripsB; ++k) m_StripB[k].SetPosF(61.0f, static_cast<float>(kOffsetB[k]) + m_fScroll);
    for (int k = 0; k < kStripsC; ++k) m_StripC[k].SetPosF(61.0f, static_cast<float>(kOffsetC[k]) + m_fScroll);
    // At most one phase advances per frame. A is hidden at -1270, when its last strip (offset
    // 1270) reaches y 0. B is hidden at -2070, when its last strip (offset 2070) reaches y 0. B
    // and C are shown while their first strips are still below the screen, for example C at 2170 -
    // 1590 = 580.
    constexpr float kThreshold[4] = {-790.0f, -1270.0f, -1590.0f, -2070.0f};
    if (m_byScrollPhase < 4 && m_fScroll < kThreshold[m_byScrollPhase]) {
        switch (m_byScrollPhase) {
            case 0: for (CSpriteItem& s : m_StripB) s.SetVisible(1); break;
            case 1: for (CSpriteItem& s : m_StripA) s.SetVisible(0); break;
            case 2: for (CSpriteItem& s : m_StripC) s.SetVisible(1); break;
            default: for (CSpriteItem& s : m_StripB) s.SetVisible(0); break;
        }
        ++m_byScrollPhase;
    }
    // The timetable starts are in rising order, so this loop catches up on every picture whose
    // start frame has passed. A fade of up to 42 units (252 frames) still fits in a byte.
    while (m_iNextShow < kPictures && m_iFrame >= 6 * TimingOf(m_iNextShow).iStart) {
        const Timing t = TimingOf(m_iNextShow);
        CSpriteItem& p = m_Picture[m_iNextShow];
        p.SetVisible(1);
        if (t.iFadeIn == 0) {
            p.SetAlpha(255);
            m_byPicState[m_iNextShow] = 2;
        } else {
            p.SetAlpha(0);
            m_byPicState[m_iNextShow] = 1;
            m_byFadeLength[m_iNextShow] = static_cast<uint8_t>(6 * t.iFadeIn);
            m_byFadeCount[m_iNextShow] = 0;
        }
        ++m_iNextShow;
    }
    // The hide cursor never passes the show cursor. Example: the last picture starts at frame
    // 10770 and ends at (1795 + 65) * 6 = 11160.
    while (m_iNextHide < m_iNextShow &&
           m_iFrame >= 6 * (TimingOf(m_iNextHide).iStart + TimingOf(m_iNextHide).iLength)) {
        const Timing t = TimingOf(m_iNextHide);
        if (t.iFadeOut == 0) {
            m_Picture[m_iNextHide].SetVisible(0);
            m_byPicState[m_iNextHide] = 4;
        } else {
            m_byPicState[m_iNextHide] = 3;
            m_byFadeLength[m_iNextHide] = static_cast<uint8_t>(6 * t.iFadeOut);
            m_byFadeCount[m_iNextHide] = 0;
        }
        ++m_iNextHide;
    }
    // A fade length is stored only when it is nonzero, so states 1 and 3 never divide by zero.
    // Example: with length 12 and count 3, a fade-in gives alpha 3 * 255 / 12 = 63.
    for (int i = 0; i < kPictures; ++i) {
        const int length = m_byFadeLength[i];
        if (m_byPicState[i] == 1) {
            if (m_byFadeCount[i] < length) ++m_byFadeCount[i];
            m_Picture[i].SetAlpha(m_byFadeCount[i] * 255 / length);
            if (m_byFadeCount[i] >= length) m_byPicState[i] = 2;
        } else if (m_byPicState[i] == 3) {
            if (m_byFadeCount[i] < length) ++m_byFadeCount[i];
            m_Picture[i].SetAlpha((length - m_byFadeCount[i]) * 255 / length);
            if (m_byFadeCount[i] >= length) {
                m_Picture[i].SetVisible(0);
                m_byPicState[i] = 4;
            }
        }
    }
}

// State 0 resets the counter, so the timetable is counted from the start of the music, fade-in
// included.
int CObjScn1202::UpdateProc() {
    ++m_iFrame;
    switch (m_iState) {
        case 0:
            m_iFrame = 0;
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayMusic("Media\\DATA\\013_BGM.sa");
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            m_iState = 11;
            break;
        case 11:
            Roll();
            // Roll may already have switched to 90 on decide.
            if (m_iState == 11 && m_iFrame > kRollFrames) m_iState = 90;
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            m_iState = 99;
            break;
        case 99:
            ChangeScene(SCENE_CLOSING, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

// Pictures are drawn after the strips, so they lie over them; the base scene is drawn last.
int CObjScn1202::Render() {
    for (CSpriteItem& s : m_StripA) s.Render();
    for (CSpriteItem& s : m_StripB) s.Render();
    for (CSpriteItem& s : m_StripC) s.Render();
    for (CSpriteItem& s : m_Picture) s.Render();
    return CObjScene::Render();
}
