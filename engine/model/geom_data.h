// A parsed model: the .BSO frame hierarchy, surfaces and texture names, its .SCN
// animations, and the local and world matrices of its frames.
//
// .BSO layout (little-endian): a 32-byte header ("BASE", -, version, frame count, surface
// count, texture count, -, -), 16-byte texture names, then per frame a 100-byte frame record,
// a 32-byte render-state block from version 0x300, the frame's surface count and its surface
// records (48 bytes from version 0x400, else 40). The vertex and index data of every surface
// follow the last frame, in surface order.
//
// .SCN layout: a 28-byte header ("SCN ", flags, version, -, track count, length in seconds,
// -) and per track a frame index, a key count and 32-byte keys (position, quaternion, time).
//
// Both files come from outside: every count is checked against the file before anything is
// allocated, links, texture indices, vertex indices and render-state ids are range-checked,
// and a file that breaks any of that is refused with a log line and leaves the model empty.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3dx/dxmath.h"

class CgmVB;

constexpr int GEOM_MAX_ANIMATIONS = 128;
constexpr uint32_t GEOM_SCN_FAILED = 0xFFFFFFFFu;
constexpr uint32_t BSO_LINK_MASK = 0x0FFFFFFFu;
constexpr int BSO_VERTEX_SIZE = 32;

// Surface flags.
constexpr uint32_t SURF_NO_ENVMAP2 = 0x1;
constexpr uint32_t SURF_ENVMAP_MID = 0x4;
constexpr uint32_t SURF_ENVMAP_WEAK = 0x10;
constexpr uint32_t SURF_WIRE = 0x800;
constexpr uint32_t SURF_SPECULAR = 0x40000;
constexpr uint32_t SURF_TRANSPARENT = 0x80000;

// One model vertex (position, normal, texture coordinate): 32 bytes.
struct CBsoVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(CBsoVertex) == BSO_VERTEX_SIZE, "model vertices are 32 bytes");

struct CBsoFrame {
    char szName[33];            // 32 bytes in the file, always terminated here
    uint32_t dwReserved;
    uint32_t dwParent;          // links: 0 none, else the low 28 bits are a frame index
    uint32_t dwSibling;
    uint32_t dwChild;
    float fPivot[3];
    float fYawPitchRoll[3];
    float fPosition[3];
    float fQuaternion[4];       // x, y, z, w
    uint32_t dwStates[4][2];    // translated (render state, value); state 0 ends the list
    int iSurfaceCount;
    std::vector<int> surfaces;  // surface numbers, counted across all frames
};

struct CBsoSurface {
    char szName[17];            // 16 bytes in the file, always terminated here
    uint32_t dwReserved0;
    int32_t iTexture;           // index into the texture names; negative: none
    uint32_t dwFlags;
    uint32_t dwReserved1;
    uint32_t dwReserved2;
    uint32_t dwReserved3;
    uint32_t dwVertexCount;
    uint32_t dwIndexCount;      // 0: a point set
    int iFrame;                 // the frame it belongs to
    CgmVB* pVB;                 // made by the model manager
};

struct CScnKey {
    float fPosition[3];
    float fQuaternion[4];
    float fTime;
};

struct CScnTrack {
    uint32_t dwFrame;
    std::vector<CScnKey> keys;
};

struct CGeomAnim {
    int iTrackCount = 0;
    int iLength = 1;            // in 1/60-s frames, at least 1
    std::vector<CScnTrack> tracks;
    int bPlaying = 0;
    int bLoop = 0;
    float fTime = 0.0f;
    float fStart = 0.0f;
    float fEnd = 1.0f;
    float fStep = 0.0f;
    uint32_t dwVersion = 0;
};

// One surface's destination for its vertex and index data.
struct CSurfaceBufferPair {
    void* pVertices;
    void* pIndices;
};

// When 0, ApplyFrameStates turns a frame's Z-bias setting into a Z-enable setting.
extern int g_bFrameZBias;

class CGeomData {
public:
    CGeomData();
    ~CGeomData();
    CGeomData(const CGeomData&) = delete;
    CGeomData& operator=(const CGeomData&) = delete;

