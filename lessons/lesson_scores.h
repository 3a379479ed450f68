// The scoring state every lesson shares: penalties per score entry, which checks a lesson uses,
// and the category results of the last tally.
#pragma once

extern int g_CheckScore[20];
extern int g_CheckEnable[20];
extern int g_TallyScore[6];
extern int g_TallyMax[6];
