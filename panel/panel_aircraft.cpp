#include "panel/panel_aircraft.h"

// The registered player aircraft the instruments read; stays null until an aircraft registers.
const IPanelAircraft* g_pPanelAircraft = nullptr;
