// The glyph cells of "word.dds": where each character the screens write as text sits in the
// 512 × 512 glyph texture (24 × 25 texel cells).
#pragma once

// Texel origin of the character's cell. The space gives the blank cell (480, 100); a character
// in no table gives (480, 0).
void GetGlyphUV(char16_t c, int* u, int* v);

// The blank cell, drawn for empty slots and spaces.
constexpr int kGlyphBlankU = 480;
constexpr int kGlyphBlankV = 100;
