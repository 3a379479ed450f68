// The lesson menu's map, aircraft and licence tabs drawn on the OpenGL device at 640 x 480 from
// the generated pictures and models, compared with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "career/panel_card.h"
#include "career/panel_map.h"
#include "career/panel_plane.h"
#include "career/record_book.h"
#include "engine/graph/graph_man.h"
#include "engine/model/geom_man.h"
#include "engine/obj/command_list.h"
#include "engine/tex/tex_man.h"
#include "menus/scene.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/gl_test_device.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = std::filesystem::path(__FILE__).parent_path() / "golden";
constexpr uint32_t kW = 640, kH = 480;

class TabPixels : public ::testing::Test {
protected:
    void SetUp() override {
        m_skip = m_gl.Open("career tab pixel test", kW, kH);
        if (!m_skip.empty()) return;
        plat::SetProgramDir(std::filesystem::path(TORVANE_BIN).parent_path().string() + "/");
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_rcClient.right = kW;
        g_pGraphMan->m_rcClient.bottom = kH;
        g_pGraphMan->m_pd3dDevice = m_gl.TakeDevice();
        g_pGraphMan->m_pTexMan = new CTexMan;
        g_pGraphMan->m_pTexMan->Create(64);
        g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
        g_pGraphMan->m_pGeomMan = new CGeomMan(64);
        for (const char* t : {"word.dds", "number.dds", "licence0.dds", "licence1.dds", "09-05.dds"})
            g_pGraphMan->m_pTexMan->NewLoad(t);
        g_GameEnv.SetDefaults();
        g_GameStat = CGameStat();
        m_list.SetSize(16);
    }
    void TearDown() override {
        g_GameStat = CGameStat();
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
        plat::SetProgramDir("");
    }
    CCommandList* Keys(std::initializer_list<int> codes) {
        m_list.Clear();
        for (int c : codes) m_list.Add(c, 0);
        return &m_list;
    }
    template <class F>
    void Draw(F&& render) {
        gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
        dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        dev->BeginScene();
        render();
        dev->EndScene();
        ASSERT_TRUE(dev->ReadPixels(&m_px, &m_w, &m_h));
    }
    uint32_t At(uint32_t x, uint32_t y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }
    // Mean brightness (0..255) of a box.
    double Brightness(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        double sum = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const uint32_t c = At(x, y);
                sum += (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3.0;
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }
    void ExpectGolden(const char* name) {
        const std::string diff = golden::Compare(kGoldenDir, name, m_px, m_w, m_h);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    GLTestDevice m_gl;
    std::string m_skip;
    CCommandList m_list;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};

// A pilot with a licence and ratings 0, 1, 2 and 6: both cards.
void LicensedPilot() {
    g_GameStat = CGameStat();
    const char16_t name[] = u"YAMADA TARO";
    for (size_t i = 0; i < sizeof name / sizeof name[0]; ++i) g_GameStat.wszPilotName[i] = name[i];
    g_GameStat.iPlayerSlot = 5;
    const int profile[9] = {12, 0, 1980, 11, 2, 172, 5, 64, 0};
    for (int i = 0; i < 9; ++i) g_GameStat.Profile[i] = profile[i];
    g_GameStat.RecordDates[1] = {2005, 3, 1, 7, 0, 0, 0, 0};
    g_GameStat.RecordDates[2] = {2005, 5, 3, 12, 0, 0, 0, 0};
    g_GameStat.RecordDates[3] = {2005, 6, 2, 21, 0, 0, 0, 0};
    g_GameStat.RecordDates[7] = {2005, 6, 2, 21, 0, 0, 0, 0};
    g_GameStat.bAchieved[0] = 1;
    g_GameStat.bAchieved[1] = 1;
    g_GameStat.bAchieved[5] = 1;
}

}  // namespace

// The map at its first view: the first airfield's label and the towns round it, clipped to
// the window.
TEST_F(TabPixels, MapTabFirstView) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    CPanelMap map;
    map.Create();
    map.Update(Keys({}));
    Draw([&] { map.Render(); });
    // Nothing of the map or its labels outside the window (the hints sit below it).
    EXPECT_LT(Brightness(0, 102, 89, 358), 1.0);
    EXPECT_LT(Brightness(551, 102, 640, 358), 1.0);
    EXPECT_GT(Brightness(90, 102, 550, 358), 30.0);
    ExpectGolden("map_tab");
}

// The 747 turned by 100 steps, with its dark shadow on the ground plane below it.
TEST_F(TabPixels, TurningAircraftWithItsShadow) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    g_GameStat.bPlaneOpen[2] = 1;
    CPanelPlane viewer;
    viewer.Create();
    viewer.Update(Keys({MENU_RIGHT}));
    for (int i = 0; i < 4; ++i) viewer.SwapModel();
    ASSERT_EQ(viewer.m_iShown, 2);
    for (int i = 0; i < 100; ++i) viewer.Render();
    Draw([&] {
        viewer.Render3D();
        viewer.Render();
    });
    EXPECT_NEAR(viewer.m_fTurn, 101 * 0.008726646f, 1e-3f);
    ExpectGolden("aircraft_tab");
}

// The back of licence card 2 for ratings 0, 1, 2 and 6: rows 3 to 5 are blank.
TEST_F(TabPixels, BackOfTheSecondLicenceCard) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    LicensedPilot();
    CPanelCard card;
    card.Create();
    for (int key : {MENU_RIGHT, MENU_RIGHT, MENU_RIGHT, MENU_DOWN}) {
        card.Update(Keys({key}));
        for (int i = 0; i < 60; ++i) card.UpdateBook();
    }
    ASSERT_EQ(g_RecordBook->CurrentPage(), 5);
    Draw([&] { card.Render(); });
    ExpectGolden("card2_back");
}

// Half-way through paging from the student certificate to licence card 1: the certificate
// has left and the card comes in from the left, both clipped to the book's window.
TEST_F(TabPixels, PageSlideMidWay) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    LicensedPilot();
    CPanelCard card;
    card.Create();
    card.Update(Keys({MENU_RIGHT}));
    for (int i = 0; i < 60; ++i) card.UpdateBook();
    card.Update(Keys({MENU_RIGHT}));
    for (int i = 0; i < 44; ++i) card.UpdateBook();
    ASSERT_EQ(g_RecordBook->CurrentPage(), 2);
    ASSERT_EQ(g_RecordBook->Page(2)->OffsetX(), -240);
    Draw([&] { card.Render(); });
    // Left of the book's window stays dark though the card's left part is still outside it.
    EXPECT_LT(Brightness(0, 120, 60, 350), 40.0);
    ExpectGolden("card_slide_midway");
}

// The pilot card, the first page of the book.
TEST_F(TabPixels, PilotCard) {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    LicensedPilot();
    CPanelCard card;
    card.Create();
    Draw([&] { card.Render(); });
    ExpectGolden("card_tab");
}
