#include "lumiste/HxSkNativePropertySource.h"

// Out of line so that the class's type information lives in this library.
HxSkNativePropertySource::~HxSkNativePropertySource() = default;
