#include "lumiste/HxSkImportModule.h"

// Out of line so that the class's type information lives in this library.
HxSkImportModule::~HxSkImportModule() = default;
