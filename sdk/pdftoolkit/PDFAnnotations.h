#pragma once

#include <array>
#include <memory>
#include <string>

#include "pdftoolkit/PDFAnnotationDictionaries.h"
#include "pdftoolkit/PDFContentStream.h"

namespace SX_PDF {

// Annotation flags (/F).
constexpr int kAnnotationPrint = 4;
constexpr int kAnnotationReadOnly = 64;

// A link that opens a URI when clicked; appended to the page's /Annots. Links and notes of
// a PDF/A document are printable, and a note then has an appearance.
PDFSmartPtr<PDFLinkAnnotationDictionary> addLinkAnnotation(PDFDocument& document, PDFObject page,
                                                           const std::array<double, 4>& rect, const std::string& uri);
// A link to another page of the document, shown fitted in the window.
PDFSmartPtr<PDFLinkAnnotationDictionary> addGoToAnnotation(PDFDocument& document, PDFObject page,
                                                           const std::array<double, 4>& rect, PDFObject targetPage);
// A square annotation with a note.
PDFSmartPtr<PDFSquareAnnotationDictionary> addSquareAnnotation(PDFDocument& document, PDFObject page,
                                                               const std::array<double, 4>& rect,
                                                               const std::array<double, 3>& color,
                                                               const std::wstring& contents);

// A square annotation that shows nothing (no border; in a PDF/A document printable, with
// an empty appearance), appended to the page's /Annots.
PDFSmartPtr<PDFSquareAnnotationDictionary> addBlankSquareAnnotation(PDFDocument& document, PDFObject page,
                                                                    const PDFObject& rect);

// How a 3D annotation renders its content (the /Subtype of its render mode dictionary).
enum class RenderingMode
{
  kNone = 0,
  kSolid,
  kSolidWireframe,
  kTransparent,
  kTransparentWireframe,
  kBoundingBox,
  kTransparentBoundingBox,
  kTransparentBoundingBoxOutline,
  kWireframe,
  kShadedWireframe,
  kHiddenWireframe,
  kVertices,
  kShadedVertices,
  kIllustration,
  kSolidOutline,
  kShadedIllustration
};
// The subtype name of the mode, or null for kNone and values beyond the list.
const char* renderingModeName(RenderingMode mode);

// What a 3D annotation shows: the 3D data stream (/Subtype PRC or U3D), the name,
// camera-to-world matrix, orbit distance and orthographic scale of its default view, the
// render mode (empty for none).
struct PDF3DContent
{
  std::string subtype = "PRC";
  std::string data;
  std::string viewName = "Default View";
  std::array<double, 12> cameraToWorld{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  double centerOfOrbit = 0.0;
  double orthoScale = 1.0;
  std::string renderMode;
};
// A printable, read-only 3D annotation (its rectangle in whole units) activated when the
// page opens.
PDFSmartPtr<PDF3dAnnotationDictionary> add3DAnnotation(PDFDocument& document, PDFObject page,
                                                       const std::array<double, 4>& rect, const PDF3DContent& content);

// A form XObject with its own resources and content.
struct PDFXObjectForm
{
  PDFObject stream;
  std::shared_ptr<PDFContentStream> content;
  PDFObject dictionary() { return stream.getDict(); }
  PDFObject resources() { return PDFObjects::subDictionary(stream.getDict(), "/Resources"); }
};
PDFXObjectForm newXObjectForm(PDFDocument& document, const std::array<double, 4>& bbox);

} // namespace SX_PDF
