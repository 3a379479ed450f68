// The time of day and the cloud level each lesson flies in: every lesson's set-up writes them
// into the flight settings, and the loading screen of a lesson flight picks its textures by them.
// They are defined with the lesson base.
#pragma once

int GetLessonTimeOfDay(int lesson);
int GetLessonCloudLevel(int lesson);
// The lesson a flight of that lesson number flies: the number's own lesson, or lesson 15 (its
// script and its sky) for a number that has none.
int FlownLessonNumber(int lesson);
