// Small number widgets of the menus, drawn glyph by glyph by their owners: a black number of up
// to five digits from "number.dds", and a white five-digit counter with a thousands separator
// and an over-limit marker from "09-00.dds".
#pragma once
#include "engine/sprite/sprite_anime.h"

class CNumberField {
public:
    static constexpr int kMaxDigits = 5;

    explicit CNumberField(int digits);

    int Create();
    int CreateAt(int x, int y);
    // Shows the lowest iDigits digits of min(value, 99999), leading zeros blank when bBlank.
    int SetValue(int value);
    CSpriteItem& Digit(int i) { return m_Digits[i]; }

    int iDigits;
    int iX = 0, iY = 0;
    int iCellW = 8, iCellH = 16;

private:
    CSpriteItem m_Digits[kMaxDigits];

public:
    int bBlank = 1;
    int iValue = 0;
};

class CBlockDisp {
public:
    static constexpr int kGlyphs = 7;
    static constexpr int kSeparator = 5;
    static constexpr int kMarker = 6;
    static constexpr int kLimit = 50000;

    CBlockDisp() = default;

    int Create();
    int CreateAt(int x, int y);
    // Caps the value at 50000 (showing the marker above it) and shows its five digits.
    int SetValue(int value);
    void SetVisible(int flag);
    CSpriteItem& Glyph(int i) { return m_Glyphs[i]; }

    int iCount = kGlyphs;
    int iX = 0, iY = 0;
    int iCellW = 7, iCellH = 12;

private:
    CSpriteItem m_Glyphs[kGlyphs];

public:
    int bBlank = 1;
    int iValue = 0;
};
