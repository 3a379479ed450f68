// The list of the data files: what the generator writes is read back whole, a damaged list is
// refused with its line, and a folder is measured against its list the way the game opens its
// files (any letter case) with a digest that finds a file of the right size but the wrong bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/util/data_list.h"
#include "platform/sys/file_digest.h"
#include "platform/sys/files.h"
#include "tests/support/child_process.h"
#include "tests/support/permissions.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    // Binary mode hands \r\n to the parser unchanged. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    // Parent folders are made first, so a damage step can write into a folder MakeFolder never
    // created. trunc replaces any earlier contents whole.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes that differ from place to place, so that no two blocks of a file are alike.
std::string Pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    // The seed is scaled and offset by one, so even seed 0 starts the generator from a nonzero
    // state, and seeds 1, 2 and 3 start far apart.
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        // Each byte comes from bits 16 to 23 of the state, because the lowest bits of such a step
        // repeat in short cycles.
        c = static_cast<char>(x >> 16);
    }
    return s;
}

std::string WindowsLineEnds(const std::string& text) {
    std::string out;
    // Every \n becomes \r\n, the last one included, so the result matches a file in which each
    // line ends the Windows way.
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Gives the digest a correct list must hold for the file, using the same platform function the
// list is measured with. d starts at 0, so a failed open or digest returns 0 while the test is
// marked failed.
uint32_t DigestOf(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << p;
    uint32_t d = 0;
    EXPECT_TRUE(plat::SampledDigest(fd, fs::file_size(p), &d)) << p;
    ::close(fd);
    return d;
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/torvane-datalist-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so tmpl then holds the name of the folder it
        // created.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        // The data sits under Media/DATA below the root, matching the "Media\\DATA\\" path that
        // Check is given.
        m_data = m_root / "Media" / "DATA";
        // Check is given a path relative to the program directory, so the temporary root is made
        // that directory for these tests.
        plat::SetProgramDir(m_root.string());
    }
    void TearDown() override {
        // The program directory is cleared so later tests never point at a folder that has been
        // removed. The error_code overload keeps a failed removal from throwing in TearDown.
        plat::SetProgramDir("");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // A small data folder: a model, a texture larger than the digest's blocks, an effect in a
    // folder of its own.
    void MakeFolder() {
        // A different seed for each file keeps the three files' bytes apart, so a digest mixed up
        // between files would show.
        WriteBytes(m_data / "372511.BSO", Pattern(5000, 1));
        WriteBytes(m_data / "caution.dds", Pattern(100000, 2));
        WriteBytes(m_data / "EFFECT" / "PCQD00.sha", Pattern(300, 3));
        std::string why;
        // The list is written last, so it names all three files with their final sizes and
        // digests.
        ASSERT_TRUE(data_list::WriteFor(m_data.string(), &why)) << why;
    }

    // The 5 caps how many problems are described in first, while count still counts all of them,
    // as the empty-folder test shows with a cap of 3.
    data_list::Problems Check() { return data_list::Check("Media\\DATA\\", 5); }

    fs::path m_root, m_data;
};

}  // namespace

TEST_F(DataFolder, TheWrittenListNamesEveryFileOnceAndTheFolderMeasuresUpToIt) {
    MakeFolder();
    // Neither the list itself nor a save's temporary file left in the folder is listed.
    WriteBytes(m_data / ".torvane-save-abc123", "half a file");
    std::string why;
    // Writing again after the temporary file appears shows that the writer skips it on a fresh
    // pass.
    ASSERT_TRUE(data_list::WriteFor(m_data.string(), &why)) << why;
    std::vector<data_list::Entry> entries;
    ASSERT_TRUE(data_list::Parse(ReadText(m_data / data_list::kListName), &entries, &why)) << why;
    // Three entries, not five: neither the list file nor the save's temporary file is named.
    ASSERT_EQ(entries.size(), 3u);
    // Entries come back in byte order, so "EFFECT/..." sorts before "caution.dds" because
    // uppercase letters come before lowercase. A nested file is named with a forward slash.
    const char* const names[] = {"372511.BSO", "EFFECT/PCQD00.sha", "caution.dds"};
    const uint64_t sizes[] = {5000, 300, 100000};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].path, names[i]);
        EXPECT_EQ(entries[i].size, sizes[i]) << names[i];
        EXPECT_EQ(entries[i].digest, DigestOf(m_data / names[i])) << names[i];
    }
    // gtest builds the message after << only when the expectation fails, so first[0] is never read
    // from an empty result.
    EXPECT_TRUE(Check().empty()) << data_list::English(Check().first[0]);

    // Files are found as the game finds them, in any letter case.
    fs::rename(m_data / "caution.dds", m_data / "CAUTION.DDS");
    // The folder is renamed as well as the file, showing that letter case is ignored in every part
    // of a path, not only the last.
    fs::rename(m_data / "EFFECT", m_data / "effect");
    const data_list::Problems p = Check();
    EXPECT_TRUE(p.empty()) << data_list::English(p.first[0]);
}

