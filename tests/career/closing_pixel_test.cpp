// The lesson menu's status tab and the career's certificates drawn on the OpenGL device at 640 x 480 from the generated
// pictures, compared with golden pictures: the pilot licence and the ending certificate, each
// with the pilot's name, a pinned date and the stamp pressed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "career/career_date.h"
#include "career/certificate_scenes.h"
#include "career/lesson_menu.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "tests/support/gl_game_fixture.h"
#include "tests/support/golden.h"

namespace {

const std::filesystem::path kGoldenDir = TORVANE_GOLDEN_DIR;

class CertificatePixels : public GLGameFixture {
protected:
    void SetUp() override {
        OpenGame("certificate pixel test");
        if (!m_skip.empty()) return;
        g_GameStat = CGameStat();
        const char16_t name[] = u"ソラノ　ツバサ";
        std::copy(std::begin(name), std::end(name), g_GameStat.wszPilotName);
        SYSTEMTIME day = {};
        day.wYear = 2026;
        day.wMonth = 7;
        day.wDay = 14;
        PinCareerDateForTests(&day);
    }
    void TearDown() override {
        PinCareerDateForTests(nullptr);
        GLGameFixture::TearDown();
        g_GameStat = CGameStat();
    }
    // Mean of red less blue over a box: the stamp is red, the sheet and its ink are not.
    double RedOverBlue(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        double sum = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) sum += static_cast<double>((At(x, y) >> 16) & 255) - (At(x, y) & 255);
        return sum / ((x1 - x0) * (y1 - y0));
    }
    // The darkest channel sum in a box: ink shows as a dark pixel on the light sheet.
    int Darkest(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        int darkest = 255 * 3;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const uint32_t c = At(x, y);
                darkest = std::min(darkest, static_cast<int>(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)));
            }
        return darkest;
    }
    // Runs the scene until its stamp is pressed (no fader, null sound: the waits are counted).
    template <class Scene>
    void RunToStamp(Scene* scene) {
        for (int i = 0; i < 2000 && !scene->m_Sheet.m_pStamp->m_bVisible; ++i) scene->UpdateProc();
        ASSERT_TRUE(scene->m_Sheet.m_pStamp->m_bVisible);
    }
};

}  // namespace

TEST_F(CertificatePixels, LicenceCertificateWithNameDateAndStamp) {
    g_GameEnv.FlightStat.iLessonNo = 10;
    g_GameStat.iLastPassedLesson = 10;
    auto* licence = new CObjScn1030;
    m_scene.reset(licence);
    ASSERT_EQ(licence->Create(), 1);
    Draw();
    // The stamp turns its square red: before it the sheet's own warm tone only.
    const double before = RedOverBlue(441, 321, 517, 397);
    RunToStamp(licence);
    Draw();
    EXPECT_GT(RedOverBlue(441, 321, 517, 397), before + 15.0);
    // The name's first glyph and the year's digits are inked on the sheet.
    EXPECT_LT(Darkest(146, 158, 170, 183), 200);
    EXPECT_LT(Darkest(226, 327, 270, 347), 200);
    const std::string diff = golden::Compare(kGoldenDir, "licence_certificate", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(CertificatePixels, EndingCertificateWithNameDateAndStamp) {
    auto* ending = new CObjScn1201;
    m_scene.reset(ending);
    ASSERT_EQ(ending->Create(), 1);
    Draw();
    const double before = RedOverBlue(441, 321, 517, 397);
    RunToStamp(ending);
    Draw();
    EXPECT_GT(RedOverBlue(441, 321, 517, 397), before + 15.0);
    EXPECT_LT(Darkest(146, 158, 170, 183), 200);
    const std::string diff = golden::Compare(kGoldenDir, "ending_certificate", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}

// The lesson menu on its status tab for a pilot who passed lesson 5 and flew 2 h 5 min: the
// name, the last lesson (5) and the next (10, mark 6), the flight time, tab 0 selected.
TEST_F(CertificatePixels, LessonMenuStatusTab) {
    g_GameStat.iLastPassedLesson = 5;
    for (int n = 1; n <= 5; ++n) g_GameStat.LessonTable[n].bPassed = 1;
    g_GameStat.iTotalMinutes[0] = 100;
    g_GameStat.iTotalMinutes[1] = 25;
    auto* menu = new CObjScn0901;
    m_scene.reset(menu);
    ASSERT_EQ(menu->Create(), 1);
    for (int i = 0; i < 4; ++i) menu->UpdateProc();
    ASSERT_EQ(menu->m_iState, 11);
    Draw();
    // Ink of the name and of the hours' digits on the panel.
    EXPECT_LT(Darkest(117, 129, 141, 154), 200);
    EXPECT_LT(Darkest(364, 355, 408, 375), 200);
    // Every piece of the two lesson lines reads: the course marks, the words around the lesson
    // numbers and the titles stand off their ground (the tab draws them without blending).
    struct Box {
        const char* what;
        uint32_t x, y, w, h;
    } boxes[] = {
        {"last course", 99, 187, 75, 25},  {"last 第", 179, 217, 24, 25}, {"last 課目", 232, 217, 49, 25},
        {"last title", 290, 218, 256, 24}, {"next course", 99, 282, 75, 24}, {"next 第", 179, 312, 24, 25},
        {"next 課目", 232, 312, 49, 25},   {"next title", 290, 313, 256, 24}, {"name", 117, 129, 160, 25},
    };
    for (const Box& b : boxes) EXPECT_GE(TextContrast(b.x, b.y, b.w, b.h), 120) << b.what;
    const std::string diff = golden::Compare(kGoldenDir, "lesson_menu_status", m_px, m_w, m_h);
    EXPECT_TRUE(diff.empty()) << diff;
}
