// The generated aircraft, as the build wrote them: every kind loads with its whole animation
// list, every part the aircraft's code looks for by name is there, and every sound bank holds
// the cues its family plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "aircraft/plane_model.h"
#include "platform/audio/wave_bank.h"
#include "platform/sys/files.h"
#include "tests/aircraft/plane_fixture.h"

namespace {

namespace fs = std::filesystem;

// Puts the generator's aircraft files into the fixture's folder m_dir before each test, so the
// models are loaded through the game's own relative paths.
class GeneratedAircraft : public PlaneFixture {
protected:
    void SetUp() override {
        PlaneFixture::SetUp();
        // Everything the generator wrote for the aircraft, into this test's program folder.
        const fs::path data = fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA";
        // An ASSERT in SetUp ends the test at once when the build wrote no data folder.
        ASSERT_TRUE(fs::is_directory(data)) << data;
        for (const auto& e : fs::directory_iterator(data)) {
            const std::string ext = e.path().extension().string();
            // Only geometry, scene, texture and wave-bank files are copied; anything else in the
            // folder is left out.
            if (ext == ".BSO" || ext == ".SCN" || ext == ".dds" || ext == ".wb")
                fs::copy_file(e.path(), m_dir / "Media" / "DATA" / e.path().filename(),
                              fs::copy_options::overwrite_existing);
        }
    }
    // Looks a data file up by the backslash path form the game uses for its files.
    bool HasFile(const std::string& name) { return plat::FileExists("Media\\DATA\\" + name); }
};

// Duplicate frame names collapse into one entry of the set.
std::set<std::string> FrameNames(CGeomData& g) {
    std::set<std::string> names;
    for (int f = 0; f < g.GetFrameCount(); ++f) names.insert(g.GetFrame(f)->szName);
    return names;
}

// compare(0, prefix.size(), prefix) is 0 only when n begins with prefix; a name shorter than the
// prefix never matches.
bool AnyStartsWith(const std::set<std::string>& names, const std::string& prefix) {
    for (const std::string& n : names)
        if (n.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

TEST_F(GeneratedAircraft, EveryKindLoadsWithItsAnimationsAndNamedParts) {
    // A new plane per kind keeps one model's loaded state from reaching the next.
    for (int kind = 0; kind < kPlaneKindCount; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const PlaneKindInfo* info = GetPlaneKindInfo(kind);
        m_plane.reset();
        m_plane = std::make_unique<CObjPlane>();
        m_plane->LoadModel(kind);
        CGeomData* g = Geom();
        ASSERT_NE(g, nullptr) << info->szModel << " did not load";

        int count = 0;
        const char* const* list = GetPartAnimList(info->iFamily, &count);
        for (int i = 0; i < count; ++i) {
            // Animation i of the family's list must be loaded as geometry animation i; a missing
            // file would leave a different index there.
            EXPECT_EQ(m_plane->m_iAnim[i], i) << list[i] << " missing or unreadable";
            const CGeomAnim* a = g->GetAnimation(m_plane->m_iAnim[i]);
            if (a == nullptr) continue;
            // The animation moves the part it is named after.
            ASSERT_EQ(a->tracks.size(), 1u) << list[i];
            const uint32_t frame = a->tracks[0].dwFrame;
            ASSERT_LT(frame, static_cast<uint32_t>(g->GetFrameCount())) << list[i];
            // Drops the first two and the last four characters of the list entry: a 12-character
            // entry keeps characters 2 to 7.
            const std::string shortName = std::string(list[i]).substr(2, std::strlen(list[i]) - 6);
            const std::string moved = g->GetFrame(static_cast<int>(frame))->szName;
            // For "SPINNER_L" the suffix is "_L" and the prefix compared is "PROP_L." of 5 + 9 - 7
            // = 7 characters; for plain "SPINNER" it is "PROP." of 5.
            if (shortName.compare(0, 7, "SPINNER") == 0) {
                // A propeller turns its blades, which the drawing finds as "PROP", "PROP_L" or
                // "PROP_R" followed by '.'.
                EXPECT_EQ(moved.compare(0, 5 + shortName.size() - 7, "PROP" + shortName.substr(7) + "."), 0)
                    << list[i] << " moves " << moved;
            } else {
                EXPECT_NE(moved.find(shortName), std::string::npos) << list[i] << " moves " << moved;
            }
        }

        const std::set<std::string> names = FrameNames(*g);
        // These prefixes are the parts the aircraft code looks up by name.
        for (const char* part : {"BODY", "VSTA", "RUDD", "NG_C"})
            EXPECT_TRUE(AnyStartsWith(names, part)) << "no part named " << part << "...";
        for (const char* light : {"[04]", "[16]", "[00]", "[05]", "[12]"})
            EXPECT_TRUE(AnyStartsWith(names, light)) << "no light " << light;
        const RotorList* rotors = GetRotorList(info->iFamily);
        ASSERT_NE(rotors, nullptr);
        // One rotor means a single "PROP" blade set, otherwise a left and right pair; each needs
        // blade frames "P." and exactly one disc frame "P_CIR".
        if (rotors->bProps != 0) {
            const std::vector<std::string> props =
                rotors->iCount == 1 ? std::vector<std::string>{"PROP"} : std::vector<std::string>{"PROP_L", "PROP_R"};
            for (const std::string& p : props) {
                EXPECT_TRUE(AnyStartsWith(names, p + ".")) << "no blades " << p << ".";
                EXPECT_EQ(names.count(p + "_CIR"), 1u) << "no disc " << p << "_CIR";
            }
        }

        // Three wheels touch the ground, the nose one among them.
        ASSERT_NE(m_plane->m_pModel, nullptr);
        const CPlaneModel& m = *m_plane->m_pModel;
        EXPECT_EQ(m.m_iContactCount, 3);
        int noses = 0;
        // bNose is summed as a count, so exactly one of the three contacts must be flagged.
        for (int c = 0; c < m.m_iContactCount; ++c) noses += m.m_Contacts[c].bNose;
        EXPECT_EQ(noses, 1);
        // The sizes the smoke and the wing flex go by.
        if (info->iFamily == FAMILY_B747 || info->iFamily == FAMILY_B777) EXPECT_GT(m.m_fHalfSpan, 20.0f);
        else if (info->iFamily == FAMILY_YS11) EXPECT_GT(m.m_fHalfSpan, 10.0f);
        else EXPECT_LT(m.m_fHalfSpan, 10.0f);
        // The nose is toward -z and the gear stands below the body.
        float zMin = 1e9f, zMax = -1e9f;
        // The z extent is taken over the vertex positions of every part whose frame name starts
        // with "BODY".
        for (const PlanePartRec& p : m.m_Parts)
            if (std::strncmp(p.szFrame, "BODY", 4) == 0)
                for (const dx::Vector3& v : p.vPositions) {
                    zMin = std::min(zMin, v.z);
                    zMax = std::max(zMax, v.z);
                }
        for (int c = 0; c < m.m_iContactCount; ++c)
            if (m.m_Contacts[c].bNose != 0) {
                // A nose wheel forward of the body's mid-length has a z below the midpoint, since
                // forward is -z.
                EXPECT_LT(m.m_Contacts[c].z, 0.5f * (zMin + zMax)) << "nose wheel aft";
            }

        // Textures: the livery, and the night livery where the night list has one.
        for (int t = 0; t < g->GetTextureCount(); ++t)
            EXPECT_TRUE(HasFile(g->GetTextureName(t))) << g->GetTextureName(t);
        // Texture 0 is taken as the livery; the same three families must have a night texture on
        // disk and all others none.
        const char* livery = g->GetTextureName(0);
        const bool night = info->iFamily == FAMILY_B747 || info->iFamily == FAMILY_B777 || info->iFamily == FAMILY_YS11;
        const char* nightName = FindNightTexture(livery);
        if (night) {
            ASSERT_NE(nightName, nullptr) << livery;
            EXPECT_TRUE(HasFile(nightName)) << nightName;
        }
        if (!night) {
            EXPECT_EQ(nightName, nullptr) << livery;
        }
    }
}

TEST_F(GeneratedAircraft, EveryBankHoldsTheCuesItsFamilyPlays) {
    // The array index is the family number, so the order of these names sets which bank each
    // family is checked against.
    const char* banks[6] = {"Ab.wb", "As.wb", "Jb4.wb", "Ac.wb", "Ay.wb", "Jb7eg.wb"};
    int rows = 0;
    const SoundRow* table = GetSoundRows(&rows);
    // A failed ASSERT inside the lambda returns from the lambda only; the failure is still
    // recorded, and the bank stays empty.
    auto load = [&](const std::string& name, plat::audio::WaveBank& bank) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(plat::ReadOutsideFile("Media\\DATA\\" + name, plat::file_limit::kSound, bytes), plat::FileRead::Ok) << name;
        std::string why;
        ASSERT_TRUE(plat::audio::ParseWaveBank(bytes.data(), bytes.size(), bank, &why)) << name << ": " << why;
    };
    for (int family = 0; family < 6; ++family) {
        plat::audio::WaveBank bank;
        load(banks[family], bank);
        // Each sound row of this family must name a cue in the bank that loops and has more than
        // 1000 samples.
        for (int i = 0; i < rows; ++i) {
            if (table[i].iFamily != family) continue;
            const plat::audio::WaveBankCue* cue = bank.Find(table[i].iCue);
            ASSERT_NE(cue, nullptr) << banks[family] << " cue " << table[i].iCue;
            EXPECT_TRUE(cue->loop) << "engine sounds loop";
            EXPECT_GT(cue->samples.size(), 1000u);
        }
    }
    // Cue 0 of the touchdown bank plays once rather than looping.
    plat::audio::WaveBank touch;
    load("JSSMP.wb", touch);
    ASSERT_NE(touch.Find(0), nullptr);
    EXPECT_FALSE(touch.Find(0)->loop) << "the tyres chirp once";
    // This bank only has to read and parse.
    plat::audio::WaveBank slot1;
    load("Jb7.wb", slot1);
}

}  // namespace
