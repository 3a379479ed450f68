// The number widgets: which texel cell each digit shows.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "menus/popup_windows.h"
#include "menus/widgets.h"
#include "platform/sys/files.h"
#include "platform/sys/utf8.h"

namespace {

// The texel origin a sprite shows, as "u,v".
std::string Cell(const CgmSprite& s) {
    return std::to_string(static_cast<int>(std::lround(s.m_fU0 * s.m_fTexW))) + "," +
           std::to_string(static_cast<int>(std::lround(s.m_fV0 * s.m_fTexH)));
}

const std::string kBlank = "240,0";
std::string FieldDigit(int d) { return std::to_string(19 * d + 1) + ",106"; }
std::string BlockDigit(int d) { return std::to_string(7 * d + 185) + ",207"; }

}  // namespace

TEST(NumberField, ShowsTheLowDigitsWithLeadingZerosBlank) {
    struct Case {
        int digits, value;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {3, 7, {kBlank, kBlank, FieldDigit(7)}},
        {3, 0, {kBlank, kBlank, FieldDigit(0)}},
        {3, 1234, {FieldDigit(2), FieldDigit(3), FieldDigit(4)}},
        {3, 105, {FieldDigit(1), FieldDigit(0), FieldDigit(5)}},
        {5, 123456, {FieldDigit(9), FieldDigit(9), FieldDigit(9), FieldDigit(9), FieldDigit(9)}},
        {1, 40, {FieldDigit(0)}},
    };
    for (const Case& c : cases) {
        CNumberField field(c.digits);
        field.CreateAt(310, 228);
        field.SetValue(c.value);
        EXPECT_EQ(field.iValue, c.value);
        for (int i = 0; i < c.digits; ++i) {
            EXPECT_EQ(Cell(field.Digit(i)), c.cells[static_cast<size_t>(i)]) << c.value << " digit " << i;
            EXPECT_EQ(field.Digit(i).m_fX, 310 + 8 * i);
            EXPECT_EQ(field.Digit(i).m_fW, 9);
            EXPECT_EQ(field.Digit(i).m_iR, 0) << "the field's digits are black";
        }
    }
}

TEST(BlockDisp, CapsAtFiftyThousandWithTheMarker) {
    struct Case {
        int value, stored;
        std::vector<std::string> digits;  // ten-thousands to units
        std::string separator, marker;
    };
    const std::string sep = "181,207", mark = "168,209";
    const Case cases[] = {
        {999, 999, {kBlank, kBlank, BlockDigit(9), BlockDigit(9), BlockDigit(9)}, kBlank, kBlank},
        {1000, 1000, {kBlank, BlockDigit(1), BlockDigit(0), BlockDigit(0), BlockDigit(0)}, sep, kBlank},
        {0, 0, {kBlank, kBlank, kBlank, kBlank, BlockDigit(0)}, kBlank, kBlank},
        {50000, 50000, {BlockDigit(5), BlockDigit(0), BlockDigit(0), BlockDigit(0), BlockDigit(0)}, sep, kBlank},
        {50001, 50000, {BlockDigit(5), BlockDigit(0), BlockDigit(0), BlockDigit(0), BlockDigit(0)}, sep, mark},
        {99999, 50000, {BlockDigit(5), BlockDigit(0), BlockDigit(0), BlockDigit(0), BlockDigit(0)}, sep, mark},
    };
    for (const Case& c : cases) {
        CBlockDisp block;
        block.CreateAt(100, 50);
        block.SetValue(c.value);
        EXPECT_EQ(block.iValue, c.stored) << c.value;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(block.Glyph(i)), c.digits[static_cast<size_t>(i)]) << c.value << " digit " << i;
        EXPECT_EQ(Cell(block.Glyph(CBlockDisp::kSeparator)), c.separator) << c.value;
        EXPECT_EQ(Cell(block.Glyph(CBlockDisp::kMarker)), c.marker) << c.value;
    }
    // The glyphs sit at their offsets from the position: hundreds after the separator's gap.
    CBlockDisp block;
    block.CreateAt(100, 50);
    EXPECT_EQ(block.Glyph(2).m_fX, 122);
    EXPECT_EQ(block.Glyph(CBlockDisp::kMarker).m_fY, 51);
}

