// The entry points by which the kit loader binds the module.
#include "module/HxPdfExportModule.h"

#include "kit/HxRxModule.h"

HX_DEFINE_DYNAMIC_MODULE(SX_PDF_2D_EXPORT::HxPdfExportModule)
