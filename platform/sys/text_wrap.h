// Lines of plain text broken to a width, for the message boxes and the terminal: widths are
// counted in display columns, where a Japanese character takes two.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// The columns a character takes: two for the wide characters of East Asian scripts (kana,
// kanji, full-width forms, hangul), one for every other.
size_t CharColumns(char32_t c);
// The columns a UTF-8 text takes on one line.
size_t DisplayColumns(std::string_view utf8);

// Whether a line may not begin with this character: closing brackets and punctuation, small
// kana, the long-vowel and repetition marks (it stays with the character before it).
bool NoLineStartsWith(char32_t c);

// Breaks UTF-8 text into lines of at most `columns` display columns. Each line of the text
// (ended by '\n') is broken on its own, and empty lines stay. A line breaks at a space (the
// spaces at the break are dropped), or between two characters of which one is Japanese, but
// never before a closing mark (。、」） and the like, small kana, the long-vowel mark) nor
// after an opening one (「（). A word longer than a line (a folder's path) is broken after a
// '/' where one fits, else where the line is full. A line that begins with spaces keeps them,
// and so do the lines it is broken into. A no-break space (U+00A0) holds the words on either
// side together (a command with its argument) and comes out as a plain space.
std::string WrapText(std::string_view text, size_t columns);

}  // namespace plat
