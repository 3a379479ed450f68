/*
 * Reads a BSO model into frames, surfaces and texture names, and checks every count, link and
 * index against the file before anything is kept. It then builds local and world matrices for each
 * frame. ReadBso, ReadBsoHeld and ReadBsoMemory share one parser. Vertex and index bytes stay in
 * the file and are streamed later by OpenVertexData and then ReadSurfaceData, from the held copy
 * or by reopening the path. SCN animations load into m_anims; PlayAnimation or SetAnimationTime
 * start one, UpdateAnimation advances it and PoseAt rewrites the local matrices of the frames it
 * names, after which UpdateMatrices recomputes world matrices from the root.
 */
#include "engine/model/geom_data.h"

#include <cmath>
#include <cstring>

#include "engine/model/render_state_ids.h"
#include "engine/util/debug.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/files.h"

int g_bFrameZBias = 1;

namespace {

// A bounds-checked little-endian reader over a file held in memory.
class Cursor {
public:
    // Every read checks the remaining length first, and a failed read leaves the position where it
    // was.
    Cursor(const uint8_t* data, size_t size) : m_p(data), m_size(size) {}
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_size - m_pos; }
    // Takes 64-bit sizes so callers can pass products of 32-bit counts without wrapping.
    bool Has(uint64_t n) const { return n <= Left(); }
    bool Bytes(void* out, size_t n) {
        if (!Has(n)) return false;
        if (n) std::memcpy(out, m_p + m_pos, n);
        m_pos += n;
        return true;
    }
    bool U32(uint32_t* out) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        *out = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
               (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool F32(float* out) {
        uint32_t u;
        if (!U32(&u)) return false;
        std::memcpy(out, &u, 4);
        return true;
    }
    bool Skip(uint64_t n) {
        if (!Has(n)) return false;
        m_pos += static_cast<size_t>(n);
        return true;
    }

private:
    const uint8_t* m_p;
    size_t m_size;
    size_t m_pos = 0;
};

// A name of n bytes, cut at its first zero and always terminated.
void CopyName(char* dst, const uint8_t* src, size_t n) {
    // dst must hold n+1 bytes; when the n bytes contain no zero, all n are copied.
    size_t len = 0;
    while (len < n && src[len] != 0) ++len;
    std::memcpy(dst, src, len);
    dst[len] = '\0';
}

// "[tag]name" becomes "name" unless the tag starts with a digit.
void StripTag(char* name) {
    // Only the first 16 characters are searched for ']', and with none found the name stays.
    // Example: "[L]wing" becomes "wing", while "[2]wing" is kept.
    if (name[0] != '[' || (name[1] >= '0' && name[1] <= '9')) return;
    for (int i = 0; i < 16 && name[i] != '\0'; ++i) {
        if (name[i] == ']') {
            // The tail, with its terminator, moves to the front of the same buffer; the two ranges
            // overlap, which memmove allows.
            std::memmove(name, name + i + 1, std::strlen(name + i + 1) + 1);
            return;
        }
    }
}

void LogRefused(const char* path, const char* why) {
    DebugPrintf("*** CGeomData::ReadBso() : ERROR ! %s : %s \n", why, path ? path : "(memory)");
}

}  // namespace

int g_iForcedZBias = -1;

CGeomData::CGeomData() {}

CGeomData::~CGeomData() {
    Free();
}

void CGeomData::ForceDeviceZBias(int hasZBias) {
    g_iForcedZBias = hasZBias;
}

const char* CGeomData::GetTextureName(int index) const {
    if (index < 0 || index >= GetTextureCount()) return nullptr;
    return m_textures[index].c_str();
}

CBsoFrame* CGeomData::GetFrame(int index) {
    if (index < 0 || index >= GetFrameCount()) return nullptr;
    return &m_frames[index];
}

int CGeomData::GetFrameSurfaceCount(int index) const {
    if (index < 0 || index >= GetFrameCount()) return 0;
    return m_frames[index].iSurfaceCount;
}

CBsoSurface* CGeomData::GetSurface(int index) {
    if (index < 0 || index >= GetSurfaceCount()) return nullptr;
    return &m_surfaces[index];
}

const CGeomAnim* CGeomData::GetAnimation(int index) const {
    if (index < 0 || index >= GetAnimationCount()) return nullptr;
    return &m_anims[index];
}

