// Annotations, actions, 3D content and form XObjects.
#include "pdftoolkit/PDFAnnotations.h"

#include <cmath>

namespace SX_PDF
{
namespace
{
PDFObject newAnnotation(PDFDocument& document, PDFObject page, const char* subtype, const std::array<double, 4>& rect)
{
  PDFObject annotation = document.newDictionary(true, "Annot");
  annotation.replaceKey("/Subtype", PDFObjects::name(subtype));
  annotation.replaceKey("/Rect", PDFObjects::rectangle(rect[0], rect[1], rect[2], rect[3]));
  annotation.replaceKey("/P", page);
  PDFObjects::subArray(page, "/Annots").appendItem(annotation);
  return annotation;
}

PDFObject noBorder()
{
  PDFObject border = QPDFObjectHandle::newArray();
  for (int i = 0; i < 3; ++i)
    border.appendItem(PDFObjects::integer(0));
  return border;
}

// A link: no border, inverted when clicked, printable in a PDF/A file (which wants every
// annotation printed).
PDFObject newLink(PDFDocument& document, PDFObject page, const std::array<double, 4>& rect)
{
  PDFObject link = newAnnotation(document, page, "Link", rect);
  link.replaceKey("/Border", noBorder());
  link.replaceKey("/H", PDFObjects::name("I"));
  if (document.isPdfA())
    link.replaceKey("/F", PDFObjects::integer(kAnnotationPrint));
  return link;
}
} // namespace

PDFObject addLinkAnnotation(PDFDocument& document, PDFObject page, const std::array<double, 4>& rect,
                            const std::string& uri)
{
  PDFObject link = newLink(document, page, rect);
  PDFObject action = QPDFObjectHandle::newDictionary();
  action.replaceKey("/S", PDFObjects::name("URI"));
  action.replaceKey("/URI", PDFObjects::byteString(uri));
  link.replaceKey("/A", action);
  return link;
}

PDFObject addGoToAnnotation(PDFDocument& document, PDFObject page, const std::array<double, 4>& rect,
                            PDFObject targetPage)
{
  PDFObject link = newLink(document, page, rect);
  PDFObject destination = QPDFObjectHandle::newArray();
  destination.appendItem(targetPage);
  destination.appendItem(PDFObjects::name("Fit"));
  PDFObject action = QPDFObjectHandle::newDictionary();
  action.replaceKey("/S", PDFObjects::name("GoTo"));
  action.replaceKey("/D", destination);
  link.replaceKey("/A", action);
  return link;
}

PDFObject addSquareAnnotation(PDFDocument& document, PDFObject page, const std::array<double, 4>& rect,
                              const std::array<double, 3>& color, const std::wstring& contents)
{
  PDFObject square = newAnnotation(document, page, "Square", rect);
  PDFObject c = QPDFObjectHandle::newArray();
  for (double v : color)
    c.appendItem(PDFObjects::real(v));
  square.replaceKey("/C", c);
  square.replaceKey("/Contents", PDFObjects::textString(contents));
  if (document.isPdfA())
  {
    // Printable, with an (empty) appearance of the rectangle's whole-unit size.
    square.replaceKey("/F", PDFObjects::integer(kAnnotationPrint));
    const double w = std::trunc(rect[2]) - std::trunc(rect[0]), h = std::trunc(rect[3]) - std::trunc(rect[1]);
    PDFObject appearance = QPDFObjectHandle::newDictionary();
    appearance.replaceKey("/N", newXObjectForm(document, {0, 0, w, h}).stream);
    square.replaceKey("/AP", appearance);
  }
  return square;
}

PDFObject add3DAnnotation(PDFDocument& document, PDFObject page, const std::array<double, 4>& rect,
                          const PDF3DContent& content)
{
  PDFObject annotation = newAnnotation(document, page, "3D",
                                       {std::trunc(rect[0]), std::trunc(rect[1]), std::trunc(rect[2]), std::trunc(rect[3])});
  annotation.replaceKey("/F", PDFObjects::integer(kAnnotationPrint | kAnnotationReadOnly));
  annotation.replaceKey("/Contents", PDFObjects::textString(L""));
  PDFObject stream = document.newStream(content.data);
  stream.getDict().replaceKey("/Type", PDFObjects::name("3D"));
  stream.getDict().replaceKey("/Subtype", PDFObjects::name(content.subtype));
  PDFObject view = QPDFObjectHandle::newDictionary();
  view.replaceKey("/Type", PDFObjects::name("3DView"));
  view.replaceKey("/XN", PDFObjects::byteString(content.viewName));
  view.replaceKey("/MS", PDFObjects::name("M"));
  PDFObject matrix = QPDFObjectHandle::newArray();
  for (double v : content.cameraToWorld)
    matrix.appendItem(PDFObjects::real(v));
  view.replaceKey("/C2W", matrix);
  view.replaceKey("/CO", PDFObjects::real(content.centerOfOrbit));
  // An orthographic camera whose scale fits the larger side of the view.
  PDFObject projection = QPDFObjectHandle::newDictionary();
  projection.replaceKey("/Subtype", PDFObjects::name("O"));
  projection.replaceKey("/OB", PDFObjects::name("Max"));
  projection.replaceKey("/OS", PDFObjects::real(content.orthoScale));
  view.replaceKey("/P", projection);
  if (!content.renderMode.empty())
  {
    PDFObject renderMode = QPDFObjectHandle::newDictionary();
    renderMode.replaceKey("/Type", PDFObjects::name("3DRenderMode"));
    renderMode.replaceKey("/Subtype", PDFObjects::name(content.renderMode));
    view.replaceKey("/RM", renderMode);
  }
  PDFObject views = QPDFObjectHandle::newArray();
  views.appendItem(view);
  stream.getDict().replaceKey("/VA", views);
  annotation.replaceKey("/3DD", stream);
  annotation.replaceKey("/3DV", view);
  // Shown when the page opens, over a transparent background, until explicitly closed.
  PDFObject activation = QPDFObjectHandle::newDictionary();
  activation.replaceKey("/Transparent", QPDFObjectHandle::newBool(true));
  activation.replaceKey("/A", PDFObjects::name("PO"));
  activation.replaceKey("/D", PDFObjects::name("XD"));
  annotation.replaceKey("/3DA", activation);
  return annotation;
}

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
