#pragma once

#include "lumiste/params/HxSkIfcImportParams.h"

// The IFC import parameters an open of an IFC file starts from before the user changes
// anything: those the import dialog comes up with from the stored settings, as accepting it
// unchanged leaves them, and as a window takes them when the dialog is turned off. pxm: the
// main window shows the source model's tree.
HxSkIfcImportParams storedIfcImportParams(bool pxm);

// Whether two parameter sets make the same import: every option counts but the file path,
// the receiver of the step times and the choose callback.
bool sameIfcImport(const HxSkIfcImportParams& a, const HxSkIfcImportParams& b);

// The modeler "Spatial ACIS" (type 1): a third-party kernel that is not part of this build.
constexpr int kAcisModeler = 1;
// The modeler an import takes for a stored choice: a kernel this build lacks is read as the
// default kernel; any other value is kept as it is.
int modelerInThisBuild(int stored);
