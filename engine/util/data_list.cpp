/*
 * Writes, parses and checks the list of data files. WriteFor walks a folder, digests every regular
 * file and writes Format's text. Check reads that text back through Parse and compares each named
 * file's size and digest with the folder. Format and Parse share one layout: a header line, one
 * tab-separated path, size and hex-digest line per file, and an "end" line with the count. The
 * small parsing helpers each validate one field and keep message text bounded through Quote.
 */
#include "engine/util/data_list.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>

#include "platform/sys/file_digest.h"
#include "platform/sys/files.h"

namespace data_list {

namespace {

// Compared whole with the first line once a trailing CR is removed, so any other first line
// refuses the list.
constexpr std::string_view kHeader = "TORVANE DATA FILES 1";
constexpr std::string_view kEnd = "end";
// A list of every file of the full world is about 100 KB.
constexpr plat::FileLimit kListLimit{"list of data files", 0, uint64_t(4) << 20};
// No file of the data is near this; a size beyond it is a damaged line, not a file to look for.
constexpr uint64_t kMaxFileSize = uint64_t(1) << 40;
// Longest path Parse accepts: 255 characters pass and 256 are refused as too long.
constexpr size_t kMaxPath = 255;

// A field of the list as a message quotes it: at most a few dozen characters, anything but
// printable ASCII as '?', and the length of what was cut.
constexpr size_t kQuoted = 32;

// Keeps at most the first kQuoted bytes and turns each byte outside 0x20..0x7E into '?', so a tab,
// a CR or a multi-byte character shows as question marks.
std::string Printable(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size() && i < kQuoted; ++i) {
        const auto u = static_cast<unsigned char>(s[i]);
        out += u >= 0x20 && u < 0x7F ? s[i] : '?';
    }
    return out;
}

// A short field is only quoted. A 40-character field gives its first 32 characters, then ...",
// then "(40 characters)".
std::string Quote(std::string_view s) {
    if (s.size() <= kQuoted) return '"' + Printable(s) + '"';
    return '"' + Printable(s) + "...\" (" + std::to_string(s.size()) + " characters)";
}

// Refuses, with why, an empty or over-long name, any control character or backslash, and any
// empty, "." or ".." segment. A leading, trailing or doubled '/' makes an empty segment, so it
// fails too.
bool ParsePath(std::string_view s, std::string* why) {
    if (s.empty() || s.size() > kMaxPath) {
        *why = s.empty() ? "no file name" : "a file name longer than " + std::to_string(kMaxPath) + " characters";
        return false;
    }
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\') {
            *why = "a file name with a control character or a backslash";
            return false;
        }
    }
    // A path inside the data folder: a list cannot send the game to look elsewhere.
    size_t start = 0;
    // start moves past each '/'. For "a/b" it checks "a", then "b", then start is 4 and the loop
    // ends. For "a/", start reaches 2, which equals the size, so the last segment is empty.
    while (start <= s.size()) {
        size_t slash = s.find('/', start);
        if (slash == std::string_view::npos) slash = s.size();
        const std::string_view part = s.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            *why = Quote(s) + " is not a path inside the data folder";
            return false;
        }
        start = slash + 1;
    }
    return true;
}

// Accepts decimal digits only, with no sign or spaces. More than 20 digits cannot fit a uint64_t
// and is refused before the loop.
bool ParseNumber(std::string_view s, uint64_t max, uint64_t* out) {
    if (s.empty() || s.size() > 20) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Refuses before v * 10 + d could pass max. With max 1000, v 100 and d 1, (1000 - 1) / 10
        // = 99 < 100, so 1001 is refused. With d 0, 100 is not above 100, so 1000 passes.
        if (v > (max - d) / 10) return false;
        v = v * 10 + d;
    }
    *out = v;
    return true;
}

