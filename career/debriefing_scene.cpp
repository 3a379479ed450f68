/*
 * Shows the debriefing sheet after a flight and chooses where play goes next. Create resets the
 * flags and applies the flight results, which fix pass, career completion and game over. For
 * lesson flights that are not replays it also picks the instructor's comment, then loads the
 * textures and builds the sheet. UpdateProc fades in, waits, plays the comment and waits for it to
 * end, then fades out and changes scene based on the results. The advice line is the most counted
 * advice, converted from CP932 to UTF-8 and drawn with a font that Create makes and the destructor
 * releases.
 */
#include "career/debriefing_scene.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "career/career_atlas.h"
#include "career/licence_widgets.h"
#include "engine/graph/graph_man.h"
#include "engine/sound/sound_man.h"
#include "engine/sprite/text_widgets.h"
#include "engine/util/debug.h"
#include "engine/util/random.h"
#include "lessons/lesson_scores.h"
#include "platform/d3dx/font.h"
#include "state/game_env.h"
#include "state/game_stat.h"

// Create empties the path and fills it for lesson flights; state 20 plays it only when it is not
// empty.
char g_DebriefVoice[64] = {};
int g_AdviceIndex = 0;
dx::Font* g_pDebriefFont = nullptr;

namespace {

using namespace career_atlas;

constexpr const char* kSheetTex = "debno01.dds";
constexpr const char* kAdviceTex = "ADVICE.dds";
// The advice box's top: under the sheet (57..395), or, after an aborted flight, 200 pixels higher
// over the score rows it leaves blank.
constexpr int kAdviceTop = 400;
// Example: an aborted flight puts the advice box top at 400 - 200 = 200.
constexpr int kAbortedLift = 200;
// The same list is loaded in Create and unloaded in the destructor.
constexpr const char* kTextures[] = {"wall01.dds", "09-00.dds", "09-01.dds", "debno01.dds", "13-02.dds", "ADVICE.dds"};

// The counts bound the random pick of a file within the band.
struct Band {
    char letter;
    int male, female;   // how many files each instructor has
};

// The score bands of the comment, best first.
Band BandOf(int score) {
    // Example: a score of 97 is band B, so the male instructor picks from 8 files and the female
    // from 6.
    if (score >= 100) return {'A', 6, 6};
    if (score >= 95) return {'B', 8, 6};
    if (score >= 85) return {'C', 7, 5};
    if (score >= 80) return {'D', 7, 4};
    if (score >= 50) return {'E', 8, 3};
    return {'F', 7, 6};
}

void SetSheet(CSpriteItem& s, int x, int y, int w, int h, int u, int v, int alpha = 1) {
    SetupMenuSprite(s, kSheetTex, 512, 512, x, y, w, h, u, v, alpha, 1);
}

// A stretched piece of one 2 x 2 texel cell.
void SetStretched(CSpriteItem& s, int x, int y, int w, int h, int u, int v) {
    // The UV rect is reset after setup, then the buffer is rebuilt so the new rect is used.
    SetupMenuSprite(s, kSheetTex, 512, 512, x, y, w, h, u, v, 0, 1);
    s.SetUVRect(u, v, u + 1, v + 1);
    s.CreateBuffer();
}

// Leading zeros stay blank. The caller owns the display, and the destructor deletes it.
CNumberDisplay* NewDigits(int digits, int x, int y, int value) {
    auto* d = new CNumberDisplay(digits);
    d->m_bBlankZeros = 1;
    d->m_iValue = value;
    d->SetPos(x, y);
    return d;
}

}  // namespace

