/*
 * Checks the aircraft specification table: how a kind number picks a record, how the EX records
 * are built from a base record and the special record, and what LoadSpec copies into a model.
 * LoadSpec converts the stall and sideslip angles from the table's degrees into radians in the
 * model's own copy. It leaves rates in degrees per second and rebuilds the engine set and gear
 * points from the record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/flight/flight_fixture.h"

TEST(PlaneSpec, KindSelectsRecord) {
    struct Case { int kind; const char* name; } cases[] = {
        {0, "BONANZA"},      {1, "SENECA"},      {2, "B747-400"},         {3, "CESSNA172"},
        {4, "YS-11"},        {5, "B777-200"},    {6, "BONANZAEX"},        {7, "SENECAEX"},
        {8, "B747-400EX"},   {9, "CESSNA172EX"}, {10, "YS-11EX"},         {11, "B777-200EX"},
        {12, "YS-11"},       {13, "YS-11"},      {14, "B747-400"},        {15, "SPECIAL-EDITION"},
        {-1, "SPECIAL-EDITION"}, {1000000, "SPECIAL-EDITION"}, {-2147483647 - 1, "SPECIAL-EDITION"},
    };
    // Kinds 0 to 11 each name a distinct record, 12 and 13 repeat kind 4, 14 repeats kind 2, and
    // every other value, whether negative or huge, falls to the special record.
    for (const auto& c : cases) EXPECT_STREQ(GetPlaneSpec(c.kind)->szName, c.name) << c.kind;
    const char* order[] = {"B747-400", "B777-200", "YS-11", "SENECA", "BONANZA", "CESSNA172", "SPECIAL-EDITION",
                           "B747-400EX", "B777-200EX", "YS-11EX", "SENECAEX", "BONANZAEX", "CESSNA172EX"};
    // Table order differs from kind order: the special record sits at index 6, and the EX records
    // follow it in the same order as their bases.
    for (int i = 0; i < kPlaneSpecCount; ++i) EXPECT_STREQ(g_PlaneSpecTable[i].szName, order[i]);
}

TEST(PlaneSpec, ExRecordsTakeAirframeFromBaseAndHandlingFromSpecialEdition) {
    const CPlaneSpec& se = g_PlaneSpecTable[6];
    for (int i = 0; i < 6; ++i) {
        const CPlaneSpec& base = g_PlaneSpecTable[i];
        const CPlaneSpec& ex = g_PlaneSpecTable[7 + i];
        EXPECT_EQ(std::string(ex.szName), std::string(base.szName) + "EX");
        EXPECT_EQ(std::memcmp(ex.dContact, base.dContact, sizeof(ex.dContact)), 0);
        EXPECT_EQ(ex.dGearDrop, base.dGearDrop);
        EXPECT_EQ(ex.dGearLength, base.dGearLength);
        EXPECT_EQ(std::memcmp(ex.iEngineType, base.iEngineType, sizeof(ex.iEngineType)), 0);
        // From dUnused1 to the end of the structure, every byte of an EX record equals the special
        // record's, so handling values come from there while name, contact points, gear and engine
        // types come from base record i.
        const size_t from = offsetof(CPlaneSpec, dUnused1);
        EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&ex) + from, reinterpret_cast<const char*>(&se) + from,
                              sizeof(CPlaneSpec) - from), 0) << ex.szName;
    }
    // A few values straight from the table.
    EXPECT_EQ(g_PlaneSpecTable[5].dGearDrop, 0.65);
    EXPECT_EQ(g_PlaneSpecTable[5].dContact[5][1], -1.3);
    EXPECT_EQ(g_PlaneSpecTable[4].dPropTorque, 0.4);
    EXPECT_EQ(g_PlaneSpecTable[2].dYawCoord, 0.8);
    EXPECT_EQ(g_PlaneSpecTable[6].dSteerGain, 0.5);
    EXPECT_EQ(g_PlaneSpecTable[0].dContact[3][0], -31.0);
    EXPECT_EQ(g_PlaneSpecTable[1].dInducedDrag, 2.3);
}

TEST(PlaneSpec, LoadSpecSetsEnginesPointsAndRadians) {
    struct Case { int record; int engines; int type; } cases[] = {
        {0, 4, kEngineJet}, {1, 2, kEngineJet}, {2, 2, kEnginePropeller}, {3, 2, kEnginePropeller},
        {4, 1, kEnginePropeller}, {5, 1, kEnginePropeller}, {6, 1, kEnginePropeller}, {7, 4, kEngineJet},
    };
    CPlaneFlightModel m;
    // Init loads table record 0.
    m.Init();
    EXPECT_STREQ(m.m_Spec.szName, "B747-400");
    for (const auto& c : cases) {
        const CPlaneSpec& spec = g_PlaneSpecTable[c.record];
        // LoadSpec also clears each engine's flags and spool and copies the contact points into
        // the gear.
        m.LoadSpec(&spec);
        EXPECT_EQ(m.m_Engines.m_iCount, c.engines) << spec.szName;
        for (int i = 0; i < c.engines; ++i) {
            EXPECT_EQ(m.m_Engines.m_Engine[i].iType, c.type);
            EXPECT_EQ(m.m_Engines.m_Engine[i].iFlags, 0);
            EXPECT_EQ(m.m_Engines.m_Engine[i].dSpool, 0.0);
        }
        EXPECT_EQ(std::memcmp(m.m_Gear.m_dPoints, spec.dContact, sizeof(spec.dContact)), 0);
        EXPECT_DOUBLE_EQ(m.m_Spec.dAlphaStall, spec.dAlphaStall * kPiD / 180.0);
        EXPECT_DOUBLE_EQ(m.m_Spec.dBetaMax, spec.dBetaMax * kPiD / 180.0);
        // Rates stay in degrees per second.
        EXPECT_EQ(m.m_Spec.dRollRateMax, spec.dRollRateMax);
    }
    // Converted afresh from the table's degrees on every load.
    m.LoadSpec(&g_PlaneSpecTable[0]);
    // Loading twice gives the same radians because each load converts the table's unchanged
    // degrees, so 14 degrees becomes 0.24434609527920614 both times.
    m.LoadSpec(&g_PlaneSpecTable[0]);
    EXPECT_EQ(m.m_Spec.dAlphaStall, 0.24434609527920614);
    EXPECT_EQ(g_PlaneSpecTable[0].dAlphaStall, 14.0);
    EXPECT_DOUBLE_EQ(m.m_Spec.dAlphaZero, -3.5 * kPiD / 180.0);
    EXPECT_DOUBLE_EQ(m.m_Spec.dAlphaMin, -12 * kPiD / 180.0);
    EXPECT_DOUBLE_EQ(m.m_Spec.dAlphaEnd, 20 * kPiD / 180.0);
}

TEST(PlaneSpec, LoadSpecLeavesPositionAndControlsAlone) {
    TestFlight f(2);
    f.Place(12.5, -3.25, 100.0);
    f.model.m_dVel[0] = 50.0;
    f.model.m_dAtt[0] = 0.7;
    f.model.SetInput(INPUT_ELEVATOR, 0.3, 0);
    f.model.LoadSpec(&g_PlaneSpecTable[5]);
    EXPECT_EQ(f.model.m_dPos[1], -3.25);
    EXPECT_EQ(f.model.m_dVel[0], 50.0);
    EXPECT_EQ(f.model.m_dAtt[0], 0.7);
    EXPECT_EQ(f.model.m_dInput[CTL_ELEVATOR], 0.3);
}
