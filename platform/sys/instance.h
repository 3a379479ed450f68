// Single running instance: an exclusive lock named after the program's title.
#pragma once

namespace plat {

// Takes the lock for this process (kept until it ends). True when no other instance holds it.
// The lock file lives in the user's runtime folder ($XDG_RUNTIME_DIR, else the temp folder).
bool AcquireSingleInstance(const char* name);
// Lets the lock go (tests).
void ReleaseSingleInstance();

}  // namespace plat
