/*
 * The lesson briefing scene. Create settles the lesson and the instructor, loads the menu textures
 * and the lesson's book model with its page animation, and lays out the wallpaper and the bar
 * sprites. UpdateProc is a state machine stepped once per update: music, fade in, a 121-update
 * wait, the first page turn, the introduction voice, then free page turning until decide, fade out
 * and the flight start. Every update that does not start the flight ends in AdvanceBook, which
 * steps a running turn and sets the camera. The book is looked up by name on each use, so a
 * missing model only skips its parts.
 */
#include "career/briefing_scene.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "engine/input/input_man.h"
#include "engine/model/geom_man.h"
#include "engine/obj/command_list.h"
#include "engine/sound/sound_man.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "engine/util/random.h"
#include "engine/util/vec.h"
#include "lessons/lesson_scores.h"
#include "menus/flight_start.h"
#include "platform/d3dx/dxmath.h"
#include "platform/input/dik.h"
#include "state/game_env.h"
#include "state/game_stat.h"

namespace {

constexpr const char* kBarTex = "BOOK0202.DDS";
// Passed to PlayAnimation as the length of every page turn.
constexpr int kTurnFrames = 60;

// Any lesson outside 1..25, including 0 and negatives, falls back to 1: 7 stays 7 and 26 becomes
// 1. Every name builder here goes through it, so the numbers always print as two digits.
int NameLesson(int lesson) { return lesson >= 1 && lesson <= 25 ? lesson : 1; }

// Lesson 3, page 1 gives "BOOK0301.DDS"; only pages 1 and 2 are asked for here.
std::string PageTexture(int lesson, int page) {
    char name[32];
    std::snprintf(name, sizeof name, "BOOK%02d%02d.DDS", NameLesson(lesson), page);
    return name;
}

// Only for these five lessons is the instructor drawn at random (0 or 1); every other lesson gets
// instructor 0.
bool InstructorChosenAtRandom(int lesson) {
    return lesson == 12 || lesson == 16 || lesson == 19 || lesson == 20 || lesson == 24;
}

gfx::ColorValue Colour(float r, float g, float b, float a) {
    gfx::ColorValue c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    return c;
}

}  // namespace

// Lesson 9 gives "book09.BSO", the name the geometry manager loads, finds and frees the book by.
std::string BriefingBookModel(int lesson) {
    char name[32];
    std::snprintf(name, sizeof name, "book%02d.BSO", NameLesson(lesson));
    return name;
}

// Lesson 9 gives ".\Media\DATA\book09A.SCN", the page animation loaded into the book's geometry.
std::string BriefingBookAnimation(int lesson) {
    char name[48];
    std::snprintf(name, sizeof name, ".\\Media\\DATA\\book%02dA.SCN", NameLesson(lesson));
    return name;
}

// A non-zero instructor adds the "W_" prefix: lesson 12 gives ".\Media\DATA\W_FL012_INT.wav" for
// instructor 1 and ".\Media\DATA\FL012_INT.wav" for instructor 0.
std::string BriefingIntroduction(int lesson, int instructor) {
    char name[48];
    std::snprintf(name, sizeof name, ".\\Media\\DATA\\%sFL0%02d_INT.wav", instructor != 0 ? "W_" : "", NameLesson(lesson));
    return name;
}

// Page 0 maps to a small non-zero time rather than 0. Every other page is 0.2 per page, so page 1
// is 0.2 and page 5 is 1.0.
float BriefingPageTime(int page) { return page == 0 ? 0.0022f : 0.2f * static_cast<float>(page); }

CObjScn1001::CObjScn1001(void* pParam) : CObjScene(pParam) {
    // Only a placeholder; Create sets the real lesson from the flight state.
    m_iLesson = 1;
    ClearAdviceCounts();
}

CObjScn1001::~CObjScn1001() {
    UnloadMenuTexture(PageTexture(m_iLesson, 1).c_str());
    UnloadMenuTexture(PageTexture(m_iLesson, 2).c_str());
    // Lesson 2's second page is the bar's own texture, freed with the pages.
    if (PageTexture(m_iLesson, 2) != kBarTex) UnloadMenuTexture(kBarTex);
    // The book is freed only when Create gave it a name, and only while a geometry manager still
    // exists.
    if (CGeomMan* gm = GetGeomMan(); gm != nullptr && !m_BookName.empty()) gm->UnloadFree(m_BookName.c_str());
}

CGeomManEntry* CObjScn1001::Book() const {
    CGeomMan* gm = GetGeomMan();
    if (gm == nullptr || m_BookName.empty()) return nullptr;
    // Null whenever the manager is gone, the name is unset or the model is not loaded, so every
    // caller must check.
    return gm->FindLoaded(m_BookName.c_str());
}

