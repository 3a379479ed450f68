/*
 * Runs the player's aircraft: LoadModel builds its frames, flight model, panel, sounds and part
 * animations for one aircraft kind, and each Update advances it one 1/30-s frame. Update moves the
 * flap, gear, reverser, spoiler and axis states in the CControlState toward what Command asked. It
 * steps the flight model in 1/120-s substeps through ApplyFrame, reads position and attitude back
 * into the world matrix, and drives part animations, panel, rotors and 3D sound. Command only sets
 * targets and states, and the axis targets are cleared at the end of each Update, so a held input
 * must be sent every frame.
 */
#include "aircraft/plane.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "aircraft/plane_model.h"
#include "aircraft/plane_tables.h"
#include "engine/graph/graph_man.h"
#include "engine/model/geom_man.h"
#include "engine/obj/frame.h"
#include "engine/sound/sound_man.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "flight/flight_env.h"
#include "flight/plane_flight_model.h"
#include "flight/plane_spec.h"
#include "panel/gauge_attitude.h"
#include "panel/gauge_heading.h"
#include "platform/d3dx/dxmath.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "worlddraw/aircraft_link.h"
#include "worlddraw/cloud.h"

// Set by the constructor and cleared by the destructor only while it still points at that object;
// SavePlaneState and LoadPlaneState act through it rather than through this.
CObjPlane* g_pMyPlane = nullptr;
CObjMyShipBase* g_pCameraShip = nullptr;
// The position at the previous StepSounds call, from which the sound's direction of travel is
// taken.
CVec3 g_vSoundPrevPos;
// The bogie tilts persist between frames and are shared by every instance: the 747 value moves
// between 0.5 and 1, the 777 one between 0 and 0.5.
float g_fBogieTilt747 = 0.5f;
float g_fBogieTilt777 = 0.5f;

namespace {

// Every texture the destructor tries to unload, including ones a given aircraft never loaded.
const char* const kReleasedTextures[] = {
    "A36.dds",        "Seneca.dds",     "747.dds",         "C172.dds",       "YS-11.dds",
    "B777.dds",       "A36_ex.dds",     "Seneca_ex.dds",   "747_ex.dds",     "747_jdf.dds",
    "C172_ex.dds",    "YS-11_ex.dds",   "YS-11_jdf.dds",   "YS-11_jm.dds",   "B777_ex.dds",
    "747_n.dds",      "YS-11_n.dds",    "B777_n.dds",      "747_ex_n.dds",   "747_jdf_n.dds",
    "YS-11_ex_n.dds", "YS-11_jdf_n.dds", "YS-11_jm_n.dds", "B777_ex_n.dds",
};

CTexMan* TexMan() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pTexMan : nullptr; }

