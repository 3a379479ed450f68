// The tutorial's page player: its data table, the narration's timing, the pages and the end
// confirmation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/sprite/sprite_anime.h"
#include "menus/tutorial.h"

namespace {

// ParseField returns field n of a comma-separated list as an integer. An empty or non-numeric
// field gives 0, as does an index past the last field. A newline ends the number, so "12\n,3"
// gives 12 for field 0 and 3 for field 1.
TEST(TutorialData, FieldsOfACommaSeparatedList) {
    struct Case {
        const char* text;
        int n, expected;
    };
    constexpr Case kCases[] = {{"0,1,22", 2, 22}, {"5,,7", 1, 0},  {"5,x,7", 1, 0}, {"5,6", 2, 0},
                               {"12\n,3", 0, 12}, {"12\n,3", 1, 3}, {"", 0, 0},     {"8", 0, 8}};
    for (const Case& c : kCases) EXPECT_EQ(CTutorialData::ParseField(c.text, c.n), c.expected) << c.text << " #" << c.n;
}

TEST(TutorialData, PagesAndTheirDiagramScripts) {
    CTutorialData d;
    // These are the step counts and per-step frame durations of the first diagram script on each
    // of the twelve slide pages; every step on a page must last the same number of frames.
    constexpr int kSteps[12] = {34, 34, 34, 30, 28, 14, 44, 34, 44, 69, 10, 45};
    constexpr int kFrames[12] = {6, 6, 6, 24, 12, 12, 6, 12, 6, 3, 24, 12};
    for (int p = 0; p < 12; ++p) {
        char slide[32], diagram[32];
        std::snprintf(slide, sizeof slide, "T%02d_00.DDS", p + 1);
        std::snprintf(diagram, sizeof diagram, "T%02d_01.DDS", p + 1);
        EXPECT_STREQ(d.szTexture[p][0], slide);
        EXPECT_STREQ(d.szTexture[p][1], diagram);
        EXPECT_STREQ(d.szTexture[p][2], "") << "pages 1 to 12 have one diagram";
        EXPECT_EQ(d.iSteps[p][0], kSteps[p]);
        // A step's cell must lie in 0..8.
        for (int s = 0; s < kSteps[p]; ++s) {
            ASSERT_GE(d.iCells[p][0][s], 0);
            ASSERT_LE(d.iCells[p][0][s], 8);
            ASSERT_EQ(d.iDurations[p][0][s], kFrames[p]) << "page " << p + 1 << " step " << s;
        }
    }
    // Spot checks of the scripts' shapes.
    EXPECT_EQ(d.iCells[0][0][4], 4);
    EXPECT_EQ(d.iCells[0][0][13], 4);
    EXPECT_EQ(d.iCells[0][0][14], 3);
    EXPECT_EQ(d.iCells[9][0][15], 1);
    EXPECT_EQ(d.iCells[9][0][22], 0);
    EXPECT_EQ(d.iCells[9][0][68], 8);
    EXPECT_EQ(d.iCells[11][0][44], 0);
    EXPECT_EQ(d.iCells[8][0][43], 0);
    // Pages 13 to 20 use the slide's texture for both diagram slots, with a two-step first script,
    // and a second script holding cell 8 whose second step lasts 30 frames.
    for (int p = 12; p < 20; ++p) {
        EXPECT_STREQ(d.szTexture[p][1], d.szTexture[p][0]) << "instrument pages cut their diagrams from the slide";
        EXPECT_STREQ(d.szTexture[p][2], d.szTexture[p][0]);
        EXPECT_EQ(d.iSteps[p][0], 2);
        EXPECT_EQ(d.iCells[p][0][0], 2);
        EXPECT_EQ(d.iCells[p][0][1], 5);
        EXPECT_EQ(d.iCells[p][1][0], 8);
        EXPECT_EQ(d.iCells[p][1][1], 8);
        EXPECT_EQ(d.iDurations[p][1][1], 30);
    }
}

// The update on which each voice of the player starts (0: not within the limit).
struct Starts {
    int first = 0, second = 0;
};
// A voice counts as started on the update that clears its waiting state: the first when szFirst
// becomes empty, the second when iSecondState turns negative while it had text queued; u counts
// from 1.
Starts RunVoice(CTutorialVoice& v, int limit) {
    Starts s;
    for (int u = 1; u <= limit; ++u) {
        const bool firstWaiting = v.szFirst[0] != 0;
        const bool secondWaiting = v.iSecondState >= 0 && v.szSecond[0] != 0;
        v.Update();
        if (firstWaiting && v.szFirst[0] == 0) s.first = u;
        if (secondWaiting && v.iSecondState < 0) s.second = u;
    }
    return s;
}

// On the first page the opening waits until update 120 and the main narration starts at update
// 902; the start delay is then spent, left at -1.
TEST(TutorialVoice, TheFirstPageSpeaksItsOpeningThenItsMainNarration) {
    CTutorialVoice v;
    v.Set("main", "extra", 780);
    const Starts s = RunVoice(v, 2000);
    EXPECT_EQ(s.first, 120);
    EXPECT_EQ(s.second, 902);
    EXPECT_EQ(v.iStartDelay, -1);
}

// Once a page has played there is no start delay: the first voice starts on update 1 and the
// second 780 updates later, at 781. With a null second text, the start shows on the second voice
// at update 1 and the first records nothing.
TEST(TutorialVoice, AfterTheFirstPageTheVoicesStartAtOnceOrAfterTheOpening) {
    CTutorialVoice v;
    v.Set("main", nullptr, 0);
    RunVoice(v, 200);
    v.Clear();
    v.Set("main", "extra", 780);
    Starts s = RunVoice(v, 2000);
    EXPECT_EQ(s.first, 1);
    EXPECT_EQ(s.second, 781);
    v.Clear();
    v.Set("main", nullptr, 0);
    s = RunVoice(v, 10);
    EXPECT_EQ(s.first, 0);
    EXPECT_EQ(s.second, 1);
}

class TutorialPlayer : public testing::Test {
protected:
    // Runs the player's steps as the viewer does.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) t.UpdateProc();
    }
    CTutorial t;
};

