/*
 * Loads and animates the player aircraft's exterior model. Create loads the geometry by name
 * through CModelHolder, along with the shared, night and smoke textures. From the mesh it derives
 * per-vertex flex weights, the span, body width and radius, and up to kMaxContacts wheel contact
 * points. Each Update turns the rotor animations at the speeds SmoothSurfaces eases towards,
 * advances a wrapping frame counter and runs UpdateEffects. UpdateEffects reads the flight model,
 * control state and world matrices through g_pMyPlane and the ground height from g_vGroundQuery;
 * it spawns tyre smoke at the wheels on a change into air state 2 and swings the wing flex of the
 * largest models. InitTrail resets the smoke, rotor and flex state, and the destructor unloads the
 * textures Create loaded.
 */
#include "aircraft/plane_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "aircraft/control_state.h"
#include "aircraft/plane.h"
#include "engine/graph/graph_man.h"
#include "engine/model/geom_man.h"
#include "engine/tex/tex_man.h"
#include "engine/util/random.h"
#include "flight/plane_flight_model.h"
#include "state/game_env.h"
#include "world/ground_height.h"
#include "world/model_mesh.h"

// Night variants of day textures. FindNightTexture matches against these; Create loads every one
// and the destructor unloads every one.
const char* const g_NightTextures[9] = {
    "747_n.dds",    "747_jdf_n.dds",  "747_EX_n.dds",    "B777_n.dds",     "B777_EX_n.dds",
    "YS-11_n.dds",  "YS-11_EX_n.dds", "YS-11_jdf_n.dds", "YS-11_jm_n.dds",
};

namespace {

// The other textures Create loads, listed here so the destructor can unload the same set.
const char* const kOwnTextures[] = {"env2.dds",    "L_Tex01.dds", "L_Tex02.dds", "L_Tex03.dds",
                                    "L_Tex04.dds", "L_Tex05.dds", "L_Tex06.dds", "smoke.dds"};

CTexMan* TexMan() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pTexMan : nullptr; }

// False for a null string, so a surface without a texture name never matches a prefix.
bool Prefix(const char* s, const char* p) { return s != nullptr && std::strncmp(s, p, std::strlen(p)) == 0; }

// Unloads a texture unless it was never loaded (a missing file leaves no entry).
void UnloadIfLoaded(CTexMan* man, const char* name) {
    char base[128], ext[8];
    SplitFileName(name, base, ext, sizeof base, sizeof ext);
    // The manager is searched by the upper-case base name but unloaded by the full name as given.
    for (char* p = base; *p != 0; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (man->Find(base) >= 0) man->UnloadFree(name);
}

bool IsBodyPart(const char* name) { return Prefix(name, "VSTA") || Prefix(name, "RUDD") || Prefix(name, "BODY"); }

}  // namespace

