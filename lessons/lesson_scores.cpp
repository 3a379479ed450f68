/*
 * Defines the per-check score and enable arrays and the six tally slots.
 */
#include "lessons/lesson_scores.h"

int g_CheckScore[20];
int g_CheckEnable[20];
int g_TallyScore[6];
int g_TallyMax[6];
