// Tables of the aircraft families that only the aircraft's own code reads.
#pragma once

struct SurfaceScales {
    float kR, kEUp, kEDown, kA, kS;   // rudder, elevator (e > 0, e <= 0), aileron, steering
};
const SurfaceScales* GetSurfaceScales(int family);

// One engine-sound record of a family: record, slot, cue and the three six-point curves.
struct SoundRow {
    int iFamily;
    int iRecord;
    int iSlot;
    int iCue;
    int iPoints[6];
    int iVolumes[6];
    int iPitches[6];
};
const SoundRow* GetSoundRows(int* count);
// The touch-down record every kind has (slot 12 instead of 11 for the B777 family).
extern const SoundRow kTouchdownSound;

// The entry of a part animation in the family's list by its short name ("FLAP_L"), or -1.
int FindPartAnim(int family, const char* shortName);
