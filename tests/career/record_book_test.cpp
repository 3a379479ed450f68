// The pilot record book: the licence state for each combination of flags, how many cards the
// licence tab pages through, the page slide step by step, what the pages read from a fixture
// record, and the book and the aircraft viewer inside the lesson menu.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "career/lesson_menu.h"
#include "career/licence_widgets.h"
#include "career/panel_card.h"
#include "career/panel_plane.h"
#include "career/record_book.h"
#include "career/record_pages.h"
#include "engine/obj/command_list.h"
#include "engine/sprite/text_widgets.h"
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"
#include "state/game_stat.h"

namespace {

// A record with the licence flags given by index (6: the career cleared).
void Flags(std::initializer_list<int> set) {
    g_GameStat = CGameStat();
    for (int k : set) {
        if (k == 6) g_GameStat.bGameCleared = 1;
        else g_GameStat.bAchieved[k] = 1;
    }
}

int U(const CgmSprite& s) { return static_cast<int>(std::lround(s.m_fU0 * s.m_fTexW)); }
int V(const CgmSprite& s) { return static_cast<int>(std::lround(s.m_fV0 * s.m_fTexH)); }

// The texel column each digit of a display shows.
std::vector<int> Cells(CLicenceDigits* d) {
    std::vector<int> out;
    for (int i = 0; i < d->m_iDigits; ++i) out.push_back(U(d->Digit(i)));
    return out;
}

class RecordBook : public ::testing::Test {
protected:
    void TearDown() override { g_GameStat = CGameStat(); }
};

}  // namespace

TEST_F(RecordBook, LicenceStateForEachCombinationOfFlags) {
    struct Case {
        std::initializer_list<int> flags;
        int has, mask;
    };
    const Case cases[] = {
        {{}, 0, 0x00},
        {{0}, 1, 0x00},        // licence card 1 without ratings
        {{2}, 0, 0x00},        // never read
        {{5}, 0, 0x00},        // alone changes nothing
        {{1}, 1, 0x07},
        {{1, 5}, 1, 0x47},
        {{0, 1}, 1, 0x07},
        {{3}, 1, 0x1F},
        {{1, 3, 5}, 1, 0x5F},
        {{4}, 1, 0x3F},
        {{4, 5}, 1, 0x7F},
        {{1, 3, 4, 5}, 1, 0x7F},
        {{6}, 1, 0x1F},
        {{6, 0, 1, 3}, 1, 0x1F},   // cleared: only rows 5 and 6 can add
        {{6, 5}, 1, 0x5F},
        {{6, 4}, 1, 0x3F},
        {{6, 4, 5}, 1, 0x7F},
    };
    for (const Case& c : cases) {
        Flags(c.flags);
        CLicenceState s;
        EXPECT_EQ(s.HasLicence(), c.has) << "mask " << c.mask;
        EXPECT_EQ(s.m_bLicence, c.has);
        EXPECT_EQ(s.GetMask(), c.mask);
        EXPECT_EQ(s.m_iRatings, std::popcount(static_cast<unsigned>(c.mask))) << "mask " << c.mask;
    }
    // Worked out again at every question.
    Flags({});
    CLicenceState s;
    EXPECT_EQ(s.GetMask(), 0);
    g_GameStat.bAchieved[1] = 1;
    EXPECT_EQ(s.GetMask(), 0x07);
}

TEST_F(RecordBook, CardsToPageThroughFollowTheLicence) {
    struct Case {
        std::initializer_list<int> flags;
        int lastCard;
    };
    for (const Case& c : {Case{{}, 1}, Case{{0}, 2}, Case{{1}, 3}, Case{{6}, 3}, Case{{5}, 1}}) {
        Flags(c.flags);
        CPanelCard card;
        EXPECT_EQ(CPanelCard::LastCard(), c.lastCard);
        EXPECT_NE(g_RecordBook, nullptr);
    }
    EXPECT_EQ(g_RecordBook, nullptr) << "the tab takes its book with it";
}

