// The font's glyph cache: one texture that glyph coverage bitmaps are packed into, row by row
// (shelves). When a glyph no longer fits, the texture grows taller, keeping every glyph where it
// was; at its largest it is emptied and packing starts again (every earlier place is void: the
// generation says so). The pixels live here in memory; the device texture is a copy brought up
// to date before a draw (white, with the coverage in alpha, so a vertex colour tints it).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"

namespace dx {

class GlyphAtlas {
public:
    struct Limits {
        uint32_t width = 512;
        uint32_t firstHeight = 128;
        uint32_t maxHeight = 1024;
    };
    struct Slot {
        uint32_t x = 0, y = 0;
        uint32_t generation = 0;
    };

    explicit GlyphAtlas(Limits limits);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // True when a w x h bitmap can be placed without emptying the atlas (growing is allowed).
    bool Fits(uint32_t w, uint32_t h) const;
    // Places a w x h coverage bitmap (rows of `pitch` bytes), growing or emptying the atlas as
    // needed. False only for a bitmap larger than the largest atlas.
    bool Place(uint32_t w, uint32_t h, const uint8_t* coverage, uint32_t pitch, Slot* slot);
    // Whether a slot handed out earlier still holds its glyph.
    bool Valid(const Slot& slot) const { return slot.generation == m_generation; }
    void Evict();

    uint32_t Width() const { return m_limits.width; }
    uint32_t Height() const { return m_height; }
    uint32_t Generation() const { return m_generation; }
    uint32_t Grows() const { return m_grows; }
    uint32_t Evictions() const { return m_evictions; }
    // Coverage, Width() bytes a row.
    const std::vector<uint8_t>& Coverage() const { return m_coverage; }

    // The device texture, created or brought up to date with the pixels here (null on failure).
    // The atlas holds the reference.
    gfx::Texture* Texture(gfx::Device* device);
    // Drops the device texture (the pixels stay; the next Texture call makes a new one).
    void ReleaseTexture();

private:
    // One spare texel around every glyph keeps filtered neighbours out.
    static constexpr uint32_t kPad = 1;
    bool FindPlace(uint32_t w, uint32_t h, uint32_t height, uint32_t* x, uint32_t* y, bool* newShelf) const;
    void MarkDirty(uint32_t top, uint32_t bottom);

    struct Shelf {
        uint32_t y = 0, height = 0, used = 0;
    };
    Limits m_limits;
    uint32_t m_height;
    std::vector<uint8_t> m_coverage;
    std::vector<Shelf> m_shelves;
    uint32_t m_generation = 1;
    uint32_t m_grows = 0, m_evictions = 0;
    gfx::Texture* m_pTexture = nullptr;
    uint32_t m_dirtyTop = 0, m_dirtyBottom = 0;   // rows to copy to the texture
};

}  // namespace dx
