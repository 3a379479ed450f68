// A throw-away program folder with an empty save folder, for tests that write save files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/files.h"

// Each test gets a new temporary folder with Media/SAVE already made, and the platform's program
// folder points at it. TearDown puts the program folder back and deletes the whole tree.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the template has to be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/torvane-state-XXXXXX";
        char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        // The trailing slash matters because SaveDir and the paths the tests build are made by
        // plain concatenation.
        m_dir = std::string(made) + "/";
        std::filesystem::create_directories(m_dir + "Media/SAVE");
        plat::SetProgramDir(m_dir);
        // TearDown sets the same value again, so a test that changes it never passes its setting
        // on to the next test.
        plat::SetWriteFailureAfter(-1);
    }
    void TearDown() override {
        plat::SetWriteFailureAfter(-1);
        plat::SetProgramDir("");
        std::error_code ec;
        // This is the error_code overload, so a failed removal is ignored instead of throwing from
        // TearDown.
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string SaveDir() const { return m_dir + "Media/SAVE/"; }

    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A missing
        // file gives an empty vector.
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The files of the save folder (names only, sorted).
    std::vector<std::string> SaveFiles() const {
        std::vector<std::string> names;
        // directory_iterator gives no fixed order, so the names are sorted to make comparisons
        // stable.
        for (const auto& e : std::filesystem::directory_iterator(SaveDir())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_dir;
};

// Reads the four bytes at off as a little-endian value, and the caller must ensure off+4 <= size.
// For example, bytes 01 00 00 80 give 0x80000001, which is -2147483647.
inline int32_t LeI32At(const std::vector<uint8_t>& b, size_t off) {
    return static_cast<int32_t>(static_cast<uint32_t>(b[off]) | (static_cast<uint32_t>(b[off + 1]) << 8) |
                                (static_cast<uint32_t>(b[off + 2]) << 16) | (static_cast<uint32_t>(b[off + 3]) << 24));
}
inline void PutLeI32At(std::vector<uint8_t>& b, size_t off, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[off + static_cast<size_t>(i)] = static_cast<uint8_t>(u >> (8 * i));
}
// The bit pattern is copied with memcpy, so the float comes out exactly as stored.
inline float LeF32At(const std::vector<uint8_t>& b, size_t off) {
    uint32_t u = static_cast<uint32_t>(LeI32At(b, off));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
