// Reading outside files and writing saves at the file level: what is refused before a byte is
// read, what a save killed part-way leaves, the permissions a save keeps and the reasons a
// failed save gives.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/child_process.h"
#include "../support/permissions.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "state/replay_data.h"
#include "state_fixture.h"

namespace {

class OutsideFileRead : public SaveFolderTest {};

std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 1);
    return b;
}

TEST_F(OutsideFileRead, OnlyPlainFilesOfAnAcceptableSizeAreRead) {
    const plat::FileLimit upTo10{"thing", 0, 10};
    const plat::FileLimit from5{"thing", 5, 10};
    const plat::FileLimit exact10 = plat::ExactFileSize("save", 10);
    WriteBytes(m_dir + "ten", Counting(10));
    WriteBytes(m_dir + "eleven", Counting(11));
    WriteBytes(m_dir + "nine", Counting(9));
    WriteBytes(m_dir + "four", Counting(4));
    WriteBytes(m_dir + "empty", {});
    WriteBytes(m_dir + "afile", Counting(3));
    std::filesystem::create_directories(m_dir + "afolder");

    struct Case {
        const char* path;
        plat::FileLimit limit;
        plat::FileRead status;
        const char* why;  // part of the reason ("" for a read file)
        size_t size;      // of what was read
    };
    const Case cases[] = {
        {"ten", upTo10, plat::FileRead::Ok, "", 10},
        {"empty", upTo10, plat::FileRead::Ok, "", 0},
        {"eleven", upTo10, plat::FileRead::Refused, "11 bytes, more than a thing may have (10 bytes)", 0},
        {"four", from5, plat::FileRead::Refused, "4 bytes, less than a thing needs (5 bytes)", 0},
        {"ten", exact10, plat::FileRead::Ok, "", 10},
        {"nine", exact10, plat::FileRead::Refused, "9 bytes where a save has 10 bytes", 0},
        {"eleven", exact10, plat::FileRead::Refused, "11 bytes where a save has 10 bytes", 0},
        {"nothing", upTo10, plat::FileRead::Missing, "No such file", 0},
        {"afile\\below", upTo10, plat::FileRead::Missing, "Not a directory", 0},
        {"afolder", upTo10, plat::FileRead::Refused, "a folder, not a file", 0},
        {"/dev/null", upTo10, plat::FileRead::Refused, "not a regular file", 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out{1, 2, 3};
        std::string why;
        EXPECT_EQ(plat::ReadOutsideFile(c.path, c.limit, out, &why), c.status) << c.path;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
        if (c.status == plat::FileRead::Ok) {
            EXPECT_EQ(out, Counting(c.size)) << c.path;
        } else {
            EXPECT_TRUE(out.empty()) << c.path;
        }
    }
}

// A FIFO with no writer and a huge sparse file, both named like the saves: each load returns
// at once with one log line giving the reason, and reads nothing of the huge file.
TEST_F(OutsideFileRead, SavesThatAreFifosOrHugeAreRefusedAtOnce) {
    struct Load {
        const char* file;
        std::function<int()> load;
    };
    const std::vector<Load> loads = {
        {"PlayerSave.SAV", [] { return std::make_unique<CPlayerSave>()->Read(); }},
        {"SaveGame.sav", [] { return std::make_unique<CGameStat>()->LoadGame(u"Aya", "x"); }},
        {"REPLAY01_01_Aya.sav", [] { return std::make_unique<CReplayData>()->Load("REPLAY01_01_Aya.sav", "k"); }},
    };
    for (const Load& l : loads) {
        for (const bool fifo : {true, false}) {
            const std::string path = SaveDir() + l.file;
            std::filesystem::remove(path);
            if (fifo) {
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            } else {
                WriteBytes(path, {});
                ASSERT_EQ(truncate(path.c_str(), int64_t(1536) << 20), 0);
            }
            const test_support::ChildResult r = test_support::RunInChild([&] {
                const long before = test_support::PeakMemoryKb();
                plat::DebugCapture log;
                const int loaded = l.load();
                const long grew = test_support::PeakMemoryKb() - before;
                std::string bad;
                if (loaded != 0) bad += "loaded; ";
                if (grew > 32 * 1024) bad += "peak memory grew by " + std::to_string(grew) + " kB; ";
                std::vector<std::string> reasons;
                for (const std::string& t : log.Texts()) {
                    if (t.find("ERROR") != std::string::npos) reasons.push_back(t);
                }
                const char* want = fifo ? "not a regular file" : "1610612736 bytes where";
                if (reasons.size() != 1 || reasons[0].find(want) == std::string::npos) bad += "log: " + log.All();
                return bad;
            }, 10);
            EXPECT_TRUE(r.exited) << l.file << (fifo ? " (FIFO)" : " (huge)") << ": ended by signal " << r.code;
            EXPECT_EQ(r.message, "") << l.file << (fifo ? " (FIFO)" : " (huge)");
            std::filesystem::remove(path);
        }
    }
}

class SaveWrite : public SaveFolderTest {
protected:
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> temps;
        for (const std::string& n : SaveFiles()) {
            if (plat::IsSaveTempName(n)) temps.push_back(n);
        }
        return temps;
    }
    static std::unique_ptr<CPlayerSave> WithPilot(int slot, uint16_t first) {
        auto ps = std::make_unique<CPlayerSave>();
        auto rec = std::make_unique<CGameStat>();
        rec->wszPilotName[0] = static_cast<char16_t>(first);
        rec->iPlayerSlot = slot;
        ps->StoreGameStat(*rec, slot);
        return ps;
    }
};