// Example: lesson 3, score 87, male instructor gives band C and k from 0..6, so the path is
// "media\\data\\M_DEB_C<k+1>.wav". Lessons 10, 15, 24 and 25 replace that path with a G100, G or
// BAD file. GameRand is still called for the band pick first, so those lessons use up extra random
// numbers.
std::string ChooseDebriefVoice(int lesson, int score, int instructor) {
    const bool female = instructor != 0;
    const Band band = BandOf(score);
    const int n = female ? band.female : band.male;
    const int k = GameRand() % n;
    char path[64];
    std::snprintf(path, sizeof path, "media\\data\\%s_DEB_%c%d.wav", female ? "W" : "M", band.letter, k + 1);
    std::string chosen = path;
    if (lesson == 10 || lesson == 15 || lesson == 24 || lesson == 25) {
        if (score >= 100) {
            // The female instructor has a single good and a single perfect file ('A'); the male
            // instructor draws from A to C.
            const int j = female ? 0 : GameRand() % 3;
            std::snprintf(path, sizeof path, "media\\data\\%s_G100_%c.wav", female ? "W" : "M", 'A' + j);
        } else if (score >= 80) {
            const int j = female ? 0 : GameRand() % 3;
            std::snprintf(path, sizeof path, "media\\data\\%s_G_%c.wav", female ? "W" : "M", 'A' + j);
        } else {
            const int j = GameRand() % 4;
            std::snprintf(path, sizeof path, "media\\data\\%s_BAD_%c.wav", female ? "W" : "M", 'A' + j);
        }
        chosen = path;
    }
    return chosen;
}

// The comparison is strict, so ties go to the lower index, and all-zero counts give 0.
int ChooseAdviceIndex() {
    int best = 0;
    for (int i = 1; i < kAdviceCount; ++i)
        if (g_AdviceCount[i] > g_AdviceCount[best]) best = i;
    return best;
}

// The length is bounded by kAdviceTextSize, so text that is not terminated is still read safely.
// One or two CP932 bytes never become more than three UTF-8 bytes, which makes len * 3 + 4 enough
// room. Any failure returns an empty string, and DrawAdvice skips empty text.
std::string AdviceTextUtf8(int index) {
    if (index < 0 || index >= kAdviceCount) return {};
    const char* text = g_AdviceText[index];
    const size_t len = strnlen(text, kAdviceTextSize);
    if (len == 0) return {};
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // The unused tail is trimmed after conversion, using the space iconv left.
    std::string out(len * 3 + 4, '\0');
    char* in = const_cast<char*>(text);
    size_t inLeft = len;
    char* o = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - outLeft);
    return out;
}

CObjScn1010::CObjScn1010(void* pParam) : CObjScene(pParam) {}

CObjScn1010::~CObjScn1010() {
    for (const char* t : kTextures) UnloadMenuTexture(t);
    for (int k = 0; k < kCategories; ++k) {
        delete m_pCategoryScore[k];
        delete m_pCategoryMax[k];
    }
    delete m_pSubject;
    delete m_pPassMark;
    delete m_pTotal;
    if (g_pDebriefFont != nullptr) g_pDebriefFont->Release();
    g_pDebriefFont = nullptr;
}