    // 1 / 0. A refused file leaves the model empty.
    int ReadBso(const char* path);
    // The same on a file already in memory (path kept for OpenVertexData; may be null).
    int ReadBsoMemory(const uint8_t* data, size_t size, const char* path);
    // The same on a whole file read beforehand (by the pre-loader); the surfaces' vertex data
    // is then taken from it rather than read from the file again.
    int ReadBsoHeld(std::vector<uint8_t>&& file, const char* path);
    // Animation index, or GEOM_SCN_FAILED.
    uint32_t LoadScn(const char* path);
    uint32_t LoadScnMemory(const uint8_t* data, size_t size);
    void Free();
    void FreeScn();

    CSurfaceBufferPair* AllocSurfaceBuffers();
    int FreeSurfaceBuffers(CSurfaceBufferPair* pairs);
    int OpenVertexData();
    int ReadSurfaceData(int surface, CSurfaceBufferPair* pair);
    void CloseVertexData();

    int GetTextureCount() const { return static_cast<int>(m_textures.size()); }
    const char* GetTextureName(int index) const;
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    CBsoFrame* GetFrame(int index);
    int GetFrameSurfaceCount(int index) const;
    int GetSurfaceCount() const { return static_cast<int>(m_surfaces.size()); }
    CBsoSurface* GetSurface(int index);
    int GetRoot() const { return m_iRoot; }
    uint32_t GetVersion() const { return m_dwVersion; }
    uint32_t GetDataOffset() const { return m_dwDataOffset; }
    const char* GetPath() const { return m_szPath.c_str(); }
    int GetAnimationCount() const { return static_cast<int>(m_anims.size()); }
    const CGeomAnim* GetAnimation(int index) const;

    // Animation.
    int PlayAnimation(int anim, float from, float to, int frames, int loop);
    int SetAnimationTime(int anim, float time);
    int UpdateAnimation(int anim, int frames);
    int IsAnimationPlaying(int anim) const;

    // Matrices.
    void BuildLocalMatrices();
    int UpdateMatrices();
    void UpdateFrameMatrix(int frame, const dx::Matrix* parent, int withSiblings);
    const dx::Matrix* GetWorldMatrix(int frame) const;
    const dx::Matrix* GetLocalMatrix(int frame) const;

    // Surface render states.
    int BeginEnvMap(int surface);
    int EndEnvMap(int surface);
    int BeginEnvMapStage0(int surface);
    int EndEnvMapStage0(int surface);
    int BeginAlpha(int surface);
    int EndAlpha(int surface);
    int ApplyFrameStates(int frame);
    int RestoreFrameStates();
    int BeginWire(int surface);
    int EndWire();

    // The local matrix of a frame posed with the given position and quaternion.
    static void ComposeLocal(dx::Matrix* out, const CBsoFrame& frame, const float position[3],
                             const float quaternion[4]);
    // Whether the device can apply a Z-bias (tests may force an answer: -1 asks the device).
    static void ForceDeviceZBias(int hasZBias);
    // The file's render-state id translated to a device render state (0 for none or > 134).
    static uint32_t TranslateRenderState(uint32_t fileId);

private:
    bool ReadVertexBytes(void* dst, size_t n);
    uint32_t SurfaceFlags(int surface) const;
    void PoseAt(const CGeomAnim& anim, float t);
    int UpdateOne(int anim, int frames);
    static int DeviceHasZBias();

    std::string m_szPath;
    uint32_t m_dwDataOffset = 0;
    std::vector<CBsoFrame> m_frames;
    std::vector<CBsoSurface> m_surfaces;
    std::vector<std::string> m_textures;
    std::vector<CGeomAnim> m_anims;
    int m_iRoot = -1;
    std::vector<dx::Matrix> m_local;
    std::vector<dx::Matrix> m_world;
    uint32_t m_restore[4][2] = {};
    int m_iRestoreCount = 0;
    std::FILE* m_pFile = nullptr;
    std::vector<uint8_t> m_Held;   // the whole file, when it was read beforehand
    size_t m_uHeldPos = 0;         // where the next surface's data starts in it
    bool m_bHeldOpen = false;
    uint32_t m_dwVersion = 0;
};
