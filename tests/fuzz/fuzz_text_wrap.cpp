// The stop boxes break their text into lines: any bytes at any width must come out in lines no
// wider than the width, with nothing lost but the spaces at the breaks and nothing added.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sys/text_wrap.h"

namespace {

// The text without its spaces, line ends and no-break spaces (which come out as spaces).
std::string Ink(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ' ' || s[i] == '\n') continue;
        if (s[i] == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA0') {
            ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t columns = 2 + data[0] % 80;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string lines = plat::WrapText(text, columns);
    size_t start = 0;
    for (;;) {
        const size_t nl = lines.find('\n', start);
        const std::string_view line = std::string_view(lines).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (plat::DisplayColumns(line) > columns) __builtin_trap();
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    if (Ink(lines) != Ink(text)) __builtin_trap();
    return 0;
}
