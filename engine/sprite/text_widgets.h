// Text and number widgets: a line of up to 18 glyphs from "word.dds" and a display of up to
// five digits from "number.dds". The owner draws them: the first m_iCount glyph items of a
// text line in order, and CNumberDisplay::Render for the digits.
#pragma once
#include "engine/sprite/sprite_anime.h"

class CTextLine {
public:
    static constexpr int kMaxChars = 18;

    // count of 0 or above 18 gives 18.
    explicit CTextLine(int count);

    // Sets up every slot's sprite from the position, colour and text.
    void Build();
    void SetPos(int x, int y);
    // Shows at the next Build, SetPos or SetText.
    void SetColor(int r, int g, int b, int a);
    // Copies at most m_iCount characters, up to the first 0, and builds. Returns m_iCount.
    int SetText(const char16_t* text);

    int m_iCount;
    int m_iX = 0, m_iY = 0;
    int m_iCellW = 24, m_iCellH = 25;
    int m_iR = 255, m_iG = 255, m_iB = 255, m_iA = 255;
    CSpriteItem m_Glyphs[kMaxChars];
    char16_t m_szText[kMaxChars + 1] = {};
};

class CNumberDisplay {
public:
    static constexpr int kMaxDigits = 5;

    // digits is kept within 1..5.
    explicit CNumberDisplay(int digits);

    // Sets up every digit's sprite (loading "number.dds" when it is not there), then shows
    // the stored value.
    void Build();
    void SetPos(int x, int y);
    // Stores the value and shows its lowest digits (above 99999: 99999; below 0: 0).
    void SetValue(int value);
    // Draws the digits in order; returns m_iDigits.
    int Render();

    int m_iDigits;
    int m_iX = 0, m_iY = 0;
    int m_iDigitW = 11, m_iDigitH = 20;
    int m_iR = 0, m_iG = 0, m_iB = 0;
    CSpriteItem m_Digits[kMaxDigits];
    int m_bBlankZeros = 1;
    int m_iValue = 0;
};
