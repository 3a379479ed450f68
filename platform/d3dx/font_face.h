// A face for the font: found through fontconfig, sized and rendered by FreeType, with the
// metrics the Windows font mapper would give it. Used by font.cpp only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dx {

struct FaceRequest {
    std::string family;        // UTF-8; empty: any Japanese gothic face
    int32_t height = 0;        // > 0 cell height, < 0 character height, 0 the default
    int32_t weight = 0;        // 0 normal, 100..900
    bool antialiased = true;
};

struct GlyphImage {
    int32_t advance = 0;       // pixels
    int32_t left = 0, top = 0; // bitmap origin from the pen on the baseline (top is upward)
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> coverage;   // width x height, 0..255
};

class FontFace {
public:
    // Null when no face could be found or opened; why says so.
    static std::unique_ptr<FontFace> Open(const FaceRequest& request, std::string* why);
    // The folders fontconfig finds faces in (the configured ones and those below them): a face
    // installed later lands in one of them.
    static std::vector<std::string> Folders();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Pixels above and below the baseline; their sum is the line height.
    int32_t Ascent() const { return m_ascent; }
    int32_t Descent() const { return m_descent; }
    const std::string& File() const { return m_file; }
    const std::string& Family() const { return m_family; }
    bool HasGlyph(char32_t c) const;
    // Control characters render as nothing and do not advance.
    GlyphImage Render(char32_t c) const;

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    int32_t m_ascent = 0, m_descent = 0;
    bool m_antialiased = true;
    bool m_emboldened = false;
    std::string m_file, m_family;
};

}  // namespace dx
