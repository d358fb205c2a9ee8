#pragma once

#include <QIcon>
#include <QString>

// The navigation bar's icons, drawn rather than loaded so that they scale with the screen:
// one per command object name ("RenderMode0" to "RenderMode6", "VisualStyle", "ZoomExtents",
// "ZoomWindow", "Pan", "Orbit", "FreeOrbit", "Measure", "CuttingPlane", "RemoveCuttingPlanes",
// "Collide", "Regen"); a null icon for any other name.
QIcon viewCommandIcon(const QString& name);