int CObjScn1010::Create() {
    DebugOutputString("*** CObjScn1010::Create() : Started. \n");
    // Any font left from an earlier debriefing is released before a new one is made; its height is
    // 18 at 640 pixels wide, scaled to the screen.
    if (g_pDebriefFont != nullptr) g_pDebriefFont->Release();
    g_pDebriefFont = nullptr;
    if (g_pGraphMan != nullptr && g_pGraphMan->m_pd3dDevice != nullptr) {
        // Without a font only the advice line is left out.
        g_pDebriefFont = CreateMenuFont(MenuScreenWidth() * 18 / 640);
        if (g_pDebriefFont == nullptr) DebugOutputString("*** CObjScn1010::Create() : no font for the advice. \n");
    }

    // These are reset before the results are applied, so nothing from a previous flight carries
    // over.
    g_AdviceIndex = 0;
    m_bCareerComplete = 0;
    m_bGameOver = 0;
    CObjScene::Create();
    g_CurrentSceneId = SCENE_DEBRIEFING;
    // Only a lesson flight gets a comment: anything else must not hear the last flight's.
    g_DebriefVoice[0] = '\0';

    // BuildSheet uses this flag to hide the category rows and to lift the advice box.
    m_bAborted = g_GameEnv.bScenarioAbort != 0 ? 1 : 0;
    const FlightResult result = ApplyFlightResults(g_GameStat, g_GameEnv);
    m_bPassed = result.bPassed;
    m_bCareerComplete = result.bCareerComplete;
    m_bGameOver = result.bGameOver;

    const CFlightStat& fs = g_GameEnv.FlightStat;
    // Only a lesson flight that is not a replay gets a comment.
    if (fs.IsLesson() != 0 && fs.IsReplay() == 0) {
        const std::string voice = ChooseDebriefVoice(fs.iLessonNo, g_GameEnv.iScore, fs.iInstructor);
        std::snprintf(g_DebriefVoice, sizeof g_DebriefVoice, "%s", voice.c_str());
    }

    // The textures are loaded before BuildSheet sets up the sprites that draw from them.
    for (const char* t : kTextures) LoadMenuTexture(t);
    BuildSheet();
    DebugOutputString("*** CObjScn1010::Create() : Completed. \n");
    return 1;
}