uint32_t CGeomData::SurfaceFlags(int surface) const {
    if (surface < 0 || surface >= static_cast<int>(m_surfaces.size())) return 0;
    return m_surfaces[surface].dwFlags;
}

// Closes any open vertex stream and returns the object to the empty state that ReadBso requires.
void CGeomData::Free() {
    CloseVertexData();
    m_Held.clear();
    m_Held.shrink_to_fit();
    m_anims.clear();
    m_frames.clear();
    m_surfaces.clear();
    m_textures.clear();
    m_local.clear();
    m_world.clear();
    m_iRoot = -1;
    m_iRestoreCount = 0;
}

// Drops only the animations; the model and its matrices stay.
void CGeomData::FreeScn() {
    m_anims.clear();
}

// ---------------------------------------------------------------------------------------
// .BSO

int CGeomData::ReadBso(const char* path) {
    // A model already read is never replaced, so Free must come first. The file is read whole
    // under the model size limit.
    if (!m_frames.empty() || path == nullptr || path[0] == '\0') return 0;
    std::vector<uint8_t> file;
    std::string why;
    if (plat::ReadOutsideFile(path, plat::file_limit::kModel, file, &why) != plat::FileRead::Ok) {
        DebugPrintf("*** CGeomData::ReadBso() : Cannot open %s (%s) \n", path, why.c_str());
        return 0;
    }
    return ReadBsoMemory(file.data(), file.size(), path);
}

int CGeomData::ReadBsoHeld(std::vector<uint8_t>&& file, const char* path) {
    if (!m_frames.empty()) return 0;
    // The bytes are kept so OpenVertexData can serve vertex data from memory; they are dropped
    // again if the parse refuses them.
    m_Held = std::move(file);
    if (ReadBsoMemory(m_Held.data(), m_Held.size(), path) == 0) {
        m_Held.clear();
        return 0;
    }
    return 1;
}

