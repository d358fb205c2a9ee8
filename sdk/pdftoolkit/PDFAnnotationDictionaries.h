#pragma once

#include <array>
#include <string>

#include "pdftoolkit/PDFBaseDictionary.h"

namespace SX_PDF {

class PDFPageDictionary;

class PDFAnnotationDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFAnnotationDictionary> createObject(PDFDocument& document, bool indirect);

  void setRect(const std::array<double, 4>& rect);
  void setPage(const PDFSmartPtr<PDFPageDictionary>& page);
  void setFlags(int flags) { AddItem("F", PDFObjects::integer(flags)); }
  // /Border [0 0 0].
  void setNoBorder();
  // Ties the annotation to an optional content group.
  void setOC(const PDFObject& group) { AddItem("OC", group); }

protected:
  static PDFObject newAnnotation(PDFDocument& document, bool indirect, const char* subtype);
};

// An action: go to a URI or to a page.
class PDFActionDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFActionDictionary> createObject(PDFDocument& document, bool indirect);

  void setURI(const std::string& uri);
  // Shows the page fitted in the window.
  void setGoTo(const PDFObject& page);
};

class PDFLinkAnnotationDictionary : public PDFAnnotationDictionary
{
public:
  using PDFAnnotationDictionary::PDFAnnotationDictionary;
  static PDFSmartPtr<PDFLinkAnnotationDictionary> createObject(PDFDocument& document, bool indirect);
  void setAction(const PDFSmartPtr<PDFActionDictionary>& action) { AddItem("A", action); }
};

class PDFSquareAnnotationDictionary : public PDFAnnotationDictionary
{
public:
  using PDFAnnotationDictionary::PDFAnnotationDictionary;
  static PDFSmartPtr<PDFSquareAnnotationDictionary> createObject(PDFDocument& document, bool indirect);
};

class PDFWatermarkAnnotationDictionary : public PDFAnnotationDictionary
{
public:
  using PDFAnnotationDictionary::PDFAnnotationDictionary;
  static PDFSmartPtr<PDFWatermarkAnnotationDictionary> createObject(PDFDocument& document, bool indirect);
};

// Where a watermark prints: /H and /V offsets in fractions of the page, and a matrix.
class PDFFixedPrintDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  // Made with no offset and the identity matrix.
  static PDFSmartPtr<PDFFixedPrintDictionary> createObject(PDFDocument& document, bool indirect);
};

// A graphics state parameter dictionary.
class PdfExtGState : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PdfExtGState> createObject(PDFDocument& document, bool indirect);
  // /CA and /ca.
  void setAlpha(double strokeAlpha, double fillAlpha);
};

// The 3D data stream (/Subtype PRC or U3D) and its views.
class PDF3dStream : public PDFObjectBase
{
public:
  using PDFObjectBase::PDFObjectBase;
  static PDFSmartPtr<PDF3dStream> createObject(PDFDocument& document, bool indirect = true);
  void setData(const std::string& subtype, const std::string& data);
  PDFObject dictionary() const { return m_object.getDict(); }
};

class PDF3dViewDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDF3dViewDictionary> createObject(PDFDocument& document, bool indirect);
};

// When a 3D annotation starts and stops showing its content.
class PDF3dActivationDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDF3dActivationDictionary> createObject(PDFDocument& document, bool indirect);
};

class PDF3dAnnotationDictionary : public PDFAnnotationDictionary
{
public:
  using PDFAnnotationDictionary::PDFAnnotationDictionary;
  static PDFSmartPtr<PDF3dAnnotationDictionary> createObject(PDFDocument& document, bool indirect);
};

} // namespace SX_PDF
