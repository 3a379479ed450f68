// Text the font is handed, as code points. The game's strings arrive as bytes: UTF-8 on this
// platform, or Shift-JIS (Windows code page 932) where a font was asked for the Shift-JIS
// character set. Broken input never stops a draw: every undecodable byte becomes U+FFFD.
#pragma once
#include <cstddef>
#include <string>

namespace dx {

// Malformed, overlong or surrogate sequences become one U+FFFD per offending byte.
std::u32string DecodeUtf8(const char* text, size_t bytes);

// Code page 932 as Windows reads it (0x5C is a backslash, the NEC and IBM extensions are
// included). A lead byte without its trail byte, or a pair with no character, becomes U+FFFD.
std::u32string DecodeShiftJis(const char* text, size_t bytes);

}  // namespace dx