// A save killed at any point keeps the old file; the next save takes away what it left.
TEST_F(SaveWrite, SaveKilledMidWriteKeepsTheOldFileAndTheNextSaveTidiesUp) {
    auto first = WithPilot(3, 'A');
    ASSERT_EQ(first->Write(), 1);
    const std::vector<uint8_t> before = ReadBytes(SaveDir() + "PlayerSave.SAV");
    auto second = WithPilot(9, 'B');
    for (int64_t cut : {int64_t(0), int64_t(1), int64_t(300000), int64_t(CPlayerSave::kFileSize - 1)}) {
        const test_support::ChildResult r = test_support::RunInChild([&] {
            plat::SetWriteFailureAfter(cut, true);
            second->Write();
            return std::string("the save was not killed");
        });
        ASSERT_FALSE(r.exited) << cut << ": " << r.message;
        EXPECT_EQ(r.code, SIGKILL) << cut;
        EXPECT_EQ(ReadBytes(SaveDir() + "PlayerSave.SAV"), before) << cut;
        // Exactly one leftover: each save removed the one killed before it.
        const std::vector<std::string> temps = TempFiles();
        ASSERT_EQ(temps.size(), 1u) << cut;
        EXPECT_EQ(std::filesystem::file_size(SaveDir() + temps[0]), uint64_t(cut));
    }
    ASSERT_EQ(second->Write(), 1);
    EXPECT_EQ(SaveFiles(), std::vector<std::string>{"PlayerSave.SAV"});
    auto back = std::make_unique<CPlayerSave>();
    ASSERT_EQ(back->Read(), 1);
    EXPECT_EQ(back->Image, second->Image);
}

// At start the game removes its own leftovers and nothing else, whatever resembles them.
TEST_F(SaveWrite, LeftoversAreRemovedByNameOnly) {
    const std::vector<std::string> ours = {".torvane-save-a1B2c3", ".torvane-save-ZZZZZZ"};
    const std::vector<std::string> others = {".torvane-save-abc",    ".torvane-save-abcdefg", "torvane-save-abcdef",
                                             ".torvane-save-ab_def", "PlayerSave.SAV",        ".tmp-abcdef",
                                             "notes.txt"};
    for (const std::string& n : ours) WriteBytes(SaveDir() + n, Counting(5));
    for (const std::string& n : others) WriteBytes(SaveDir() + n, Counting(5));
    std::filesystem::create_directories(SaveDir() + ".torvane-save-DIRDIR");
    EXPECT_EQ(plat::RemoveLeftoverTempFiles("Media\\Save\\"), 2);
    std::vector<std::string> left = others;
    left.push_back(".torvane-save-DIRDIR");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(SaveFiles(), left);
}

