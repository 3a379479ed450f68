/*
 * Keeps the one installed link; SetLessonLink copies it in whole.
 */
#include "flightscene/lesson_link.h"

namespace {
LessonLink g_LessonLink;
}

void SetLessonLink(const LessonLink& link) { g_LessonLink = link; }
const LessonLink& GetLessonLink() { return g_LessonLink; }