// Compares the base case-insensitively, accepts n or N after the underscore and ignores the
// extension. For example "B777.dds" (base 4) matches "B777_n.dds" (length 10 = 4 + 2 + 4). Returns
// null for a null or too-short name, or when nothing matches.
const char* FindNightTexture(const char* dayName) {
    if (dayName == nullptr) return nullptr;
    const size_t len = std::strlen(dayName);
    // The base is the name without its four-character extension (".dds").
    if (len <= 4) return nullptr;
    const size_t base = len - 4;
    for (const char* night : g_NightTextures) {
        const size_t n = std::strlen(night);
        if (n != base + 2 + 4) continue;
        bool same = true;
        for (size_t i = 0; i < base && same; ++i)
            same = std::toupper(static_cast<unsigned char>(night[i])) ==
                   std::toupper(static_cast<unsigned char>(dayName[i]));
        if (same && night[base] == '_' && (night[base + 1] == 'n' || night[base + 1] == 'N')) return night;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

CModelHolder::~CModelHolder() {
    // A holder that never got a name unloads nothing.
    if (m_szName[0] != 0 && GetGeomMan() != nullptr) GetGeomMan()->UnloadFree(m_szName);
}

int CModelHolder::Create(const char* name) {
    // A null name is stored as empty, and a longer one is cut to fit the buffer.
    std::strncpy(m_szName, name != nullptr ? name : "", sizeof m_szName - 1);
    m_szName[sizeof m_szName - 1] = 0;
    if (GetGeomMan() != nullptr && m_szName[0] != 0) GetGeomMan()->NewLoad(m_szName);
    return 1;
}

// ---------------------------------------------------------------------------------------------

CPlaneModel::CPlaneModel() = default;

CPlaneModel::~CPlaneModel() {
    if (CTexMan* tex = TexMan()) {
        for (const char* name : g_NightTextures) UnloadIfLoaded(tex, name);
        for (const char* name : kOwnTextures) UnloadIfLoaded(tex, name);
    }
    ReleaseDeviceObjects();
}

// Looked up again on every call, so it is null whenever the geometry manager is missing or the
// model is not loaded.
CGeomManEntry* CPlaneModel::Entry() const {
    CGeomMan* man = GetGeomMan();
    return man != nullptr ? man->FindLoaded(m_szName) : nullptr;
}

int CPlaneModel::Create(const char* name) {
    CModelHolder::Create(name);
    std::fill(std::begin(m_fPartSpeed), std::end(m_fPartSpeed), 0.0f);
    std::fill(std::begin(m_fPartPhase), std::end(m_fPartPhase), 0.0f);
    if (CTexMan* tex = TexMan()) {
        tex->NewLoad("env2.dds");
        for (int i = 1; i <= 6; ++i) {
            char n[16];
            std::snprintf(n, sizeof n, "L_Tex0%d.dds", i);
            tex->NewLoad(n);
        }
        for (const char* night : g_NightTextures) tex->NewLoad(night);
        tex->NewLoad("smoke.dds");
    }

    m_Parts.clear();
    m_fHalfSpan = 0.0f;
    m_fBodyHalfWidth = 0.0f;
    m_fRadius = 0.0f;
    m_iContactCount = 0;
    CGeomManEntry* entry = Entry();
    // With no loaded entry the mesh stays empty, leaving no parts, no contacts and zero extents
    // and radius.
    CModelMesh mesh;
    if (entry != nullptr) LoadModelMesh(&entry->m_Geom, &mesh);

    // Model-space x of every vertex, and the extents.
    float maxSq = 0.0f;
    for (size_t s = 0; s < mesh.surfaces.size(); ++s) {
        const CMeshSurface& surf = mesh.surfaces[s];
        PlanePartRec part;
        part.iSurface = static_cast<int>(s);
        part.iFrame = surf.iFrame;
        std::strncpy(part.szFrame, mesh.FrameName(surf.iFrame), sizeof part.szFrame - 1);
        part.vPositions = surf.vPositions;
        const dx::Matrix world = mesh.FrameWorld(surf.iFrame);
        part.vWeights.assign(surf.vPositions.size() * 2, 0.0f);
        const bool body = IsBodyPart(part.szFrame);
        float sumX = 0.0f;
        // Each vertex is taken into model space by its frame's world matrix, and its x is parked
        // in the even weight slot for the pass below. VSTA, RUDD and BODY frames widen the body
        // half width; every other frame widens the half span.
        for (size_t v = 0; v < surf.vPositions.size(); ++v) {
            dx::Vector3 m;
            dx::Vec3TransformCoord(&m, &surf.vPositions[v], &world);
            part.vWeights[2 * v] = m.x;
            sumX += m.x;
            if (body) m_fBodyHalfWidth = std::max(m_fBodyHalfWidth, std::fabs(m.x));
            else m_fHalfSpan = std::max(m_fHalfSpan, std::fabs(m.x));
            maxSq = std::max(maxSq, m.x * m.x + m.y * m.y + m.z * m.z);
        }
        // A propeller's first slot gets the mean x of its vertices, so its weights below are
        // computed at its centre.
        if (Prefix(part.szFrame, "PROP") && !surf.vPositions.empty())
            part.vWeights[0] = sumX / static_cast<float>(surf.vPositions.size());
        m_Parts.push_back(std::move(part));
    }
    m_fRadius = std::sqrt(maxSq);

    // The flex weights: the body is rigid, a wing bends in proportion to its distance from it.
    for (PlanePartRec& part : m_Parts) {
        const size_t n = part.vWeights.size() / 2;
        for (size_t v = 0; v < n; ++v) {
            const float x = part.vWeights[2 * v];
            // Example with half span 30 and body half width 3: x = 15 gives j = 0.5 and weights
            // 0.5, 0.5; x = -15 gives 0.5, 0; x = 2 lies within the body and gives 1, 0.
            const float j = (std::fabs(x) > m_fBodyHalfWidth && m_fHalfSpan > 0.0f) ? x / m_fHalfSpan : 0.0f;
            part.vWeights[2 * v] = 1.0f - std::fabs(j);
            part.vWeights[2 * v + 1] = std::max(j, 0.0f);
        }
        if (Prefix(part.szFrame, "PROP")) {
            // Every propeller vertex copies the centre's weights, so the propeller bends as one
            // piece.
            for (size_t v = 1; v < n; ++v) {
                part.vWeights[2 * v] = part.vWeights[0];
                part.vWeights[2 * v + 1] = part.vWeights[1];
            }
        }
    }

    m_fFlex = 0.0f;
    m_iPrevAirState = 2;
    m_iSmokeDelay = 20;
    for (SmokeParticleRec& p : m_Particles) p = SmokeParticleRec();
    m_iContactCount = 0;
    if (entry != nullptr) {
        for (const PlanePartRec& part : m_Parts) {
            const CBsoSurface* surf = entry->m_Geom.GetSurface(part.iSurface);
            if (surf == nullptr || part.vPositions.empty()) continue;
            const char* tex = surf->iTexture >= 0 ? entry->m_Geom.GetTextureName(surf->iTexture) : nullptr;
            // Wheel contacts are the surfaces whose texture name starts with GCOL; each takes its
            // first vertex in model space, and a frame beginning NG_C marks the nose wheel.
            if (!Prefix(tex, "GCOL")) continue;
            // The store holds five wheels; a model with more keeps the first five.
            if (m_iContactCount >= kMaxContacts) break;
            dx::Vector3 m;
            const dx::Matrix world = mesh.FrameWorld(part.iFrame);
            dx::Vec3TransformCoord(&m, &part.vPositions[0], &world);
            GearContactRec& c = m_Contacts[m_iContactCount++];
            c.x = m.x;
            c.y = m.y;
            c.z = m.z;
            c.bNose = Prefix(part.szFrame, "NG_C") ? 1 : 0;
            c.bEmitted = 0;
        }
    }
    CreateDeviceObjects();
    return 1;
}

int CPlaneModel::Update() {
    AnimateTextures();
    // The counter runs 0..1799 and then wraps to 0.
    if (++m_iFrameCounter > 1799) m_iFrameCounter = 0;
    UpdateEffects();
    return 1;
}

int CPlaneModel::SmoothSurfaces(int count, int bHasProps, const int anim[], const float target[]) {
    count = std::clamp(count, 0, kMaxRotors);
    m_iPartCount = count;
    m_bHasProps = bHasProps;
    // Each call moves a rotor's speed 1/(10c) of the way to its target. With half span 15 that is
    // 1/200 (c = 20), otherwise 1/50, so the first step from 0 towards 1 is 0.005 or 0.02.
    const float c = (m_fHalfSpan > 10.0f && m_fHalfSpan < 20.0f) ? 20.0f : 5.0f;
    for (int i = 0; i < count; ++i) {
        m_fPartSpeed[i] += (target[i] - m_fPartSpeed[i]) / (c * 10.0f);
        m_iPartAnim[i] = anim[i];
    }
    return 1;
}

void CPlaneModel::AnimateTextures() {
    CGeomManEntry* entry = Entry();
    for (int i = 0; i < m_iPartCount; ++i) {
        // Only the fractional part of speed × 1.99 is added to the phase: speed 0.5 adds 0.995 and
        // speed 1 adds 0.99 per call. The phase wraps once it passes 1.
        const float turn = m_fPartSpeed[i] * 1.99f;
        const float step = turn - std::trunc(turn);
        m_fPartPhase[i] += step;
        if (m_fPartPhase[i] > 1.0f) m_fPartPhase[i] -= 1.0f;
        if (entry != nullptr) entry->m_Geom.SetAnimationTime(m_iPartAnim[i], m_fPartPhase[i]);
    }
}

// Restores the state Create leaves, including the 20-call smoke delay, without touching the parts
// or contacts.
void CPlaneModel::InitTrail() {
    m_iFrameCounter = 0;
    m_iPrevAirState = 2;
    m_iSmokeDelay = 20;
    m_bEmitted = 0;
    for (SmokeParticleRec& p : m_Particles) p.life = 0.0f;
    std::fill(std::begin(m_fPartSpeed), std::end(m_fPartSpeed), 0.0f);
    std::fill(std::begin(m_fPartPhase), std::end(m_fPartPhase), 0.0f);
    m_fFlex = 0.0f;
    m_fFlexRate = 0.0f;
}

int CPlaneModel::LiveParticles() const {
    int n = 0;
    for (const SmokeParticleRec& p : m_Particles) n += p.life > 0.0f ? 1 : 0;
    return n;
}

void CPlaneModel::UpdateEffects() {
    // The touchdown sound follows this flag: it holds for one frame only.
    m_bEmitted = 0;
    if (g_pMyPlane == nullptr) return;
    const CPlaneFlightModel* fm = g_pMyPlane->m_pFlightModel;
    // Cloud level 8 and up counts as rain. f scales the smoke by model size: half spans under 10,
    // 10..20 and over 20 give 0, 2 and 4 when dry, and 0.5, 1 and 2 in rain.
    const bool rain = g_GameEnv.FlightStat.iCloudLevel >= 8;
    float f;
    if (!rain) f = m_fHalfSpan < 10.0f ? 0.0f : (m_fHalfSpan < 20.0f ? 2.0f : 4.0f);
    else f = m_fHalfSpan < 10.0f ? 0.5f : (m_fHalfSpan < 20.0f ? 1.0f : 2.0f);

    // Zero acceleration on components 0 and 1, with component 2 between -9.9 and -9.8, closes any
    // emission window and sets the previous air state to 2, so that frame cannot start one.
    if (fm != nullptr && std::fabs(fm->m_dAcc[0]) <= 0.0001 && std::fabs(fm->m_dAcc[1]) <= 0.0001 &&
        fm->m_dAcc[2] >= -9.9 && fm->m_dAcc[2] <= -9.8) {
        m_iEmitFrames = 0;
        m_iPrevAirState = 2;
    }

    const int airState = fm != nullptr ? fm->m_iAirState : 2;
    // For 20 calls after Create or InitTrail no particle moves and no touchdown is looked for. The
    // previous air state is still updated, so a change into state 2 during the delay is never
    // acted on.
    if (m_iSmokeDelay > 0) {
        --m_iSmokeDelay;
    } else {
        for (SmokeParticleRec& p : m_Particles) {
            if (!(p.life > 0.0f)) continue;
            // The f here cancels the f in rate, so loss is k·(root + 2)/256. A main-wheel particle
            // at b = e = 0 loses 3/256 a frame and lasts about 85 frames; rain doubles that loss
            // to about 43 frames, and a nose-wheel particle in rain loses 4.5/256, about 57
            // frames.
            float loss = p.rate / f * 4.0f / 256.0f;
            if (m_Contacts[std::clamp(p.iContact, 0, kMaxContacts - 1)].bNose != 0) loss *= 2.0f;
            if (rain) loss *= 2.0f;
            p.life -= loss;
            p.x += p.vx;
            p.y += p.vy;
            p.z += p.vz;
        }
        // A change into air state 2 from any other opens a 30-frame window in which each wheel may
        // emit once.
        if (airState == 2 && m_iPrevAirState != 2) m_iEmitFrames = 30;
        if (m_iEmitFrames > 0) {
            --m_iEmitFrames;
            const float ground = g_vGroundQuery.y;
            if (g_pMyPlane->m_ControlState.GetGearExtension() > 0.9f && ground > 0.0f) {
                const float* W = m_matWorld;
                for (int c = 0; c < m_iContactCount; ++c) {
                    GearContactRec& con = m_Contacts[c];
                    // Takes the contact to world axes, with the translation in W[12..14].
                    const float wx = con.x * W[0] + con.y * W[4] + con.z * W[8] + W[12];
                    const float wy = con.x * W[1] + con.y * W[5] + con.z * W[9] + W[13];
                    const float wz = con.x * W[2] + con.y * W[6] + con.z * W[10] + W[14];
                    // A wheel more than 1 m above the ground rearms, so it can emit again if it
                    // comes down inside the window.
                    if (wy > ground + 1.0f) {
                        con.bEmitted = 0;
                        continue;
                    }
                    if (con.bEmitted != 0) continue;
                    int block = -1;
                    // A block is free when its first particle is dead. With none free, the wheel
                    // neither smokes nor sets the sound flag, and it is tried again next frame.
                    for (int b = 0; b < kParticles / kBlock; ++b) {
                        if (!(m_Particles[b * kBlock].life > 0.0f)) {
                            block = b;
                            break;
                        }
                    }
                    if (block < 0) continue;
                    con.bEmitted = 1;
                    m_bEmitted = 1;
                    // A light aircraft on a dry runway leaves no smoke, only the sound.
                    if (f == 0.0f) continue;
                    const float k = con.bNose != 0 ? 0.75f : 1.0f;
                    const float vN = fm != nullptr ? static_cast<float>(fm->m_dVel[0]) : 0.0f;
                    const float vE = fm != nullptr ? static_cast<float>(fm->m_dVel[1]) : 0.0f;
                    for (int i = 0; i < kBlock; ++i) {
                        const float r1 = static_cast<float>(GameRand()) / 32767.0f;
                        const float r2 = static_cast<float>(GameRand()) / 32767.0f;
                        // e is scaled by sqrt(1 − b²), so (b, e) lies in the unit disc. It sets
                        // the spawn offset f·k·(b, e) on x and z and an outward drift of a
                        // fortieth of that offset per frame.
                        const float b = 2.0f * r1 - 1.0f;
                        const float e = (2.0f * r2 - 1.0f) * std::sqrt(std::max(0.0f, 1.0f - b * b));
                        SmokeParticleRec& p = m_Particles[block * kBlock + i];
                        p.iContact = c;
                        p.x = wx + f * b * k;
                        p.y = ground;
                        p.z = wz + f * e * k;
                        // in is (e·vN + b·vE)/18000 and adds a drift along (vE, vN), largest for
                        // particles whose offset points along the velocity.
                        const float in = (e * vN + b * vE) * 0.000055555556f;
                        p.vx = f * b * 0.1f * k * 0.25f + in * vE;
                        p.vy = 0.0f;
                        p.vz = vN * in + f * k * e * 0.1f * 0.25f;
                        p.life = 1.0f;
                        p.rate = f * k * (std::sqrt(1.0f - b * b + e * e) + 2.0f) * 0.25f;
                    }
                }
            }
        } else {
            // Outside the window every wheel rearms.
            for (int c = 0; c < m_iContactCount; ++c) m_Contacts[c].bEmitted = 0;
        }
    }
    m_iPrevAirState = airState;

    // Wing flex runs only for half spans over 20; smaller models keep their flex.
    if (m_fHalfSpan > 20.0f && fm != nullptr) {
        const CMatrix& w = g_pMyPlane->m_matWorldCopy;
        // The model's acceleration in the world's axes (x east, y up, z north) on the up axis.
        const float ax = static_cast<float>(fm->m_dAcc[1]);
        const float ay = static_cast<float>(fm->m_dAcc[2]);
        const float az = static_cast<float>(fm->m_dAcc[0]);
        const float up = ax * w.m[4] + ay * w.m[5] + az * w.m[6];
        // With up = -9.8 the target is 0.45 − 0.552 = −0.102, clamped to −0.015625; with up = 0 it
        // is 0.45, clamped to 0.05.
        const float target = std::clamp(0.45f + 0.552f * up / 9.8f, -0.015625f, 0.05f);
        // A damped spring. From flex 0 towards 0.05, the rate and the flex both become 0.0015625,
        // and then the rate falls to about 0.00117.
        m_fFlexRate += (target - m_fFlex) * 0.03125f;
        m_fFlex += m_fFlexRate;
        m_fFlexRate *= 0.75f;
    }
}
