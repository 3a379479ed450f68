/*
 * Defines the current lesson pointer, which starts out null.
 */
#include "lessons/current_lesson.h"

CLessonSlots* g_pScenario = nullptr;
