/*
 * Checks the text helpers that turn UTF-8 into UTF-16, cut UTF-8 without splitting a character,
 * and make file-name parts from UTF-16 names. The cases cover malformed input, buffers that are
 * too small and characters that are unsafe in file names.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/text_codec.h"

TEST(TextCodec, Utf8ToUtf16HandlesMalformedAndTightBuffers) {
    struct Case {
        std::string in;
        size_t outUnits;
        std::u16string want;
    } cases[] = {
        {"abc", 8, u"abc"},
        {"\xC3\xA9", 8, u"\u00E9"},
        {"\xF0\x9F\x98\x80", 8, u"\U0001F600"},
        {"\xF0\x9F\x98\x80", 1, u""},         // a surrogate pair does not fit in one unit
        {"\xC3", 8, u"\uFFFD"},               // cut short
        {"\xC0\xAF", 8, u"\uFFFD\uFFFD"},     // overlong '/'
        {"\xED\xA0\x80", 8, u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xFF" "a", 8, u"\uFFFDa"},
        {"abcdef", 4, u"abcd"},               // no room for a terminator: cut, unterminated
    };
    for (const Case& c : cases) {
        // The 0x7777 filler exposes any write past outUnits or any unit left unset.
        char16_t out[8];
        for (char16_t& u : out) u = 0x7777;
        size_t n = Utf8ToUtf16(c.in.c_str(), c.in.size(), out, c.outUnits);
        EXPECT_EQ(std::u16string(out, n), c.want) << c.in;
        // Every unit after the converted text, up to outUnits, must be zero.
        for (size_t k = n; k < c.outUnits; ++k) EXPECT_EQ(out[k], 0) << c.in;
        if (c.outUnits < 8) {
            EXPECT_EQ(out[c.outUnits], 0x7777) << c.in;
        }
    }
}

TEST(TextCodec, CutUtf8KeepsWholeCharacters) {
    std::string s = "a\xC3\xA9\xE5\xA4\xAA\xF0\x9F\x98\x80";  // a é 太 😀 : 1+2+3+4 bytes
    size_t want[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 10};
    // A cut never ends inside a character. With max 2 the result is 1, because é ends at byte 3;
    // with max 9 it is 6, because the emoji ends at byte 10.
    for (size_t max = 0; max < 12; ++max) EXPECT_EQ(CutUtf8(s, max).size(), want[max]) << max;
}

TEST(TextCodec, FileParts) {
    // '/', '\\', DEL and U+0085 each become '_', and 19 is the length limit.
    EXPECT_EQ(NameToFilePart(u"a/b\\c\x7F" u"d\x85" u"e", 19), "a_b_c_d_e");
    EXPECT_EQ(NameToFilePart(u"abcdef", 3), "abc");
    EXPECT_EQ(NameToFilePart(u"\U0001F600x", 19), "\xF0\x9F\x98\x80x");
    // A lone low surrogate turns into U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(NameToFilePart(u"\xDC00", 19), "\xEF\xBF\xBD");
    EXPECT_TRUE(IsSafeFilePart("Aya \xE5\xA4\xAA"));
    // Separators, a tab, DEL and the C1 control U+0085 (C2 85 in UTF-8) are all rejected.
    for (const char* bad : {"a/b", "a\\b", "a\tb", "\x7F", "\xC2\x85"}) EXPECT_FALSE(IsSafeFilePart(bad)) << bad;
}
