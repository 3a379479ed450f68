#include "menus/flight_start.h"

// Until the flight scene's record is in this build, no flight can be started from a menu.
void* NewFlightStart(int, int) { return nullptr; }
void DeleteFlightStart(void*) {}
