// A null device inside a graphics manager, for tests that read what the world would draw.
#pragma once
#include <gtest/gtest.h>

#include "platform/gfx/null_backend.h"
#include "tests/worlddraw/world_scene.h"

// Fixture that gives each test a recording null device with the world's managers installed. SetUp
// makes a 640 x 480 windowed device with an automatic depth buffer and starts its recorder, so
// that Rec() can later read every draw and its state. It then calls SetLessonFlight(1, 0).
class NullWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::PresentParameters pp;
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        pp.Windowed = 1;
        pp.EnableAutoDepthStencil = 1;
        gfx::HRESULT hr = gfx::OK;
        m_dev = gfx::Device::CreateForWindow(nullptr, pp, &hr);
        // A failed ASSERT leaves SetUp early with m_dev still null, which is why TearDown tests it
        // before removing the managers.
        ASSERT_NE(m_dev, nullptr);
        m_dev->GetRecorder()->StartRecording();
        worldscene::InstallManagers(m_dev);
        worldscene::SetLessonFlight(1, 0);
    }
    void TearDown() override {
        // ResetGameEnv runs even when SetUp failed, so the globals a test changed do not reach the
        // next test.
        if (m_dev != nullptr) worldscene::RemoveManagers();
        worldscene::ResetGameEnv();
    }
    gfx::NullRecorder& Rec() { return *m_dev->GetRecorder(); }

    fixture::TempProgramDir m_dir;
    gfx::Device* m_dev = nullptr;
};
