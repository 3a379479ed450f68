// Airfield lights: tags, kinds, directions, the approach flash sequence, blinking and pulsing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "worlddraw/lights.h"

namespace {

// A view looking horizontally towards heading deg (degrees from +z towards +x).
gfx::Matrix ViewTowards(float deg) {
    const float a = deg * 0.017453292f;
    const dx::Vector3 eye(0, 10, 0), at(std::sin(a), 10, std::cos(a)), up(0, 1, 0);
    gfx::Matrix v;
    dx::MatrixLookAtLH(&v, &eye, &at, &up);
    return v;
}

}  // namespace

TEST(LightTags, EighteenTagsWithTheirTexturesAndNoOthers) {
    struct Case {
        const char* name;
        int number;
        const char* texture;
    };
    const Case cases[] = {
        {"[01]RTHL0000", 0, "L_Tex01.dds"}, {"[03]", 2, "L_Tex01.dds"},     {"[04]ALSF", 3, "L_Tex02.dds"},
        {"[09]x", 8, "L_Tex05.dds"},        {"[00]EDGE", 9, "L_Tex06.dds"}, {"[12]", 11, "L_Tex06.dds"},
        {"[13]", 12, "L_Tex04.dds"},        {"[18]RCLL", 17, "L_Tex03.dds"}, {"[10]RTHL0000", -1, nullptr},
        {"[19]", -1, nullptr},              {"[1]", -1, nullptr},            {"GROU01", -1, nullptr},
        {"", -1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LightTagNumber(c.name), c.number) << c.name;
        if (c.texture == nullptr) EXPECT_EQ(LightTagTexture(c.number), nullptr) << c.name;
        else EXPECT_STREQ(LightTagTexture(c.number), c.texture) << c.name;
    }
}

TEST(LightTags, DigitsThatAreNotDigitsCountAsZero) {
    EXPECT_EQ(LightDigits("42"), 42);
    EXPECT_EQ(LightDigits("07"), 7);
    EXPECT_EQ(LightDigits("x5"), 5);
    EXPECT_EQ(LightDigits("9 "), 90);
    EXPECT_EQ(LightDigits(std::string(2, '\0').c_str()), 0);
    // A name without digits faces north (0 degrees) and flashes first in the sequence.
    const LightLook a = ComputeLightLook("[01]ARTL", ViewTowards(180), 0, false);
    const LightLook b = ComputeLightLook("[01]ARTL0000", ViewTowards(180), 0, false);
    EXPECT_EQ(a.fIntensity, b.fIntensity);
    EXPECT_EQ(a.fSize, b.fSize);
}

TEST(LightLooks, ThresholdLightsShowTheirBackInRedAndNothingSideOn) {
    // D(k) = V31 cos(10k) - V33 sin(10k); for a level view towards heading h that is
    // -sin(h + 10k). With k = 18 the light is seen from the front looking towards 90 degrees.
    const gfx::Matrix v = ViewTowards(30);
    EXPECT_NEAR(v.m[2][0] * std::cos(3.14159265f) - v.m[2][2] * std::sin(3.14159265f), 0.5f, 1e-5f);
    struct Case {
        float heading;
        float intensity;
        const char* texture;
    };
    const Case cases[] = {
        {90.0f, 1.0f, "L_Tex01.dds"},   // facing the camera
        {270.0f, 1.0f, "L_Tex02.dds"},  // facing exactly away: full, the back texture
        {0.0f, 0.0f, "L_Tex01.dds"},    // side on: black
        {30.0f, 0.5f, "L_Tex01.dds"},
        {210.0f, 0.5f, "L_Tex02.dds"},
    };
    for (const Case& c : cases)
        for (const char* name : {"[01]RTHL1800", "[01]RCLL1800"}) {
            const LightLook l = ComputeLightLook(name, ViewTowards(c.heading), 0, false);
            EXPECT_NEAR(l.fIntensity, c.intensity, 1e-4f) << name << " " << c.heading;
            if (c.intensity > 0.0f) EXPECT_STREQ(l.szTexture, c.texture) << name << " " << c.heading;
            EXPECT_EQ(l.fSize, 1.0f);
        }
    // The one-sided kinds show nothing from behind, and their front like the others.
    for (const char* kind : {"[01]ARTL1800", "[01]RTZL1800", "[01]ALS_1800"}) {
        EXPECT_EQ(ComputeLightLook(kind, ViewTowards(270), 0, false).fIntensity, 0.0f) << kind;
        EXPECT_NEAR(ComputeLightLook(kind, ViewTowards(30), 0, false).fIntensity, 0.5f, 1e-4f) << kind;
        EXPECT_STREQ(ComputeLightLook(kind, ViewTowards(270), 0, false).szTexture, "L_Tex01.dds") << kind;
    }
}

