// The controller file reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/controller_def.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"

namespace {

// One read entry as a plain triple with equality, so a whole list of entries can be compared in a
// single EXPECT_EQ against the table's expected list.
struct E {
    int device, action, value;
    bool operator==(const E& o) const { return device == o.device && action == o.action && value == o.value; }
};

// Prints the value in hex so a failed comparison shows it as the file wrote it; std::dec is
// restored so later output on the same stream is not left in hex.
std::ostream& operator<<(std::ostream& os, const E& e) {
    return os << "{" << e.device << ", " << e.action << ", 0x" << std::hex << e.value << std::dec << "}";
}

// Copies entries 0 to GetCount()-1 in order, so the result is empty when nothing was read and
// otherwise keeps the file's line order.
std::vector<E> Entries(const CControllerDef& def) {
    std::vector<E> out;
    for (int i = 0; i < def.GetCount(); ++i) {
        CControllerEntry e = def.GetEntry(i);
        out.push_back({e.GetDevice(), e.GetAction(), e.GetValue()});
    }
    return out;
}

// One file text with what loading it must give: loaded is the result of LoadFromBuffer, version
// and entries the state afterwards.
struct Case {
    const char* what;
    std::string text;
    bool loaded;
    int version;
    std::vector<E> entries;
};

TEST(ControllerDef, ParsesLinesAsTheFileRulesSay) {
    // A name of 100 characters, far past the 32 the case is about; like the 31-character name with
    // a trailing underscore, it matches no action and reads as action 0 with its value kept.
    const std::string longName(100, 'N');
    const std::vector<Case> cases = {
        {"version only", "#VER=0102\n", true, 2, {}},
        {"version low byte 0 reads as no file", "#VER=100\n", true, 0, {}},
        {"last version line counts", "#VER=1\n#VER=7\n", true, 7, {}},
        {"text after the last '='", "x#VER=1=3\n", true, 3, {}},
        {"version line without '='", "#VER\n", true, 0, {}},
        {"no version line", "INPUT_ACTION_YAW=2d\n", true, 0, {{0, 11, 0x2d}}},
        {"sections and entries",
         "#VER=0101\n#KEYBOARD1\nINPUT_ACTION_THROTTLE_UP=2d\n#KEYBOARD2\nINPUT_ACTION_NO=31\n"
         "#GAMEPAD1\nINPUT_ACTION_YAW=2D\n#GAMEPAD2\nINPUT_ACTION_PAUSE=7\n#JOYSTICK\nINPUT_ACTION_THROTTLE=2e\n",
         true, 1,
         {{0, 22, 0x2d}, {1, 92, 0x31}, {2, 11, 0x2d}, {3, 55, 7}, {4, 21, 0x2e}}},
        {"entries before a section are keyboard 1", "INPUT_ACTION_YES=1c\n#GAMEPAD2\n", true, 0, {{0, 91, 0x1c}}},
        {"section line with a trailing space", "#JOYSTICK\n#KEYBOARD1 \nINPUT_ACTION_NO=31\n", true, 0,
         {{4, 0, 0}, {4, 92, 0x31}}},
        {"section names are case-sensitive", "#keyboard2\n", true, 0, {{0, 0, 0}}},
        {"name before the first '=', value after the last", "A=B=1f\n", true, 0, {{0, 0, 0x1f}}},
        {"line without '='", "INPUT_ACTION_YAW\n", true, 0, {{0, 0, 0}}},
        {"unreadable value", "INPUT_ACTION_YAW=zz\nINPUT_ACTION_ROLL=\n", true, 0, {{0, 11, 0}, {0, 17, 0}}},
        {"hex forms", "INPUT_ACTION_YAW=0x1F\nINPUT_ACTION_ROLL= c8\nINPUT_ACTION_PITCH=-1\n", true, 0,
         {{0, 11, 0x1f}, {0, 17, 0xc8}, {0, 14, -1}}},
        {"comments and empty lines dropped", "// a comment\n\n//\nINPUT_ACTION_SKIP=1\n", true, 0, {{0, 56, 1}}},
        {"a single slash is no comment", "/ x\n", true, 0, {{0, 0, 0}}},
        {"last line without a line end dropped", "INPUT_ACTION_YAW=1\nINPUT_ACTION_ROLL=2", true, 0, {{0, 11, 1}}},
        {"only line without a line end: nothing read", "#VER=0102", false, 0, {}},
        {"empty file", "", false, 0, {}},
        {"comments only", "// x\n\n", false, 0, {}},
        {"CRLF line ends", "#VER=0102\r\n#GAMEPAD1\r\nINPUT_ACTION_YAW=2d\r\n", true, 2, {{2, 11, 0x2d}}},
        {"CRLF empty line dropped", "\r\nINPUT_ACTION_NO=31\r\n", true, 0, {{0, 92, 0x31}}},
        {"a lone CR stays in the line", "#GAMEPAD1\r\n#GAMEPAD2\r\r\n", true, 0, {{2, 0, 0}}},
        {"name of 32 characters or more", longName + "=5\nINPUT_ACTION_VIEW_CHANGE_RIGHT_=6\n", true, 0,
         {{0, 0, 5}, {0, 0, 6}}},
        {"name matched exactly", "INPUT_ACTION_VIEW_CHANGE_RIGHT=cd\n", true, 0, {{0, 88, 0xcd}}},
        {"a line with #VER is never an entry", "#KEYBOARD1#VER=2\n", true, 2, {}},
    };
    // Section numbers as the table shows them: KEYBOARD1 is device 0, KEYBOARD2 1, GAMEPAD1 2,
    // GAMEPAD2 3 and JOYSTICK 4; versions keep the low byte, so "#VER=0102" gives 2 and "#VER=100"
    // gives 0.
    for (const Case& c : cases) {
        // Names the case in every failure message, since all cases share the same three checks.
        SCOPED_TRACE(c.what);
        // A fresh reader for each case, so no version or entries from an earlier case can carry
        // over.
        CControllerDef def;
        EXPECT_EQ(def.LoadFromBuffer(c.text.data(), c.text.size()), c.loaded);
        EXPECT_EQ(def.GetVersion(), c.version);
        EXPECT_EQ(Entries(def), c.entries);
    }
}

TEST(ControllerDef, LongLinesAreSplitInto127CharacterPieces) {
    // 127 characters fill the line buffer; the rest of the line is read as the next line.
    std::string first = "INPUT_ACTION_YAW=" + std::string(110, '0');  // 127 characters
    // 17 characters of "INPUT_ACTION_YAW=" plus 110 zeros make exactly 127, so the buffer ends
    // right after the zeros and the next text starts a new piece.
    ASSERT_EQ(first.size(), 127u);
    std::string text = first + "INPUT_ACTION_ROLL=11\n";
    CControllerDef def;
    ASSERT_TRUE(def.LoadFromBuffer(text.data(), text.size()));
    // The first piece's 110 zeros read as value 0; the second piece is a complete
    // "INPUT_ACTION_ROLL=11" line and gives action 17 with 0x11.
    EXPECT_EQ(Entries(def), (std::vector<E>{{0, 11, 0}, {0, 17, 0x11}}));

    // Exactly 127 characters and then the line end: the line end reads as an empty line.
    text = first + "\nINPUT_ACTION_NO=31\n";
    // The same reader is loaded again without Clear, and only the new two entries are expected, so
    // each load replaces the entries of the one before.
    ASSERT_TRUE(def.LoadFromBuffer(text.data(), text.size()));
    EXPECT_EQ(Entries(def), (std::vector<E>{{0, 11, 0}, {0, 92, 0x31}}));

    // A second piece starting with // is a comment.
    text = std::string(127, 'x') + "//INPUT_ACTION_NO=31\n";
    ASSERT_TRUE(def.LoadFromBuffer(text.data(), text.size()));
    // The 127 x's make an entry with action 0 and value 0, while the piece after them is dropped
    // as a comment.
    EXPECT_EQ(Entries(def), (std::vector<E>{{0, 0, 0}}));

    // A full buffer at the very end of the file is still a line; a shorter rest is not.
    text = first;
    ASSERT_TRUE(def.LoadFromBuffer(text.data(), text.size()));
    // 127 characters and no line end still count as one line and give one entry.
    EXPECT_EQ(def.GetCount(), 1);
    text = first + "INPUT_ACTION_ROLL=11";
    ASSERT_TRUE(def.LoadFromBuffer(text.data(), text.size()));
    // Here the full 127-character piece is read, but the 20 characters after it have no line end
    // and are dropped, leaving only the YAW entry.
    EXPECT_EQ(Entries(def), (std::vector<E>{{0, 11, 0}}));
}

// One entry is loaded, so index 1 is just past the end; it and the indexes further out or negative
// must each give device, action and value 0.
TEST(ControllerDef, GetEntryOutsideTheListIsEmpty) {
    CControllerDef def;
    std::string text = "#GAMEPAD1\nINPUT_ACTION_YAW=2d\n";
    ASSERT_TRUE(def.LoadFromBuffer(text.data(), text.size()));
    for (int i : {1, 2, -1, -1000}) {
        CControllerEntry e = def.GetEntry(i);
        EXPECT_EQ(e.GetDevice(), 0) << i;
        EXPECT_EQ(e.GetAction(), 0) << i;
        EXPECT_EQ(e.GetValue(), 0) << i;
    }
    // After Clear the count is 0, and even index 0 is then outside the list.
    def.Clear();
    EXPECT_EQ(def.GetCount(), 0);
    EXPECT_EQ(def.GetEntry(0).GetAction(), 0);
}

// Each test gets its own folder under the temp directory, named from the process id and the test
// name, and that folder is set as the program directory with a trailing slash.
class ControllerDefFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("torvane_ctrl_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same name before the folder is made
        // again.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        plat::SetProgramDir(m_dir.string() + "/");
    }
    void TearDown() override {
        // The program directory is reset before the folder goes, so no later test resolves names
        // into a deleted folder.
        plat::SetProgramDir("");
        std::filesystem::remove_all(m_dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode writes "\r\n" and other bytes unchanged, so the CRLF and raw-byte cases
        // reach the reader as written.
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }
    std::string ExeDir() const { return m_dir.string() + "/"; }
    std::filesystem::path m_dir;
};

TEST_F(ControllerDefFile, ReadsTheFileBesideTheProgram) {
    Write("controller.def", "#VER=0102\r\n#KEYBOARD2\r\nINPUT_ACTION_THROTTLE_UP=2d\r\n");
    CControllerDef def;
    // Named the game's way: folder with a backslash, name in any letter case.
    std::string path = ExeDir() + "CONTROLLER.DEF";
    // The file was written as lowercase "controller.def" but is loaded by an upper-case full path,
    // so the name matches in any letter case.
    ASSERT_TRUE(def.Load(path.c_str()));
    EXPECT_EQ(def.GetVersion(), 2);
    EXPECT_EQ(Entries(def), (std::vector<E>{{1, 22, 0x2d}}));
    // A bare name is found in the program directory set up by the fixture.
    ASSERT_TRUE(def.Load("CONTROLLER.DEF"));
    EXPECT_EQ(def.GetCount(), 1);
}

TEST_F(ControllerDefFile, UnusableFileIsLoggedAndIgnored) {
    plat::DebugCapture log;
    CControllerDef def;
    // A missing file fails and logs nothing.
    EXPECT_FALSE(def.Load("CONTROLLER.DEF"));  // no file: no message
    EXPECT_EQ(log.All(), "");
    Write("CONTROLLER.DEF", "#VER=100\n#KEYBOARD1\nINPUT_ACTION_YES=1c\n");
    // A file whose version reads as 0 still loads and returns true, but it is logged as unusable.
    EXPECT_TRUE(def.Load("CONTROLLER.DEF"));
    EXPECT_EQ(def.GetVersion(), 0);
    EXPECT_TRUE(log.Contains("CONTROLLER.DEF has no usable version, ignored."));
    log.Clear();
    Write("CONTROLLER.DEF", "\x01\x02\x03");  // no line end at all
    // No line end means nothing is read, so the load fails, and that is logged too.
    EXPECT_FALSE(def.Load("CONTROLLER.DEF"));
    EXPECT_TRUE(log.Contains("no usable version"));
    log.Clear();
    Write("CONTROLLER.DEF", "#VER=0101\n");
    EXPECT_TRUE(def.Load("CONTROLLER.DEF"));
    EXPECT_EQ(log.All(), "");
}

TEST_F(ControllerDefFile, MissingOrEmptyFileKeepsTheVersion) {
    CControllerDef def;
    EXPECT_FALSE(def.Load("CONTROLLER.DEF"));
    EXPECT_EQ(def.GetVersion(), 0);
    // A null path fails like a missing file.
    EXPECT_FALSE(def.Load(nullptr));
    Write("CONTROLLER.DEF", "#VER=3\nINPUT_ACTION_YES=1c\n");
    ASSERT_TRUE(def.Load("CONTROLLER.DEF"));
    EXPECT_EQ(def.GetVersion(), 3);
    // A later failed load drops the entries but leaves the version it had.
    Write("CONTROLLER.DEF", "");
    EXPECT_FALSE(def.Load("CONTROLLER.DEF"));
    EXPECT_EQ(def.GetVersion(), 3);
    EXPECT_EQ(def.GetCount(), 0);
    // Paths of seven characters or fewer are refused.
    Write("a.def", "#VER=4\n");
    EXPECT_FALSE(def.Load("a.def"));
    CTextLines lines;
    EXPECT_EQ(lines.Load("a.def"), 0);
    // The same file by its full path is long enough to load, and it returns its one line.
    EXPECT_EQ(lines.Load((ExeDir() + "a.def").c_str()), 1);
    EXPECT_EQ(lines.GetCount(), 1);
    // A failed load returns 0 and also empties the lines loaded before.
    EXPECT_EQ(lines.Load("nothing.def"), 0);
    EXPECT_EQ(lines.GetCount(), 0);  // the earlier lines are gone
}

}  // namespace
