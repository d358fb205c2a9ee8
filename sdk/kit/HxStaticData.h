#pragma once

#include "kit/HxKitExport.h"

// Releases what the kit holds for the whole run once the program no longer needs it:
// every service of the service dictionary and the member collections that registered
// classes have built. Called at the very end of the program, after the SDKs are shut
// down. The dictionaries stay usable: service lookups answer null afterwards and a
// class builds its members again when they are asked for, so nothing left dangles.
HXKIT_EXPORT void hxCleanUpStaticData();
