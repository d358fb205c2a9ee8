// The document skeleton's typed objects: catalog, page tree, pages, resources, information,
// output intent and the indexed colour space.
#include "pdftoolkit/PDFDocumentDictionaries.h"

#include "pdftoolkit/PDFColorProfile.h"
#include "pdftoolkit/PDFOCDictionaries.h"

namespace SX_PDF {

namespace {
// Gives typed access to the dictionaries, arrays and streams that make up a document's skeleton.
// Each wrapper holds a qpdf handle, and copies of a handle refer to the same object, so an edit
// through one wrapper shows in every other wrapper of that object. The createObject functions make
// new objects with their fixed entries, while the getters wrap what is stored, some creating a
// missing entry first and others answering null through viewOf. Pages join the tree through
// AddKids, and palette colours go through PDFRGBStream, which keeps the colour space array in step
// with its bytes.
template <class T>
PDFSmartPtr<T> viewOf(PDFDocument& document, PDFObject object)
{
  return object.isDictionary() ? std::make_shared<T>(document, object) : nullptr;
}
} // namespace

PDFSmartPtr<PDFColorSpaceSubDictionary> PDFColorSpaceSubDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFColorSpaceSubDictionary>(document, newDictionary(document, indirect, nullptr));
}

PDFSmartPtr<PDFResourceDictionary> PDFResourceDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFResourceDictionary>(document, newDictionary(document, indirect, nullptr));
}

PDFSmartPtr<PDFColorSpaceSubDictionary> PDFResourceDictionary::getColorSpace()
{
  return std::make_shared<PDFColorSpaceSubDictionary>(document(), subDictionary("ColorSpace"));
}

// Looking at a category is enough to create it: a missing one is added to the resources as an
// empty dictionary.
PDFSmartPtr<PDFSubDictionary> PDFResourceDictionary::category(const char* key)
{
  return std::make_shared<PDFSubDictionary>(document(), subDictionary(key));
}

PDFSmartPtr<PDFPageDictionary> PDFPageDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFPageDictionary>(document, newDictionary(document, indirect, "Page"));
}

// Looks only at the page's own entry. By PDF's inheritance rule, a page's own /Resources replaces
// the one on its parent node, so the dictionary made here hides whatever the node offers for this
// page. Any value that is not a dictionary is replaced.
PDFSmartPtr<PDFResourceDictionary> PDFPageDictionary::getResources()
{
  if (!Find("Resources").isDictionary())
    AddItem("Resources", PDFResourceDictionary::createObject(document(), true));
  return viewOf<PDFResourceDictionary>(document(), Find("Resources"));
}

PDFSmartPtr<PDFArray> PDFPageDictionary::getAnnots()
{
  return std::make_shared<PDFArray>(document(), subArray("Annots"));
}

PDFSmartPtr<PDFArray> PDFPageDictionary::getContents()
{
  return std::make_shared<PDFArray>(document(), subArray("Contents"));
}

// Null until the page has been given to AddKids, which sets /Parent.
PDFSmartPtr<PDFPageNodeDictionary> PDFPageDictionary::getParent() const
{
  return viewOf<PDFPageNodeDictionary>(document(), Find("Parent"));
}

// /Kids and /Count are required in a page tree node, so both are present from the start and a node
// without pages is still complete.
PDFSmartPtr<PDFPageNodeDictionary> PDFPageNodeDictionary::createObject(PDFDocument& document, bool indirect)
{
  auto node = std::make_shared<PDFPageNodeDictionary>(document, newDictionary(document, indirect, "Pages"));
  node->subArray("Kids");
  node->AddItem("Count", PDFObjects::integer(0));
  return node;
}

// The page must not be null. /Count is taken from the length of /Kids after the append, not raised
// by one, so the two cannot drift apart: a third page makes both three. This holds because kids
// are pages; a nested node would have to count its leaves instead.
void PDFPageNodeDictionary::AddKids(const PDFSmartPtr<PDFPageDictionary>& page)
{
  page->AddItem("Parent", m_object);
  subArray("Kids").appendItem(page->object());
  AddItem("Count", PDFObjects::integer(kidsCount()));
}

int PDFPageNodeDictionary::kidsCount() const
{
  PDFObject kids = Find("Kids");
  return kids.isArray() ? kids.getArrayNItems() : 0;
}

// Without a /Kids array kidsCount() is 0, so every index is refused before the array is touched.
PDFSmartPtr<PDFPageDictionary> PDFPageNodeDictionary::getKid(int index) const
{
  if (index < 0 || index >= kidsCount())
    return nullptr;
  return viewOf<PDFPageDictionary>(document(), Find("Kids").getArrayItem(index));
}

