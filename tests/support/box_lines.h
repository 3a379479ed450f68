// Reading a stop box's text as a player does: line by line, and a folder broken across lines
// put together again.
#pragma once
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) return lines;
        start = nl + 1;
    }
}

// The text with every line that ends in '/' joined to the next (its indent dropped): a path
// broken after a '/' reads whole again.
inline std::string JoinedAfterSlashes(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && !out.empty() && out.back() == '/') {
            const size_t start = lines[i].find_first_not_of(' ');
            if (start != std::string::npos) out += lines[i].substr(start);
        } else {
            if (i > 0) out += '\n';
            out += lines[i];
        }
    }
    return out;
}

}  // namespace test_support
