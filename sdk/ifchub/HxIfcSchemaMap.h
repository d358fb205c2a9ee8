#pragma once

namespace HxIfc
{
// The schema module that reads files of a FILE_SCHEMA identifier ("IFC4X1",
// "IFC2X3", ...), compared without regard to case; null for an identifier no
// module serves.
const char* schemaModuleFor(const char* fileSchema) noexcept;
}
