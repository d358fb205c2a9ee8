#include "lumiste/HxSkImportProgress.h"

// Out of line so that the class's type information lives in this library, where import
// modules and the program find the same one.
HxSkImportProgress::~HxSkImportProgress() = default;
