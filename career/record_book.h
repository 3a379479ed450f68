// The pilot record book of the licence tab: six pages (the pilot card, the student certificate
// and the two licence cards, front and back), changed with a slide clipped to the book's window.
#pragma once
#include <memory>
#include <vector>

#include "career/licence_widgets.h"

class CSpriteItem;
class CNumberDisplay;

class CRecordPage {
public:
    static constexpr int kTextureCount = 13;
    static const char* const kTextureNames[kTextureCount];

    CRecordPage();
    virtual ~CRecordPage();
    CRecordPage(const CRecordPage&) = delete;
    CRecordPage& operator=(const CRecordPage&) = delete;

    virtual void ResetOffset() {
        m_iOffsetX = 0;
        m_iOffsetY = 0;
    }
    virtual void SetId(int id) { m_iId = id; }
    virtual int GetId() { return m_iId; }
    virtual void Create() {}
    // Places every element at its layout position plus the slide offsets.
    virtual void Update() {}
    virtual void Unused1() {}
    virtual void Unused2() {}
    virtual void Unused3() {}
    virtual void Unused4() {}
    virtual void UpdateSlide() {}
    virtual void Dummy(int) {}
    virtual void Render() {}
    virtual void SetOffsetX(int x) { m_iOffsetX = x; }
    virtual void SetOffsetY(int y) { m_iOffsetY = y; }

    int OffsetX() const { return m_iOffsetX; }
    int OffsetY() const { return m_iOffsetY; }

protected:
    int m_iId = -1;
    char m_szTexture[kTextureCount][21] = {};
    int m_iOffsetX = 0;
    int m_iOffsetY = 0;
};

// The positions of a slide, step by step: three ways out and three ways in.
class CPageSlideTable {
public:
    static constexpr int kLength = 121;
    CPageSlideTable();
    int OutRight(int i) const { return At(0, i); }   // kind 16
    int OutLeft(int i) const { return At(1, i); }    // kind 1
    int OutDown(int i) const { return At(2, i); }    // kind 256
    int InLeft(int i) const { return At(3, i); }     // kind 1
    int InRight(int i) const { return At(4, i); }    // kind 16
    int InDown(int i) const { return At(5, i); }     // kind 256

private:
    int At(int seq, int i) const { return i >= 0 && i < kLength ? m_iSeq[seq][i] : 0; }
    int m_iSeq[6][kLength] = {};
};

enum PageSlideKind : int { SLIDE_LEFTWARD = 1, SLIDE_RIGHTWARD = 16, SLIDE_TURN = 256 };

// What a page lays out: sprites, digit displays, dots and the name label, each at its layout
// position, moved together by the page's slide offsets.
class PageLayout {
public:
    PageLayout() = default;
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    CSpriteItem* Sprite(const char* tex, int x, int y, int w, int h, int u, int v, int alpha, int uR = -1,
                        int vB = -1, int texW = 512, int texH = 512);
    template <class D>
    D* Digits(int count, int x, int y, int value, int blankZeros = 1);
    CNumberDisplay* Number(int count, int x, int y, int value);
    CDotSprite* Dot(int x, int y);
    CPilotNameLabel* Name(int x, int y);

    void Place(int dx, int dy);
    void Render();

    struct SpriteAt {
        CSpriteItem* p;
        int x, y;
    };
    struct DigitsAt {
        CLicenceDigits* p;
        int x, y;
    };
    struct NumberAt {
        CNumberDisplay* p;
        int x, y;
    };
    struct DotAt {
        CDotSprite* p;
        int x, y;
    };
    std::vector<SpriteAt> m_Sprites;
    std::vector<DigitsAt> m_Digits;
    std::vector<NumberAt> m_Numbers;
    std::vector<DotAt> m_Dots;
    CPilotNameLabel* m_pName = nullptr;
    int m_iNameX = 0, m_iNameY = 0;
};

// The 96 x 25 cell of a region's label in "09-05.dds", five to a row.
void RegionCell(int region, int* u, int* v);

class CRecordPage1;
class CRecordPage2;
class CRecordPage3;
class CRecordPage4;
class CRecordPage5;
class CRecordPage6;

class CRecordBook : public CRecordPage {
public:
    static constexpr int kPageCount = 6;
    static constexpr int kSlideSteps = 30;

    CRecordBook();
    ~CRecordBook() override;

    void StartSlide(int page, int kind);
    int IsBusy() const { return m_bBusy; }
    void UpdateSlide() override;
    void Render() override;

    CRecordPage* Page(int i) const { return i >= 0 && i < kPageCount ? m_pPages[i] : nullptr; }
    int CurrentPage() const { return m_iCurrent; }
    int NextPage() const { return m_iNext; }
    int OutSteps() const { return m_iOutSteps; }
    int InSteps() const { return m_iInSteps; }

    CSpriteItem* m_pArrow[2] = {};
    CSpriteItem* m_pTurnHint = nullptr;
    CSpriteItem* m_pHintIcon = nullptr;
    CSpriteItem* m_pHintLabel = nullptr;

private:
    void SetSlide(int page);
    void ResetPage(int page);

    CRecordPage* m_pPages[kPageCount] = {};
    CPageSlideTable* m_pSlide = nullptr;
    int m_iCurrent = 0;
    int m_iNext = 0;
    int m_bBusy = 0;
    int m_iOutSteps = 0;
    int m_iInSteps = 0;
    int m_iKind = 0;
};
