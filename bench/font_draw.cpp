// What the frame-rate read-out costs the CPU each frame: the font's two draws (shadow and text)
// between Begin and End, on the null device, with the glyphs already cached. Prints
// microseconds per read-out, the median of 9 runs of 2000.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx/font.h"
#include "platform/gfx/device.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/debug_output.h"

// Any failure before the timing loop ends the run with status 1, so no figure is printed.
int main() {
    plat::SetDebugEcho(false);
    gfx::PresentParameters pp;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.Windowed = 1;
    gfx::HRESULT hr = gfx::ERR_FAIL;
    gfx::Device* dev = gfx::Device::CreateForWindow(nullptr, pp, &hr);
    // A null device pointer ends the run here, before a font is made.
    if (dev == nullptr) return 1;
    dx::HFONT h = dx::CreateGdiFont(32, 0, 0, 0, dx::FW_BOLD, 0, 0, 0, dx::DEFAULT_CHARSET, 0, 0, dx::ANTIALIASED_QUALITY,
                                    dx::VARIABLE_PITCH, "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    dx::Font* font = nullptr;
    if (gfx::Failed(dx::CreateFont(dev, h, &font))) {
        std::printf("no font\n");
        return 1;
    }
    // The GDI font handle is deleted once the font is made; only the font object is used after
    // this.
    dx::DeleteGdiFont(h);
    gfx::Rect rect{0, 0, 0, 0};
    // DT_CALCRECT measures the string into rect without drawing it; rect starts at 0,0, so its
    // right and bottom become the text's width and height, and both timed draws use that box.
    font->DrawText("\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80", -1, &rect, dx::DT_CALCRECT, 0xFFFFFFFFu);
    char text[64];
    std::vector<double> runs;
    for (int run = 0; run < 9; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 2000; ++i) {
            // i % 7 gives divisors 10 to 16, so the text changes every draw, from "100.000000 fps"
            // down to "62.500000 fps".
            std::snprintf(text, sizeof(text), "%f fps", 1000.0f / static_cast<float>(10 + (i % 7)));
            // The shadow box is moved one pixel right and down; it is drawn first, in half-alpha
            // black, so the white text lands on top.
            gfx::Rect shadow{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
            dev->BeginScene();
            font->Begin();
            font->DrawText(text, -1, &shadow, 0, 0x80000000u);
            font->DrawText(text, -1, &rect, 0, 0xFFFFFFFFu);
            font->End();
            dev->EndScene();
            dev->Present();
        }
        const auto t1 = std::chrono::steady_clock::now();
        runs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / 2000.0);
    }
    std::sort(runs.begin(), runs.end());
    // After sorting the nine per-run averages, runs[4] is the fifth of nine, the median.
    std::printf("font frame-rate read-out: %.2f us per frame (null device, median of 9 x 2000, glyphs cached)\n", runs[4]);
    font->Release();
    dev->Release();
    return 0;
}