TEST_F(RecordBook, SlideTakesSixtyStepsOutThenIn) {
    Flags({});
    CRecordBook book;
    ASSERT_EQ(book.CurrentPage(), 0);
    EXPECT_EQ(book.IsBusy(), 0);
    // Right: the old page leaves to the right 16 pixels a step, the new one comes from the left.
    book.StartSlide(1, SLIDE_LEFTWARD);
    EXPECT_EQ(book.IsBusy(), 1);
    EXPECT_EQ(book.Page(0)->OffsetX(), 16) << "StartSlide already makes the first step";
    std::vector<int> oldX{book.Page(0)->OffsetX()}, newX;
    int steps = 1;
    while (book.IsBusy() != 0 && steps < 200) {
        book.UpdateSlide();
        ++steps;
        if (book.CurrentPage() == 0) oldX.push_back(book.Page(0)->OffsetX());
        else newX.push_back(book.Page(1)->OffsetX());
    }
    EXPECT_EQ(steps, 60);
    ASSERT_EQ(oldX.size(), 30u);
    ASSERT_EQ(newX.size(), 30u);
    EXPECT_EQ(oldX.back(), 480);
    EXPECT_EQ(newX.front(), -464);
    EXPECT_EQ(newX.back(), 0);
    for (size_t i = 1; i < 30; ++i) {
        EXPECT_EQ(oldX[i] - oldX[i - 1], 16);
        EXPECT_EQ(newX[i] - newX[i - 1], 16);
    }
    EXPECT_EQ(book.CurrentPage(), 1);
    EXPECT_EQ(book.NextPage(), -1);

    // Left: the page leaves to the left and the next comes from the right.
    book.StartSlide(0, SLIDE_RIGHTWARD);
    EXPECT_EQ(book.Page(1)->OffsetX(), -16);
    for (int i = 0; i < 29; ++i) book.UpdateSlide();
    EXPECT_EQ(book.Page(1)->OffsetX(), -480);
    book.UpdateSlide();
    EXPECT_EQ(book.CurrentPage(), 0);
    EXPECT_EQ(book.Page(0)->OffsetX(), 464);
}

TEST_F(RecordBook, TurningACardOverSlidesDownAndTheTabIgnoresKeysMeanwhile) {
    Flags({1});
    CPanelCard card;
    card.Create();
    CCommandList list;
    list.SetSize(8);
    auto press = [&](int code) {
        list.Clear();
        list.Add(code, 0);
        card.Update(&list);
        card.UpdateBook();
    };
    auto settle = [&] {
        int n = 0;
        while (g_RecordBook->IsBusy() != 0 && n < 100) {
            card.UpdateBook();
            ++n;
        }
        return n;
    };
    // Down on the pilot card does nothing.
    press(MENU_DOWN);
    EXPECT_EQ(g_RecordBook->IsBusy(), 0);
    press(MENU_RIGHT);
    // The key's step advanced the slide twice.
    EXPECT_EQ(g_RecordBook->OutSteps(), 28);
    press(MENU_RIGHT);   // ignored: the book is still sliding
    EXPECT_EQ(g_RecordBook->OutSteps(), 27);
    EXPECT_EQ(settle(), 57);
    EXPECT_EQ(card.m_iCard, 1);
    press(MENU_RIGHT);
    settle();
    ASSERT_EQ(card.m_iCard, 2);
    ASSERT_EQ(g_RecordBook->CurrentPage(), 2);
    // Down turns card 2 over to page 4, 10 pixels a step downwards.
    press(MENU_DOWN);
    EXPECT_EQ(CPanelCard::Flipped(), 1);
    EXPECT_EQ(g_RecordBook->Page(2)->OffsetY(), 20);
    EXPECT_EQ(settle(), 58);
    EXPECT_EQ(g_RecordBook->CurrentPage(), 4);
    EXPECT_EQ(g_RecordBook->Page(4)->OffsetY(), 0);
    press(MENU_DOWN_PAD);
    settle();
    EXPECT_EQ(g_RecordBook->CurrentPage(), 2);
    // From the back of card 3, right shows the pilot card (the last card wraps).
    press(MENU_RIGHT);
    settle();
    press(MENU_DOWN);
    settle();
    EXPECT_EQ(g_RecordBook->CurrentPage(), 5);
    press(MENU_RIGHT);
    settle();
    EXPECT_EQ(card.m_iCard, 0);
    EXPECT_EQ(CPanelCard::Flipped(), 0);
    EXPECT_EQ(g_RecordBook->CurrentPage(), 0);
    press(MENU_LEFT);
    settle();
    EXPECT_EQ(card.m_iCard, 3);
    EXPECT_EQ(g_RecordBook->CurrentPage(), 3);
}

TEST_F(RecordBook, WithoutALicenceLeftAndRightAlternateBetweenTwoPages) {
    Flags({});
    CPanelCard card;
    card.Create();
    CCommandList list;
    list.SetSize(8);
    std::vector<int> pages;
    for (int code : {MENU_RIGHT, MENU_RIGHT, MENU_LEFT, MENU_DOWN, MENU_LEFT_PAD}) {
        list.Clear();
        list.Add(code, 0);
        card.Update(&list);
        for (int i = 0; i < 60; ++i) card.UpdateBook();
        pages.push_back(g_RecordBook->CurrentPage());
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 1, 1, 0}));
}

