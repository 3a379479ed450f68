// The texture manager on the null device: names, entries, loading, lookups and unloading.
#include <gtest/gtest.h>

#include <cctype>
#include <thread>

#include "engine/loader/load_thread.h"
#include "engine/loader/manager_target.h"
#include "engine/tex/tex_man.h"
#include "platform/d3dx/texture_create.h"
#include "platform/sys/debug_output.h"
#include "tests/tex/graph_fixture.h"

using namespace fixtures;

namespace {

TEST(SplitFileName, BaseAndExtension) {
    struct Case {
        const char* name;
        const char* base;
        const char* ext;
    } cases[] = {
        {"word.dds", "word", "dds"},
        {"PLAIN", "PLAIN", ""},
        {"a.b.c", "a", "b.c"},      // split at the first dot
        {".dds", "", "dds"},
        {"name.", "name", ""},
        {"x.toolongext", "x", "toolong"},   // extension cut to 7 characters
    };
    for (const Case& c : cases) {
        char base[128], ext[8];
        SplitFileName(c.name, base, ext);
        EXPECT_STREQ(base, c.base) << c.name;
        EXPECT_STREQ(ext, c.ext) << c.name;
    }
}

class TexManTest : public GraphFixture {};

TEST_F(TexManTest, OneEntryPerBaseNameAndTheFirstExtensionDecides) {
    WriteData("word.dds", MakeDdsArgb(2, 1, {0xff112233u, 0x80445566u}));
    TgaSpec tga;
    WriteData("WORD.TGA", MakeTga(tga, {}, {1, 2, 3, 4}));
    plat::DebugCapture log;
    ASSERT_EQ(TexMan()->NewLoad("word.dds"), 1);
    EXPECT_TRUE(log.Contains("CTexManEntry::Load() : Started. Filename = WORD.DDS")) << log.All();
    EXPECT_FALSE(log.Contains("WARNING")) << "loading a texture is routine: " << log.All();
    log.Clear();
    EXPECT_EQ(TexMan()->NewLoad("WORD.TGA"), 1);
    EXPECT_FALSE(log.Contains("CTexManEntry::Load()")) << "a loaded name is not read again";
    EXPECT_EQ(TexMan()->m_iCount, 1);

    CTexture* a = TexMan()->GetTexture("word.dds");
    CTexture* b = TexMan()->GetTexture("WORD");
    CTexture* c = TexMan()->GetTexture("Word.tga");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    ASSERT_NE(a->m_pTexture, nullptr);
    EXPECT_EQ(a->m_pTexture->Width(), 2u);
    EXPECT_EQ(a->m_pTexture->GetFormat(), gfx::FMT_A8R8G8B8);
    EXPECT_EQ(a->m_pTexture->GetPool(), gfx::POOL_MANAGED);
    EXPECT_EQ(DeviceTexel(a->m_pTexture, 0, 0), 0xff112233u);   // the DDS texels, not the TGA's
    EXPECT_EQ(DeviceTexel(a->m_pTexture, 1, 0), 0x80445566u);
    EXPECT_EQ(a->m_pTexture->GetLevelCount(), 2u);              // a full chain down to 1x1
}

TEST_F(TexManTest, NameWithoutExtensionAndCaseOfFiles) {
    WriteData("plain", MakeDdsArgb(1, 1, {0xff0000ffu}));   // no extension, lower case on disk
    WriteData("Panel.Tga", MakeTga(TgaSpec{}, {}, {0x10, 0x20, 0x30, 0x40}));
    ASSERT_EQ(TexMan()->NewLoad("PLAIN"), 1);
    ASSERT_EQ(TexMan()->NewLoad("panel.tga"), 1);
    EXPECT_EQ(DeviceTexel(TexMan()->GetTexture("plain")->m_pTexture, 0, 0), 0xff0000ffu);
    EXPECT_EQ(DeviceTexel(TexMan()->GetTexture("PANEL")->m_pTexture, 0, 0), 0x40302010u);
    // The directory may also be the program folder's full path, as the frame gives it.
    CTexMan other;
    other.Create(4);
    other.m_szDir = plat::ProgramDir() + "Media\\DATA\\";
    EXPECT_EQ(other.NewLoad("plain"), 1);
}

TEST_F(TexManTest, XprNamesLoadWithoutTexture) {
    plat::DebugCapture log;
    EXPECT_EQ(TexMan()->NewLoad("texture001.xpr"), 1);
    log.Clear();
    EXPECT_EQ(TexMan()->GetTexture("texture001.xpr"), nullptr);
    EXPECT_FALSE(log.Contains("Notfound"));
    EXPECT_EQ(TexMan()->UnloadFree("TEXTURE001"), 1);
    EXPECT_EQ(TexMan()->m_iCount, 0);
}

TEST_F(TexManTest, UnloadFreeAndItsFailures) {
    WriteData("a.dds", MakeDdsArgb(1, 1, {0}));
    plat::DebugCapture log;
    EXPECT_EQ(TexMan()->UnloadFree("never.dds"), 0);
    EXPECT_TRUE(log.Contains("**** CTexMan::NewLoad() : ERROR!!  - CTexMan::Free() Failed. #1  file = NEVER.DDS \n"))
        << log.All();

    // No reference count: two loads, one unload, and the texture is gone.
    ASSERT_EQ(TexMan()->NewLoad("a.dds"), 1);
    ASSERT_EQ(TexMan()->NewLoad("a.dds"), 1);
    log.Clear();
    EXPECT_EQ(TexMan()->UnloadFree("A.DDS"), 1);
    EXPECT_TRUE(log.Contains("**** CTexMan::Unload() : file = A.DDS \n"));
    EXPECT_TRUE(log.Contains("**** CTexMan::UnloadFree() : Completed. file = A.DDS \n"));
    EXPECT_EQ(TexMan()->m_iCount, 0);
    log.Clear();
    EXPECT_EQ(TexMan()->GetTexture("a.dds"), nullptr);
    EXPECT_TRUE(log.Contains("********* CTexMan::GetTexture() : ERROR !! : Texture Notfound. name = a.dds \n"));
    // The freed entry is used again.
    EXPECT_EQ(TexMan()->NewLoad("a.dds"), 1);
    EXPECT_EQ(TexMan()->m_iCount, 1);
}

TEST_F(TexManTest, HoldsAnswersByBaseNameWithoutALogLine) {
    // What a second owner of a shared texture asks before it lets the texture go.
    WriteData("a.dds", MakeDdsArgb(1, 1, {0}));
    ASSERT_EQ(TexMan()->NewLoad("a.dds"), 1);
    plat::DebugCapture log;
    struct Case {
        const char* name;
        bool held;
    };
    const Case cases[] = {{"a.dds", true}, {"A.DDS", true}, {"a", true}, {"a.tga", true},
                          {"b.dds", false}, {"", false}, {nullptr, false}};
    for (const Case& c : cases) EXPECT_EQ(TexMan()->Holds(c.name), c.held) << (c.name != nullptr ? c.name : "null");
    EXPECT_TRUE(log.All().empty()) << log.All();
    EXPECT_EQ(TexMan()->UnloadFree("a.dds"), 1);
    EXPECT_FALSE(TexMan()->Holds("a.dds"));
}

TEST_F(TexManTest, MissingAndBadFilesLeaveAnEmptyWrapper) {
    Bytes cut = MakeDdsArgb(4, 4, std::vector<uint32_t>(16, 0xffffffffu));
    cut.resize(cut.size() - 3);
    WriteData("cut.dds", cut);
    for (const char* name : {"missing.dds", "cut.dds"}) {
        plat::DebugCapture log;
        EXPECT_EQ(TexMan()->NewLoad(name), 0) << name;
        EXPECT_TRUE(log.Contains("*** CTexture::Create() : ERROR !! : D3DAPPERR_MEDIANOTFOUND. \n")) << name;
        EXPECT_TRUE(log.Contains(std::string("CTexMan::Load() Failed. file = ") + name)) << name;
        // The one warning: a texture the game asked for and cannot have.
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(log.Contains("(WARNING)--------------------- CTexMan::Load() : Failed. Filename = " + upper))
            << log.All();
        CTexture* t = TexMan()->GetTexture(name);
        ASSERT_NE(t, nullptr) << name;           // the named entry's empty wrapper
        EXPECT_EQ(t->m_pTexture, nullptr) << name;
        EXPECT_EQ(TexMan()->NewLoad(name), 0) << name;   // fails again until freed
    }
    // Freed, a fixed file loads.
    EXPECT_EQ(TexMan()->UnloadFree("cut.dds"), 1);
    WriteData("cut.dds", MakeDdsArgb(1, 1, {0}));
    EXPECT_EQ(TexMan()->NewLoad("cut.dds"), 1);
}

TEST_F(TexManTest, APictureLargerThanTheDeviceTakesIsRefusedByName) {
    // The files allow sides up to 8192; the device takes 4096. Either side too long is refused
    // with a line naming the file, and leaves the empty wrapper as a bad file does.
    struct Case {
        const char* name;
        uint16_t width, height;
        bool loads;
    };
    const Case cases[] = {{"WIDE.TGA", 4097, 1, false}, {"TALL.TGA", 1, 4097, false}, {"EDGE.TGA", 4096, 1, true}};
    for (const Case& c : cases) {
        TgaSpec tga;
        tga.width = c.width;
        tga.height = c.height;
        WriteData(c.name, MakeTga(tga, {}, Bytes(static_cast<size_t>(c.width) * c.height * 4, 0x80)));
        plat::DebugCapture log;
        EXPECT_EQ(TexMan()->NewLoad(c.name), c.loads ? 1 : 0) << c.name;
        const std::string refusal = "*** Texture file : refused, " + std::to_string(c.width) + " x " +
                                    std::to_string(c.height) +
                                    " is larger than the device's largest texture (4096). file = Media\\DATA\\" +
                                    c.name + " \n";
        EXPECT_EQ(log.Contains(refusal), !c.loads) << c.name;
        CTexture* t = TexMan()->GetTexture(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->m_pTexture != nullptr, c.loads) << c.name;
    }
}

TEST_F(TexManTest, FullTableRefusesNewNamesSilently) {
    TexMan()->Create(2);
    TexMan()->m_szDir = "Media\\DATA\\";
    for (const char* n : {"a.dds", "b.dds", "c.dds"}) WriteData(n, MakeDdsArgb(1, 1, {0}));
    EXPECT_EQ(TexMan()->NewLoad("a.dds"), 1);
    EXPECT_EQ(TexMan()->NewLoad("b.dds"), 1);
    plat::DebugCapture log;
    EXPECT_EQ(TexMan()->NewLoad("c.dds"), 0);
    EXPECT_FALSE(log.Contains("ERROR"));
    EXPECT_EQ(TexMan()->NewLoad("A.TGA"), 1);   // a known name still answers
    EXPECT_EQ(TexMan()->m_iCount, 2);
}

// Names that cannot name an entry: empty base names never match free entries, over-long
// names are refused rather than cut.
TEST_F(TexManTest, UnusableNames) {
    WriteData("a.dds", MakeDdsArgb(1, 1, {0}));
    ASSERT_EQ(TexMan()->NewLoad("a.dds"), 1);
    plat::DebugCapture log;
    const std::string longName = std::string(60, 'L') + ".dds";   // 64 characters
    for (const char* name : {"", ".dds", ".", longName.c_str()}) {
        EXPECT_EQ(TexMan()->NewLoad(name), 0) << name;
        EXPECT_EQ(TexMan()->GetTexture(name), nullptr) << name;
        EXPECT_EQ(TexMan()->UnloadFree(name), 0) << name;
    }
    EXPECT_EQ(TexMan()->NewLoad(nullptr), 0);
    EXPECT_EQ(TexMan()->GetTexture(nullptr), nullptr);
    EXPECT_EQ(TexMan()->UnloadFree(nullptr), 0);
    EXPECT_EQ(TexMan()->m_iCount, 1);
    EXPECT_NE(TexMan()->GetTexture("a"), nullptr);
}

TEST_F(TexManTest, UnloadAllKeepsNamedEntries) {
    WriteData("a.dds", MakeDdsArgb(1, 1, {0}));
    WriteData("b.tga", MakeTga(TgaSpec{}, {}, {0, 0, 0, 0}));
    ASSERT_EQ(TexMan()->NewLoad("a.dds"), 1);
    ASSERT_EQ(TexMan()->NewLoad("none.dds"), 0);    // named, not loaded
    ASSERT_EQ(TexMan()->NewLoad("b.tga"), 1);
    ASSERT_EQ(TexMan()->NewLoad("x.xpr"), 1);
    EXPECT_EQ(TexMan()->m_iCount, 4);
    plat::DebugCapture log;
    EXPECT_EQ(TexMan()->UnloadAll(), 1);
    EXPECT_TRUE(log.Contains("**** CTexMan::UnloadFree() : Completed. file = A \n")) << log.All();
    EXPECT_EQ(TexMan()->m_iCount, 1);
    EXPECT_NE(TexMan()->GetTexture("none"), nullptr);
    EXPECT_EQ(TexMan()->m_pEntries[1].m_iState, 0);
    for (int i = 0; i < TexMan()->m_iCapacity; ++i) {
        if (i == 1) continue;
        EXPECT_EQ(TexMan()->m_pEntries[i].m_iState, -1) << i;
    }
}

// A name is looked up every frame; once its entry is freed and the name given to another
// entry, the lookup follows it there.
TEST_F(TexManTest, ANameFreedAndNamedAgainIsFoundAtItsNewEntry) {
    WriteData("a.dds", MakeDdsArgb(1, 1, {0xff000001u}));
    WriteData("b.dds", MakeDdsArgb(1, 1, {0xff000002u}));
    ASSERT_EQ(TexMan()->NewLoad("a.dds"), 1);
    ASSERT_EQ(TexMan()->NewLoad("b.dds"), 1);
    ASSERT_EQ(TexMan()->Find("A"), 0);
    ASSERT_EQ(TexMan()->Find("B"), 1);
    ASSERT_EQ(TexMan()->UnloadFree("a.dds"), 1);
    ASSERT_EQ(TexMan()->UnloadFree("b.dds"), 1);
    EXPECT_EQ(TexMan()->Find("B"), -1);
    EXPECT_EQ(TexMan()->GetTexture("b.dds"), nullptr);
    ASSERT_EQ(TexMan()->NewLoad("b.dds"), 1);   // the first free entry
    ASSERT_EQ(TexMan()->NewLoad("a.dds"), 1);
    EXPECT_EQ(TexMan()->Find("B"), 0);
    EXPECT_EQ(TexMan()->Find("A"), 1);
    EXPECT_EQ(DeviceTexel(TexMan()->GetTexture("b")->m_pTexture, 0, 0), 0xff000002u);
    EXPECT_EQ(DeviceTexel(TexMan()->GetTexture("a")->m_pTexture, 0, 0), 0xff000001u);
}

// A decoded picture the texture takes over gives the device texture the copy gives, level by
// level; a picture whose levels the device would not make is copied as before.
TEST_F(TexManTest, APictureTakenOverMakesTheTextureACopyMakes) {
    WriteData("odd.dds", MakeDdsArgb(5, 3, {0xff102030u, 0x80405060u, 0x00708090u, 0xffa0b0c0u, 0x7f010203u,
                                            0x11121314u, 0x21222324u, 0x31323334u, 0x41424344u, 0x51525354u,
                                            0x61626364u, 0x71727374u, 0x81828384u, 0x91929394u, 0xa1a2a3a4u}));
    dx::DecodedImage picture;
    ASSERT_TRUE(dx::DecodeTextureFile("Media\\DATA\\odd.dds", picture));
    dx::DecodedImage extra = picture;   // one level past 1 x 1: not the device's chain
    extra.levels.push_back(extra.levels.back());
    for (dx::DecodedImage* p : {&picture, &extra}) {
        gfx::Texture* copied = nullptr;
        gfx::Texture* taken = nullptr;
        ASSERT_EQ(dx::CreateTextureFromImage(m_pDevice, *p, &copied), gfx::OK);
        dx::DecodedImage moved = *p;
        ASSERT_EQ(dx::CreateTextureFromImage(m_pDevice, std::move(moved), &taken), gfx::OK);
        ASSERT_EQ(taken->GetLevelCount(), copied->GetLevelCount());
        for (uint32_t i = 0; i < taken->GetLevelCount(); ++i) EXPECT_EQ(taken->LevelData(i), copied->LevelData(i)) << i;
        EXPECT_EQ(DeviceTexel(taken, 1, 0), 0x80405060u);
        copied->Release();
        taken->Release();
    }
    EXPECT_EQ(picture.levels.size(), 3u);   // 5 x 3, 2 x 1, 1 x 1
}

TEST_F(TexManTest, DxtFileUploadsDecodedWithItsMips) {
    DdsSpec s = DxtSpec("DXT1", 4, 4);
    s.mipCount = 3;
    Bytes blocks;
    for (uint16_t c : {0xf800, 0x07e0, 0x001f}) {
        Put16(blocks, c);
        Put16(blocks, 0);
        Put32(blocks, 0);
    }
    WriteData("sky.dds", MakeDds(s, blocks));
    ASSERT_EQ(TexMan()->NewLoad("sky.dds"), 1);
    gfx::Texture* t = TexMan()->GetTexture("sky")->m_pTexture;
    ASSERT_EQ(t->GetLevelCount(), 3u);
    EXPECT_EQ(DeviceTexel(t, 3, 3, 0), 0xffff0000u);
    EXPECT_EQ(DeviceTexel(t, 1, 1, 1), 0xff00ff00u);
    EXPECT_EQ(DeviceTexel(t, 0, 0, 2), 0xff0000ffu);
}

TEST_F(TexManTest, SetTextureBindsTheDeviceTexture) {
    WriteData("a.dds", MakeDdsArgb(1, 1, {0}));
    ASSERT_EQ(TexMan()->NewLoad("a.dds"), 1);
    CTexture* t = TexMan()->GetTexture("a");
    EXPECT_EQ(t->SetTexture(1), gfx::OK);
    EXPECT_EQ(m_pDevice->State().textures[1], t->m_pTexture);
    m_pDevice->SetTexture(1, nullptr);
}

}  // namespace

