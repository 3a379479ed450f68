// Plays back, in a replay, what the lesson did during the recorded flight: its part restarts,
// holds and freezes of the aircraft, and the instructor's voices.
#pragma once
#include "flightscene/lesson_link.h"

class CScenarioReplay : public CLessonSlots {
public:
    CScenarioReplay();
    int Init() override { return 1; }
    int Start() override { return 1; }
    int Update() override;
    int Tally() override { return 0; }
    // Plays a recorded instructor voice by its name. 0.
    int PlayVoice2(const char* name);
};

// A voice name as the lessons record it: 1 to 12 letters, digits or underscores.
bool IsRecordedVoiceName(const char* name);