int CObjScn1001::Create() {
    DebugTrace("*** CObjScn1001::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_BRIEFING;
    CFlightStat& fs = g_GameEnv.FlightStat;
    // A career lesson takes its number from the career progress; any other flight keeps the
    // iLessonNo already set.
    if (fs.IsCareerLesson() != 0) fs.iLessonNo = g_GameStat.GetNextLesson();
    m_iLesson = fs.iLessonNo;
    g_GameStat.bLastPassed = 0;
    // The instructor is drawn again only for a lesson that is not a replay, so a replay keeps the
    // instructor chosen before.
    if (fs.IsLesson() != 0 && fs.IsReplay() == 0) {
        fs.iInstructor = InstructorChosenAtRandom(m_iLesson) ? GameRand() % 2 : 0;
        DebugTrace("*** CObjScn1001::Create() : Instructor = %d \n", fs.iInstructor);
    }

    LoadMenuTexture("wall01.dds");
    LoadMenuTexture(kBarTex);
    // A lesson without its book, or a book without its animation, is briefed without the book.
    m_BookName = BriefingBookModel(m_iLesson);
    m_iAnim = -1;
    // Only a NewLoad result of 1 counts as loaded. On any other result m_iAnim stays -1, but
    // m_BookName stays set, so the destructor still asks for the book to be freed.
    if (CGeomMan* gm = GetGeomMan(); gm != nullptr && gm->NewLoad(m_BookName.c_str()) == 1) {
        if (CGeomManEntry* book = Book()) {
            const uint32_t slot = book->m_Geom.LoadScn(BriefingBookAnimation(m_iLesson).c_str());
            // LoadScn's all-ones result means no slot. It is kept as -1 so that every later check
            // can simply test m_iAnim >= 0.
            m_iAnim = slot == static_cast<uint32_t>(-1) ? -1 : static_cast<int>(slot);
            // Posing the book at page 0's time shows it closed before the first turn, and
            // UpdateMatrices carries that pose to the frames.
            if (m_iAnim >= 0) book->m_Geom.SetAnimationTime(m_iAnim, BriefingPageTime(0));
            book->m_Geom.UpdateMatrices();
        }
    } else {
        DebugOutputString("*** CObjScn1001::Create() : no briefing book; briefing without it. \n");
    }

    SetupMenuSprite(m_Wallpaper, "wall01.dds", 128, 128, 0, 0, 640, 480, 0, 0, 0, 1);
    // The stretched pieces also get an explicit UV rectangle, so a small patch of texels covers a
    // wide sprite. For example, m_Bar[2] spreads texels 388..395 x 257..258 across 522 x 2 pixels.
    auto stretched = [](CSpriteItem& s, int x, int y, int w, int h, int u, int v, int uR, int vB) {
        SetupMenuSprite(s, kBarTex, 512, 512, x, y, w, h, u, v, 1, 1);
        s.SetUVRect(u, v, uR, vB);
        s.CreateBuffer();
    };
    // The bar runs from x 59 to 581. Pieces 0 and 1 are the 2-pixel ends at x 59 and 579, pieces 2
    // and 3 are the top and bottom edges at y 399 and 431, and piece 4 is the 518 x 30 fill
    // between them.
    SetupMenuSprite(m_Bar[0], kBarTex, 512, 512, 59, 399, 2, 34, 388, 257, 1, 1);
    SetupMenuSprite(m_Bar[1], kBarTex, 512, 512, 579, 399, 2, 34, 388, 257, 1, 1);
    stretched(m_Bar[2], 59, 399, 522, 2, 388, 257, 395, 258);
    stretched(m_Bar[3], 59, 431, 522, 2, 388, 257, 395, 258);
    stretched(m_Bar[4], 61, 401, 518, 30, 391, 260, 392, 287);
    // The four buttons sit side by side from x 60 (42, 88, 42 and 88 pixels wide, ending at x
    // 320); only the third is stretched.
    SetupMenuSprite(m_Button[0], kBarTex, 512, 512, 60, 399, 42, 34, 257, 257, 1, 1);
    SetupMenuSprite(m_Button[1], kBarTex, 512, 512, 102, 399, 88, 34, 299, 257, 1, 1);
    stretched(m_Button[2], 190, 400, 42, 32, 257, 291, 299, 325);
    SetupMenuSprite(m_Button[3], kBarTex, 512, 512, 232, 399, 88, 34, 299, 291, 1, 1);
    return 1;
}

void CObjScn1001::TurnTo(int page) {
    PlayMenuSound(4);
    CGeomManEntry* book = Book();
    // A bad animation slot counts as not playing: the page position still moves.
    if (book != nullptr && m_iAnim >= 0 &&
        book->m_Geom.PlayAnimation(m_iAnim, BriefingPageTime(m_iPage), BriefingPageTime(page), kTurnFrames, 0) != 0)
        m_bTurning = 1;
    // This is updated only after PlayAnimation has read the old page as the turn's start time.
    m_iPage = page;
}

void CObjScn1001::AdvanceBook() {
    CGeomManEntry* book = Book();
    if (m_bTurning != 0) {
        // A turn whose book or slot is gone ends at once, so the page arrows are not blocked for
        // good.
        if (book == nullptr || m_iAnim < 0) {
            m_bTurning = 0;
        } else {
            book->m_Geom.UpdateAnimation(m_iAnim, 1);
            // The pose only reaches the drawn frames through their world matrices.
            book->m_Geom.UpdateMatrices();
            // Clearing this ends the turn that states 6 and 11 wait on.
            if (book->m_Geom.IsAnimationPlaying(m_iAnim) == 0) m_bTurning = 0;
        }
    }
    if (g_pGraphMan != nullptr) {
        // The same eye and target as DrawBook's view matrix, given to the engine's camera set on
        // every update.
        const CVec3 eye(0.13f, 0.35f, -0.025f), target(0.13f, 0.0f, -0.02f), up(0.0f, 1.0f, 0.0f);
        g_pGraphMan->m_CameraSet.SetView(0, &eye, &target, &up);
    }
}

void CObjScn1001::StartFlight() {
    CFlightStat& fs = g_GameEnv.FlightStat;
    const int L = fs.iLessonNo;
    // The plane type is read from the lesson table only for lessons 0..25; any other number flies
    // plane type 0.
    const int planeType = (L >= 0 && L <= 25) ? g_GameStat.LessonTable[L].iPlaneType : 0;
    fs.iReturnScene = 0;
    fs.iPlaneType = planeType;
    fs.iPlayMode = g_GameEnv.iStartMode;
    StartFlightThroughLoading(*this, g_GameEnv.iStartMode, 0);
}

int CObjScn1001::UpdateProc() {
    switch (m_iState) {
    case 0:
        if (g_pSoundMan != nullptr) g_pSoundMan->PlayMusic("Media\\DATA\\005_BGM.sa");
        m_iCount = 0;
        m_iState = 1;
        break;
    case 1:
        // A finished fade goes straight to state 4.
        if (FadeIn()) m_iState = 4;
        break;
    case 4:
        // m_iCount was zeroed in state 0 and is incremented before the test, so state 4 lasts 121
        // updates before page 1 turns.
        if (++m_iCount > 120) m_iState = 5;
        break;
    case 5:
        TurnTo(1);
        m_iState = 6;
        break;
    case 6:
        // This waits for the first turn's animation to end; it moves on at once when no animation
        // started.
        if (m_bTurning == 0) m_iState = 10;
        break;
    case 10:
        if (g_pSoundMan != nullptr)
            g_pSoundMan->PlayVoice(BriefingIntroduction(m_iLesson, g_GameEnv.FlightStat.iInstructor).c_str());
        // From now on Render draws the bar and the buttons.
        m_bVoiceStarted = 1;
        m_iState = 11;
        break;
    case 11:
        // Commands are indexed from 1 up to GetCount, and an entry that Get rejects is skipped.
        for (int i = 1; m_pCommandList != nullptr && i <= m_pCommandList->GetCount(); ++i) {
            int code = 0, value = 0;
            if (!m_pCommandList->Get(i, &code, &value)) continue;
            if (code == MENU_DECIDE_PAD || code == MENU_DECIDE) {
                // A decide given while the Y or P key is pressed also sets the pad index to 0.
                if (g_pInputMan != nullptr && (g_pInputMan->m_byKeyState[di::DIK_Y] == KEY_PRESSED ||
                                               g_pInputMan->m_byKeyState[di::DIK_P] == KEY_PRESSED))
                    g_GameEnv.iPadIndex = 0;
                PlayMenuSound(CUE_DECIDE);
                m_iState = 90;
                // Leaves the loop, so any later commands of this update are ignored.
                break;
            }
            // Pages turn only within 0..5 and never during a turn. Because TurnTo may set
            // m_bTurning, a second arrow in the same update is dropped once a turn has started.
            if ((code == MENU_LEFT || code == MENU_LEFT_PAD) && m_bTurning == 0 && m_iPage > 0) TurnTo(m_iPage - 1);
            else if ((code == MENU_RIGHT || code == MENU_RIGHT_PAD) && m_bTurning == 0 && m_iPage < 5)
                TurnTo(m_iPage + 1);
        }
        break;
    case 90:
        if (FadeOut()) m_iState = 92;
        break;
    case 92:
        if (g_pSoundMan != nullptr) g_pSoundMan->StopVoice();
        m_iState = 99;
        break;
    case 99:
        // The voice is stopped again here after state 92, just before the flight starts.
        if (g_pSoundMan != nullptr) g_pSoundMan->StopVoice();
        StartFlight();
        // Returns before AdvanceBook, so the book is not stepped on the update that leaves the
        // scene.
        return 1;
    default: break;
    }
    AdvanceBook();
    return 1;
}

// Draws the book with its own projection and view, fixed-function lighting and one directional
// light. Each surface is drawn with its frame's world matrix and its texture.
void CObjScn1001::DrawBook() {
    CGeomManEntry* book = Book();
    gfx::Device* dev = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    if (book == nullptr || dev == nullptr || book->m_pSurfaces == nullptr) return;
    gfx::Matrix proj, view;
    // A 45-degree field of view at 4:3, with the near plane at 0.1 and the far plane at 2.0, to
    // fit the small book seen from close by.
    dx::MatrixPerspectiveFovLH(&proj, std::numbers::pi_v<float> / 4.0f, 4.0f / 3.0f, 0.1f, 2.0f);
    const dx::Vector3 eye{0.13f, 0.35f, -0.025f}, at{0.13f, 0.0f, -0.02f}, up{0.0f, 1.0f, 0.0f};
    dx::MatrixLookAtLH(&view, &eye, &at, &up);
    dev->SetTransform(gfx::TS_PROJECTION, &proj);
    dev->SetTransform(gfx::TS_VIEW, &view);
    dev->SetVertexShader(gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1);
    dev->SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CCW);
    dev->SetRenderState(gfx::RS_ZENABLE, 1);
    dev->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    dev->SetRenderState(gfx::RS_LIGHTING, 1);
    dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    dev->SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
    dev->SetTextureStageState(0, gfx::TSS_MINFILTER, gfx::TEXF_LINEAR);
    dev->SetTextureStageState(0, gfx::TSS_MIPFILTER, gfx::TEXF_LINEAR);
    gfx::Light light;
    light.Type = gfx::LIGHT_DIRECTIONAL;
    light.Direction = dx::Vector3{0.0f, -1.0f, 0.0f};
    light.Diffuse = Colour(0.9f, 0.9f, 1.0f, 1.0f);
    light.Ambient = Colour(0.99f, 0.99f, 0.99f, 1.0f);
    dev->SetLight(0, &light);
    dev->LightEnable(0, 1);
    gfx::Material mat;
    mat.Diffuse = Colour(1, 1, 1, 1);
    mat.Ambient = Colour(0.1f, 0.1f, 0.1f, 1);
    mat.Emissive = Colour(0.1f, 0.1f, 0.1f, 1);
    dev->SetMaterial(&mat);
    CTexMan* tm = GetTexMan();
    for (int i = 0; i < book->m_iSurfaceCount; ++i) {
        const CBsoSurface* s = book->m_Geom.GetSurface(i);
        CgmVB* vb = book->m_pSurfaces[i].pVB;
        // A surface without a description or a vertex buffer is skipped; a missing world matrix
        // becomes the identity, and a missing texture draws untextured.
        if (s == nullptr || vb == nullptr) continue;
        const dx::Matrix* world = book->m_Geom.GetWorldMatrix(s->iFrame);
        gfx::Matrix w;
        if (world != nullptr) w = *world;
        else dx::MatrixIdentity(&w);
        dev->SetTransform(gfx::TS_WORLD, &w);
        const char* texName = s->iTexture >= 0 ? book->m_Geom.GetTextureName(s->iTexture) : nullptr;
        CTexture* tex = texName != nullptr && tm != nullptr ? tm->GetTexture(texName) : nullptr;
        dev->SetTexture(0, tex != nullptr ? tex->m_pTexture : nullptr);
        // Each surface's buffer is drawn from vertex 0.
        vb->m_iStartVertex = 0;
        vb->Render(0);
    }
    // The texture, the light and lighting are turned off again, so the sprites drawn after the
    // book are not lit.
    dev->SetTexture(0, nullptr);
    dev->LightEnable(0, 0);
    dev->SetRenderState(gfx::RS_LIGHTING, 0);
}

int CObjScn1001::Render() {
    // The wallpaper goes first, then the book over it, and then the bar over the book.
    m_Wallpaper.Render();
    DrawBook();
    if (m_bVoiceStarted != 0) {
        for (CSpriteItem& s : m_Bar) s.Render();
        for (CSpriteItem& s : m_Button) s.Render();
    }
    return CObjScene::Render();
}
