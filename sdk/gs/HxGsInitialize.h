#pragma once

// The graphics system is initialised once per use and uninitialised as often; the
// calls nest. While any initialisation is open the graphics interface's run-time
// classes (the drawable class and its protocol extensions) are registered.
void hxgsInitialize();
void hxgsUninitialize();
// How many initialisations are open.
int hxgsInitCount();
