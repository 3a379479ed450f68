#include "platform/sys/text_wrap.h"

#include <vector>

#include "platform/sys/utf8.h"

namespace plat {

namespace {

constexpr char32_t kNoBreakSpace = 0x00A0;

// Marks a line may not end with: opening brackets.
bool NoBreakAfter(char32_t c) {
    switch (c) {
        case U'（': case U'「': case U'『': case U'【': case U'〔': case U'〈': case U'《': case U'(':
        case U'[': case U'{':
            return true;
        default:
            return false;
    }
}

struct Char {
    size_t begin, end;  // its bytes in the text
    char32_t c;
    size_t columns;
};

std::vector<Char> Decode(std::string_view s) {
    std::vector<Char> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const size_t len = DecodeUtf8Char(bytes, s.size(), i, &c);
        out.push_back({i, i + len, c, CharColumns(c)});
        i += len;
    }
    return out;
}

// Where a line may end before chars[i] (0 < i < size) without breaking a word.
bool SoftBreakBefore(const std::vector<Char>& chars, size_t i) {
    const char32_t a = chars[i - 1].c, b = chars[i].c;
    if (b == U' ') return true;
    if (a == U' ' || a == kNoBreakSpace || b == kNoBreakSpace) return false;
    const bool wide = chars[i - 1].columns == 2 || chars[i].columns == 2;
    return wide && !NoBreakAfter(a) && !NoLineStartsWith(b);
}

// One line of the text (without its '\n'), broken, appended to out.
void WrapLine(std::string_view line, size_t columns, std::string& out) {
    const std::vector<Char> chars = Decode(line);
    size_t indent = 0;
    while (indent < chars.size() && chars[indent].c == U' ') ++indent;
    // An indent that would leave the text no room is not kept.
    if (indent * 4 > columns) indent = 0;
    const std::string lead(indent, ' ');
    const size_t room = columns - indent;

    auto emit = [&](size_t from, size_t to, bool first) {
        while (to > from && chars[to - 1].c == U' ') --to;
        if (!first) out += '\n';
        out += lead;
        for (size_t k = from; k < to; ++k) {
            if (chars[k].c == kNoBreakSpace) out += ' ';
            else out.append(line.substr(chars[k].begin, chars[k].end - chars[k].begin));
        }
    };

    size_t pos = indent;
    while (pos < chars.size() && chars[pos].c == U' ') ++pos;
    bool first = true;
    while (pos < chars.size()) {
        size_t used = 0;
        size_t soft = 0, slash = 0;  // the last break of each kind seen on this line (0: none)
        size_t i = pos;
        bool full = false;
        for (; i < chars.size(); ++i) {
            if (i > pos && SoftBreakBefore(chars, i)) soft = i;
            if (i > pos && chars[i - 1].c == U'/' && chars[i].c != U' ') slash = i;
            if (chars[i].c == U' ') {
                ++used;  // counted only if text follows it on this line
                continue;
            }
            if (used + chars[i].columns > room) {
                full = true;
                break;
            }
            used += chars[i].columns;
        }
        if (!full) {
            emit(pos, chars.size(), first);
            return;
        }
        size_t end = soft != 0 ? soft : slash != 0 ? slash : i;
        if (end == pos) end = pos + 1;  // a character wider than the whole line goes alone
        emit(pos, end, first);
        first = false;
        pos = end;
        while (pos < chars.size() && chars[pos].c == U' ') ++pos;
    }
}

}  // namespace

bool NoLineStartsWith(char32_t c) {
    switch (c) {
        case U'、': case U'。': case U'，': case U'．': case U'・': case U'：': case U'；': case U'？':
        case U'！': case U'ー': case U'）': case U'」': case U'』': case U'】': case U'〕': case U'〉':
        case U'》': case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ':
        case U'ゅ': case U'ょ': case U'ゎ': case U'ァ': case U'ィ': case U'ゥ': case U'ェ': case U'ォ':
        case U'ッ': case U'ャ': case U'ュ': case U'ョ': case U'ヮ': case U'ヵ': case U'ヶ': case U'々':
        case U'ゝ': case U'ゞ': case U'ヽ': case U'ヾ': case U')': case U']': case U'}': case U',':
        case U';': case U':': case U'!': case U'?':
            return true;
        default:
            return false;
    }
}

size_t CharColumns(char32_t c) {
    const bool wide = (c >= 0x1100 && c <= 0x115F) ||                  // hangul leading jamo
                      (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||  // CJK marks, kana, kanji, yi
                      (c >= 0xAC00 && c <= 0xD7A3) ||                  // hangul syllables
                      (c >= 0xF900 && c <= 0xFAFF) ||                  // CJK compatibility ideographs
                      (c >= 0xFE30 && c <= 0xFE4F) ||                  // CJK compatibility forms
                      (c >= 0xFF00 && c <= 0xFF60) ||                  // full-width forms
                      (c >= 0xFFE0 && c <= 0xFFE6) ||                  // full-width signs
                      (c >= 0x20000 && c <= 0x3FFFD);                  // rarer kanji
    return wide ? 2 : 1;
}

size_t DisplayColumns(std::string_view utf8) {
    size_t n = 0;
    for (const Char& ch : Decode(utf8)) n += ch.columns;
    return n;
}

std::string WrapText(std::string_view text, size_t columns) {
    std::string out;
    if (columns < 2) columns = 2;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        WrapLine(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start), columns, out);
        if (nl == std::string_view::npos) return out;
        out += '\n';
        start = nl + 1;
    }
}

}  // namespace plat
