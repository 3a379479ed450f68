// Single running instance: an exclusive lock named after the program's title, and one game per
// save folder.
#pragma once
#include <string>

namespace plat {

// Takes the lock for this process (kept until it ends). True when no other instance holds it.
// The lock file lives in the user's runtime folder ($XDG_RUNTIME_DIR, else the temp folder).
bool AcquireSingleInstance(const char* name);
// Lets the lock go (tests).
void ReleaseSingleInstance();

// The user-wide lock cannot see a copy started by another login, by sudo or over ssh (each has
// a runtime folder of its own), yet two copies on one save folder would write over each
// other's saves. So the save folder holds a lock file of its own, taken at start and kept until
// the process ends.
enum class FolderLock {
    Taken,          // this process holds it
    HeldElsewhere,  // another process holds it: another copy of the game uses the folder
    NoPlace,        // the lock file can be neither made nor opened (a read-only folder, where no
                    // save can be written either): the game runs without it
};
// dir is a real folder path (not a game path). *lockFile, when given, gets the lock file's path.
FolderLock LockSaveFolder(const std::string& dir, std::string* lockFile = nullptr);
// Lets it go (tests).
void ReleaseSaveFolder();

}  // namespace plat
