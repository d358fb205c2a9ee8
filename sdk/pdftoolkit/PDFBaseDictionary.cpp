// The typed object views: dictionaries, arrays and rectangles.
#include "pdftoolkit/PDFBaseDictionary.h"

namespace SX_PDF {

namespace {
// For an indirect object the result is a handle that refers to the document's new object, so
// callers must go on with the returned handle; a direct one comes back unchanged.
PDFObject madeIn(PDFDocument& document, const PDFObject& object, bool indirect)
{
  return indirect ? document.makeIndirect(object) : object;
}
} // namespace

// The names are set before the dictionary is made indirect. A null type or subtype leaves its key
// out, which is how untyped dictionaries are made.
PDFObject PDFDictionary::newDictionary(PDFDocument& document, bool indirect, const char* type, const char* subtype)
{
  PDFObject dict = QPDFObjectHandle::newDictionary();
  if (type)
    dict.replaceKey("/Type", PDFObjects::name(type));
  if (subtype)
    dict.replaceKey("/Subtype", PDFObjects::name(subtype));
  return madeIn(document, dict, indirect);
}

PDFSmartPtr<PDFDictionary> PDFDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFDictionary>(document, newDictionary(document, indirect, nullptr));
}

// The key is normalized first, so "Rect" and "/Rect" find the same entry. qpdf counts a key whose
// value is null as absent, so both cases give a null object.
PDFObject PDFDictionary::Find(const std::string& key) const
{
  PDFObject self = m_object;
  return self.hasKey(keyName(key)) ? self.getKey(keyName(key)) : QPDFObjectHandle::newNull();
}

bool PDFDictionary::HasItem(const std::string& key) const
{
  PDFObject self = m_object;
  return self.hasKey(keyName(key));
}

void PDFDictionary::AddItem(const std::string& key, const PDFObject& value)
{
  m_object.replaceKey(keyName(key), value);
}

void PDFDictionary::RemoveItem(const std::string& key)
{
  m_object.removeKey(keyName(key));
}

PDFObject PDFDictionary::subDictionary(const std::string& key)
{
  return PDFObjects::subDictionary(m_object, keyName(key));
}

PDFObject PDFDictionary::subArray(const std::string& key)
{
  return PDFObjects::subArray(m_object, keyName(key));
}

PDFSmartPtr<PDFSubDictionary> PDFSubDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFSubDictionary>(document, newDictionary(document, indirect, nullptr));
}

PDFSmartPtr<PDFArray> PDFArray::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFArray>(document, madeIn(document, QPDFObjectHandle::newArray(), indirect));
}

// The overload decides the PDF number type: append(1.0) adds a real, append(1) an integer.
void PDFArray::append(double value)
{
  m_object.appendItem(PDFObjects::real(value));
}

void PDFArray::append(int value)
{
  m_object.appendItem(PDFObjects::integer(value));
}

// Compares identity, so an array with equal contents made separately does not match. The first
// match wins: in [A B A], A is found at 0. Check for -1 before passing the result to erase.
int PDFArray::indexOf(const PDFObject& item) const
{
  for (int i = 0; i < size(); ++i)
    if (at(i).isSameObjectAs(item))
      return i;
  return -1;
}

// The array starts empty and is no valid rectangle until set has filled in the four corners.
PDFSmartPtr<PDFRectangle> PDFRectangle::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFRectangle>(document, madeIn(document, QPDFObjectHandle::newArray(), indirect));
}

// Replaces the items inside the existing array instead of pointing m_object at a new one, so other
// views and references to this rectangle see the new corners. Repeated calls still leave four
// items.
void PDFRectangle::set(int llx, int lly, int urx, int ury)
{
  m_object.setArrayFromVector(PDFObjects::rectangle(llx, lly, urx, ury).getArrayAsVector());
}

void PDFRectangle::set(double llx, double lly, double urx, double ury)
{
  m_object.setArrayFromVector(PDFObjects::rectangle(llx, lly, urx, ury).getArrayAsVector());
}

} // namespace SX_PDF
