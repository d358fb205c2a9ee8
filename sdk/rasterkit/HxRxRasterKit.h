#pragma once

#include "rasterkit/HxRxRasterServices.h"

// The module object of "RxRasterKit": load it by name through the kit loader and
// static_cast the module object to this class, or cast it to its raster services.
class HxRxRasterKit : public HxRxRasterServices
{};
