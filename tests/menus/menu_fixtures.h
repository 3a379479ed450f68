// Fixtures of the menu tests: a program folder of its own with the menu sound bank, a game
// run headless on the null sound backend, and a look at what the sound system was asked.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/obj/obj_man.h"
#include "engine/sound/sound_man.h"
#include "engine/loader/load_thread.h"
#include "menus/loading_scene.h"
#include "menus/scene.h"
#include "platform/audio/audiolib.h"
#include "platform/audio/null_audio.h"
#include "platform/audio/wave_bank.h"
#include "platform/input/dinput.h"
#include "platform/sys/files.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_steps.h"
#include "tests/support/loader_wait.h"

namespace menutest {

class ProgramDir {
public:
    ProgramDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-menus-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        plat::SetProgramDir(m_dir);
        plat::MakeDirectories("Media\\DATA\\");
        plat::MakeDirectories("Media\\SAVE\\");
    }
    ~ProgramDir() {
        plat::SetProgramDir("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::filesystem::path Data() const { return std::filesystem::path(m_dir) / "Media" / "DATA"; }

private:
    std::string m_dir;
};

// A bank with a short click on every cue 0..11 (the menu bank's cues).
inline void WriteBank(const std::filesystem::path& data, const char* name) {
    plat::audio::WaveBank bank;
    for (int cue = 0; cue < 12; ++cue) {
        plat::audio::WaveBankCue c;
        c.number = cue;
        c.samples.assign(220, static_cast<int16_t>(1000 + cue));
        bank.cues.push_back(c);
    }
    std::vector<uint8_t> bytes;
    plat::audio::BuildWaveBank(bank, bytes);
    std::ofstream(data / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using gamesteps::MainId;

// The null bank in a sound slot, or null.
inline plat::audio::NullBank* SlotBank(int slot) {
    return g_pSoundMan != nullptr ? dynamic_cast<plat::audio::NullBank*>(g_pSoundMan->m_pBank[slot]) : nullptr;
}

inline int CuePlays(int slot, int cue) {
    plat::audio::NullBank* bank = SlotBank(slot);
    plat::audio::NullCue* c = bank != nullptr ? bank->FindCue(cue) : nullptr;
    return c != nullptr ? c->m_iPlayCount : 0;
}

inline plat::audio::NullStream* Music() {
    return g_pSoundMan != nullptr ? dynamic_cast<plat::audio::NullStream*>(g_pSoundMan->m_pMusicPlayer) : nullptr;
}

// Steps the game until the main object has the id; the steps it took, or -1 after limit steps.
inline int StepUntilMain(GameHarness& game, int id, int limit) {
    for (int n = 1; n <= limit; ++n) {
        if (!game.Step()) return -1;
        if (MainId() == id) return n;
    }
    return -1;
}

// Waits (in real time) for the background loader the boot screen started.
inline void WaitForBootLoader() { gamesteps::LetTheLoaderFinish(std::chrono::seconds(30)); }

// Steps until the main object has the id, however long the loader on its own thread takes
// (up to 30 s); false when it never does.
inline bool StepUntilMainWaiting(GameHarness& game, int id) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!game.Step()) return false;
        if (MainId() == id) return true;
    }
    return false;
}

// Presses a key for one step and lets it go at the next, as a player taps it.
inline void Tap(GameHarness& game, int key) {
    gamesteps::Tap([&game] { game.Step(); }, key);
}

// The null sound backend, scripted keys, and the start of the program's state.
class MenuGame {
public:
    MenuGame() {
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        di::scripted::Reset();
        m_dir = std::make_unique<ProgramDir>();
        WriteBank(m_dir->Data(), "QOV_menu.wb");
    }
    ~MenuGame() {
        m_game.reset();
        m_dir.reset();
        di::scripted::Reset();
        plat::audio::Shutdown();
    }
    // before: runs after the game's modules registered their classes, before the start.
    GameHarness& Start(const std::function<void()>& before = {}) {
        m_game = std::make_unique<GameHarness>();
        if (before) before();
        m_game->Start();
        return *m_game;
    }
    std::filesystem::path Data() const { return m_dir->Data(); }

private:
    std::unique_ptr<ProgramDir> m_dir;
    std::unique_ptr<GameHarness> m_game;
};

}  // namespace menutest