TEST(LightLooks, ApproachLightsFlashInSequenceTowardsHigherNumbers) {
    const gfx::Matrix v = ViewTowards(90);   // D(18) = 1
    for (int frame : {0, 7, 14, 15, 1799}) {
        const int p15 = frame % 15;
        float largest = 0.0f;
        int largestK = -1;
        for (int k = 0; k < 15; ++k) {
            char name[17];
            std::snprintf(name, sizeof name, "[04]ALSF%02d18", k);
            const LightLook l = ComputeLightLook(name, v, frame, false);
            EXPECT_NEAR(l.fIntensity, 1.0f, 1e-5f);
            if (l.fSize > largest) {
                largest = l.fSize;
                largestK = k;
            }
            if (k == p15) EXPECT_FLOAT_EQ(l.fSize, 1.0f) << frame;   // n = 15
        }
        EXPECT_EQ(largestK, (p15 + 14) % 15) << frame;
        EXPECT_NEAR(largest, 18.42f, 0.01f) << frame;
    }
    // Size 21 only for k1 = p15 + 90.
    EXPECT_FLOAT_EQ(ComputeLightLook("[04]ALSF9318", v, 3, false).fSize, 21.0f);
}

TEST(LightLooks, BlinkingAndPulsingRunOnTheClock) {
    const gfx::Matrix v = ViewTowards(0);
    int lit = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // "[02]" is tag 1: blinking; "[03]" tag 2: pulsing; "[01]" tag 0: steady.
        const LightLook blink = ComputeLightLook("[02]EDGE", v, frame, false);
        lit += blink.fSize > 0.0f ? 1 : 0;
        EXPECT_EQ(blink.fSize > 0.0f, frame < 15) << frame;
        const LightLook pulse = ComputeLightLook("[03]EDGE", v, frame, false);
        EXPECT_NEAR(pulse.fIntensity, (frame <= 15 ? frame : 30 - frame) * 0.06666667f, 1e-5f) << frame;
        const LightLook steady = ComputeLightLook("[01]EDGE", v, frame, false);
        EXPECT_EQ(steady.fIntensity, 1.0f);
        EXPECT_EQ(steady.fSize, 1.0f);
    }
    EXPECT_EQ(lit, 15);
    // The clock's wrap keeps the rhythm: frame 1799 is p30 = 29.
    EXPECT_NEAR(ComputeLightLook("[02]EDGE", v, 1799, false).fSize, -1.4f, 1e-5f);
}

TEST(LightLooks, AtNightEveryLightIsHalfAgainAsLargeBeforeItsAnimation) {
    const gfx::Matrix v = ViewTowards(0);
    EXPECT_EQ(ComputeLightLook("[01]EDGE", v, 0, true).fSize, 1.5f);
    EXPECT_FLOAT_EQ(ComputeLightLook("[02]EDGE", v, 5, true).fSize, 10 * 1.5f * 0.1f);
    // The approach flash sets its own size.
    EXPECT_FLOAT_EQ(ComputeLightLook("[04]ALSF0300", v, 3, true).fSize, 1.0f);
}
