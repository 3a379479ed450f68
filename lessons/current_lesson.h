// The lesson object of the current flight, or null (published by the flight scene).
#pragma once

class CLessonSlots;
extern CLessonSlots* g_pScenario;
