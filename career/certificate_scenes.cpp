/*
 * Builds the two certificate scenes on a shared CCertificateSheet. NewSprite cuts cells of the
 * "10-30.dds" atlas, Build lays out the wall, frame, ornaments, name, date digits and hidden
 * stamp, and each scene then adds up to ten content pictures. Each UpdateProc chains scene_steps
 * helpers in a fixed order; a helper returns true when it handled the current state, which ends
 * the update. PressStamp shows the stamp between the two spoken lines, and the sheet deletes every
 * sprite it made.
 */
#include "career/certificate_scenes.h"

#include <new>

#include "career/career_date.h"
#include "career/licence_widgets.h"
#include "career/scene_steps.h"
#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "state/game_env.h"
#include "state/game_stat.h"

namespace {

constexpr const char* kSheetAtlas = "10-30.dds";
constexpr const char* kWall = "wall01.dds";

// The allocation uses nothrow, so a failure gives null, which Draw and the sheet's destructor
// accept. With uR >= 0 an explicit rectangle with right and bottom texels replaces
// SetupMenuSprite's cut, which stretches the cell over w x h.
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

// Mirrors a sprite's picture left to right and/or top to bottom.
void Mirror(CSpriteItem* s, bool horizontal, bool vertical) {
    if (s == nullptr) return;
    // Swapping the U (or V) ends reverses the texture across the sprite, and UpdateVertices puts
    // the change into its vertices.
    if (horizontal) std::swap(s->m_fU0, s->m_fU1);
    if (vertical) std::swap(s->m_fV0, s->m_fV1);
    s->UpdateVertices();
}

void Draw(CSpriteItem* s) {
    if (s != nullptr) s->Render();
}

CNumberDisplay* NewDigits(int digits, int x, int y, int value) {
    CNumberDisplay* d = new (std::nothrow) CNumberDisplay(digits);
    if (d == nullptr) return nullptr;
    d->SetPos(x, y);
    d->SetValue(value);
    return d;
}

void StopMusic() {
    if (g_pSoundMan != nullptr) g_pSoundMan->StopMusic();
}

// States at and at + 1: the stamp is pressed with its sound, then 120 steps pass before the
// scene goes on to next.
bool PressStamp(CObjScene& scene, CCertificateSheet& sheet, int at, int next) {
    // True for both of its states, so the chain stops there; false for any other state, so the
    // next helper may take it.
    if (scene.m_iState == at) {
        sheet.ShowStamp();
        CObjScene::PlayMenuSound(3);
        scene.m_iCount = 0;
        scene.m_iState = at + 1;
        return true;
    }
    if (scene.m_iState == at + 1) {
        // m_iCount, zeroed when the stamp was pressed, is what Held counts toward 120.
        if (scene_steps::Held(scene.m_iCount, 120)) scene.m_iState = next;
        return true;
    }
    return false;
}

}  // namespace

// ---- the sheet ----

CCertificateSheet::~CCertificateSheet() {
    delete m_pVeil;
    delete m_pWall;
    // The comma deletes each slot and then nulls it; the content slots past m_iContent are already
    // null.
    for (CSpriteItem*& s : m_pFrame) delete s, s = nullptr;
    for (CSpriteItem*& s : m_pOrnament) delete s, s = nullptr;
    for (CSpriteItem*& s : m_pContent) delete s, s = nullptr;
    delete m_pName;
    delete m_pYear;
    delete m_pMonth;
    delete m_pDay;
    delete m_pStamp;
    m_pVeil = m_pWall = m_pStamp = nullptr;
    m_pName = nullptr;
    m_pYear = m_pMonth = m_pDay = nullptr;
}