int CGeomData::ReadBsoMemory(const uint8_t* data, size_t size, const char* path) {
    if (!m_frames.empty()) return 0;
    Cursor in(data, size);

    // The 32-byte header holds "BASE" at 0, the version at 8, and the frame, surface and texture
    // counts at 12, 16 and 20.
    uint8_t header[32];
    if (!in.Bytes(header, sizeof header)) {
        LogRefused(path, "short header");
        return 0;
    }
    if (std::memcmp(header, "BASE", 4) != 0) {
        LogRefused(path, "not a model file");
        return 0;
    }
    const uint32_t version = le::Get32(header + 8);
    const uint32_t frameCount = le::Get32(header + 12);
    const uint32_t surfaceCount = le::Get32(header + 16);
    const uint32_t textureCount = le::Get32(header + 20);
    const bool hasStates = version >= 0x300;
    // From version 0x300 each frame carries four render-state pairs (32 bytes); from 0x400 a
    // surface record is 48 bytes instead of 40. Example: version 0x400 with 2 textures, 3 frames
    // and 5 surfaces needs at least 2*16 + 3*136 + 5*48 = 680 bytes after the header.
    const uint32_t surfaceSize = version >= 0x400 ? 48 : 40;
    const uint32_t frameSize = 104 + (hasStates ? 32 : 0);

    // Every count must fit in what the file holds before anything is allocated.
    if (!in.Has(uint64_t(textureCount) * 16 + uint64_t(frameCount) * frameSize +
                uint64_t(surfaceCount) * surfaceSize)) {
        LogRefused(path, "counts larger than the file");
        return 0;
    }

    std::vector<std::string> textures(textureCount);
    for (uint32_t i = 0; i < textureCount; ++i) {
        uint8_t raw[16];
        // The count check above guarantees these bytes, so the result needs no test.
        in.Bytes(raw, 16);
        char name[17];
        CopyName(name, raw, 16);
        textures[i] = name;
    }
    // offset tracks the file position in bytes, with the 32-byte header counted as the two extra
    // 16-byte units. It later becomes m_dwDataOffset.
    uint64_t offset = (uint64_t(textureCount) + 2) * 16;

    std::vector<CBsoFrame> frames(frameCount);
    std::vector<CBsoSurface> surfaces(surfaceCount);
    // A surface that no frame claims keeps texture -1 and frame -1.
    for (CBsoSurface& s : surfaces) {
        std::memset(&s, 0, sizeof s);
        s.iTexture = -1;
        s.iFrame = -1;
    }
    uint32_t nextSurface = 0;
    // Each frame is a 100-byte record, then optional render states, then a surface count and that
    // many surface records, each taking the next free surface slot in order.
    for (uint32_t f = 0; f < frameCount; ++f) {
        CBsoFrame& fr = frames[f];
        uint8_t raw[100];
        if (!in.Bytes(raw, sizeof raw)) {
            LogRefused(path, "truncated frame");
            return 0;
        }
        CopyName(fr.szName, raw, 32);
        fr.dwReserved = le::Get32(raw + 32);
        fr.dwParent = le::Get32(raw + 36);
        fr.dwSibling = le::Get32(raw + 40);
        fr.dwChild = le::Get32(raw + 44);
        for (int k = 0; k < 3; ++k) {
            fr.fPivot[k] = le::GetF32(raw + 48 + 4 * k);
            fr.fYawPitchRoll[k] = le::GetF32(raw + 60 + 4 * k);
            fr.fPosition[k] = le::GetF32(raw + 72 + 4 * k);
        }
        for (int k = 0; k < 4; ++k) fr.fQuaternion[k] = le::GetF32(raw + 84 + 4 * k);
        // Zero means no link; any other value, once masked, must name a frame of this file.
        for (uint32_t link : {fr.dwParent, fr.dwSibling, fr.dwChild}) {
            if (link != 0 && (link & BSO_LINK_MASK) >= frameCount) {
                LogRefused(path, "frame link out of range");
                return 0;
            }
        }
        std::memset(fr.dwStates, 0, sizeof fr.dwStates);
        if (hasStates) {
            const int hasZBias = DeviceHasZBias();
            for (int k = 0; k < 4; ++k) {
                uint32_t id = 0, value = 0;
                if (!in.U32(&id) || !in.U32(&value)) {
                    LogRefused(path, "truncated render states");
                    return 0;
                }
                // Ids above 134 are refused; an id at or below it that has no device state
                // translates to 0.
                if (id > 134) {
                    LogRefused(path, "unknown render state");
                    return 0;
                }
                uint32_t state = TranslateRenderState(id);
                // A device without z-bias gets z-enable with the value inverted: a z-bias of 0
                // becomes z-enable 1, and any other value becomes z-enable 0.
                if (state == rs::ZBIAS && !hasZBias) {
                    state = rs::ZENABLE;
                    value = value == 0 ? 1 : 0;
                }
                fr.dwStates[k][0] = state;
                fr.dwStates[k][1] = value;
            }
            offset += 32;
        }
        uint32_t count = 0;
        if (!in.U32(&count)) {
            LogRefused(path, "truncated frame");
            return 0;
        }
        // nextSurface never passes surfaceCount, so the subtraction cannot wrap.
        if (count > surfaceCount - nextSurface) {
            LogRefused(path, "more surfaces in the frames than in the header");
            return 0;
        }
        fr.iSurfaceCount = static_cast<int>(count);
        fr.surfaces.reserve(count);
        for (uint32_t k = 0; k < count; ++k) {
            // Zeroed so that a 40-byte record leaves the unread tail at 0.
            uint8_t rec[48] = {};
            if (!in.Bytes(rec, surfaceSize)) {
                LogRefused(path, "truncated surface");
                return 0;
            }
            CBsoSurface& s = surfaces[nextSurface];
            CopyName(s.szName, rec, 16);
            s.dwReserved0 = le::Get32(rec + 16);
            s.iTexture = static_cast<int32_t>(le::Get32(rec + 20));
            s.dwFlags = le::Get32(rec + 24);
            // The 40-byte record lacks the two words at 28 and 32 of the longer one, so its later
            // fields sit 8 bytes earlier.
            if (surfaceSize == 48) {
                s.dwReserved1 = le::Get32(rec + 28);
                s.dwReserved2 = le::Get32(rec + 32);
                s.dwReserved3 = le::Get32(rec + 36);
                s.dwVertexCount = le::Get32(rec + 40);
                s.dwIndexCount = le::Get32(rec + 44);
            } else {
                s.dwReserved3 = le::Get32(rec + 28);
                s.dwVertexCount = le::Get32(rec + 32);
                s.dwIndexCount = le::Get32(rec + 36);
            }
            // A negative index means no texture and is accepted.
            if (s.iTexture >= 0 && static_cast<uint32_t>(s.iTexture) >= textureCount) {
                LogRefused(path, "texture index out of range");
                return 0;
            }
            fr.surfaces.push_back(static_cast<int>(nextSurface));
            ++nextSurface;
        }
        // Example: a frame with 2 surfaces of 48 bytes adds 104 + 96 here, on top of the 32
        // already added for its states.
        offset += 104 + uint64_t(count) * surfaceSize;
    }
    if (offset != in.Pos()) {
        // Cannot happen: the offset is the bytes read so far.
        LogRefused(path, "inconsistent layout");
        return 0;
    }

    // The vertex and index data must all be there, and every index must name a vertex.
    for (CBsoSurface& s : surfaces) {
        // For each surface, its vertices come first, then its 16-bit little-endian indices, with
        // surfaces in order; ReadSurfaceData streams them in the same order. Example: a surface
        // with 3 vertices and an index of 3 is refused.
        const uint64_t bytes = uint64_t(s.dwVertexCount) * BSO_VERTEX_SIZE;
        if (!in.Skip(bytes) || !in.Has(uint64_t(s.dwIndexCount) * 2)) {
            LogRefused(path, "vertex data past the end of the file");
            return 0;
        }
        for (uint32_t k = 0; k < s.dwIndexCount; ++k) {
            uint8_t b[2];
            // The Has check just above covers these two bytes.
            in.Bytes(b, 2);
            const uint32_t index = b[0] | (b[1] << 8);
            if (index >= s.dwVertexCount) {
                LogRefused(path, "vertex index out of range");
                return 0;
            }
        }
    }

    // Every surface records its frame; bracketed tags come off the names.
    for (uint32_t f = 0; f < frameCount; ++f) {
        // A surface in no frame's list keeps iFrame -1.
        for (int s : frames[f].surfaces) surfaces[s].iFrame = static_cast<int>(f);
    }
    for (CBsoSurface& s : surfaces) StripTag(s.szName);

    // The root is the first frame with no parent; when there is none it stays -1, and
    // UpdateMatrices then does nothing.
    int root = -1;
    for (uint32_t f = 0; f < frameCount; ++f) {
        if (frames[f].dwParent == 0) {
            root = static_cast<int>(f);
            break;
        }
    }
    // The sibling and child links must never lead back to a frame already on the way.
    {
        std::vector<uint8_t> mark(frameCount, 0);  // 0 new, 1 on the path, 2 done
        std::vector<std::pair<uint32_t, int>> stack;
        for (uint32_t start = 0; start < frameCount; ++start) {
            if (mark[start]) continue;
            stack.push_back({start, 0});
            mark[start] = 1;
            // Depth-first: each stack entry follows its sibling (next 0), then its child (next 1),
            // and at 2 it is finished. Reaching a frame still marked 1 means a loop; for example,
            // frame 0's child is 1 and frame 1's sibling is 0. Parent links are not followed.
            while (!stack.empty()) {
                // These references are not used after the push_back in the same pass, so growth of
                // the vector does not affect them.
                auto& [f, next] = stack.back();
                uint32_t link = 0;
                if (next == 0) link = frames[f].dwSibling;
                else if (next == 1) link = frames[f].dwChild;
                if (next >= 2) {
                    mark[f] = 2;
                    stack.pop_back();
                    continue;
                }
                ++next;
                if (link == 0) continue;
                const uint32_t to = link & BSO_LINK_MASK;
                if (mark[to] == 1) {
                    LogRefused(path, "frame links form a cycle");
                    return 0;
                }
                if (mark[to] == 0) {
                    mark[to] = 1;
                    stack.push_back({to, 0});
                }
            }
        }
    }

    // Members are set only now, after every check, so a refused file leaves the object as it was.
    m_szPath = path ? path : "";
    m_dwVersion = version;
    m_dwDataOffset = static_cast<uint32_t>(offset);
    m_textures = std::move(textures);
    m_frames = std::move(frames);
    m_surfaces = std::move(surfaces);
    m_local.assign(frameCount, dx::Matrix());
    m_world.assign(frameCount, dx::Matrix());
    // World matrices start as identity until UpdateMatrices runs; local ones come from the rest
    // pose just below.
    for (dx::Matrix& m : m_world) dx::MatrixIdentity(&m);
    m_iRoot = root;
    BuildLocalMatrices();
    return 1;
}

