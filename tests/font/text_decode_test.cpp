// Text decoding for the font: UTF-8 and Shift-JIS bytes to code points, broken input included.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3dx/text_decode.h"

namespace {

// One table row: a label printed when an expectation fails, the input bytes, and the code points
// the decoder must return.
struct Case {
    const char* what;
    std::string bytes;
    std::u32string want;
};

// Builds a byte string from numbers so that bytes above 0x7F can be written directly; each int is
// narrowed to char, so 0x82 keeps its bit pattern.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

// In Shift-JIS, a single byte such as 0xB1 is a half-width katakana. A lead byte with no trail
// byte becomes U+FFFD. A lead byte before a control byte gives U+FFFD, and the control byte is
// still decoded on its own.
TEST(TextDecode, ShiftJisKnownStrings) {
    const Case cases[] = {
        {"hiragana a", Bytes({0x82, 0xA0}), U"あ"},
        {"the gothic face name", Bytes({0x82, 0x6C, 0x82, 0x72, 0x20, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4E}),
         U"ＭＳ ゴシック"},
        {"kanji", Bytes({0x93, 0xFA, 0x96, 0x7B}), U"日本"},
        {"ASCII with a backslash, as Windows reads it", "a\\b", U"a\\b"},
        {"half-width katakana is one byte", Bytes({0xB1, 0x41}), U"\uFF71A"},
        {"an NEC circled digit", Bytes({0x87, 0x40}), U"\u2460"},
        {"the full-width tilde Windows uses", Bytes({0x81, 0x60}), U"\uFF5E"},
        {"a lead byte cut off at the end", Bytes({0x41, 0x82}), U"A\uFFFD"},
        {"a lead byte before a control byte keeps the control", Bytes({0x82, 0x0A, 0x41}), U"\uFFFD\nA"},
        {"an unassigned pair", Bytes({0x85, 0x40, 0x41}), U"\uFFFDA"},
        {"an empty string", "", U""},
    };
    // The label attached to each expectation names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(dx::DecodeShiftJis(c.bytes.data(), c.bytes.size()), c.want) << c.what;
}

// Each byte of a rejected UTF-8 sequence becomes its own U+FFFD. For example, the surrogate ED A0
// 80 gives three replacements, and the cut-off E3 81 gives two.
TEST(TextDecode, Utf8KnownStringsAndBrokenSequences) {
    const Case cases[] = {
        {"ASCII", "fps 60.0", U"fps 60.0"},
        {"hiragana a", "\xE3\x81\x82", U"あ"},
        {"mixed", "A\xE6\x97\xA5\xE6\x9C\xAC" "B", U"A日本B"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"an overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"cut off at the end", "A\xE3\x81", U"A\uFFFD\uFFFD"},
        {"a stray continuation byte", "\x80" "A", U"\uFFFDA"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(dx::DecodeUtf8(c.bytes.data(), c.bytes.size()), c.want) << c.what;
}

// The count, not a terminator, bounds the bytes read. With 3 of the 4 bytes, the second lead byte
// 0x82 is cut off and becomes U+FFFD.
TEST(TextDecode, CountLimitsTheBytesRead) {
    const char text[] = "\x82\xA0\x82\xA2";   // あい
    EXPECT_EQ(dx::DecodeShiftJis(text, 2), U"あ");
    EXPECT_EQ(dx::DecodeShiftJis(text, 3), U"あ\uFFFD");
    EXPECT_EQ(dx::DecodeUtf8("\xE3\x81\x82", 2), U"\uFFFD\uFFFD");
}

}  // namespace