// The pre-loader reads and decodes on its own thread; the device texture is made on the
// thread that next asks for the texture.
TEST_F(GraphFixture, PreloadedTextureIsMadeWhenFirstAskedFor) {
    WriteData("Sky.dds", fixtures::MakeDdsArgb(2, 2, {0xFF336699u, 0xFF336699u, 0xFF336699u, 0xFF336699u}));
    CManagerLoadTarget target;
    SetLoadTarget(&target);
    g_iLoadedCount = 0;
    const char* names[] = {"T sky.dds", "T missing.dds"};
    {
        CLoadThread loader(2, names);
        while (!loader.IsDone()) std::this_thread::yield();
    }
    SetLoadTarget(nullptr);
    EXPECT_EQ(g_iLoadedCount.load(), 2);
    const int index = TexMan()->Find("SKY");
    ASSERT_GE(index, 0);
    EXPECT_EQ(TexMan()->m_pEntries[index].m_pTexture, nullptr);  // no device texture made off-thread
    EXPECT_TRUE(TexMan()->m_pEntries[index].m_pPending != nullptr);

    CTexture* tex = TexMan()->GetTexture("sky.dds");
    ASSERT_NE(tex, nullptr);
    ASSERT_NE(tex->m_pTexture, nullptr);
    EXPECT_EQ(DeviceTexel(tex->m_pTexture, 1, 1), 0xFF336699u);
    EXPECT_EQ(TexMan()->m_pEntries[index].m_iState, 1);
    EXPECT_EQ(TexMan()->NewLoad("SKY.DDS"), 1);  // already loaded: nothing more to do

    // The missing file stays named but not loaded; a later NewLoad reports it.
    EXPECT_EQ(TexMan()->NewLoad("missing.dds"), 0);

    // Unloading drops a picture still waiting for its device texture.
    EXPECT_EQ(TexMan()->PreloadFile("Sky2.dds"), 0);
    WriteData("Sea.dds", fixtures::MakeDdsArgb(1, 1, {0xFF000000u}));
    EXPECT_EQ(TexMan()->PreloadFile("sea.dds"), 1);
    EXPECT_EQ(TexMan()->UnloadFree("SEA.DDS"), 1);
    EXPECT_LT(TexMan()->Find("SEA"), 0);
}
