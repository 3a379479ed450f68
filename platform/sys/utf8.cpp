/*
 * Converts between code points and UTF-8 bytes: AppendUtf8 writes one code point as one to four
 * bytes, and DecodeUtf8Char reads one back, turning any sequence it cannot accept into U+FFFD.
 */
#include "platform/sys/utf8.h"

namespace plat {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

size_t DecodeUtf8Char(const unsigned char* s, size_t n, size_t i, char32_t* cp) {
    const unsigned char b = s[i];
    size_t len;
    char32_t c;
    if (b < 0x80) {
        *cp = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        c = b & 0x07;
    } else {
        *cp = 0xFFFD;
        return 1;
    }
    // This is checked before the loop reads continuation bytes, so no read goes past n: with n =
    // 5, i = 3 and a three-byte lead only 2 bytes remain, giving U+FFFD.
    if (n - i < len) {
        *cp = 0xFFFD;
        return 1;
    }
    for (size_t k = 1; k < len; ++k) {
        const unsigned char t = s[i + k];
        if ((t & 0xC0) != 0x80) {
            *cp = 0xFFFD;
            return 1;
        }
        c = (c << 6) | (t & 0x3F);
    }
    // Two-byte overlongs are already kept out by the 0xC2 bound; E0 80 80 decodes to c = 0, below
    // 0x800, and is refused here.
    const bool overlong = (len == 3 && c < 0x800) || (len == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        *cp = 0xFFFD;
        return 1;
    }
    *cp = c;
    return len;
}

}  // namespace plat