// A save keeps the permissions of the file it replaces, whatever the process's umask.
TEST_F(SaveWrite, SavedFileKeepsTheOldMode) {
    const mode_t oldMask = umask(077);
    struct Case {
        int oldMode;  // -1: no file before
        int mode;
    };
    for (const Case c : {Case{-1, 0644}, Case{0600, 0600}, Case{0640, 0640}, Case{0444, 0444}, Case{0664, 0664}}) {
        const std::string path = SaveDir() + "SaveGame.sav";
        std::filesystem::remove(path);
        if (c.oldMode >= 0) {
            WriteBytes(path, Counting(7800));
            ASSERT_EQ(chmod(path.c_str(), mode_t(c.oldMode)), 0);
        }
        auto rec = std::make_unique<CGameStat>();
        ASSERT_EQ(rec->SaveToSaveDir(), 1) << c.oldMode;
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(int(st.st_mode & 0777), c.mode) << std::oct << c.oldMode;
    }
    umask(oldMask);
}

// A failed save says why in one line, and leaves no temporary file; the reason in the player's
// terms, and the folder the file was being written in, are kept for the screen that tells it.
TEST_F(SaveWrite, FailedSaveSaysWhy) {
    WriteBytes(SaveDir() + "blocker", Counting(4));
    std::filesystem::create_directories(SaveDir() + "adir/inside");
    struct Case {
        const char* path;
        int64_t failAfter;
        const char* why;
        plat::SaveFailure told;
        std::string folder;
    };
    const Case cases[] = {
        {"Media\\SAVE\\blocker\\x.sav", -1, "Not a directory", plat::SaveFailure::NoFolder, m_dir + "Media/SAVE/blocker"},
        {"Media\\NOWHERE\\x.sav", -1, "No such file or directory", plat::SaveFailure::NoFolder, m_dir + "Media/NOWHERE"},
        {"Media\\SAVE\\x.sav", 100, "No space left on device", plat::SaveFailure::DiskFull, m_dir + "Media/SAVE"},
        {"Media\\SAVE\\adir", -1, "Is a directory", plat::SaveFailure::Other, m_dir + "Media/SAVE"},
    };
    for (const Case& c : cases) {
        plat::SetWriteFailureAfter(c.failAfter);
        plat::NoteSaveFailure(plat::SaveFailure::None);
        plat::DebugCapture log;
        const std::vector<uint8_t> data = Counting(1000);
        EXPECT_FALSE(plat::WriteFileAtomic(c.path, data.data(), data.size())) << c.path;
        ASSERT_EQ(log.Texts().size(), 1u) << c.path << ": " << log.All();
        EXPECT_NE(log.All().find(c.why), std::string::npos) << log.All();
        EXPECT_NE(log.All().find("cannot save"), std::string::npos) << log.All();
        EXPECT_EQ(plat::LastSaveFailure(), c.told) << c.path;
        EXPECT_EQ(plat::LastSaveFailureInfo().folder, c.folder) << c.path;
        EXPECT_TRUE(TempFiles().empty()) << c.path;
    }
    // A failure found before any file was written names no folder.
    plat::NoteSaveFailure(plat::SaveFailure::NoFolder);
    EXPECT_EQ(plat::LastSaveFailureInfo().why, plat::SaveFailure::NoFolder);
    EXPECT_EQ(plat::LastSaveFailureInfo().folder, "");
    plat::SetWriteFailureAfter(-1);
    EXPECT_EQ(ReadBytes(SaveDir() + "blocker"), Counting(4));
    EXPECT_FALSE(std::filesystem::exists(SaveDir() + "x.sav"));
}

// What the save folder holds: each file's name and bytes.
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
    }
    return files;
}

