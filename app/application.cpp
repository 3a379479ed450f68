#include "app/application.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/graph/graph_man.h"
#include "engine/input/key_bind.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "engine/tex/tex_man.h"
#include "engine/util/data_list.h"
#include "engine/util/debug.h"
#include "platform/audio/audiolib.h"
#include "platform/d3dx/dxmath.h"
#include "platform/sys/clock.h"
#include "platform/sys/exit_signals.h"
#include "platform/sys/files.h"
#include "platform/sys/instance.h"
#include "platform/sys/message_box.h"
#include "engine/effect/effect_man.h"
#include "flightscene/flight_start.h"
#include "flightscene/scene_flight2.h"
#include "lessons/lesson_install.h"
#include "career/career_objects.h"
#include "menus/menu_objects.h"
#include "state/game_env.h"
#include "platform/sys/math_constants.h"
#include "state/game_stat.h"

namespace {

// The largest client width the command line may ask for.
constexpr long kMaxWidth = 7680;

// Reads a decimal number the way "%d" does (leading white space skipped); false when there
// is none. Values beyond the int range are clamped instead of overflowing.
bool ReadNumber(const char* p, const char* end, long* out) {
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool neg = false;
    if (p < end && (*p == '+' || *p == '-')) {
        neg = *p == '-';
        ++p;
    }
    if (p >= end || !std::isdigit(static_cast<unsigned char>(*p))) return false;
    long v = 0;
    while (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
        if (v < LONG_MAX / 10) v = v * 10 + (*p - '0');
        ++p;
    }
    *out = neg ? -v : v;
    return true;
}

// The word after a switch (white space before it skipped), as given, for a log line.
std::string WordAt(const char* p, const char* end) {
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    std::string word;
    while (p < end && word.size() < 24 && *p != '/' && !std::isspace(static_cast<unsigned char>(*p))) word += *p++;
    return word;
}

bool MatchKeyword(const char* p, const char* end, const char* keyword) {
    size_t n = std::strlen(keyword);
    if (static_cast<size_t>(end - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(p[i])) != keyword[i]) return false;
    return true;
}

}  // namespace

CXBoxSample::CXBoxSample() {
    g_GameEnv.SetDefaults();
    SetDefaultKeyBinds(g_GameEnv.KeyBind);
    g_szExeDir = plat::ProgramDir();
    g_szDataDir = g_szExeDir + "Media\\DATA\\";
    g_szSaveDir = g_szExeDir + "Media\\SAVE\\";
    DebugPrintf("*** CXBoxSample::Initialize() : Current Path = %s. \n", g_szExeDir.c_str());
    m_iLayerCount = 6;
    const int sizes[6] = {6, 64, 64, 64, 64, 6};
    for (int i = 0; i < 6; ++i) m_iLayerSize[i] = sizes[i];
    m_bFullScreen = 1;
    m_pszTitle = "PILOT TORVANE";
}

void CXBoxSample::ScanCommandLine() {
    const char* p = g_szCmdLine;
    const char* end = g_szCmdLine + std::strlen(g_szCmdLine);
    while (p < end) {
        if (*p != '/') {
            ++p;
            continue;
        }
        ++p;
        if (p >= end) break;
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (c == 'F' && MatchKeyword(p, end, "FULLSCREEN")) {
            p += 10;
            long v = 0;
            if (!ReadNumber(p, end, &v)) v = 0;
            m_bFullScreen = v != 0 ? 1 : 0;
        } else if (c == 'W' && MatchKeyword(p, end, "WIDTH")) {
            p += 5;
            long v = 0;
            if (ReadNumber(p, end, &v) && v > 0 && v <= kMaxWidth) {
                m_iWidth = static_cast<int>(v);
                m_iHeight = static_cast<int>(v * 3 / 4);
            } else {
                // The window keeps its size; the log says why the switch did nothing.
                const std::string given = WordAt(p, end);
                DebugPrintf("*** CXBoxSample::Create() : /WIDTH \"%s\" is not a width from 1 to %ld; the window stays %d x %d. \n",
                            given.c_str(), kMaxWidth, m_iWidth, m_iHeight);
            }
        }
    }
}

