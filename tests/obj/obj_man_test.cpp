/*
 * Tests CObjMan, which registers objects in a fixed table and runs them once per Update.
 * AddObjectReq returns a sequence number with a serial in the upper 16 bits and the table entry in
 * the lower. Creation and deletion wait for the end of Update, where deletions run before
 * creations. Each Update runs a pre pass, a collision pass, an update pass and a render pass in
 * registration order, each gated by flags that must equal 1. Probe logs each call into g_events so
 * tests can compare the order; later tests cover the factory, the fader and start-up through
 * GameHarness.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graph/graph_man.h"
#include "engine/obj/fade.h"
#include "platform/gfx/null_backend.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "platform/sys/debug_output.h"
#include "tests/support/game_harness.h"

namespace {

// Shared by all Probe instances and cleared in the fixture's SetUp; tests compare it against
// expected call sequences.
std::vector<std::string> g_events;

// Records every call the manager makes into it.
class Probe : public CObjDyn {
public:
    explicit Probe(std::string name) : m_Name(std::move(name)) {}
    ~Probe() override { g_events.push_back(m_Name + ".delete"); }
    int Create() override { g_events.push_back(m_Name + ".create"); if (m_OnCreate) m_OnCreate(); return 1; }
    int PreUpdate() override { g_events.push_back(m_Name + ".pre"); return 1; }
    // Commands start at index 1 because slot 0 of the list is its header; GetNext is one past the
    // last command.
    int UpdateProc() override {
        g_events.push_back(m_Name + ".update");
        if (m_pCommandList != nullptr) {
            int code = 0, value = 0;
            for (int i = 1; i < m_pCommandList->GetNext(); ++i) {
                m_pCommandList->Get(i, &code, &value);
                m_Commands.push_back(code);
            }
        }
        if (m_OnUpdate) m_OnUpdate();
        return 1;
    }
    int AddRender() override { g_events.push_back(m_Name + ".render"); return 1; }
    int Collision(int other) override {
        g_events.push_back(m_Name + ".hit");
        m_Hits.push_back(other);
        return 1;
    }
    // Adds two commands each time the manager asks the focus object for input.
    int GetInput(CCommandList* list) override {
        list->Add(7, 1);
        list->Add(8, 2);
        return 1;
    }
    std::string m_Name;
    std::vector<int> m_Hits;
    std::vector<int> m_Commands;
    // Hooks that let a test call into the manager from inside Create or UpdateProc.
    std::function<void()> m_OnCreate;
    std::function<void()> m_OnUpdate;
};

class ObjManTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    // Objects handed to man belong to it, and it deletes them, as the delete events show.
    CObjMan man;
};

}  // namespace

TEST_F(ObjManTest, SequenceNumbersSurviveSlotReuse) {
    auto* a = new Probe("a");
    int seqA = man.AddObjectReq(a, 0, nullptr, 1);
    // Serial 1 in the upper 16 bits and entry 0 in the lower.
    EXPECT_EQ(seqA, (1 << 16) + 0);
    auto* b = new Probe("b");
    int seqB = man.AddObjectReq(b, 0, nullptr, 1);
    EXPECT_EQ(seqB, (2 << 16) + 1);
    man.Update();
    EXPECT_EQ(man.GetObject(seqA), a);

    // Free entry 0; it is reused only after every entry freed before it, i.e. at once here
    // only when nothing else is free: fill the table so that entry 0 comes back.
    EXPECT_EQ(man.DeleteObjectReq(seqA), 1);
    man.Update();
    EXPECT_EQ(man.GetObject(seqA), nullptr);
    std::vector<int> seqs;
    // One entry is live, so 511 more fill all 512, and the freed entry 0 comes back only for the
    // last of them.
    for (int i = 0; i < 511; ++i) {
        auto* p = new Probe("x");
        int s = man.AddObjectReq(p, 0, nullptr, 1);
        ASSERT_GE(s, 0);
        seqs.push_back(s);
    }
    EXPECT_EQ(seqs.back() & 0xFFFF, 0);  // entry 0 was reused last
    int seqNew = seqs.back();
    // The serial has grown, so the reused entry gets a new number.
    EXPECT_NE(seqNew, seqA);
    EXPECT_EQ(man.GetObject(seqA), nullptr);  // the stale number names nothing
    plat::DebugCapture cap;
    EXPECT_EQ(man.DeleteObjectReq(seqA), 0);  // and deletes nothing
    EXPECT_TRUE(cap.Contains("Failed. iObjSeq"));
    // The refused stale delete did not mark the entry's new occupant.
    EXPECT_NE(man.GetEntry(seqNew)->m_iState, CObjEntryNode::kDeletePending);
    EXPECT_EQ(man.DeleteObjectReq(-1), 0);
    EXPECT_EQ(man.GetObject(-5), nullptr);

    // The table is full now: one more registration fails with its log line.
    auto* extra = new Probe("extra");
    // A 513th registration fails, and the caller keeps the object and must delete it.
    EXPECT_EQ(man.AddObjectReq(extra, 0, nullptr, 1), -1);
    EXPECT_TRUE(cap.Contains("*** CObjMan::AddObjectReq() : ERROR ! \n"));
    delete extra;
    // A null object is refused too.
    EXPECT_EQ(man.AddObjectReq(nullptr, 0, nullptr, 1), -1);
}

TEST_F(ObjManTest, CreateAndDeleteWaitForTheEndOfTheStep) {
    auto* a = new Probe("a");
    int seqA = man.AddObjectReq(a, 0, nullptr, 1);
    EXPECT_TRUE(g_events.empty());  // registration never calls the object
    EXPECT_EQ(man.GetObject(seqA), a);  // create-pending objects are found
    man.Update();
    // Create runs in the end-of-step work of the first Update, not in any pass.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create"}));
    g_events.clear();

    // Registered and deleted in the same step: destroyed without Create.
    auto* b = new Probe("b");
    int seqB = man.AddObjectReq(b, 0, nullptr, 1);
    man.DeleteObjectReq(seqB);
    // The pending delete hides b at once.
    EXPECT_EQ(man.GetObject(seqB), nullptr);
    man.Update();
    // b is destroyed after a's render pass, at the end of the step.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.pre", "a.update", "a.render", "b.delete"}));
    g_events.clear();

    // A deletion asked for during a pass lets the object finish nothing after it.
    a->m_OnUpdate = [&] { man.DeleteObjectReq(seqA); };
    auto* c = new Probe("c");
    man.AddObjectReq(c, 0, nullptr, 1);
    man.Update();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.pre", "a.update", "a.delete", "c.create"}));
}

TEST_F(ObjManTest, PassOrderAndFlags) {
    auto* a = new Probe("a");
    auto* b = new Probe("b");
    auto* c = new Probe("c");
    man.AddObjectReq(a, 0, nullptr, 1);
    man.AddObjectReq(b, 0, nullptr, 1);
    man.AddObjectReq(c, 0, nullptr, 1);
    man.Update();
    g_events.clear();
    b->m_bDraw = 2;    // only exactly 1 counts
    c->m_bActive = 2;
    // c, with m_bActive at 2, runs no pass at all, while b, with m_bDraw at 2, skips only the
    // render pass.
    man.Update();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.pre", "b.pre", "a.update", "b.update", "a.render"}));
    g_events.clear();
    // With m_bUpdate at 0, b also skips the pre and update passes.
    b->m_bUpdate = 0;
    man.Update();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.pre", "a.update", "a.render"}));

    // A halted manager runs no pass.
    g_events.clear();
    man.m_bRunning = 0;
    man.Update();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(ObjManTest, CollisionNeedsDistanceBelowTheRadii) {
    auto* a = new Probe("a");
    auto* b = new Probe("b");
    int seqA = man.AddObjectReq(a, 0, nullptr, 1);
    int seqB = man.AddObjectReq(b, 0, nullptr, 1);
    man.Update();
    a->m_bCollision = b->m_bCollision = 1;
    // A hit needs a centre distance below 1 + 2 = 3, so at exactly 3 nothing hits.
    a->m_fRadius = 1.0f;
    b->m_fRadius = 2.0f;
    a->SetPos(0, 0, 0);
    b->SetPos(3, 0, 0);
    g_events.clear();
    man.Update();
    EXPECT_TRUE(a->m_Hits.empty());
    EXPECT_TRUE(b->m_Hits.empty());

    // At 2.999 both objects hit, each told the other's sequence number, in a pass between pre and
    // update.
    b->SetPos(2.999f, 0, 0);
    g_events.clear();
    man.Update();
    EXPECT_EQ(a->m_Hits, std::vector<int>{seqB});
    EXPECT_EQ(b->m_Hits, std::vector<int>{seqA});
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.pre", "b.pre", "a.hit", "b.hit", "a.update", "b.update",
                                                  "a.render", "b.render"}));
}

TEST_F(ObjManTest, FindObjectSeesPendingObjects) {
    auto* a = new Probe("a");
    a->m_iObjID = 991;
    int seqA = man.AddObjectReq(a, 0, nullptr, 1);
    // FindObject searches by m_iObjID, including objects still waiting to be created.
    EXPECT_EQ(man.FindObject(991), a);
    man.Update();
    man.DeleteObjectReq(seqA);
    EXPECT_EQ(man.FindObject(991), a);  // still found while marked for deletion
    EXPECT_EQ(man.FindObject(5), nullptr);
}

TEST_F(ObjManTest, MainObjectAndItsCommandList) {
    auto* a = new Probe("a");
    // Main flag 1 makes a the focus and gives it a command list of four slots: three commands
    // after the header.
    int seqA = man.AddObjectReq(a, 1, nullptr, 1);
    EXPECT_EQ(man.GetMainObject(), a);  // the focus moves at once, before Create
    EXPECT_EQ(a->m_bMain, 1);
    ASSERT_NE(a->m_pCommandList, nullptr);
    EXPECT_EQ(a->m_pCommandList->GetCapacity(), 4);
    auto* b = new Probe("b");
    man.AddObjectReq(b, 0, nullptr, 1);
    EXPECT_EQ(b->m_bMain, 0);
    man.DeleteObjectReq(seqA);
    man.Update();
    EXPECT_EQ(man.GetMainObject(), nullptr);  // the deleted main object leaves no focus behind
}

TEST(Factory, UnknownIdLogsAndMakesNothing) {
    plat::DebugCapture cap;
    // An unknown id logs a line and returns null.
    EXPECT_EQ(CreateObject(7, nullptr), nullptr);
    EXPECT_TRUE(cap.Contains("Undefined Object ID"));
    CObj* fade = CreateObject(OBJID_FADE, nullptr);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->m_iObjID, 991);
    EXPECT_NE(dynamic_cast<CObjFade*>(fade), nullptr);
    delete fade;
}

// A module registers its own classes; the factory stamps the id on what it makes.
TEST(Factory, RegisteredClassIsMadeWithItsId) {
    // A null creator is refused and leaves the id unknown.
    EXPECT_EQ(RegisterObjectClass(4242, nullptr), 0);
    EXPECT_EQ(CreateObject(4242, nullptr), nullptr);
    ASSERT_EQ(RegisterObjectClass(4242, [](void* p) -> CObj* { return new Probe(static_cast<const char*>(p)); }), 1);
    // The parameter handed to CreateObject reaches the creator, here as the probe's name.
    CObj* made = CreateObject(4242, const_cast<char*>("made"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_iObjID, 4242);
    auto* probe = dynamic_cast<Probe*>(made);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->m_Name, "made");
    delete made;
}

TEST(Fade, OutAndInAtSpeedEight) {
    CObjFade fade;
    fade.Create();
    EXPECT_EQ(fade.m_iFadeState, CObjFade::kDark);
    EXPECT_EQ(fade.m_iFadeLevel, 255);

    // Fading out restarts the level from 0 and adds 8 per step. After 31 steps it stands at 248;
    // the next step would pass 255, so it stops there and turns dark.
    fade.StartFadeOut(8);
    for (int step = 1; step <= 31; ++step) {
        fade.UpdateProc();
        EXPECT_EQ(fade.m_iFadeLevel, 8 * step) << step;
        EXPECT_EQ(fade.m_iFadeState, CObjFade::kFadingOut);
    }
    fade.UpdateProc();
    EXPECT_EQ(fade.m_iFadeLevel, 255);
    EXPECT_EQ(fade.m_iFadeState, CObjFade::kDark);

    fade.StartFadeIn(-8);  // the step's sign does not matter
    for (int step = 1; step <= 31; ++step) {
        fade.UpdateProc();
        // Fading in subtracts 8 per step: 255 - 8 x 31 = 7, and the next step clamps to 0 and
        // clears.
        EXPECT_EQ(fade.m_iFadeLevel, 255 - 8 * step) << step;
    }
    fade.UpdateProc();
    EXPECT_EQ(fade.m_iFadeLevel, 0);
    EXPECT_EQ(fade.m_iFadeState, CObjFade::kClear);

    fade.StartFadeOut(0);  // never finishes
    for (int i = 0; i < 100; ++i) fade.UpdateProc();
    EXPECT_EQ(fade.m_iFadeState, CObjFade::kFadingOut);
    EXPECT_EQ(fade.m_iFadeLevel, 0);
    EXPECT_EQ(CObjFade::QuadColor(0x80), 0x80010101u);
}

TEST(Fade, WithoutItsQuadStillRuns) {
    CObjFade fade;  // Create never ran: no quad
    fade.StartFadeIn(8);
    for (int i = 0; i < 32; ++i) fade.UpdateProc();
    EXPECT_EQ(fade.m_iFadeState, CObjFade::kClear);
    // Render still returns 1 although no quad was built.
    EXPECT_EQ(fade.Render(), 1);
}

TEST(StartUp, FaderRootAndBootSceneInTheFirstStep) {
    GameHarness h;
    // Start sets up g_pObjMan, and the fader can be found before any step runs.
    h.Start();
    ASSERT_NE(g_pObjMan, nullptr);
    CObj* fade = g_pObjMan->FindObject(OBJID_FADE);
    ASSERT_NE(fade, nullptr);  // found from the start
    ASSERT_TRUE(h.Step());
    // Registration order: the fader, the root object, the boot scene (the focus).
    CObjEntryNode* n = g_pObjMan->GetTable()->UsedHead();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_pObj->m_iObjID, OBJID_FADE);
    n = n->m_pNext;
    ASSERT_NE(n, nullptr);
    EXPECT_NE(dynamic_cast<CObjMain*>(n->m_pObj), nullptr);
    n = n->m_pNext;
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_pObj->m_iObjID, OBJID_BOOT_SCENE);
    EXPECT_EQ(n->m_iState, CObjEntryNode::kLive);  // created in the same end-of-step pass
    EXPECT_EQ(g_pObjMan->GetMainObject(), n->m_pObj);
}

TEST(StartUp, FocusObjectGetsTheStepsCommands) {
    GameHarness h;
    h.Start();
    h.Step();
    // Registered as the focus, so it gets the command list the harness fills each step.
    auto* p = new Probe("focus");
    g_pObjMan->AddObjectReq(p, 1, nullptr, 1);
    h.Step();  // created at the end of this step
    h.Step();  // first step with input
    // Commands 7 and 8 come from GetInput during the step and are read back in UpdateProc.
    EXPECT_EQ(p->m_Commands, (std::vector<int>{7, 8}));
    EXPECT_EQ(p->m_pCommandList->GetCount(), 0);  // cleared after its update
}

TEST(Fade, DrawsAFullScreenQuadOfItsLevel) {
    // Windowed at width 800; the quad corners show a back buffer 600 high.
    GameHarness h({"/FULLSCREEN", "0", "/WIDTH", "800"});
    h.Start();
    // Recording starts before the step, so the draws of its frame are kept.
    g_pGraphMan->m_pd3dDevice->GetRecorder()->StartRecording();
    ASSERT_TRUE(h.Step());
    auto* fade = dynamic_cast<CObjFade*>(g_pObjMan->FindObject(OBJID_FADE));
    ASSERT_NE(fade, nullptr);
    fade->StartFadeIn(8);
    ASSERT_TRUE(h.Step());  // level 247 drawn in this step's frame
    gfx::NullRecorder* rec = g_pGraphMan->m_pd3dDevice->GetRecorder();
    const gfx::RecordedDraw* quad = nullptr;
    for (const auto& d : rec->lastFrameDraws)
        if (d.type == gfx::PT_TRIANGLESTRIP && d.vertices.size() == 4) quad = &d;
    ASSERT_NE(quad, nullptr) << rec->lastFrameDraws.size() << " draws, " << rec->draws.size() << " pending";
    EXPECT_EQ(quad->primitiveCount, 2u);
    // Strip order in screen pixels: bottom left, top left, bottom right, top right, making two
    // triangles.
    const float expect[4][2] = {{0, 600}, {0, 0}, {800, 600}, {800, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad->vertices[i].position[0], expect[i][0]);
        EXPECT_EQ(quad->vertices[i].position[1], expect[i][1]);
        EXPECT_FLOAT_EQ(quad->vertices[i].position[2], 0.9f);
        EXPECT_EQ(quad->vertices[i].diffuse, CObjFade::QuadColor(247));
    }
    // The quad is drawn blended by its source alpha, with depth testing off.
    EXPECT_EQ(quad->state.renderStates[gfx::RS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(quad->state.renderStates[gfx::RS_SRCBLEND], static_cast<gfx::DWORD>(gfx::BLEND_SRCALPHA));
    EXPECT_EQ(quad->state.renderStates[gfx::RS_ZENABLE], 0u);
}