PDFSmartPtr<PDFResourceDictionary> PDFPageNodeDictionary::getResources()
{
  if (!Find("Resources").isDictionary())
    AddItem("Resources", PDFResourceDictionary::createObject(document(), true));
  return viewOf<PDFResourceDictionary>(document(), Find("Resources"));
}

PDFSmartPtr<PDFCatalogDictionary> PDFCatalogDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFCatalogDictionary>(document, newDictionary(document, indirect, "Catalog"));
}

PDFSmartPtr<PDFCatalogDictionary> PDFCatalogDictionary::ofDocument(PDFDocument& document)
{
  return viewOf<PDFCatalogDictionary>(document, document.Root());
}

PDFSmartPtr<PDFPageNodeDictionary> PDFCatalogDictionary::getPages() const
{
  return viewOf<PDFPageNodeDictionary>(document(), Find("Pages"));
}

PDFSmartPtr<PDFOCPropertiesDictionary> PDFCatalogDictionary::getOCProperties() const
{
  return viewOf<PDFOCPropertiesDictionary>(document(), Find("OCProperties"));
}

PDFSmartPtr<PDFDocumentInformation> PDFDocumentInformation::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFDocumentInformation>(document, newDictionary(document, indirect, nullptr));
}

PDFSmartPtr<PDFICCBasedStream> PDFICCBasedStream::createObject(PDFDocument& document, bool)
{
  // A stream always is an indirect object.
  return std::make_shared<PDFICCBasedStream>(document, newIccBasedStream(document));
}

// The fixed entries only name the colour condition. The profile itself is absent until
// setDestOutputProfile is called, and it should be an sRGB one to agree with the names given here.
PDFSmartPtr<PDFOutputIntentsDictionary> PDFOutputIntentsDictionary::createObject(PDFDocument& document, bool indirect)
{
  auto intent =
      std::make_shared<PDFOutputIntentsDictionary>(document, newDictionary(document, indirect, "OutputIntent"));
  intent->AddItem("S", PDFObjects::name("GTS_PDFA1"));
  intent->AddItem("OutputConditionIdentifier", PDFObjects::byteString("sRGB IEC61966-2.1"));
  intent->AddItem("Info", PDFObjects::byteString("sRGB IEC61966-2.1"));
  return intent;
}

// colorSpace must be the array that uses this stream as its lookup table, because store() writes
// the highest index into it. The byte buffer starts empty whatever the stream already holds, so
// the first colour added replaces the earlier data.
PDFRGBStream::PDFRGBStream(PDFDocument& document, const PDFObject& stream, const PDFObject& colorSpace)
    : PDFObjectBase(document, stream), m_colorSpace(colorSpace)
{}

void PDFRGBStream::addRGB(uint8_t red, uint8_t green, uint8_t blue)
{
  m_bytes += char(red);
  m_bytes += char(green);
  m_bytes += char(blue);
  store();
}

// A null pointer adds nothing, but the stream is still rewritten. Every call stores the whole
// table again, so one call with many colours costs far less than one call for each.
void PDFRGBStream::addRGB(const uint8_t* bytes, uint32_t length)
{
  if (bytes)
    m_bytes.append(reinterpret_cast<const char*>(bytes), length);
  store();
}

// The null filter and parameters mark the data as unfiltered. The entry at position 2 is the
// highest valid index, not the number of colours: 9 bytes are 3 colours and give 2. An empty table
// gives 0 instead of wrapping below zero, and bytes short of a full triple are not counted, so 7
// bytes give 2 colours and index 1.
void PDFRGBStream::store()
{
  m_object.replaceStreamData(m_bytes, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  const uint32_t colors = colorCount();
  m_colorSpace.setArrayItem(2, PDFObjects::integer(colors ? colors - 1 : 0));
}

// Expects the four-element layout made by createObject, with the lookup stream at position 3. The
// array is passed on to the lookup as well, so that it can update position 2.
PDFIndexedRGBColorSpace::PDFIndexedRGBColorSpace(PDFDocument& document, PDFObject space)
    : PDFArray(document, space), m_lookup(document, space.getArrayItem(3), space)
{}

PDFSmartPtr<PDFIndexedRGBColorSpace> PDFIndexedRGBColorSpace::createObject(PDFDocument& document, bool indirect)
{
  PDFObject space = QPDFObjectHandle::newArray();
  space.appendItem(PDFObjects::name("Indexed"));
  space.appendItem(PDFObjects::name("DeviceRGB"));
  // Stands in until the first colour is stored; store() then overwrites it.
  space.appendItem(PDFObjects::integer(0));
  space.appendItem(document.newStream());
  // The array gets its object number before it is wrapped, so the wrapper and its lookup both work
  // on the numbered object.
  return std::make_shared<PDFIndexedRGBColorSpace>(document, indirect ? document.makeIndirect(space) : space);
}

} // namespace SX_PDF