TEST(PopupWindows, NumberWindowShowsItsValueAndEmptyWindowsDeleteSafely) {
    CPopupMenuB window;
    window.bVisible = 0;
    window.iValue = 7;
    window.Create();
    ASSERT_NE(window.pNumber, nullptr);
    EXPECT_EQ(Cell(window.pNumber->Digit(0)), kBlank);
    EXPECT_EQ(Cell(window.pNumber->Digit(1)), kBlank);
    EXPECT_EQ(Cell(window.pNumber->Digit(2)), FieldDigit(7));
    EXPECT_EQ(window.pNumber->Digit(0).m_fX, 310);
    // Every line of the window is cut where its layout says and drawn 16 high.
    ASSERT_NE(window.pLine[4], nullptr);
    EXPECT_EQ(Cell(*window.pLine[4]), "270,64");
    EXPECT_EQ(window.pLine[4]->m_fX, 334);
    EXPECT_EQ(window.pLine[6]->m_fH, 16);
    EXPECT_EQ(window.pFrame->m_fH, 100);
    EXPECT_EQ(window.pPanel->m_fW, 512);
    {
        CPopupSaveB never;  // never created: nothing to delete
        EXPECT_EQ(never.pBackdrop, nullptr);
    }
}

namespace {

// A sprite's screen rectangle and texel rectangle as "x,y w x h from u0,v0 to u1,v1".
std::string Placed(const CgmSprite& s) {
    auto i = [](float f) { return std::to_string(static_cast<int>(std::lround(f))); };
    return i(s.m_fX) + "," + i(s.m_fY) + " " + i(s.m_fW) + "x" + i(s.m_fH) + " from " + i(s.m_fU0 * s.m_fTexW) + "," +
           i(s.m_fV0 * s.m_fTexH) + " to " + i(s.m_fU1 * s.m_fTexW) + "," + i(s.m_fV1 * s.m_fTexH);
}

struct Line {
    int x, y, w, u, v;
};

// A line drawn unscaled: 16 high, its picture as large as the line.
std::string LinePlaced(const Line& l) {
    return std::to_string(l.x) + "," + std::to_string(l.y) + " " + std::to_string(l.w) + "x16 from " + std::to_string(l.u) +
           "," + std::to_string(l.v) + " to " + std::to_string(l.u + l.w) + "," + std::to_string(l.v + 16);
}

}  // namespace

