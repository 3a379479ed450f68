// Airfield lights: tags, kinds, directions, the approach flash sequence, blinking and pulsing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "worlddraw/lights.h"

namespace {

// A view towards heading deg (degrees clockwise from +z, as world headings are), pitched
// pitchDeg up.
gfx::Matrix ViewTowards(float deg, float pitchDeg = 0.0f) {
    const float a = deg * 0.017453292f, p = pitchDeg * 0.017453292f;
    const dx::Vector3 eye(0, 10, 0), at(std::sin(a) * std::cos(p), 10 + std::sin(p), std::cos(a) * std::cos(p)), up(0, 1, 0);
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
    // A name without digits faces north (0 degrees): full towards a camera looking north,
    // nothing towards one looking south.
    for (const char* name : {"[01]ARTL", "[01]ARTL0000", "[01]ARTLxx"}) {
        EXPECT_NEAR(ComputeLightLook(name, ViewTowards(0), 0, false).fIntensity, 1.0f, 1e-5f) << name;
        EXPECT_EQ(ComputeLightLook(name, ViewTowards(180), 0, false).fIntensity, 0.0f) << name;
    }
}

TEST(LightLooks, DirectionalLightsShineTowardsACameraLookingAlongTheirFacing) {
    // A light named for k x 10 degrees is full bright to a camera looking along that heading, as
    // the approach and runway lights named for 170 degrees are to an aircraft on final to
    // runway 17, black seen side-on, and seen from behind either shows its back (the threshold
    // and centre-line lights, in "L_Tex02.dds") or nothing.
    struct View {
        const char* what;
        float offset;  // the camera's heading less the light's facing, degrees
        float d;       // the cosine between the two
    };
    const View views[] = {
        {"along its facing", 0.0f, 1.0f},          {"20 degrees to the right", 20.0f, 0.9396926f},
        {"20 degrees to the left", -20.0f, 0.9396926f}, {"side-on from the left", 90.0f, 0.0f},
        {"side-on from the right", -90.0f, 0.0f},  {"120 degrees off", 120.0f, -0.5f},
        {"from behind", 180.0f, -1.0f},            {"from behind, 30 degrees off", -150.0f, -0.8660254f},
    };
    struct Kind {
        const char* kind;
        bool backShows;  // seen from behind: the back texture at full strength, else nothing
    };
    const Kind kinds[] = {{"RTHL", true}, {"RCLL", true}, {"ARTL", false}, {"RTZL", false}, {"ALS_", false}, {"ALSF", false}};
    for (int k : {0, 9, 17, 27, 35})
        for (const Kind& kind : kinds)
            for (const View& v : views) {
                // "[16]" lights are green ("L_Tex03.dds"); the approach flash takes its facing from
                // its second number.
                char name[17];
                if (std::strcmp(kind.kind, "ALSF") == 0) std::snprintf(name, sizeof name, "[16]ALSF05%02d", k);
                else std::snprintf(name, sizeof name, "[16]%s%02d00", kind.kind, k);
                SCOPED_TRACE(std::string(name) + " seen " + v.what);
                const LightLook l = ComputeLightLook(name, ViewTowards(10.0f * static_cast<float>(k) + v.offset), 7, false);
                const float want = v.d >= 0.0f ? v.d : (kind.backShows ? -v.d : 0.0f);
                EXPECT_NEAR(l.fIntensity, want, 2e-4f);
                // Side-on the sign of a cosine of about 0 picks the side: black either way.
                if (std::fabs(v.d) > 0.01f) { EXPECT_STREQ(l.szTexture, kind.backShows && v.d < 0.0f ? "L_Tex02.dds" : "L_Tex03.dds"); }
            }
}

TEST(LightLooks, OnFinalToRunway17TheLightsAheadAreBrightAndTheFarThresholdShowsRed) {
    // The sample airfield's runway 17 runs at heading 165.9; an aircraft on final looks along it,
    // three degrees nose down.
    const gfx::Matrix v = ViewTowards(165.9f, -3.0f);
    for (const char* name : {"[01]ALSF0317", "[01]ALS_1700", "[01]RTZL1700", "[01]RCLL1700", "[16]RTHL1700"}) {
        const LightLook l = ComputeLightLook(name, v, 0, true);
        EXPECT_GT(l.fIntensity, 0.99f) << name;
        EXPECT_STRNE(l.szTexture, "L_Tex02.dds") << name;
    }
    // The threshold lights at the far end face aircraft landing on 35: their red back shows.
    const LightLook far = ComputeLightLook("[16]RTHL3500", v, 0, true);
    EXPECT_GT(far.fIntensity, 0.99f);
    EXPECT_STREQ(far.szTexture, "L_Tex02.dds");
    // The one-sided lights of runway 35 show nothing.
    EXPECT_EQ(ComputeLightLook("[01]RTZL3500", v, 0, true).fIntensity, 0.0f);
}

TEST(LightLooks, ApproachLightsFlashInSequenceTowardsHigherNumbers) {
    const gfx::Matrix v = ViewTowards(180);   // D(18) = 1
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
            if (k == p15) { EXPECT_FLOAT_EQ(l.fSize, 1.0f) << frame; }   // n = 15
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
