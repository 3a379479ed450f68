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
// Creates the folder and the folders above it; true when it exists afterwards.
bool MakeDirectories(std::string_view gamePath);
// The size of a file, or -1.
int64_t FileSize(std::string_view gamePath);

// Reads a whole file. False (and out cleared) when it cannot be opened or read.
bool ReadWholeFile(std::string_view gamePath, std::vector<uint8_t>& out);

// Writes a file so that a failure never destroys what was there: the data goes to a
// temporary file in the same folder, is flushed to disk, then renamed over the old file.
bool WriteFileAtomic(std::string_view gamePath, const void* data, size_t size);

// Removes a file. True when it is gone.
bool RemoveFile(std::string_view gamePath);

// The names (not paths) of the plain files in a folder, sorted without regard to case.
std::vector<std::string> ListFiles(std::string_view gameDir);

// A hook for tests: when set, WriteFileAtomic fails after writing this many bytes of the
// temporary file (-1 = never), as a full disk or a crash would.
void SetWriteFailureAfter(int64_t bytes);

}  // namespace plat