TEST(PopupWindows, EveryWindowIsCutAndPlacedByItsLayout) {
    struct Case {
        const char* what;
        std::unique_ptr<CPopupWindow> window;
        int frame[4];
        int veil[4];  // red, green, blue, alpha
        std::vector<Line> lines;
    };
    const Line answer = {64, 0, 240, 194, 80};
    auto answerAt = [&](int y) { return Line{answer.x, y, answer.w, answer.u, answer.v}; };
    Case cases[] = {
        {"notice", std::make_unique<CPopupNotice>(), {62, 178, 516, 52}, {127, 0, 0, 127}, {{185, 196, 270, 0, 224}}},
        {"save A", std::make_unique<CPopupSaveA>(), {62, 178, 516, 36}, {0, 0, 0, 127}, {{64, 180, 240, 0, 304}, answerAt(196)}},
        {"save B", std::make_unique<CPopupSaveB>(), {62, 178, 516, 52}, {0, 0, 0, 127},
         {{64, 180, 285, 210, 256}, {64, 196, 420, 0, 320}, answerAt(212)}},
        // The failed save says why (a reason line, here the one it is built with) and closes
        // with what Y does: it asks nothing.
        {"save C", std::make_unique<CPopupSaveC>(), {62, 178, 516, 52}, {0, 0, 0, 127},
         {{64, 180, 195, 240, 304}, {64, 196, 448, 0, 272}, {64, 212, 194, 0, 80}}},
        {"load", std::make_unique<CPopupLoad>(), {62, 178, 516, 36}, {0, 0, 0, 127}, {{64, 180, 240, 0, 336}, answerAt(196)}},
        // The replay that cannot be played says why, and closes with what Y does: it asks nothing.
        {"replay", std::make_unique<CPopupReplay>(), {62, 178, 516, 52}, {0, 0, 0, 127},
         {{64, 180, 195, 240, 336}, {64, 196, 448, 0, 464}, {64, 212, 194, 0, 80}}},
        {"main menu A", std::make_unique<CPopupMenuA>(), {62, 178, 516, 84}, {0, 0, 0, 127},
         {{64, 180, 149, 0, 0}, {64, 196, 345, 0, 176}, {64, 212, 448, 0, 192}, {64, 228, 435, 0, 208}, answerAt(244)}},
        {"main menu B", std::make_unique<CPopupMenuB>(), {62, 178, 516, 100}, {0, 0, 0, 127},
         {{64, 180, 149, 0, 0}, {64, 196, 434, 0, 48}, {64, 212, 420, 0, 384}, {64, 228, 242, 0, 64}, {334, 228, 227, 270, 64},
          {64, 244, 194, 0, 80}, {64, 260, 375, 0, 96}}},
        {"main menu C", std::make_unique<CPopupMenuC>(), {62, 278, 516, 40}, {0, 0, 0, 127},
         {{64, 280, 466, 0, 400}, {64, 296, 380, 0, 448}}},
        {"main menu D", std::make_unique<CPopupMenuD>(), {62, 278, 516, 40}, {0, 0, 0, 127},
         {{64, 280, 473, 0, 112}, {64, 296, 245, 149, 0}}},
        // Every pilot number taken: the file is full, moving it out lets a new pilot register, Y
        // goes on.
        {"pilot file full", std::make_unique<CPopupPilotFileFull>(), {62, 178, 516, 52}, {0, 0, 0, 127},
         {{64, 180, 448, 0, 496}, {64, 196, 448, 0, 368}, {64, 212, 194, 0, 80}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPopupWindow& w = *c.window;
        w.bVisible = 0;
        w.Create();
        // The veil over the whole screen: a translucent dark red for the notice, half dark for
        // the others.
        ASSERT_NE(w.pBackdrop, nullptr);
        EXPECT_EQ(w.pBackdrop->m_fX, 0);
        EXPECT_EQ(w.pBackdrop->m_fY, 0);
        EXPECT_EQ(w.pBackdrop->m_fW, 640);
        EXPECT_EQ(w.pBackdrop->m_fH, 480);
        EXPECT_EQ(w.pBackdrop->m_iR, c.veil[0]);
        EXPECT_EQ(w.pBackdrop->m_iG, c.veil[1]);
        EXPECT_EQ(w.pBackdrop->m_iB, c.veil[2]);
        EXPECT_EQ(w.pBackdrop->m_iA, c.veil[3]);
        // The frame stretched from texels 499..508 by 115..124 (ending before 509, 125), the
        // panel from 485..494 by 115..124, two pixels inside the frame.
        const int* f = c.frame;
        ASSERT_NE(w.pFrame, nullptr);
        ASSERT_NE(w.pPanel, nullptr);
        auto rect = [](int x, int y, int wd, int h, int u0, int v0, int u1, int v1) {
            return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(wd) + "x" + std::to_string(h) + " from " +
                   std::to_string(u0) + "," + std::to_string(v0) + " to " + std::to_string(u1) + "," + std::to_string(v1);
        };
        EXPECT_EQ(Placed(*w.pFrame), rect(f[0], f[1], f[2], f[3], 499, 115, 509, 125));
        EXPECT_EQ(Placed(*w.pPanel), rect(f[0] + 2, f[1] + 2, f[2] - 4, f[3] - 4, 485, 115, 495, 125));
        // The lines, and no more.
        for (size_t i = 0; i < CPopupWindow::kMaxLines; ++i) {
            if (i < c.lines.size()) {
                ASSERT_NE(w.pLine[i], nullptr) << "line " << i + 1;
                EXPECT_EQ(Placed(*w.pLine[i]), LinePlaced(c.lines[i])) << "line " << i + 1;
            } else {
                EXPECT_EQ(w.pLine[i], nullptr) << "line " << i + 1;
            }
        }
    }
}

// The failed-save notice names the reason of the save that failed, each reason on a line of
// its own, and keeps its other lines; shown again, it tells the newer reason. A failure found
// before a file was written names no folder but the save folder's cell.
TEST(PopupWindows, TheFailedSaveCautionTellsWhyTheSaveFailed) {
    const plat::SaveFailure reasons[] = {plat::SaveFailure::FolderNotWritable, plat::SaveFailure::DiskFull,
                                         plat::SaveFailure::TooLarge, plat::SaveFailure::NoFolder, plat::SaveFailure::NoFreeName,
                                         plat::SaveFailure::Other};
    CSaveFailedCaution caution;
    caution.Create();
    ASSERT_NE(caution.pWindow, nullptr);
    EXPECT_EQ(caution.pWindow->bVisible, 0);
    const std::string heading = Cell(*caution.pWindow->pLine[0]);
    const std::string goOn = Cell(*caution.pWindow->pLine[2]);
    std::vector<std::string> cells;
    for (plat::SaveFailure why : reasons) {
        plat::NoteSaveFailure(why);
        EXPECT_EQ(caution.Show(3000, 45), 45);
        EXPECT_EQ(caution.pWindow->bVisible, 1);
        EXPECT_EQ(caution.Reason(), why);
        const std::string cell = Cell(*caution.pWindow->pLine[1]);
        EXPECT_EQ(std::count(cells.begin(), cells.end(), cell), 0) << cell << " tells two reasons";
        cells.push_back(cell);
        EXPECT_EQ(Cell(*caution.pWindow->pLine[0]), heading);
        EXPECT_EQ(Cell(*caution.pWindow->pLine[2]), goOn);
        EXPECT_TRUE(caution.WrittenReason().empty());
        int state = 45;
        caution.Wait(false, state);
        EXPECT_EQ(state, 45) << "the window waits for decide";
        caution.Wait(true, state);
        EXPECT_EQ(state, 3000);
        EXPECT_EQ(caution.pWindow->bVisible, 0);
    }
}

// The pilot-file notice tells a file that cannot be opened apart from a damaged one on its first
// line; the rest (kept in the save folder, moving it out lets a new pilot register) is the same.
TEST(PopupWindows, ThePilotFileNoticeTellsAFileThatCannotBeOpenedFromADamagedOne) {
    CPopupPilotFileDamaged notice;
    notice.Create();
    std::vector<std::string> damaged, unreadable;
    for (int i = 0; i < 4; ++i) damaged.push_back(Cell(*notice.pLine[i]));
    notice.SetUnreadable(true);
    EXPECT_TRUE(notice.IsUnreadable());
    for (int i = 0; i < 4; ++i) unreadable.push_back(Cell(*notice.pLine[i]));
    EXPECT_NE(unreadable[0], damaged[0]);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(unreadable[i], damaged[i]) << "line " << i + 1;
    notice.SetUnreadable(false);
    EXPECT_EQ(Cell(*notice.pLine[0]), damaged[0]);
}

namespace {

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) plat::AppendUtf8(out, c);
    return out;
}

}  // namespace

