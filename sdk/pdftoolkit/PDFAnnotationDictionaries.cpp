// The annotation family, actions, graphics states and the 3D objects.
#include "pdftoolkit/PDFAnnotationDictionaries.h"

#include "pdftoolkit/PDFDocumentDictionaries.h"

namespace SX_PDF {

// Shared by the plain, Link, Square, Watermark and 3D annotations, so that each gets the same Type
// and differs in its subtype. The plain one passes null because it stands for no particular kind.
PDFObject PDFAnnotationDictionary::newAnnotation(PDFDocument& document, bool indirect, const char* subtype)
{
  return newDictionary(document, indirect, "Annot", subtype);
}

PDFSmartPtr<PDFAnnotationDictionary> PDFAnnotationDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFAnnotationDictionary>(document, newAnnotation(document, indirect, nullptr));
}

void PDFAnnotationDictionary::setRect(const std::array<double, 4>& rect)
{
  AddItem("Rect", PDFObjects::rectangle(rect[0], rect[1], rect[2], rect[3]));
}

// Sets only the annotation's reference back to its page. Viewers find annotations through the
// page's own Annots array, which is not changed here.
void PDFAnnotationDictionary::setPage(const PDFSmartPtr<PDFPageDictionary>& page)
{
  AddItem("P", page);
}

// The three zeros are the two corner radii and the line width. Without this entry PDF viewers
// assume a border one unit wide.
void PDFAnnotationDictionary::setNoBorder()
{
  PDFObject border = QPDFObjectHandle::newArray();
  for (int i = 0; i < 3; ++i)
    border.appendItem(PDFObjects::integer(0));
  AddItem("Border", border);
}

PDFSmartPtr<PDFActionDictionary> PDFActionDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFActionDictionary>(document, newDictionary(document, indirect, nullptr));
}

// This and setGoTo both write S, the entry that names the kind of action, so use one of them per
// action object.
void PDFActionDictionary::setURI(const std::string& uri)
{
  AddItem("S", PDFObjects::name("URI"));
  AddItem("URI", PDFObjects::byteString(uri));
}

// The destination is an array of the page and Fit, which scales the whole page into the window.
// PDF expects the page as an indirect reference here, not as a copy of its dictionary.
void PDFActionDictionary::setGoTo(const PDFObject& page)
{
  PDFObject destination = QPDFObjectHandle::newArray();
  destination.appendItem(page);
  destination.appendItem(PDFObjects::name("Fit"));
  AddItem("S", PDFObjects::name("GoTo"));
  AddItem("D", destination);
}

PDFSmartPtr<PDFLinkAnnotationDictionary> PDFLinkAnnotationDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFLinkAnnotationDictionary>(document, newAnnotation(document, indirect, "Link"));
}

PDFSmartPtr<PDFSquareAnnotationDictionary> PDFSquareAnnotationDictionary::createObject(PDFDocument& document,
                                                                                       bool indirect)
{
  return std::make_shared<PDFSquareAnnotationDictionary>(document, newAnnotation(document, indirect, "Square"));
}

PDFSmartPtr<PDFWatermarkAnnotationDictionary> PDFWatermarkAnnotationDictionary::createObject(PDFDocument& document,
                                                                                             bool indirect)
{
  return std::make_shared<PDFWatermarkAnnotationDictionary>(document, newAnnotation(document, indirect, "Watermark"));
}

// Starts with no offset and the identity matrix, 1 0 0 1 0 0, so the annotation prints unmoved and
// unscaled until a caller replaces these entries.
PDFSmartPtr<PDFFixedPrintDictionary> PDFFixedPrintDictionary::createObject(PDFDocument& document, bool indirect)
{
  auto fixed = std::make_shared<PDFFixedPrintDictionary>(document, newDictionary(document, indirect, "FixedPrint"));
  fixed->AddItem("H", PDFObjects::real(0));
  fixed->AddItem("V", PDFObjects::real(0));
  PDFArray matrix(document, QPDFObjectHandle::newArray());
  for (double v : {1.0, 0.0, 0.0, 1.0, 0.0, 0.0})
    matrix.append(v);
  fixed->AddItem("Matrix", matrix);
  return fixed;
}

PDFSmartPtr<PdfExtGState> PdfExtGState::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PdfExtGState>(document, newDictionary(document, indirect, "ExtGState"));
}

// PDF names are case-sensitive: CA is the stroke's opacity and ca the fill's. Both range from 0
// (clear) to 1 (opaque), and values are not clamped here.
void PdfExtGState::setAlpha(double strokeAlpha, double fillAlpha)
{
  AddItem("CA", PDFObjects::real(strokeAlpha));
  AddItem("ca", PDFObjects::real(fillAlpha));
}

// The flag is ignored because a PDF stream is always an indirect object. Keys given straight to
// the stream's dictionary need their leading slash, unlike those given to AddItem.
PDFSmartPtr<PDF3dStream> PDF3dStream::createObject(PDFDocument& document, bool)
{
  PDFObject stream = document.newStream();
  stream.getDict().replaceKey("/Type", PDFObjects::name("3D"));
  return std::make_shared<PDF3dStream>(document, stream);
}

// The null filter and decode parameters declare the data as unencoded, so pass the plain 3D bytes;
// data compressed beforehand would be taken literally. The subtype names the format and is not
// checked against the data.
void PDF3dStream::setData(const std::string& subtype, const std::string& data)
{
  m_object.replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  m_object.getDict().replaceKey("/Subtype", PDFObjects::name(subtype));
}

PDFSmartPtr<PDF3dViewDictionary> PDF3dViewDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDF3dViewDictionary>(document, newDictionary(document, indirect, "3DView"));
}

PDFSmartPtr<PDF3dActivationDictionary> PDF3dActivationDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDF3dActivationDictionary>(document, newDictionary(document, indirect, nullptr));
}

// The new annotation has no artwork yet: the 3D stream, its views and the activation dictionary
// are separate objects that the caller links to it.
PDFSmartPtr<PDF3dAnnotationDictionary> PDF3dAnnotationDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDF3dAnnotationDictionary>(document, newAnnotation(document, indirect, "3D"));
}

} // namespace SX_PDF
