// One engine or touch-down sound of an aircraft: a sound slot and cue, and the curves that give
// the cue's volume and pitch from the spool of engine 0.
#pragma once

class CPlaneSound {
public:
    int m_iSlot = 0;              // sound-bank slot, 1..12
    int m_iCue = 0;               // cue inside the bank
    int m_bEnabled = 0;           // used by this aircraft
    int m_bCueSet = 0;            // a cue has been chosen
    float m_fPoints[6] = {};      // spool x 1000, ascending, 0 first and 1000 last
    float m_fVolumes[6] = {};     // thousandths
    float m_fPitches[6] = {};     // 1/500 of the natural pitch

    void SetCue(int cue);
    void SetPoints(int p0, int p1, int p2, int p3, int p4, int p5);
    void SetVolumes(int v0, int v1, int v2, int v3, int v4, int v5);
    void SetPitches(int p0, int p1, int p2, int p3, int p4, int p5);
};
