/*
 * Provides a book of six record pages, shown one at a time and slid in and out. PageLayout deletes
 * each item a page builds through it and keeps each item's base position, so Place can shift a
 * whole page by one offset and Render can draw it. CRecordBook starts a slide with StartSlide and
 * then calls UpdateSlide once per step. The current page moves out along a sequence from
 * CPageSlideTable, the waiting page becomes current and moves in, and m_bBusy stays set until both
 * phases are done. Render clips the current page to a box scaled to the client size, then adds the
 * arrows and turn hints.
 */
#include "career/record_book.h"

#include <cstring>
#include <new>

#include "career/record_pages.h"
#include "career/tab_common.h"
#include "engine/graph/viewport_guard.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"
#include "menus/scene.h"

const char* const CRecordPage::kTextureNames[kTextureCount] = {
    "wall01.dds", "09-00.dds", "09-01.dds", "09-02.dds",  "09-03.dds",    "09-04.dds",   "09-05.dds",
    "09-06.dds",  "09-07.dds", "map01.dds", "word.dds",   "licence0.dds", "licence1.dds",
};

CRecordPage::CRecordPage() {
    // No name is longer than 12 characters, so strncpy with 20 also copies the terminator.
    for (int i = 0; i < kTextureCount; ++i) std::strncpy(m_szTexture[i], kTextureNames[i], 20);
}

CRecordPage::~CRecordPage() = default;

CPageSlideTable::CPageSlideTable() {
    // Six ramps of 30 values each. Ramp 0 runs from -480 to -16 and ramp 1 from 480 to 16, both in
    // steps of 16. Ramp 2 runs from 300 to 10 in steps of 10. Ramps 3, 4 and 5 start at 0 and
    // reach -464, 464 and 290.
    for (int i = 0; i < 30; ++i) {
        m_iSeq[0][i] = -480 + 16 * i;
        m_iSeq[1][i] = 480 - 16 * i;
        m_iSeq[2][i] = 300 - 10 * i;
        m_iSeq[3][i] = -16 * i;
        m_iSeq[4][i] = 16 * i;
        m_iSeq[5][i] = 10 * i;
    }
}

// ---- PageLayout ----

PageLayout::~PageLayout() {
    // Each item recorded by the builders below is deleted here, along with the name label.
    for (SpriteAt& s : m_Sprites) delete s.p;
    for (DigitsAt& d : m_Digits) delete d.p;
    for (NumberAt& n : m_Numbers) delete n.p;
    for (DotAt& d : m_Dots) delete d.p;
    delete m_pName;
}

// A failed allocation returns null and records nothing, so Place and Render only ever see items
// that exist. A uR or a vB of 0 or more swaps in the explicit texel rect.
CSpriteItem* PageLayout::Sprite(const char* tex, int x, int y, int w, int h, int u, int v, int alpha, int uR, int vB,
                                int texW, int texH) {
    CSpriteItem* s = new (std::nothrow) CSpriteItem;
    if (s == nullptr) return nullptr;
    SetupMenuSprite(*s, tex, texW, texH, x, y, w, h, u, v, alpha, 1);
    if (uR >= 0 || vB >= 0) {
        s->SetRect(x, y, w, h, u, v, uR, vB);
        s->CreateBuffer();
    }
    // Place adds its offset to the base position stored here.
    m_Sprites.push_back({s, x, y});
    return s;
}

// Sets the value and the blank-zeros flag directly instead of through a setter, whereas Number
// below also calls SetValue.
template <class D>
D* PageLayout::Digits(int count, int x, int y, int value, int blankZeros) {
    D* d = new (std::nothrow) D(count);
    if (d == nullptr) return nullptr;
    d->m_bBlankZeros = blankZeros;
    d->m_iValue = value;
    d->SetPos(x, y);
    m_Digits.push_back({d, x, y});
    return d;
}

// Explicit instantiations for the three digit display types, so that other files can call Digits
// without seeing its definition.
template CDigitDisplayS* PageLayout::Digits<CDigitDisplayS>(int, int, int, int, int);
template CDigitDisplayM* PageLayout::Digits<CDigitDisplayM>(int, int, int, int, int);
template CDigitDisplayL* PageLayout::Digits<CDigitDisplayL>(int, int, int, int, int);

