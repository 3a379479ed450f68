// The six pages of the pilot record book, each laid out once from the progress record when
// the book is built.
#pragma once
#include "career/record_book.h"

class CNumberDisplay;

// A page drawn from one layout; its elements move with the slide offsets.
class CLayoutPage : public CRecordPage {
public:
    void Update() override { m_Layout.Place(m_iOffsetX, m_iOffsetY); }
    void Render() override { m_Layout.Render(); }
    PageLayout m_Layout;
};

// A date of three digit displays (year, month, day).
template <class D>
struct PageDate {
    D* pYear = nullptr;
    D* pMonth = nullptr;
    D* pDay = nullptr;
};

class CRecordPage1 : public CLayoutPage {
public:
    CRecordPage1() { Create(); }
    void Create() override;
    CSpriteItem* m_pRegion = nullptr;
    CSpriteItem* m_pSex = nullptr;
    CNumberDisplay* m_pBirth[3] = {};
    CNumberDisplay* m_pHeight[2] = {};
    CNumberDisplay* m_pWeight[2] = {};
};

class CRecordPage2 : public CLayoutPage {
public:
    CRecordPage2() { Create(); }
    void Create() override;
    CDigitDisplayL* m_pNumber = nullptr;
    CSpriteItem* m_pRegion = nullptr;
    PageDate<CDigitDisplayM> m_Birth;
    PageDate<CDigitDisplayM> m_Issue;
};

// The front of a licence card: card 1 (date of the first pass of lesson 10) or card 2 (15).
class CLicenceFrontPage : public CLayoutPage {
public:
    void Build(int card);
    CDigitDisplayL* m_pNumber = nullptr;
    CSpriteItem* m_pTitle = nullptr;
    PageDate<CDigitDisplayM> m_Birth;
    PageDate<CDigitDisplayM> m_Issue;
};

class CRecordPage3 : public CLicenceFrontPage {
public:
    CRecordPage3() { Create(); }
    void Create() override { Build(1); }
};

class CRecordPage5 : public CLicenceFrontPage {
public:
    CRecordPage5() { Create(); }
    void Create() override { Build(2); }
};

// The back of a licence card: the date of issue and the rating rows held.
class CLicenceBackPage : public CLayoutPage {
public:
    static constexpr int kRows = 7;
    CDigitDisplayL* m_pNumber = nullptr;
    PageDate<CDigitDisplayM> m_Issue;
    PageDate<CDigitDisplayS> m_Rating[kRows];
    int m_iRowsShown = 0;   // bit k: row k is drawn

protected:
    void BuildBack(int issueEntry);
    void AddRating(int row, int dateEntry);
};

class CRecordPage4 : public CLicenceBackPage {
public:
    CRecordPage4() { Create(); }
    void Create() override;
};

class CRecordPage6 : public CLicenceBackPage {
public:
    CRecordPage6() { Create(); }
    void Create() override;
    CLicenceState m_Licence;
};
