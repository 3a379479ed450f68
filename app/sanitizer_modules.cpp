// Sanitizer builds only: libraries are never unloaded. SDL unloads the GL driver when it
// quits, and memory a driver keeps for the life of the process would then be reported as
// leaked from an unknown module that no suppression can name. Kept loaded, such memory stays
// reachable and attributable.
#include <dlfcn.h>

extern "C" int dlclose(void*) { return 0; }

// Leaks inside other libraries that the game cannot free. In a real window SDL talks to the
// session bus, and libdbus keeps a buffer (1,032 bytes) it never hands back; and when the
// display goes away under the game, SDL is not shut down at the end (its window system's
// teardown would wait on the dead connection for ever), so the D-Bus connection it opened on
// the way stays with the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
