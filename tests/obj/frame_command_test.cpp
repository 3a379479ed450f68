/*
 * Tests the CNamedFrame tree: world matrices built from the parent's world and the local matrix,
 * the newest child first, deletion of a whole tree and the cap on name length. Also tests the
 * CCommandList layout, whose count sits in slot 0, and the base CPopup defaults.
 */
#include <gtest/gtest.h>

#include "engine/obj/command_list.h"
#include "engine/obj/frame.h"
#include "engine/obj/popup.h"

TEST(NamedFrame, ChildWorldFollowsParent) {
    auto* root = new CNamedFrame("CD3DFile_Frame");
    auto* child = new CNamedFrame("CD3DFile_Frame");
    root->SetPos(1, 2, 3);
    child->SetPos(0, 0, 1);
    root->AddChild(child);
    // UpdateWorld from the root walks the children. The child's translation sums to (1,2,3) +
    // (0,0,1) = (1,2,4), read from elements 12 to 14.
    root->UpdateWorld(nullptr);
    EXPECT_FLOAT_EQ(child->m_matWorld.m[12], 1);
    EXPECT_FLOAT_EQ(child->m_matWorld.m[13], 2);
    EXPECT_FLOAT_EQ(child->m_matWorld.m[14], 4);

    // A local rotation of 90 degrees about Y turns the child's offset, not the root's position.
    root->m_matLocal.RotateXYZ(0, 90, 0);
    root->UpdateWorld(nullptr);
    EXPECT_NEAR(root->m_matWorld.m[12], 1, 1e-6);
    EXPECT_NEAR(root->m_matWorld.m[14], 3, 1e-6);
    EXPECT_NEAR(child->m_matWorld.m[12], 2, 1e-6);  // (0, 0, 1) turned to (1, 0, 0)
    EXPECT_NEAR(child->m_matWorld.m[14], 3, 1e-6);
    // Deleting the root frees the child as well.
    delete root;
}

TEST(NamedFrame, ChildrenNewestFirstAndAllReached) {
    // a lives on the stack, while b and c belong to its tree once added.
    CNamedFrame a("a");
    auto* b = new CNamedFrame("b");
    auto* c = new CNamedFrame("c");
    a.AddChild(b);
    a.AddChild(c);
    // AddChild puts the new child at the head of the list, so c comes before b.
    EXPECT_EQ(a.m_pChild, c);
    EXPECT_EQ(c->m_pNext, b);
    EXPECT_EQ(b->m_pPrev, c);
    EXPECT_EQ(b->m_pParent, &a);
    b->SetPos(5, 0, 0);
    c->SetPos(0, 5, 0);
    a.UpdateWorld(nullptr);
    EXPECT_FLOAT_EQ(b->m_matWorld.m[12], 5);
    EXPECT_FLOAT_EQ(c->m_matWorld.m[13], 5);
}

namespace {
int g_frameDeletes = 0;
class CountedFrame : public CNamedFrame {
public:
    CountedFrame() : CNamedFrame("CD3DFile_Frame") {}
    ~CountedFrame() override { ++g_frameDeletes; }
};
}  // namespace

TEST(NamedFrame, DeletingRootDeletesTreeOnce) {
    g_frameDeletes = 0;
    auto* root = new CountedFrame;
    auto* mid1 = new CountedFrame;
    auto* mid2 = new CountedFrame;
    auto* leaf = new CountedFrame;
    root->AddChild(mid1);
    root->AddChild(mid2);
    mid1->AddChild(leaf);
    delete root;
    // Four destructor runs: each frame once, the leaf under mid1 included.
    EXPECT_EQ(g_frameDeletes, 4);
}

TEST(NamedFrame, LongNameIsCut) {
    std::string name(600, 'n');
    CNamedFrame f(name.c_str());
    EXPECT_EQ(std::string(f.GetName()).size(), 511u);
}

TEST(CommandList, HeaderCountsAndCapacity) {
    CCommandList list;
    int code = -1, value = -1;
    EXPECT_EQ(list.Add(1, 1), 0);  // nothing allocated yet
    EXPECT_EQ(list.Get(0, &code, &value), 0);
    EXPECT_EQ(list.Clear(), 0);

    // Four slots: slot 0 is the header holding the count, so three commands fit.
    list.SetSize(4);
    EXPECT_EQ(list.Add(10, 100), 1);
    EXPECT_EQ(list.Add(11, 101), 1);
    EXPECT_EQ(list.Add(12, 102), 1);
    EXPECT_EQ(list.Add(13, 103), 0);  // full: a fourth command is refused
    EXPECT_EQ(list.GetCount(), 3);
    ASSERT_EQ(list.Get(0, &code, &value), 1);
    // Reading slot 0 gives the header: the code is the count 3 and the value is 0.
    EXPECT_EQ(code, 3);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(list.Get(3, &code, &value), 1);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(value, 102);
    EXPECT_EQ(list.Get(4, &code, &value), 0);   // at the next index
    EXPECT_EQ(list.Get(-1, &code, &value), 0);  // never below the header

    int buf[8] = {};
    // Four slots of two ints each give 32 bytes: the count in buf[0], the first code in buf[2] and
    // the last value in buf[7].
    EXPECT_EQ(list.Serialize(buf), 32);
    EXPECT_EQ(buf[0], 3);
    EXPECT_EQ(buf[2], 10);
    EXPECT_EQ(buf[7], 102);

    CCommandList copy;
    // Copy returns the number of slots it took, header included.
    EXPECT_EQ(copy.Copy(list), 4);
    ASSERT_EQ(copy.Get(2, &code, &value), 1);
    EXPECT_EQ(code, 11);

    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    // Clear keeps the header readable, now with count 0.
    ASSERT_EQ(list.Get(0, &code, &value), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(copy.GetCount(), 3);  // the copy is its own
}

TEST(Popup, BaseBehaviour) {
    struct Plain : CPopup {};
    Plain p;
    // A bare CPopup starts not created but visible.
    EXPECT_EQ(p.bCreated, 0);
    EXPECT_EQ(p.bVisible, 1);
    EXPECT_EQ(p.Create(), 1);
    EXPECT_EQ(p.bCreated, 1);
    EXPECT_EQ(p.InitWrap(3, 4), 1);
    EXPECT_EQ(p.iParamA, 3);
    EXPECT_EQ(p.iParamB, 4);
    EXPECT_EQ(p.Draw(), 1);
}