CNumberDisplay* PageLayout::Number(int count, int x, int y, int value) {
    CNumberDisplay* n = new (std::nothrow) CNumberDisplay(count);
    if (n == nullptr) return nullptr;
    n->m_iValue = value;
    n->SetPos(x, y);
    n->SetValue(value);
    m_Numbers.push_back({n, x, y});
    return n;
}

CDotSprite* PageLayout::Dot(int x, int y) {
    CDotSprite* d = new (std::nothrow) CDotSprite;
    if (d == nullptr) return nullptr;
    d->SetPos(x, y);
    m_Dots.push_back({d, x, y});
    return d;
}

CPilotNameLabel* PageLayout::Name(int x, int y) {
    // Replaces any earlier label. The base position is stored even when allocation fails, and
    // Place and Render then skip the label.
    delete m_pName;
    m_pName = new (std::nothrow) CPilotNameLabel;
    m_iNameX = x;
    m_iNameY = y;
    if (m_pName != nullptr) {
        m_pName->SetColor(1, 1, 1, 255);
        m_pName->SetPos(x, y);
    }
    return m_pName;
}

// Each item moves to its base position plus (dx, dy), so an offset of (0, 0) puts the page back
// where it was built.
void PageLayout::Place(int dx, int dy) {
    for (SpriteAt& s : m_Sprites) s.p->SetPos(s.x + dx, s.y + dy);
    for (DigitsAt& d : m_Digits) d.p->SetPos(d.x + dx, d.y + dy);
    for (NumberAt& n : m_Numbers) n.p->SetPos(n.x + dx, n.y + dy);
    for (DotAt& d : m_Dots) d.p->SetPos(d.x + dx, d.y + dy);
    if (m_pName != nullptr) m_pName->SetPos(m_iNameX + dx, m_iNameY + dy);
}

void PageLayout::Render() {
    for (SpriteAt& s : m_Sprites) s.p->Render();
    for (DigitsAt& d : m_Digits) d.p->Render();
    for (NumberAt& n : m_Numbers) n.p->Render();
    for (DotAt& d : m_Dots) d.p->Render();
    if (m_pName != nullptr) m_pName->Render();
}

// The cells lie five to an atlas row, 96 by 25 texels each, starting at v 228: region 12 gives u
// 192, v 278, and region 46 gives u 96, v 453.
void RegionCell(int region, int* u, int* v) {
    // A region outside the 47 from a damaged record shows the first cell rather than texels
    // beyond the atlas.
    if (region < 0 || region > 46) region = 0;
    *u = (region % 5) * 96;
    *v = (region / 5) * 25 + 228;
}

// ---- CRecordBook ----

CRecordBook::CRecordBook() {
    // Slot 3 holds CRecordPage5 and slot 4 holds CRecordPage4. Any slot may be null after a failed
    // allocation, and the code below checks before each use.
    m_pPages[0] = new (std::nothrow) CRecordPage1;
    m_pPages[1] = new (std::nothrow) CRecordPage2;
    m_pPages[2] = new (std::nothrow) CRecordPage3;
    m_pPages[3] = new (std::nothrow) CRecordPage5;
    m_pPages[4] = new (std::nothrow) CRecordPage4;
    m_pPages[5] = new (std::nothrow) CRecordPage6;
    m_pSlide = new (std::nothrow) CPageSlideTable;
    m_pArrow[0] = NewTabSprite("09-05.dds", 512, 512, 64, 226, 20, 37, 405, 45, 1);
    m_pArrow[1] = NewTabSprite("09-05.dds", 512, 512, 557, 226, 20, 37, 425, 45, 1);
    m_pTurnHint = NewTabSprite("09-01.dds", 512, 512, 308, 369, 23, 12, 313, 426, 1);
    m_pHintIcon = NewTabSprite("09-00.dds", 256, 256, 450, 399, 42, 34, 84, 182, 1);
    m_pHintLabel = NewTabSprite("09-05.dds", 512, 512, 492, 399, 88, 34, 327, 140, 1);
}

