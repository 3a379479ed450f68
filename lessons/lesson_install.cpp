/*
 * Creates lesson objects by number and registers the makers with the flight scene through a
 * LessonLink. MakeNumberedLesson picks the class by the flown lesson number and allocates with
 * nothrow new, so it returns null when memory runs out. InstallLessons fills the link with the
 * lesson maker, the replay maker, the setter of the current lesson pointer and the check-clearing
 * function, then hands the link over.
 */
#include "lessons/lesson_install.h"

#include <new>

#include "flightscene/lesson_link.h"
#include "lessons/lesson_conditions.h"
#include "lessons/lesson_scores.h"
#include "lessons/lesson_scripts.h"
#include "lessons/scenario.h"
#include "lessons/scenario01.h"
#include "lessons/scenario_replay.h"

CScenario* MakeNumberedLesson(int lesson) {
    // Switching on the flown number sends a number without its own class, such as 6, to the
    // default CScenario15.
    switch (FlownLessonNumber(lesson)) {
    case 1: return new (std::nothrow) CScenario01();
    case 2: return new (std::nothrow) CScenario02();
    case 3: return new (std::nothrow) CScenario03();
    case 4: return new (std::nothrow) CScenario04();
    case 5: return new (std::nothrow) CScenario05();
    case 10: return new (std::nothrow) CScenario10();
    case 11: return new (std::nothrow) CScenario11();
    case 12: return new (std::nothrow) CScenario12();
    case 13: return new (std::nothrow) CScenario13();
    case 16: return new (std::nothrow) CScenario16();
    case 17: return new (std::nothrow) CScenario17();
    case 18: return new (std::nothrow) CScenario18();
    case 19: return new (std::nothrow) CScenario19();
    case 20: return new (std::nothrow) CScenario20();
    case 24: return new (std::nothrow) CScenario24();
    case 25: return new (std::nothrow) CScenario25();
    case 15:
    default: return new (std::nothrow) CScenario15();
    }
}

namespace {

// Adapts the maker's CScenario result to the CLessonSlots signature the link expects.
CLessonSlots* MakeLesson(int iLessonNo) { return MakeNumberedLesson(iLessonNo); }
CLessonSlots* MakeReplay() { return new (std::nothrow) CScenarioReplay(); }
// Every lesson object the maker hands out is a CScenario.
void SetCurrent(CLessonSlots* pLesson) { g_pScenario = static_cast<CScenario*>(pLesson); }

}  // namespace

void InstallLessons() {
    LessonLink link;
    link.pfnMakeLesson = MakeLesson;
    link.pfnMakeReplay = MakeReplay;
    link.pfnSetCurrent = SetCurrent;
    // The scene clears the score entries and check enables through this for each new lesson.
    link.pfnClearChecks = ClearLessonChecks;
    SetLessonLink(link);
}
