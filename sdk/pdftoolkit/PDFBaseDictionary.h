#pragma once

#include <string>

#include "pdftoolkit/PDFDocument.h"
#include "pdftoolkit/PDFSmartPtr.h"

namespace SX_PDF {

// A typed view of one object of the document. The object itself is a qpdf handle, so two
// views of one object see the same keys; the type says which keys it carries.
class PDFObjectBase
{
public:
  PDFObjectBase(PDFDocument& document, const PDFObject& object) : m_document(&document), m_object(object) {}
  virtual ~PDFObjectBase() = default;

  const PDFObject& object() const { return m_object; }
  PDFDocument& document() const { return *m_document; }
  bool isIndirect() const { return m_object.isIndirect(); }

protected:
  PDFDocument* m_document;
  mutable PDFObject m_object;
};

// A dictionary: keys are given with or without the leading slash.
class PDFDictionary : public PDFObjectBase
{
public:
  using PDFObjectBase::PDFObjectBase;
  static PDFSmartPtr<PDFDictionary> createObject(PDFDocument& document, bool indirect);

  // The value under key, or a null object when the key is absent.
  PDFObject Find(const std::string& key) const;
  bool HasItem(const std::string& key) const;
  // Adds the key or replaces its value.
  void AddItem(const std::string& key, const PDFObject& value);
  void AddItem(const std::string& key, const PDFObjectBase& value) { AddItem(key, value.object()); }
  template <class T>
  void AddItem(const std::string& key, const PDFSmartPtr<T>& value)
  {
    AddItem(key, value->object());
  }
  void RemoveItem(const std::string& key);

  static std::string keyName(const std::string& key) { return key.empty() || key[0] != '/' ? "/" + key : key; }

protected:
  // A new dictionary of the document carrying /Type (and /Subtype) when given.
  static PDFObject newDictionary(PDFDocument& document, bool indirect, const char* type, const char* subtype = nullptr);
  // The sub-dictionary or array under key, made (direct) when missing.
  PDFObject subDictionary(const std::string& key);
  PDFObject subArray(const std::string& key);
};

// A dictionary with no type of its own (an appearance dictionary, a resource category).
class PDFSubDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFSubDictionary> createObject(PDFDocument& document, bool indirect);
};

class PDFArray : public PDFObjectBase
{
public:
  using PDFObjectBase::PDFObjectBase;
  static PDFSmartPtr<PDFArray> createObject(PDFDocument& document, bool indirect);

  void append(const PDFObject& item) { m_object.appendItem(item); }
  void append(const PDFObjectBase& item) { m_object.appendItem(item.object()); }
  template <class T>
  void append(const PDFSmartPtr<T>& item)
  {
    m_object.appendItem(item->object());
  }
  void append(double value);
  void append(int value);
  // Puts the item at the position, moving the items from there on one place back.
  void insert(int index, const PDFObject& item) { m_object.insertItem(index, item); }
  void erase(int index) { m_object.eraseItem(index); }
  int size() const { return m_object.getArrayNItems(); }
  PDFObject at(int index) const { return m_object.getArrayItem(index); }
  // The position of the very object (not an equal copy), or -1.
  int indexOf(const PDFObject& item) const;
};

// [llx lly urx ury].
class PDFRectangle : public PDFArray
{
public:
  using PDFArray::PDFArray;
  static PDFSmartPtr<PDFRectangle> createObject(PDFDocument& document, bool indirect);

  void set(int llx, int lly, int urx, int ury);
  // From extents: the corners as reals.
  void set(double llx, double lly, double urx, double ury);
};

// A typed view of an object made elsewhere, or null when the object is null.
template <class T>
PDFSmartPtr<T> typedView(PDFDocument& document, PDFObject object)
{
  return object.isNull() ? nullptr : std::make_shared<T>(document, object);
}

} // namespace SX_PDF
