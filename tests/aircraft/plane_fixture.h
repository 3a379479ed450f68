// An aircraft on the null graphics device: its model and every part-animation file of its
// family written into a temporary program folder, and the flight globals put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "aircraft/plane.h"
#include "aircraft/plane_model.h"
#include "aircraft/plane_tables.h"
#include "panel/gauge_heading.h"
#include "engine/model/geom_man.h"
#include "flight/flight_env.h"
#include "flight/plane_flight_model.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/replay_data.h"
#include "tests/model/model_fixtures.h"
#include "tests/tex/graph_fixture.h"

class PlaneFixture : public GraphFixture {
protected:
    void SetUp() override {
        GraphFixture::SetUp();
        g_pGraphMan->m_pGeomMan = new CGeomMan(64);
        InitFlightEnvironment();
        m_env = g_GameEnv.FlightStat;
        m_preset = g_GameStat.iControllerPreset;
        g_GameEnv.bPause = 0;
        g_iPlayModeCopy = 0;
        g_ReplayData.Clear();
        g_fBogieTilt747 = 0.5f;
        g_fBogieTilt777 = 0.5f;
    }
    void TearDown() override {
        m_plane.reset();
        g_GameEnv.FlightStat = m_env;
        g_GameEnv.bPause = 0;
        g_GameStat.iControllerPreset = m_preset;
        g_iPlayModeCopy = 0;
        g_ReplayData.Clear();
        GraphFixture::TearDown();
    }

    // One track of two keys: time 0 and time 1 (the times the tests read are the ones set).
    static std::vector<uint8_t> Scn() {
        fixture::ScnSpec spec;
        fixture::TrackSpec t;
        t.frame = 0;
        t.keys = {{{0, 0, 0}, {0, 0, 0, 1}, 0.0f}, {{0, 1, 0}, {0, 0, 0, 1}, 1.0f}};
        spec.tracks.push_back(t);
        return fixture::BuildScn(spec);
    }

    // Writes the kind's model and its family's animation files, except the one named.
    void WriteKind(int kind, const char* leaveOut = nullptr) {
        const PlaneKindInfo* info = GetPlaneKindInfo(kind);
        ASSERT_NE(info, nullptr);
        WriteFile(info->szModel, fixture::BuildBso(fixture::SquareModel(2.0f)));
        int count = 0;
        const char* const* list = GetPartAnimList(info->iFamily, &count);
        const std::vector<uint8_t> scn = Scn();
        for (int i = 0; i < count; ++i)
            if (leaveOut == nullptr || std::string(list[i]) != leaveOut) WriteFile(list[i], scn);
    }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream f(m_dir / "Media" / "DATA" / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    CObjPlane* Load(int kind, const char* leaveOut = nullptr) {
        WriteKind(kind, leaveOut);
        m_plane = std::make_unique<CObjPlane>();
        m_plane->SetStartPos(100.0f, 0.0f, 200.0f);
        m_plane->LoadModel(kind);
        return m_plane.get();
    }

    CGeomData* Geom() {
        CGeomManEntry* e = m_plane->FindModel(GetGeomMan(), GetPlaneKindInfo(m_plane->m_iPlaneType)->szModel);
        return e != nullptr ? &e->m_Geom : nullptr;
    }
    // The animation time of a part by its short name ("FLAP_L"); NaN when it has no animation.
    float AnimTime(const char* name) {
        const int entry = FindPartAnim(GetPlaneFamily(m_plane->m_iPlaneType), name);
        if (entry < 0) return std::numeric_limits<float>::quiet_NaN();
        const CGeomAnim* a = Geom()->GetAnimation(m_plane->m_iAnim[entry]);
        return a != nullptr ? a->fTime : std::numeric_limits<float>::quiet_NaN();
    }

public:
    int Cmd(int code) { return m_plane->Command(code, 0); }
    int CmdI(int code, int v) { return m_plane->Command(code, static_cast<uint32_t>(v)); }
    int CmdF(int code, float v) { return m_plane->Command(code, std::bit_cast<uint32_t>(v)); }
protected:
    // The instruments' airspeed, as the speed monitor would read it.
    void SetAirspeed(double kt) { m_plane->m_Instruments->m_SpeedMon.m_dIAS = kt; }

    std::unique_ptr<CObjPlane> m_plane;
    CFlightStat m_env;
    int m_preset = 0;
};
