// Milliseconds per frame of the world (sky, backdrop, sea, the fifteen lesson tiles with their
// lights, clouds, weather) at 640 x 480 on the OpenGL device, by day and by night, from the fixed
// camera over airfield 0. Each frame is read back so that the time includes the GPU's work.
//
// Usage: bench_world_frame [frames]   (default 200)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sys/debug_output.h"
#include "tests/support/gl_test_device.h"
#include "tests/worlddraw/world_scene.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    plat::SetDebugEcho(false);   // the loaders' log lines would swamp the figures
    constexpr uint32_t kW = 640, kH = 480;
    fixture::TempProgramDir dir;
    worldscene::CopyEffects(dir, TORVANE_BIN);
    worldscene::WriteTextures(dir);
    worldscene::WriteTiles(dir, WORLD_LESSON_FIRST_ROW);
    GLTestDevice gl;
    const std::string why = gl.Open("world frame benchmark", kW, kH);
    if (!why.empty()) {
        std::printf("world_frame: no OpenGL device: %s\n", why.c_str());
        return 0;
    }
    gfx::Device* dev = gl.TakeDevice();
    worldscene::InstallManagers(dev);
    std::vector<uint32_t> pixels;
    uint32_t w = 0, h = 0;
    for (int tod : {1, 3}) {
        worldscene::SetLessonFlight(tod, 0);
        auto scene = std::make_unique<worldscene::Scene>();
        if (!scene->Create()) {
            std::printf("world_frame: the scene could not be made\n");
            break;
        }
        dx::Vector3 eye;
        worldscene::AirfieldCamera(dev, kW, kH, &eye);
        for (int i = 0; i < 10; ++i) {   // warm up: programs compiled, textures uploaded
            scene->Step(eye);
            scene->Draw(dev);
            dev->ReadPixels(&pixels, &w, &h);
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            scene->Step(eye);
            scene->Draw(dev);
            dev->ReadPixels(&pixels, &w, &h);
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("world_frame %s: %.3f ms per frame (%d frames at %ux%u)\n", tod == 3 ? "night" : "day",
                    ms / frames, frames, kW, kH);
        scene.reset();
    }
    worldscene::RemoveManagers();
    return 0;
}