CRecordBook::~CRecordBook() {
    for (CRecordPage*& p : m_pPages) {
        delete p;
        p = nullptr;
    }
    delete m_pSlide;
    m_pSlide = nullptr;
    for (CSpriteItem** s : {&m_pArrow[0], &m_pArrow[1], &m_pTurnHint, &m_pHintIcon, &m_pHintLabel}) {
        delete *s;
        *s = nullptr;
    }
}

// Both phases get kSlideSteps steps, and the out phase counts down to 0 before the in phase
// starts.
void CRecordBook::SetSlide(int page) {
    m_bBusy = 1;
    m_iNext = page;
    m_iOutSteps = kSlideSteps;
    m_iInSteps = kSlideSteps;
}

void CRecordBook::ResetPage(int page) {
    if (CRecordPage* p = Page(page)) p->ResetOffset();
}

// The target page's offset is reset before it moves in, and one step runs at once, so movement
// already shows on the first frame.
void CRecordBook::StartSlide(int page, int kind) {
    m_iKind = kind;
    SetSlide(page);
    ResetPage(page);
    UpdateSlide();
}

void CRecordBook::UpdateSlide() {
    // Only pages 2 to 5 move on a turn. Other pages skip the turn offset but are still updated.
    const bool turnable = m_iCurrent >= 2 && m_iCurrent <= 5;
    if (m_iOutSteps > 0) {
        // The step index counts down from kSlideSteps-1 to 0, so each table sequence is read from
        // its later entries back to its first.
        const int i = --m_iOutSteps;
        CRecordPage* p = Page(m_iCurrent);
        if (p != nullptr && m_pSlide != nullptr) {
            if (m_iKind == SLIDE_RIGHTWARD) p->SetOffsetX(m_pSlide->OutRight(i));
            else if (m_iKind == SLIDE_LEFTWARD) p->SetOffsetX(m_pSlide->OutLeft(i));
            else if (m_iKind == SLIDE_TURN && turnable) p->SetOffsetY(m_pSlide->OutDown(i));
            p->Update();
        }
    } else if (m_iInSteps > 0) {
        const int i = --m_iInSteps;
        // The first in-step swaps in the waiting page; an m_iNext of -1 marks that no swap is
        // pending.
        if (m_iOutSteps == 0 && m_iNext != -1) {
            m_iCurrent = m_iNext;
            m_iNext = -1;
        }
        CRecordPage* p = Page(m_iCurrent);
        if (p != nullptr && m_pSlide != nullptr) {
            // The turn check is repeated here with the current page, since the swap may just have
            // changed it.
            if (m_iKind == SLIDE_LEFTWARD) p->SetOffsetX(m_pSlide->InLeft(i));
            else if (m_iKind == SLIDE_RIGHTWARD) p->SetOffsetX(m_pSlide->InRight(i));
            else if (m_iKind == SLIDE_TURN && m_iCurrent >= 2 && m_iCurrent <= 5) p->SetOffsetY(m_pSlide->InDown(i));
            p->Update();
        }
    }
    // m_bBusy clears on the step that finishes the in phase.
    if (m_iOutSteps == 0 && m_iInSteps == 0) m_bBusy = 0;
}

void CRecordBook::Render() {
    int W = 640, H = 480;
    TabClientSize(&W, &H);
    {
        ViewportGuard keep;
        // The clip box is the 640x480 box at 90, 102 with a size of 460 by 286, scaled to the
        // client size: at 1280 by 960 the values become 180, 204, 919 and 571. Only the page is
        // drawn inside the guard's block.
        SetTabViewport(W * 90 / 640, H * 102 / 480, W * 460 / 640 - 1, H * 286 / 480 - 1);
        if (CRecordPage* p = Page(m_iCurrent)) p->Render();
    }
    for (CSpriteItem* s : m_pArrow)
        if (s != nullptr) s->Render();
    // Turn hints appear only on the pages a turn moves, pages 2 to 5.
    if (m_iCurrent >= 2 && m_iCurrent <= 5) {
        for (CSpriteItem* s : {m_pTurnHint, m_pHintIcon, m_pHintLabel})
            if (s != nullptr) s->Render();
    }
}
