// Sanitizer builds only: libraries are never unloaded. SDL unloads the GL driver when it
// quits, and memory a driver keeps for the life of the process would then be reported as
// leaked from an unknown module that no suppression can name. Kept loaded, such memory stays
// reachable and attributable.
#include <dlfcn.h>

extern "C" int dlclose(void*) { return 0; }
