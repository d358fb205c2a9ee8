#pragma once

namespace lumiste {

// Gives the pages the heap holds free back to the system. An import frees far more than it
// keeps (the file's text, the source model, the importer's own meshes), much of it in the
// arenas of threads that are gone; the allocator keeps those pages mapped, and the drawing
// that follows allocates new ones beside them.
void returnFreedMemory();

} // namespace lumiste