// Decide is locked for 90 updates: after 89 steps it leaves the end state at 0, and after the 90th
// it sets 1. Cancel returns it to 0, and a repeated Decide stays at 1, since only Exit gives 2.
TEST_F(TutorialPlayer, DecideAndCancelWaitForTheInputLock) {
    t.ShowPage(0);
    Steps(89);
    t.Decide();
    EXPECT_EQ(t.GetEndState(), 0) << "within the first 90 frames";
    Steps(1);
    t.Decide();
    EXPECT_EQ(t.GetEndState(), 1);
    t.Cancel();
    EXPECT_EQ(t.GetEndState(), 0);
    t.Decide();
    t.Decide();
    EXPECT_EQ(t.GetEndState(), 1) << "leaving is the viewer's Exit, not a second Decide";
}

// Turning before page 0 or past page 19 does nothing, so 25 NextPage calls stop at page 19 fully
// appeared. Back on page 1 only the main narration is queued, and an opening once given is emptied
// from its szNarration entry.
TEST_F(TutorialPlayer, PagesStopAtBothEndsAndTheOpeningIsSpokenOnce) {
    t.ShowPage(0);
    t.PrevPage();
    EXPECT_EQ(t.iPage, 0);
    EXPECT_EQ(t.iSoundPage, -1) << "no page-turn sound at the first page";
    for (int i = 0; i < 25; ++i) t.NextPage();
    EXPECT_EQ(t.iPage, 19);
    EXPECT_EQ(t.iShownPage, 19);
    EXPECT_EQ(t.iAppear, CTutorial::kAppearSteps);
    for (int i = 0; i < 19; ++i) t.PrevPage();
    EXPECT_EQ(t.iPage, 0);
    EXPECT_STREQ(t.pVoice->szFirst, "") << "turning back to page 1 gives only its main narration";
    EXPECT_STREQ(t.pVoice->szSecond, "Media\\DATA\\TUT_FL_AR.WAV");
    EXPECT_STREQ(t.szNarration[12] + 64, "") << "page 13's opening was given on the way";
}

// Slide pages create only diagram 0, which advances once the page has appeared; page 13 is the
// first with a second diagram.
TEST_F(TutorialPlayer, OnePageDiagramsStepWithoutASecondOne) {
    t.ShowPage(0);
    EXPECT_NE(t.pDiagram[0], nullptr);
    EXPECT_EQ(t.pDiagram[1], nullptr);
    Steps(200);
    EXPECT_GT(t.pDiagram[0]->m_iFrame, 0) << "the diagram runs once the page has appeared";
    for (int i = 0; i < 12; ++i) t.NextPage();
    EXPECT_NE(t.pDiagram[1], nullptr) << "page 13 has two diagrams";
}

// After Decide, NextPage no longer turns the page; Exit then sets end state 2 and switches the
// voice off.
TEST_F(TutorialPlayer, PagesTurnOnlyWhileViewing) {
    t.ShowPage(0);
    Steps(90);
    t.Decide();
    t.NextPage();
    EXPECT_EQ(t.iPage, 0);
    t.Exit();
    EXPECT_EQ(t.GetEndState(), 2);
    EXPECT_EQ(t.bVoiceOn, 0);
}

}  // namespace
