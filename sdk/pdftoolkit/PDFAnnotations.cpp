// Annotations, actions, 3D content and form XObjects.
#include "pdftoolkit/PDFAnnotations.h"

#include "pdftoolkit/PDFDocumentDictionaries.h"

#include <cmath>

namespace SX_PDF {
namespace {
// Makes the annotation as an indirect object and hangs it on the page, so the page's /Annots and
// the returned view refer to one object. That is why callers can go on adding keys such as /A, /C
// or /AP after it has been appended. The page must not be null: typedView gives a null pointer for
// a null object, and the result is used at once.
template <class Annotation>
PDFSmartPtr<Annotation> newAnnotation(PDFDocument& document, PDFObject page, const std::array<double, 4>& rect)
{
  auto annotation = Annotation::createObject(document, true);
  annotation->setRect(rect);
  auto typedPage = typedView<PDFPageDictionary>(document, page);
  annotation->setPage(typedPage);
  typedPage->getAnnots()->append(annotation);
  return annotation;
}

// A link: no border, inverted when clicked, printable in a PDF/A file (which wants every
// annotation printed).
PDFSmartPtr<PDFLinkAnnotationDictionary> newLink(PDFDocument& document, PDFObject page,
                                                 const std::array<double, 4>& rect,
                                                 const PDFSmartPtr<PDFActionDictionary>& action)
{
  auto link = newAnnotation<PDFLinkAnnotationDictionary>(document, page, rect);
  // A link without /Border is drawn with a border one unit wide by default, so leaving the key out
  // would not hide it.
  link->setNoBorder();
  link->AddItem("H", PDFObjects::name("I"));
  if (document.isPdfA())
    link->setFlags(kAnnotationPrint);
  link->setAction(action);
  return link;
}
} // namespace

PDFSmartPtr<PDFLinkAnnotationDictionary> addLinkAnnotation(PDFDocument& document, PDFObject page,
                                                           const std::array<double, 4>& rect, const std::string& uri)
{
  // The action is made direct, so it is written inside the link's own dictionary rather than as a
  // separate object of the file.
  auto action = PDFActionDictionary::createObject(document, false);
  action->setURI(uri);
  return newLink(document, page, rect, action);
}

PDFSmartPtr<PDFLinkAnnotationDictionary> addGoToAnnotation(PDFDocument& document, PDFObject page,
                                                           const std::array<double, 4>& rect, PDFObject targetPage)
{
  auto action = PDFActionDictionary::createObject(document, false);
  // The target is the page object itself, not a page number, so the link still leads to the same
  // page when pages are inserted before it.
  action->setGoTo(targetPage);
  return newLink(document, page, rect, action);
}

PDFSmartPtr<PDFSquareAnnotationDictionary> addSquareAnnotation(PDFDocument& document, PDFObject page,
                                                               const std::array<double, 4>& rect,
                                                               const std::array<double, 3>& color,
                                                               const std::wstring& contents)
{
  auto square = newAnnotation<PDFSquareAnnotationDictionary>(document, page, rect);
  // Three components make a viewer read /C as RGB, with values from 0 to 1; an array of another
  // length would select another color space.
  PDFArray c(document, QPDFObjectHandle::newArray());
  for (double v : color)
    c.append(v);
  square->AddItem("C", c);
  square->AddItem("Contents", PDFObjects::textString(contents));
  if (document.isPdfA()) {
    // Printable, with an (empty) appearance of the rectangle's whole-unit size.
    square->setFlags(kAnnotationPrint);
    // Each corner is cut to a whole number before subtracting, so the size can differ from the cut
    // width: x from 10.7 to 50.9 gives 50 - 10 = 40, and x from 10.2 to 12.1 gives 12 - 10 = 2.
    // The form's box starts at the origin because a viewer maps it onto the annotation's /Rect.
    const double w = std::trunc(rect[2]) - std::trunc(rect[0]), h = std::trunc(rect[3]) - std::trunc(rect[1]);
    auto appearance = PDFSubDictionary::createObject(document, false);
    // /N is the normal appearance, the one shown and printed when the pointer is not acting on the
    // annotation. Nothing is written to the form's content here.
    appearance->AddItem("N", newXObjectForm(document, {0, 0, w, h}).stream);
    square->AddItem("AP", appearance);
  }
  return square;
}

// Takes the rectangle as a ready PDF object and stores it under /Rect as given, which is why it
// builds the annotation itself instead of calling newAnnotation with four numbers.
PDFSmartPtr<PDFSquareAnnotationDictionary> addBlankSquareAnnotation(PDFDocument& document, PDFObject page,
                                                                    const PDFObject& rect)
{
  auto square = PDFSquareAnnotationDictionary::createObject(document, true);
  square->AddItem("Rect", rect);
  square->setNoBorder();
  if (document.isPdfA()) {
    square->setFlags(kAnnotationPrint);
    auto appearance = PDFSubDictionary::createObject(document, false);
    // The rectangle's numbers are not read here, so the appearance gets a box of zero size; it has
    // nothing to paint in any case.
    appearance->AddItem("N", newXObjectForm(document, {0, 0, 0, 0}).stream);
    square->AddItem("AP", appearance);
  }
  typedView<PDFPageDictionary>(document, page)->getAnnots()->append(square);
  return square;
}

// The table is indexed by the enum's value, so its order must follow RenderingMode exactly and a
// new mode needs its name at the same position. Index 0 holds null for kNone. With 16 entries, 15
// gives "ShadedIllustration", while 16 or a negative value gives null.
const char* renderingModeName(RenderingMode mode)
{
  static const char* const kNames[] = {nullptr,
                                       "Solid",
                                       "SolidWireframe",
                                       "Transparent",
                                       "TransparentWireframe",
                                       "BoundingBox",
                                       "TransparentBoundingBox",
                                       "TransparentBoundingBoxOutline",
                                       "Wireframe",
                                       "ShadedWireframe",
                                       "HiddenWireframe",
                                       "Vertices",
                                       "ShadedVertices",
                                       "Illustration",
                                       "SolidOutline",
                                       "ShadedIllustration"};
  const int index = static_cast<int>(mode);
  return index > 0 && index < int(sizeof kNames / sizeof *kNames) ? kNames[index] : nullptr;
}

// Builds the annotation from the inside out: the data stream, a default view with its camera,
// projection and render mode, then the activation settings. The view is made direct and used
// twice, in the stream's /VA list and as the annotation's /3DV.
PDFSmartPtr<PDF3dAnnotationDictionary> add3DAnnotation(PDFDocument& document, PDFObject page,
                                                       const std::array<double, 4>& rect, const PDF3DContent& content)
{
  // Corners are cut toward zero, not rounded down: 10.7 becomes 10 and -3.2 becomes -3.
  auto annotation = newAnnotation<PDF3dAnnotationDictionary>(
      document, page, {std::trunc(rect[0]), std::trunc(rect[1]), std::trunc(rect[2]), std::trunc(rect[3])});
  annotation->setFlags(kAnnotationPrint | kAnnotationReadOnly);
  annotation->AddItem("Contents", PDFObjects::textString(L""));
  // A stream has to be an indirect object in PDF, so /3DD holds a reference to it.
  auto stream = PDF3dStream::createObject(document, true);
  stream->setData(content.subtype, content.data);
  auto view = PDF3dViewDictionary::createObject(document, false);
  view->AddItem("XN", PDFObjects::byteString(content.viewName));
  // /MS with the value M tells the viewer to take the camera position from the /C2W matrix, so the
  // two keys belong together. /CO is the distance from the camera to the point it orbits.
  view->AddItem("MS", PDFObjects::name("M"));
  PDFArray matrix(document, QPDFObjectHandle::newArray());
  for (double v : content.cameraToWorld)
    matrix.append(v);
  view->AddItem("C2W", matrix);
  view->AddItem("CO", PDFObjects::real(content.centerOfOrbit));
  // An orthographic camera whose scale fits the larger side of the view.
  PDFDictionary projection(document, QPDFObjectHandle::newDictionary());
  projection.AddItem("Subtype", PDFObjects::name("O"));
  projection.AddItem("OB", PDFObjects::name("Max"));
  projection.AddItem("OS", PDFObjects::real(content.orthoScale));
  view->AddItem("P", projection);
  // Without a name /RM is left out and the viewer uses its default rendering. The string is
  // written as given, so it should be one of the names from renderingModeName, whose null result
  // must not be assigned to it.
  if (!content.renderMode.empty()) {
    PDFDictionary renderMode(document, QPDFObjectHandle::newDictionary());
    renderMode.AddItem("Type", PDFObjects::name("3DRenderMode"));
    renderMode.AddItem("Subtype", PDFObjects::name(content.renderMode));
    view->AddItem("RM", renderMode);
  }
  PDFArray views(document, QPDFObjectHandle::newArray());
  views.append(view);
  // dictionary() returns a handle to the stream's own dictionary, so the key lands in the stream
  // and need not be stored back.
  stream->dictionary().replaceKey("/VA", views.object());
  annotation->AddItem("3DD", stream);
  annotation->AddItem("3DV", view);
  // Shown when the page opens, over a transparent background, until explicitly closed.
  auto activation = PDF3dActivationDictionary::createObject(document, false);
  activation->AddItem("Transparent", QPDFObjectHandle::newBool(true));
  activation->AddItem("A", PDFObjects::name("PO"));
  activation->AddItem("D", PDFObjects::name("XD"));
  annotation->AddItem("3DA", activation);
  return annotation;
}

// Returns the form's stream together with the writer for its content. The handle from getDict
// shares the stream's dictionary, so the keys set through it take effect in place. /Resources
// starts as an empty dictionary, ready for PDFXObjectForm::resources() to find.
PDFXObjectForm newXObjectForm(PDFDocument& document, const std::array<double, 4>& bbox)
{
  PDFXObjectForm form;
  form.content = document.newContentStream();
  form.stream = form.content->stream();
  PDFObject dict = form.stream.getDict();
  dict.replaceKey("/Type", PDFObjects::name("XObject"));
  dict.replaceKey("/Subtype", PDFObjects::name("Form"));
  dict.replaceKey("/BBox", PDFObjects::rectangle(bbox[0], bbox[1], bbox[2], bbox[3]));
  dict.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
  return form;
}

} // namespace SX_PDF
