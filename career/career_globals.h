// State the career screens share between scenes.
#pragma once

// Set when the last flight completed the career; cleared by the save screen's career reset and
// when the credits end.
extern int g_CareerComplete;
