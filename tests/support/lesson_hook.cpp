/*
 * Diverts the flight scene's lesson link so each lesson the real maker builds is wrapped in
 * `HookedLesson`. The wrapper forwards `Init` and `Start` to the real lesson, but ends on its own
 * count of `Update` calls and writes the score tables from `g_Ending`. Because `g_Ending` is read
 * on every `Update` and `Tally`, `SetLessonEnding` reaches lessons already under way.
 * `SetCurrentHooked` hands the scene's current-lesson setter the real object rather than the
 * wrapper.
 */
#include "tests/support/lesson_hook.h"

#include "flightscene/lesson_link.h"
#include "lessons/lesson_scores.h"
#include "state/game_env.h"

namespace testhook {

namespace {

// Holds the link as it was before installing; uninstalling restores it.
LessonLink g_RealLink;
bool g_bInstalled = false;
LessonEnding g_Ending;
bool (*g_pfnLeaveAlone)(int) = nullptr;
// Counts each wrapper that ended, and is never reset by install or uninstall.
int g_iEnded = 0;

class HookedLesson : public CLessonSlots {
public:
    explicit HookedLesson(CLessonSlots* inner) : m_pInner(inner) {}
    // The wrapper owns the real lesson: deleting the wrapper deletes it too.
    ~HookedLesson() override { delete m_pInner; }
    int Init() override { return m_pInner->Init(); }
    int Start() override { return m_pInner->Start(); }
    int Update() override {
        // Pre-increment means that with 60 steps, calls 1..59 return 0 and call 60 ends the
        // lesson; a value of 1 or less ends it on the first call. Later calls end it again but
        // count it only once.
        if (++m_iSteps < g_Ending.steps) return 0;
        if (!m_bEnded) ++g_iEnded;
        m_bEnded = true;
        if (g_Ending.abort) {
            g_GameEnv.bScenarioAbort = 1;
            return -1;
        }
        return 1;
    }
    int Tally() override {
        // Each category's score is its maximum scaled by the ending score, with integer
        // truncation. For example, a score of 90 gives 27, 18, 18, 18 and 9, and a score of 95
        // gives 28 for the first category. The sixth category gets -1 for both maximum and score.
        const int cats[6] = {30, 20, 20, 20, 10, -1};
        for (int k = 0; k < 6; ++k) {
            g_TallyMax[k] = cats[k];
            g_TallyScore[k] = cats[k] < 0 ? -1 : cats[k] * g_Ending.score / 100;
        }
        if (g_Ending.adviceNo >= 0) g_AdviceCount[g_Ending.adviceNo] = static_cast<uint8_t>(g_Ending.adviceCount);
        return g_Ending.score;
    }
    CLessonSlots* m_pInner;
    int m_iSteps = 0;
    bool m_bEnded = false;
};

CLessonSlots* MakeHooked(int lesson) {
    CLessonSlots* inner = g_RealLink.pfnMakeLesson(lesson);
    // A null from the real maker is passed on as it is, and a lesson the filter picks is left
    // unwrapped.
    if (inner == nullptr || (g_pfnLeaveAlone != nullptr && g_pfnLeaveAlone(lesson))) return inner;
    return new HookedLesson(inner);
}

// The lessons' own code looks for its object as g_pScenario: it gets the real one.
void SetCurrentHooked(CLessonSlots* lesson) {
    auto* hooked = dynamic_cast<HookedLesson*>(lesson);
    g_RealLink.pfnSetCurrent(hooked != nullptr ? hooked->m_pInner : lesson);
}

}  // namespace

void InstallLessonHook(const LessonEnding& ending, bool (*leaveAlone)(int lesson)) {
    g_Ending = ending;
    g_pfnLeaveAlone = leaveAlone;
    // A repeated install only swaps the ending and filter. Capturing again would save the hooked
    // link as the real one.
    if (g_bInstalled) return;
    g_RealLink = GetLessonLink();
    LessonLink link = g_RealLink;
    link.pfnMakeLesson = MakeHooked;
    link.pfnSetCurrent = SetCurrentHooked;
    SetLessonLink(link);
    g_bInstalled = true;
}

void SetLessonEnding(const LessonEnding& ending) { g_Ending = ending; }

// Lessons already wrapped stay wrapped; only new ones come from the real maker.
void UninstallLessonHook() {
    if (!g_bInstalled) return;
    SetLessonLink(g_RealLink);
    g_bInstalled = false;
}

int LessonsEnded() { return g_iEnded; }

}  // namespace testhook
