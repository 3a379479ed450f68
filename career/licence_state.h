// The pilot's licence summary, worked out from the progress record: whether a licence is held
// and which of the seven ratings on the back of the second licence card are.
#pragma once

class CGameStat;

class CLicenceState {
public:
    CLicenceState() = default;
    virtual ~CLicenceState() = default;

    // Clears the four fields and works them out again from g_GameStat.
    void Compute();
    // Compute, then the has-licence flag or the ratings mask.
    int HasLicence();
    int GetMask();

    int m_bLicence = 0;
    int m_iRatings = 0;
    int m_bHasLicence = 0;
    int m_iMask = 0;

private:
    void Grant() {
        m_bLicence = 1;
        m_bHasLicence = 1;
    }
    void SetRatings(int count, int mask) {
        m_iRatings = count;
        m_iMask = mask;
    }
};
