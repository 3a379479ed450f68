// Text broken into lines for the message boxes: widths in display columns (a Japanese character
// takes two), breaks at spaces and between Japanese characters but not next to the marks that
// may not begin or end a line, a long path broken after a '/', a command kept whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/text_wrap.h"

TEST(TextWrap, ColumnsCountAJapaneseCharacterAsTwo) {
    struct Case {
        const char* text;
        size_t columns;
    };
    const Case cases[] = {
        {"", 0},
        {"./run.sh", 8},
        {"ゲーム", 6},
        {"（/tmp/x）", 10},
        {"ＡＢ１", 6},       // full-width Latin letters and digits
        {"ｹﾞｰﾑ", 4},        // half-width kana
        {"caf\xc3\xa9", 4},  // an accented Latin letter
        {"한국", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::DisplayColumns(c.text), c.columns) << c.text;
}

TEST(TextWrap, LinesBreakWhereAReaderExpects) {
    struct Case {
        const char* what;
        const char* text;
        size_t columns;
        const char* lines;
    };
    const Case cases[] = {
        {"a line that fits", "Only one can run at a time.", 64, "Only one can run at a time."},
        {"at the last space that fits", "aaa bbb ccc", 9, "aaa bbb\nccc"},
        {"exactly full", "aaa bbb ccc", 11, "aaa bbb ccc"},
        {"the spaces at a break dropped", "aaa    bbb", 5, "aaa\nbbb"},
        {"its own line ends and empty lines kept", "a b\n\nc", 2, "a\nb\n\nc"},
        {"an indented line indents its continuation", "  p;\n  the first of the files;", 12,
         "  p;\n  the first\n  of the\n  files;"},
        // A path longer than a line starts on a line of its own and breaks after a '/'.
        {"a long path", "The folder /tmp/abcdefgh/Media/DATA is missing", 20,
         "The folder\n/tmp/abcdefgh/Media/\nDATA is missing"},
        {"a path that fits moves whole", "at /tmp/x/Media/DATA now", 20, "at /tmp/x/Media/DATA\nnow"},
        {"a path that fits moves whole to the next line", "in the folder /tmp/x/Media/DATA", 20,
         "in the folder\n/tmp/x/Media/DATA"},
        {"a word without a '/' broken where the line is full", "abcdefghijkl", 5, "abcde\nfghij\nkl"},
        // A no-break space holds a command together and comes out as a space.
        {"a command kept whole", "run cmake\u00A0--build now", 14, "run\ncmake --build\nnow"},
        // Japanese breaks between characters, each two columns wide.
        {"Japanese between characters", "ゲームのデータ", 8, "ゲームの\nデータ"},
        {"no line begins with a full stop", "データがありません。", 18, "データがありませ\nん。"},
        {"no line begins with the long-vowel mark", "ゲームゲーム", 4, "ゲー\nム\nゲー\nム"},
        {"no line begins with a small kana", "きゃあきゃあ", 4, "きゃ\nあ\nきゃ\nあ"},
        // A bracket stays with what it encloses; the path inside it is one word.
        {"brackets stay with their path", "ゲーム（/tmp/x）が", 10, "ゲーム\n（/tmp/x）\nが"},
        {"a path in Japanese broken after a '/'", "データ（/tmp/abc/Media/DATA）が", 14,
         "データ\n（/tmp/abc/\nMedia/DATA）が"},
        {"spaces around a Latin name", "ファイルの一覧 FILELIST.TXT がありません", 24,
         "ファイルの一覧\nFILELIST.TXT がありませ\nん"},
    };
    for (const Case& c : cases) {
        const std::string lines = plat::WrapText(c.text, c.columns);
        EXPECT_EQ(lines, c.lines) << c.what;
        size_t start = 0;
        while (start <= lines.size()) {
            size_t end = lines.find('\n', start);
            if (end == std::string::npos) end = lines.size();
            EXPECT_LE(plat::DisplayColumns(lines.substr(start, end - start)), c.columns) << c.what << ": " << lines;
            start = end + 1;
        }
    }
}
