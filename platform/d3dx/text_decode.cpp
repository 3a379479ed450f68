#include "platform/d3dx/text_decode.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace dx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the Shift-JIS character that starts with this byte (1 or 2).
size_t ShiftJisLength(unsigned char b) {
    return ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
}

// glibc's converter is shared: opening one costs far more than a string of text, and a
// conversion descriptor keeps state, so calls take turns.
struct ShiftJisConverter {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::mutex lock;
    ShiftJisConverter() {
        const char* utf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
        cd = iconv_open(utf32, "CP932");
    }
    ~ShiftJisConverter() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
};

ShiftJisConverter& Converter() {
    static ShiftJisConverter converter;
    return converter;
}

}  // namespace

std::u32string DecodeUtf8(const char* text, size_t bytes) {
    std::u32string out;
    if (text == nullptr) return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < bytes) {
        const unsigned char b = s[i];
        size_t len = 0;
        char32_t c = 0;
        if (b < 0x80) {
            out += b;
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            c = b & 0x07;
        }
        bool ok = len != 0 && bytes - i >= len;
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (t & 0x3F);
        }
        if (ok) {
            const bool overlong = (len == 3 && c < 0x800) || (len == 4 && c < 0x10000);
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            ok = !overlong && !surrogate && c <= 0x10FFFF;
        }
        if (ok) {
            out += c;
            i += len;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::u32string DecodeShiftJis(const char* text, size_t bytes) {
    std::u32string out;
    if (text == nullptr || bytes == 0) return out;
    ShiftJisConverter& conv = Converter();
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (conv.cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter in this C library: ASCII still reads, the rest cannot.
        for (size_t i = 0; i < bytes;) {
            const size_t len = ShiftJisLength(s[i]);
            out += s[i] < 0x80 ? static_cast<char32_t>(s[i]) : kReplacement;
            i += len;
        }
        return out;
    }
    std::lock_guard<std::mutex> g(conv.lock);
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    // One character at a time, so that a bad pair costs only itself and the output is bounded.
    size_t i = 0;
    while (i < bytes) {
        const size_t want = ShiftJisLength(s[i]);
        if (want > bytes - i) {   // a lead byte cut off at the end
            out += kReplacement;
            break;
        }
        char in[2] = {static_cast<char>(s[i]), want == 2 ? static_cast<char>(s[i + 1]) : '\0'};
        char32_t cp[2] = {};
        char* inPtr = in;
        size_t inLeft = want;
        char* outPtr = reinterpret_cast<char*>(cp);
        size_t outLeft = sizeof(cp);
        const size_t r = iconv(conv.cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const size_t produced = (sizeof(cp) - outLeft) / sizeof(char32_t);
        if (r == static_cast<size_t>(-1) || inLeft != 0 || produced == 0) {
            iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
            out += kReplacement;
            // A trail byte that could itself start a character is not swallowed with a bad lead.
            i += (want == 2 && s[i + 1] < 0x40) ? 1 : want;
            continue;
        }
        out.append(cp, produced);
        i += want;
    }
    return out;
}

}  // namespace dx
