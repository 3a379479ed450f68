/*
 * Turns the model specs into byte vectors for the game to read. Bytes appends little-endian
 * integers, the raw bits of floats and fixed-width zero-padded names, and BuildBso and BuildScn
 * walk a spec through it in a fixed order. A .BSO comes out as a header, the texture names, and
 * one record per frame holding its surface records. Only after all of that comes the vertex and
 * index data of every surface, in the same frame and surface order, so a reader matches data to
 * records by counting. A .SCN is a header followed by each track's frame number and its keys.
 */
#include "tools/modelwrite/model_write.h"

#include <cstring>

namespace modelwrite {

// Low byte first: 0x11223344 is written as 44 33 22 11.
void Bytes::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Bytes::U16(uint16_t v) {
    data.push_back(static_cast<uint8_t>(v));
    data.push_back(static_cast<uint8_t>(v >> 8));
}

// The float's bit pattern is copied unchanged and written as a 32-bit word, so the bytes match the
// float's in-memory form on a little-endian machine.
void Bytes::F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
}

void Bytes::Raw(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
}

// A string of n or more bytes is cut to exactly n bytes with no terminating zero; a shorter one is
// padded with zeros.
void Bytes::Name(const std::string& s, size_t n) {
    for (size_t i = 0; i < n; ++i) data.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}

std::vector<uint8_t> BuildBso(const BsoSpec& spec) {
    Bytes b;
    uint32_t surfaces = 0;
    // The header's surface count is the total over all frames, because the surface records are
    // spread across the frame records.
    for (const FrameSpec& f : spec.frames) surfaces += static_cast<uint32_t>(f.surfaces.size());
    b.Name(spec.magic, 4);
    b.U32(0xABCD);
    b.U32(spec.version);
    b.U32(static_cast<uint32_t>(spec.frames.size()));
    // surfaceCountAdjust is added unsigned, so a negative adjustment wraps the sum round; an
    // adjustment of -1 on 3 surfaces writes 2.
    b.U32(surfaces + spec.surfaceCountAdjust);
    b.U32(static_cast<uint32_t>(spec.textures.size()));
    b.U32(0);
    b.U32(0);
    for (const std::string& t : spec.textures) b.Name(t, 16);
    for (const FrameSpec& f : spec.frames) {
        b.Name(f.name, 32);
        b.U32(0x1234);
        b.U32(f.parent);
        b.U32(f.sibling);
        b.U32(f.child);
        for (float v : f.pivot) b.F32(v);
        for (float v : f.ypr) b.F32(v);
        for (float v : f.position) b.F32(v);
        for (float v : f.quaternion) b.F32(v);
        // The per-frame state pairs are written only from version 0x300, so older versions give
        // frame records 32 bytes shorter.
        if (spec.version >= 0x300)
            for (const auto& p : f.states) {
                b.U32(p[0]);
                b.U32(p[1]);
            }
        b.U32(static_cast<uint32_t>(f.surfaces.size()));
        for (const SurfaceSpec& s : f.surfaces) {
            b.Name(s.name, 16);
            b.U32(0x55);
            b.U32(static_cast<uint32_t>(s.texture));
            b.U32(s.flags);
            // Version 0x400 and later adds two more words to each surface record.
            if (spec.version >= 0x400) {
                b.U32(0x66);
                b.U32(0x77);
            }
            b.U32(0x88);
            b.U32(static_cast<uint32_t>(s.vertices.size()));
            b.U32(static_cast<uint32_t>(s.indices.size()));
        }
    }
    // The data block repeats the frame and surface loops of the records, so the k-th vertex run
    // belongs to the k-th surface record and its length is the vertex count written there.
    for (const FrameSpec& f : spec.frames)
        for (const SurfaceSpec& s : f.surfaces) {
            // Field by field, so that no padding of the vertex struct reaches the file.
            for (const CBsoVertex& v : s.vertices) {
                b.F32(v.x);
                b.F32(v.y);
                b.F32(v.z);
                b.F32(v.nx);
                b.F32(v.ny);
                b.F32(v.nz);
                b.F32(v.u);
                b.F32(v.v);
            }
            // Each index is 16 bits, so a surface can address at most 65536 vertices.
            for (uint16_t i : s.indices) b.U16(i);
        }
    return b.data;
}

// The track count goes in the header, and each track then carries its own key count; a key is
// three position floats, four quaternion floats and its time.
std::vector<uint8_t> BuildScn(const ScnSpec& spec) {
    Bytes b;
    b.Name(spec.magic, 4);
    b.U32(spec.flags);
    b.U32(spec.version);
    b.U32(0);
    b.U32(static_cast<uint32_t>(spec.tracks.size()));
    b.F32(spec.seconds);
    b.U32(0);
    for (const TrackSpec& t : spec.tracks) {
        b.U32(t.frame);
        b.U32(static_cast<uint32_t>(t.keys.size()));
        for (const KeySpec& k : t.keys) {
            for (float v : k.position) b.F32(v);
            for (float v : k.quaternion) b.F32(v);
            b.F32(k.time);
        }
    }
    return b.data;
}

}  // namespace modelwrite
