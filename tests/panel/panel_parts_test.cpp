// The table of the cockpit panel's parts against what the panel draws: each part, drawn alone
// with the panel texture on the recording device and painted as the device draws, lies in its
// rectangle of the table and fills it. The tutorial frames the same rectangles, so a page that
// names a part points at it.
#include <utility>

#include "panel/gauge_attitude.h"
#include "panel/gauge_heading.h"
#include "panel/panel_parts.h"
#include "tests/panel/panel_fixture.h"
#include "tools/worldgen/panel_art.h"
#include "tools/worldgen/panel_picture.h"

namespace {

// A member of the panel set aside for one draw, put back afterwards.
template <class T>
class Aside {
public:
    Aside(T*& slot, bool keep) : m_slot(slot), m_kept(slot) {
        if (!keep) m_slot = nullptr;
    }
    ~Aside() { m_slot = m_kept; }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;

private:
    T*& m_slot;
    T* m_kept;
};

class PanelParts : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        WriteData("INST_PNL.tga", worldgen::EncodeTga(worldgen::ArgbImage(worldgen::PaintPanelTexture(), worldgen::kPanelArtSize,
                                                                           worldgen::kPanelArtSize)));
        ASSERT_EQ(TexMan()->NewLoad("INST_PNL.tga"), 1);
        // An ILS runway ahead so that the ILS box shows.
        g_RunwayTable.iCount = 1;
        g_RunwayTable.bHasIls[0] = 1;
        g_RunwayTable.vCoursePoint[0] = CVec3(0, 0, 0);
        g_RunwayTable.vCourseDir[0] = CVec3(0, 0, 1);
        g_RunwayTable.vGlidePoint[0] = CVec3(0, 0, 500);
        m_Plane.m_vPos = CVec3(-120, 300, 6000);
    }

    // The panel drawn with the members of one part only, painted over magenta; the box of the
    // pixels the part changed (right and bottom past it), or an empty box.
    PanelRect DrawnBox(CInstPanel& p, PanelPart part) {
        auto is = [&](PanelPart q) { return part == q; };
        Aside a0(p.m_pAirspeed, is(PANEL_PART_AIRSPEED));
        Aside a1(p.m_pAttitude, is(PANEL_PART_ATTITUDE));
        Aside a2(p.m_pAltimeter, is(PANEL_PART_ALTIMETER));
        Aside a3(p.m_pHeading, is(PANEL_PART_HEADING));
        Aside a4(p.m_pVsiDial, is(PANEL_PART_VERTICAL_SPEED));
        Aside a5(p.m_pVsiNeedle, is(PANEL_PART_VERTICAL_SPEED));
        Aside a6(p.m_pVsiBar, is(PANEL_PART_VERTICAL_SPEED));
        Aside a7(p.m_pThrust, is(PANEL_PART_THRUST));
        Aside a8(p.m_pIls, is(PANEL_PART_ILS));
        Aside a9(p.m_pPlate2, is(PANEL_PART_TARGET));
        Aside c0(p.m_pAirfieldCaption[0], is(PANEL_PART_TARGET)), c1(p.m_pAirfieldCaption[1], is(PANEL_PART_TARGET)),
            c2(p.m_pAirfieldCaption[2], is(PANEL_PART_TARGET)), c3(p.m_pAirfieldCaption[3], is(PANEL_PART_TARGET)),
            c4(p.m_pAirfieldCaption[4], is(PANEL_PART_TARGET));
        // The gear and flap plates belong to no part the table names.
        Aside n0(p.m_pPlate0, false), n1(p.m_pGearUpLamp, false), n2(p.m_pGearDownLamp, false), n3(p.m_pPlate1, false),
            n4(p.m_pFlapLabel, false), n5(p.m_pSpoilerPlate, false), n6(p.m_pSpoilerCaption, false);
        Rec()->Forget();
        p.Render();
        std::vector<const gfx::RecordedDraw*> draws;
        for (const gfx::RecordedDraw& d : Rec()->draws) draws.push_back(&d);
        worldgen::Image img(640, 480, 0xFF00FFFFu);
        std::string why;
        EXPECT_TRUE(worldgen::PaintDraws(draws, img, &why)) << why;
        PanelRect box{640, 480, 0, 0};
        int right = 0, bottom = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint8_t* c = img.At(x, y);
                if (c[0] == 255 && c[1] == 0 && c[2] == 255) continue;
                box.x = std::min(box.x, x), box.y = std::min(box.y, y);
                right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
            }
        box.w = std::max(0, right - box.x);
        box.h = std::max(0, bottom - box.y);
        return box;
    }
};

// Every part of the analog panel, on the single- and the twin-engine trainer with its engines
// off (the engine gauge then shows its caption under the bars).
TEST_F(PanelParts, EachPartIsDrawnInsideItsRectangleAndFillsIt) {
    const char* kNames[PANEL_PART_COUNT] = {"airspeed", "attitude", "altimeter", "heading", "vertical speed", "thrust", "ILS", "target"};
    for (int kind : {0, 1}) {
        CInstPanel& panel = MakePanel(kind);
        ASSERT_EQ(panel.m_iLayout, PANEL_LAYOUT_ANALOG);
        panel.SetAirspeed(87.0f);
        panel.SetAltitude(2480.0f);
        panel.SetVerticalSpeed(-700.0f);
        panel.m_pAttitude->m_fRoll = 0.3f;
        panel.m_pHeading->Update(0.7f);
        for (int i = 0; i < PANEL_PART_COUNT; ++i) {
            const auto part = static_cast<PanelPart>(i);
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", the " << kNames[i]);
            const PanelRect want = AnalogCockpitPart(part);
            const PanelRect got = DrawnBox(panel, part);
            ASSERT_GT(got.w, 0) << "nothing drawn";
            // Inside, give or take the edge pixel an antialiased or rotated edge may touch.
            EXPECT_GE(got.x, want.x - 1);
            EXPECT_GE(got.y, want.y - 1);
            EXPECT_LE(got.x + got.w, want.x + want.w + 1);
            EXPECT_LE(got.y + got.h, want.y + want.h + 1);
            // And filling it: no more than a few pixels of the rectangle's width or height are left.
            EXPECT_GE(got.w, want.w - 4);
            EXPECT_GE(got.h, want.h - 4);
        }
        panel.Release();
    }
}

}  // namespace