// The reason that names a folder, broken into lines ten characters wide: after a '/' once the
// line is half full, else between any two characters but never before a closing mark; a
// folder too long for the lines gives up its beginning to "…", from the start of one of its
// parts when that is near.
TEST(PopupWindows, AFolderInTheReasonIsBrokenIntoLinesAndCutAtItsStartWhenTooLong) {
    struct Case {
        const char* what;
        std::u32string folder;
        int maxLines;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short", U"/a/b", 4, {"F(/a/b)X"}},
        {"after its slashes", U"/aaaa/bbbbbbb/cc", 4, {"F(/aaaa/", "bbbbbbb/", "cc)X"}},
        {"a slash too early to break at", U"/bcdefghijklmnopq", 4, {"F(/bcdefgh", "ijklmnopq)", "X"}},
        {"the closing mark kept with the folder", U"abcdefgh", 4, {"F(abcdefg", "h)X"}},
        {"cut at the start of a part", U"/one/two/three/four/five/six", 2, {"F(…/four/", "five/six)X"}},
    };
    auto advance = [](char32_t) { return 10; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> got;
        for (const std::u32string& l : BreakFolderWords(U"F(", c.folder, U")X", advance, 100, c.maxLines)) got.push_back(Utf8(l));
        EXPECT_EQ(got, c.lines);
    }
    // A folder of 300 characters in four lines of a varied width: none wider than the line, the
    // words whole around the folder's end, the cut marked.
    std::u32string folder;
    for (int i = 0; i < 30; ++i) folder += U"/part" + std::u32string(1, char32_t(U'a' + i % 26)) + U"xyz";
    auto varied = [](char32_t c) { return c == U'/' ? 4 : c == U'x' ? 12 : 9; };
    const std::vector<std::u32string> lines = BreakFolderWords(U"セーブ（", folder, U"）です", varied, 140, 4);
    ASSERT_EQ(lines.size(), 4u);
    std::u32string joined;
    for (const std::u32string& l : lines) {
        int w = 0;
        for (char32_t c : l) w += varied(c);
        EXPECT_LE(w, 140) << Utf8(l);
        joined += l;
    }
    ASSERT_EQ(joined.substr(0, 5), U"セーブ（…");
    const std::u32string kept = joined.substr(5, joined.size() - 5 - 3);
    EXPECT_EQ(joined.substr(joined.size() - 3), U"）です");
    EXPECT_EQ(folder.substr(folder.size() - kept.size()), kept) << "the folder's end is kept whole";
    EXPECT_GT(kept.size(), 30u);
}

