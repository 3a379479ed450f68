// The aircraft's outside model: the loaded model of its kind, with what the model does by
// itself: turning propellers and fans, wing flex, tyre smoke at touchdown, light points and the
// sun test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx/dxmath.h"
#include "platform/gfx/types.h"

class CGeomData;
class CGeomManEntry;
class CgmVB;

// A model object that keeps the name of a model of the model manager.
class CModelHolder {
public:
    CModelHolder() = default;
    virtual ~CModelHolder();
    CModelHolder(const CModelHolder&) = delete;
    CModelHolder& operator=(const CModelHolder&) = delete;

    virtual int Create(const char* name);
    virtual int Update() { return 1; }
    virtual int Render() { return 1; }

    char m_szName[64] = {};
};

struct GearContactRec {
    float x = 0.0f, y = 0.0f, z = 0.0f;   // model space
    int bNose = 0;
    int bEmitted = 0;
};

struct SmokeParticleRec {
    int iContact = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float life = 0.0f;
    float rate = 0.0f;
};

// One drawn part of the model: a surface of a frame, with its blend weights for the wing flex.
struct PlanePartRec {
    int iSurface = -1;
    int iFrame = -1;
    char szFrame[33] = {};
    std::vector<float> vWeights;          // two per vertex
    std::vector<dx::Vector3> vPositions;  // model space of its frame, as stored
};

class CPlaneModel : public CModelHolder {
public:
    static constexpr int kMaxContacts = 5;
    static constexpr int kParticles = 512;
    static constexpr int kBlock = 64;
    static constexpr int kMaxRotors = 4;

    CPlaneModel();
    ~CPlaneModel() override;

    int Create(const char* name) override;
    int Update() override;
    int Render() override;

    int SmoothSurfaces(int count, int bHasProps, const int anim[], const float target[]);
    void AnimateTextures();
    void InitTrail();
    void UpdateEffects();
    // The shadow pass: 1, or 0 when the effect manager cannot begin it.
    int DrawParts();
    void DrawLights();
    void DrawProp(const char* name, float speed);
    void DrawSmoke();

    // The loaded model's geometry, or null.
    CGeomManEntry* Entry() const;
    int LiveParticles() const;

    float m_matWorld[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int m_iFrameCounter = 0;
    float m_fPartSpeed[kMaxRotors] = {};
    float m_fPartPhase[kMaxRotors] = {};
    int m_iPartAnim[kMaxRotors] = {};
    int m_iPartCount = 0;
    int m_bHasProps = 0;
    float m_fFlex = 0.0f;
    float m_fFlexRate = 0.0f;
    int m_iPrevAirState = 2;
    int m_iSmokeDelay = 20;
    float m_fHalfSpan = 0.0f;
    float m_fBodyHalfWidth = 0.0f;
    float m_fRadius = 0.0f;
    int m_iContactCount = 0;
    GearContactRec m_Contacts[kMaxContacts];
    SmokeParticleRec m_Particles[kParticles];
    int m_iEmitFrames = 0;
    int m_bEmitted = 0;           // tyre smoke was emitted (or would have been) in this frame
    int m_bSunHidden = 0;

    std::vector<PlanePartRec> m_Parts;

private:
    void CreateDeviceObjects();
    void ReleaseDeviceObjects();
    void ReleaseWeightBuffers();
    void SetFlexMatrices(int frame) const;
    void DrawPart(size_t part, int points) const;
};

// The vertex-shader handles of the model vertex and of the model vertex with the two wing-flex
// weights on a second stream; 0 when they could not be made.
extern uint32_t g_VSh0;
extern uint32_t g_VSh1;
namespace gfx { class VertexBuffer; }
// The flex weights of each part, in part order (null for a part without vertices).
extern std::vector<gfx::VertexBuffer*> g_pFlexWeights;


// Night textures the model loads, in the order the lookup searches them.
extern const char* const g_NightTextures[9];
// The night texture of a day texture name, or null: same base name followed by "_n" and a
// four-character extension, bases compared without regard to case.
const char* FindNightTexture(const char* dayName);
