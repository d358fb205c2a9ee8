#pragma once

#include <QString>

class HxSkImportParametersContainer;
class HxSkUIImportParameters;
class QWidget;

// Builds the import dialog of a format group over the container's member.
namespace HxSkUIImportDialogFactory {

// The dialog of the group ("STL", "DRW", "XYZ", ...); any other group gets the
// mechanical-CAD dialog. The caller owns it (it is parented to parent).
HxSkUIImportParameters* create(const QString& group, HxSkImportParametersContainer& container,
                               bool pxm, QWidget* parent);

} // namespace HxSkUIImportDialogFactory
