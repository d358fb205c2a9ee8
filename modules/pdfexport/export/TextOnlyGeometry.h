#pragma once

#include "gi/HxGiConveyorNode.h"

namespace SX_PDF_2D_EXPORT {

// The end of a conveyor that lets only text through, to the geometry it was made over:
// what a view that exports only its searchable text hands on.
class TextOnlyGeometry : public HxGiEmptyGeometry
{
public:
  explicit TextOnlyGeometry(HxGiConveyorGeometry& destination) : m_pDestination(&destination) {}
  HxGiConveyorGeometry& destination() const { return *m_pDestination; }
  void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                const HxString& text, const HxGiTextStyle& style) override
  {
    m_pDestination->textProc(position, direction, up, text, style);
  }

private:
  HxGiConveyorGeometry* m_pDestination;
};

} // namespace SX_PDF_2D_EXPORT
