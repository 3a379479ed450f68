// The flight scene's overlays in the running game: the pause window is cut from the texture of
// the kind of flight, the sliding bands fit the aircraft.
#include <gtest/gtest.h>

#include <string>

#include "engine/graph/graph_man.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/tex/tex_man.h"
#include "flightscene/flight_panel.h"
#include "flightscene/flight_start.h"
#include "flightscene/scene_flight.h"
#include "state/replay_data.h"
#include "tests/flightscene/game_fixture.h"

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
        if (c.playMode == 4) break;  // a replay would start again: it is the last case
        g_FlightEnd.bEndRequest = 1;
        for (int i = 0; i < 200 && g_pSceneFlight != nullptr; ++i) Step();
        ASSERT_EQ(g_pSceneFlight, nullptr);
    }
}

}  // namespace
