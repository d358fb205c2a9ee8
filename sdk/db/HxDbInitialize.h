#pragma once

#include "db/HxDbExport.h"

class HxRxSystemServices;
class HxDbBaseHostAppServices;

// Initialises the drawing-database kit with the application's system services and
// host-application services, which must outlive the matching hxUninitialize. Calls nest:
// the first call's services stay in effect until the last hxUninitialize.
HXDB_EXPORT void hxInitialize(HxRxSystemServices* pSystemServices, HxDbBaseHostAppServices* pHostApp = nullptr);
HXDB_EXPORT void hxUninitialize();
HXDB_EXPORT bool hxIsInitialized();

// The services handed to the first hxInitialize; null while not initialised.
HXDB_EXPORT HxRxSystemServices* hxDbSystemServices();
HXDB_EXPORT HxDbBaseHostAppServices* hxDbHostAppServices();
