// A test-only hook on the flight scene's lesson makers: the real lesson object is still made and
// sets the flight up (its Init and Start run), but the hook, not the lesson, decides when the
// lesson ends and with what result. The one way a test sets a lesson's result.
#pragma once

namespace testhook {

// How the hook ends a lesson.
struct LessonEnding {
    int steps = 60;      // the lesson's Update call that ends it
    int score = 90;      // the result, shared out over the score categories in proportion
    bool abort = false;  // ended as an aborted lesson rather than a finished one
    // An advice the results sheet gives and how often it was earned; none when adviceNo < 0.
    int adviceNo = -1;
    int adviceCount = 0;
};

// Wraps the lesson makers of the flight scene's link. Lessons for which leaveAlone returns true
// are left to the real lesson object. Installing again while installed only changes the ending.
void InstallLessonHook(const LessonEnding& ending, bool (*leaveAlone)(int lesson) = nullptr);
// The ending of the lessons the hook ends from now on (a lesson under way takes it up too).
void SetLessonEnding(const LessonEnding& ending);
// Puts the real makers back (nothing when the hook is not installed).
void UninstallLessonHook();
// The lessons the hook has ended since the program started.
int LessonsEnded();

}  // namespace testhook