// The system may limit the size of the files a process writes (a shell's `ulimit -f`, a
// container's limit); the system then sends a signal whose default action ends the process.
// Each save past the limit fails as on a full disk, says why, and the process lives on with the
// files saved before exactly as they were. The saves run in a child that leaves the signal's
// action at its default, as a game started from such a shell has it.
TEST_F(SaveWrite, ASavePastTheFileSizeLimitFailsAndTheGameLivesOn) {
    auto pilots = WithPilot(3, 'A');
    ASSERT_EQ(pilots->Write(), 1);
    ASSERT_EQ(std::make_unique<CGameStat>()->SaveToSaveDir(), 1);
    ASSERT_EQ(std::make_unique<CReplayData>()->SaveGame("Media\\SAVE\\REPLAY03_01_A.sav"), 1);
    const auto before = Snapshot(SaveDir());
    ASSERT_EQ(before.size(), 3u);

    const test_support::ChildResult r = test_support::RunInChild([] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit set");
        auto other = WithPilot(9, 'B');
        auto record = std::make_unique<CGameStat>();
        record->iLastPassedLesson = 4;
        auto replay = std::make_unique<CReplayData>();
        struct Save {
            const char* what;
            std::function<int()> save;
        };
        const Save saves[] = {
            {"pilot file", [&] { return other->Write(); }},
            {"progress", [&] { return record->SaveToSaveDir(); }},
            {"replay", [&] { return replay->SaveGame("Media\\SAVE\\REPLAY03_01_A.sav"); }},
        };
        std::string bad;
        for (const Save& s : saves) {
            plat::NoteSaveFailure(plat::SaveFailure::None);
            if (s.save() != 0) bad += std::string(s.what) + " went through; ";
            if (plat::LastSaveFailure() != plat::SaveFailure::TooLarge) bad += std::string(s.what) + " told another reason; ";
        }
        return bad;
    });
    EXPECT_TRUE(r.exited) << "the process was ended by signal " << r.code;
    EXPECT_EQ(r.message, "");
    EXPECT_TRUE(Snapshot(SaveDir()) == before) << "a file saved before changed, or a part of one was left";
}

// A save whose file is a symbolic link (a player keeping saves in a synced folder) writes the
// file at the end of the link, through a temporary file beside that file, and the link stays as
// it was. A link to a file not made yet makes it where its folder is; a link that leads nowhere
// fails and says why, touching nothing, and names the folder it led to (none for a loop).
TEST_F(SaveWrite, ASaveThroughALinkWritesWhereItPointsAndKeepsTheLink) {
    namespace fs = std::filesystem;
    const std::string synced = m_dir + "synced/";
    const std::string file = SaveDir() + "PlayerSave.SAV";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link path, what it says
        std::string target;   // the file the save writes; "" when it must fail
        mode_t targetMode;    // the target's mode before (0: no target before)
        plat::SaveFailure told;
        std::string folder;   // the folder a failure names
    };
    const Case cases[] = {
        {"a link to a file", {{file, synced + "PlayerSave.SAV"}}, synced + "PlayerSave.SAV", 0600, plat::SaveFailure::None, ""},
        {"a relative link", {{file, "../../synced/deeper/pilots.sav"}}, synced + "deeper/pilots.sav", 0644, plat::SaveFailure::None,
         ""},
        {"a link to a link", {{file, synced + "hop"}, {synced + "hop", "deeper/chain.sav"}}, synced + "deeper/chain.sav", 0640,
         plat::SaveFailure::None, ""},
        {"a link to a file still to be made", {{file, synced + "fresh.sav"}}, synced + "fresh.sav", 0, plat::SaveFailure::None, ""},
        {"a link into a folder that is not there", {{file, m_dir + "gone/PlayerSave.SAV"}}, "", 0, plat::SaveFailure::NoFolder,
         m_dir + "gone"},
        {"a relative link by way of dots into a folder that is not there",
         {{file, "../../synced/./deeper/../../gone/deeper/PlayerSave.SAV"}}, "", 0, plat::SaveFailure::NoFolder,
         m_dir + "gone/deeper"},
        {"a link to a link into a folder that is not there", {{file, synced + "hop"}, {synced + "hop", "../gone/far/x.sav"}}, "",
         0, plat::SaveFailure::NoFolder, m_dir + "gone/far"},
        {"a loop of links", {{file, "loop"}, {SaveDir() + "loop", "PlayerSave.SAV"}}, "", 0, plat::SaveFailure::Other, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(synced);
        fs::create_directories(synced + "deeper");
        for (const std::string& n : SaveFiles()) fs::remove(SaveDir() + n);
        for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
        if (c.targetMode != 0) {
            WriteBytes(c.target, Counting(50));
            ASSERT_EQ(chmod(c.target.c_str(), c.targetMode), 0);
        }
        const auto savesBefore = Snapshot(SaveDir());
        const auto syncedBefore = Snapshot(synced + "deeper");

        auto ps = WithPilot(5, 'S');
        plat::NoteSaveFailure(plat::SaveFailure::None);
        plat::DebugCapture log;
        const int wrote = ps->Write();
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << link << " is no longer a link";
            if (fs::is_symlink(fs::symlink_status(link))) {
                EXPECT_EQ(fs::read_symlink(link).string(), to);
            }
        }
        EXPECT_TRUE(TempFiles().empty());
        if (c.target.empty()) {
            EXPECT_EQ(wrote, 0);
            EXPECT_EQ(plat::LastSaveFailure(), c.told);
            EXPECT_EQ(plat::LastSaveFailureInfo().folder, c.folder);
            EXPECT_TRUE(log.Contains("cannot save")) << log.All();
            EXPECT_TRUE(Snapshot(SaveDir()) == savesBefore);
            EXPECT_TRUE(Snapshot(synced + "deeper") == syncedBefore);
            EXPECT_FALSE(fs::exists(m_dir + "gone"));
            continue;
        }
        ASSERT_EQ(wrote, 1) << log.All();
        EXPECT_EQ(ReadBytes(c.target), ps->Image);
        struct stat st {};
        ASSERT_EQ(stat(c.target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.targetMode != 0 ? c.targetMode : 0644) << "the file keeps its permissions";
        // Nothing but the file itself in its folder: the temporary file went where the file is.
        for (const auto& e : fs::directory_iterator(fs::path(c.target).parent_path()))
            EXPECT_FALSE(plat::IsSaveTempName(e.path().filename().string())) << e.path();
        // And the game reads its pilots back through the link.
        auto back = std::make_unique<CPlayerSave>();
        ASSERT_EQ(back->Read(), 1);
        EXPECT_EQ(back->Image, ps->Image);
    }
}

