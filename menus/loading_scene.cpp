/*
 * Shows the loading screen between scenes while a background loader reads files. The scene kind
 * and g_GameEnv.FlightStat choose a first list (aircraft, sky and clouds) and a second list
 * (scenery models or menu textures), which are started one after the other on g_pLoadThread.
 * UpdateProc steps through the fade-in, a wait on any earlier loader, the two lists, the fade-out
 * and the change of scene. Meanwhile UpdateProgress turns g_iLoadedCount over the total of both
 * lists into lit ring segments, and TurnIcon spins an icon whose angle is kept between visits. A
 * flight is entered through HandOverToFlight, which passes it a copy of the held start record.
 */
#include "menus/loading_scene.h"

#include <algorithm>
#include <new>

#include "engine/loader/load_thread.h"
#include "engine/obj/fade.h"
#include "engine/obj/obj_man.h"
#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "flightscene/flight_start.h"
#include "flightscene/scene_flight.h"
#include "lessons/lesson_conditions.h"
#include "state/game_env.h"

// This is the one running loader, shared with other scenes. A new one is started only after
// LoaderFinished has deleted the last, and a null pointer counts as finished.
CLoadThread* g_pLoadThread = nullptr;

namespace {

// A loader no scene reaped (the game closed during the boot screen, before the logo screen
// waited for it) goes with the program; by then the shutdown has waited for its list.
struct LoaderReaper {
    ~LoaderReaper() {
        delete g_pLoadThread;
        g_pLoadThread = nullptr;
    }
} s_LoaderReaper;

constexpr const char* kBack = "back0004.dds";
constexpr const char* kAtlas = "00-01.dds";
// The icon turns one fortieth of kFullTurn on each turning frame, a full turn in 40 frames.
constexpr float kTurn = 0.15707964f;
constexpr float kFullTurn = 6.2831855f;

constexpr int kAircraftKinds = 15;
// Indexed by aircraft kind. The second entry is the night texture, loaded only for time of day 3
// and absent for some kinds.
const LoadingAircraft kAircraft[kAircraftKinds] = {
    {"A36.BSO", nullptr},
    {"Seneca.BSO", nullptr},
    {"747.BSO", "T 747_n.dds"},
    {"C172.BSO", nullptr},
    {"YS-11.BSO", "T YS-11_n.dds"},
    {"B777.BSO", "T B777_n.dds"},
    {"A36_ex.BSO", nullptr},
    {"Seneca_ex.BSO", nullptr},
    {"747_ex.BSO", "T 747_EX_n.dds"},
    {"C172_ex.BSO", nullptr},
    {"YS-11_ex.BSO", "T YS-11_EX_n.dds"},
    {"B777_ex.BSO", "T B777_EX_n.dds"},
    {"YS-11_jdf.BSO", "T YS-11_jdf_n.dds"},
    {"YS-11_jm.BSO", "T YS-11_jm_n.dds"},
    {"747_jdf.BSO", "T 747_jdf_n.dds"},
};

const char* const kNightTextures[] = {"T isg_t1_n.dds",  "T isg_t2_n.dds", "T MIY_t1_n.dds", "T MIY_t2_n.dds",
                                      "T shi_hon_n.dds", "T shi_kanb_n.dds", "T TAR_tm_n.dds", "T light0.dds",
                                      "T light1.dds",     "T radiance.dds"};

// The 16 models every flight list ends with; the demo takes "000001" and the 14 after the first.
const char* const kLessonModels[] = {"G 362475.BSO", "G 372405.BSO", "G 372415.BSO", "G 372501.BSO",
                                     "G 372502.BSO", "G 372503.BSO", "G 372511.BSO", "G 372512.BSO",
                                     "G 372513.BSO", "G 372521.BSO", "G 372522.BSO", "G 372531.BSO",
                                     "G 372532.BSO", "G 372541.BSO", "G 372542.BSO", "G Kamome.BSO"};
const char* const kFreeFlightModels[] = {"G 362306.BSO", "G 362324.BSO", "G 362327.BSO", "G 362335.BSO",
                                         "G 362336.BSO", "G 362337.BSO", "G 362345.BSO", "G 362346.BSO",
                                         "G 362347.BSO", "G 362356.BSO", "G 362420.BSO", "G 362430.BSO",
                                         "G 362431.BSO", "G 362440.BSO", "G 362441.BSO", "G 362442.BSO",
                                         "G 362450.BSO", "G 362451.BSO", "G 362452.BSO", "G 362461.BSO",
                                         "G 362462.BSO", "G 362472.BSO"};
const char* const kMenuList[] = {"T wall01.dds",   "T 04-01.dds",    "T 04-02.dds",    "T 09-00.dds",   "T 09-01.dds",
                                 "T 09-04.dds",    "T 09-05.dds",    "T 09-07.dds",    "T map01.dds",   "T word.dds",
                                 "T licence0.dds", "T licence1.dds", "T 07-01.dds",    "T 14-01.dds",   "G 362306.BSO",
                                 "G 362324.BSO",   "G 362327.BSO",   "G 362335.BSO",   "G 362336.BSO",  "G 362337.BSO",
                                 "G 362345.BSO",   "G 362346.BSO",   "G 362347.BSO",   "G 362356.BSO",  "G 362420.BSO",
                                 "G 362430.BSO"};

// Cloud sheets come in sets covering two levels each. Level 7 gives set 3 (kumo_LV3_A, B and C),
// levels 8 to 11 also add rain, and levels 0, 1 and any level outside 2 to 11 add nothing.
void AddClouds(std::vector<std::string>& list, int level) {
    int set = 0;
    if (level >= 2 && level <= 11) set = level / 2;
    if (set == 0) return;
    for (const char* sheet : {"A", "B", "C"}) list.push_back("T kumo_LV" + std::to_string(set) + "_" + sheet + ".dds");
    if (set >= 4) list.push_back("T rain.dds");
}

// Keeps one angle per loading-scene kind in a static, so the icon resumes its turn on the next
// visit. An id below SCENE_LOADING_FLIGHT uses slot 0, and an id three or more above it uses slot
// 3.
float& AngleOf(int sceneId) {
    static float angles[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    return angles[std::clamp(sceneId - SCENE_LOADING_FLIGHT, 0, 3)];
}

CObjFade* FindFader() {
    // Returns null when there is no object manager, no object with the fade id, or that object is
    // not a CObjFade.
    return g_pObjMan != nullptr ? dynamic_cast<CObjFade*>(g_pObjMan->FindObject(OBJID_FADE)) : nullptr;
}

// Ring segments: screen position, size, texel origin.
struct SegmentCell {
    int x, y, w, h, u, v;
};
// One cell per ring segment, lit in table order; UpdateProgress shows the first n + 1.
constexpr SegmentCell kSegmentCells[CObjLoadingScene::kSegments] = {
    {320, 247, 60, 14, 29, 1},   {320, 248, 58, 24, 91, 1},   {320, 248, 55, 35, 151, 1},  {319, 248, 50, 44, 208, 1},
    {319, 248, 42, 49, 260, 1},  {319, 248, 34, 54, 304, 1},  {319, 248, 24, 58, 340, 1},  {319, 248, 13, 59, 366, 1},
    {307, 247, 14, 59, 381, 1},  {296, 247, 24, 58, 397, 1},  {285, 247, 36, 54, 423, 1},  {280, 246, 40, 50, 461, 1},
    {269, 246, 52, 42, 29, 62},  {266, 246, 55, 35, 83, 62},  {263, 246, 58, 25, 140, 62}, {262, 246, 59, 13, 200, 62},
    {261, 234, 59, 14, 261, 62}, {262, 223, 57, 24, 322, 62}, {265, 213, 53, 33, 381, 62}, {271, 205, 47, 41, 436, 62},
};

}  // namespace

// A kind outside the table reads row 0, the same aircraft Create falls back to.
const LoadingAircraft& LoadingAircraftRow(int kind) { return kAircraft[(kind >= 0 && kind < kAircraftKinds) ? kind : 0]; }

std::vector<std::string> LoadingFirstList(int sceneId, const CFlightStat& stat) {
    std::vector<std::string> list;
    const LoadingAircraft& plane = LoadingAircraftRow(stat.iPlaneType);
    const std::string model = std::string("G ") + plane.model;
    switch (sceneId) {
        case SCENE_LOADING_FLIGHT: {
            // A lesson flies in its own sky; a number without a lesson of its own flies lesson 15's.
            const bool lesson = stat.IsLesson() != 0;
            const int flown = FlownLessonNumber(stat.iLessonNo);
            const int timeOfDay = lesson ? GetLessonTimeOfDay(flown) : stat.iTimeOfDay;
            const int clouds = lesson ? GetLessonCloudLevel(flown) : stat.iCloudLevel;
            list.push_back(model);
            // Time of day 3 loads the aircraft's night texture, if it has one, and the whole night
            // set; any other time loads the lens and radiance textures.
            if (timeOfDay == 3) {
                if (plane.nightTexture != nullptr) list.push_back(plane.nightTexture);
                for (const char* t : kNightTextures) list.push_back(t);
            } else {
                list.push_back("T lens.dds");
                list.push_back("T radiance.dds");
            }
            AddClouds(list, clouds);
            break;
        }
        case SCENE_LOADING_DEMO:
            // The demo always uses the day textures with the stat's clouds.
            list = {model, "T lens.dds", "T radiance.dds"};
            AddClouds(list, stat.iCloudLevel);
            break;
        case SCENE_LOADING_PROLOGUE:
            // The prologue's sky is fixed at cloud set 1 with a back layer, whatever the stat
            // holds.
            list = {model, "T lens.dds", "T radiance.dds", "T kumo_back.dds", "T kumo_LV1_A.dds", "T kumo_LV1_B.dds",
                    "T kumo_LV1_C.dds"};
            break;
        // The menu loading screen has no first list, and Create and state 10 skip it as well.
        default:
            break;
    }
    return list;
}

std::vector<std::string> LoadingSecondList(int sceneId, const CFlightStat& stat) {
    std::vector<std::string> list;
    switch (sceneId) {
        case SCENE_LOADING_FLIGHT:
            list.push_back("G 000001.BSO");
            // A free flight also loads the 22 free-flight models before the lesson models, for 39
            // models in all; a lesson loads 17.
            if (stat.IsLesson() == 0)
                for (const char* m : kFreeFlightModels) list.push_back(m);
            for (const char* m : kLessonModels) list.push_back(m);
            break;
        case SCENE_LOADING_MENU:
            list.assign(std::begin(kMenuList), std::end(kMenuList));
            break;
        case SCENE_LOADING_DEMO:
            list.push_back("G 000001.BSO");
            // The demo takes lesson models 1 to 14, leaving out the first and the last.
            list.insert(list.end(), std::begin(kLessonModels) + 1, std::begin(kLessonModels) + 15);
            break;
        case SCENE_LOADING_PROLOGUE:
            list.push_back("G Kamome.BSO");
            break;
        default:
            break;
    }
    return list;
}

CObjLoadingScene::CObjLoadingScene(int sceneId, void* pParam) : m_iSceneId(sceneId), m_rfAngle(AngleOf(sceneId)) {
    // The shared counter is reset here so progress starts at zero.
    g_iLoadedCount = 0;
    SceneParam* param = static_cast<SceneParam*>(pParam);
    if (param != nullptr) {
        // The menu loading screen always goes to the main menu, so it takes nothing from the
        // parameter. The parameter itself is deleted here in every case.
        if (sceneId != SCENE_LOADING_MENU) {
            iNextID = param->iNextID;
            pNext = param->pNext;
        }
        delete param;
    }
}

CObjLoadingScene::~CObjLoadingScene() {
    // A flight record never handed over (the game closed while loading) is still this screen's.
    if (iNextID == OBJID_FLIGHT_SCENE) delete static_cast<CFlightStartRec*>(pNext);
    // The two textures loaded in Create are released with the screen.
    UnloadMenuTexture(kBack);
    UnloadMenuTexture(kAtlas);
}

int CObjLoadingScene::Create() {
    CObjScene::Create();
    g_CurrentSceneId = m_iSceneId;
    // The kind comes from saves and replay headers: one outside the table flies as kind 0, so
    // the lists, the banks and the flight all agree on the aircraft.
    int& kind = g_GameEnv.FlightStat.iPlaneType;
    if (m_iSceneId != SCENE_LOADING_MENU && (kind < 0 || kind >= kAircraftKinds)) {
        DebugPrintf("*** CObjLoadingScene::Create() : aircraft kind %d is out of range; kind 0 is used. \n", kind);
        kind = 0;
    }
    LoadMenuTexture(kBack);
    LoadMenuTexture(kAtlas);
    SetupMenuSprite(m_Background, kBack, 640, 640, 0, 0, 640, 480, 0, 0, 0, 1);
    SetupMenuSprite(m_Caption, kAtlas, 512, 512, 226, 96, 182, 25, 1, 408, 1, 1);
    for (int i = 0; i < kSegments; ++i) {
        const SegmentCell& c = kSegmentCells[i];
        SetupMenuSprite(m_Segment[i], kAtlas, 512, 512, c.x, c.y, c.w, c.h, c.u, c.v, 1, 0);
    }
    SetupMenuSprite(m_Number, kAtlas, 512, 512, 338, 223, 27, 16, 0, 0, 1, 1);
    SetupMenuSprite(m_LowerCaption, kAtlas, 512, 512, 227, 340, 184, 21, 160, 106, 1, 1);
    SetupMenuSprite(m_RingFrame, kAtlas, 512, 512, 256, 199, 129, 112, 29, 106, 1, 1);
    SetupMenuSprite(m_Icon, kAtlas, 512, 512, 104, 311, 67, 67, 165, 134, 1, 1);
    // The total starts with the second list only, and state 10 adds the first list's size when it
    // starts that list. A daytime free flight at cloud level 5 counts 39 here plus 6 later (model,
    // lens, radiance and three cloud sheets), 45 in all.
    m_iTotal = static_cast<int>(LoadingSecondList(m_iSceneId, g_GameEnv.FlightStat).size());
    return 1;
}

void CObjLoadingScene::StartLoader(const std::vector<std::string>& list) {
    std::vector<const char*> names;
    for (const std::string& s : list) names.push_back(s.c_str());
    // With nothrow, a failed allocation leaves the pointer null. LoaderFinished takes that as
    // finished, so the screen goes on without loading instead of waiting.
    g_pLoadThread = new (std::nothrow) CLoadThread(static_cast<int>(names.size()), names.data());
}

int CObjLoadingScene::LoaderFinished() {
    if (g_pLoadThread == nullptr) return 1;
    // A finished loader is deleted at once, so the next StartLoader never replaces a live one.
    if (g_pLoadThread->IsDone() == 0) return 0;
    delete g_pLoadThread;
    g_pLoadThread = nullptr;
    return 1;
}

int CObjLoadingScene::UpdateProc() {
    // The icon turns every frame except those spent waiting on a fade or changing scene.
    bool turn = true;
    switch (m_iState) {
        case 0:
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            turn = false;
            // Without a fade object the fade is skipped and loading starts at once, which also
            // skips the wait on an earlier loader.
            if (CObjFade* fade = FindFader()) {
                fade->StartFadeIn(g_GameEnv.iFadeSpeed);
                m_iState = 2;
            } else {
                m_iState = 10;
            }
            break;
        case 2: {
            turn = false;
            CObjFade* fade = FindFader();
            if (fade == nullptr || fade->m_iFadeState == CObjFade::kClear) m_iState = 3;
            break;
        }
        case 3:
            // A loader left running by an earlier screen is waited for before this screen starts
            // its own.
            if (LoaderFinished()) m_iState = 10;
            break;
        case 10:
            if (m_iSceneId != SCENE_LOADING_MENU) {
                const std::vector<std::string> first = LoadingFirstList(m_iSceneId, g_GameEnv.FlightStat);
                StartLoader(first);
                m_iTotal += static_cast<int>(first.size());
            }
            m_iState = 11;
            break;
        case 11:
            if (LoaderFinished()) m_iState = 12;
            break;
        case 12:
            StartLoader(LoadingSecondList(m_iSceneId, g_GameEnv.FlightStat));
            m_iState = 13;
            // Falls straight into state 13, so a list that finishes at once is seen in the same
            // frame.
            [[fallthrough]];
        case 13:
            if (LoaderFinished()) m_iState = 14;
            break;
        case 14:
            // The aircraft's sound banks and model are loaded by the flight start at the
            // hand-over (state 99), on this same thread.
            m_iState = 15;
            break;
        case 15:
            m_iState = 90;
            break;
        case 90:
            if (CObjFade* fade = FindFader()) {
                fade->StartFadeOut(g_GameEnv.iFadeSpeed);
                m_iState = 91;
            } else {
                turn = false;
                m_iState = 99;
            }
            break;
        case 91: {
            turn = false;
            CObjFade* fade = FindFader();
            if (fade == nullptr || fade->m_iFadeState == CObjFade::kDark) m_iState = 92;
            break;
        }
        case 92:
            if (g_pLoadThread != nullptr) {
                // No loader is carried into the next scene; normally LoaderFinished has already
                // deleted it by this state.
                delete g_pLoadThread;
                g_pLoadThread = nullptr;
            }
            m_iState = 99;
            break;
        case 99: {
            turn = false;
            if (m_iSceneId == SCENE_LOADING_MENU) {
                ChangeScene(SCENE_MAIN_MENU, nullptr);
            } else if (iNextID == OBJID_FLIGHT_SCENE) {
                HandOverToFlight();
            } else {
                // Only a flight carries a payload: any other scene is made without one.
                ChangeScene(iNextID, nullptr);
            }
            return 1;
        }
        default:
            break;
    }
    // Progress is shown only in the loading states 4 to 19, so the ring holds still during the
    // fades.
    if (m_iState >= 4 && m_iState <= 19) UpdateProgress();
    if (turn) TurnIcon();
    return 1;
}

void CObjLoadingScene::UpdateProgress() {
    int n = 0;
    // Scales the loaded count to twenty segments: 20 of 45 files gives 20 / 45 * 20 = 8.9, so n is
    // 8.
    if (m_iTotal > 0) n = static_cast<int>(static_cast<float>(g_iLoadedCount.load()) / static_cast<float>(m_iTotal) * 20.0f);
    // The clamp means at least one segment always shows, and a finished load of 45 of 45, which
    // gives 20, shows segment index 19 as the last.
    n = std::clamp(n, 0, 19);
    m_iShown = n;
    for (int i = 0; i < kSegments; ++i) m_Segment[i].SetVisible(i <= n ? 1 : 0);
    // The number image is chosen in rows of 16 texels, row n + 1; NumberRow reads it back.
    m_Number.SetUV(0, 16 * (n + 1));
}

void CObjLoadingScene::TurnIcon() {
    m_rfAngle += kTurn;
    // The angle wraps once it passes a full turn, so it stays within one turn.
    if (m_rfAngle > kFullTurn) m_rfAngle -= kFullTurn;
    m_Icon.SetRotation(104.0f, 311.0f, 33.5f, 33.5f, m_rfAngle);
}

void CObjLoadingScene::HandOverToFlight() {
    g_NextSceneId = OBJID_FLIGHT_SCENE;
    // The flight start takes the record it is given, whether the flight starts or not: it gets
    // a copy, and this screen keeps its own until the flight is registered, to try again with.
    auto* held = static_cast<CFlightStartRec*>(pNext);
    // StartFlight gets the copy; a null copy or a negative result counts as a refusal.
    CFlightStartRec* rec =
        held != nullptr ? new (std::nothrow) CFlightStartRec(*held) : new (std::nothrow) CFlightStartRec;
    const int prevSceneId = g_PrevSceneId;
    // The previous scene id is set before the start and restored if the start fails, so a refused
    // start leaves it unchanged.
    g_PrevSceneId = g_CurrentSceneId;
    if (rec == nullptr || StartFlight(rec) < 0) {
        g_PrevSceneId = prevSceneId;
        RefuseChange("started");
        return;
    }
    // Only after a successful start is the held record deleted and pNext cleared, so the
    // destructor will not delete it a second time.
    delete held;
    pNext = nullptr;
    m_iState = 0;
    if (g_pObjMan != nullptr) g_pObjMan->DeleteObjectReq(m_iObjSeq);
}

// Counts the visible segments; after UpdateProgress this is n + 1.
int CObjLoadingScene::ShownSegments() const {
    int n = 0;
    for (const CSpriteItem& s : m_Segment) n += s.m_bVisible != 0 ? 1 : 0;
    return n;
}

// Converts the number sprite's top texel coordinate back to a row: with n at 8 the top is at texel
// 144, which gives row 9.
int CObjLoadingScene::NumberRow() const { return static_cast<int>(m_Number.m_fV0 * m_Number.m_fTexH + 0.5f) / 16; }

int CObjLoadingScene::Render() {
    // Drawn back to front, with the icon last, over the ring frame.
    m_Background.Render();
    m_Caption.Render();
    for (CSpriteItem& s : m_Segment) s.Render();
    m_Number.Render();
    m_LowerCaption.Render();
    m_RingFrame.Render();
    m_Icon.Render();
    return CObjScene::Render();
}