// Needs exactly eight lowercase hex digits, as Format's "%08" PRIx32 writes them; uppercase is
// refused.
bool ParseDigest(std::string_view s, uint32_t* out) {
    if (s.size() != 8) return false;
    uint32_t v = 0;
    for (char c : s) {
        uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
        else return false;
        v = v << 4 | d;
    }
    *out = v;
    return true;
}

// Splits on every tab and keeps empty fields. "a\t\tb" gives three fields with the middle one
// empty; a line with no tab gives one field.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> f;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        f.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return f;
        start = tab + 1;
    }
}

std::string SizeText(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

}  // namespace

// Writes the header, one line per entry in the order given (WriteFor sorts them first), then the
// count line, each ended by LF alone.
std::string Format(const std::vector<Entry>& entries) {
    std::string out(kHeader);
    out += '\n';
    char digest[9];
    for (const Entry& e : entries) {
        // Zero-padded to eight lowercase digits, so a digest of 255 is written 000000ff and passes
        // ParseDigest.
        std::snprintf(digest, sizeof digest, "%08" PRIx32, e.digest);
        out += e.path + '\t' + std::to_string(e.size) + '\t' + digest + '\n';
    }
    out += std::string(kEnd) + '\t' + std::to_string(entries.size()) + '\n';
    return out;
}

// Reads line by line and keeps the entries only on success. The count line must come after the
// entries and be the last line; even a blank line after it is refused.
bool Parse(std::string_view text, std::vector<Entry>* entries, std::string* why) {
    entries->clear();
    std::string what;
    size_t lineNo = 0;
    size_t pos = 0;
    bool ended = false;
    // Prefixes the current line number and empties entries, so a caller never gets a partial list
    // with a failure.
    auto fail = [&](const std::string& w) {
        *why = "line " + std::to_string(lineNo) + ": " + w;
        entries->clear();
        return false;
    };
    while (pos < text.size()) {
        ++lineNo;
        const size_t nl = text.find('\n', pos);
        // Every line, the last one included, must end in LF; text whose final line lacks one is
        // refused as cut short.
        if (nl == std::string_view::npos) return fail("cut short (no end of line)");
        std::string_view line = text.substr(pos, nl - pos);
        // Only one CR right before the LF is dropped, so CR LF and LF lists parse alike.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = nl + 1;
        // Checked after the line is taken, so lineNo names the first extra line.
        if (ended) return fail("more after the last line");
        if (lineNo == 1) {
            if (line != kHeader) return fail("not \"" + std::string(kHeader) + "\"");
            continue;
        }
        const std::vector<std::string_view> f = Fields(line);
        // Any two-field line starting with "end" is the count line. Its number must equal the
        // entries read so far, so a list that lost lines in the middle is refused here.
        if (f.size() == 2 && f[0] == kEnd) {
            uint64_t n = 0;
            if (!ParseNumber(f[1], UINT64_MAX, &n) || n != entries->size())
                return fail("the last line counts " + (f[1].size() <= kQuoted ? Printable(f[1]) : Quote(f[1])) +
                            " files where the list has " +
                            std::to_string(entries->size()));
            ended = true;
            continue;
        }
        // Anything that is neither the count line nor three fields is refused, blank lines
        // included.
        if (f.size() != 3) return fail("not a file name, a size and a digest");
        Entry e;
        if (!ParsePath(f[0], &what)) return fail(what);
        if (!ParseNumber(f[1], kMaxFileSize, &e.size)) return fail(Quote(f[1]) + " is not a size");
        if (!ParseDigest(f[2], &e.digest)) return fail(Quote(f[2]) + " is not a digest");
        e.path = std::string(f[0]);
        entries->push_back(std::move(e));
    }
    if (lineNo == 0) {
        *why = "empty";
        return false;
    }
    if (!ended) {
        // Points at the line after the last one read, where the count line was expected.
        ++lineNo;  // the line that is missing
        return fail("cut short (no last line)");
    }
    // A header followed by "end\t0" gets this far but is still refused: a list must name at least
    // one file.
    if (entries->empty()) {
        *why = "it names no file";
        return false;
    }
    return true;
}