// A save through a link into a folder the player may not write, or into one that is not there,
// fails naming that folder, not the save folder: the pilot file, and a replay whose free name is
// a link left dangling. A save folder the player may not write names the save folder. When the
// save folder is itself a link (into a synced folder), a link in it that climbs out with ".."
// leads out of the folder the save folder's link leads to, as the system follows it, and that is
// the folder named. The log line names the folder too. Run in a child that gives up root's right
// to write anywhere.
TEST_F(SaveWrite, ASaveThroughALinkNamesTheFolderTheLinkLeadsTo) {
    namespace fs = std::filesystem;
    const std::string locked = m_dir + "synced/locked";
    // Where a linked save folder leads, and a read-only folder beside it. The program's own
    // Media holds a writable folder of the same name, which the system never reaches.
    const std::string sync = m_dir + "elsewhere/sync";
    fs::create_directories(locked);
    fs::create_directories(sync + "/ro");
    fs::create_directories(m_dir + "Media/ro");
    struct Case {
        const char* what;
        std::string pilotLink, replayLink;   // what the links say; "" for a plain file
        bool lockSaveFolder;
        bool linkSaveFolder;                 // Media/SAVE a link to <sync>/saves
        std::string told;                    // "pilot <why> <folder>; replay <why> <folder>; "
    };
    auto said = [](const char* file, const char* why, const std::string& folder) {
        return std::string(file) + " " + why + " " + folder + "; ";
    };
    const Case cases[] = {
        {"into a read-only folder", locked + "/PlayerSave.SAV", locked + "/replay.sav", false, false,
         said("pilot", "not writable", locked) + said("replay", "not writable", locked)},
        {"into a folder that is not there", m_dir + "synced/gone/PlayerSave.SAV", "../../synced/gone/replay.sav", false,
         false, said("pilot", "no folder", m_dir + "synced/gone") + said("replay", "no folder", m_dir + "synced/gone")},
        {"no link, a read-only save folder", "", "", true, false,
         said("pilot", "not writable", m_dir + "Media/SAVE") + said("replay", "not writable", m_dir + "Media/SAVE")},
        {"a linked save folder, climbing out of it into a folder that is not there", "../gone/PlayerSave.SAV",
         "./../gone/deeper/../replay.sav", false, true,
         said("pilot", "no folder", sync + "/gone") + said("replay", "no folder", sync + "/gone")},
        {"a linked save folder, climbing out of it into a read-only folder", "../ro/PlayerSave.SAV", "../saves/../ro/replay.sav",
         false, true, said("pilot", "not writable", sync + "/ro") + said("replay", "not writable", sync + "/ro")},
        {"a linked save folder, read-only itself", "", "", true, true,
         said("pilot", "not writable", sync + "/saves") + said("replay", "not writable", sync + "/saves")},
    };
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    ASSERT_EQ(chmod((sync + "/ro").c_str(), 0555), 0);
    const std::string saveFolder = m_dir + "Media/SAVE";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& n : SaveFiles()) fs::remove(SaveDir() + n);
        if (c.linkSaveFolder) {
            fs::rename(saveFolder, sync + "/saves");
            fs::create_directory_symlink(sync + "/saves", saveFolder);
        }
        if (!c.pilotLink.empty()) fs::create_symlink(c.pilotLink, SaveDir() + "PlayerSave.SAV");
        if (!c.replayLink.empty()) fs::create_symlink(c.replayLink, SaveDir() + "REPLAY05_01_S.sav");
        if (c.lockSaveFolder) {
            ASSERT_EQ(chmod(SaveDir().c_str(), 0555), 0);
        }
        const test_support::ChildResult r = test_support::RunInChild([] {
            if (!test_support::DropPermissionOverride()) return std::string("rights kept");
            plat::DebugCapture log;
            auto tell = [&log](const char* file) {
                const plat::SaveFailureInfo info = plat::LastSaveFailureInfo();
                const char* why = info.why == plat::SaveFailure::FolderNotWritable ? "not writable"
                                  : info.why == plat::SaveFailure::NoFolder        ? "no folder"
                                                                                   : "another reason";
                std::string told = std::string(file) + " " + why + " " + info.folder + "; ";
                if (!log.Contains("cannot save") || !log.Contains(" (in " + info.folder + ") : "))
                    told += "the log does not name the folder: " + log.All();
                log.Clear();
                return told;
            };
            std::string out;
            plat::NoteSaveFailure(plat::SaveFailure::None);
            if (WithPilot(5, 'S')->Write() != 0) return std::string("the pilot file was written");
            out += tell("pilot");
            g_GameStat.iPlayerSlot = 5;
            for (char16_t& ch : g_GameStat.wszPilotName) ch = 0;
            g_GameStat.wszPilotName[0] = u'S';
            plat::NoteSaveFailure(plat::SaveFailure::None);
            if (std::make_unique<CReplayData>()->SaveNew() != 0) return out + "the replay was written";
            return out + tell("replay");
        });
        if (c.lockSaveFolder) chmod(SaveDir().c_str(), 0755);
        if (c.linkSaveFolder) {
            fs::remove(saveFolder);
            fs::rename(sync + "/saves", saveFolder);
        }
        EXPECT_TRUE(r.exited && r.code == 0) << r.code;
        EXPECT_EQ(r.message, c.told);
        EXPECT_TRUE(fs::is_empty(locked));
        EXPECT_TRUE(fs::is_empty(sync + "/ro"));
        EXPECT_TRUE(fs::is_empty(m_dir + "Media/ro"));
        EXPECT_FALSE(fs::exists(m_dir + "Media/gone"));
        EXPECT_FALSE(fs::exists(sync + "/gone"));
    }
    chmod(locked.c_str(), 0755);
    chmod((sync + "/ro").c_str(), 0755);
}

