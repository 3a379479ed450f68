// How the flight scene drives the lesson objects. The lessons build on the flight scene, so the
// scene cannot name their classes: the lessons module hands it its makers at start-up.
#pragma once

// The slots the flight scene calls on a lesson object, in the order the lessons define them.
class CLessonSlots {
public:
    virtual ~CLessonSlots() {}
    virtual int Init() = 0;
    virtual int Start() = 0;
    virtual int Update() = 0;
    virtual int Tally() = 0;
};

struct LessonLink {
    // The lesson object for a lesson number (numbers without a class get the lesson-15 class);
    // null when it could not be made.
    CLessonSlots* (*pfnMakeLesson)(int iLessonNo) = nullptr;
    // The lesson-event player of a replay (CScenarioReplay).
    CLessonSlots* (*pfnMakeReplay)() = nullptr;
    // Publishes the current lesson object as g_pScenario (null clears it).
    void (*pfnSetCurrent)(CLessonSlots* pLesson) = nullptr;
    // Clears the twenty score-check entries and enables of a new lesson.
    void (*pfnClearChecks)() = nullptr;
};

// Installed once before the game runs; a link without makers gives flights without lessons.
void SetLessonLink(const LessonLink& link);
const LessonLink& GetLessonLink();