int CXBoxSample::Create() {
    m_iWidth = 640;
    m_iHeight = 480;
    ScanCommandLine();
    return CGameCore::Create();
}

int CXBoxSample::Initialize() {
    if (g_pGraphMan != nullptr && g_pGraphMan->m_pTexMan != nullptr)
        g_pGraphMan->m_pTexMan->m_szDir = g_szDataDir;
    gfx::Device* dev = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    if (dev != nullptr) {
        dx::Matrix view, proj;
        dx::MatrixTranslation(&view, 0.0f, 0.0f, -3.1f);
        dev->SetTransform(gfx::TS_VIEW, &view);
        dx::MatrixPerspectiveFovLH(&proj, plat::kPiF / 4.0f, 4.0f / 3.0f, 10.0f, 200000.0f);
        dev->SetTransform(gfx::TS_PROJECTION, &proj);
    }
    CObj* fade = CreateObject(OBJID_FADE, nullptr);
    if (g_pObjMan->AddObjectReq(fade, 0, nullptr, 1) < 0) delete fade;
    CObj* root = new CObjMain(nullptr);
    if (g_pObjMan->AddObjectReq(root, 0, nullptr, 1) < 0) delete root;
    return 0;
}

void ConnectGameModules() {
    RegisterMenuObjects();
    RegisterCareerObjects();
    RegisterFlightSceneObjects();
    RegisterBackgroundFlight();
    InstallLessons();
    SetEffectsOptionSource([] { return g_GameStat.bEffects; });
}

namespace {

// How to make the data again; a no-break space keeps a command whole on its line.
const plat::BoxText kRemakeData = {
    "ゲームをもう一度ビルドしてください：ゲームのソースのフォルダで ./run.sh を実行します"
    "（ビルドのフォルダで cmake\u00A0--build を実行してもかまいません）。",
    "Build the game again to make it: ./run.sh in the game's source folder (or cmake\u00A0--build with its build "
    "folder).",
};
// The problems a damaged data folder's message names; the rest are counted.
constexpr size_t kDataProblemsShown = 5;

}  // namespace

plat::BoxText MissingGameDataText() {
    const char* missing = nullptr;
    if (!plat::DirectoryExists("Media")) missing = "Media";
    else if (!plat::DirectoryExists("Media\\DATA")) missing = "Media/DATA";
    if (missing == nullptr) return {};
    const std::string folder = plat::ProgramDir() + missing;
    return {"ゲームのデータのフォルダ（" + folder +
                "）が見つからないか、フォルダではありません。このフォルダがないと、ゲームを始められません。\n" +
                kRemakeData.japanese,
            "The folder " + folder +
                " is missing (or is not a folder): it holds the game's data, and the game cannot run without it.\n" +
                kRemakeData.english};
}

plat::BoxText DamagedGameDataText() {
    const data_list::Problems problems = data_list::Check("Media\\DATA\\", kDataProblemsShown);
    if (problems.empty()) return {};
    const std::string folder = plat::ProgramDir() + "Media/DATA";
    plat::BoxText text{"ゲームのデータ（" + folder + "）がそろっていないため、ゲームを始められません：",
                       "The game's data in " + folder + " is not whole, and the game cannot run without it:"};
    for (const data_list::Problem& p : problems.first) {
        text.japanese += "\n  " + data_list::Japanese(p);
        text.english += "\n  " + data_list::English(p) + ";";
    }
    if (problems.count > problems.first.size()) {
        const std::string more = std::to_string(problems.count - problems.first.size());
        text.japanese += "\n  ほか " + more + " 件";
        text.english += "\n  and " + more + " more;";
    }
    text.english.back() = '.';
    text.japanese += "\n" + kRemakeData.japanese;
    text.english += "\n" + kRemakeData.english;
    return text;
}

