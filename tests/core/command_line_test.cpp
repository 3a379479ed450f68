/*
 * Checks ScanCommandLine, which reads the global g_szCmdLine and takes no argument, on the /WIDTH
 * and /FULLSCREEN switches: which change the window size and mode, which are ignored, and the line
 * logged for a refused width. Each case builds a new application, writes its command into the
 * global buffer and sets 640 x 480 before scanning, so no case depends on the one before it. A
 * last test checks the application's defaults and the data and save folders built from the
 * program's folder.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "app/application.h"
#include "platform/sys/debug_output.h"

namespace {
struct Case {
    const char* cmd;
    int width;
    int height;
    int fullscreen;
};
}  // namespace

TEST(CommandLine, SwitchesAsScanned) {
    // Heights are three quarters of the width, rounded down: 1023 gives 767. Full screen starts at
    // 1; "/FULLSCREEN" followed by anything but a separate 1 turns it off, while "/fullscreen1"
    // leaves it on.
    const Case cases[] = {
        {"", 640, 480, 1},
        {"/width 800", 800, 600, 1},
        {"/WIDTH 0", 640, 480, 1},
        {"/WIDTH x", 640, 480, 1},
        {"/WIDTH -800", 640, 480, 1},
        {"/WIDTH 1023", 1023, 767, 1},
        {"/WIDTH 7680", 7680, 5760, 1},
        {"/WIDTH 7681", 640, 480, 1},               // above the largest width: ignored
        {"/WIDTH 99999999999999999999", 640, 480, 1}, // never overflows
        {"/FULLSCREEN 0", 640, 480, 0},
        {"/FULLSCREEN", 640, 480, 0},
        {"/FULLSCREEN=1", 640, 480, 0},
        {"/FULLSCREEN 1", 640, 480, 1},
        {"/fullscreen1", 640, 480, 1},
        {"/FULLSCREEN 0 /WIDTH 1024", 1024, 768, 0},
        {"/X /W /F", 640, 480, 1},
        {"/", 640, 480, 1},
    };
    for (const Case& c : cases) {
        CXBoxSample app;
        std::snprintf(g_szCmdLine, sizeof g_szCmdLine, "%s", c.cmd);
        // Resetting the size shows that a refused width keeps 640 x 480 rather than a size left
        // from another case.
        app.m_iWidth = 640;
        app.m_iHeight = 480;
        app.ScanCommandLine();
        EXPECT_EQ(app.m_iWidth, c.width) << c.cmd;
        EXPECT_EQ(app.m_iHeight, c.height) << c.cmd;
        EXPECT_EQ(app.m_bFullScreen, c.fullscreen) << c.cmd;
    }
}

// A width the game does not take is logged with the size the window keeps.
TEST(CommandLine, AWidthNotTakenIsLoggedWithTheSizeKept) {
    struct Refused {
        const char* cmd;
        const char* line;  // "" when nothing is logged
    };
    // The last refusal reports 1024 x 768, the size an earlier switch on the same line already
    // set, not the starting size.
    const Refused cases[] = {
        {"/WIDTH 0", "/WIDTH \"0\" is not a width from 1 to 7680; the window stays 640 x 480."},
        {"/WIDTH x", "/WIDTH \"x\" is not a width from 1 to 7680; the window stays 640 x 480."},
        {"/WIDTH", "/WIDTH \"\" is not a width from 1 to 7680; the window stays 640 x 480."},
        {"/WIDTH 7681", "/WIDTH \"7681\" is not a width from 1 to 7680; the window stays 640 x 480."},
        {"/WIDTH 1024 /WIDTH -5", "/WIDTH \"-5\" is not a width from 1 to 7680; the window stays 1024 x 768."},
        {"/WIDTH 800", ""},
    };
    for (const Refused& c : cases) {
        CXBoxSample app;
        std::snprintf(g_szCmdLine, sizeof g_szCmdLine, "%s", c.cmd);
        app.m_iWidth = 640;
        app.m_iHeight = 480;
        // The capture is made before the scan so that it holds what the scan logs.
        plat::DebugCapture log;
        app.ScanCommandLine();
        // An empty expected line marks an accepted width, which must log nothing that names
        // /WIDTH.
        if (c.line[0] == '\0') {
            EXPECT_FALSE(log.Contains("/WIDTH")) << c.cmd;
        } else {
            EXPECT_TRUE(log.Contains(c.line)) << c.cmd << ": " << log.All();
        }
    }
}

TEST(CommandLine, ApplicationDefaults) {
    CXBoxSample app;
    EXPECT_STREQ(app.m_pszTitle, "PILOT TORVANE");
    EXPECT_EQ(app.m_iLayerCount, 6);
    const int sizes[6] = {6, 64, 64, 64, 64, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(app.m_iLayerSize[i], sizes[i]);
    EXPECT_FALSE(g_szExeDir.empty());
    // Both folders sit under the program's folder, joined with backslashes.
    EXPECT_EQ(g_szDataDir, g_szExeDir + "Media\\DATA\\");
    EXPECT_EQ(g_szSaveDir, g_szExeDir + "Media\\SAVE\\");
}
