// How the font breaks text into lines, as Windows' text drawing does: line feeds (LF, CR LF or a
// lone CR) end a line unless the text is one line; with word breaking a line ends before the
// word that would cross the rectangle's right edge (a word too long for any line stays whole),
// the spaces at the break are dropped, and Japanese text may break between any two characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dx {

struct TextLine {
    size_t begin = 0, end = 0;   // the characters drawn, [begin, end)
    int32_t width = 0;           // pixels
};

// advances[i] is the width of text[i] in pixels. Word breaking needs wrapWidth; other flags
// than the word-break and single-line ones are not looked at.
std::vector<TextLine> BreakLines(const std::u32string& text, const std::vector<int32_t>& advances, uint32_t format,
                                 int32_t wrapWidth);

// Whether Windows breaks Japanese text on either side of this character.
bool IsBreakAnywhere(char32_t c);

}  // namespace dx
