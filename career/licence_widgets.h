// Small drawing widgets of the career screens: digits from the licence card's strips in three
// sizes, a dot to stand between them, the pilot's name in near-black, a switch for all digits
// of a number display, and the pilot's licence summary.
#pragma once
#include "engine/sprite/sprite_anime.h"

class CNumberDisplay;
class CTextLine;

// The digits of "licence0.dds": the three sizes share one body and differ in cell and strip.
class CLicenceDigits {
public:
    static constexpr int kMaxDigits = 5;
    static constexpr int kStripV = 489;
    static constexpr int kBlankU = 490;
    static constexpr int kBlankV = 0;

    int Create();
    int SetPos(int x, int y);
    // Shows the lowest digits of min(value, 99999), leading zeros blank while blank zeros is set.
    int SetValue(int value);
    int Render();
    CSpriteItem& Digit(int i) { return m_Digits[i]; }

    int m_iDigits;
    int m_iX = 0, m_iY = 0;
    int m_iCellW, m_iCellH;
    CSpriteItem m_Digits[kMaxDigits];
    int m_bBlankZeros = 1;
    int m_iValue = 0;

protected:
    CLicenceDigits(int digits, int cellW, int cellH, int stripU);

private:
    int m_iStripU;
};

class CDigitDisplayS : public CLicenceDigits {
public:
    explicit CDigitDisplayS(int digits) : CLicenceDigits(digits, 8, 11, 321) {}
};
class CDigitDisplayM : public CLicenceDigits {
public:
    explicit CDigitDisplayM(int digits) : CLicenceDigits(digits, 10, 15, 210) {}
};
class CDigitDisplayL : public CLicenceDigits {
public:
    explicit CDigitDisplayL(int digits) : CLicenceDigits(digits, 19, 18, 1) {}
};

// A 3 x 3 point from the licence texture.
class CDotSprite {
public:
    CDotSprite();
    virtual ~CDotSprite();
    CDotSprite(const CDotSprite&) = delete;
    CDotSprite& operator=(const CDotSprite&) = delete;
    int SetPos(int x, int y);
    int Render();

    CSpriteItem* m_pSprite = nullptr;
    int m_iX = 0, m_iY = 0;
};

// The pilot's name from the progress record, always drawn near-black.
class CPilotNameLabel {
public:
    CPilotNameLabel();
    ~CPilotNameLabel();
    CPilotNameLabel(const CPilotNameLabel&) = delete;
    CPilotNameLabel& operator=(const CPilotNameLabel&) = delete;

    int Refresh();
    int SetPos(int x, int y);
    int SetColor(int r, int g, int b, int a);
    int Render();

    int m_iX = 0, m_iY = 0;
    CTextLine* m_pLine = nullptr;
    int m_iR = 255, m_iG = 255, m_iB = 255, m_iA = 255;
};

namespace CSpriteGroup {
// Shows or hides every digit of a number display.
void SetVisible(CNumberDisplay* display, int visible);
}

// The pilot's licence summary; computed from the progress record by the record book.
class CLicenceState {
public:
    CLicenceState() = default;
    virtual ~CLicenceState() = default;

    // Clears the four fields and works them out again from g_GameStat: whether a licence is
    // held and which of the seven ratings on the back of the second licence card are.
    void Compute();
    // Compute, then the has-licence flag or the ratings mask.
    int HasLicence();
    int GetMask();

    int m_bLicence = 0;
    int m_iRatings = 0;
    int m_bHasLicence = 0;
    int m_iMask = 0;
};