void CCertificateSheet::Build() {
    m_pVeil = NewSprite(nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1);
    // Black at alpha 127 of 255, about half see-through.
    if (m_pVeil != nullptr) m_pVeil->SetColor(0, 0, 0, 127);
    m_pWall = NewSprite(kWall, 128, 128, 0, 0, 640, 480, 0, 0, 0);

    const char* t = kSheetAtlas;
    // The frame is made of top and bottom rules (514 x 2 at y 63 and 415), left and right rules (2
    // x 354 at x 63 and 575), and a 510 x 350 fill inside them.
    m_pFrame[0] = NewSprite(t, 512, 512, 63, 63, 514, 2, 492, 1, 0, 493, 2);
    m_pFrame[1] = NewSprite(t, 512, 512, 63, 415, 514, 2, 492, 1, 0, 493, 2);
    m_pFrame[2] = NewSprite(t, 512, 512, 63, 63, 2, 354, 492, 1, 0, 493, 2);
    m_pFrame[3] = NewSprite(t, 512, 512, 575, 63, 2, 354, 492, 1, 0, 493, 2);
    m_pFrame[4] = NewSprite(t, 512, 512, 65, 65, 510, 350, 495, 4, 0, 498, 7);

    const int cornerX[4] = {67, 67, 522, 522};
    const int cornerY[4] = {67, 341, 67, 341};
    // The same corner cell is used four times and mirrored per corner: 0 is top-left as cut, 1
    // bottom-left is flipped vertically, 2 top-right is flipped horizontally, and 3 bottom-right
    // is flipped both ways.
    for (int i = 0; i < 4; ++i) {
        m_pOrnament[i] = NewSprite(t, 512, 512, cornerX[i], cornerY[i], 52, 73, 421, 87, 1, 471, 158);
        Mirror(m_pOrnament[i], i >= 2, i % 2 == 1);
    }
    // The top and bottom bands share one cell and the bottom one is flipped; the left and right
    // bands at 624 work the same way, with the right one flipped.
    m_pOrnament[4] = NewSprite(t, 512, 512, 118, 67, 405, 8, 472, 87, 1, 481, 93);
    m_pOrnament[5] = NewSprite(t, 512, 512, 118, 406, 405, 8, 472, 87, 1, 481, 93);
    Mirror(m_pOrnament[5], false, true);
    m_pOrnament[6] = NewSprite(t, 512, 512, 67, 139, 7, 203, 421, 159, 1, 426, 167);
    m_pOrnament[7] = NewSprite(t, 512, 512, 567, 139, 7, 203, 421, 159, 1, 426, 167);
    Mirror(m_pOrnament[7], true, false);

    m_pName = new (std::nothrow) CPilotNameLabel;
    if (m_pName != nullptr) {
        m_pName->SetColor(1, 1, 1, 255);
        m_pName->SetPos(146, 158);
    }
    SYSTEMTIME today = {};
    // The date comes from CareerLocalDate, so a test's pinned date reaches the digits: four for
    // the year and two each for the month and the day.
    CareerLocalDate(&today);
    m_pYear = NewDigits(4, 226, 327, today.wYear);
    m_pMonth = NewDigits(2, 296, 327, today.wMonth);
    m_pDay = NewDigits(2, 345, 327, today.wDay);
    m_pStamp = NewSprite(t, 512, 512, 441, 321, 76, 76, 435, 161, 1);
    // The stamp is hidden until ShowStamp.
    if (m_pStamp != nullptr) m_pStamp->SetVisible(0);
}

void CCertificateSheet::AddContent(int x, int y, int w, int h, int u, int v, int uR, int vB) {
    // Pictures past the tenth are dropped without notice. A NewSprite that fails still uses its
    // slot and leaves it null.
    if (m_iContent >= 10) return;
    m_pContent[m_iContent++] = NewSprite(kSheetAtlas, 512, 512, x, y, w, h, u, v, 1, uR, vB);
}

void CCertificateSheet::Render() {
    // The stamp is drawn last, on top of everything else.
    Draw(m_pWall);
    for (CSpriteItem* s : m_pFrame) Draw(s);
    for (CSpriteItem* s : m_pOrnament) Draw(s);
    for (CSpriteItem* s : m_pContent) Draw(s);
    if (m_pName != nullptr) m_pName->Render();
    for (CNumberDisplay* d : {m_pYear, m_pMonth, m_pDay})
        if (d != nullptr) d->Render();
    Draw(m_pStamp);
}

namespace {

// What both certificates begin with: their textures, the sheet, and the rule under the title.
void OpenSheet(CCertificateSheet& sheet) {
    // Four textures are loaded here, but only the atlas is unloaded by the two scenes'
    // destructors.
    for (const char* t : {kWall, kSheetAtlas, "word.dds", "09-00.dds"}) LoadMenuTexture(t);
    sheet.Build();
    sheet.AddContent(75, 188, 490, 2, 492, 1, 493, 2);
}

// What both end with: the year, month and day marks after the date's digits, and the words
// below the date.
void AddDateLine(CCertificateSheet& sheet) {
    // No right or bottom texel is given, so these are fixed-size cuts.
    sheet.AddContent(272, 328, 19, 19, 141, 145);
    sheet.AddContent(320, 329, 16, 18, 161, 145);
    sheet.AddContent(370, 329, 14, 18, 178, 145);
    sheet.AddContent(229, 361, 255, 20, 237, 43);
}

}  // namespace

