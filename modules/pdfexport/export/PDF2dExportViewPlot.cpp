// The plot generator of an export view and the text-only geometry behind it.
#include "export/PDF2dExportView.h"

#include "export/PdfExportParamsHolder.h"
#include "kit/HxError.h"

namespace SX_PDF_2D_EXPORT {

// Creates the generator on the first call and keeps it for later ones. The ellipse output is set
// again on every call, because unlinking clears it while the generator lives on.
HxGiPlotGenerator& PDF2dExportView::plotGenerator()
{
  if (!m_pPlotGenerator) {
    m_pPlotGenerator = HxGiPlotGenerator::createObject();
    if (!m_pPlotGenerator)
      throw HxError(kNotInitializedYet);
    m_pPlotGenerator->setDeviation(std::vector<double>(kHxGiDeviationTypeCount, 0.5));
  }
  m_pPlotGenerator->setEllipseOut(m_pGeometry);
  return *m_pPlotGenerator;
}

void PDF2dExportView::linkPlotGenerator()
{
  // The parameters are checked before anything is rewired, so a throw here leaves the conveyor
  // links as they were.
  const PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  HxGiPlotGenerator& generator = plotGenerator();
  generator.setDotsPerInch(pHolder->params().m_geomDPI);
  // The projector's destination is handed to the generator before the generator is attached to
  // that same output; unlinking later reads it back from the generator.
  generator.output().setDestGeometry(projector().output().destGeometry());
  generator.input().addSourceNode(projector().output());
  m_bPlotting = true;
  if (m_searchableTextOnly)
    switchTextOnlyGeomForDisplay(true);
}

void PDF2dExportView::unlinkPlotGenerator()
{
  if (!m_bPlotting)
    return;
  // Must come first: it gives the generator's output its real destination back, which the next
  // line reads as the page geometry.
  switchTextOnlyGeomForDisplay(false);
  HxGiConveyorGeometry& page = m_pPlotGenerator->output().destGeometry();
  m_pPlotGenerator->input().removeSourceNode(projector().output());
  projector().output().setDestGeometry(page);
  m_pPlotGenerator->setEllipseOut(nullptr);
  m_bPlotting = false;
}

void PDF2dExportView::switchTextOnlyGeomForDisplay(bool on)
{
  if (!m_searchableTextOnly || !m_pPlotGenerator || on == m_bTextOnlyGeometryOn)
    return;
  if (!m_textOnlyConnector)
    m_textOnlyConnector = HxGiConveyorConnector::createObject();
  HxGiConveyorOutput& generatorOutput = m_pPlotGenerator->output();
  if (on) {
    // The text-only geometry is given the current destination before the connector is put in
    // between, and the off branch recovers it from there.
    m_pTextOnlyGeometry = std::make_unique<TextOnlyGeometry>(generatorOutput.destGeometry());
    m_textOnlyConnector->input().addSourceNode(generatorOutput);
    m_textOnlyConnector->output().setDestGeometry(*m_pTextOnlyGeometry);
  } else {
    HxGiConveyorGeometry& destination = m_pTextOnlyGeometry->destination();
    m_textOnlyConnector->input().removeSourceNode(generatorOutput);
    generatorOutput.setDestGeometry(destination);
    // The connector lets go of the text-only geometry before that object is destroyed, so it keeps
    // no dangling reference.
    m_textOnlyConnector->output().setDestGeometry(HxGiEmptyGeometry::kVoid);
    m_pTextOnlyGeometry.reset();
  }
  m_bTextOnlyGeometryOn = on;
}

} // namespace SX_PDF_2D_EXPORT
