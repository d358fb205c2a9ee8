#pragma once

// The graphics system is initialised once per use and uninitialised as often; the
// calls nest.
void hxgsInitialize();
void hxgsUninitialize();
// How many initialisations are open.
int hxgsInitCount();
