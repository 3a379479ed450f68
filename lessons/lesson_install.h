// Hands the flight scene the makers of the lesson objects.
#pragma once

void InstallLessons();