plat::BoxText TakeTheGameLocks() {
    if (!CheckSingleInstance("PILOT TORVANE"))
        return {"このゲームはすでに起動しています。\n"
                "同時に起動できるのはひとつだけです。起動中のゲームを閉じてから、もう一度始めてください。",
                "Another copy of the game is already running.\n"
                "Only one can run at a time: close it, then start the game again."};
    std::string saves = plat::ResolvePath(kSaveFolder);
    while (saves.size() > 1 && saves.back() == '/') saves.pop_back();
    std::string lockFile;
    switch (plat::LockSaveFolder(saves, &lockFile)) {
        case plat::FolderLock::Taken: return {};
        case plat::FolderLock::HeldElsewhere:
            return {"このセーブフォルダは、別のゲームが使っています：\n" + saves +
                        "\nひとつのセーブフォルダを使えるのは、一度にひとつのゲームだけです。"
                        "そのゲームを閉じてから、もう一度始めてください。",
                    "Another copy of the game is already running on the save folder\n" + saves +
                        "\nOnly one copy at a time can use a save folder: close it, then start the game again."};
        case plat::FolderLock::NoPlace:
            // A folder that cannot hold the lock file cannot take a save either.
            DebugPrintf("*** GameMain() : no lock file can be made in the save folder (%s); the game runs without it. \n",
                        lockFile.c_str());
            return {};
    }
    return {};
}

int GameMain(int argc, const char* const* argv) {
    // Before anything is written (the log may go to a file): a write past the system's
    // file-size limit fails and is told, where the signal would end the game without a word.
    plat::IgnoreFileSizeLimitSignal();
    std::string cmd;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) cmd += ' ';
        cmd += argv[i];
    }
    if (plat::ProgramDir().empty()) {
        plat::ShowStopBox("PILOT TORVANE", {"プログラムのあるフォルダが見つかりません。", "The program's own folder could not be found."},
                          plat::BoxIcon::Error);
        return 1;
    }
    // Without its data the game could only show an empty window: it says what is missing and
    // how to make it, and stops before it opens anything.
    const plat::BoxText missing = MissingGameDataText();
    if (!missing.empty()) {
        plat::ShowStopBox("PILOT TORVANE", missing, plat::BoxIcon::Error);
        return 1;
    }
    // Data made only in part (a generation cut short, a partial copy, a failing disk) would
    // run on with blank textures and holes in the ground: it is measured against its list
    // before anything opens.
    const plat::BoxText damaged = DamagedGameDataText();
    if (!damaged.empty()) {
        plat::ShowStopBox("PILOT TORVANE", damaged, plat::BoxIcon::Error);
        return 1;
    }
    // The save folder is the game's own to make.
    if (!plat::DirectoryExists(kSaveFolder)) {
        DebugPrintf("*** GameMain() : the save folder is missing; made afresh: %s. \n",
                    plat::MakeDirectories(kSaveFolder) ? "done" : "FAILED");
    }
    // Only one game at a time, and one on a save folder: a second one says so and leaves
    // before it opens or tidies anything. It has not run, so it does not end as a success.
    const plat::BoxText another = TakeTheGameLocks();
    if (!another.empty()) {
        plat::ShowStopBox("PILOT TORVANE", another, plat::BoxIcon::Warning);
        return 1;
    }
    // A save killed part-way (a crash, a power cut) leaves its temporary file behind; this is
    // the one game on the folder, and a save still being written elsewhere is locked.
    plat::RemoveLeftoverTempFiles(kSaveFolder);

    ConnectGameModules();
    plat::InstallExitSignals();
    {
        CXBoxSample app;
        std::snprintf(g_szCmdLine, sizeof g_szCmdLine, "%s", cmd.c_str());
        if (app.Create() >= 0) app.Run();
        app.m_GameThread.Terminate();
        while (app.m_GameThread.IsRunning()) plat::GetClock().Sleep(1);
    }
    // Everything of the game is gone: the platform's own resources go back last.
    plat::RemoveExitSignals();
    plat::audio::Shutdown();
    plat::QuitWindowSystem();
    return 0;
}
