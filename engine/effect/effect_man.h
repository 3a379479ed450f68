// The effect manager: the game's effect files in a table of slots, their parameters, drawing
// through them, the aircraft's shadow map (a 256 x 256 render target drawn from the light and
// the transform into it) and the random bump texture. All of its state is held once for the
// program: every CEffectMan operates on the same state; the game uses g_EffectMan.
#pragma once
#include <cstdint>

#include "platform/gfx/device.h"

namespace gfx { class Effect; }
class CgmVB;

constexpr int EFFECT_SLOTS = 15;
constexpr uint32_t SHADOW_MAP_SIZE = 256;
constexpr uint32_t BUMP_MAP_SIZE = 128;

// The inputs the drawing code writes right before a draw.
enum EffectInput { EFFECT_IN_BS, EFFECT_IN_DT, EFFECT_IN_EVS, EFFECT_IN_L0, EFFECT_IN_L1, EFFECT_IN_COUNT };

// Where the effect manager reads the player's graphics-effect option (1 lets an effect fall
// back to its next valid technique, 0 forces the plain technique). Without a source the
// option reads 0.
using EffectsOptionSource = int (*)();
void SetEffectsOptionSource(EffectsOptionSource source);

class CEffectMan {
public:
    // Clears the table, the shadow pointers, the in-pass flag and the selection.
    void Init();
    // Reference counted: the first call loads the effect files, the shadow map and the bump
    // texture. 1.
    int Load();
    // Reference counted: the last call releases everything. 1.
    int Unload();
    void ReleaseAll();

    void SetLight(float lx, float ly, float lz, float tx, float ty, float tz);
    void SetShadowScale(float size);
    // Builds the light's view, projection and transform; the shadow is ready. 1.
    int SetupShadowLight();
    // 1 when drawing now goes into the shadow map; 0 when already in the pass or without map.
    int BeginShadowPass();
    int EndShadowPass();

    void SetDwordParams(gfx::DWORD a, gfx::DWORD b, gfx::DWORD c, gfx::DWORD d);
    void SetMatrixBM(const gfx::Matrix* m);
    void SetMatrixEVS(const gfx::Matrix* m);
    // The slot of the next draws; one outside the table is refused (logged).
    void SelectEffect(int slot);
    // Draws the buffer through the selected effect with colour as the texture factor. 1, or 0
    // (logged) when the slot holds no effect.
    int DrawMesh(CgmVB* vb, const float colour[4]);
    int DrawMeshEnv(CgmVB* vb, const float colour[4]);

    // The input slots (null passes on as null).
    void SetInputTexture(EffectInput which, gfx::Texture* texture);
    void SetInputMatrix(EffectInput which, const gfx::Matrix* m);   // BS, DT, L0 and L1

    // For tests and the drawing code.
    gfx::Effect* GetEffect(int slot) const;
    int GetLoadCount() const;
    int GetSelected() const;
    int IsShadowReady() const;
    int IsInShadowPass() const;
    gfx::Texture* GetShadowTexture() const;
    gfx::Texture* GetBumpTexture() const;
    const gfx::Matrix& GetLightView() const;
    const gfx::Matrix& GetLightProjection() const;
    const gfx::Matrix& GetLightTransform() const;
    const gfx::Matrix& GetShadowMatrix() const;
    // The slot that the last draw went through (-1 before any).
    int GetLastDrawSlot() const;
    // The file of a slot ("EFFECT\PCQD00.sha"), or null for a slot that stays empty.
    static const char* SlotFile(int slot);
    // The texture factor a colour gives (A, R, G, B from colour[3], [0], [1], [2]).
    static gfx::DWORD ColourFactor(const float colour[4]);
    // The environment matrix given to the effects as "mEV".
    static const gfx::Matrix& EnvironmentMatrix();
};

extern CEffectMan g_EffectMan;
