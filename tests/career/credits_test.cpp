// The credits roll stepped on its own: the scrolling groups, the first timed picture, and
// decide, which ends the roll only right after the career was completed.
#include <gtest/gtest.h>

#include "career/credits_scene.h"
#include "career/flight_results.h"
#include "tests/career/scene_steps.h"

using careertest::Step;

TEST(Credits, StripsScrollAndTheFirstPictureShowsAtItsTime) {
    g_CareerComplete = 0;
    CObjScn1202 roll;
    ASSERT_EQ(roll.Create(), 1);
    // States 0, 1 (no fader) and 10; the roll starts at frame 3.
    for (int i = 0; i < 3; ++i) Step(roll);
    ASSERT_EQ(roll.m_iState, 11);
    EXPECT_TRUE(roll.m_StripA[0].m_bVisible);
    EXPECT_FALSE(roll.m_StripB[0].m_bVisible);
    int shownAt = -1, hiddenAt = -1, bShownAt = -1, aHiddenAt = -1;
    for (int i = 0; i < 5000; ++i) {
        Step(roll, {MENU_DECIDE});  // ignored: the career was not just completed
        ASSERT_EQ(roll.m_iState, 11);
        if (shownAt < 0 && roll.m_Picture[0].m_bVisible) shownAt = roll.m_iFrame;
        if (shownAt >= 0 && hiddenAt < 0 && !roll.m_Picture[0].m_bVisible) hiddenAt = roll.m_iFrame;
        if (bShownAt < 0 && roll.m_StripB[0].m_bVisible) bShownAt = roll.m_iFrame;
        if (aHiddenAt < 0 && !roll.m_StripA[0].m_bVisible) aHiddenAt = roll.m_iFrame;
    }
    // Picture 0 starts at 65 and lasts 10 units of 6 frames, without fades.
    EXPECT_EQ(shownAt, 6 * 65);
    EXPECT_EQ(hiddenAt, 6 * 75);
    // Group B appears once the scroll is below -790, group A goes below -1270.
    EXPECT_NEAR(bShownAt, (480.0 + 790.0) / 0.37883, 3.0);
    EXPECT_NEAR(aHiddenAt, (480.0 + 1270.0) / 0.37883, 3.0);
    EXPECT_FLOAT_EQ(roll.m_StripA[0].m_fY, roll.m_fScroll);
}

TEST(Credits, DecideEndsTheRollRightAfterTheCareerAndLeavingClearsTheFlag) {
    g_CareerComplete = 1;
    {
        CObjScn1202 roll;
        ASSERT_EQ(roll.Create(), 1);
        for (int i = 0; i < 3; ++i) Step(roll);
        Step(roll);
        EXPECT_EQ(roll.m_iState, 11);
        Step(roll, {MENU_DECIDE});
        EXPECT_EQ(roll.m_iState, 90);
    }
    EXPECT_EQ(g_CareerComplete, 0);
}