TEST_F(RecordBook, PagesShowTheRecordAsItWasWhenTheBookWasMade) {
    g_GameStat = CGameStat();
    g_GameStat.iPlayerSlot = 5;
    g_GameStat.Profile[0] = 46;
    g_GameStat.Profile[1] = 1;
    g_GameStat.Profile[2] = 1980;
    g_GameStat.Profile[3] = 11;
    g_GameStat.Profile[4] = 2;
    g_GameStat.Profile[5] = 172;
    g_GameStat.Profile[6] = 5;
    g_GameStat.RecordDates[1] = {2005, 3, 1, 7, 0, 0, 0, 0};
    g_GameStat.RecordDates[3] = {2005, 6, 2, 21, 0, 0, 0, 0};
    g_GameStat.RecordDates[7] = {2005, 6, 2, 22, 0, 0, 0, 0};
    g_GameStat.bAchieved[1] = 1;
    g_GameStat.bAchieved[5] = 1;
    CRecordBook book;
    g_GameStat.iPlayerSlot = 9;   // later changes do not reach the book

    auto* cert = dynamic_cast<CRecordPage2*>(book.Page(1));
    ASSERT_NE(cert, nullptr);
    const int L = 1, M = 210, blank = 490;
    EXPECT_EQ(Cells(cert->m_pNumber), (std::vector<int>{L, L, L, L + 19 * 5})) << "0005, all four digits";
    EXPECT_EQ(Cells(cert->m_Issue.pYear), (std::vector<int>{M + 20, M, M, M + 50}));
    EXPECT_EQ(Cells(cert->m_Issue.pMonth), (std::vector<int>{blank, M + 30}));
    EXPECT_EQ(Cells(cert->m_Issue.pDay), (std::vector<int>{blank, M + 70}));
    EXPECT_EQ(Cells(cert->m_Birth.pMonth), (std::vector<int>{M + 10, M + 10}));
    EXPECT_EQ(U(*cert->m_pRegion), 96);
    EXPECT_EQ(V(*cert->m_pRegion), 453);

    auto* card = dynamic_cast<CRecordPage1*>(book.Page(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(U(*card->m_pSex), 397);
    EXPECT_EQ(card->m_pHeight[0]->m_iValue, 172);
    EXPECT_EQ(card->m_pHeight[1]->m_iValue, 5);

    auto* back = dynamic_cast<CRecordPage6*>(book.Page(5));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_iRowsShown, 0x47);
    const int S = 321;
    for (int k : {0, 1, 2}) EXPECT_EQ(Cells(back->m_Rating[k].pDay), (std::vector<int>{S + 16, S + 8})) << k;
    EXPECT_EQ(Cells(back->m_Rating[6].pDay), (std::vector<int>{S + 16, S + 16}));
    for (int k : {3, 4, 5}) EXPECT_EQ(back->m_Rating[k].pDay, nullptr) << k;
    EXPECT_EQ(Cells(back->m_Issue.pMonth), (std::vector<int>{blank, M + 60}));

    auto* front2 = dynamic_cast<CRecordPage5*>(book.Page(3));
    ASSERT_NE(front2, nullptr);
    EXPECT_EQ(V(*front2->m_pTitle), 479);
    EXPECT_EQ(Cells(front2->m_Issue.pDay), (std::vector<int>{M + 20, M + 10}));
    auto* front1 = dynamic_cast<CRecordPage3*>(book.Page(2));
    ASSERT_NE(front1, nullptr);
    EXPECT_EQ(V(*front1->m_pTitle), 447);
}

// In the lesson menu: with the question box open the book slides on to its end, but the tab
// takes no key; the aircraft viewer's model change runs on behind any tab.
TEST_F(RecordBook, TheMenuKeepsTheBookSlidingBehindItsBox) {
    Flags({1});
    g_GameStat.bPlaneOpen[1] = 1;
    CObjScn0901 menu;
    menu.Create();
    menu.m_pCommandList = new CCommandList;
    menu.m_pCommandList->SetSize(16);
    auto step = [&](std::initializer_list<int> codes) {
        menu.m_pCommandList->Clear();
        for (int c : codes) menu.m_pCommandList->Add(c, 0);
        menu.UpdateProc();
    };
    for (int i = 0; i < 10 && menu.m_iState != 11; ++i) step({});
    ASSERT_EQ(menu.m_iState, 11);
    for (int i = 0; i < 4; ++i) step({MENU_KEY9});
    ASSERT_EQ(menu.m_iTab, 4);
    step({MENU_RIGHT});   // the viewer starts changing to aircraft 1
    auto* viewer = dynamic_cast<CPanelPlane*>(menu.m_pPanel[4]);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->m_iChosen, 1);
    step({MENU_KEY9});    // to the card tab while the model loads
    ASSERT_EQ(menu.m_iTab, 5);
    step({});
    EXPECT_EQ(viewer->m_iShown, 1) << "the change ran on behind the card tab";

    step({MENU_RIGHT});
    ASSERT_EQ(g_RecordBook->IsBusy(), 1);
    step({MENU_DECIDE});  // the box opens
    ASSERT_GE(menu.m_iTab, 10);
    for (int i = 0; i < 60; ++i) step({MENU_LEFT});
    EXPECT_EQ(g_RecordBook->IsBusy(), 0);
    EXPECT_EQ(g_RecordBook->CurrentPage(), 1) << "left was not taken while the box was open";
    step({MENU_CANCEL});
    step({MENU_LEFT});
    EXPECT_EQ(g_RecordBook->NextPage(), 0);
}
