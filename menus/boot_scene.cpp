#include "menus/boot_scene.h"

#include "engine/util/debug.h"

CObjScn0101::CObjScn0101(void*) {}

int CObjScn0101::Create() {
    DebugOutputString("*** CObjScn0101::Create() : Started. \n");
    return 1;
}
