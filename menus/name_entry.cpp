/*
 * Keeps the name entry's four character pages and edits a zero-terminated name in place. PageChar
 * reads one cell of the page tables; Enter appends the chosen character, except that the two mark
 * characters rewrite the last character through the voiced or semi-voiced table instead of being
 * stored; RemoveLast takes one character off and moves the terminator back.
 */
#include "menus/name_entry.h"

#include <cstddef>

namespace name_entry {

namespace {

// The pages row by row, fifteen characters a row.
constexpr char16_t kPageText[kPages][kRows][kColumns + 1] = {
    {u"あいうえおかきくけこさしすせそ", u"たちつてとなにぬねのはひふへほ", u"まみむめもや ゆ よらりるれろ",
     u"わをんっゃゅょぁぃぅぇぉー\u309B\u309C"},
    {u"アイウエオカキクケコサシスセソ", u"タチツテトナニヌネノハヒフヘホ", u"マミムメモヤ ユ ヨラリルレロ",
     u"ワヲンッャュョァィゥェォー\u309B\u309C"},
    {u"ABCDEFGHIJKLMNO", u"PQRSTUVWXYZ\u201C\u201D\uFF01\uFF1F", u"0123456789+-=/*",
     u"\u300C\u300D\u3002\u3001\uFF5E\uFF3E\u30FB\uFF20\u25CB\u25B3\u25A1\u00D7\u0414\uFF3F "},
    {u"abcdefghijklmno", u"pqrstuvwxyz\u2018\u2019\uFF01\uFF1F", u"0123456789+-=/*",
     u"\uFF08\uFF09\uFF0E\uFF0C\uFF1B\uFF1A\uFFE5\uFF04\uFF05\uFF06\uFF03\uFF1C\uFF1E\u2200 "},
};

struct Pair {
    char16_t from, to;
};

// Hiragana first, then katakana.
constexpr Pair kVoiced[] = {
    {u'か', u'が'}, {u'き', u'ぎ'}, {u'く', u'ぐ'}, {u'け', u'げ'}, {u'こ', u'ご'}, {u'さ', u'ざ'}, {u'し', u'じ'},
    {u'す', u'ず'}, {u'せ', u'ぜ'}, {u'そ', u'ぞ'}, {u'た', u'だ'}, {u'ち', u'ぢ'}, {u'つ', u'づ'}, {u'て', u'で'},
    {u'と', u'ど'}, {u'は', u'ば'}, {u'ひ', u'び'}, {u'ふ', u'ぶ'}, {u'へ', u'べ'}, {u'ほ', u'ぼ'}, {u'う', u'ヴ'},
    {u'カ', u'ガ'}, {u'キ', u'ギ'}, {u'ク', u'グ'}, {u'ケ', u'ゲ'}, {u'コ', u'ゴ'}, {u'サ', u'ザ'}, {u'シ', u'ジ'},
    {u'ス', u'ズ'}, {u'セ', u'ゼ'}, {u'ソ', u'ゾ'}, {u'タ', u'ダ'}, {u'チ', u'ヂ'}, {u'ツ', u'ヅ'}, {u'テ', u'デ'},
    {u'ト', u'ド'}, {u'ハ', u'バ'}, {u'ヒ', u'ビ'}, {u'フ', u'ブ'}, {u'ヘ', u'ベ'}, {u'ホ', u'ボ'}, {u'ウ', u'ヴ'},
};
constexpr Pair kSemiVoiced[] = {
    {u'は', u'ぱ'}, {u'ひ', u'ぴ'}, {u'ふ', u'ぷ'}, {u'へ', u'ぺ'}, {u'ほ', u'ぽ'},
    {u'ハ', u'パ'}, {u'ヒ', u'ピ'}, {u'フ', u'プ'}, {u'ヘ', u'ペ'}, {u'ホ', u'ポ'},
};

// Linear search where the first match wins; 0 means no pair starts with c.
template <std::size_t N>
char16_t Lookup(const Pair (&table)[N], char16_t c) {
    for (const Pair& p : table)
        if (p.from == c) return p.to;
    return 0;
}

}  // namespace

char16_t PageChar(int page, int row, int column) {
    // Any out-of-range cell reads as a space, the same as the blank cells of the tables.
    if (page < 0 || page >= kPages || row < 0 || row >= kRows || column < 0 || column >= kColumns) return u' ';
    return kPageText[page][row][column];
}

// Both う and ウ give katakana ヴ.
char16_t WithVoicedMark(char16_t c) { return Lookup(kVoiced, c); }
char16_t WithSemiVoicedMark(char16_t c) { return Lookup(kSemiVoiced, c); }

// Appending writes the terminator one past the new end, so with kMaxNameLen 13 the last unit ever
// written is name[13].
Entered Enter(char16_t* name, int* len, char16_t c) {
    if (c == kVoicedMark || c == kSemiVoicedMark) {
        if (*len <= 0) return Entered::Nothing;
        // A mark replaces the last character and leaves len as it is: "か" with the voiced mark
        // becomes "が".
        const char16_t marked = c == kVoicedMark ? WithVoicedMark(name[*len - 1]) : WithSemiVoicedMark(name[*len - 1]);
        // No pair, as for あ or an already marked が, leaves the name unchanged, so a second mark on
        // the same character is refused.
        if (marked == 0) return Entered::Nothing;
        name[*len - 1] = marked;
        return Entered::Changed;
    }
    // Only a leading space is refused; later spaces are appended like any character.
    if (c == u' ' && *len == 0) return Entered::Nothing;
    if (*len >= kMaxNameLen) return Entered::Nothing;
    name[*len] = c;
    ++*len;
    name[*len] = 0;
    return Entered::Changed;
}

bool RemoveLast(char16_t* name, int* len) {
    if (*len <= 0) return false;
    --*len;
    name[*len] = 0;
    return true;
}

}  // namespace name_entry
