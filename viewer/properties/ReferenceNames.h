#pragma once

#include "lumiste/HxSkLinetypeDef.h"
#include "lumiste/HxSkMaterialDef.h"

#include <QString>

#include <optional>

// The names the linetype and material boxes show for references that name no record of the
// database, and the reference a chosen name stands for.
namespace ReferenceNames {

// "ByBlock" or "ByLayer".
QString inherited(bool byBlock);
// "Solid" to "LongDash2ShortDash" by code; empty past the last one.
QString predefinedLinetype(unsigned code);
// The name shown for the value: a linetype's own name, its predefined or inherited name, or
// empty for the default; nothing for a kind the boxes cannot show.
std::optional<QString> linetypeText(const HxSkLinetypeDef& linetype);

// What a chosen name stands for: empty the default, "ByBlock" and "ByLayer" the inherited
// kinds, a predefined linetype's name that linetype (before any of the database's own of the
// same name), else the database's first of that exact name; nothing when none has it.
std::optional<HxSkLinetypeDef> linetypeNamed(const QString& name, const HxSkDatabaseId& database);
std::optional<HxSkMaterialDef> materialNamed(const QString& name, const HxSkDatabaseId& database);

} // namespace ReferenceNames
