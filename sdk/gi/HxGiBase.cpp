// Out-of-line destructors of the graphics interfaces.
#include "gi/HxGiGeometry.h"
#include "gi/HxGiSubEntityTraits.h"

HxGiGeometry::~HxGiGeometry() = default;
HxGiSubEntityTraits::~HxGiSubEntityTraits() = default;
