// The name entry of the pilot registration: the four character pages, the voiced and
// semi-voiced marks and the rules for adding a character to a name.
#pragma once

namespace name_entry {

constexpr int kPages = 4;          // hiragana, katakana, capitals, small letters
constexpr int kColumns = 15;
constexpr int kRows = 4;
constexpr int kEndTab = 4;         // the tab after the four pages: ends the entry
constexpr int kMaxNameLen = 13;
constexpr int kNameUnits = 64;

constexpr char16_t kVoicedMark = 0x309B;
constexpr char16_t kSemiVoicedMark = 0x309C;

// The character of a cell of a character page (a space for the empty cells).
char16_t PageChar(int page, int row, int column);

// What entering a character did to the name.
enum class Entered {
    Nothing,   // refused or no change: no cue
    Changed,   // appended, or the last character took a mark
};

// Enters c into the name of len characters (name holds kNameUnits units, zero-terminated):
// a mark changes the last character by its table, a space cannot start a name, and a name
// of kMaxNameLen characters takes nothing more.
Entered Enter(char16_t* name, int* len, char16_t c);

// Removes the last character; false when the name is empty.
bool RemoveLast(char16_t* name, int* len);

// The character with the mark, or 0 when the mark does not apply to it.
char16_t WithVoicedMark(char16_t c);
char16_t WithSemiVoicedMark(char16_t c);

}  // namespace name_entry
