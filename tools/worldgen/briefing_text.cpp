/*
 * Parses a tab-separated briefing script into per-lesson briefings and serves them from a cache
 * loaded on first use. ParseBriefings opens a new Briefing at each lesson line and appends every
 * other kind of line to the most recent one. Briefings reads the build's script file once and
 * keeps either the parsed list or nothing. FindBriefing searches that cached list.
 */
#include "tools/worldgen/briefing_text.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

namespace worldgen {

namespace {

// Splits at every tab and keeps empty fields: "text" gives one field and "a\t" gives "a" and "".
// The result is never empty, so f[0] is always there.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

// Always returns false, so a caller can return its result directly; why may be null when the
// caller wants no message.
bool Fail(std::string* why, int lineNo, const std::string& what) {
    if (why != nullptr) *why = "line " + std::to_string(lineNo) + ": " + what;
    return false;
}

}  // namespace

bool ParseBriefings(const std::string& text, std::vector<Briefing>& out, std::string* why) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Dropping a trailing carriage return lets files with CRLF line ends parse like LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Fields(line);
        const std::string& kind = f[0];
        if (kind == "lesson") {
            if (f.size() != 3 || f[2].empty()) return Fail(why, lineNo, "a lesson line is its number and its title");
            int n = 0;
            try {
                size_t used = 0;
                // The used check rejects trailing characters such as "12x"; a non-number or
                // out-of-range value throws, and all such cases end as 0 and fail the range check.
                n = std::stoi(f[1], &used);
                if (used != f[1].size()) n = 0;
            } catch (...) {
                n = 0;
            }
            if (n < 1 || n > 25) return Fail(why, lineNo, "a lesson number runs from 1 to 25");
            for (const Briefing& b : out)
                if (b.lesson == n) return Fail(why, lineNo, "lesson " + f[1] + " is briefed twice");
            out.push_back({n, f[2], {}});
            continue;
        }
        // Every non-lesson line belongs to the lesson opened before it, so one must already exist.
        if (out.empty()) return Fail(why, lineNo, "a line before the first lesson");
        BriefingLine l;
        // Counts the kind plus its fields: "key\tX Z\tthrottle" has 3, while head, text, item and
        // step have 2.
        size_t fields = 2;
        if (kind == "info") l.kind = BriefingLine::Kind::Info, fields = 3;
        else if (kind == "head") l.kind = BriefingLine::Kind::Head;
        else if (kind == "text") l.kind = BriefingLine::Kind::Text;
        else if (kind == "item") l.kind = BriefingLine::Kind::Item;
        else if (kind == "step") l.kind = BriefingLine::Kind::Step;
        else if (kind == "key") l.kind = BriefingLine::Kind::Key, fields = 3;
        else return Fail(why, lineNo, "unknown kind \"" + kind + "\"");
        if (f.size() != fields) return Fail(why, lineNo, "\"" + kind + "\" takes " + std::to_string(fields - 1) + " field(s)");
        for (size_t i = 1; i < fields; ++i)
            if (f[i].empty()) return Fail(why, lineNo, "an empty field");
        l.a = f[1];
        if (fields == 3) l.b = f[2];
        out.back().lines.push_back(l);
    }
    return true;
}

const std::vector<Briefing>* Briefings() {
    static std::optional<std::vector<Briefing>> briefings;
    static bool tried = false;
    // tried is set before reading, so a missing or bad script is reported once and never read
    // again.
    if (!tried) {
        tried = true;
        std::ifstream file(TORVANE_BRIEFING_SCRIPT, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::vector<Briefing> parsed;
        std::string why;
        if (!file) {
            std::fprintf(stderr, "worldgen: cannot read the briefings %s\n", TORVANE_BRIEFING_SCRIPT);
        } else if (!ParseBriefings(text.str(), parsed, &why)) {
            std::fprintf(stderr, "worldgen: %s: %s\n", TORVANE_BRIEFING_SCRIPT, why.c_str());
        } else {
            briefings = std::move(parsed);
        }
    }
    // The pointer refers to the function-local static, so it stays valid for the rest of the run.
    return briefings ? &*briefings : nullptr;
}

const Briefing* FindBriefing(int lesson) {
    const std::vector<Briefing>* all = Briefings();
    if (all == nullptr) return nullptr;
    // Linear search; the parser guarantees at most one briefing per lesson number.
    for (const Briefing& b : *all)
        if (b.lesson == lesson) return &b;
    return nullptr;
}

}  // namespace worldgen
