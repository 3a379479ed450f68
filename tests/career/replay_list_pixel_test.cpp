// The replay list drawn on the OpenGL device at 640 x 480 from the generated pictures: the
// replay level of one pilot with the delete box open on its second row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "career/replay_list.h"
#include "engine/graph/graph_man.h"
#include "engine/obj/command_list.h"
#include "engine/tex/tex_man.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/replay_data.h"
#include "tests/support/gl_test_device.h"
#include "tests/support/golden.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = fs::path(__FILE__).parent_path() / "golden";
constexpr uint32_t kW = 640, kH = 480;

class ReplayListPixels : public ::testing::Test {
protected:
    void SetUp() override {
        m_skip = m_gl.Open("replay list pixel test", kW, kH);
        if (!m_skip.empty()) return;
        std::string tmpl = (fs::temp_directory_path() / "torvane-replay-pixels-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        fs::create_directories(m_dir / "Media" / "SAVE");
        fs::create_symlink(fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA", m_dir / "Media" / "DATA");
        plat::SetProgramDir(m_dir.string() + "/");
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_rcClient.right = kW;
        g_pGraphMan->m_rcClient.bottom = kH;
        g_pGraphMan->m_pd3dDevice = m_gl.TakeDevice();
        g_pGraphMan->m_pTexMan = new CTexMan;
        g_pGraphMan->m_pTexMan->Create(64);
        g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
        g_GameEnv.SetDefaults();
    }
    void TearDown() override {
        if (!m_skip.empty()) return;
        m_scene.reset();
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
        g_ReplayData.Clear();
        g_ReplayData.FlightStat = CFlightStat();
        plat::SetProgramDir("");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string Record(const CFlightStat& stat) {
        g_GameStat.iPlayerSlot = 4;
        std::fill(std::begin(g_GameStat.wszPilotName), std::end(g_GameStat.wszPilotName), char16_t{0});
        std::u16string(u"はなこ").copy(g_GameStat.wszPilotName, 3);
        g_ReplayData.Clear();
        g_ReplayData.SetHeaderFromStat(stat);
        EXPECT_EQ(g_ReplayData.SaveNew(), 1);
        return g_ReplayData.szFileName;
    }
    void Step(std::initializer_list<int> codes = {}) {
        if (m_scene->m_pCommandList == nullptr) {
            m_scene->m_pCommandList = new CCommandList;
            m_scene->m_pCommandList->SetSize(8);
        }
        m_scene->m_pCommandList->Clear();
        for (int c : codes) m_scene->m_pCommandList->Add(c, 0);
        m_scene->UpdateProc();
    }
    void Draw() {
        gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
        dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        dev->BeginScene();
        m_scene->Render();
        dev->EndScene();
        ASSERT_TRUE(dev->ReadPixels(&m_px, &m_w, &m_h));
    }
    double Brightness(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        double sum = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const uint32_t c = m_px[static_cast<size_t>(y) * m_w + x];
                sum += (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3.0;
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }

    GLTestDevice m_gl;
    std::string m_skip;
    fs::path m_dir;
    std::unique_ptr<CObjScn0801> m_scene;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};

CFlightStat Free(int plane, int cloud) {
    CFlightStat s;
    s.iFlightKind = 2;
    s.iPlaneType = plane;
    s.iCloudLevel = cloud;
    return s;
}
CFlightStat Lesson(int lesson) {
    CFlightStat s;
    s.iFlightKind = 1;
    s.iLessonNo = lesson;
    return s;
}

}  // namespace

TEST_F(ReplayListPixels, ReplayLevelWithTheDeleteBox) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    Record(Free(8, 5));
    Record(Lesson(24));
    Record(Lesson(12));
    const std::string cut = Record(Free(0, 0));
    fs::resize_file(m_dir / "Media" / "SAVE" / cut, 500);
    Record(Free(13, 11));
    m_scene = std::make_unique<CObjScn0801>();
    ASSERT_EQ(m_scene->Create(), 1);
    // Without a fader the fades end at once: the scan, the fade-in, the pilot level.
    for (int i = 0; i < 5 && m_scene->m_iState != 11; ++i) Step();
    ASSERT_EQ(m_scene->m_iState, 11);
    ASSERT_EQ(m_scene->m_iFileCount, 5);
    // The files were made just now; the picture shows fixed recording dates instead.
    for (int i = 0; i < m_scene->m_iFileCount; ++i)
        m_scene->m_pFiles[i].ftCreated = plat::FileTimeFromUnix(1717243200 + 86400 * 3 * i + 3540 * i, 0);
    Step({MENU_DECIDE});
    for (int i = 0; i < 5 && m_scene->m_iState != 28; ++i) Step();
    ASSERT_EQ(m_scene->m_iState, 28);
    Step({MENU_DOWN});
    for (int i = 0; i < 5; ++i) Step();
    Step({MENU_D});
    ASSERT_EQ(m_scene->m_bDeleteBox, 1);
    Draw();
    // The cursor's row stays bright between the two dimmed bands.
    EXPECT_GT(Brightness(300, 188, 540, 206), Brightness(300, 350, 540, 370) + 20.0);
    const std::string diff = golden::Compare(kGoldenDir, "replay_level_delete_box", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}
