// Names come from outside twice: as UTF-16 in the pilot and progress files, and as UTF-8 in
// the names of the replay files the save folder lists. Any units or bytes must convert without
// fault; what comes out must be well formed, survive the trip back, and a name made into a
// file-name part must always be one the replay list accepts.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "state/text_codec.h"

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, no cut sequence.
// Decodes into cps; false for a malformed string.
bool StrictUtf8(const std::string& s, std::u32string* cps) {
    const auto* u = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = u[i];
        size_t len;
        char32_t c, min;
        if (b < 0x80) { len = 1; c = b; min = 0; }
        else if ((b & 0xE0) == 0xC0) { len = 2; c = b & 0x1F; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { len = 3; c = b & 0x0F; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { len = 4; c = b & 0x07; min = 0x10000; }
        else return false;
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((u[i + k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (u[i + k] & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (cps != nullptr) cps->push_back(c);
        i += len;
    }
    return true;
}

// UTF-16 units to code points as the codec reads them: up to the first 0, an unpaired
// surrogate standing for U+FFFD.
std::u32string Points(const std::u16string& u) {
    std::u32string out;
    for (size_t i = 0; i < u.size() && u[i] != 0; ++i) {
        char32_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const size_t cut = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Bytes as a name read from a file name.
    std::vector<char16_t> units(size + 2, u'\xAAAA');
    const size_t n = Utf8ToUtf16(bytes.c_str(), bytes.size(), units.data(), units.size());
    if (n >= units.size() || units[n] != 0) std::abort();
    for (size_t k = n; k < units.size(); ++k)
        if (units[k] != 0) std::abort();
    const std::u16string wide(units.data(), n);
    const std::string narrow = Utf16ToUtf8(wide.data(), wide.size());
    std::u32string cps;
    if (!StrictUtf8(narrow, &cps)) std::abort();
    // Up to the first 0 a well-formed name comes back as it went in.
    const std::string upToZero(bytes.c_str());
    if (StrictUtf8(upToZero, nullptr) && narrow != upToZero) std::abort();
    if (Points(wide) != cps) std::abort();

    // A name that does not fit whole leaves out the character that would be cut.
    char16_t small[8];
    const size_t m = Utf8ToUtf16(bytes.c_str(), bytes.size(), small, 8);
    if (m > 8 || (m < 8 && small[m] != 0)) std::abort();
    if (m > 0 && small[m - 1] >= 0xD800 && small[m - 1] <= 0xDBFF) std::abort();
    if (std::u16string(small, m) != wide.substr(0, m)) std::abort();

    // The bytes as UTF-16 units, as a pilot file stores a name.
    std::u16string stored(bytes.size() / 2, u'\0');
    std::memcpy(stored.data(), bytes.data(), stored.size() * 2);
    const std::string fromStored = Utf16ToUtf8(stored.data(), stored.size());
    std::u32string storedCps;
    if (!StrictUtf8(fromStored, &storedCps) || storedCps != Points(stored)) std::abort();

    // The same name as a file-name part: always safe, and a safe part is one the list takes.
    const std::string part = NameToFilePart(stored.data(), stored.size());
    if (!IsSafeFilePart(part) || !StrictUtf8(part, nullptr)) std::abort();
    for (char c : part)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) std::abort();

    // Cutting a well-formed name keeps whole characters only.
    const std::string shorter = CutUtf8(fromStored, cut);
    if (shorter.size() > cut || fromStored.compare(0, shorter.size(), shorter) != 0) std::abort();
    if (!StrictUtf8(shorter, nullptr)) std::abort();
    if (cut >= fromStored.size() && shorter != fromStored) std::abort();

    // A narrow copy is cut, terminated and cleared behind.
    char dst[16];
    std::memset(dst, 0x55, sizeof dst);
    CopyNarrow(dst, sizeof dst, bytes.c_str());
    const size_t copied = std::strlen(dst);
    if (copied > 15 || std::strncmp(dst, bytes.c_str(), copied) != 0) std::abort();
    if (copied < 15 && copied != upToZero.size()) std::abort();
    for (size_t k = copied; k < sizeof dst; ++k)
        if (dst[k] != 0) std::abort();
    return 0;
}
