// Two tests for the rule of missing tools, run by tests/ci/tool_rule_test.cpp under the
// environments it checks (never by CTest): one whose tool is missing, one whose tool is there.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/ci.h"

TEST(ToolProbe, MissingTool) {
    TORVANE_REQUIRE_TOOL(false, "probe: the tool is missing");
    std::puts("probe: went on without its tool");
}

TEST(ToolProbe, PresentTool) {
    TORVANE_REQUIRE_TOOL(true, "probe: the tool is missing");
    std::puts("probe: went on with its tool");
}
