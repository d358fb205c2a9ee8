#pragma once

#include <cstdint>
#include <string>

#include "pdftoolkit/PDFBaseDictionary.h"

namespace SX_PDF {

class PDFContentStream;
class PDFOCPropertiesDictionary;
class PDFPageNodeDictionary;

// The /ColorSpace category of a resource dictionary.
class PDFColorSpaceSubDictionary : public PDFSubDictionary
{
public:
  using PDFSubDictionary::PDFSubDictionary;
  static PDFSmartPtr<PDFColorSpaceSubDictionary> createObject(PDFDocument& document, bool indirect);
};

// Resources of a page, a page tree node or a form. Each category accessor answers the
// category's sub-dictionary, made when it is missing.
class PDFResourceDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFResourceDictionary> createObject(PDFDocument& document, bool indirect);

  PDFSmartPtr<PDFColorSpaceSubDictionary> getColorSpace();
  PDFSmartPtr<PDFSubDictionary> getExtGState() { return category("ExtGState"); }
  PDFSmartPtr<PDFSubDictionary> getShading() { return category("Shading"); }
  PDFSmartPtr<PDFSubDictionary> getFont() { return category("Font"); }
  PDFSmartPtr<PDFSubDictionary> getXObject() { return category("XObject"); }
  PDFSmartPtr<PDFSubDictionary> getProperties() { return category("Properties"); }

private:
  PDFSmartPtr<PDFSubDictionary> category(const char* key);
};

class PDFPageDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFPageDictionary> createObject(PDFDocument& document, bool indirect);

  // The page's own resources, made (indirect) when it has none.
  PDFSmartPtr<PDFResourceDictionary> getResources();
  // /Annots, made when missing.
  PDFSmartPtr<PDFArray> getAnnots();
  // /Contents as an array of streams, made when missing.
  PDFSmartPtr<PDFArray> getContents();
  PDFSmartPtr<PDFPageNodeDictionary> getParent() const;
};

// A node of the page tree; the export builds a tree of this one level.
class PDFPageNodeDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFPageNodeDictionary> createObject(PDFDocument& document, bool indirect);

  // Appends the page to /Kids, makes this node its parent and counts it.
  void AddKids(const PDFSmartPtr<PDFPageDictionary>& page);
  int kidsCount() const;
  // The page at index of /Kids, or null.
  PDFSmartPtr<PDFPageDictionary> getKid(int index) const;
  PDFSmartPtr<PDFResourceDictionary> getResources();
};

class PDFCatalogDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFCatalogDictionary> createObject(PDFDocument& document, bool indirect);
  // The catalog installed in the document, or null.
  static PDFSmartPtr<PDFCatalogDictionary> ofDocument(PDFDocument& document);

  // The page tree root under /Pages, or null.
  PDFSmartPtr<PDFPageNodeDictionary> getPages() const;
  // /OCProperties, or null.
  PDFSmartPtr<PDFOCPropertiesDictionary> getOCProperties() const;
};

class PDFDocumentInformation : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFDocumentInformation> createObject(PDFDocument& document, bool indirect);
};

// An ICCBased stream holding the built-in sRGB profile.
class PDFICCBasedStream : public PDFObjectBase
{
public:
  using PDFObjectBase::PDFObjectBase;
  static PDFSmartPtr<PDFICCBasedStream> createObject(PDFDocument& document, bool indirect = true);
};

// The PDF/A output intent: its fixed entries name sRGB; the profile is set by the caller.
class PDFOutputIntentsDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFOutputIntentsDictionary> createObject(PDFDocument& document, bool indirect);
  void setDestOutputProfile(const PDFSmartPtr<PDFICCBasedStream>& profile) { AddItem("DestOutputProfile", profile); }
};

// The lookup table of an indexed colour space; every triple appended raises its hival.
class PDFRGBStream : public PDFObjectBase
{
public:
  PDFRGBStream(PDFDocument& document, const PDFObject& stream, const PDFObject& colorSpace);
  void addRGB(uint8_t red, uint8_t green, uint8_t blue);
  // Bytes taken as they come, three to a colour.
  void addRGB(const uint8_t* bytes, uint32_t length);
  uint32_t colorCount() const { return uint32_t(m_bytes.size() / 3); }

private:
  void store();

  mutable PDFObject m_colorSpace;
  std::string m_bytes;
};

// [/Indexed /DeviceRGB hival lookup].
class PDFIndexedRGBColorSpace : public PDFArray
{
public:
  PDFIndexedRGBColorSpace(PDFDocument& document, PDFObject space);
  static PDFSmartPtr<PDFIndexedRGBColorSpace> createObject(PDFDocument& document, bool indirect);
  PDFRGBStream& getLookup() { return m_lookup; }

private:
  PDFRGBStream m_lookup;
};

} // namespace SX_PDF
