// A new pilot's screens drawn on the OpenGL device at 640 x 480 from the generated pictures,
// compared with golden pictures: the registration card with a name typed, and the tutorial's
// first page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/graph/graph_man.h"
#include "engine/tex/tex_man.h"
#include "menus/registration_scene.h"
#include "menus/tutorial.h"
#include "menus/tutorial_scenes.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/gl_test_device.h"
#include "tests/support/golden.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = fs::path(__FILE__).parent_path() / "golden";
constexpr uint32_t kW = 640, kH = 480;

class NewPilotPixels : public ::testing::Test {
protected:
    void SetUp() override {
        m_skip = m_gl.Open("new pilot pixel test", kW, kH);
        if (!m_skip.empty()) return;
        // The generated pictures, and a save folder of the test's own with no pilots in it.
        m_dir = fs::temp_directory_path() / ("torvane_new_pilot_pixels_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "Media" / "Save");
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
        g_GameStat.Init();
    }
    void TearDown() override {
        m_scene.reset();
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
        plat::SetProgramDir("");
        std::error_code ec;
        if (!m_dir.empty()) fs::remove_all(m_dir, ec);
    }
    void Draw() {
        gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
        dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        dev->BeginScene();
        m_scene->Render();
        dev->EndScene();
        ASSERT_TRUE(dev->ReadPixels(&m_px, &m_w, &m_h));
    }
    // One step of the scene with the commands of that step.
    void Step(std::initializer_list<int> codes = {}) {
        if (m_scene->m_pCommandList == nullptr) {
            m_scene->m_pCommandList = new CCommandList;
            m_scene->m_pCommandList->SetSize(8);
        }
        m_scene->m_pCommandList->Clear();
        for (int c : codes) m_scene->m_pCommandList->Add(c, 0);
        m_scene->UpdateProc();
    }
    uint32_t At(uint32_t x, uint32_t y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }
    double Brightness(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        double sum = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const uint32_t c = At(x, y);
                sum += (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3.0;
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }

    GLTestDevice m_gl;
    std::string m_skip;
    fs::path m_dir;
    std::unique_ptr<CObjScene> m_scene;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};

}  // namespace

// The card of pilot 0001 with "ACE" typed on the capitals page, the cursor on E.
TEST_F(NewPilotPixels, RegistrationCardWithANameEntered) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    auto* reg = new CObjScn0303;
    m_scene.reset(reg);
    ASSERT_EQ(reg->Create(), 1);
    ASSERT_EQ(reg->m_iPilotNo, 1);
    // The picture keeps one registration date whatever day it is drawn.
    reg->m_Year.SetValue(2026);
    reg->m_Month.SetValue(4);
    reg->m_Day.SetValue(1);
    for (int i = 0; i < 5 && reg->m_iState != 11; ++i) Step();
    ASSERT_EQ(reg->m_iState, 11);
    Step({MENU_KEY9});
    Step({MENU_KEY9});
    Step({MENU_DECIDE, MENU_ENTER});
    for (int i = 0; i < 2; ++i) {
        Step({MENU_RIGHT, MENU_RIGHT_HELD});
        Step({MENU_RIGHT, MENU_RIGHT_HELD});
        Step({MENU_DECIDE, MENU_ENTER});
    }
    ASSERT_EQ(std::u16string(reg->m_szName), u"ACE");
    ASSERT_EQ(reg->m_iPage, 2);
    ASSERT_EQ(reg->m_iColumn, 4);
    Draw();
    // The card is light, the wall around it dark; the name's glyphs darken the name line.
    EXPECT_GT(Brightness(420, 140, 560, 170), 150.0);
    EXPECT_LT(Brightness(0, 0, 50, 480), 110.0);
    EXPECT_LT(Brightness(102, 181, 174, 206), Brightness(300, 181, 372, 206) - 10.0);
    const std::string diff = golden::Compare(kGoldenDir, "registration_card", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The first page once it has fully appeared: slide, the animated diagram and two captions.
TEST_F(NewPilotPixels, TutorialFirstPage) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    auto* viewer = new CObjScn0306;
    m_scene.reset(viewer);
    ASSERT_EQ(viewer->Create(), 1);
    ASSERT_NE(g_Tutorial, nullptr);
    for (int i = 0; i < 40; ++i) Step();
    ASSERT_EQ(g_Tutorial->iAppear, 0);
    Draw();
    // The slide and the diagram are lighter than the screen's colour around them.
    EXPECT_GT(Brightness(100, 100, 360, 340), Brightness(600, 300, 640, 390) + 10.0);
    EXPECT_GT(Brightness(420, 70, 570, 215), Brightness(600, 300, 640, 390));
    const std::string diff = golden::Compare(kGoldenDir, "tutorial_page", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}
