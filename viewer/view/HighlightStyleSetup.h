#pragma once

#include "lumiste/HxSkObjectIds.h"
#include "params/options/HxSkUIAppearanceOptions.h"

// The highlight style a newly set-up device starts with: "Stipple" for the stipple highlight
// kind, else "Default" painted in the appearance's highlight colour, its alpha byte giving
// the transparency of the 2D and 3D entries' faces and edges. Null when the database lacks
// the style.
HxSkHighlightStyleId prepareHighlightStyle(const HxSkDatabaseId& database, const HxSkUIAppearanceOptions& appearance);