// ---- the licence ----

CObjScn1030::CObjScn1030(void*) {}

CObjScn1030::~CObjScn1030() {
    DebugPrintf("*** CObjScn1030::~CObjScn1030() : Started. \n");
    UnloadMenuTexture(kSheetAtlas);
    DebugPrintf("*** CObjScn1030::~CObjScn1030() : Completed. \n");
}

int CObjScn1030::Create() {
    DebugPrintf("*** CObjScn1030::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_LICENCE;
    // Lesson 10's licence uses different cells for its title (v 109 against 138) and its first
    // line (v 1 against 22).
    const bool first = g_GameEnv.FlightStat.iLessonNo == 10;
    OpenSheet(m_Sheet);
    m_Sheet.AddContent(173, 97, 139, 28, 1, first ? 109 : 138);
    m_Sheet.AddContent(325, 97, 138, 27, 281, 109);
    m_Sheet.AddContent(534, 160, 24, 23, 466, 1);
    m_Sheet.AddContent(87, 224, 464, 20, 1, first ? 1 : 22);
    m_Sheet.AddContent(86, 254, 235, 20, 1, 43);
    AddDateLine(m_Sheet);
    DebugPrintf("*** CObjScn1030::Create() : Completed. \n");
    return 1;
}

int CObjScn1030::UpdateProc() {
    using namespace scene_steps;
    // The ratings' certificate (lesson 15) has its own two lines.
    const bool rating = g_GameStat.iLastPassedLesson >= 15;
    // The states follow the arguments. Opening ends at 10 after stopping the music. Line one plays
    // at 10 with a wait of 60 and leads to 13. The stamp takes 13 and 14 and leads to 15. Line two
    // plays at 15 with a wait of 240 and leads to 18. Leaving goes to the main menu.
    if (Opening(*this, 10, StopMusic) ||
        SpokenLine(*this, 10, rating ? "Media\\DATA\\M_TEST_END_3.wav" : "Media\\DATA\\M_TEST_END_1.wav", m_iCount, 60,
                   13) ||
        PressStamp(*this, m_Sheet, 13, 15) ||
        SpokenLine(*this, 15, rating ? "Media\\DATA\\M_TEST_END_4.wav" : "Media\\DATA\\M_TEST_END_2.wav", m_iCount, 240,
                   18) ||
        Leaving(*this, SCENE_MAIN_MENU))
        return 1;
    // No helper claims state 18, so it is turned here into 90, the state Leaving is handed in the
    // other scenes.
    if (m_iState == 18) m_iState = 90;
    return 1;
}

int CObjScn1030::Render() {
    m_Sheet.Render();
    return CObjScene::Render();
}

// ---- the ending certificate ----

CObjScn1201::CObjScn1201(void*) {}

CObjScn1201::~CObjScn1201() {
    DebugPrintf("*** CObjScn1201::~CObjScn1201() : Started. \n");
    UnloadMenuTexture(kSheetAtlas);
}

int CObjScn1201::Create() {
    DebugPrintf("*** CObjScn1201::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_ENDING;
    OpenSheet(m_Sheet);
    m_Sheet.AddContent(249, 95, 139, 35, 141, 109);
    m_Sheet.AddContent(534, 160, 24, 23, 466, 1);
    m_Sheet.AddContent(83, 223, 470, 21, 1, 64);
    m_Sheet.AddContent(86, 256, 381, 22, 1, 86);
    AddDateLine(m_Sheet);
    DebugPrintf("*** CObjScn1201::Create() : Completed. \n");
    return 1;
}

int CObjScn1201::UpdateProc() {
    using namespace scene_steps;
    // Here the stamp leads straight to 20, and line two waits 120 before going to 90.
    if (Opening(*this, 10, StopMusic) || SpokenLine(*this, 10, "Media\\DATA\\END_1.wav", m_iCount, 120, 13) ||
        PressStamp(*this, m_Sheet, 13, 20) || SpokenLine(*this, 20, "Media\\DATA\\END_2.wav", m_iCount, 120, 90))
        return 1;
    // Outside the chain Leaving's result is not needed, since the update returns 1 either way.
    Leaving(*this, SCENE_CLOSING);
    return 1;
}

int CObjScn1201::Render() {
    m_Sheet.Render();
    return CObjScene::Render();
}
