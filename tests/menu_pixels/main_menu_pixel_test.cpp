// The main menu and the load-game list drawn on the OpenGL device at 640 x 480 from the
// generated pictures, compared with golden pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/graph/graph_man.h"
#include "engine/tex/tex_man.h"
#include "menus/load_game_scene.h"
#include "menus/main_menu_scene.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "tests/support/gl_test_device.h"
#include "tests/support/golden.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = fs::path(__FILE__).parent_path() / "golden";
constexpr uint32_t kW = 640, kH = 480;

class MainMenuPixels : public ::testing::Test {
protected:
    void SetUp() override {
        m_skip = m_gl.Open("main menu pixel test", kW, kH);
        if (!m_skip.empty()) return;
        // The generated pictures, and a save folder of the test's own with no pilots in it.
        m_dir = fs::temp_directory_path() / ("torvane_main_menu_pixels_" + std::to_string(::getpid()));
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

// A pilot who has passed lesson 13: pictures 0, 5, 8, 9, 10, 13, 14 and 15 over the wall, the
// six items with the cursor on the first, and the help bar.
TEST_F(MainMenuPixels, MainMenuWithProgressPictures) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    g_GameStat.iLastPassedLesson = 13;
    g_GameStat.iPlayerSlot = 1;
    g_MainMenuCursor = 0;
    auto* menu = new CObjScn0401;
    m_scene.reset(menu);
    ASSERT_EQ(menu->Create(), 1);
    for (int i = 0; i < 5 && menu->m_iState != 11; ++i) Step();
    ASSERT_EQ(menu->m_iState, 11);
    Step();
    const int shown[16] = {1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(menu->m_bPicture[i], shown[i]) << "picture " << i;
    Draw();
    // Picture 0 (right edge) is shown, picture 3 (bottom right) is not: only the wall is there.
    EXPECT_GT(Brightness(470, 150, 570, 250), Brightness(470, 365, 570, 395) + 15.0);
    const std::string diff = golden::Compare(kGoldenDir, "main_menu", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// Eight pilots: six rows with their slot numbers and names, the cursor on the first row and the
// scroll-down arrow.
TEST_F(MainMenuPixels, LoadGameList) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    {
        CPlayerSave save;
        const char16_t* names[8] = {u"ACE", u"BRAVO", u"CHARLIE", u"DELTA", u"ECHO", u"FOXTROT", u"GOLF", u"HOTEL"};
        auto r = std::make_unique<CGameStat>();
        for (int i = 0; i < 8; ++i) {
            r->Init();
            r->stCreated.wYear = 2026;
            r->iPlayerSlot = i + 1;
            std::memset(r->wszPilotName, 0, sizeof r->wszPilotName);
            for (int c = 0; names[i][c] != 0; ++c) r->wszPilotName[c] = names[i][c];
            ASSERT_EQ(save.StoreGameStat(*r, i + 1), 1);
        }
        ASSERT_EQ(save.Write(), 1);
    }
    auto* list = new CObjScn0211;
    m_scene.reset(list);
    ASSERT_EQ(list->Create(), 1);
    for (int i = 0; i < 5 && list->m_iState != 11; ++i) Step();
    ASSERT_EQ(list->m_iState, 11);
    Step();
    ASSERT_EQ(list->m_iPilotCount, 8);
    EXPECT_EQ(list->m_ArrowDown.m_bVisible, 1);
    EXPECT_EQ(list->m_ArrowUp.m_bVisible, 0);
    Draw();
    // The unused cells of a name line are clear, so the sky shows through them; the letters
    // themselves are dark.
    EXPECT_GT(Brightness(340, 152, 590, 172), 120.0);
    EXPECT_LT(Brightness(170, 152, 186, 172), Brightness(340, 152, 590, 172) - 20.0);
    const std::string diff = golden::Compare(kGoldenDir, "load_list", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}
