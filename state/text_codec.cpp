/*
 * Converts names between the UTF-16 form they are stored in and the UTF-8 form used in file names
 * and narrow copies, and checks and cuts UTF-8 file-name parts. The UTF-16 walkers share
 * ForEachUtf16, which turns the units into code points and hands each one to a callback that
 * encodes it into the output string. Decoding of UTF-8 is left to the platform's single-character
 * decoder.
 */
#include "state/text_codec.h"

#include <cstring>

#include "platform/sys/utf8.h"

namespace {

using plat::AppendUtf8;

// True for the C0 controls (below 0x20), DEL, and the C1 controls 0x80 to 0x9F, all counted as
// code points, not bytes.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// Decodes one UTF-8 character at s[i] (i < n); returns its length (at least 1) and the code point.
size_t DecodeUtf8(const unsigned char* s, size_t n, size_t i, char32_t* cp) { return plat::DecodeUtf8Char(s, n, i, cp); }

// Stops at maxUnits or the first 0 unit; a high surrogate followed by a low one becomes one code
// point, e.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
template <typename F>
void ForEachUtf16(const char16_t* s, size_t maxUnits, F f) {
    for (size_t i = 0; i < maxUnits && s[i] != 0; ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The i + 1 < maxUnits test keeps the lookahead inside the bound, so a high surrogate
            // in the last allowed unit becomes U+FFFD.
            if (i + 1 < maxUnits && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(s[i + 1]) - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        f(c);
    }
}

}  // namespace

std::string Utf16ToUtf8(const char16_t* s, size_t maxUnits) {
    std::string out;
    if (s == nullptr) return out;
    ForEachUtf16(s, maxUnits, [&](char32_t c) { AppendUtf8(out, c); });
    return out;
}

size_t Utf8ToUtf16(const char* s, size_t maxBytes, char16_t* out, size_t outUnits) {
    if (out == nullptr || outUnits == 0) return 0;
    size_t n = 0;
    if (s != nullptr) {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
        size_t len = 0;
        while (len < maxBytes && u[len] != 0) ++len;
        size_t i = 0;
        while (i < len) {
            char32_t c;
            i += DecodeUtf8(u, len, i, &c);
            // A code point above the BMP needs a surrogate pair; with one unit left the loop stops
            // instead of writing half of it. For 0x1F600: 0xF600 >> 10 = 0x3D gives D83D, and
            // 0xF600 & 0x3FF = 0x200 gives DE00.
            if (c >= 0x10000) {
                if (outUnits - n < 2) break;
                c -= 0x10000;
                out[n++] = static_cast<char16_t>(0xD800 + (c >> 10));
                out[n++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
            } else {
                if (outUnits - n < 1) break;
                out[n++] = static_cast<char16_t>(c);
            }
        }
    }
    // The clearing supplies the terminator; when exactly outUnits units were written there is
    // none.
    for (size_t k = n; k < outUnits; ++k) out[k] = 0;
    return n;
}

std::string CutUtf8(const std::string& s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

std::string NameToFilePart(const char16_t* name, size_t maxUnits) {
    std::string out;
    if (name == nullptr) return out;
    ForEachUtf16(name, maxUnits, [&](char32_t c) {
        if (c == '/' || c == '\\' || IsControl(c)) c = '_';
        AppendUtf8(out, c);
    });
    return out;
}

bool IsSafeFilePart(const std::string& s) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    while (i < s.size()) {
        char32_t c;
        size_t len = DecodeUtf8(u, s.size(), i, &c);
        // The 0 test matters because a std::string can hold embedded zero bytes, which would cut a
        // C file name short.
        if (c == '/' || c == '\\' || c == 0 || IsControl(c)) return false;
        i += len;
    }
    return true;
}

// Copies bytes, not characters, so a cut at size-1 can split a UTF-8 sequence; the memset also
// writes the terminator.
void CopyNarrow(char* dst, size_t size, const char* src) {
    if (dst == nullptr || size == 0) return;
    size_t n = 0;
    if (src != nullptr) {
        while (n + 1 < size && src[n] != 0) ++n;
        std::memcpy(dst, src, n);
    }
    std::memset(dst + n, 0, size - n);
}
