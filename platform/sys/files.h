// Files and folders. The game names files the way it always has, with backslashes and in
// any letter case ("Media\DATA\x.dds", ".\Media\Save\", "media\data\"); every such name is
// resolved here to a real file under the program folder, matching each part without regard
// to case, so that "Media\SAVE\" and ".\Media\Save\" are one and the same folder.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The folder holding the running program, with a trailing '/'. Empty when it cannot be found.
const std::string& ProgramDir();
// Points the program folder somewhere else (tests use a temporary folder). "" restores it.
void SetProgramDir(const std::string& dir);

// Turns a game path into a real path. Relative game paths are taken from the program folder;
// an absolute path that lies under the program folder is resolved the same way. Every part
// that exists is matched without regard to case; parts that do not exist keep their spelling.
std::string ResolvePath(std::string_view gamePath);

// fopen of a resolved game path.
FILE* OpenFile(std::string_view gamePath, const char* mode);

bool FileExists(std::string_view gamePath);
bool DirectoryExists(std::string_view gamePath);
// What a game path names: nothing, a plain file, or something that is not a plain file (a
// folder, a FIFO, a device), which the game neither reads nor writes over; *why then says what
// it is, for the caller's log line.
enum class PathKind { Missing, File, Other };
PathKind KindOfPath(std::string_view gamePath, std::string* why = nullptr);
// Creates the folder and the folders above it; true when it exists afterwards.
bool MakeDirectories(std::string_view gamePath);
// The size of a file, or -1.
int64_t FileSize(std::string_view gamePath);

// What the game accepts of an outside file before it reads a byte: the sizes a kind of file
// may have (an exact size when both bounds are equal), and the kind's name for log lines.
// Files come from players and mods, so a file named like a save may be anything: a 1.5 GB
// image read whole before its size was looked at took seconds and gigabytes to refuse.
struct FileLimit {
    const char* kind;
    uint64_t minSize;
    uint64_t maxSize;
};

constexpr FileLimit ExactFileSize(const char* kind, uint64_t size) { return FileLimit{kind, size, size}; }

// The upper sizes of the kinds of files the game reads whole. Each is well above the largest
// file of its kind the game can use, and small enough that a stray file costs nothing.
namespace file_limit {
// A 4096 x 4096 32-bit picture with all its smaller levels, or an 8192 x 8192 compressed one.
constexpr FileLimit kTexture{"texture", 0, uint64_t(128) << 20};
constexpr FileLimit kModel{"model", 0, uint64_t(64) << 20};
constexpr FileLimit kAnimation{"animation", 0, uint64_t(16) << 20};
constexpr FileLimit kSoundBank{"sound bank", 0, uint64_t(128) << 20};
// Long music is played from the file piece by piece; a whole hour of CD sound is 635 MB.
constexpr FileLimit kSound{"sound", 0, uint64_t(1) << 30};
constexpr FileLimit kEffect{"effect", 0, uint64_t(64) << 10};
constexpr FileLimit kControllerDef{"controller definition", 0, uint64_t(1) << 20};
// Anything else read through the game's raw file reader.
constexpr FileLimit kData{"data file", 0, uint64_t(64) << 20};
}  // namespace file_limit

enum class FileRead {
    Ok,
    Missing,     // no such file (or a folder on its way is missing)
    Refused,     // there, but not a plain file of an acceptable size
    Unreadable,  // there, but the system will not let it be opened or read (no permission, a disk error)
};

// Opens an outside file for reading after checking it: only a regular file (never waiting on
// a FIFO or a device) whose size lies within the limit. On Ok, *fd is an open descriptor the
// caller closes and *size the file's size; otherwise *why says why (for the caller's one log
// line) and nothing is left open.
FileRead OpenOutsideFile(std::string_view gamePath, const FileLimit& limit, int* fd, uint64_t* size,
                         std::string* why = nullptr);
// The same, as a stdio stream.
FileRead OpenOutsideFile(std::string_view gamePath, const FileLimit& limit, FILE** file,
                         std::string* why = nullptr);

