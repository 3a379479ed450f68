// STAND-IN until the shared licence widgets land: the record book's digit displays in three
// sizes from "licence0.dds", the separator dot and the pilot-name label, with the interface the
// book's pages use. Replace this header by the shared one when it is merged.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"

template <int CellW, int CellH, int StripU>
class CLicenceDigits {
public:
    static constexpr int kMaxDigits = 5;
    static constexpr int kStripV = 489;
    static constexpr int kBlankU = 490, kBlankV = 0;

    explicit CLicenceDigits(int digits) : iDigits(digits < 1 ? 1 : (digits > kMaxDigits ? kMaxDigits : digits)) {}

    void Create();
    void SetPos(int x, int y) {
        iX = x;
        iY = y;
        Create();
    }
    void SetValue(int value);
    // The texel column of each digit position as last set (kBlankU for a blank cell).
    int CellU(int i) const { return m_iCellU[i]; }
    CSpriteItem& Digit(int i) { return m_Digits[i]; }
    void Render() {
        for (int i = 0; i < iDigits; ++i) m_Digits[i].Render();
    }

    int iDigits;
    int iX = 0, iY = 0;
    int iCellW = CellW, iCellH = CellH;

private:
    CSpriteItem m_Digits[kMaxDigits];
    int m_iCellU[kMaxDigits] = {};

public:
    int bBlankZeros = 1;
    int iValue = 0;
};

using CDigitDisplayS = CLicenceDigits<8, 11, 321>;
using CDigitDisplayM = CLicenceDigits<10, 15, 210>;
using CDigitDisplayL = CLicenceDigits<19, 18, 1>;

class CDotSprite {
public:
    CDotSprite();
    virtual ~CDotSprite();
    CDotSprite(const CDotSprite&) = delete;
    CDotSprite& operator=(const CDotSprite&) = delete;
    void SetPos(int x, int y);
    void Render();

    CSpriteItem* m_pSprite = nullptr;
    int iX = 0, iY = 0;
};

class CPilotNameLabel {
public:
    CPilotNameLabel();
    ~CPilotNameLabel();
    CPilotNameLabel(const CPilotNameLabel&) = delete;
    CPilotNameLabel& operator=(const CPilotNameLabel&) = delete;

    void Refresh();
    void SetPos(int x, int y) {
        iX = x;
        iY = y;
        Refresh();
    }
    void SetColor(int r, int g, int b, int a) {
        iR = r;
        iG = g;
        iB = b;
        iA = a;
    }
    void Render();

    int iX = 0, iY = 0;
    CTextLine* m_pLine = nullptr;
    int iR = 255, iG = 255, iB = 255, iA = 255;
};

void SetupLicenceDigitSprite(CSpriteItem& s, int x, int y, int w, int h, int u, int v);

template <int CellW, int CellH, int StripU>
void CLicenceDigits<CellW, CellH, StripU>::Create() {
    for (int i = 0; i < iDigits; ++i) SetupLicenceDigitSprite(m_Digits[i], iX + i * iCellW, iY, iCellW, iCellH, StripU, kStripV);
    SetValue(iValue);
}

template <int CellW, int CellH, int StripU>
void CLicenceDigits<CellW, CellH, StripU>::SetValue(int value) {
    iValue = value;
    int v = value > 99999 ? 99999 : (value < 0 ? 0 : value);
    int digits[kMaxDigits];
    for (int i = kMaxDigits - 1; i >= 0; --i) {
        digits[i] = v % 10;
        v /= 10;
    }
    bool leading = bBlankZeros != 0;
    for (int i = 0; i < iDigits; ++i) {
        const int d = digits[kMaxDigits - iDigits + i];
        const bool last = i == iDigits - 1;
        if (leading && d == 0 && !last) {
            m_iCellU[i] = kBlankU;
            m_Digits[i].SetUV(kBlankU, kBlankV);
        } else {
            leading = false;
            m_iCellU[i] = StripU + d * iCellW;
            m_Digits[i].SetUV(m_iCellU[i], kStripV);
        }
    }
}
