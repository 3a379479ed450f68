// The list of the data files is read at every start from whatever is on disk: any bytes must be
// read or refused cleanly (with a reason of a few lines), a list read back must be what it says,
// and no path it names may lead out of the data folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/data_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<data_list::Entry> entries;
    std::string why;
    if (!data_list::Parse(text, &entries, &why)) {
        if (why.empty() || !entries.empty()) __builtin_trap();
        // The reason goes into a message box: a few lines, whatever the list holds.
        if (why.size() > 400) __builtin_trap();
        return 0;
    }
    if (entries.empty()) __builtin_trap();
    for (const data_list::Entry& e : entries) {
        const std::string& p = e.path;
        if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) __builtin_trap();
        if (p == ".." || p.rfind("../", 0) == 0 || p.find("/../") != std::string::npos ||
            (p.size() >= 3 && p.compare(p.size() - 3, 3, "/..") == 0))
            __builtin_trap();
    }
    // Written again, it reads back the same.
    std::vector<data_list::Entry> again;
    if (!data_list::Parse(data_list::Format(entries), &again, &why) || again.size() != entries.size()) __builtin_trap();
    for (size_t i = 0; i < entries.size(); ++i)
        if (again[i].path != entries[i].path || again[i].size != entries[i].size || again[i].digest != entries[i].digest)
            __builtin_trap();
    return 0;
}