// Walks dir recursively and stops at the first error. It skips non-regular files, temporary save
// names and the list itself, digests each file using the size fstat gives, sorts the entries by
// path and writes the text in one atomic replacement.
bool WriteFor(const std::string& dir, std::string* why) {
    namespace fs = std::filesystem;
    std::vector<Entry> entries;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (plat::IsSaveTempName(name)) continue;
        std::string rel = it->path().lexically_relative(dir).generic_string();
        // Compared without regard to case, so a list already present under another case is not
        // listed inside itself.
        if (strcasecmp(rel.c_str(), kListName) == 0) continue;
        Entry e;
        e.path = std::move(rel);
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        std::string whyNot;
        // The size from fstat on this descriptor is both what SampledDigest reads and what the
        // entry records, so the two agree for this file.
        const bool read = fd >= 0 && fstat(fd, &st) == 0 &&
                          plat::SampledDigest(fd, static_cast<uint64_t>(st.st_size), &e.digest, &whyNot);
        if (fd >= 0) ::close(fd);
        if (!read) {
            *why = "cannot read " + it->path().string() + (whyNot.empty() ? "" : ": " + whyNot);
            return false;
        }
        e.size = static_cast<uint64_t>(st.st_size);
        entries.push_back(std::move(e));
    }
    if (ec) {
        *why = "cannot list " + dir + ": " + ec.message();
        return false;
    }
    if (entries.empty()) {
        *why = dir + " holds no file";
        return false;
    }
    // Sorts by byte-wise order of the '/'-separated paths, so the same folder contents always give
    // the same text.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    const std::string text = Format(entries);
    const std::string path = (fs::path(dir) / kListName).string();
    if (!plat::WriteFileAtomic(path, text.data(), text.size())) {
        *why = "cannot write " + path;
        return false;
    }
    return true;
}

// Builds one sentence from the kind, inserting ", the list of its files," after the list's own
// name. For example: "a.bin has the wrong size (10 bytes where the list has 1 byte)".
std::string English(const Problem& p) {
    const std::string name = p.list ? p.file + ", the list of its files," : p.file;
    switch (p.kind) {
        case Problem::Kind::Missing: return name + " is missing";
        case Problem::Kind::Unopenable: return name + " cannot be opened (" + p.reason + ")";
        case Problem::Kind::Unreadable: return name + " cannot be read (" + p.reason + ")";
        case Problem::Kind::Damaged: return name + " is damaged (" + p.reason + ")";
        case Problem::Kind::WrongSize:
            return name + " has the wrong size (" + SizeText(p.size) + " where the list has " + SizeText(p.listed) + ")";
        case Problem::Kind::WrongContents: return name + " has the wrong contents";
    }
    return name;
}

// Covers the same cases as English, but the size sentence gives the listed size before the actual
// one, the reverse of English.
std::string Japanese(const Problem& p) {
    const std::string name = p.list ? "ファイルの一覧 " + p.file + " " : p.file + " ";
    switch (p.kind) {
        case Problem::Kind::Missing: return name + "がありません";
        case Problem::Kind::Unopenable: return name + "を開けません（" + p.reason + "）";
        case Problem::Kind::Unreadable: return name + "を読めません（" + p.reason + "）";
        case Problem::Kind::Damaged: return name + "が壊れています（" + p.reason + "）";
        case Problem::Kind::WrongSize:
            return name + "の大きさが違います（一覧では " + std::to_string(p.listed) + " バイト、実際は " +
                   std::to_string(p.size) + " バイト）";
        case Problem::Kind::WrongContents: return name + "の中身が違います";
    }
    return name;
}