// A save another process is writing (another copy of the game on a shared folder, a save
// through a link into this folder) keeps its temporary file through this process's tidy-ups
// and saves, and ends with its file in place. Only a save that is gone leaves a leftover.
TEST_F(SaveWrite, ATemporaryFileStillBeingWrittenIsNeverTakenAway) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        alarm(30);
        plat::SetWritePauseAfter(300000);
        _exit(WithPilot(4, 'W')->Write() == 1 ? 0 : 1);
    }
    // A failed check must not leave the writer stopped for ever.
    struct Guard {
        pid_t pid;
        ~Guard() {
            if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
        }
    } guard{writer};
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, WUNTRACED), writer);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the save did not stop half-way";
    const std::vector<std::string> half = TempFiles();
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(SaveDir() + half[0]), 300000u);

    EXPECT_EQ(plat::RemoveLeftoverTempFiles("Media\\SAVE\\"), 0);
    EXPECT_EQ(std::make_unique<CGameStat>()->SaveToSaveDir(), 1) << "a save of this process in the same folder";
    EXPECT_EQ(TempFiles(), half);

    kill(writer, SIGCONT);
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    guard.pid = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other save failed";
    EXPECT_TRUE(TempFiles().empty());
    auto back = std::make_unique<CPlayerSave>();
    ASSERT_EQ(back->Read(), 1);
    EXPECT_EQ(back->Image, WithPilot(4, 'W')->Image);
}

}  // namespace
