// The list of the game's data files. What makes the data folder writes it last (the generator,
// then each build step that adds files after it): every file with its size and digest. The game
// reads it at start and measures the folder against it, so that data made only in part (a
// generation cut short, a partial copy, a failing disk) stops the game with one message instead
// of running on without textures or ground.
//
// The list is plain text: a first line "TORVANE DATA FILES 1", then one line per file, its path
// in the folder ('/' between folders), its size in bytes and its digest (plat::SampledDigest, 8
// hex digits), separated by tabs, in the order of their paths; and a last line "end" and the
// number of files, so that a list cut short at the end of a line is known for what it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace data_list {

// The list's name in the data folder.
inline constexpr char kListName[] = "FILELIST.TXT";

struct Entry {
    std::string path;
    uint64_t size = 0;
    uint32_t digest = 0;
};

std::string Format(const std::vector<Entry>& entries);
// The list is outside input: anything but a list as Format writes it (and at least one file)
// is refused, with the line and what is wrong with it in why (a field it quotes is cut short,
// so a line of megabytes gives a message of a line). Lines ended by CR LF read as the same
// list: the end of line is all a Windows tool or a checkout on Windows changes of it.
bool Parse(std::string_view text, std::vector<Entry>* entries, std::string* why);

// Writes the list of every plain file under a data folder (a real path), its sub-folders
// included, but the list itself and the temporary files of a write in progress. The old list
// stays whole until the new one replaces it. False, with why, when a file cannot be read or
// the list cannot be written.
bool WriteFor(const std::string& dir, std::string* why);

// What is wrong with a data folder, one file at a time.
struct Problem {
    enum class Kind {
        Missing,     // the file is not there
        Unopenable,  // there, but the system will not let it be opened (no permission, a loop of links)
        Unreadable,  // there, but not a file the game reads (a folder, a file too large), or a read failed
        Damaged,     // (the list only) read, but not a list
        WrongSize,
        WrongContents,
    };
    Kind kind = Kind::Missing;
    bool list = false;   // the problem is the list's own
    std::string file;    // its path in the folder, as the list names it
    std::string reason;  // why it cannot be opened or read, or what is wrong with the list
    uint64_t size = 0;   // WrongSize: the file's size, and the size the list gives it
    uint64_t listed = 0;
};
// A problem in a sentence without its full stop, in English and in Japanese. The system's own
// reasons stay as the system gives them.
std::string English(const Problem& p);
std::string Japanese(const Problem& p);

// How a data folder (a game path, "Media\\DATA\\") measures against its list.
struct Problems {
    std::vector<Problem> first;  // the first few
    size_t count = 0;            // all of them
    bool empty() const { return count == 0; }
};
// Every file of the list is looked for (matched without regard to case, as the game opens its
// files), its size compared and its digest taken. keep says how many problems to describe.
Problems Check(std::string_view gameDir, size_t keep);

}  // namespace data_list