void CObjScn1010::BuildSheet() {
    const CFlightStat& fs = g_GameEnv.FlightStat;
    const int L = fs.iLessonNo;
    const bool known = IsLessonIndex(L) != 0;
    const int aborted = m_bAborted;

    SetupMenuSprite(m_Wallpaper, "wall01.dds", 128, 128, 0, 0, 640, 480, 0, 0, 0, 1);

    // The sheet: paper, its border, the rules between the bands and the columns of the scores.
    m_iFrameCount = 0;
    // Pieces beyond kFramePieces are dropped without notice; the calls below add 17 pieces.
    auto piece = [&](int x, int y, int w, int h, int u, int v) {
        if (m_iFrameCount < kFramePieces) SetStretched(m_Frame[m_iFrameCount++], x, y, w, h, u, v);
    };
    piece(83, 57, 476, 339, kPaperU, kPaperV);
    piece(83, 57, 2, 339, kRuleU, kRuleV);
    piece(557, 57, 2, 339, kRuleU, kRuleV);
    piece(83, 393, 476, 2, kRuleU, kRuleV);
    for (int y : {57, 117, 173, 386}) piece(83, y, 476, 2, kRuleU, kRuleV);
    // Thin rules sit between the five category rows, which are 27 pixels apart from y 182.
    for (int y : {207, 234, 261, 288, 315}) piece(85, y, 472, 1, kThinRuleU, kThinRuleV);
    for (int y : {342, 357}) piece(83, y, 476, 2, kRuleU, kRuleV);
    for (int x : {400, 504}) piece(x, 117, 2, 269, kRuleU, kRuleV);

    m_iFixedCount = 0;
    // Pictures beyond kFixedPictures are dropped; the calls below add 16 pictures.
    auto fixed = [&](int x, int y, const Cell& c) {
        if (m_iFixedCount < kFixedPictures) SetSheet(m_Fixed[m_iFixedCount++], x, y, c.w, c.h, c.u, c.v);
    };
    fixed(172, 66, kCourseWord);
    fixed(237, 66, kNumberWord);
    fixed(288, 66, kSubjectWord);
    for (int i = 0; i < 4; ++i) fixed(162 + 39 * i, 136, kPassCaption[i]);
    // Adds a slash and the digits 1, 0, 0 after the pass mark (row 139) and after the total (row
    // 365).
    for (int y : {139, 365}) {
        fixed(447, y, {429, 75, 12, 23});
        fixed(461, y, kGlyphOne);
        fixed(474, y, kGlyphZero);
        fixed(487, y, kGlyphZero);
    }
    fixed(91, 362, {198, 54, 98, 24});

    // Course 0..2 picks a 75-pixel column of the label strip, so course 2 spans u 150..225. Any
    // other course falls back to column 0, and the label is then hidden.
    const int course = known ? g_GameStat.LessonTable[L].iCourse : -1;
    SetSheet(m_CourseLabel, 97, 66, 75, 24, 75 * (course >= 0 && course <= 2 ? course : 0), 29);
    m_CourseLabel.SetUVRect(75 * (course >= 0 && course <= 2 ? course : 0), 29,
                            75 * (course >= 0 && course <= 2 ? course : 0) + 75, 52);
    m_CourseLabel.CreateBuffer();
    int u = 0, v = 0;
    LessonTitleUV(L, &u, &v);
    SetSheet(m_LessonTitle, 299, 93, 256, 24, u, v);
    m_CourseLabel.SetVisible(known && course >= 0 && course <= 2 ? 1 : 0);
    m_LessonTitle.SetVisible(known && L >= 1 ? 1 : 0);

    // The pass mark is always 80. The subject number is hidden when the lesson is not known.
    m_pPassMark = NewDigits(2, 408, 139, 80);
    m_pSubject = NewDigits(2, 262, 69, LessonMark(L));
    if (!known) CSpriteGroup::SetVisible(m_pSubject, 0);
    m_pTotal = NewDigits(3, 408, 362, g_GameEnv.iScore);

    const int labelUV[kCategories][2] = {{255, 463}, {0, 438}, {255, 438}, {0, 488}, {0, 463}};
    for (int k = 0; k < kCategories; ++k) {
        SetSheet(m_CategoryLabel[k], 90, 182 + 27 * k, 256, 25, labelUV[k][0], labelUV[k][1]);
        SetSheet(m_Slash[k], 447, 184 + 27 * k, 12, 23, 429, 75);
        // A category row shows only if the flight was not aborted and its maximum is at least 1.
        // Negative values show as 0.
        const bool shown = aborted == 0 && g_TallyMax[k] >= 1;
        const int score = g_TallyScore[k] < 0 ? 0 : g_TallyScore[k];
        m_pCategoryScore[k] = NewDigits(3, 408, 183 + 27 * k, shown ? score : 0);
        m_pCategoryMax[k] = NewDigits(3, 461, 187 + 27 * k, g_TallyMax[k] < 0 ? 0 : g_TallyMax[k]);
        if (!shown) {
            m_CategoryLabel[k].SetVisible(0);
            m_Slash[k].SetVisible(0);
            CSpriteGroup::SetVisible(m_pCategoryScore[k], 0);
            CSpriteGroup::SetVisible(m_pCategoryMax[k], 0);
        }
    }

    const int adviceTop = AdviceTop();
    SetupMenuSprite(m_AdviceFrame, kAdviceTex, 512, 512, 24, adviceTop, 591, 80, 0, 0, 0, 1);
    m_AdviceFrame.SetUVRect(0, 0, 511, 79);
    m_AdviceFrame.CreateBuffer();
    SetupMenuSprite(m_AdviceHeading, kAdviceTex, 512, 512, 24, adviceTop + 12, 242, 17, 0, 103, 1, 1);
    m_AdviceHeading.SetUVRect(0, 103, 242, 120);
    m_AdviceHeading.CreateBuffer();
    // A score of exactly 100 hides the advice box. Render then also skips the text, because it
    // checks whether the frame is visible.
    if (g_GameEnv.iScore == 100) {
        m_AdviceFrame.SetVisible(0);
        m_AdviceHeading.SetVisible(0);
        g_AdviceIndex = 0;
    } else {
        g_AdviceIndex = ChooseAdviceIndex();
    }
    m_AdviceUtf8 = AdviceTextUtf8(g_AdviceIndex);
}