// Stops at the first problem with the list itself, since nothing can be compared without a parsed
// list. After that every entry is opened, and each entry may add one problem. The prefetch pass
// ignores failures, which the second pass reports.
Problems Check(std::string_view gameDir, size_t keep) {
    Problems p;
    auto add = [&](Problem::Kind kind, bool list, const std::string& file, const std::string& reason,
                   uint64_t size = 0, uint64_t listed = 0) {
        // Only the first keep problems are stored, but count includes them all, so keep 0 gives
        // only a count.
        if (p.first.size() < keep) p.first.push_back({kind, list, file, reason, size, listed});
        ++p.count;
    };
    // What the system said of a file it was asked to open (or, once open, to read), as a
    // problem; false when it did.
    auto done = [&](plat::FileRead r, bool list, const std::string& file, const std::string& why, bool reading) {
        // Maps an open or read result to a problem kind. Refused is reported as Unreadable, and
        // Unreadable becomes Unopenable only when it came from the open step.
        switch (r) {
            case plat::FileRead::Ok: return true;
            case plat::FileRead::Missing: add(Problem::Kind::Missing, list, file, ""); return false;
            case plat::FileRead::Refused: add(Problem::Kind::Unreadable, list, file, why); return false;
            case plat::FileRead::Unreadable:
                add(reading ? Problem::Kind::Unreadable : Problem::Kind::Unopenable, list, file, why);
                return false;
        }
        // Reached only for a value outside the enum.
        add(Problem::Kind::Unreadable, list, file, why);
        return false;
    };
    std::string dir(gameDir);
    // Adds a separator only when one is missing, so "Media\\DATA" and "Media\\DATA\\" give the
    // same paths.
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';

    // The list is opened on its own first, so that a list the system will not open is told
    // apart from one it fails to read.
    std::string why;
    // Null out-pointers: this open only tests that the list can be opened, before a separate read.
    if (!done(plat::OpenOutsideFile(dir + kListName, kListLimit, nullptr, nullptr, &why), true, kListName, why, false))
        return p;
    std::vector<uint8_t> bytes;
    if (!done(plat::ReadOutsideFile(dir + kListName, kListLimit, bytes, &why), true, kListName, why, true)) return p;
    std::vector<Entry> entries;
    // The bytes are parsed in place as text. Any parse failure marks the whole list Damaged, with
    // Parse's line-numbered reason.
    if (!Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &entries, &why)) {
        add(Problem::Kind::Damaged, true, kListName, why);
        return p;
    }

    // Every read is asked for first, so that a start with the files out of the system's cache
    // waits for the disk once rather than once a file.
    for (const Entry& e : entries) {
        // Opened non-blocking so a FIFO or device does not stall the start. Files that fail to
        // open or have the wrong type or size are skipped here and reported below.
        const int fd = ::open(plat::ResolvePath(dir + e.path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) == e.size)
            plat::PrefetchDigestBlocks(fd, e.size);
        ::close(fd);
    }
    // Any file up to kMaxFileSize can be opened, the same cap Parse puts on listed sizes.
    constexpr plat::FileLimit kAny{"data file", 0, kMaxFileSize};
    for (const Entry& e : entries) {
        int fd = -1;
        uint64_t size = 0;
        // A file that will not open adds its problem and the loop moves to the next entry, with
        // nothing to close.
        if (!done(plat::OpenOutsideFile(dir + e.path, kAny, &fd, &size, &why), false, e.path, why, false)) continue;
        uint32_t digest = 0;
        // Sizes are compared first, so the digest is taken only when they agree; a wrong-size file
        // reports its sizes, not its contents.
        if (size != e.size) {
            add(Problem::Kind::WrongSize, false, e.path, "", size, e.size);
        } else if (!plat::SampledDigest(fd, size, &digest, &why)) {
            add(Problem::Kind::Unreadable, false, e.path, why);
        } else if (digest != e.digest) {
            add(Problem::Kind::WrongContents, false, e.path, "");
        }
        ::close(fd);
    }
    return p;
}

}  // namespace data_list
