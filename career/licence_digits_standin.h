// STAND-IN until the shared licence widgets land: the record book's digit displays in three
// sizes from "licence0.dds", the separator dot and the pilot-name label, with the interface the
// book's pages use. Replace this header by the shared one when it is merged.
#pragma once
#include "engine/sprite/sprite_anime.h"

class CTextLine;

class CLicenceDigits {
public:
    static constexpr int kMaxDigits = 5;
    static constexpr int kStripV = 489;
    static constexpr int kBlankU = 490;
    static constexpr int kBlankV = 0;

    int Create();
    int SetPos(int x, int y);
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
