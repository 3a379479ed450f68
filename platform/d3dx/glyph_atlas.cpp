/*
 * Packs glyph coverage into one fixed-width alpha plane, shelf by shelf, and mirrors it into a
 * device texture. Place takes a spot from FindPlace. When a new shelf runs past the bottom, it
 * doubles the plane's height. When even the largest height has no room, it empties the plane and
 * starts a new generation. MarkDirty collects the rows written, and Texture uploads just those.
 */
#include "platform/d3dx/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace dx {

// Limits are clamped so the plane is never empty and never starts taller than it may grow; the
// first upload then covers every row.
GlyphAtlas::GlyphAtlas(Limits limits) : m_limits(limits) {
    m_limits.width = std::max<uint32_t>(m_limits.width, 1);
    m_limits.firstHeight = std::max<uint32_t>(m_limits.firstHeight, 1);
    m_limits.maxHeight = std::max(m_limits.maxHeight, m_limits.firstHeight);
    m_height = m_limits.firstHeight;
    m_coverage.assign(static_cast<size_t>(m_limits.width) * m_height, 0);
    MarkDirty(0, m_height);
}

GlyphAtlas::~GlyphAtlas() { ReleaseTexture(); }

// height is the lowest row a new shelf may reach; both callers pass maxHeight, so a spot below the
// current height means Place must grow the plane.
bool GlyphAtlas::FindPlace(uint32_t w, uint32_t h, uint32_t height, uint32_t* x, uint32_t* y, bool* newShelf) const {
    const uint32_t pw = w + kPad, ph = h + kPad;
    if (pw > m_limits.width) return false;
    // The first shelf tall enough with room left; shelves taller than twice the glyph would waste
    // too much, so a small glyph opens its own shelf instead.
    for (const Shelf& s : m_shelves) {
        // Example: a shelf 20 rows tall takes a glyph of padded height 11 (22 > 20) but not one of
        // 9 (18 > 20 fails).
        if (ph <= s.height && ph * 2 > s.height && s.used + pw <= m_limits.width) {
            *x = s.used;
            *y = s.y;
            *newShelf = false;
            return true;
        }
    }
    const uint32_t top = m_shelves.empty() ? 0 : m_shelves.back().y + m_shelves.back().height;
    if (top + ph > height) {
        // Last resort before growing: any shelf with room, however tall.
        for (const Shelf& s : m_shelves) {
            if (ph <= s.height && s.used + pw <= m_limits.width) {
                *x = s.used;
                *y = s.y;
                *newShelf = false;
                return true;
            }
        }
        return false;
    }
    *x = 0;
    *y = top;
    *newShelf = true;
    return true;
}

bool GlyphAtlas::Fits(uint32_t w, uint32_t h) const {
    uint32_t x, y;
    bool fresh;
    return FindPlace(w, h, m_limits.maxHeight, &x, &y, &fresh);
}

void GlyphAtlas::MarkDirty(uint32_t top, uint32_t bottom) {
    // An equal top and bottom means nothing is pending, so the new range replaces it instead of
    // widening an empty range at row 0.
    if (m_dirtyTop == m_dirtyBottom) {
        m_dirtyTop = top;
        m_dirtyBottom = bottom;
    } else {
        m_dirtyTop = std::min(m_dirtyTop, top);
        m_dirtyBottom = std::max(m_dirtyBottom, bottom);
    }
}

void GlyphAtlas::Evict() {
    std::fill(m_coverage.begin(), m_coverage.end(), 0);
    m_shelves.clear();
    // A new generation makes Valid false for every slot handed out before.
    ++m_generation;
    ++m_evictions;
    MarkDirty(0, m_height);
}

bool GlyphAtlas::Place(uint32_t w, uint32_t h, const uint8_t* coverage, uint32_t pitch, Slot* slot) {
    // Too big even for an emptied atlas at its largest; any other bitmap fits after Evict, when
    // FindPlace starts again at row 0.
    if (w + kPad > m_limits.width || h + kPad > m_limits.maxHeight) return false;
    uint32_t x = 0, y = 0;
    bool fresh = false;
    if (!FindPlace(w, h, m_limits.maxHeight, &x, &y, &fresh)) {
        Evict();
        if (!FindPlace(w, h, m_limits.maxHeight, &x, &y, &fresh)) return false;
    }
    const uint32_t ph = h + kPad;
    if (fresh) {
        uint32_t height = m_height;
        while (y + ph > height) height *= 2;
        height = std::min(height, m_limits.maxHeight);
        if (height != m_height) {
            // Rows are whole, so growing only appends: every glyph keeps its place and pixels.
            m_coverage.resize(static_cast<size_t>(m_limits.width) * height, 0);
            m_height = height;
            ++m_grows;
        }
        m_shelves.push_back(Shelf{y, ph, 0});
    }
    // The glyph's shelf is the one starting at row y; its used width moves past the glyph and its
    // pad column.
    for (Shelf& s : m_shelves)
        if (s.y == y) s.used = x + w + kPad;
    for (uint32_t r = 0; r < h; ++r)
        std::memcpy(&m_coverage[static_cast<size_t>(y + r) * m_limits.width + x], coverage + static_cast<size_t>(r) * pitch, w);
    MarkDirty(y, y + h);
    slot->x = x;
    slot->y = y;
    slot->generation = m_generation;
    return true;
}

gfx::Texture* GlyphAtlas::Texture(gfx::Device* device) {
    if (device == nullptr) return nullptr;
    // A texture from another device, or one made before the plane grew, is dropped and made anew.
    if (m_pTexture != nullptr && (m_pTexture->GetDevice() != device || m_pTexture->Height() != m_height)) ReleaseTexture();
    if (m_pTexture == nullptr) {
        if (gfx::Failed(device->CreateTexture(m_limits.width, m_height, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &m_pTexture))) {
            m_pTexture = nullptr;
            return nullptr;
        }
        m_dirtyTop = 0;
        m_dirtyBottom = m_height;
    }
    if (m_dirtyTop < m_dirtyBottom) {
        gfx::Rect r;
        r.left = 0;
        r.right = static_cast<int32_t>(m_limits.width);
        r.top = static_cast<int32_t>(m_dirtyTop);
        r.bottom = static_cast<int32_t>(std::min(m_dirtyBottom, m_height));
        gfx::LockedRect locked;
        // On a lock failure the dirty rows stay pending, so the next call tries them again.
        if (gfx::Failed(m_pTexture->LockRect(0, &locked, &r, 0))) return nullptr;
        for (int32_t y = r.top; y < r.bottom; ++y) {
            uint8_t* row = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y - r.top) * locked.Pitch;
            const uint8_t* src = &m_coverage[static_cast<size_t>(y) * m_limits.width];
            for (uint32_t x = 0; x < m_limits.width; ++x) {
                row[x * 4 + 0] = 0xFF;   // B
                row[x * 4 + 1] = 0xFF;   // G
                row[x * 4 + 2] = 0xFF;   // R
                row[x * 4 + 3] = src[x]; // A
            }
        }
        m_pTexture->UnlockRect(0);
        m_dirtyTop = m_dirtyBottom = 0;
    }
    return m_pTexture;
}

void GlyphAtlas::ReleaseTexture() {
    if (m_pTexture != nullptr) m_pTexture->Release();
    m_pTexture = nullptr;
    m_dirtyTop = 0;
    m_dirtyBottom = m_height;
}

}  // namespace dx
