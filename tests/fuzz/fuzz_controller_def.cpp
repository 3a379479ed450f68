// Feeds arbitrary bytes to the controller file reader and checks what it hands out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/input/controller_def.h"

// A failed load must leave no entries, and the count may never exceed the input size. Entries are
// read from -1 through count, one past each end, and each must still report device 0..4 and action
// 0..98.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CControllerDef def;
    bool loaded = def.LoadFromBuffer(reinterpret_cast<const char*>(data), size);
    int count = def.GetCount();
    if (!loaded && count != 0) std::abort();
    if (count < 0 || static_cast<size_t>(count) > size) std::abort();
    for (int i = -1; i <= count; ++i) {
        CControllerEntry e = def.GetEntry(i);
        if (e.GetDevice() < 0 || e.GetDevice() > 4) std::abort();
        if (e.GetAction() < 0 || e.GetAction() > 98) std::abort();
    }
    if (def.GetVersion() < 0 || def.GetVersion() > 255) std::abort();
    // Every entry is then put into a key-bind table, where devices 0 and 1 map to group 0 and any
    // other device maps to 1.
    CKeyBindTable table;
    table.Clear();
    for (int i = 0; i < count; ++i) {
        CControllerEntry e = def.GetEntry(i);
        table.Set(i, e.GetAction(), e.GetDevice() < 2 ? 0 : 1, e.GetValue());
    }
    return 0;
}