// Each case is measured in a child that has given up root's right to read what it may not,
// as a player's account would.
TEST_F(DataFolder, EachDamageIsNamedWithItsFile) {
    // Each case pairs a way to damage a fresh folder with the single line Check must report for
    // it.
    struct Case {
        const char* what;
        void (*damage)(const fs::path& data);
        const char* said;  // nullptr: the folder is whole
    };
    // A damage step gets the data folder's path and works on the files MakeFolder has just
    // written.
    const Case cases[] = {
        {"no list", [](const fs::path& d) { fs::remove(d / "FILELIST.TXT"); },
         "FILELIST.TXT, the list of its files, is missing"},
        {"a removed texture", [](const fs::path& d) { fs::remove(d / "caution.dds"); }, "caution.dds is missing"},
        {"a cut model",
         [](const fs::path& d) { fs::resize_file(d / "372511.BSO", 100); },
         "372511.BSO has the wrong size (100 bytes where the list has 5000 bytes)"},
        {"a zero-filled model",
         [](const fs::path& d) { WriteBytes(d / "372511.BSO", std::string(5000, '\0')); },
         "372511.BSO has the wrong contents"},
        {"a zero-filled texture larger than the blocks read",
         [](const fs::path& d) { WriteBytes(d / "caution.dds", std::string(100000, '\0')); },
         "caution.dds has the wrong contents"},
        {"another texture's bytes of the same size",
         [](const fs::path& d) { WriteBytes(d / "caution.dds", Pattern(100000, 9)); },
         "caution.dds has the wrong contents"},
        {"a folder in a file's place",
         [](const fs::path& d) {
             // Putting a folder where the file was keeps the name present, so the problem is
             // reported as unreadable rather than missing.
             fs::remove(d / "EFFECT" / "PCQD00.sha");
             fs::create_directory(d / "EFFECT" / "PCQD00.sha");
         },
         "EFFECT/PCQD00.sha cannot be read (a folder, not a file)"},
        {"a list cut short at the end of a line",
         [](const fs::path& d) {
             std::string text = ReadText(d / "FILELIST.TXT");
             text.erase(text.rfind("end\t"));
             WriteBytes(d / "FILELIST.TXT", text);
         },
         "FILELIST.TXT, the list of its files, is damaged (line 5: cut short (no last line))"},
        {"a folder in the list's place",
         [](const fs::path& d) {
             // A folder named like the list takes its place, so the list is present but cannot be
             // read as a file.
             fs::remove(d / "FILELIST.TXT");
             fs::create_directory(d / "FILELIST.TXT");
         },
         "FILELIST.TXT, the list of its files, cannot be read (a folder, not a file)"},
        // Files the system will not open are told as such, with its reason, never measured.
        {"a texture behind a loop of links",
         [](const fs::path& d) {
             fs::remove(d / "caution.dds");
             // The link is relative to its own folder, so caution.dds points at itself. Opening it
             // loops until the system refuses with its too-many-links reason.
             fs::create_symlink("caution.dds", d / "caution.dds");
         },
         "caution.dds cannot be opened (Too many levels of symbolic links)"},
        {"a texture the player may not read (data made by another account, with umask 077)",
         [](const fs::path& d) { fs::permissions(d / "caution.dds", fs::perms::none); },
         "caution.dds cannot be opened (Permission denied)"},
        {"a list the player may not read",
         [](const fs::path& d) { fs::permissions(d / "FILELIST.TXT", fs::perms::none); },
         "FILELIST.TXT, the list of its files, cannot be opened (Permission denied)"},
        {"an empty listed file the player may not read",
         [](const fs::path& d) {
             // The empty file is listed before its rights are taken away, so the list names it
             // with size 0. The expected message shows it is still opened rather than passed on
             // its size alone.
             WriteBytes(d / "EMPTY.DAT", "");
             std::string why;
             EXPECT_TRUE(data_list::WriteFor(d.string(), &why)) << why;
             fs::permissions(d / "EMPTY.DAT", fs::perms::none);
         },
         "EMPTY.DAT cannot be opened (Permission denied)"},
        // A hostile list: the message quotes the start of a field, never the whole of it.
        {"a last line of megabytes of digits",
         [](const fs::path& d) {
             std::string text = ReadText(d / "FILELIST.TXT");
             text.erase(text.rfind("end\t"));
             // The three entries stay, but the count becomes three million nines. The message
             // quotes its first 32 characters and gives the full length.
             WriteBytes(d / "FILELIST.TXT", text + "end\t" + std::string(3000000, '9') + "\n");
         },
         "FILELIST.TXT, the list of its files, is damaged (line 5: the last line counts "
         "\"99999999999999999999999999999999...\" (3000000 characters) files where the list has 3)"},
        {"a size of megabytes of digits",
         [](const fs::path& d) {
             WriteBytes(d / "FILELIST.TXT", "TORVANE DATA FILES 1\ncaution.dds\t" + std::string(3000000, '7') +
                                                "\t00000000\nend\t1\n");
         },
         "FILELIST.TXT, the list of its files, is damaged (line 2: \"77777777777777777777777777777777...\" "
         "(3000000 characters) is not a size)"},
        {"a long name that leads out of the folder",
         [](const fs::path& d) {
             // The name is "../" plus 240 letters, 243 characters in all. It fails the rule of
             // staying inside the folder, and only its first 32 characters are quoted.
             WriteBytes(d / "FILELIST.TXT",
                        "TORVANE DATA FILES 1\n../" + std::string(240, 'a') + "\t1\t00000000\nend\t1\n");
         },
         "FILELIST.TXT, the list of its files, is damaged (line 2: \"../aaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\" "
         "(243 characters) is not a path inside the data folder)"},
        // A list whose line ends a Windows tool changed is the same list.
        {"a list with Windows line ends",
         [](const fs::path& d) { WriteBytes(d / "FILELIST.TXT", WindowsLineEnds(ReadText(d / "FILELIST.TXT"))); },
         nullptr},
        {"a list with Windows line ends, and a texture gone",
         [](const fs::path& d) {
             // A list with changed line ends must still be measured, so the removed texture is the
             // only problem reported.
             WriteBytes(d / "FILELIST.TXT", WindowsLineEnds(ReadText(d / "FILELIST.TXT")));
             fs::remove(d / "caution.dds");
         },
         "caution.dds is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // The whole data folder is removed before each case, so a link, a folder or lost rights
        // left by the case before cannot carry into the next.
        fs::remove_all(m_data, ec);
        MakeFolder();
        c.damage(m_data);
        // The check runs in a child process so the dropped rights never reach this process. If
        // they cannot be dropped, the child returns "rights kept" and the comparison fails,
        // instead of the check quietly passing with full rights.
        const test_support::ChildResult r = test_support::RunInChild([] {
            if (!test_support::DropPermissionOverride()) return std::string("rights kept");
            const data_list::Problems p = data_list::Check("Media\\DATA\\", 5);
            // The child reports the full count first, then one line for each described problem, so
            // the parent can check both together.
            std::string told = std::to_string(p.count) + " problems";
            for (const data_list::Problem& one : p.first) told += "\n" + data_list::English(one);
            return told;
        });
        // A damaged case must give exactly one problem, so "1 problems" comes before its line. A
        // whole folder gives "0 problems".
        EXPECT_EQ(r.message, c.said == nullptr ? std::string("0 problems") : "1 problems\n" + std::string(c.said));
        // However long the list's lines, a problem is told in a line.
        EXPECT_LT(r.message.size(), 250u);
    }
}

TEST_F(DataFolder, AnEmptyFolderHasNoListAndManyProblemsAreCountedBeyondThoseDescribed) {
    // The folder exists but is empty, so the list is the only thing missing.
    fs::create_directories(m_data);
    data_list::Problems p = Check();
    // A missing list counts as a single problem; no file is reported missing besides it.
    ASSERT_EQ(p.count, 1u);
    EXPECT_EQ(data_list::English(p.first[0]), "FILELIST.TXT, the list of its files, is missing");

    // Eight files are listed and then all removed, giving eight problems from one list.
    for (int i = 0; i < 8; ++i) WriteBytes(m_data / ("T" + std::to_string(i) + ".dds"), Pattern(64, i));
    std::string why;
    ASSERT_TRUE(data_list::WriteFor(m_data.string(), &why)) << why;
    for (int i = 0; i < 8; ++i) fs::remove(m_data / ("T" + std::to_string(i) + ".dds"));
    // With a cap of 3, count still reaches 8 while first describes only T0 to T2, in the list's
    // order.
    p = data_list::Check("Media\\DATA\\", 3);
    EXPECT_EQ(p.count, 8u);
    std::vector<std::string> told;
    for (const data_list::Problem& one : p.first) told.push_back(data_list::English(one));
    EXPECT_EQ(told, (std::vector<std::string>{"T0.dds is missing", "T1.dds is missing", "T2.dds is missing"}));
}

TEST(DataList, WhatIsWrittenReadsBackAndEveryDamagedListIsRefusedWithItsLine) {
    // The second entry's zero size and zero digest show that Format pads a digest to eight hex
    // digits.
    const std::vector<data_list::Entry> entries = {{"000001.BSO", 168, 0xc1cac997u}, {"EFFECT/PCQD00.sha", 0, 0}};
    const std::string text = data_list::Format(entries);
    // The format is a header line, then one line per file with a tab between name, decimal size
    // and lowercase hex digest, then "end" with the number of files.
    EXPECT_EQ(text, "TORVANE DATA FILES 1\n000001.BSO\t168\tc1cac997\nEFFECT/PCQD00.sha\t0\t00000000\nend\t2\n");
    std::vector<data_list::Entry> back;
    std::string why;
    ASSERT_TRUE(data_list::Parse(text, &back, &why)) << why;
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].path, entries[i].path);
        EXPECT_EQ(back[i].size, entries[i].size);
        EXPECT_EQ(back[i].digest, entries[i].digest);
    }

    // The same list with Windows line ends, whole or on some lines, reads the same.
    for (const std::string& crlf : {WindowsLineEnds(text), std::string("TORVANE DATA FILES 1\r\n000001.BSO\t168\tc1cac997\n"
                                                                       "EFFECT/PCQD00.sha\t0\t00000000\r\nend\t2\n")}) {
        std::vector<data_list::Entry> again;
        ASSERT_TRUE(data_list::Parse(crlf, &again, &why)) << why;
        ASSERT_EQ(again.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(again[i].path, entries[i].path);
            EXPECT_EQ(again[i].size, entries[i].size);
            EXPECT_EQ(again[i].digest, entries[i].digest);
        }
    }

    const std::string head = "TORVANE DATA FILES 1\n";
    // Each case pairs a damaged text with the exact reason Parse must give, its line number
    // included where the reason has one.
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"", "empty"},
        {"TORVANE DATA FILES 2\nA\t1\t00000000\nend\t1\n", "line 1: not \"TORVANE DATA FILES 1\""},
        {head + "A\t1\t00000000\n", "line 3: cut short (no last line)"},
        {head + "A\t1\t00000000\nend\t1", "line 3: cut short (no end of line)"},
        {head + "A\t1\t00000000\nend\t2\n", "line 3: the last line counts 2 files where the list has 1"},
        {head + "end\t0\n", "it names no file"},
        {head + "A\t1\t00000000\nend\t1\nB\t1\t00000000\n", "line 4: more after the last line"},
        {head + "A 1 00000000\nend\t1\n", "line 2: not a file name, a size and a digest"},
        {head + "A\t-1\t00000000\nend\t1\n", "line 2: \"-1\" is not a size"},
        {head + "A\t99999999999999999999\t00000000\nend\t1\n", "line 2: \"99999999999999999999\" is not a size"},
        {head + "A\t1\t0000000g\nend\t1\n", "line 2: \"0000000g\" is not a digest"},
        {head + "A\t1\t000000000\nend\t1\n", "line 2: \"000000000\" is not a digest"},
        // A list cannot send the game to look outside its data folder.
        {head + "../../SAVE/PlayerSave.SAV\t1\t00000000\nend\t1\n",
         "line 2: \"../../SAVE/PlayerSave.SAV\" is not a path inside the data folder"},
        {head + "/etc/passwd\t1\t00000000\nend\t1\n", "line 2: \"/etc/passwd\" is not a path inside the data folder"},
        {head + "EFFECT//A\t1\t00000000\nend\t1\n", "line 2: \"EFFECT//A\" is not a path inside the data folder"},
        {head + "..\\SAVE\t1\t00000000\nend\t1\n", "line 2: a file name with a control character or a backslash"},
        {head + "\t1\t00000000\nend\t1\n", "line 2: no file name"},
        // A carriage return anywhere but before the end of a line is part of the line.
        {head + "A\r\t1\t00000000\nend\t1\n", "line 2: a file name with a control character or a backslash"},
        {head + "A\t1\t00000000\r\r\nend\t1\n", "line 2: \"00000000?\" is not a digest"},
        // A quoted field shows its printable start; what is cut is counted.
        {head + "A\t1\t" + std::string(40, 'f') + "\nend\t1\n",
         "line 2: \"ffffffffffffffffffffffffffffffff...\" (40 characters) is not a digest"},
        {head + "A\t1\t\x1b[2J\xe3\x81\x82\nend\t1\n", "line 2: \"?[2J???\" is not a digest"},
    };
    for (const Case& c : cases) {
        // out starts with one leftover entry, which shows that Parse empties its output when it
        // refuses a list.
        std::vector<data_list::Entry> out = {{"left over", 1, 1}};
        // why is cleared before each case, so the reason compared is the one this case wrote.
        why.clear();
        EXPECT_FALSE(data_list::Parse(c.text, &out, &why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
        EXPECT_TRUE(out.empty()) << c.text;
    }
}

TEST(FileDigest, FindsAChangeAnywhereInASmallFileAndInEveryBlockOfALargeOne) {
    char tmpl[] = "/tmp/torvane-digest-XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    auto digest = [&](const std::string& bytes) {
        // The file is emptied before each write, so no tail of a longer earlier contents remains
        // to be read.
        EXPECT_EQ(::ftruncate(fd, 0), 0);
        EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        uint32_t d = 0;
        EXPECT_TRUE(plat::SampledDigest(fd, bytes.size(), &d));
        return d;
    };
    // whole is the bytes that all the digest's blocks span together. The cases of this size change
    // its first, middle and last byte.
    const size_t whole = plat::kDigestBlocks * plat::kDigestBlockSize;
    struct Case {
        size_t size;
        size_t changed;  // the byte changed
    };
    // (size - kDigestBlockSize) / (kDigestBlocks - 1) is the step between block starts if the
    // first block starts at byte 0 and the last ends at the last byte. Adding 100 then points
    // inside the second block.
    const Case cases[] = {
        {1, 0}, {whole, 0}, {whole, whole / 2}, {whole, whole - 1},
        // A larger file: its first byte, its last byte, and a byte of a block between.
        {1000000, 0}, {1000000, 999999}, {1000000, (1000000 - plat::kDigestBlockSize) / (plat::kDigestBlocks - 1) + 100},
    };
    for (const Case& c : cases) {
        std::string bytes = Pattern(c.size, 5);
        const uint32_t before = digest(bytes);
        // Digesting the same bytes twice must agree; otherwise a change found below would prove
        // nothing.
        EXPECT_EQ(digest(bytes), before) << c.size << ": the same bytes, the same digest";
        // XOR with 0x40 flips a single bit, so the byte always changes, whatever its value.
        bytes[c.changed] = static_cast<char>(bytes[c.changed] ^ 0x40);
        EXPECT_NE(digest(bytes), before) << c.size << " bytes, byte " << c.changed;
    }
    // A file cut short between its size being taken and its blocks being read is unreadable.
    const std::string bytes = Pattern(1000000, 6);
    // The first digest only writes the full 1000000 bytes. The file is then cut to 500000 while
    // the size passed to SampledDigest stays 1000000.
    digest(bytes);
    ASSERT_EQ(::ftruncate(fd, 500000), 0);
    uint32_t d = 0;
    std::string why;
    // This overload also reports why it failed, so the test can check that the reason is the short
    // read.
    EXPECT_FALSE(plat::SampledDigest(fd, bytes.size(), &d, &why));
    EXPECT_EQ(why, "shorter than its size");
    ::close(fd);
    ::unlink(tmpl);
}
