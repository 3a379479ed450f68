// Line breaking with fixed advances: hard line feeds, single lines and word breaking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dx/font.h"
#include "platform/d3dx/font_layout.h"

namespace {

// Every character 10 pixels wide, but control characters, which take no room.
std::vector<int32_t> Advances(const std::u32string& s) {
    std::vector<int32_t> a;
    // Control characters such as CR and LF take 0 pixels and all others take 10, so a width of 70
    // holds exactly seven characters: "aaa bbb" fits and the next word does not.
    for (char32_t c : s) a.push_back(c < 0x20 ? 0 : 10);
    return a;
}

// The lines as text, "|" between them.
std::u32string Lines(const std::u32string& s, uint32_t format, int32_t width, std::vector<int32_t>* widths = nullptr) {
    std::u32string out;
    for (const dx::TextLine& l : dx::BreakLines(s, Advances(s), format, width)) {
        // An empty first line leaves out empty, so the begin != 0 test is what still puts a "|"
        // before the line after it; "\nab" gives "|ab".
        if (!out.empty() || l.begin != 0) out += U"|";
        // Each line is its [begin, end) range of the text; under DT_SINGLELINE the feeds stay
        // inside the one line.
        out += s.substr(l.begin, l.end - l.begin);
        // The width is the one BreakLines reports, which can be less than 10 per character because
        // spaces dropped at a break are not counted.
        if (widths) widths->push_back(l.width);
    }
    return out;
}

TEST(FontLayout, LinesAsWindowsBreaksThem) {
    using namespace dx;
    struct Case {
        const char* what;
        std::u32string text;
        uint32_t format;
        // Pixels, at 10 per character; the cases show it decides lines only under DT_WORDBREAK.
        int32_t width;
        std::u32string want;
    } cases[] = {
        {"one line", U"abc", 0, 100, U"abc"},
        {"LF", U"ab\ncd", 0, 100, U"ab|cd"},
        {"CR LF is one break", U"ab\r\ncd", 0, 100, U"ab|cd"},
        {"lone CR", U"ab\rcd", 0, 100, U"ab|cd"},
        {"empty line kept", U"ab\n\ncd", 0, 100, U"ab||cd"},
        {"final LF opens no line", U"ab\n", 0, 100, U"ab"},
        {"single line ignores feeds", U"ab\ncd", DT_SINGLELINE, 100, U"ab\ncd"},
        {"no word break: the rectangle does not matter", U"aaa bbb ccc", 0, 30, U"aaa bbb ccc"},
        {"word break", U"aaa bbb ccc", DT_WORDBREAK, 70, U"aaa bbb|ccc"},
        {"word break exactly at the edge", U"aaa bbb ccc", DT_WORDBREAK, 110, U"aaa bbb ccc"},
        {"spaces at a break are dropped", U"aaa    bbb", DT_WORDBREAK, 50, U"aaa|bbb"},
        {"a word too long stays whole", U"aaaaaaaa bb", DT_WORDBREAK, 30, U"aaaaaaaa|bb"},
        {"leading spaces stay", U"  aa bb", DT_WORDBREAK, 40, U"  aa|bb"},
        {"Japanese breaks anywhere", U"あいうえおかきくけこ", DT_WORDBREAK, 40, U"あいうえ|おかきく|けこ"},
        {"Latin word then Japanese", U"abcあいう", DT_WORDBREAK, 50, U"abcあい|う"},
        {"word break and line feeds", U"aa bb\ncc dd", DT_WORDBREAK, 30, U"aa|bb|cc|dd"},
        {"single line wins over word break", U"aaa bbb", DT_WORDBREAK | DT_SINGLELINE, 30, U"aaa bbb"},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.format, c.width), c.want) << c.what;
}

TEST(FontLayout, LineWidthsLeaveOutSpacesAtBreaks) {
    std::vector<int32_t> widths;
    // "aaa" plus three spaces reaches 60, so "bbbb" breaks to a new line; the spaces are dropped,
    // leaving widths of 30 and 40.
    EXPECT_EQ(Lines(U"aaa   bbbb", dx::DT_WORDBREAK, 60, &widths), U"aaa|bbbb");
    EXPECT_EQ(widths, (std::vector<int32_t>{30, 40}));
    widths.clear();
    // Without DT_WORDBREAK a width of 0 breaks nothing; CR LF is one break and adds no width.
    EXPECT_EQ(Lines(U"ab\r\ncde", 0, 0, &widths), U"ab|cde");
    EXPECT_EQ(widths, (std::vector<int32_t>{20, 30}));
}

}  // namespace
