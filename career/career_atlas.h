// Where the pictures of the results sheet, the save screen's bar and question box sit in their
// textures, where the texels are ours to choose. The screens cut these cells and the world
// generator paints them, so both read them from here.
#pragma once

namespace career_atlas {

// "debno01.dds" (512 x 512): a cell of paper, one of the sheet's dark rules, one of its thin
// rules and one of the button bar (each a 2 x 2 block, stretched).
constexpr int kPaperU = 504, kPaperV = 56;
constexpr int kRuleU = 508, kRuleV = 56;
constexpr int kThinRuleU = 504, kThinRuleV = 60;
constexpr int kBarU = 508, kBarV = 60;

// The sheet's heading band: "course", the subject's "No." and "subject" words.
struct Cell {
    int u, v, w, h;
};
constexpr Cell kCourseWord = {240, 0, 60, 25};
constexpr Cell kNumberWord = {300, 0, 24, 25};
constexpr Cell kSubjectWord = {324, 0, 49, 25};
// The pass mark's caption, four 28 x 28 cells.
constexpr Cell kPassCaption[4] = {{373, 0, 28, 28}, {401, 0, 28, 28}, {373, 28, 28, 28}, {401, 28, 28, 28}};
// Glyphs "1" and "0" drawing the fixed "100" after the slashes.
constexpr Cell kGlyphOne = {480, 30, 11, 20};
constexpr Cell kGlyphZero = {491, 30, 11, 20};

// "13-02.dds" (256 x 256): the question box's fill and border, shared with the screen after a
// free flight.
constexpr int kBoxFillU = 115, kBoxFillV = 5;
constexpr int kBoxEdgeU = 110, kBoxEdgeV = 5;

}  // namespace career_atlas