// After the fade-in the scene waits 30 frames and starts the voice. It then waits for the voice to
// end (at once if there is no sound manager), waits 120 more frames and fades out.
int CObjScn1010::UpdateProc() {
    switch (m_iState) {
    case 0:
        m_iCount = 0;
        m_iState = 1;
        break;
    case 1:
        if (FadeIn()) m_iState = 10;
        break;
    case 10:
        if (++m_iCount >= 30) m_iState = 20;
        break;
    case 20:
        DebugTrace("*** CObjScn1010::UpdateProc() : Voice = %s \n", g_DebriefVoice);
        if (g_DebriefVoice[0] != '\0' && g_pSoundMan != nullptr) g_pSoundMan->PlayVoice(g_DebriefVoice);
        m_iState = 21;
        break;
    case 21:
        if (g_pSoundMan == nullptr || g_pSoundMan->IsVoicePlaying() == 0) {
            m_iCount = 0;
            m_iState = 22;
        }
        break;
    case 22:
        if (++m_iCount >= 120) m_iState = 30;
        break;
    case 30:
        if (FadeOut()) m_iState = 40;
        break;
    case 40:
        m_iState = 98;
        break;
    case 98: {
        const CFlightStat& fs = g_GameEnv.FlightStat;
        // Game over comes first. Otherwise a replay goes to saving, a career lesson goes to the
        // logbook page, and anything else goes to saving.
        if (m_bGameOver != 0) g_NextSceneId = SCENE_GAME_OVER;
        else if (fs.IsReplay() != 0) g_NextSceneId = SCENE_SAVE;
        else if (fs.IsCareerLesson() != 0) g_NextSceneId = SCENE_LOGBOOK_PAGE;
        else g_NextSceneId = SCENE_SAVE;
        m_iState = 99;
        break;
    }
    case 99:
        ChangeScene(g_NextSceneId, nullptr);
        break;
    default: break;
    }
    return 1;
}

int CObjScn1010::AdviceTop() const { return m_bAborted != 0 ? kAdviceTop - kAbortedLift : kAdviceTop; }

// The layout is in 640-wide units and is scaled by s. Example: for a flight that was not aborted
// on a 1280-wide screen, s is 2 and the text box spans x 108..1178 and y 858..956.
void CObjScn1010::DrawAdvice() {
    if (g_pDebriefFont == nullptr || m_AdviceUtf8.empty()) return;
    const float s = static_cast<float>(MenuScreenWidth()) / 640.0f;
    const int top = AdviceTop() + 29;
    gfx::Rect rc;
    rc.left = static_cast<int32_t>(54 * s);
    rc.top = static_cast<int32_t>(top * s);
    rc.right = static_cast<int32_t>((54 + 535) * s);
    rc.bottom = static_cast<int32_t>((top + 49) * s);
    g_pDebriefFont->Begin();
    g_pDebriefFont->DrawText(m_AdviceUtf8.c_str(), static_cast<int32_t>(m_AdviceUtf8.size()), &rc, 0, 0xFFFFFFFFu);
    g_pDebriefFont->End();
}

int CObjScn1010::Render() {
    m_Wallpaper.Render();
    for (int i = 0; i < m_iFrameCount; ++i) m_Frame[i].Render();
    for (int i = 0; i < m_iFixedCount; ++i) m_Fixed[i].Render();
    for (CSpriteItem& s : m_CategoryLabel) s.Render();
    for (int k = 0; k < kCategories; ++k) {
        if (m_pCategoryScore[k] != nullptr) m_pCategoryScore[k]->Render();
        m_Slash[k].Render();
        if (m_pCategoryMax[k] != nullptr) m_pCategoryMax[k]->Render();
    }
    m_CourseLabel.Render();
    m_LessonTitle.Render();
    if (m_pSubject != nullptr) m_pSubject->Render();
    if (m_pPassMark != nullptr) m_pPassMark->Render();
    if (m_pTotal != nullptr) m_pTotal->Render();
    m_AdviceFrame.Render();
    m_AdviceHeading.Render();
    // The advice text is drawn only while the advice box is shown.
    if (m_AdviceFrame.m_bVisible != 0) DrawAdvice();
    return CObjScene::Render();
}