// Unloads a texture the aircraft may have used; one that was never loaded is no error here.
void UnloadIfLoaded(CTexMan* man, const char* name) {
    // The lookup uses the base name in upper case, while UnloadFree gets the name as given,
    // extension included.
    char base[128], ext[8];
    SplitFileName(name, base, ext, sizeof base, sizeof ext);
    for (char* p = base; *p != 0; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (man->Find(base) >= 0) man->UnloadFree(name);
}

constexpr double kDegToRad = std::numbers::pi * (1.0 / 180.0);

// Copies the floats as they are, keeping their element order unchanged.
CMatrix FromDx(const dx::Matrix& m) {
    CMatrix out;
    out.SetFloats(m.Floats());
    return out;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// What the world's drawing asks of the aircraft: where it is, where its model is drawn, and
// its shadow.
int HookPosition(CObjPlane* plane, CVec3* out) {
    *out = plane->m_vPos;
    // Always succeeds; the position is the one Update last set, start offset included.
    return 1;
}
// Fails without a model; otherwise it copies the model's raw world matrix, which Update last
// filled from m_matWorld.
int HookModelWorld(CObjPlane* plane, gfx::Matrix* out) {
    if (plane->m_pModel == nullptr) return 0;
    std::memcpy(out->Floats(), plane->m_pModel->m_matWorld, sizeof plane->m_pModel->m_matWorld);
    return 1;
}
int HookShadow(CObjPlane* plane) { return plane->m_pModel != nullptr ? plane->m_pModel->DrawParts() : 0; }

}  // namespace

// Piecewise-linear lookup over six points X, with volumes U and pitches Q scaled by 0.001 and
// 0.002. Below X[0] the volume is 0 and the pitch is Q[0]'s. At or beyond X[5], or where no
// ascending segment holds x, both are 0. Example: X[0]=0, X[1]=500, U[0]=0, U[1]=1000 and x=250
// give volume 0.5.
void EvaluateSoundCurve(const CPlaneSound& s, float x, float* volume, float* pitch) {
    const float* X = s.m_fPoints;
    const float* U = s.m_fVolumes;
    const float* Q = s.m_fPitches;
    if (x < X[0]) {
        *volume = 0.0f;
        *pitch = Q[0] * 0.002f;
        return;
    }
    for (int k = 0; k < 5; ++k) {
        if (X[k] <= x && x < X[k + 1]) {
            // A zero-width segment, or x exactly on its left point, takes the left values; this
            // also keeps w from being 0 in the division.
            if (X[k] != X[k + 1] && X[k] != x) {
                const float d = x - X[k];
                const float w = X[k + 1] - X[k];
                *volume = (U[k] + d * (U[k + 1] - U[k]) / w) * 0.001f;
                *pitch = (Q[k] + d * (Q[k + 1] - Q[k]) / w) * 0.002f;
            } else {
                *volume = U[k] * 0.001f;
                *pitch = Q[k] * 0.002f;
            }
            return;
        }
    }
    *volume = 0.0f;
    *pitch = 0.0f;
}

// The last aircraft constructed takes over all three hooks and both global pointers.
CObjPlane::CObjPlane() {
    g_pMyPlane = this;
    g_pPanelAircraft = this;
    g_WorldAircraft.getPosition = HookPosition;
    g_WorldAircraft.getModelWorld = HookModelWorld;
    g_WorldAircraft.drawShadowParts = HookShadow;
}

// The flight model is detached from the instruments before m_Instruments is reset below, so it is
// never left pointing at instruments that are gone. Slots 1 to 12 are released only if loaded, and
// the globals are cleared only while they still point here.
CObjPlane::~CObjPlane() {
    delete m_pModel;
    m_pModel = nullptr;
    if (CTexMan* tex = TexMan()) {
        for (const char* name : kReleasedTextures) UnloadIfLoaded(tex, name);
    }
    if (m_pFlightModel != nullptr) {
        m_pFlightModel->DetachInstruments();
        m_pFlightModel->Release();
        delete m_pFlightModel;
        m_pFlightModel = nullptr;
    }
    m_Instruments.reset();
    delete m_pRootFrame;
    m_pRootFrame = nullptr;
    if (g_pSoundMan != nullptr) {
        // Only the airliners' banks fill slot 12; an empty slot is nothing to release.
        for (int slot = 1; slot <= 12; ++slot)
            if (g_pSoundMan->IsSoundLoaded(slot)) g_pSoundMan->ReleaseSound(slot);
    }
    if (g_pMyPlane == this) g_pMyPlane = nullptr;
    if (g_pPanelAircraft == this) g_pPanelAircraft = nullptr;
    m_InstPanel.Release();
}

void CObjPlane::SetStartPos(float x, float y, float z) { m_vStartPos.Set(x, y, z); }

// Angles arrive in degrees and are kept in the members, which CreateFlightModel converts again. An
// existing flight model gets them at once in radians: heading in m_dAtt[0], pitch in [1], bank in
// [2].
void CObjPlane::SetStartAttitude(float heading, float pitch, float bank) {
    m_fHeading = heading;
    m_fPitch = pitch;
    m_fBank = bank;
    if (m_pFlightModel != nullptr) {
        m_pFlightModel->m_dAtt[0] = heading * kDegToRad;
        m_pFlightModel->m_dAtt[1] = pitch * kDegToRad;
        m_pFlightModel->m_dAtt[2] = bank * kDegToRad;
    }
}

// While locked, Command ignores input outside replays, and a nonzero value makes Update hold full
// brake every frame; unlocking clears both.
void CObjPlane::SetControlLock(int lock, int value) {
    if (lock != 0) {
        m_bControlLock = 1;
        m_bLockBrake = value;
    } else {
        m_bControlLock = 0;
        m_bLockBrake = 0;
    }
}

CGeomManEntry* CObjPlane::FindModel(CGeomMan* man, const char* name) {
    if (man == nullptr || name == nullptr) return nullptr;
    return man->GetEntry(man->Find(name));
}

// Reads 0 until instruments have been created.
float CObjPlane::IndicatedAirspeed() const {
    return m_Instruments ? static_cast<float>(m_Instruments->m_SpeedMon.m_dIAS) : 0.0f;
}

float CObjPlane::VerticalSpeedFpm() const {
    return m_Instruments ? static_cast<float>(m_Instruments->m_AltMon.GetVerticalSpeedFpm()) : 0.0f;
}

// Only air state 1 counts as airborne; with no flight model the aircraft counts as on the ground.
int CObjPlane::IsAirborne() const { return m_pFlightModel != nullptr && m_pFlightModel->m_iAirState == 1 ? 1 : 0; }

// Builds the chain root, turn frame, two plain frames and inner frame, whose world matrix Update
// multiplies into the aircraft's. An unknown kind (no info) still gets frames, a flight model,
// sounds and retractable gear, but no spoiler, reverser, panel, model or part animations. Always
// returns 1.
int CObjPlane::LoadModel(int kind) {
    m_iPlaneType = kind;
    const PlaneKindInfo* info = GetPlaneKindInfo(kind);

    // The old root goes; the child pointers are then overwritten by the new chain.
    delete m_pRootFrame;
    m_pRootFrame = new CNamedFrame("CD3DFile_Frame");
    m_pRootFrame->SetPos(m_vPos);
    m_pTurnFrame = new CNamedFrame("CD3DFile_Frame");
    m_pTurnFrame->m_matLocal.RotateXYZ(0.0f, 180.0f, 0.0f);
    m_pTurnFrame->SetPos(0.0f, 0.0f, 0.0f);
    m_pRootFrame->AddChild(m_pTurnFrame);
    m_pFrame3 = new CNamedFrame("CD3DFile_Frame");
    m_pFrame3->SetPos(0.0f, 0.0f, 0.0f);
    m_pTurnFrame->AddChild(m_pFrame3);
    m_pFrame4 = new CNamedFrame("CD3DFile_Frame");
    m_pFrame3->AddChild(m_pFrame4);
    m_pInnerFrame = new CNamedFrame("CD3DFile_Frame");
    m_pFrame4->AddChild(m_pInnerFrame);
    // The root goes back to the origin here; Update moves it to the aircraft's position every
    // frame.
    m_pRootFrame->SetPos(0.0f, 0.0f, 0.0f);

    // Resetting before the new flight model exists makes the first frame recorded or played carry
    // a keyframe of it.
    m_ControlState.ResetReplay();
    CreateFlightModel();

    m_bHasSpoiler = info != nullptr ? info->bSpoilerReverser : 0;
    // Reversers come with spoilers: both follow the same flag.
    m_bHasReverser = m_bHasSpoiler;
    m_bRetractableGear = info != nullptr ? info->bRetractableGear : 1;
    // Fixed gear is down and locked from the first frame, whatever the start sends.
    if (m_bRetractableGear == 0) m_fGearRetract = 0.0f;

    m_InstPanel.m_iDialRed = 0;
    m_InstPanel.m_iDialGreen = 255;
    m_InstPanel.m_iDialBlue = 0;
    if (info != nullptr) m_InstPanel.Create(info->iPanelKind);

    SetUpSounds();
    if (g_pSoundMan != nullptr) g_pSoundMan->SetSeVolume(g_GameStat.fVolume[1]);

    // Every slot is marked -1 before the info check, so an unknown kind or a missing model leaves
    // no animation set.
    std::fill(std::begin(m_iAnim), std::end(m_iAnim), -1);
    if (info == nullptr) return 1;
    delete m_pModel;
    m_pModel = new CPlaneModel;
    m_pModel->Create(info->szModel);

    CGeomManEntry* entry = FindModel(GetGeomMan(), info->szModel);
    // An entry whose file could not be read is named but empty: it holds no parts to animate.
    if (entry != nullptr && entry->m_iState != 1) entry = nullptr;
    if (entry == nullptr) {
        DebugPrintf("*** CObjPlane::LoadModel() : no model %s, no part animations \n", info->szModel);
        return 1;
    }
    int count = 0;
    // List entry i goes into anim slot i, loaded from Media\DATA; entries past kPlaneAnimSlots are
    // not loaded.
    const char* const* list = GetPartAnimList(info->iFamily, &count);
    for (int i = 0; i < count && i < kPlaneAnimSlots; ++i) {
        const std::string path = std::string(".\\Media\\DATA\\") + list[i];
        m_iAnim[i] = static_cast<int>(entry->m_Geom.LoadScn(path.c_str()));
    }
    return 1;
}

// The model's axes differ from the world's: m_dPos[0] takes world z, [1] world x and [2] the
// height, which starts at 0, and Update reads them back the same way. place runs before Init and
// again after LoadSpec and AttachInstruments, so the model holds the start position and attitude
// after those calls.
int CObjPlane::CreateFlightModel() {
    if (m_pModel != nullptr) m_pModel->InitTrail();
    if (m_pFlightModel != nullptr) {
        m_pFlightModel->DetachInstruments();
        m_pFlightModel->Release();
        delete m_pFlightModel;
    }
    m_pFlightModel = new CPlaneFlightModel;
    auto place = [this] {
        g_GroundHeight = m_fGroundLevel;
        m_pFlightModel->m_dPos[0] = m_vPos.z;
        m_pFlightModel->m_dPos[1] = m_vPos.x;
        m_pFlightModel->m_dPos[2] = 0.0;
        m_pFlightModel->m_dAtt[0] = m_fHeading * kDegToRad;
        m_pFlightModel->m_dAtt[1] = m_fPitch * kDegToRad;
        m_pFlightModel->m_dAtt[2] = m_fBank * kDegToRad;
    };
    place();
    m_pFlightModel->Init();
    m_pFlightModel->LoadSpec(GetPlaneSpec(m_iPlaneType));
    m_Instruments.reset();
    m_Instruments.emplace();
    m_pFlightModel->AttachInstruments(&*m_Instruments);
    place();
    // The position written above only lasts until the first step, which integrates from the
    // model's whole-metre and fraction parts. A replay keyframe taken before that step must
    // hold the position the model really flies from, or the playback starts elsewhere.
    for (int i = 0; i < 3; ++i)
        m_pFlightModel->m_dPos[i] = m_pFlightModel->m_dPosInt[i] + m_pFlightModel->m_dPosFrac[i];
    // A new model starts with spoilers stowed, parking brake off, wheel brake full and gear input
    // 1.
    m_ControlState.SetSpoiler(0.0f);
    m_ControlState.SetSpoilerState(0);
    m_pFlightModel->SetInput(INPUT_PARKING_BRAKE, 0.0, 0);
    m_pFlightModel->SetInput(INPUT_BRAKE, 1.0, 0);
    m_pFlightModel->SetInput(INPUT_GEAR, 1.0, 0);
    return 1;
}

// Resets the replay so the new model's first frame carries a keyframe.
int CObjPlane::RecreateFlightModel() {
    m_ControlState.ResetReplay();
    return CreateFlightModel();
}

// Works on g_pMyPlane, not on this; returns 0 when there is no aircraft or flight model.
int CObjPlane::SavePlaneState(CPlaneState* out) {
    if (g_pMyPlane == nullptr || g_pMyPlane->m_pFlightModel == nullptr) return 0;
    g_pMyPlane->m_pFlightModel->GetState(out);
    return 1;
}

void CObjPlane::LoadPlaneState(const CPlaneState* in) {
    if (g_pMyPlane == nullptr || g_pMyPlane->m_pFlightModel == nullptr) return;
    g_pMyPlane->m_pFlightModel->SetState(in, 1);
}

// When not paused, the animation times of these seven slots are set back to 0 after rendering, in
// this order.
int CObjPlane::DrawParts() {
    if (m_pModel == nullptr) return 1;
    m_pModel->Render();
    if (g_GameEnv.bPause == 0) {
        CGeomManEntry* entry = m_pModel->Entry();
        if (entry != nullptr) {
            for (int i : {5, 6, 4, 2, 3, 0, 1}) entry->m_Geom.SetAnimationTime(m_iAnim[i], 0.0f);
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Per-frame update

int CObjPlane::Update() {
    // While paused, only the reverser stow, read-back, part animations, frames and the release of
    // sound cues run.
    const int paused = g_GameEnv.bPause != 0;
    CControlState& cs = m_ControlState;

    // 1. A deployed reverser stows by itself when slow or in the air.
    {
        // Only a deployed reverser (state 2) is stowed. The airborne test looks at the camera
        // ship's aircraft, not at this one.
        bool stow = IndicatedAirspeed() < 55.0f;
        if (g_pCameraShip != nullptr && g_pCameraShip->m_pPlane != nullptr &&
            g_pCameraShip->m_pPlane->m_pFlightModel != nullptr &&
            g_pCameraShip->m_pPlane->m_pFlightModel->m_iAirState == 1)
            stow = true;
        int s = cs.GetReverserState();
        if (stow && s == 2) s = 3;
        cs.SetReverserState(s);
    }

    bool replayEnded = false;
    if (!paused) {
        // 3. Flap lever.
        m_iFlapLever = cs.GetFlapLever();
        m_fFlaps = cs.GetFlaps();
        float aux = cs.GetFlapAux();
        const float s = m_fFlapStep;
        // Even lever values are detents (flaps 0, 0.25, 0.5, 1.0), and odd values travel between
        // them in the direction of m_fFlapStep, which Command sets. The flaps are read back from
        // the quantised record each frame, so a 0.01 step (1.27 units) moves exactly one unit a
        // frame, and from 0 the lever reaches detent 2 on the 32nd frame. Only travel between 0
        // and 0.25 moves the aux value, at four times the flap step.
        switch (m_iFlapLever) {
        case 0:
            m_fFlaps = 0.0f;
            aux = 0.0f;
            break;
        case 1:
            m_fFlaps += s;
            if (s >= 0.0f && m_fFlaps >= 0.25f) m_iFlapLever = 2;
            if (s < 0.0f && m_fFlaps <= 0.0f) m_iFlapLever = 0;
            aux = Clamp01(aux + 4.0f * s);
            break;
        case 2:
            m_fFlaps = 0.25f;
            aux = 1.0f;
            break;
        case 3:
            m_fFlaps += s;
            if (s >= 0.0f && m_fFlaps >= 0.5f) m_iFlapLever = 4;
            if (s < 0.0f && m_fFlaps <= 0.25f) m_iFlapLever = 2;
            break;
        case 4:
            m_fFlaps = 0.5f;
            break;
        case 5:
            m_fFlaps += s;
            if (s >= 0.0f && m_fFlaps >= 1.0f) m_iFlapLever = 6;
            if (s < 0.0f && m_fFlaps <= 0.5f) m_iFlapLever = 4;
            break;
        case 6:
            m_fFlaps = 1.0f;
            break;
        default:
            break;
        }
        cs.SetFlapLever(m_iFlapLever);
        cs.SetFlaps(m_fFlaps);
        cs.SetFlapAux(aux);

        // 4. Landing gear.
        if (m_bRetractableGear != 0) {
            // m_fGearRetract runs from 0 (down) to 1 (up). The moving states change it by 0.005 a
            // frame, about 200 frames for a full travel, and switch the lever to its end state on
            // arrival.
            m_iGearLever = cs.GetGearLever();
            switch (m_iGearLever) {
            case 0: m_fGearRetract = 0.0f; break;
            case 2: m_fGearRetract = 1.0f; break;
            case 1:
                m_fGearRetract -= 0.005f;
                if (m_fGearRetract < 0.0f) {
                    m_fGearRetract = 0.0f;
                    m_iGearLever = 0;
                }
                break;
            case 3:
                m_fGearRetract += 0.005f;
                if (m_fGearRetract > 1.0f) {
                    m_fGearRetract = 1.0f;
                    m_iGearLever = 2;
                }
                break;
            default: break;
            }
            cs.SetGearLever(m_iGearLever);
            m_InstPanel.m_iGearLamp = m_iGearLever;
        } else {
            // Fixed gear is held down with the lever at 0 every frame.
            cs.SetGearExtension(1.0f);
            cs.SetGearLever(0);
            m_InstPanel.m_iGearLamp = 0;
            m_fGearRetract = 0.0f;
        }

        // 5. Reversers.
        if (m_bHasReverser != 0) {
            // The reverser moves 0.05 a frame and the spoiler 0.1, both read back through the x127
            // record, so they take a little over 20 and 10 frames. Only states 1 and 3 move them.
            float v = cs.GetReverse();
            int st = cs.GetReverserState();
            if (st == 1) {
                v += 0.05f;
                if (v >= 1.0f) {
                    v = 1.0f;
                    st = 2;
                }
            } else if (st == 3) {
                v -= 0.05f;
                if (v <= 0.0f) {
                    v = 0.0f;
                    st = 0;
                }
            }
            cs.SetReverse(v);
            cs.SetReverserState(st);
        }

        // 6. Spoiler.
        if (m_bHasSpoiler != 0) {
            float v = cs.GetSpoiler();
            int st = cs.GetSpoilerState();
            if (st == 1) {
                v += 0.1f;
                if (v >= 1.0f) {
                    v = 1.0f;
                    st = 2;
                }
            } else if (st == 3) {
                v -= 0.1f;
                if (v <= 0.0f) {
                    v = 0.0f;
                    st = 0;
                }
            }
            cs.SetSpoiler(v);
            cs.SetSpoilerState(st);
        }

        // 7. Axes.
        cs.StepYaw(m_fYawTarget);
        // Each axis steps 0.1 toward the target Command set. The targets are zeroed at the end of
        // Update, so an input that is not sent again lets the axis drift back to 0 at that rate.
        cs.StepPitch(m_fPitchTarget);
        cs.StepRoll(m_fRollTarget);
        // This overrides any extension Command wrote during the frame; the extension always
        // follows m_fGearRetract.
        cs.SetGearExtension(1.0f - m_fGearRetract);
        if (m_bLockBrake != 0) cs.SetBrake(1.0f);

        // 8. Four substeps of 1/120 s.
        if (m_pFlightModel != nullptr && m_pFlightModel->m_bValid != 0) {
            float t = 1.0f / 30.0f;
            int first = 1;
            do {
                if (cs.ApplyFrame(m_pFlightModel, first) != 0) {
                    m_pFlightModel->Step(1.0 / 120.0);
                } else {
                    if (g_pSoundMan != nullptr) g_pSoundMan->StopVoice();
                    replayEnded = true;
                }
                t -= 1.0f / 120.0f;
                first = 0;
            } while (t >= 1.0f / 120.0f);
            // Because the brake is cleared here, command 62 brakes for one frame only, unless the
            // control lock holds it.
            cs.ClearAxes();
        }
    }

    // 9. Read-back.
    float p[3] = {0.0f, 0.0f, 0.0f};
    float yaw = 0.0f, pitch = 0.0f, bank = 0.0f;
    // With no valid model, the aircraft is placed at its start position with zero attitude.
    if (m_pFlightModel != nullptr && m_pFlightModel->m_bValid != 0) {
        for (int i = 0; i < 3; ++i) p[i] = static_cast<float>(m_pFlightModel->m_dPos[i]);
        yaw = static_cast<float>(m_pFlightModel->m_dAtt[0]);
        pitch = static_cast<float>(m_pFlightModel->m_dAtt[1]);
        bank = static_cast<float>(m_pFlightModel->m_dAtt[2]);
    } else {
        DebugOutputString("*** CObjPlane::Update() : FATAL ERROR detected!! \n");
    }
    // Swaps the model's axes back and adds the start offset in x and z only; the height is the
    // model's own.
    m_vPos.Set(p[1], p[2], p[0]);
    dx::Matrix rot;
    dx::MatrixRotationYawPitchRoll(&rot, yaw, pitch, bank);
    m_matWorld = FromDx(rot);
    // The forward vector is the rotation's third row.
    m_vForward.Set(rot.m[2][0], rot.m[2][1], rot.m[2][2]);
    m_vPos.z += m_vStartPos.z;
    m_vPos.x += m_vStartPos.x;

    // 10. Part animations.
    StepAnimations();

    // 11. Panel.
    if (!paused) {
        // The altitude goes from metres to feet by 3.28084.
        if (m_pFlightModel != nullptr)
            m_InstPanel.SetThrustBarsValue(static_cast<float>(m_pFlightModel->m_dCtlCopy[CTL_THROTTLE0]));
        m_InstPanel.SetAirspeed(IndicatedAirspeed());
        m_InstPanel.SetAltitude(m_vPos.y * 3.28084f);
        m_InstPanel.SetVerticalSpeed(VerticalSpeedFpm());
        if (m_InstPanel.m_pAttitude != nullptr) {
            m_InstPanel.m_pAttitude->m_fRoll = bank;
            m_InstPanel.m_pAttitude->SetPitch(pitch);
        }
        if (m_InstPanel.m_pHeading != nullptr) m_InstPanel.m_pHeading->Update(yaw);
    }

    // 12. Frames and world matrix.
    if (m_pRootFrame != nullptr) {
        m_pRootFrame->SetPos(m_vPos);
        m_pRootFrame->UpdateWorld(nullptr);
        // The inner frame's world matrix carries the turn frame's rotation and the root's
        // position, applied after the aircraft's own rotation.
        if (m_pInnerFrame != nullptr) m_matWorld = m_matWorld * m_pInnerFrame->m_matWorld;
    }
    m_matWorldCopy = m_matWorld;
    if (m_pModel != nullptr) std::memcpy(m_pModel->m_matWorld, m_matWorld.m, sizeof m_pModel->m_matWorld);
    g_fReferenceAltitude = m_vPos.y;

    // When a playback ends, rotors, sounds and the target reset are skipped for this frame.
    if (replayEnded) return 0;

    // 14. Rotors.
    if (!paused) StepRotors();
    // 15. Sounds.
    StepSounds(paused);
    // 16.
    m_fYawTarget = 0.0f;
    // Clearing here makes every axis input last one frame unless it is sent again.
    m_fRollTarget = 0.0f;
    m_fPitchTarget = 0.0f;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Commands

int CObjPlane::Command(int code, uint32_t value) {
    // Always returns 1. While paused every command is dropped, and while locked all are dropped
    // except during a replay.
    if (g_GameEnv.bPause != 0) return 1;
    if (m_bControlLock != 0 && g_GameEnv.FlightStat.IsReplay() == 0) return 1;
    // The 32-bit value is read both as a float and as an int, and each code uses the form its
    // input sends. Codes 43 and 44 take 0..255 in n, so 255 gives full deflection.
    const float f = std::bit_cast<float>(value);
    const int n = static_cast<int>(value);
    CControlState& cs = m_ControlState;
    switch (code) {
    case 41:
        // Engines can be started at any time but not stopped in the air.
        if (cs.AreEnginesRunning() != 0 && IsAirborne() != 0) break;
        cs.ToggleEngines();
        break;
    case 42: m_fYawTarget = f; break;
    case 43: m_fYawTarget = -static_cast<float>(n) * (1.0f / 255.0f); break;
    case 44: m_fYawTarget = static_cast<float>(n) * (1.0f / 255.0f); break;
    // The pitch input is inverted.
    case 45: m_fPitchTarget = -f; break;
    case 48: m_fRollTarget = f; break;
    case 51:
        // m_iThrottleIdle tracks the idle detent for the reversers. It becomes 1 once the throttle
        // is pulled to 0, and code 54 arms it from 1 to 2. It is 3 while reversers deploy and 5
        // after a stow press, which code 54 clears back to 0. A throttle change above idle resets
        // it to 0.
        if (cs.GetThrottle() > 0.0f || f > 0.0f) {
            m_iThrottleIdle = 0;
            cs.SetThrottle(f);
        } else {
            if (m_iThrottleIdle == 0) m_iThrottleIdle = 1;
            cs.SetThrottle(0.0f);
        }
        break;
    case 52:
        cs.ThrottleUp();
        m_iThrottleIdle = 0;
        break;
    case 53:
        if (cs.GetThrottle() > 0.0f) {
            cs.ThrottleDown();
            m_iThrottleIdle = 0;
        } else if (m_iThrottleIdle == 0) {
            m_iThrottleIdle = 1;
        }
        break;
    case 54:
        if (m_iThrottleIdle == 1) m_iThrottleIdle = 2;
        else if (m_iThrottleIdle == 5) m_iThrottleIdle = 0;
        break;
    // Jumps straight to a detent with no travel: n from 0 to 3 gives lever 0, 2, 4 or 6, and other
    // values are ignored. Only 0 and 1 set the aux value.
    case 55:
        switch (n) {
        case 0:
            cs.SetFlapLever(0);
            cs.SetFlaps(0.0f);
            cs.SetFlapAux(0.0f);
            break;
        case 1:
            cs.SetFlapLever(2);
            cs.SetFlaps(0.25f);
            cs.SetFlapAux(1.0f);
            break;
        case 2:
            cs.SetFlapLever(4);
            cs.SetFlaps(0.5f);
            break;
        case 3:
            cs.SetFlapLever(6);
            cs.SetFlaps(1.0f);
            break;
        default: break;
        }
        break;
    // Starts travel only from a detent: lever 4 becomes 3 with a negative step, and Update then
    // lowers the flaps to 0.25 and sets lever 2. A lever already travelling, or at 0, is left
    // alone.
    case 60:
        m_iFlapLever = cs.GetFlapLever();
        if (m_iFlapLever == 2 || m_iFlapLever == 4 || m_iFlapLever == 6) {
            --m_iFlapLever;
            m_fFlapStep = -0.01f;
        }
        cs.SetFlapLever(m_iFlapLever);
        break;
    // The upward counterpart of 60; lever 6 is already at the top and is left alone.
    case 61:
        m_iFlapLever = cs.GetFlapLever();
        if (m_iFlapLever == 0 || m_iFlapLever == 2 || m_iFlapLever == 4) {
            ++m_iFlapLever;
            m_fFlapStep = 0.01f;
        }
        cs.SetFlapLever(m_iFlapLever);
        break;
    case 62: cs.SetBrake(1.0f); break;
    // Retractable gear goes up at once; fixed gear falls through to 64 and is put down at once.
    case 63:
        if (m_bRetractableGear != 0) {
            cs.SetGearLever(2);
            m_InstPanel.m_iGearLamp = 2;
            cs.SetGearExtension(0.0f);
            m_iGearLever = 2;
            m_fGearRetract = 1.0f;
            break;
        }
        [[fallthrough]];
    case 64:
        m_InstPanel.m_iGearLamp = 0;
        cs.SetGearLever(0);
        cs.SetGearExtension(1.0f);
        m_iGearLever = 0;
        m_fGearRetract = 0.0f;
        break;
    // Starts a timed travel from either end: down (0) becomes moving up (3), and up (2) becomes
    // moving down (1). A lever already moving is left as it is.
    case 65:
        if (m_bRetractableGear == 0) break;
        m_iGearLever = cs.GetGearLever();
        if (m_iGearLever == 0) {
            cs.SetGearExtension(0.0f);
            m_fGearRetract = 0.0f;
            m_iGearLever = 3;
        } else if (m_iGearLever == 2) {
            cs.SetGearExtension(1.0f);
            m_fGearRetract = 1.0f;
            m_iGearLever = 1;
        }
        cs.SetGearLever(m_iGearLever);
        break;
    // Cycles the target airfield through 0..4, 66 backward and 67 forward, so 0 goes to 4 and 4 to
    // 0; a value outside that range is kept.
    case 66:
    case 67: {
        int& t = m_InstPanel.m_iTargetAirfield;
        if (t >= 0 && t <= 4) t = code == 66 ? (t + 4) % 5 : (t + 1) % 5;
        if (m_InstPanel.m_pHeading != nullptr) m_InstPanel.m_pHeading->m_iTargetAirfield = t;
        break;
    }
    // Only a stowed or fully deployed spoiler takes the command; one in motion ignores it.
    case 68:
        if (m_bHasSpoiler == 0) break;
        if (cs.GetSpoilerState() == 0) cs.SetSpoilerState(1);
        else if (cs.GetSpoilerState() == 2) cs.SetSpoilerState(3);
        break;
    case 69:
        if (m_bHasReverser == 0) break;
        ThrustReverserCommand();
        break;
    default: break;
    }
    return 1;
}

// Whether a press counts depends on the controller preset. Preset 0 needs idle throttle with the
// detent armed (2) or reversers deploying (3), preset 1 always counts, and other presets need idle
// throttle only. A counted press deploys stowed reversers only at an airspeed of 60 or more,
// cutting the throttle, and stows deployed ones. A press while stowing cuts the throttle and marks
// idle state 5. A deploying reverser ignores it.
void CObjPlane::ThrustReverserCommand() {
    CControlState& cs = m_ControlState;
    int s = cs.GetReverserState();
    const bool idle = !(cs.GetThrottle() > 0.0f);
    bool counts;
    switch (g_GameStat.iControllerPreset) {
    case 0: counts = idle && (m_iThrottleIdle == 2 || m_iThrottleIdle == 3); break;
    case 1: counts = true; break;
    default: counts = idle; break;
    }
    if (counts) {
        if (s == 0) {
            if (IndicatedAirspeed() >= 60.0f) {
                m_iThrottleIdle = 3;
                cs.SetThrottle(0.0f);
                s = 1;
            }
        } else if (s == 2) {
            s = 3;
        } else if (s == 3) {
            m_iThrottleIdle = 5;
            cs.SetThrottle(0.0f);
        }
    }
    cs.SetReverserState(s);
}

// ---------------------------------------------------------------------------------------------
// Part animations

void CObjPlane::StepAnimations() {
    // Surface times run from 0 to 1 with 0.5 as neutral, taken from the flight model's control
    // copies rather than the raw inputs. m_fGearRetract is resynchronised from the record first,
    // even when there is no model to animate.
    const PlaneKindInfo* info = GetPlaneKindInfo(m_iPlaneType);
    CGeomManEntry* entry = info != nullptr ? FindModel(GetGeomMan(), info->szModel) : nullptr;
    const CControlState& cs = m_ControlState;
    m_fGearRetract = 1.0f - cs.GetGearExtension();
    if (entry == nullptr) return;
    const int family = info->iFamily;
    const SurfaceScales* k = GetSurfaceScales(family);
    if (k == nullptr) return;

    const double* ctl = m_pFlightModel != nullptr ? m_pFlightModel->m_dCtlCopy : nullptr;
    const float f = ctl != nullptr ? static_cast<float>(ctl[CTL_FLAPS]) : 0.0f;
    const float r = ctl != nullptr ? static_cast<float>(ctl[CTL_RUDDER]) : 0.0f;
    const float e = ctl != nullptr ? static_cast<float>(ctl[CTL_ELEVATOR]) : 0.0f;
    const float a = ctl != nullptr ? static_cast<float>(ctl[CTL_AILERON]) : 0.0f;
    // With a scale of 1, full rudder r = 1 gives time 0 and r = -1 gives 1; the elevator uses
    // separate scales for positive and negative input.
    const float R = 0.5f - 0.5f * k->kR * r;
    const float E = 0.5f - 0.5f * (e > 0.0f ? k->kEUp : k->kEDown) * e;
    const float AL = 0.5f + 0.5f * k->kA * a;
    const float AR = 0.5f - 0.5f * k->kA * a;
    const bool airborne = IsAirborne() != 0;
    // The steering is centred in the air and follows the rudder on the ground.
    const float S = airborne ? 0.5f : 0.5f + 0.5f * k->kS * r;
    const float G = m_fGearRetract;
    const int L = cs.GetGearLever();
    const float V = cs.GetReverse();
    const float P = cs.GetSpoiler();
    const float A = cs.GetFlapAux();
    const float v = IndicatedAirspeed();
    // Between airspeeds 150 and 180 the roll passes from the outboard to the inboard ailerons; at
    // 165 each set takes half.
    const float wO = v < 150.0f ? 1.0f : (v <= 180.0f ? 1.0f - (v - 150.0f) / 30.0f : 0.0f);
    const float wI = 1.0f - wO;

    CGeomData& geom = entry->m_Geom;
    auto set = [&](const char* name, float t) {
        // A name the family's list lacks gives a negative index and is skipped.
        const int i = FindPartAnim(family, name);
        if (i >= 0 && i < kPlaneAnimSlots) geom.SetAnimationTime(m_iAnim[i], t);
    };
    auto setAll = [&](std::initializer_list<const char*> names, float t) {
        for (const char* n : names) set(n, t);
    };
    // The nose gear, steering and wing gear of the light aircraft and the turboprops.
    auto lightGear = [&](bool rightFirst) {
        // With the gear down and locked (lever 0), the nose-gear part shows steering instead of
        // gear travel.
        if (L != 0) set("N_GEAR", G);
        else set("STEAR", S);
        if (rightFirst) setAll({"W_GEAR_R", "W_GEAR_L"}, G);
        else setAll({"W_GEAR_L", "W_GEAR_R"}, G);
    };

    switch (family) {
    case FAMILY_BONANZA:
        setAll({"FLAP_L", "FLAP_R"}, f);
        set("RUDDR", R);
        setAll({"ELVTR_L", "ELVTR_R"}, E);
        set("ELRN_L", AL);
        set("ELRN_R", AR);
        setAll({"N_SUS", "W_SUS_R", "W_SUS_L"}, 0.5f);
        lightGear(false);
        break;
    case FAMILY_SENECA:
        setAll({"FLAP_L", "FLAP_R"}, f);
        set("RUDDR", R);
        set("ELVTR", E);
        set("ELRN_L", AL);
        set("ELRN_R", AR);
        setAll({"N_SUS", "W_SUS_R", "W_SUS_L"}, 0.5f);
        lightGear(false);
        break;
    // The 172 gets no gear animation.
    case FAMILY_CESSNA172:
        setAll({"FLAP_L", "FLAP_R"}, f);
        set("RUDDR", R);
        set("STEAR", S);
        setAll({"ELVTR_L", "ELVTR_R"}, E);
        set("ELRN_L", AL);
        set("ELRN_R", AR);
        set("SUS", 0.5f);
        break;
    case FAMILY_YS11:
        setAll({"FLAP_O_R", "FLAP_O_L", "FLAP_IN_R", "FLAP_IN_L"}, f);
        set("RUDDR", R);
        setAll({"ELVTR_R", "ELVTR_L"}, E);
        set("ELRN_R", AR);
        set("ELRN_L", AL);
        setAll({"N_SUS", "W_SUS_R", "W_SUS_L"}, 0.5f);
        lightGear(true);
        break;
    case FAMILY_B747:
        setAll({"FLAP_O_R", "FLAP_O_L", "FLAP_I_R", "FLAP_I_L"}, f);
        setAll({"LEF_O_R", "LEF_O_L", "LEF_M_R", "LEF_M_L", "LEF_I_R", "LEF_I_L"}, A);
        setAll({"RUDDR_UP", "RUDDR_LOW"}, R);
        setAll({"ELVTR_L", "ELVTR_R"}, E);
        set("ELRN_O_R", (AR - 0.5f) * wO + 0.5f);
        set("ELRN_O_L", (AL - 0.5f) * wO + 0.5f);
        set("ELRN_I_R", (AR - 0.5f) * wI + 0.5f);
        set("ELRN_I_L", (AL - 0.5f) * wI + 0.5f);
        setAll({"ENG4_REV", "ENG3_REV", "ENG2_REV", "ENG1_REV"}, V);
        setAll({"O_SPL4_R", "O_SPL4_L", "O_SPL3_R", "O_SPL3_L", "O_SPL2_R", "O_SPL2_L", "O_SPL1_R",
                "O_SPL1_L", "I_SPL2_R", "I_SPL2_L", "I_SPL1_R", "I_SPL1_L"},
               0.5f * P);
        setAll({"N_SUS", "B_SUS_R", "B_SUS_L"}, 0.5f);
        // While the gear moves or is up, the bogies are fully tilted with no suspension travel.
        // With the gear down, the tilt rises by 0.025 a frame in the air (20 frames from 0.5 to 1)
        // and falls by 0.05 on the ground (10 frames back), and the suspension is 1 minus the
        // tilt.
        if (L != 0) {
            setAll({"W_SUS_R", "W_SUS_L"}, 0.0f);
            setAll({"W_TILT_R", "W_TILT_L"}, 1.0f);
            setAll({"N_GEAR", "BW_GEAR_R", "BW_GEAR_L"}, G);
        } else {
            float& T = g_fBogieTilt747;
            if (airborne) {
                set("STEAR", 0.5f);
                T = std::min(T + 0.025f, 1.0f);
            } else {
                set("STEAR", S);
                T = std::max(T - 0.05f, 0.5f);
            }
            setAll({"W_SUS_R", "W_SUS_L"}, 1.0f - T);
            setAll({"W_TILT_R", "W_TILT_L"}, T);
        }
        break;
    case FAMILY_B777: {
        setAll({"O_FLAP_R", "O_FLAP_L", "I_FLAP_R", "I_FLAP_L"}, f);
        setAll({"SLAT_O_R", "SLAT_O_L", "SLAT_I_R", "SLAT_I_L"}, A);
        set("RUDDR", R);
        setAll({"ELVTR_R", "ELVTR_L"}, E);
        set("O_ERLN_R", (AR - 0.5f) * wO + 0.5f);
        set("O_ERLN_L", (AL - 0.5f) * wO + 0.5f);
        set("I_ELRN_R", (AR - 0.5f) * wI + 0.5f);
        set("I_ELRN_L", (AL - 0.5f) * wI + 0.5f);
        setAll({"ENG_REV_R", "ENG_REV_L"}, V);
        const float p23 = (2.0f / 3.0f) * P;
        setAll({"O_SPL5_R", "O_SPL5_L", "O_SPL4_R", "O_SPL4_L", "O_SPL3_R", "O_SPL3_L"}, p23);
        setAll({"O_SPL2_R", "O_SPL2_L"}, 0.5f * P);
        setAll({"O_SPL1_R", "O_SPL1_L", "I_SPL2_R", "I_SPL2_L", "I_SPL1_R", "I_SPL1_L"}, p23);
        setAll({"W_SUS_R", "W_SUS_L"}, 0.5f);
        if (L != 0) {
            setAll({"N_GEAR", "W_GEAR_R", "W_GEAR_L"}, G);
        } else {
            float& T2 = g_fBogieTilt777;
            // The 777 tilt goes the other way, from 0.5 down to 0 in the air over 20 frames and
            // back in 10. Its nose suspension is set only in the air, so on the ground it keeps
            // its last time.
            if (airborne) {
                set("STEAR", 0.5f);
                set("N_SUS", 0.0f);
                T2 = std::max(T2 - 0.025f, 0.0f);
            } else {
                set("STEAR", S);
                T2 = std::min(T2 + 0.05f, 0.5f);
            }
            setAll({"W_TILT_R", "W_TILT_L"}, T2);
        }
        break;
    }
    default: break;
    }
}

// Each rotor aims at 0.1 plus 0.9 of its engine's spool, so a running engine at zero spool still
// turns at 0.1, and stopped engines aim at 0. SmoothSurfaces gets the targets together with the
// slot index of each rotor.
void CObjPlane::StepRotors() {
    if (m_pModel == nullptr) return;
    float target[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (m_ControlState.AreEnginesRunning() != 0 && m_pFlightModel != nullptr) {
        for (int i = 0; i < 4; ++i)
            target[i] = static_cast<float>(m_pFlightModel->m_Engines.m_Engine[i].dSpool) * 0.9f + 0.1f;
    }
    const RotorList* rotors = GetRotorList(GetPlaneFamily(m_iPlaneType));
    if (rotors != nullptr) {
        // The loaded index of each rotor's list entry: a missing file before it shifts the
        // indices, and a missing rotor file turns nothing.
        int anim[4] = {-1, -1, -1, -1};
        for (int i = 0; i < rotors->iCount; ++i) anim[i] = m_iAnim[rotors->iEntries[i]];
        m_pModel->SmoothSurfaces(rotors->iCount, rotors->bProps, anim, target);
    }
    m_pModel->Update();
}

// ---------------------------------------------------------------------------------------------
// Sounds

void CObjPlane::SetUpSounds() {
    // All records are disabled first, so any record the family's rows leave out stays silent.
    for (CPlaneSound& s : m_Sound) {
        s.m_bEnabled = 0;
        s.m_bCueSet = 0;
    }
    const int family = GetPlaneFamily(m_iPlaneType);
    auto apply = [this](const SoundRow& row, int slot) {
        CPlaneSound& s = m_Sound[row.iRecord];
        s.m_iSlot = slot;
        s.m_bEnabled = 1;
        s.SetCue(row.iCue);
        s.SetPoints(row.iPoints[0], row.iPoints[1], row.iPoints[2], row.iPoints[3], row.iPoints[4], row.iPoints[5]);
        s.SetVolumes(row.iVolumes[0], row.iVolumes[1], row.iVolumes[2], row.iVolumes[3], row.iVolumes[4],
                     row.iVolumes[5]);
        s.SetPitches(row.iPitches[0], row.iPitches[1], row.iPitches[2], row.iPitches[3], row.iPitches[4],
                     row.iPitches[5]);
    };
    int count = 0;
    const SoundRow* rows = GetSoundRows(&count);
    for (int i = 0; i < count; ++i) {
        if (rows[i].iFamily == family) apply(rows[i], rows[i].iSlot);
    }
    // The kTouchdownSound row goes in slot 12 for the 777 and slot 11 otherwise.
    apply(kTouchdownSound, family == FAMILY_B777 ? 12 : 11);
    if (g_pSoundMan != nullptr) g_pSoundMan->SetSeVolume(g_GameStat.fVolume[1]);
}

void CObjPlane::StepSounds(int paused) {
    CSoundMan* sm = g_pSoundMan;
    if (sm == nullptr) return;
    // Records that this aircraft does not use name slot 0, the menus' bank: they are left alone.
    if (paused) {
        for (int i = 0; i <= 10; ++i)
            if (m_Sound[i].m_bEnabled != 0) sm->ReleaseCue(m_Sound[i].m_iSlot, m_Sound[i].m_iCue);
        return;
    }
    for (int i = 0; i <= 10; ++i)
        if (m_Sound[i].m_bEnabled != 0) sm->UpdateSound(m_Sound[i].m_iSlot, m_Sound[i].m_iCue);

    const CVec3 p = m_vPos;
    CVec3 d(p.x - g_vSoundPrevPos.x, p.y - g_vSoundPrevPos.y, p.z - g_vSoundPrevPos.z);
    // The -0.1 in z tilts the direction, so a stationary aircraft gets (0, 0, -1) rather than a
    // zero vector.
    d.z -= 0.1f;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0.0f) d.Set(d.x / len, d.y / len, d.z / len);
    else d.Set(0.0f, 0.0f, 0.0f);
    g_vSoundPrevPos = p;
    const float pos[3] = {p.x, p.y, p.z};
    const float dir[3] = {d.x, d.y, d.z};
    // Only slots 1 to 11 are positioned; slot 12 is not.
    for (int slot = 1; slot <= 11; ++slot) sm->SetSound3D(slot, pos, dir);
    // Without a camera ship, the listener sits 1 unit further along z than the aircraft and faces
    // it.
    CVec3 L(p.x, p.y, p.z + 1.0f);
    if (g_pCameraShip != nullptr) L = g_pCameraShip->m_vCamEye;
    const float lp[3] = {L.x, L.y, L.z};
    const float front[3] = {p.x - L.x, p.y - L.y, p.z - L.z};
    const float top[3] = {0.0f, 1.0f, 0.0f};
    sm->SetListener(0, lp, front, top);

    const float spool = m_pFlightModel != nullptr ? static_cast<float>(m_pFlightModel->m_Engines.m_Engine[0].dSpool) : 0.0f;
    // Engine 0's spool alone sets the curve input: n runs from 0.01 to 0.99, so x runs from 10 to
    // 990.
    const float n = spool * 0.98f + 0.01f;

    // With the engines off, every enabled record stops, touchdown included, and nothing plays.
    if (m_ControlState.AreEnginesRunning() == 0) {
        for (int i = 0; i <= 10; ++i)
            if (m_Sound[i].m_bEnabled != 0) sm->StopSound(m_Sound[i].m_iSlot, m_Sound[i].m_iCue);
        return;
    }

    auto play = [sm](const CPlaneSound& s, float x) {
        float volume = 0.0f, pitch = 0.0f;
        EvaluateSoundCurve(s, x, &volume, &pitch);
        sm->SetSoundVolume(s.m_iSlot, 0, volume);
        sm->SetCuePitch(s.m_iSlot, s.m_iCue, pitch);
        // A cue already playing only gets its volume and pitch changed.
        if (sm->IsSoundPlaying(s.m_iSlot, s.m_iCue) == 0) sm->PlaySound(s.m_iSlot, s.m_iCue);
    };
    const CPlaneSound& touch = m_Sound[10];
    // The touchdown sound plays at the top of its curve while the model's emitted flag is 1.
    if (m_pModel != nullptr && m_pModel->m_bEmitted == 1 && touch.m_bEnabled != 0 && touch.m_bCueSet != 0)
        play(touch, 990.0f);

    // Panel kinds other than 0 number their layouts two higher. Layout 0 counts as the cockpit,
    // which plays records 0 to 4 and stops 5 to 9; any other layout does the reverse.
    const int layout = m_InstPanel.m_iPanelKind != 0 ? m_InstPanel.m_iLayout - 2 : m_InstPanel.m_iLayout;
    const bool cockpit = layout == 0;
    const int stopFrom = cockpit ? 5 : 0;
    const int playFrom = cockpit ? 0 : 5;
    for (int i = stopFrom; i < stopFrom + 5; ++i)
        if (m_Sound[i].m_bEnabled != 0) sm->StopSound(m_Sound[i].m_iSlot, m_Sound[i].m_iCue);
    const float x = std::min(n, 0.99f) * 1000.0f;
    for (int i = playFrom; i < playFrom + 5; ++i) {
        const CPlaneSound& s = m_Sound[i];
        if (s.m_bEnabled != 0 && s.m_bCueSet != 0) play(s, x);
    }
}
