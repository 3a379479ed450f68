// Two copies of the game on one save folder, started by two logins (each with a runtime folder
// of its own, so the user-wide lock cannot see the other): the first is saving when the second
// starts. The second says so through the message box the missing-data stop uses and leaves with
// 1, before it tidies the folder: the first one's save, half written, goes on to its end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/sys/files.h"
#include "platform/sys/message_box.h"
#include "platform/sys/text_wrap.h"
#include "tests/support/box_lines.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

// A program folder of a test's own: the build's data, an empty save folder and two logins'
// runtime folders. It lies deep in a player's folders: its path is 110 characters long, too
// long for a line of a message box.
fs::path MakeProgramFolder() {
    char tmpl[] = "/tmp/torvane-twologins-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return {};
    std::string deep = std::string(tmpl) + "/a-player-s-own-games/installed-from-source/";
    deep += std::string(110 - deep.size(), 'x');
    const fs::path dir = deep;
    fs::create_directories(dir);
    fs::create_directories(dir / "Media" / "SAVE");
    fs::create_directory_symlink(fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA", dir / "Media" / "DATA");
    for (const char* login : {"login1", "login2"}) fs::create_directories(dir / login);
    return dir;
}

// The program folder with the temporary folder it was made in.
void RemoveProgramFolder(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir.parent_path().parent_path().parent_path(), ec);
}

// Sends this process's stderr to a file.
void StderrTo(const fs::path& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
}

// A child process the test ends if it has not ended itself (a failed check must not leave it
// stopped for ever).
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
    }
};

// Forks the first copy of the game on the folder: as the game does at start, it takes its
// locks as login 1; then it does `then` and exits with what that returns (2 when it could not
// take the locks).
pid_t ForkFirstCopy(const fs::path& dir, const std::function<int()>& then) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    alarm(60);
    setenv("XDG_RUNTIME_DIR", (dir / "login1").c_str(), 1);
    plat::SetProgramDir(dir.string() + "/");
    if (!TakeTheGameLocks().empty()) _exit(2);
    _exit(then());
}

std::vector<std::string> TempFiles(const fs::path& dir) {
    std::vector<std::string> temps;
    for (const auto& e : fs::directory_iterator(dir))
        if (plat::IsSaveTempName(e.path().filename().string())) temps.push_back(e.path().filename().string());
    return temps;
}

}  // namespace

TEST(SaveFolderLock, ASecondCopyOnTheFolderLeavesAndTheFirstOnesSaveGoesOn) {
    const fs::path dir = MakeProgramFolder();
    ASSERT_FALSE(dir.empty());
    const std::vector<uint8_t> pilots(100000, 0x5A);

    // The first copy takes its locks as the game does at start, then saves, and is caught with
    // its save half written.
    const pid_t first = ForkFirstCopy(dir, [&pilots] {
        plat::SetWritePauseAfter(40000);
        return plat::WriteFileAtomic("Media\\SAVE\\PlayerSave.SAV", pilots.data(), pilots.size()) ? 0 : 3;
    });
    ASSERT_GE(first, 0);
    ChildGuard guard{first};
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the first copy ended with " << status;
    const std::vector<std::string> half = TempFiles(dir / "Media" / "SAVE");
    ASSERT_EQ(half.size(), 1u);

    // The second copy, a whole start of the game.
    const test_support::ChildResult second = test_support::RunInChild([&dir] {
        setenv("XDG_RUNTIME_DIR", (dir / "login2").c_str(), 1);
        plat::SetProgramDir(dir.string() + "/");
        StderrTo("/dev/null");
        plat::MessageBoxCapture boxes;
        const int code = GameMain(0, nullptr);
        std::string out = "exit " + std::to_string(code) + "\n";
        for (const plat::MessageBoxCapture::Box& b : boxes.boxes) out += "box " + b.title + ": " + b.text + "\n";
        return out;
    }, 30);
    const std::string saves = (dir / "Media" / "SAVE").string();
    const std::string box = plat::StopBoxText(
        {"このセーブフォルダは、別のゲームが使っています：\n" + saves +
             "\nひとつのセーブフォルダを使えるのは、一度にひとつのゲームだけです。"
             "そのゲームを閉じてから、もう一度始めてください。",
         "Another copy of the game is already running on the save folder\n" + saves +
             "\nOnly one copy at a time can use a save folder: close it, then start the game again."});
    EXPECT_TRUE(second.exited) << "the second copy did not leave: ended by signal " << second.code;
    EXPECT_EQ(second.message, "exit 1\nbox PILOT TORVANE: " + box + "\n");
    // Every line fits a 640-pixel screen, and the folder reads whole in both languages.
    for (const std::string& line : test_support::Lines(box)) EXPECT_LE(plat::DisplayColumns(line), plat::kBoxColumns) << line;
    const std::string joined = test_support::JoinedAfterSlashes(box);
    const size_t named = joined.find(saves);
    ASSERT_NE(named, std::string::npos) << box;
    EXPECT_NE(joined.find(saves, named + 1), std::string::npos) << box;
    EXPECT_EQ(TempFiles(dir / "Media" / "SAVE"), half) << "the first copy's save was taken away";

    kill(first, SIGCONT);
    ASSERT_EQ(waitpid(first, &status, 0), first);
    guard.pid = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first copy's save failed: " << status;
    std::ifstream in(dir / "Media" / "SAVE" / "PlayerSave.SAV", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {}), pilots);
    EXPECT_TRUE(TempFiles(dir / "Media" / "SAVE").empty());
    plat::SetProgramDir("");
    RemoveProgramFolder(dir);
}

// A game whose log goes to a file that has reached the system's file-size limit (a shell's
// `ulimit -f`) is not ended by the signal the system sends at the next line: from its start, a
// write past the limit only fails. Here the second copy of one login writes its message there.
TEST(SaveFolderLock, ALogAtTheFileSizeLimitDoesNotEndTheGame) {
    const fs::path dir = MakeProgramFolder();
    ASSERT_FALSE(dir.empty());
    const pid_t first = ForkFirstCopy(dir, [] {
        raise(SIGSTOP);
        return 0;
    });
    ASSERT_GE(first, 0);
    ChildGuard guard{first};
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(status));
    const test_support::ChildResult second = test_support::RunInChild([&dir] {
        setenv("XDG_RUNTIME_DIR", (dir / "login1").c_str(), 1);
        plat::SetProgramDir(dir.string() + "/");
        StderrTo(dir / "log.txt");
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit none{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return std::string("no limit set");
        return "exit " + std::to_string(GameMain(0, nullptr));
    }, 30);
    EXPECT_TRUE(second.exited) << "the game was ended by signal " << second.code;
    EXPECT_EQ(second.message, "exit 1");
    plat::SetProgramDir("");
    RemoveProgramFolder(dir);
}
