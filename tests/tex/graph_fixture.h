// A graphics manager on the null device with a texture manager reading from a temporary
// program folder, for the texture and sprite tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/graph/graph_man.h"
#include "engine/tex/tex_man.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/files.h"
#include "tests/tex/image_fixtures.h"

// Each test gets its own folder under the system temp directory, named from the process id and the
// test name, so tests in other processes or earlier tests cannot share files. SetUp installs the
// global graphics manager that the texture code reads, and TearDown deletes it.
class GraphFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("torvane_gfx_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "Media" / "DATA");
        // The trailing slash lets callers append a relative path directly, as ProgramDir() +
        // "Media\\DATA\\" does in the texture manager tests.
        plat::SetProgramDir(m_dir.string() + "/");
        gfx::PresentParameters pp;
        pp.BackBufferWidth = 1280;
        pp.BackBufferHeight = 960;
        gfx::HRESULT hr = 0;
        m_pDevice = gfx::Device::CreateForWindow(nullptr, pp, &hr);
        // ASSERT in SetUp ends the set-up early, so the global manager is never made when the null
        // device cannot be created.
        ASSERT_NE(m_pDevice, nullptr);
        // Recording starts before any texture is made, so Rec() and the device state cover every
        // call the test drives.
        m_pDevice->GetRecorder()->StartRecording();
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_rcClient.right = 1280;
        g_pGraphMan->m_rcClient.bottom = 960;
        g_pGraphMan->m_pd3dDevice = m_pDevice;
        g_pGraphMan->m_pTexMan = new CTexMan;
        // A capacity of 384 and the relative data folder match what the running frame sets, so
        // fixture tests see the same table size and paths.
        g_pGraphMan->m_pTexMan->Create(384);
        g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
    }
    void TearDown() override {
        // The graphics manager owns the texture manager and the device.
        if (g_pGraphMan != nullptr) {
            // The pointer is put back to the fixture's device before the delete, so the manager
            // that owns it ends with the device made in SetUp even if a test replaced it.
            g_pGraphMan->m_pd3dDevice = m_pDevice;
            delete g_pGraphMan;
            g_pGraphMan = nullptr;
        }
        // The program folder is cleared before the temp tree is removed, so a later test cannot
        // resolve paths into a deleted folder.
        plat::SetProgramDir("");
        std::filesystem::remove_all(m_dir);
    }
    CTexMan* TexMan() { return g_pGraphMan->m_pTexMan; }
    gfx::NullRecorder* Rec() { return m_pDevice->GetRecorder(); }
    void SetClient(int w, int h) {
        g_pGraphMan->m_rcClient.right = w;
        g_pGraphMan->m_rcClient.bottom = h;
    }
    void WriteData(const std::string& name, const fixtures::Bytes& b) {
        std::ofstream f(m_dir / "Media" / "DATA" / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // Texel (x, y) of a device texture level as 0xAARRGGBB (A8R8G8B8 stores B, G, R, A).
    static uint32_t DeviceTexel(gfx::Texture* t, int x, int y, uint32_t level = 0) {
        const std::vector<uint8_t>& d = t->LevelData(level);
        // Rows are read as packed Width(level) × 4 bytes with no pitch padding. For example, texel
        // (1, 0) on a 2-wide level starts at byte 4.
        const size_t at = (static_cast<size_t>(y) * t->Width(level) + static_cast<size_t>(x)) * 4;
        // The four stored bytes B, G, R, A are joined little-endian, so the stored bytes 33 22 11
        // ff come back as 0xff112233.
        return static_cast<uint32_t>(d[at]) | (static_cast<uint32_t>(d[at + 1]) << 8) |
               (static_cast<uint32_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
    }

    std::filesystem::path m_dir;
    gfx::Device* m_pDevice = nullptr;
};
