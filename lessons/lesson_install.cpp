#include "lessons/lesson_install.h"

#include <new>

#include "flightscene/lesson_link.h"
#include "lessons/current_lesson.h"
#include "lessons/lesson_scores.h"
#include "lessons/lesson_standin.h"
#include "lessons/scenario_replay.h"

namespace {

CLessonSlots* MakeLesson(int iLessonNo) { return new (std::nothrow) CScenarioStandIn(iLessonNo); }
CLessonSlots* MakeReplay() { return new (std::nothrow) CScenarioReplay(); }
void SetCurrent(CLessonSlots* pLesson) { g_pScenario = pLesson; }
void ClearChecks() {
    for (int i = 0; i < 20; ++i) g_CheckScore[i] = g_CheckEnable[i] = 0;
}

}  // namespace

void InstallLessons() {
    LessonLink link;
    link.pfnMakeLesson = MakeLesson;
    link.pfnMakeReplay = MakeReplay;
    link.pfnSetCurrent = SetCurrent;
    link.pfnClearChecks = ClearChecks;
    SetLessonLink(link);
}
