/*
 * Defines the shared career-complete flag, which starts at 0.
 */
#include "career/career_globals.h"

int g_CareerComplete = 0;