CSurfaceBufferPair* CGeomData::AllocSurfaceBuffers() {
    if (m_surfaces.empty()) return nullptr;
    // Gives one pair per surface, with both pointers null. Before ReadSurfaceData, the caller
    // points them at buffers of at least dwVertexCount*BSO_VERTEX_SIZE and dwIndexCount*2 bytes.
    CSurfaceBufferPair* pairs = new CSurfaceBufferPair[m_surfaces.size()];
    for (size_t i = 0; i < m_surfaces.size(); ++i) pairs[i] = {nullptr, nullptr};
    return pairs;
}

// Returns 0 for null and 1 after deleting an array made by AllocSurfaceBuffers.
int CGeomData::FreeSurfaceBuffers(CSurfaceBufferPair* pairs) {
    if (pairs == nullptr) return 0;
    delete[] pairs;
    return 1;
}

int CGeomData::OpenVertexData() {
    // Closing first lets a second call start again at the first surface's vertex data.
    CloseVertexData();
    if (m_surfaces.empty()) return 0;
    if (!m_Held.empty()) {
        // The held copy is read from m_dwDataOffset on, without touching the disk.
        if (m_dwDataOffset > m_Held.size()) return 0;
        m_uHeldPos = m_dwDataOffset;
        m_bHeldOpen = true;
        return 1;
    }
    if (m_szPath.empty()) return 0;
    // The file was checked when it was read, but it may have been replaced since.
    if (plat::OpenOutsideFile(m_szPath, plat::file_limit::kModel, &m_pFile) != plat::FileRead::Ok) return 0;
    // The stream is placed at the first surface's vertices, the end of the layout measured during
    // the parse.
    if (std::fseek(m_pFile, static_cast<long>(m_dwDataOffset), SEEK_SET) != 0) {
        CloseVertexData();
        return 0;
    }
    return 1;
}

