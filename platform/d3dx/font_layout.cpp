#include "platform/d3dx/font_layout.h"

#include "platform/d3dx/font.h"

namespace dx {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

int32_t Width(const std::vector<int32_t>& advances, size_t b, size_t e) {
    int32_t w = 0;
    for (size_t i = b; i < e; ++i) w += advances[i];
    return w;
}

// One hard line [b, e) broken at word boundaries to fit wrapWidth.
void WrapLine(const std::u32string& text, const std::vector<int32_t>& adv, size_t b, size_t e, int32_t wrapWidth,
              std::vector<TextLine>* lines) {
    // Units a line may end after: a word (or one character that breaks anywhere) with the spaces
    // that follow it. Spaces that open the line belong to its first word.
    struct Unit {
        size_t begin, textEnd, spaceEnd;
    };
    std::vector<Unit> units;
    size_t i = b;
    while (i < e) {
        const size_t start = i;
        while (i < e && IsSpace(text[i])) ++i;
        if (i < e && IsBreakAnywhere(text[i])) {
            ++i;
        } else {
            while (i < e && !IsSpace(text[i]) && !IsBreakAnywhere(text[i])) ++i;
        }
        const size_t textEnd = i;
        while (i < e && IsSpace(text[i])) ++i;
        units.push_back(Unit{start, textEnd, i});
    }
    if (units.empty()) {
        lines->push_back(TextLine{b, b, 0});
        return;
    }
    size_t k = 0;
    while (k < units.size()) {
        size_t m = k;
        int32_t width = Width(adv, units[k].begin, units[k].textEnd);
        while (m + 1 < units.size()) {
            const int32_t grown = width + Width(adv, units[m].textEnd, units[m + 1].textEnd);
            if (grown > wrapWidth) break;
            width = grown;
            ++m;
        }
        lines->push_back(TextLine{units[k].begin, units[m].textEnd, width});
        k = m + 1;
    }
}

}  // namespace

bool IsBreakAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, punctuation, kana, ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF01 && c <= 0xFF60) ||   // full-width forms
           (c >= 0xFF61 && c <= 0xFF9F);     // half-width katakana
}

std::vector<TextLine> BreakLines(const std::u32string& text, const std::vector<int32_t>& advances, uint32_t format,
                                 int32_t wrapWidth) {
    std::vector<TextLine> lines;
    const size_t n = text.size();
    if (format & DT_SINGLELINE) {
        lines.push_back(TextLine{0, n, Width(advances, 0, n)});
        return lines;
    }
    size_t b = 0;
    while (true) {
        size_t e = b;
        while (e < n && text[e] != U'\n' && text[e] != U'\r') ++e;
        if (format & DT_WORDBREAK)
            WrapLine(text, advances, b, e, wrapWidth, &lines);
        else
            lines.push_back(TextLine{b, e, Width(advances, b, e)});
        if (e >= n) break;
        b = e + ((text[e] == U'\r' && e + 1 < n && text[e + 1] == U'\n') ? 2 : 1);
        if (b >= n) break;   // a final line feed opens no empty line
    }
    return lines;
}

}  // namespace dx
