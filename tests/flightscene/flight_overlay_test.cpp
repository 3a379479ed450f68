// The flight scene's overlays in the running game: the pause window is cut from the texture of
// the kind of flight, the sliding bands fit the aircraft.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/graph/graph_man.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/tex/tex_man.h"
#include "flightscene/flight_panel.h"
#include "flightscene/flight_start.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "platform/gfx/null_backend.h"
#include "platform/input/dik.h"
#include "state/replay_data.h"
#include "tests/flightscene/game_fixture.h"
#include "tests/support/game_steps.h"

namespace {

class FlightOverlay : public GameFixture {
protected:
    void Start(int playMode) {
        CFlightStat& fs = g_GameEnv.FlightStat;
        if (playMode == 4) {
            ASSERT_EQ(g_ReplayData.LoadFromFile("Media\\DATA\\ReplayData01.sav"), 1);
        } else {
            fs.iPlaneType = 5;
            fs.iLocation = 0;
            fs.iTimeOfDay = 1;
            fs.iCloudLevel = 0;
            fs.iBgmNo = 0;
            fs.iFlightKind = 2;
        }
        fs.iPlayMode = playMode;
        auto* rec = new CFlightStartRec;
        rec->iPlayMode = playMode;
        rec->iReturnScene = playMode == 4 ? 29 : 0;
        ASSERT_GE(StartFlight(rec), 0);
        for (int i = 0; i < 80 && (g_pSceneFlight == nullptr || g_pSceneFlight->m_iState != 10); ++i) Step();
        ASSERT_NE(g_pSceneFlight, nullptr);
    }
    static CTexture* Tex(const char* name) { return GetTexMan()->GetTexture(name); }
    // The textures (base names: "INST_PNL", "CAUTION", ...) the scene's overlays are drawn from
    // in its layer-4 call, as the null device records the draws.
    static std::set<std::string> OverlayTextures() {
        gfx::NullRecorder* rec = g_pGraphMan->m_pd3dDevice->GetRecorder();
        rec->StartRecording();
        rec->Forget();
        g_pSceneFlight->m_bProjDone = 1;
        g_pSceneFlight->Render();
        std::set<std::string> names;
        CTexMan* man = GetTexMan();
        for (const gfx::RecordedDraw& d : rec->draws)
            for (int i = 0; i < man->m_iCapacity; ++i) {
                const CTexManEntry& e = man->m_pEntries[i];
                if (d.state.textures[0] != nullptr && e.m_pTexture != nullptr && e.m_pTexture->m_pTexture == d.state.textures[0])
                    names.insert(e.m_szBase);
            }
        rec->recording = false;
        rec->Forget();
        return names;
    }
    void TapPause() {
        gamesteps::Tap([&] { Step(); }, di::DIK_P);
    }
};

TEST_F(FlightOverlay, ThePauseWindowOfAFreeFlightAndOfAReplay) {
    struct Case {
        int playMode;
        const char* texture;
        int bandsBottom;  // the jet's taller bottom band, or the recorded light single's
    } cases[] = {{2, "pause.dds", 216}, {4, "pause_r.dds", 190}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playMode);
        Start(c.playMode);
        CObjSceneFlight* s = g_pSceneFlight;
        ASSERT_NE(Tex(c.texture), nullptr);
        for (CSpriteItem* p : s->m_pPauseSprite) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_pTexture, Tex(c.texture));
        }
        EXPECT_EQ(s->m_pPauseSprite[14]->m_bVisible, 0);
        EXPECT_EQ(s->m_pPauseSprite[15]->m_bVisible, 0);
        EXPECT_EQ(s->m_pCautionSprite[0]->m_pTexture, Tex("caution.dds"));
        EXPECT_EQ(s->m_pReplayMark, nullptr) << "only the demo is marked";
        ASSERT_NE(s->m_pFlightPanel, nullptr);
        EXPECT_EQ(s->m_pFlightPanel->fBottomH, static_cast<float>(c.bandsBottom));
        // Paused, the window is drawn; its caution bar only when the flight is not a playback.
        const std::string pause = c.playMode == 4 ? "PAUSE_R" : "PAUSE";
        EXPECT_EQ(OverlayTextures().count(pause), 0u) << "not paused yet";
        TapPause();
        ASSERT_EQ(s->m_bPaused, 1);
        const std::set<std::string> paused = OverlayTextures();
        EXPECT_EQ(paused.count(pause), 1u);
        EXPECT_EQ(paused.count("CAUTION"), c.playMode == 4 ? 0u : 1u);
        TapPause();
        ASSERT_EQ(s->m_bPaused, 0);
        if (c.playMode == 4) break;  // a replay would start again: it is the last case
        g_FlightEnd.bEndRequest = 1;
        for (int i = 0; i < 200 && g_pSceneFlight != nullptr; ++i) Step();
        ASSERT_EQ(g_pSceneFlight, nullptr);
    }
}

// The instrument panel is drawn in every view of the aircraft but 1 and the television views 12
// and 13.
TEST_F(FlightOverlay, ThePanelIsDrawnInEveryViewButOneTwelveAndThirteen) {
    Start(2);
    CObjSceneFlight* s = g_pSceneFlight;
    ASSERT_EQ(s->m_bShowPanel, 1);
    ASSERT_NE(s->m_pMyShip, nullptr);
    for (int mode : {0, 1, 3, 4, 6, 7, 12, 13}) {
        s->m_pMyShip->m_iCameraMode = mode;
        const bool shown = OverlayTextures().count("INST_PNL") != 0;
        EXPECT_EQ(shown, mode != 1 && mode != 12 && mode != 13) << "view " << mode;
    }
    s->m_pMyShip->m_iCameraMode = 0;
}

}  // namespace
