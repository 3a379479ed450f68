// UTF-8, the encoding of every string the program hands the system (file names, text drawn).
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Appends the code point (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Decodes the character at s[i] (i < n): its length in bytes (at least 1) and its code point.
// A malformed, cut-short, overlong or surrogate sequence gives U+FFFD and a length of 1, so a
// caller moving on by the length replaces each offending byte.
size_t DecodeUtf8Char(const unsigned char* s, size_t n, size_t i, char32_t* cp);

}  // namespace plat
