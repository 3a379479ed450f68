// The briefing books' words and pages: the script names every career lesson with the parts a
// pilot needs (what the lesson asks, how it is flown, how it is passed, its keys), the pages the
// build wrote carry ink on every page a briefing fills, a briefing too long for its book is
// refused, Japanese is broken into lines as it is set, and the book's sentences read right.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3dx/texture_file.h"
#include "tests/support/ci.h"
#include "tests/worlddata/world_data_fixture.h"
#include "tools/worldgen/art.h"
#include "tools/worldgen/briefing_text.h"
#include "tools/worldgen/worldgen.h"
#include "tools/worldgen/worldgen.h"

using worldgen::Briefing;
using worldgen::BriefingLine;

namespace {

constexpr int kCareer[17] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 24, 25};

// Texels of page k darker than the paper's ink threshold.
int InkOnPage(const dx::DecodedImage& pages, int k) {
    int n = 0;
    const int x0 = 256 * (k % 4), y0 = 341 * (k / 4);
    for (int y = y0; y < y0 + 341; ++y)
        for (int x = x0; x < x0 + 256; ++x) {
            const uint32_t c = pages.Texel(x, y);
            if (((c >> 16) & 255) < 110 && ((c >> 8) & 255) < 110 && (c & 255) < 140) ++n;
        }
    return n;
}

}  // namespace

TEST(BriefingScript, EveryCareerLessonIsBriefedWithItsAimCourseScoringAndKeys) {
    const std::vector<Briefing>* all = worldgen::Briefings();
    ASSERT_NE(all, nullptr) << "the briefing script does not read";
    for (int lesson : kCareer) {
        const Briefing* b = worldgen::FindBriefing(lesson);
        ASSERT_NE(b, nullptr) << "lesson " << lesson << " has no briefing";
        EXPECT_FALSE(b->title.empty());
        int heads = 0, steps = 0, keys = 0;
        bool passMark = false;
        for (const BriefingLine& l : b->lines) {
            heads += l.kind == BriefingLine::Kind::Head;
            steps += l.kind == BriefingLine::Kind::Step;
            keys += l.kind == BriefingLine::Kind::Key;
            passMark = passMark || l.a.find("80点以上で合格") != std::string::npos;
        }
        EXPECT_EQ(heads, 4) << "lesson " << lesson;
        EXPECT_GE(steps, 3) << "lesson " << lesson;
        EXPECT_GE(keys, 3) << "lesson " << lesson;
        EXPECT_TRUE(passMark) << "lesson " << lesson << " does not say how it is passed";
    }
}

// A lesson that stops after the same reminder three times says so as a sentence: the object of
// the reminders takes its verb, 同じ注意を3回受けると, not a bare 同じ注意を3回で.
// A book names its lesson's course as every screen does (the lesson menu, the debriefing, the
// logbook and the replay list): lessons 1 to 10 are the first course, 11 to 15 the second, 16
// to 25 the third.
TEST(BriefingScript, EveryBookNamesItsCourseAsTheScreensDo) {
    int books = 0;
    for (int lesson = 1; lesson <= 25; ++lesson) {
        const worldgen::Briefing* book = worldgen::FindBriefing(lesson);
        if (book == nullptr) continue;
        ++books;
        const int course = lesson <= 10 ? 0 : lesson <= 15 ? 1 : 2;
        std::string named;
        for (const worldgen::BriefingLine& l : book->lines)
            if (l.kind == worldgen::BriefingLine::Kind::Info && l.a == "コース") named = l.b;
        EXPECT_EQ(named, std::string(worldgen::CourseName(course)) + "コース") << "lesson " << lesson;
    }
    EXPECT_GE(books, 17);
}

TEST(BriefingScript, TheReminderLimitIsToldWithItsVerb) {
    const std::vector<Briefing>* all = worldgen::Briefings();
    ASSERT_NE(all, nullptr) << "the briefing script does not read";
    const std::string object = "同じ注意を";
    int told = 0;
    for (const Briefing& b : *all)
        for (const BriefingLine& l : b.lines)
            for (size_t at = l.a.find(object); at != std::string::npos; at = l.a.find(object, at + 1)) {
                ++told;
                EXPECT_EQ(l.a.compare(at + object.size(), std::string("3回受けると").size(), "3回受けると"), 0)
                    << "lesson " << b.lesson << ": " << l.a;
            }
    EXPECT_GE(told, 3);
}

