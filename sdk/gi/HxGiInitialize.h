#pragma once

// Registers the run-time classes of the graphics interface (the drawable class, the
// orthogonal clipper and protocol extensions); an error when they are registered already.
void hxgiInitialize();
// Removes them again, with the extensions registered on them.
void hxgiUninitialize();
