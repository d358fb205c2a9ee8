// The layer side of the PDF export geometry: each layer's content in a marked-content
// bracket tied to the layer's optional content group.
#include "export/PDF2dExportGeometry.h"

#include "export/PdfExportParamsHolder.h"
#include "pdftoolkit/PDFOCManager.h"
#include "pdftoolkit/PdfException.h"

namespace SX_PDF_2D_EXPORT {

// Wraps the content of a layer in an optional-content bracket: BDC opens it, EMC ends it, and the
// group it names is looked up in the document by layer name and created when missing. Layer
// changes go through dc_layer, which ends the previous bracket before opening the next, while
// m_layerBracketOpen remembers whether an EMC is still owed. Frozen layers get a bracket which
// that flag does not track, so open_Frozen_Layer and close_Frozen_Layer have to be called in
// pairs.
SX_PDF::PDFSmartPtr<SX_PDF::PDFResourceDictionary> PDF2dExportGeometry::getResourceDictionary()
{
  return SX_PDF::typedView<SX_PDF::PDFResourceDictionary>(holder().document(), resources());
}

SX_PDF::PDFObject PDF2dExportGeometry::CreateOC4Layer(const HxString& name, bool locked)
{
  PdfExportParamsHolder& h = holder();
  SX_PDF::PDFOCManager& groups = h.document().ocManager();
  auto properties = groups.properties();
  if (!properties)
    throw SX_PDF::PdfException(SX_PDF::PdfException::kOcgDocumentIsNull);
  auto configuration = properties->getD();
  if (!configuration)
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  return groups.createOCG(name.toStdString(), configuration, h.isLayerOriginallyVisible(name), locked);
}

void PDF2dExportGeometry::OpenLayerBracket(const HxString& layer)
{
  // Nothing is opened for an empty name or an export without layers, and m_layerBracketOpen keeps
  // its value, so no EMC is written for a bracket that never began.
  if (layer.isEmpty() || !holder().params().hasFlag(kLayers))
    return;
  SX_PDF::PDFObject group = holder().document().ocManager().getOCGbyName(layer.toStdString());
  if (group.isNull())
    group = CreateOC4Layer(layer, false);
  out().BDC("OC", resourceName("/Properties", "oc", group));
  m_layerBracketOpen = true;
}

void PDF2dExportGeometry::dc_layer(const HxString& name, bool closePrevious)
{
  GraphStateChanged();
  if (closePrevious && m_layerBracketOpen) {
    out().EMC();
    m_layerBracketOpen = false;
  }
  OpenLayerBracket(name);
  m_writtenLayer = name;
}

void PDF2dExportGeometry::dc_layer(int, const HxString& name)
{
  dc_layer(name, true);
}

void PDF2dExportGeometry::CloseLayerBracket()
{
  GraphStateChanged();
  if (m_layerBracketOpen) {
    out().EMC();
    m_layerBracketOpen = false;
  }
  // The layer in force is written again when it next comes.
  m_writtenLayer = HxString();
}

void PDF2dExportGeometry::open_Frozen_Layer(const HxString& name)
{
  CloseLayerBracket();
  SX_PDF::PDFObject group = holder().document().ocManager().getOCGbyName(name.toStdString());
  if (group.isNull())
    group = CreateOC4Layer(name, false);
  out().BDC("OC", resourceName("/Properties", "oc", group));
}

void PDF2dExportGeometry::close_Frozen_Layer()
{
  // A layer bracket opened inside the frozen one has to end first; the EMC after it then belongs
  // to the frozen bracket.
  CloseLayerBracket();
  out().EMC();
}

} // namespace SX_PDF_2D_EXPORT
