// A test whose tool is missing skips on a developer's machine and fails under CI, which installs
// every tool the tests use: a run under CI cannot pass by skipping. The rule is checked on a
// probe program and on the career program's pixel tests, run without an OpenGL device.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// How often a line holding `what` occurs in the text.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// An environment with neither CI variable, plus the settings given (an empty value unsets).
Env Without(Env more = {}) {
    Env env = {{"TORVANE_CI", ""}, {"CI", ""}};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

}  // namespace

TEST(ToolRule, AMissingToolFailsUnderCiAndSkipsElsewhere) {
    struct Case {
        const char* what;
        Env env;
        const char* test;
        bool passes;
        const char* verdict;   // gtest's line for the test
        const char* said;      // a line the test must have written
    } cases[] = {
        {"TORVANE_CI=1, the tool missing", Without({{"TORVANE_CI", "1"}}), "MissingTool", false,
         "[  FAILED  ] ToolProbe.MissingTool", "probe: the tool is missing (a missing tool fails under CI"},
        {"CI set by a CI service, the tool missing", Without({{"CI", "true"}}), "MissingTool", false,
         "[  FAILED  ] ToolProbe.MissingTool", "probe: the tool is missing (a missing tool fails under CI"},
        {"no CI, the tool missing", Without(), "MissingTool", true, "[  SKIPPED ] ToolProbe.MissingTool",
         "probe: the tool is missing"},
        {"TORVANE_CI=0 over CI, the tool missing", Without({{"TORVANE_CI", "0"}, {"CI", "true"}}), "MissingTool", true,
         "[  SKIPPED ] ToolProbe.MissingTool", "probe: the tool is missing"},
        {"TORVANE_CI=1, the tool there", Without({{"TORVANE_CI", "1"}}), "PresentTool", true,
         "[       OK ] ToolProbe.PresentTool", "probe: went on with its tool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::ChildResult r =
            test_support::RunProgram(TORVANE_TOOL_PROBE, {std::string("--gtest_filter=ToolProbe.") + c.test}, c.env);
        ASSERT_TRUE(r.exited) << r.message;
        EXPECT_EQ(r.code == 0, c.passes) << r.message;
        EXPECT_GE(Count(r.message, c.verdict), 1) << r.message;
        EXPECT_NE(r.message.find(c.said), std::string::npos) << r.message;
        // A test left for its missing tool goes no further.
        EXPECT_EQ(r.message.find("went on without its tool"), std::string::npos) << r.message;
    }
}

// The career program's pixel tests without an OpenGL device: under CI every one of them fails
// (none skips, none passes); elsewhere every one skips.
TEST(ToolRule, EveryCareerPixelTestFailsWithoutADeviceUnderCi) {
    const std::string filter = "--gtest_filter=CareerPixels.*:CertificatePixels.*:ReplayListPixels.*:TabPixels.*";
    const test_support::ChildResult ci =
        test_support::RunProgram(TORVANE_TEST_CAREER, {filter}, Without({{"TORVANE_CI", "1"}, {"TORVANE_TEST_NO_GL", "1"}}));
    ASSERT_TRUE(ci.exited) << ci.message;
    EXPECT_NE(ci.code, 0) << ci.message;
    const int ran = Count(ci.message, "[ RUN      ]");
    EXPECT_GE(ran, 17) << ci.message;
    // gtest names each failed test twice (as it ends, and in the list at the end) under one header.
    EXPECT_EQ(Count(ci.message, "[  FAILED  ] "), 2 * ran + 1) << ci.message;
    EXPECT_EQ(Count(ci.message, "[  SKIPPED ]"), 0) << ci.message;
    EXPECT_EQ(Count(ci.message, "[       OK ]"), 0) << ci.message;
    EXPECT_NE(ci.message.find("[  FAILED  ] CareerPixels.PracticeMenuWithFourLessons"), std::string::npos) << ci.message;

    const test_support::ChildResult dev =
        test_support::RunProgram(TORVANE_TEST_CAREER, {filter}, Without({{"TORVANE_TEST_NO_GL", "1"}}));
    ASSERT_TRUE(dev.exited) << dev.message;
    EXPECT_EQ(dev.code, 0) << dev.message;
    EXPECT_EQ(Count(dev.message, "[ RUN      ]"), ran) << dev.message;
    EXPECT_EQ(Count(dev.message, "[  SKIPPED ] "), 2 * ran + 1) << dev.message;
    EXPECT_EQ(Count(dev.message, "[  FAILED  ]"), 0) << dev.message;
}