// Reads a whole outside file after the checks of OpenOutsideFile; at most the size the file
// had when it was checked is ever read. out is empty unless Ok.
FileRead ReadOutsideFile(std::string_view gamePath, const FileLimit& limit, std::vector<uint8_t>& out,
                         std::string* why = nullptr);

// Writes a file so that a failure never destroys what was there: the data goes to a
// temporary file in the same folder, is flushed to disk, then renamed over the old file, and
// the folder is flushed so the rename survives a power cut. The file keeps the old one's
// permissions (0644 for a new file). A file that is a symbolic link (a player keeping saves in
// a synced folder) stays a link: the file it points to is the one replaced, through a
// temporary file in that file's folder; a link to a file not there yet makes it, when its
// folder exists. Temporary files left by a save that was killed are removed first. A failure
// writes one log line saying why, naming the file and the folder it was being written in, and
// LastSaveFailureInfo tells it in the player's terms, with that folder.
bool WriteFileAtomic(std::string_view gamePath, const void* data, size_t size);

// Why a save failed, in the terms a player can act on.
enum class SaveFailure {
    None,
    FolderNotWritable,  // no permission, or a read-only disk
    DiskFull,           // no space left, or the user's quota used up
    TooLarge,           // larger than the file-size limit the system puts on the game (ulimit -f)
    NoFolder,           // the folder the file goes in is not there
    NoFreeName,         // every name the file may take is taken (all of a pilot's replay numbers)
    Other,              // anything else (a disk error, something in the file's place): the log says what
};
SaveFailure SaveFailureOf(int err);
// The most recent failed save of this process: why, and where.
struct SaveFailureInfo {
    SaveFailure why = SaveFailure::None;
    // The folder the file was being written in: the file's own, or, for a file that is a
    // symbolic link, the folder of the file the links lead to; as the system reaches it (the
    // part of the way that exists resolved on disk, through linked folders; only what does not
    // exist cleaned as text), absolute, without "." or ".." parts and without a closing '/'.
    // Empty for a failure found before a file was written, and when the links could not be
    // followed (a loop, a link that cannot be read).
    std::string folder;
};
// Why the most recent failed save of this process failed (None when none has). Kept until the
// next failure, so a screen that saved two files tells the reason of whichever failed.
SaveFailure LastSaveFailure();
SaveFailureInfo LastSaveFailureInfo();
// For failures found before a file is written (no folder to write in, no file name free).
void NoteSaveFailure(SaveFailure why);
// Whether two paths name one folder: the same path once made absolute and resolved as
// SaveFailureInfo's folder is, or the same folder on disk.
bool IsSameFolder(std::string_view a, std::string_view b);

// Writes past the file-size limit the system may put on the process (ulimit -f, a container's
// limit) then fail with an error, as on a full disk, instead of ending the process with
// SIGXFSZ. Called at start; every save makes sure of it too.
void IgnoreFileSizeLimitSignal();

// Removes the temporary files a killed save left in a folder (only names WriteFileAtomic
// makes; nothing else is touched). A temporary file a save is still writing, whatever process
// it runs in, is held locked by it and left alone. The number removed.
int RemoveLeftoverTempFiles(std::string_view gameDir);
// True when a file name is one WriteFileAtomic gives its temporary files.
bool IsSaveTempName(std::string_view name);

// Removes a file. True when it is gone.
bool RemoveFile(std::string_view gamePath);

// The names (not paths) of the plain files in a folder, sorted without regard to case.
std::vector<std::string> ListFiles(std::string_view gameDir);

// Hooks for tests: when set, WriteFileAtomic stops after writing this many bytes of the
// temporary file (-1 = never): it fails as on a full disk, or, with kill, the process is
// killed there as a crash or a power cut would end it.
void SetWriteFailureAfter(int64_t bytes, bool kill = false);
// When set, the process stops itself (SIGSTOP) after writing this many bytes of the temporary
// file (-1 = never) and goes on with the save once continued: a save caught half-written.
void SetWritePauseAfter(int64_t bytes);

}  // namespace plat
