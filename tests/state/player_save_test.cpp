/*
 * Tests the pilot file held by CPlayerSave: a 72-byte header, then 100 slots of 7212 bytes, 72 +
 * 100·7212 = 721272 bytes in all. StoreGameStat copies the first 72 bytes of a serialized record
 * into the header and bytes 588 to 7799 into the slot; LoadGameStat copies them back and fills in
 * the folder and file name. Record bytes 72 to 587 are never kept in a slot, since 7800 − 588 =
 * 7212. The tests cover slot bounds, the pilot list and its narrow names, Read/Write round trips,
 * and files that are refused. FileIsDamaged and FileIsUnreadable report why the last Read failed,
 * and failed writes keep the previous file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/child_process.h"
#include "../support/permissions.h"
#include "platform/sys/debug_output.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "state_fixture.h"

namespace {

// At most 19 name units are copied, and the rest of the name stays as constructed. The landing
// count is 10 + slot, so each pilot's bytes differ; slot 42 gives 52.
std::unique_ptr<CGameStat> Pilot(int playerSlot, const std::u16string& name, uint16_t year = 2026) {
    auto s = std::make_unique<CGameStat>();
    s->stCreated.wYear = year;
    s->stCreated.wMonth = 12;
    s->iPlayerSlot = playerSlot;
    for (size_t i = 0; i < 19 && i < name.size(); ++i) s->wszPilotName[i] = name[i];
    s->iTotalLandings = 10 + playerSlot;
    return s;
}

std::vector<uint8_t> RecordBytes(const CGameStat& s) {
    std::vector<uint8_t> b(CGameStat::kStoredSize);
    s.Serialize(b.data());
    return b;
}

std::string PlayerSaveFile(const std::string& saveDir) { return saveDir + "PlayerSave.SAV"; }

}  // namespace

TEST(PlayerSave, SlotPlacementAndListing) {
    auto ps = std::make_unique<CPlayerSave>();
    auto list = std::make_unique<CPilotList>();
    ps->ListPilots(list.get());
    // An image with no stored pilots lists none and counts none used.
    EXPECT_EQ(list->iCount, 0);
    EXPECT_EQ(ps->CountUsed(), 0);

    auto a = Pilot(42, u"Aya");
    ASSERT_EQ(ps->StoreGameStat(*a, 7), 1);
    auto b = Pilot(3, u"Ben");
    ASSERT_EQ(ps->StoreGameStat(*b, 99), 1);
    EXPECT_EQ(ps->CountUsed(), 2);

    std::vector<uint8_t> rec = RecordBytes(*b);
    // The header is the first 72 bytes of the record stored last.
    EXPECT_TRUE(std::equal(rec.begin(), rec.begin() + 72, ps->Image.begin()));
    for (int slot : {7, 99}) {
        std::vector<uint8_t> r = RecordBytes(slot == 7 ? *a : *b);
        // Slot 99 starts at 72 + 7212·99 = 714060 and runs to the image end at 721272.
        size_t at = 72 + 7212 * static_cast<size_t>(slot);
        EXPECT_TRUE(std::equal(r.begin() + 588, r.end(), ps->Image.begin() + static_cast<long>(at))) << slot;
    }
    EXPECT_EQ(ps->Image.size(), 721272u);
    // The last byte of the last slot is the record's byte 7799, the final byte of the 7212-byte
    // copy.
    EXPECT_EQ(ps->Image[72 + 7212 * 99 + 7211], rec[7799]);

    ps->ListPilots(list.get());
    ASSERT_EQ(list->iCount, 2);
    EXPECT_EQ(list->Entry[0].iPlayerSlot, 42);  // the record's own number, not the slot index
    EXPECT_EQ(std::u16string(list->Entry[0].wszPilotName), u"Aya");
    EXPECT_STREQ(list->Entry[0].szPilotName, "Aya");
    EXPECT_EQ(list->Entry[1].iPlayerSlot, 3);
    EXPECT_STREQ(list->Entry[1].szPilotName, "Ben");

    std::vector<uint8_t> header(ps->Image.begin(), ps->Image.begin() + 72);
    std::vector<uint8_t> slot99(ps->Image.begin() + 72 + 7212 * 99, ps->Image.end());
    EXPECT_EQ(ps->ClearSlot(7), 0);  // the result is always 0
    EXPECT_EQ(ps->CountUsed(), 1);
    // A cleared slot is all zeros, while the header and slot 99 keep their bytes.
    for (size_t i = 0; i < 7212; ++i) ASSERT_EQ(ps->Image[72 + 7212 * 7 + i], 0);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), ps->Image.begin()));
    EXPECT_TRUE(std::equal(slot99.begin(), slot99.end(), ps->Image.begin() + 72 + 7212 * 99));
}

// Only slots 0 to 99 are accepted. Any other number returns 0 from store, clear and load, and
// touches neither the image nor the record.
TEST(PlayerSave, SlotNumbersOutsideTheFileWriteNothing) {
    auto ps = std::make_unique<CPlayerSave>();
    auto a = Pilot(1, u"A");
    ps->StoreGameStat(*a, 0);
    std::vector<uint8_t> before = ps->Image;
    auto rec = Pilot(5, u"Z");
    std::vector<uint8_t> recBefore = RecordBytes(*rec);
    // The int extremes are refused just like the numbers one past each end.
    for (int slot : {-1, 100, 101, INT_MIN, INT_MAX}) {
        EXPECT_EQ(ps->StoreGameStat(*a, slot), 0) << slot;
        EXPECT_EQ(ps->ClearSlot(slot), 0) << slot;
        EXPECT_EQ(ps->LoadGameStat(*rec, slot), 0) << slot;
        EXPECT_EQ(ps->Image, before) << slot;
        EXPECT_EQ(RecordBytes(*rec), recBefore) << slot;
    }
}

// The narrow names in the list are UTF-8, cut only between whole characters to at most 21 bytes,
// with separators and control characters replaced by '_'.
TEST(PlayerSave, ListedNarrowNamesAreCutOnCharacterBoundariesAndSafe) {
    struct Case {
        std::u16string name;
        const char* narrow;
    } cases[] = {
        // 19 units without terminator: 19 bytes in UTF-8, terminated.
        {u"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRS"},
        // 19 two-byte characters: 38 bytes, cut to 20 (ten whole characters) to stay within 21.
        {u"ééééééééééééééééééé", "éééééééééé"},
        // Three-byte characters: seven of them fill 21 bytes exactly.
        {u"太郎太郎太郎太郎太郎", "太郎太郎太郎太"},
        // Separators and control characters never reach a file name.
        {u"a/b\\c\x01" u"d", "a_b_c_d"},
    };
    for (const Case& c : cases) {
        auto ps = std::make_unique<CPlayerSave>();
        ps->StoreGameStat(*Pilot(0, c.name), 4);
        auto list = std::make_unique<CPilotList>();
        // The 0xCC fill exposes any byte of the entry that ListPilots does not set, such as a
        // missing terminator.
        std::memset(list.get(), 0xCC, sizeof *list);
        ps->ListPilots(list.get());
        ASSERT_EQ(list->iCount, 1);
        EXPECT_STREQ(list->Entry[0].szPilotName, c.narrow);
        EXPECT_LE(std::strlen(list->Entry[0].szPilotName), 21u);
        // Byte 21 is zero even when 21 bytes are used, so the narrow name is always terminated
        // within 22 bytes.
        EXPECT_EQ(list->Entry[0].szPilotName[21], 0);
    }
}

TEST(PlayerSave, LoadGameStatFillsFolderAndFileName) {
    auto ps = std::make_unique<CPlayerSave>();
    auto a = Pilot(42, u"Aya");
    a->iLogCount = 3;
    ps->StoreGameStat(*a, 12);
    auto r = std::make_unique<CGameStat>();
    ASSERT_EQ(ps->LoadGameStat(*r, 12), 1);
    // The folder is the save's module folder, and the name is the file's fixed relative path.
    EXPECT_STREQ(r->szSaveDir, ps->szModuleDir);
    EXPECT_EQ(std::u16string(r->wszSaveName), u"Media\\Save\\PlayerSave.SAV");
    EXPECT_EQ(r->iPlayerSlot, 42);
    EXPECT_EQ(r->iLogCount, 3);
    EXPECT_EQ(r->iTotalLandings, 52);
    EXPECT_EQ(std::u16string(r->wszPilotName), u"Aya");
    std::vector<uint8_t> got = RecordBytes(*r);
    std::vector<uint8_t> want = RecordBytes(*a);
    // Only the bytes the file keeps are compared: the header's 72 and bytes 588 to the end.
    EXPECT_TRUE(std::equal(want.begin() + 588, want.end(), got.begin() + 588));
    EXPECT_TRUE(std::equal(want.begin(), want.begin() + 72, got.begin()));
}

TEST(PlayerSave, BadSlotContentIsNotLoaded) {
    auto ps = std::make_unique<CPlayerSave>();
    ps->StoreGameStat(*Pilot(42, u"Aya"), 12);
    // iLogCount of the record sits at slot offset 0x584 - 588.
    uint8_t* slot = ps->Image.data() + 72 + 7212 * 12;
    // The log count of the stored pilot was 0, so raising its low byte makes it 251, which is out
    // of range.
    slot[0x584 - 588] = 251;
    auto r = Pilot(1, u"Keep");
    std::vector<uint8_t> before = RecordBytes(*r);
    // Load refuses the slot and leaves the record with its "Keep" pilot unchanged.
    EXPECT_EQ(ps->LoadGameStat(*r, 12), 0);
    EXPECT_EQ(RecordBytes(*r), before);
}

class PlayerSaveFiles : public SaveFolderTest {};

TEST_F(PlayerSaveFiles, WriteThenReadReproducesTheImage) {
    auto ps = std::make_unique<CPlayerSave>();
    ps->StoreGameStat(*Pilot(42, u"Aya"), 7);
    ps->StoreGameStat(*Pilot(8, u"Ben"), 50);
    ASSERT_EQ(ps->Write(), 1);
    std::vector<uint8_t> file = ReadBytes(PlayerSaveFile(SaveDir()));
    EXPECT_EQ(file.size(), 721272u);
    EXPECT_EQ(file, ps->Image);

    auto other = std::make_unique<CPlayerSave>();
    // A fresh CPlayerSave reads the file into the same image, and the count of used slots matches
    // what was stored.
    ASSERT_EQ(other->Read(), 1);
    EXPECT_EQ(other->Image, ps->Image);
    EXPECT_EQ(other->CountUsed(), 2);

    // An empty image still makes a full-size file.
    auto empty = std::make_unique<CPlayerSave>();
    ASSERT_EQ(empty->Write(), 1);
    EXPECT_EQ(ReadBytes(PlayerSaveFile(SaveDir())).size(), 721272u);
}

TEST_F(PlayerSaveFiles, BadFilesAreRefusedAndChangeNothing) {
    auto ps = std::make_unique<CPlayerSave>();
    ps->StoreGameStat(*Pilot(42, u"Aya"), 7);
    std::vector<uint8_t> base = ps->Image;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Only a file of exactly 721272 bytes is read: one byte short, the header alone, and one slot
    // too many are all refused.
    cases.push_back({"truncated", std::vector<uint8_t>(base.begin(), base.end() - 1)});
    cases.push_back({"header only", std::vector<uint8_t>(base.begin(), base.begin() + 72)});
    std::vector<uint8_t> longer = base;
    longer.resize(base.size() + 7212);
    cases.push_back({"oversized", longer});
    for (auto [field, value] : {std::pair<size_t, int32_t>{0x584, 251}, {0x584, -5}, {0x1CF8, 100}, {0x1CF8, -1}}) {
        std::vector<uint8_t> b = base;
        // A field at record offset f lies at 72 + 7212·7 + f − 588 in slot 7. The log count
        // (0x584) and player slot (0x1CF8) are checked there, as they are for the progress file.
        PutLeI32At(b, 72 + 7212 * 7 + field - 588, value);
        cases.push_back({"corrupted slot", b});
    }
    // The game never writes the file without its header: zero-filled, it is a damaged file.
    cases.push_back({"zero-filled", std::vector<uint8_t>(base.size(), 0)});
    for (const Case& c : cases) {
        WriteBytes(PlayerSaveFile(SaveDir()), c.bytes);
        auto reader = std::make_unique<CPlayerSave>();
        // The reader holds its own pilot in slot 3, so an unchanged image shows that nothing from
        // the refused file was copied in.
        reader->StoreGameStat(*Pilot(9, u"Mine"), 3);
        std::vector<uint8_t> before = reader->Image;
        plat::DebugCapture log;
        EXPECT_EQ(reader->Read(), 0) << c.what;
        EXPECT_EQ(reader->Image, before) << c.what;
        EXPECT_TRUE(log.Contains("CPlayerSave::Read() : ERROR")) << c.what;
        if (std::string(c.what) == "zero-filled") {
            EXPECT_TRUE(log.Contains("**** CPlayerSave::Read() : ERROR !!  Refused (zero-filled")) << log.All();
        }
        // There and refused: damaged, not missing (it may still hold pilots).
        EXPECT_TRUE(reader->FileIsDamaged()) << c.what;
    }
    // With no file at all, Read returns 0 and keeps the image, but the file is not marked damaged.
    std::filesystem::remove(PlayerSaveFile(SaveDir()));
    EXPECT_EQ(ps->Read(), 0);
    EXPECT_EQ(ps->Image, base);
    // No file is not a damaged one: the first pilot starts a new file.
    EXPECT_FALSE(ps->FileIsDamaged());
    // A damaged file replaced by a good one is read again, and no longer damaged.
    WriteBytes(PlayerSaveFile(SaveDir()), cases[0].bytes);
    ASSERT_EQ(ps->Read(), 0);
    ASSERT_TRUE(ps->FileIsDamaged());
    WriteBytes(PlayerSaveFile(SaveDir()), base);
    ASSERT_EQ(ps->Read(), 1);
    EXPECT_FALSE(ps->FileIsDamaged());
}

// Whatever stands in the pilot file's place and is not a plain file is damaged, not missing,
// and reading it changes neither it nor the image.
TEST_F(PlayerSaveFiles, WhatIsNotAFileIsDamagedAndKept) {
    namespace fs = std::filesystem;
    const std::string path = PlayerSaveFile(SaveDir());
    auto ps = std::make_unique<CPlayerSave>();
    ps->StoreGameStat(*Pilot(42, u"Aya"), 7);
    const std::vector<uint8_t> image = ps->Image;
    struct Case {
        const char* what;
        void (*make)(const std::string&);
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        c.make(path);
        // The type is noted so the test can show that Read left whatever stands at the path as it
        // was.
        const auto kind = fs::symlink_status(path).type();
        EXPECT_EQ(ps->Read(), 0) << c.what;
        EXPECT_TRUE(ps->FileIsDamaged()) << c.what;
        EXPECT_EQ(ps->Image, image) << c.what;
        EXPECT_EQ(fs::symlink_status(path).type(), kind) << c.what << " was changed";
        fs::remove_all(path);
    }
}

TEST_F(PlayerSaveFiles, InterruptedWriteKeepsThePreviousFile) {
    auto ps = std::make_unique<CPlayerSave>();
    ps->StoreGameStat(*Pilot(42, u"Aya"), 7);
    ASSERT_EQ(ps->Write(), 1);
    std::vector<uint8_t> before = ReadBytes(PlayerSaveFile(SaveDir()));
    ps->ClearSlot(7);
    for (int64_t failAt : {0, 72, 72 + 7212 * 7 + 100, 721271}) {
        plat::SetWriteFailureAfter(failAt);
        EXPECT_EQ(ps->Write(), 0) << failAt;
        EXPECT_EQ(ReadBytes(PlayerSaveFile(SaveDir())), before) << failAt;
        EXPECT_EQ(SaveFiles(), std::vector<std::string>{"PlayerSave.SAV"});
    }
    plat::SetWriteFailureAfter(-1);
    EXPECT_EQ(ps->Write(), 1);
    auto r = std::make_unique<CPlayerSave>();
    ASSERT_EQ(r->Read(), 1);
    EXPECT_EQ(r->CountUsed(), 0);
}

// A pilot file the system will not let the game open or read (no permission, a loop of links)
// is unreadable: not known to be damaged, and the player is told so. One it reads and must
// refuse (cut short, zero-filled, a folder) is damaged. Either way it is refused and kept. Read
// in a child that has given up root's right to read what it may not.
TEST_F(PlayerSaveFiles, AFileThatCannotBeOpenedIsUnreadableAndOneThatIsWrongIsDamaged) {
    namespace fs = std::filesystem;
    const std::string path = PlayerSaveFile(SaveDir());
    auto good = std::make_unique<CPlayerSave>();
    good->StoreGameStat(*Pilot(42, u"Aya"), 7);
    const std::vector<uint8_t> image = good->Image;
    struct Case {
        const char* what;
        std::function<void()> make;
        bool unreadable;
    };
    // A file with no permissions and a link that points to itself cannot be opened, so they are
    // unreadable. A short file, a zero-filled file and a folder are read and refused, so they are
    // damaged but not unreadable.
    const Case cases[] = {
        {"no permission to read it", [&] { WriteBytes(path, image); fs::permissions(path, fs::perms::none); }, true},
        {"a loop of links", [&] { fs::create_symlink("PlayerSave.SAV", path); }, true},
        {"cut short", [&] { WriteBytes(path, std::vector<uint8_t>(image.begin(), image.end() - 10)); }, false},
        {"zero-filled", [&] { WriteBytes(path, std::vector<uint8_t>(image.size(), 0)); }, false},
        {"a folder", [&] { fs::create_directories(path); }, false},
    };
    for (const Case& c : cases) {
        c.make();
        // The child reports back as one string, so the parent compares the Read result and both
        // flags at once. The string "rights kept" can never match the expected text.
        const test_support::ChildResult r = test_support::RunInChild([] {
            if (!test_support::DropPermissionOverride()) return std::string("rights kept");
            auto ps = std::make_unique<CPlayerSave>();
            const int read = ps->Read();
            return "read " + std::to_string(read) + " damaged " + std::to_string(ps->FileIsDamaged()) + " unreadable " +
                   std::to_string(ps->FileIsUnreadable());
        });
        // Every case is damaged and Read returns 0; only the two that cannot be opened are also
        // unreadable.
        EXPECT_EQ(r.message, std::string("read 0 damaged 1 unreadable ") + (c.unreadable ? "1" : "0")) << c.what;
        fs::remove_all(path);
    }
    // A file read since is neither.
    WriteBytes(path, image);
    auto ps = std::make_unique<CPlayerSave>();
    ASSERT_EQ(ps->Read(), 1);
    EXPECT_FALSE(ps->FileIsDamaged());
    EXPECT_FALSE(ps->FileIsUnreadable());
}
