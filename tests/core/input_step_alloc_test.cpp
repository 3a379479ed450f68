#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/core/game_core.h"
#include "engine/input/input_man.h"
#include "engine/obj/obj_man.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "tests/support/game_harness.h"

// Every allocation of this test program passes through here; the ones made on a thread while it
// counts are counted.
namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;

void* Allocate(std::size_t n) {
    if (t_counting) ++t_allocations;
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

class CountAllocations {
public:
    CountAllocations() {
        t_allocations = 0;
        t_counting = true;
    }
    ~CountAllocations() { t_counting = false; }
    long Count() const { return t_allocations; }
};
}  // namespace

// The whole plain family is replaced, so every delete meets the new that made its memory.
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (t_counting) ++t_allocations;
    return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// The input half of a game step (devices read, key edges, the main object's commands copied to
// it) runs thirty times a second for the whole game: it takes no memory.
TEST(InputStep, TakesNoMemoryOnceRunning) {
    di::scripted::Reset();
    GameHarness h;
    h.Start();
    ASSERT_TRUE(h.Step());
    ASSERT_TRUE(h.Step());
    ASSERT_NE(g_pObjMan->GetMainObject(), nullptr);
    ASSERT_NE(g_pInputMan, nullptr);

    long count = 0;
    {
        CountAllocations counter;
        for (int i = 0; i < 60; ++i) {
            // Keys going down and up, so the edge states move too.
            di::scripted::SetKey(di::DIK_SPACE, (i % 3) == 2);
            di::scripted::SetKey(di::DIK_LSHIFT, (i % 5) < 2);
            CGameCore::InputFunc(&h.App());
        }
        count = counter.Count();
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(g_pInputMan->GetKey(di::DIK_SPACE), KEY_PRESSED);  // step 59: down again
    di::scripted::Reset();
}

// A copy into a list of the same size keeps its storage and takes the contents whole.
TEST(InputStep, CommandListCopyReusesItsStorage) {
    CCommandList from;
    from.SetSize(8);
    CCommandList to;
    to.SetSize(4);
    to.Copy(from);  // a new size: new storage
    from.Add(5, 50);
    from.Add(6, 60);
    long count = 0;
    {
        CountAllocations counter;
        EXPECT_EQ(to.Copy(from), 8);
        count = counter.Count();
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(to.GetCount(), 2);
    int code = 0, value = 0;
    ASSERT_EQ(to.Get(2, &code, &value), 1);
    EXPECT_EQ(code, 6);
    EXPECT_EQ(value, 60);
    from.Clear();
    to.Copy(from);
    EXPECT_EQ(to.GetCount(), 0);
    EXPECT_EQ(to.Get(1, &code, &value), 0);

    CCommandList empty;
    EXPECT_EQ(to.Copy(empty), 0);  // an empty list copies as empty
    EXPECT_EQ(to.GetCapacity(), 0);
    EXPECT_EQ(to.Get(0, &code, &value), 0);
}
