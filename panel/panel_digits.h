// A number of one to five digits on the instrument panel, each digit a sprite whose texel
// rectangle is moved onto the digit's glyph in the panel texture.
#pragma once
#include "engine/sprite/sprite_anime.h"

enum PanelDigitStyle {
    DIGITS_READOUT,   // 13 x 18 cells, green; leading zeros as a dim cell the caller shows or hides
    DIGITS_BOX,       // 22 x 19 cells, white; leading zeros hidden
    DIGITS_SCALE,     // 9 x 10 cells, green; leading zeros hidden
    DIGITS_ROSE,      // the scale glyphs 7 px apart; leading zeros hidden
};

class CPanelDigits {
public:
    CPanelDigits(PanelDigitStyle style, int digits);
    CPanelDigits(const CPanelDigits&) = delete;
    CPanelDigits& operator=(const CPanelDigits&) = delete;

    // Builds the digit sprites at the position, then applies the stored value. 1.
    int Create();
    // Moves the read-out: the sprites are built again.
    void SetPos(int x, int y);
    // Shows the value. The read-out and box styles do nothing (0) when it is already shown;
    // leadingVisible only serves the read-out style. Values below 0 show 0.
    int SetValue(int value, int leadingVisible = 0);
    void SetBlankLeading(int flag) { m_bBlankLeading = flag; }
    void SetVisible(int flag);
    int Draw();

    PanelDigitStyle m_Style;
    int m_iDigits = 1;
    int m_iX = 0, m_iY = 0;
    int m_iCellWidth = 0;
    int m_iCellHeight = 0;
    CSpriteItem m_Digit[5];
    int m_bBlankLeading = 1;
    int m_iValue = -1;

    // Texel origin of digit d's glyph in the style.
    static void GlyphOf(PanelDigitStyle style, int d, int* u, int* v);
};
