// Text conversions for the save data. Stored names are UTF-16; names in file names and the
// narrow copies of names are UTF-8, always made by these functions, so that a name written
// into a file name and a name read back from a folder listing compare equal.
#pragma once
#include <cstddef>
#include <string>

// UTF-16 (up to the first 0 or maxUnits units) to UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const char16_t* s, size_t maxUnits);

// UTF-8 (up to the first 0 or maxBytes bytes) to UTF-16 in out[0..outUnits-1]. Malformed
// sequences become U+FFFD; a character that does not fit whole is left out. The result is
// zero-terminated when there is room and the rest of out is cleared. Returns the units written.
size_t Utf8ToUtf16(const char* s, size_t maxBytes, char16_t* out, size_t outUnits);

// The longest prefix of s of at most maxBytes bytes that ends on a character boundary.
std::string CutUtf8(const std::string& s, size_t maxBytes);

// A name as a part of a file name: path separators ('/', '\') and control characters become
// '_'; the rest is converted to UTF-8.
std::string NameToFilePart(const char16_t* name, size_t maxUnits);

// True when s (a file-name part) holds no path separator and no control character.
bool IsSafeFilePart(const std::string& s);

// Copies at most size-1 bytes of src into dst and terminates it; the rest of dst is cleared.
void CopyNarrow(char* dst, size_t size, const char* src);