void CGeomData::CloseVertexData() {
    m_bHeldOpen = false;
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

// The next n bytes of vertex data, from the held file or the open one. False when short.
bool CGeomData::ReadVertexBytes(void* dst, size_t n) {
    if (m_bHeldOpen) {
        // m_uHeldPos never exceeds the held size: it starts at or below it and only advances by
        // bytes that were there.
        if (n > m_Held.size() - m_uHeldPos) return false;
        std::memcpy(dst, m_Held.data() + m_uHeldPos, n);
        m_uHeldPos += n;
        return true;
    }
    return m_pFile != nullptr && std::fread(dst, 1, n, m_pFile) == n;
}

// Reads the next bytes of the stream, so surfaces must be read as 0, 1, 2 and on after
// OpenVertexData; skipping or repeating one shifts every later read.
int CGeomData::ReadSurfaceData(int surface, CSurfaceBufferPair* pair) {
    if (surface < 0 || surface >= GetSurfaceCount() || pair == nullptr || (m_pFile == nullptr && !m_bHeldOpen))
        return 0;
    const CBsoSurface& s = m_surfaces[surface];
    const size_t vbytes = size_t(s.dwVertexCount) * BSO_VERTEX_SIZE;
    const size_t ibytes = size_t(s.dwIndexCount) * 2;
    // A surface with no vertices or no indices needs no buffer for that part.
    if (vbytes && (pair->pVertices == nullptr || !ReadVertexBytes(pair->pVertices, vbytes))) return 0;
    if (ibytes) {
        if (pair->pIndices == nullptr || !ReadVertexBytes(pair->pIndices, ibytes)) return 0;
        // The file may have changed since it was checked: look at the indices again.
        const uint8_t* p = static_cast<const uint8_t*>(pair->pIndices);
        for (uint32_t k = 0; k < s.dwIndexCount; ++k) {
            const uint32_t index = p[2 * k] | (p[2 * k + 1] << 8);
            if (index >= s.dwVertexCount) return 0;
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Matrices

void CGeomData::ComposeLocal(dx::Matrix* out, const CBsoFrame& frame, const float position[3],
                             const float quaternion[4]) {
    // The local matrix is the product, in this order, of the translation by minus the pivot, the
    // quaternion rotation, the yaw-pitch-roll rotation and the translation to position.
    dx::Matrix pivot, rot, ypr, trans, t1, t2;
    dx::MatrixTranslation(&pivot, -frame.fPivot[0], -frame.fPivot[1], -frame.fPivot[2]);
    const dx::Quaternion q(quaternion[0], quaternion[1], quaternion[2], quaternion[3]);
    dx::MatrixRotationQuaternion(&rot, &q);
    dx::MatrixRotationYawPitchRoll(&ypr, frame.fYawPitchRoll[0], frame.fYawPitchRoll[1], frame.fYawPitchRoll[2]);
    dx::MatrixTranslation(&trans, position[0], position[1], position[2]);
    dx::MatrixMultiply(&t1, &pivot, &rot);
    dx::MatrixMultiply(&t2, &t1, &ypr);
    dx::MatrixMultiply(out, &t2, &trans);
}

// Builds the rest pose from each frame's stored position and quaternion, and stops every animation
// and rewinds it to time 0 and step 0.
void CGeomData::BuildLocalMatrices() {
    for (size_t f = 0; f < m_frames.size(); ++f)
        ComposeLocal(&m_local[f], m_frames[f], m_frames[f].fPosition, m_frames[f].fQuaternion);
    for (CGeomAnim& a : m_anims) {
        a.bPlaying = 0;
        a.fTime = 0.0f;
        a.fStep = 0.0f;
    }
}

int CGeomData::UpdateMatrices() {
    if (m_iRoot < 0) return 0;
    // Siblings of the root are included, each with its local matrix as its world matrix.
    UpdateFrameMatrix(m_iRoot, nullptr, 1);
    return 1;
}

// World = local x parent's world; the next sibling shares the parent, the first child takes
// this frame's world. Walked with a stack of our own: a deep hierarchy cannot exhaust ours.
void CGeomData::UpdateFrameMatrix(int frame, const dx::Matrix* parent, int withSiblings) {
    if (frame < 0 || frame >= GetFrameCount()) return;
    struct Item { int frame; int parent; bool siblings; };  // parent: -1 none, -2 the argument
    std::vector<Item> stack{{frame, parent ? -2 : -1, withSiblings != 0}};
    // Held by value, so every -2 entry uses the matrix as it was at the call.
    const dx::Matrix given = parent ? *parent : dx::Matrix();
    size_t guard = m_frames.size() * 2 + 2;  // a cycle never reaches us (refused on load)
    while (!stack.empty() && guard-- > 0) {
        const Item it = stack.back();
        stack.pop_back();
        const CBsoFrame& fr = m_frames[it.frame];
        if (it.parent == -1) {
            m_world[it.frame] = m_local[it.frame];
        } else {
            const dx::Matrix& pw = it.parent == -2 ? given : m_world[it.parent];
            dx::MatrixMultiply(&m_world[it.frame], &m_local[it.frame], &pw);
        }
        // A sibling keeps the parent entry it came with; a child takes this frame as parent, whose
        // world matrix is already written.
        if (it.siblings && fr.dwSibling)
            stack.push_back({static_cast<int>(fr.dwSibling & BSO_LINK_MASK), it.parent, true});
        if (fr.dwChild) stack.push_back({static_cast<int>(fr.dwChild & BSO_LINK_MASK), it.frame, true});
    }
}

// The returned pointers point into the vectors and stay valid until Free clears them.
const dx::Matrix* CGeomData::GetWorldMatrix(int frame) const {
    if (frame < 0 || frame >= static_cast<int>(m_world.size())) return nullptr;
    return &m_world[frame];
}

const dx::Matrix* CGeomData::GetLocalMatrix(int frame) const {
    if (frame < 0 || frame >= static_cast<int>(m_local.size())) return nullptr;
    return &m_local[frame];
}

// ---------------------------------------------------------------------------------------
// .SCN and animation

uint32_t CGeomData::LoadScn(const char* path) {
    // Returns the new animation's index, or GEOM_SCN_FAILED when the list is full, the path is
    // null, or the file is unreadable or refused.
    if (GetAnimationCount() >= GEOM_MAX_ANIMATIONS || path == nullptr) return GEOM_SCN_FAILED;
    std::vector<uint8_t> file;
    std::string why;
    if (plat::ReadOutsideFile(path, plat::file_limit::kAnimation, file, &why) != plat::FileRead::Ok) {
        DebugPrintf("*** CGeomData::LoadScn() : Cannot open %s (%s) \n", path, why.c_str());
        return GEOM_SCN_FAILED;
    }
    const uint32_t r = LoadScnMemory(file.data(), file.size());
    if (r == GEOM_SCN_FAILED) DebugPrintf("*** CGeomData::LoadScn() : ERROR ! %s \n", path);
    return r;
}

uint32_t CGeomData::LoadScnMemory(const uint8_t* data, size_t size) {
    if (GetAnimationCount() >= GEOM_MAX_ANIMATIONS) return GEOM_SCN_FAILED;
    Cursor in(data, size);
    uint8_t header[28];
    // The 28-byte header holds "SCN " at 0, the flags at 4 (bit 0 set is refused), the version at
    // 8 (0x200 to 0x400), the track count at 16 and the length in seconds at 20.
    if (!in.Bytes(header, sizeof header)) return GEOM_SCN_FAILED;
    if (std::memcmp(header, "SCN ", 4) != 0) return GEOM_SCN_FAILED;
    const uint32_t flags = le::Get32(header + 4);
    const uint32_t version = le::Get32(header + 8);
    if ((flags & 1) != 0 || version < 0x200 || version > 0x400) return GEOM_SCN_FAILED;
    const uint32_t trackCount = le::Get32(header + 16);
    const float seconds = le::GetF32(header + 20);
    // Each track needs at least 8 bytes (frame and key count), and this is checked before any
    // resize.
    if (!in.Has(uint64_t(trackCount) * 8)) return GEOM_SCN_FAILED;

    CGeomAnim anim;
    anim.iTrackCount = static_cast<int>(trackCount);
    // An animation lasts at least one frame, whatever its header says.
    const float frames = seconds * 60.0f;
    // Example: 2.5 seconds gives 150 frames; 0.01 seconds gives 0.6, raised to 1; a NaN fails the
    // >= test and also gives 1; anything at or above 1e9 is capped.
    anim.iLength = frames >= 1.0f ? (frames < 1.0e9f ? static_cast<int>(frames) : 1000000000) : 1;
    anim.dwVersion = version;
    anim.tracks.resize(trackCount);
    for (CScnTrack& t : anim.tracks) {
        uint32_t keyCount = 0;
        if (!in.U32(&t.dwFrame) || !in.U32(&keyCount) || !in.Has(uint64_t(keyCount) * 32))
            return GEOM_SCN_FAILED;
        t.keys.resize(keyCount);
        // Each key is 32 bytes: three position floats, four quaternion floats and a time. The Has
        // check above covers them all, so the F32 results need no test.
        for (CScnKey& k : t.keys) {
            for (float& v : k.fPosition) in.F32(&v);
            for (float& v : k.fQuaternion) in.F32(&v);
            in.F32(&k.fTime);
        }
    }
    // Track frame numbers are not checked here; PoseAt skips any frame the model lacks.
    m_anims.push_back(std::move(anim));
    return static_cast<uint32_t>(m_anims.size() - 1);
}

int CGeomData::PlayAnimation(int anim, float from, float to, int frames, int loop) {
    if (anim < 0 || anim >= GetAnimationCount() || from == to) return 0;
    CGeomAnim& a = m_anims[anim];
    // With frames 0, the duration comes from the span times the animation length. Example: from 0
    // to 0.5 with iLength 120 gives 60 frames and a step of 0.5/60.
    if (frames == 0) {
        const float n = std::fabs(to - from) * static_cast<float>(a.iLength);
        // At least one frame: a zero would make the step infinite.
        frames = n >= 1.0f ? (n < 1.0e9f ? static_cast<int>(n) : 1000000000) : 1;
    }
    a.fTime = from;
    a.fStart = from;
    a.fEnd = to;
    // The step is negative when to is below from, and the animation then plays backwards.
    a.fStep = (to - from) / static_cast<float>(frames);
    a.bPlaying = 1;
    a.bLoop = loop;
    return 1;
}

int CGeomData::SetAnimationTime(int anim, float time) {
    if (anim < 0 || anim >= GetAnimationCount()) return 0;
    CGeomAnim& a = m_anims[anim];
    // Step 0 holds the pose: UpdateOne keeps it at this time and skips the end test.
    a.bPlaying = 1;
    a.fTime = time;
    a.fStep = 0.0f;
    PoseAt(a, time);
    return 1;
}

int CGeomData::IsAnimationPlaying(int anim) const {
    if (anim < 0 || anim >= GetAnimationCount()) return 0;
    return m_anims[anim].bPlaying;
}

int CGeomData::UpdateAnimation(int anim, int frames) {
    if (anim < 0) {
        // A negative number updates every animation, and the result is then always 1.
        for (int i = 0; i < GetAnimationCount(); ++i) UpdateOne(i, frames);
        return 1;
    }
    return UpdateOne(anim, frames);
}

int CGeomData::UpdateOne(int anim, int frames) {
    if (anim >= GetAnimationCount()) return 0;
    CGeomAnim& a = m_anims[anim];
    if (a.bPlaying) {
        float t = a.fTime + static_cast<float>(frames) * a.fStep;
        // (fEnd-fStart)*(t-fEnd) >= 0 means t has reached or passed fEnd in the direction of play.
        // Example: start 0, end 1, step 0.1 and t 1.05 gives 0.05 when looping; otherwise play
        // stops at 1. Going from 1 to 0, the test fires once t <= 0.
        if (a.fStep != 0.0f && (a.fEnd - a.fStart) * (t - a.fEnd) >= 0.0f) {
            if (a.bLoop) {
                t = a.fStart + (t - a.fEnd);
            } else {
                a.bPlaying = 0;
                t = a.fEnd;
            }
        }
        a.fTime = t;
    }
    // The pose is applied even when stopped, so the last time stays shown. Only local matrices
    // change; world ones wait for UpdateMatrices.
    PoseAt(a, a.fTime);
    return 1;
}

void CGeomData::PoseAt(const CGeomAnim& anim, float t) {
    for (const CScnTrack& track : anim.tracks) {
        // A track for a frame the model does not have is skipped.
        if (track.dwFrame >= m_frames.size() || track.keys.empty()) continue;
        const std::vector<CScnKey>& keys = track.keys;
        const CScnKey* key = &keys.back();
        float pos[3];
        float quat[4];
        // At or before time 0 the first key is used; otherwise the pair that brackets t, or the
        // last key when no pair does. Example: with keys at 0, 10 and 20, t 15 blends the keys at
        // 10 and 20 with s 0.5.
        bool between = false;
        if (t <= 0.0f) {
            key = &keys.front();
        } else {
            for (size_t k = 0; k + 1 < keys.size(); ++k) {
                const CScnKey& a = keys[k];
                const CScnKey& b = keys[k + 1];
                if (a.fTime <= t && t < b.fTime) {
                    // Here a.fTime <= t < b.fTime, so b.fTime - a.fTime is positive and the
                    // division is never by zero.
                    const float s = (t - a.fTime) / (b.fTime - a.fTime);
                    for (int i = 0; i < 3; ++i) pos[i] = a.fPosition[i] * (1.0f - s) + b.fPosition[i] * s;
                    const dx::Quaternion qa(a.fQuaternion[0], a.fQuaternion[1], a.fQuaternion[2], a.fQuaternion[3]);
                    const dx::Quaternion qb(b.fQuaternion[0], b.fQuaternion[1], b.fQuaternion[2], b.fQuaternion[3]);
                    dx::Quaternion q;
                    // Position is blended linearly, and rotation by spherical interpolation.
                    dx::QuaternionSlerp(&q, &qa, &qb, s);
                    quat[0] = q.x;
                    quat[1] = q.y;
                    quat[2] = q.z;
                    quat[3] = q.w;
                    between = true;
                    break;
                }
            }
        }
        if (!between) {
            std::memcpy(pos, key->fPosition, sizeof pos);
            std::memcpy(quat, key->fQuaternion, sizeof quat);
        }
        // The pose replaces only the position and quaternion; the pivot and yaw-pitch-roll still
        // come from the frame.
        ComposeLocal(&m_local[track.dwFrame], m_frames[track.dwFrame], pos, quat);
    }
}
