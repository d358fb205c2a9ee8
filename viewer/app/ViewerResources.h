#pragma once

// Registers the images and style sheets built into the viewer library. A static
// library's resources are not registered by themselves: call once before using them.
void initViewerResources();