// A save through a link fails in the folder the link leads to; without a font to write that
// folder the notice names none, and says that the file could not be written.
TEST(PopupWindows, WithoutAFontTheFailedSaveNoticeNamesNoOtherFolder) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "torvane-widgets-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "Media" / "SAVE");
    fs::create_symlink(dir / "elsewhere" / "x.sav", dir / "Media" / "SAVE" / "x.sav");
    plat::SetProgramDir(dir.string());
    const char data[] = "data";
    const bool wrote = plat::WriteFileAtomic("Media\\SAVE\\x.sav", data, sizeof data);
    const plat::SaveFailureInfo info = plat::LastSaveFailureInfo();
    CSaveFailedCaution caution;
    caution.Create();
    caution.Show(3000, 45);
    plat::SetProgramDir("");
    std::error_code ec;
    fs::remove_all(dir, ec);

    EXPECT_FALSE(wrote);
    EXPECT_EQ(info.why, plat::SaveFailure::NoFolder);
    EXPECT_EQ(info.folder, (dir / "elsewhere").string());
    EXPECT_EQ(caution.Reason(), plat::SaveFailure::NoFolder);
    EXPECT_TRUE(caution.WrittenReason().empty());
    ASSERT_NE(caution.pWindow, nullptr);
    EXPECT_EQ(Cell(*caution.pWindow->pLine[1]), "0,272") << "the cell that names no folder";
}