TEST(BriefingScript, MalformedLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"text\tno lesson yet\n", "line 1: a line before the first lesson"},
        {"lesson\t26\tx\n", "line 1: a lesson number runs from 1 to 25"},
        {"lesson\t3\tx\nlesson\t3\ty\n", "line 2: lesson 3 is briefed twice"},
        {"lesson\t3\tx\n\n# note\nkey\tS\n", "line 4: \"key\" takes 2 field(s)"},
        {"lesson\t3\tx\nspeak\thello\n", "line 2: unknown kind \"speak\""},
        {"lesson\t3\tx\nhead\t\n", "line 2: an empty field"},
    };
    for (const Case& c : cases) {
        std::vector<Briefing> out;
        std::string why;
        EXPECT_FALSE(worldgen::ParseBriefings(c.text, out, &why)) << c.text;
        EXPECT_EQ(why, c.why);
    }
    std::vector<Briefing> out;
    std::string why;
    ASSERT_TRUE(worldgen::ParseBriefings("lesson\t7\tT\r\ninfo\tA\tB\nkey\tX Z\tthrottle\n", out, &why)) << why;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].lesson, 7);
    ASSERT_EQ(out[0].lines.size(), 2u);
    EXPECT_EQ(out[0].lines[1].a, "X Z");
    EXPECT_EQ(out[0].lines[1].b, "throttle");
}

// The build's book of lesson 1: ten pages in the 1024 x 1024 picture, words on the title page and
// on every page its briefing fills, ruled notes after.
TEST(BriefingBook, TheGeneratedPagesCarryTheBriefing) {
    std::ifstream file(worlddata::ProgramDir() + "Media/DATA/BOOK0101.DDS", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    dx::DecodedImage pages;
    std::string why;
    ASSERT_TRUE(dx::DecodeDDS(bytes.data(), bytes.size(), pages, &why)) << why;
    ASSERT_EQ(pages.Width(), 1024);
    ASSERT_EQ(pages.Height(), 1024);
    worldgen::Image drawn;
    ASSERT_TRUE(worldgen::DrawBriefingPages(1, worldgen::FindBriefing(1), drawn, &why)) << why;
    int filled = 0;
    for (int k = 0; k < 10; ++k) {
        const int ink = InkOnPage(pages, k);
        // A page of words holds thousands of dark texels; a ruled page for notes a few hundred.
        if (ink > 1500) ++filled;
        if (k < 6) { EXPECT_GT(ink, 1500) << "page " << k + 1 << " of lesson 1 carries no words"; }
    }
    EXPECT_LT(filled, 10) << "no page is left for notes";
}

TEST(BriefingBook, ABriefingLongerThanTheBookIsRefused) {
    Briefing b;
    b.lesson = 9;
    b.title = "長い課目";
    b.lines.push_back({BriefingLine::Kind::Head, "飛行の流れ", ""});
    for (int i = 0; i < 60; ++i)
        b.lines.push_back({BriefingLine::Kind::Step, "滑走路に入り、中心線に合わせて止まる。スロットルをいっぱいにする。", ""});
    worldgen::Image img;
    std::string why;
    EXPECT_FALSE(worldgen::DrawBriefingPages(9, &b, img, &why));
    EXPECT_EQ(why, "the briefing of lesson 9 needs more than 9 pages");
    b.lines.resize(8);
    EXPECT_TRUE(worldgen::DrawBriefingPages(9, &b, img, &why)) << why;
}

// Lines stay inside their width (only one comma, full stop or closing bracket may hang past
// it), never begin with a closing mark, a small kana or the long-vowel mark, never end with an
// opening one, and never split a run of Latin letters or digits.
TEST(WrapText, BreaksJapaneseAsItIsSet) {
    TORVANE_REQUIRE_TOOL(worldgen::TextFace(14, false) != nullptr, "no Japanese face on this system");
    // Marks that never begin a line; of them only the comma, full stop and bracket may hang.
    const std::u32string closing = U"、。」ッっィー";
    const std::u32string hanging = U"、。」";
    const std::string text = "滑走路で80ノットまで加速してから止まり、駐機場に戻って「エンジン」を止めます。"
                             "Returnで決定。2000フィートまで上昇。";
    for (int width = 56; width <= 160; width += 2) {
        const std::vector<std::string> lines = worldgen::WrapText(text, 14, width);
        std::string joined;
        for (const std::string& l : lines) {
            joined += l;
            const std::u32string cps = worldgen::DecodeText(l);
            ASSERT_FALSE(cps.empty());
            EXPECT_EQ(closing.find(cps.front()), std::u32string::npos) << "width " << width << ": " << l;
            EXPECT_NE(cps.back(), U'「') << "width " << width << ": " << l;
            const int w = worldgen::TextWidth(l, 14, false);
            const bool hangs = hanging.find(cps.back()) != std::u32string::npos;
            EXPECT_LE(w, width + (hangs ? 14 : 0)) << "width " << width << ": " << l;
        }
        EXPECT_EQ(joined, text) << "width " << width;
        for (const std::string& l : lines) {
            // Without its whole numbers, a line holds no digit.
            std::string rest = l;
            for (const std::string number : {"2000", "80"})
                for (size_t at = rest.find(number); at != std::string::npos; at = rest.find(number)) rest.erase(at, number.size());
            EXPECT_EQ(rest.find_first_of("0123456789"), std::string::npos) << "a number split at width " << width << ": " << l;
            EXPECT_TRUE(l.find("Return") != std::string::npos || l.find("R") == std::string::npos) << "Return split at width " << width;
        }
    }
}
