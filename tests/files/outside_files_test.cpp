// Every loader of outside files, handed a FIFO with no writer or a huge (sparse) file under the
// name it expects: each returns at once, reads nothing of the huge file, and says why.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/child_process.h"
#include "engine/input/controller_def.h"
#include "engine/model/geom_data.h"
#include "engine/util/file_reader.h"
#include "platform/audio/null_audio.h"
#include "platform/audio/sound_file.h"
#include "platform/d3dx/texture_file.h"
#include "platform/gfx/effect.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"

namespace {

class OutsideFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/torvane-files-XXXXXX";
        char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        m_dir = std::string(made) + "/";
        std::filesystem::create_directories(m_dir + "Media/DATA/EFFECT");
        plat::SetProgramDir(m_dir);
    }
    void TearDown() override {
        plat::SetProgramDir("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string m_dir;
};

struct Loader {
    const char* file;  // under the program folder
    // Loads the file; true when it was taken. Any error text the loader hands back goes to said.
    std::function<bool(std::string& said)> load;
    int logLines;  // the refusal's log lines (0 for loaders that hand the reason back instead)
    bool saysWhy = true;
};

TEST_F(OutsideFiles, FifosAndHugeFilesAreRefusedAtOnceWithTheReason) {
    const std::vector<Loader> loaders = {
        {"Media/DATA/SKY.dds",
         [](std::string&) {
             dx::DecodedImage image;
             return dx::LoadImageFile("Media\\DATA\\SKY.dds", image);
         },
         1},
        {"Media/DATA/PLANE.BSO", [](std::string&) { return std::make_unique<CGeomData>()->ReadBso("Media\\DATA\\PLANE.BSO") != 0; },
         1},
        {"Media/DATA/PLANE.SCN",
         [](std::string&) { return std::make_unique<CGeomData>()->LoadScn("Media\\DATA\\PLANE.SCN") != GEOM_SCN_FAILED; }, 1},
        {"Media/DATA/CONTROLLER.DEF",
         [](std::string&) { return std::make_unique<CTextLines>()->Load("Media\\DATA\\CONTROLLER.DEF") != 0; }, 1},
        {"Media/DATA/SOUND.wb",
         [](std::string&) {
             plat::audio::NullSystem sys;
             AudioBank* bank = nullptr;
             const int r = sys.LoadBank(&bank, "Media\\DATA\\SOUND.wb");
             if (bank != nullptr) bank->Release();
             return r != 0;
         },
         1},
        {"Media/DATA/MUSIC.wav",
         [](std::string& said) { return plat::audio::SoundFileReader::Open("Media\\DATA\\MUSIC.wav", &said) != nullptr; }, 0},
        {"Media/DATA/EFFECT/SKY.sha",
         [](std::string& said) {
             gfx::Effect* effect = nullptr;
             return gfx::CreateEffectFromFile(nullptr, "EFFECT\\SKY.sha", &effect, &said) == gfx::OK;
         },
         0},
        // The raw reader only answers yes or no: its callers say why.
        {"Media/DATA/ANY.BIN", [](std::string&) { return CFileReader().Open("Media\\DATA\\ANY.BIN") != 0; }, 0, false},
    };
    for (const Loader& l : loaders) {
        for (const bool fifo : {true, false}) {
            const std::string what = std::string(l.file) + (fifo ? " (FIFO)" : " (huge)");
            const std::string path = m_dir + l.file;
            std::filesystem::remove(path);
            if (fifo) {
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << what;
            } else {
                std::ofstream(path, std::ios::binary).put('x');
                ASSERT_EQ(truncate(path.c_str(), int64_t(1536) << 20), 0) << what;
            }
            const test_support::ChildResult r = test_support::RunInChild(
                [&] {
                    const long before = test_support::PeakMemoryKb();
                    plat::DebugCapture log;
                    std::string said;
                    const bool loaded = l.load(said);
                    const long grew = test_support::PeakMemoryKb() - before;
                    std::string bad;
                    if (loaded) bad += "loaded; ";
                    if (grew > 32 * 1024) bad += "peak memory grew by " + std::to_string(grew) + " kB; ";
                    if (int(log.Texts().size()) != l.logLines) bad += "log lines: [" + log.All() + "]; ";
                    const std::string reason = fifo ? "not a regular file" : "1610612736 bytes, more than";
                    if (l.saysWhy && (log.All() + said).find(reason) == std::string::npos) bad += "no reason: [" + log.All() + said + "]";
                    return bad;
                },
                10);
            EXPECT_TRUE(r.exited) << what << ": ended by signal " << r.code;
            EXPECT_EQ(r.message, "") << what;
            std::filesystem::remove(path);
        }
    }
}

// Names in another letter case are found in a folder that has stood unchanged for a while (its
// listing is then kept), and a file added, removed or renamed there afterwards is seen at once.
TEST_F(OutsideFiles, NamesInAnyCaseFollowTheFolderAsItChanges) {
    const std::string data = m_dir + "Media/DATA/";
    std::ofstream(data + "alpha.dds") << "a";
    std::ofstream(data + "Zeta.Tga") << "z";
    auto settle = [&] {   // the folder's last change, ten seconds ago
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 10;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, data.c_str(), times, 0), 0);
    };
    settle();
    EXPECT_EQ(plat::ResolvePath("Media\\DATA\\ALPHA.DDS"), data + "alpha.dds");
    EXPECT_EQ(plat::ResolvePath("media\\data\\zeta.tga"), data + "Zeta.Tga");
    EXPECT_EQ(plat::ResolvePath("Media\\DATA\\BETA.DDS"), data + "BETA.DDS");   // none: as asked
    // Added after the folder was read: found.
    std::ofstream(data + "Beta.dds") << "b";
    EXPECT_EQ(plat::ResolvePath("Media\\DATA\\BETA.DDS"), data + "Beta.dds");
    settle();
    EXPECT_EQ(plat::ResolvePath("Media\\DATA\\BETA.DDS"), data + "Beta.dds");
    // Renamed and removed: the new name, and nothing for the old.
    std::filesystem::rename(data + "alpha.dds", data + "ALPHA.dds");
    EXPECT_EQ(plat::ResolvePath("Media\\DATA\\alpha.DDS"), data + "ALPHA.dds");
    settle();
    std::filesystem::remove(data + "Zeta.Tga");
    EXPECT_EQ(plat::ResolvePath("Media\\DATA\\ZETA.TGA"), data + "ZETA.TGA");
    // Of two names alike but for case, the smallest, whether read afresh or kept.
    std::ofstream(data + "beta.DDS") << "c";
    settle();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(plat::ResolvePath("Media\\DATA\\BETA.dds"), data + "Beta.dds") << i;
}

}  // namespace
