// A fixture for the pixel tests of the game's screens: the graphics manager on an off-screen
// OpenGL device at 640 x 480 (or another client size a test asks for) with the textures of the generated world, one scene stepped with
// the commands a test gives, and its frame drawn over black and read back.
//
// A test's SetUp calls OpenGame and returns at once when it gave a reason to skip: OpenGame has
// then left the test (GL_SKIP: skipped, or failed under CI), so its body does not run. A
// TearDown of a test's own undoes its own settings, then calls GLGameFixture::TearDown.
#pragma once
#include <algorithm>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/graph/graph_man.h"
#include "engine/obj/command_list.h"
#include "engine/tex/tex_man.h"
#include "menus/scene.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "tests/support/gl_test_device.h"

class GLGameFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kW = 640, kH = 480;

    // Where the game's program folder is for the test.
    enum class Folder {
        Build,       // the build's own: the generated data, and nothing is written
        OwnSaves,    // a folder of the test's own with an empty save folder and the generated data
    };

    // Opens the device and makes the graphics manager on it, its client w x h as the window of a
    // /WIDTH switch would make it; without a device, m_skip says why and the test is left
    // (GL_SKIP).
    void OpenGame(const char* title, Folder folder = Folder::Build, uint32_t w = kW, uint32_t h = kH) {
        m_skip = m_gl.Open(title, w, h);
        if (!m_skip.empty()) GL_SKIP(m_skip);
        namespace fs = std::filesystem;
        const fs::path bin = fs::path(TORVANE_BIN).parent_path();
        if (folder == Folder::OwnSaves) {
            std::string tmpl = (fs::temp_directory_path() / "torvane-pixels-XXXXXX").string();
            ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
            m_dir = tmpl;
            fs::create_directories(m_dir / "Media" / "SAVE");
            fs::create_symlink(bin / "Media" / "DATA", m_dir / "Media" / "DATA");
            plat::SetProgramDir(m_dir.string() + "/");
        } else {
            plat::SetProgramDir(bin.string() + "/");
        }
        g_pGraphMan = new CGraphMan;
        g_pGraphMan->m_rcClient.right = static_cast<int>(w);
        g_pGraphMan->m_rcClient.bottom = static_cast<int>(h);
        g_pGraphMan->m_pd3dDevice = m_gl.TakeDevice();
        g_pGraphMan->m_pTexMan = new CTexMan;
        g_pGraphMan->m_pTexMan->Create(64);
        g_pGraphMan->m_pTexMan->m_szDir = "Media\\DATA\\";
        g_GameEnv.SetDefaults();
    }

    void TearDown() override {
        m_scene.reset();
        delete g_pGraphMan;
        g_pGraphMan = nullptr;
        plat::SetProgramDir("");
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }

    // Makes scene the one the test steps and draws; returns it.
    template <class Scene>
    Scene* Show(Scene* scene) {
        m_scene.reset(scene);
        return scene;
    }

    // One step of the scene with the commands of that step (the scene owns its list).
    void Step(std::initializer_list<int> codes = {}) {
        if (m_scene->m_pCommandList == nullptr) {
            m_scene->m_pCommandList = new CCommandList;
            m_scene->m_pCommandList->SetSize(8);
        }
        m_scene->m_pCommandList->Clear();
        for (int c : codes) m_scene->m_pCommandList->Add(c, 0);
        m_scene->UpdateProc();
    }

    // Clears to black, lets render draw the frame and reads it back into m_px.
    template <class F>
    void DrawWith(F&& render) {
        gfx::Device* dev = g_pGraphMan->m_pd3dDevice;
        dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        dev->BeginScene();
        render();
        dev->EndScene();
        ASSERT_TRUE(dev->ReadPixels(&m_px, &m_w, &m_h));
    }
    // The scene's frame.
    void Draw() {
        DrawWith([&] { m_scene->Render(); });
    }

    uint32_t At(uint32_t x, uint32_t y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }
    // Mean brightness (0..255) of a box.
    double Brightness(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        double sum = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const uint32_t c = At(x, y);
                sum += (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3.0;
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }

    // How clearly text in a box stands off its background: the spread (0..255) between the
    // light and the dark end of the box's brightness (the 95th and the 5th hundredth of its
    // pixels' luma). Dark text on a dark ground, or light on light, gives a small spread.
    int TextContrast(uint32_t x, uint32_t y, uint32_t w, uint32_t h) const {
        std::vector<int> luma;
        for (uint32_t j = y; j < y + h; ++j)
            for (uint32_t i = x; i < x + w; ++i) {
                const uint32_t c = At(i, j);
                luma.push_back(static_cast<int>((299 * ((c >> 16) & 255) + 587 * ((c >> 8) & 255) + 114 * (c & 255)) / 1000));
            }
        std::sort(luma.begin(), luma.end());
        return luma[luma.size() * 95 / 100] - luma[luma.size() * 5 / 100];
    }

    GLTestDevice m_gl;
    std::string m_skip;
    std::filesystem::path m_dir;  // the test's own program folder, or empty
    std::unique_ptr<CObjScene> m_scene;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};
