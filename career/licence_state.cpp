/*
 * Works out the licence summary again from g_GameStat's clear flag and licence flags each time
 * HasLicence or GetMask is called. In the ratings mask, 0x1F covers the first five ratings, 0x40
 * is added when bAchieved[5] is set, and 0x20 when bAchieved[4] is set.
 */
#include "career/licence_widgets.h"

#include "state/game_stat.h"

namespace {

void Grant(CLicenceState& l) {
    l.m_bLicence = 1;
    l.m_bHasLicence = 1;
}

void SetRatings(CLicenceState& l, int count, int mask) {
    l.m_iRatings = count;
    l.m_iMask = mask;
}

}  // namespace

void CLicenceState::Compute() {
    // All four fields are cleared first, so a flag that is no longer set in the record does not
    // carry over.
    m_bLicence = m_iRatings = m_bHasLicence = m_iMask = 0;
    const CGameStat& s = g_GameStat;
    // Row 6 of the ratings needs one of the others beside it; row 5 adds to whatever is held.
    if (s.bGameCleared != 0) {
        Grant(*this);
        SetRatings(*this, 5, 0x1F);
        if (s.bAchieved[5] != 0) SetRatings(*this, 6, 0x5F);
        if (s.bAchieved[4] != 0) SetRatings(*this, m_iRatings + 1, m_iMask | 0x20);
        return;
    }
    // Later checks overwrite earlier ones, so the highest licence decides the ratings. With
    // bAchieved[1] and bAchieved[3] both set, the result is 5 ratings and mask 0x1F. bAchieved[0]
    // grants a licence but sets no ratings.
    if (s.bAchieved[0] != 0) Grant(*this);
    if (s.bAchieved[1] != 0) {
        Grant(*this);
        SetRatings(*this, 3, 0x07);
        if (s.bAchieved[5] != 0) SetRatings(*this, 4, 0x47);
    }
    if (s.bAchieved[3] != 0) {
        Grant(*this);
        SetRatings(*this, 5, 0x1F);
        if (s.bAchieved[5] != 0) SetRatings(*this, 6, 0x5F);
    }
    if (s.bAchieved[4] != 0) {
        Grant(*this);
        SetRatings(*this, 5, 0x1F);
        if (s.bAchieved[5] != 0) SetRatings(*this, 6, 0x5F);
        // This adds bit 0x20 on top: from 0x5F the mask becomes 0x7F and the count 7.
        SetRatings(*this, m_iRatings + 1, m_iMask | 0x20);
    }
}

int CLicenceState::HasLicence() {
    Compute();
    return m_bHasLicence;
}

int CLicenceState::GetMask() {
    Compute();
    return m_iMask;
}
