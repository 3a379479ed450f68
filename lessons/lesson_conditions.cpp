/*
 * Maps a lesson number to its time-of-day and cloud-level codes, with 0 for both when the lesson
 * is not listed. For example, lesson 24 gets time of day 1 and cloud level 0, and lesson 20 gets 3
 * and 4.
 */
#include "lessons/lesson_conditions.h"

int GetLessonTimeOfDay(int lesson) {
    switch (lesson) {
        case 1: case 2: case 3: case 4: case 5: case 11: case 13: case 15: case 17: case 18: case 19: case 24:
            return 1;
        case 12: case 25:
            return 2;
        case 20:
            return 3;
        default:
            return 0;
    }
}

int GetLessonCloudLevel(int lesson) {
    switch (lesson) {
        case 2: case 4: case 15: case 25:
            return 2;
        case 11:
            return 3;
        case 12: case 16: case 18: case 20:
            return 4;
        case 5: case 17:
            return 6;
        case 13:
            return 7;
        case 19:
            return 11;
        default:
            return 0;
    }
}
