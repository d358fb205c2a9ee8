// The typed dictionaries: what each carries when made, the get-or-create accessors, and a
// document built through them that qpdf reads back.
#include "PdfCheckTools.h"

#include "pdftoolkit/PDFAnnotationDictionaries.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFDocumentDictionaries.h"
#include "pdftoolkit/PDFMeasureDictionaries.h"
#include "pdftoolkit/PDFOCDictionaries.h"

#include <functional>
#include <gtest/gtest.h>

using namespace SX_PDF;

namespace {
// Tests the typed dictionaries from single objects up to a whole file. Each test starts with its
// own PDFDocument, so object numbers and contents do not carry over. The first four inspect
// objects in memory; the last writes a document and has qpdf and pdfinfo read it. keyText gives
// "-" for an absent key, which lets the table of types state absence as an ordinary expected
// value.
std::string keyText(PDFObject dict, const char* key)
{
  return dict.hasKey(key) ? dict.getKey(key).unparse() : "-";
}
} // namespace

// Runs every factory twice, for a direct and an indirect object, and expects the same type keys
// both times.
TEST(PdfDictionaries, EachTypeIsMadeWithItsTypeAndSubtype)
{
  PDFDocument document;
  using Factory = std::function<PDFObject(bool)>;
  const struct
  {
    // Names the case in a failure message, since all cases share the same three checks.
    const char* what;
    // Wraps a factory so that types with no common signature fit one table; the flag asks for an
    // indirect object.
    Factory make;
    const char* type;
    const char* subtype;
  } cases[] = {
      {"catalog", [&](bool i) { return PDFCatalogDictionary::createObject(document, i)->object(); }, "/Catalog", "-"},
      {"page", [&](bool i) { return PDFPageDictionary::createObject(document, i)->object(); }, "/Page", "-"},
      {"page node", [&](bool i) { return PDFPageNodeDictionary::createObject(document, i)->object(); }, "/Pages", "-"},
      {"resources", [&](bool i) { return PDFResourceDictionary::createObject(document, i)->object(); }, "-", "-"},
      {"information", [&](bool i) { return PDFDocumentInformation::createObject(document, i)->object(); }, "-", "-"},
      {"output intent", [&](bool i) { return PDFOutputIntentsDictionary::createObject(document, i)->object(); },
       "/OutputIntent", "-"},
      {"link", [&](bool i) { return PDFLinkAnnotationDictionary::createObject(document, i)->object(); }, "/Annot",
       "/Link"},
      {"square", [&](bool i) { return PDFSquareAnnotationDictionary::createObject(document, i)->object(); }, "/Annot",
       "/Square"},
      {"watermark", [&](bool i) { return PDFWatermarkAnnotationDictionary::createObject(document, i)->object(); },
       "/Annot", "/Watermark"},
      {"3D annotation", [&](bool i) { return PDF3dAnnotationDictionary::createObject(document, i)->object(); },
       "/Annot", "/3D"},
      {"3D view", [&](bool i) { return PDF3dViewDictionary::createObject(document, i)->object(); }, "/3DView", "-"},
      {"fixed print", [&](bool i) { return PDFFixedPrintDictionary::createObject(document, i)->object(); },
       "/FixedPrint", "-"},
      {"graphics state", [&](bool i) { return PdfExtGState::createObject(document, i)->object(); }, "/ExtGState", "-"},
      {"measure", [&](bool i) { return PDFMeasureDictionary::createObject(document, i)->object(); }, "/Measure", "/RL"},
      {"number format", [&](bool i) { return PDFNumberFormatDictionary::createObject(document, i)->object(); },
       "/NumberFormat", "-"},
      {"viewport", [&](bool i) { return PDFViewportDictionary::createObject(document, i)->object(); }, "/Viewport",
       "-"},
      {"group", [&](bool i) { return PDFOCGroupDictionary::createObject(document, i)->object(); }, "/OCG", "-"},
  };
  for (const auto& c : cases)
    for (bool indirect : {false, true}) {
      PDFObject made = c.make(indirect);
      EXPECT_EQ(made.isIndirect(), indirect) << c.what;
      EXPECT_EQ(keyText(made, "/Type"), c.type) << c.what;
      EXPECT_EQ(keyText(made, "/Subtype"), c.subtype) << c.what;
    }
}

// Separates plain lookups, which must not create anything, from accessors, which create a missing
// entry once and then return it.
TEST(PdfDictionaries, LookupsAnswerNullForMissingKeysAndAccessorsMakeWhatIsMissingOnce)
{
  PDFDocument document;
  auto resources = PDFResourceDictionary::createObject(document, true);
  EXPECT_TRUE(resources->Find("ColorSpace").isNull());
  EXPECT_FALSE(resources->HasItem("/ColorSpace"));
  // The accessor must attach the new dictionary to resources, not just return it, or the checks
  // below would not find it.
  resources->getColorSpace()->AddItem("CS0", PDFObjects::name("DeviceRGB"));
  // Slash or none, and a second call finds the first one's dictionary.
  EXPECT_TRUE(resources->HasItem("/ColorSpace"));
  EXPECT_EQ(resources->getColorSpace()->Find("/CS0").unparse(), "/DeviceRGB");
  // Two separate calls on purpose: if the second made a new dictionary, G1 would be lost and the
  // size below would be 1.
  resources->getExtGState()->AddItem("G1", PDFObjects::integer(1));
  resources->getExtGState()->AddItem("G2", PDFObjects::integer(2));
  EXPECT_EQ(resources->Find("ExtGState").getKeys().size(), 2u);

  auto page = PDFPageDictionary::createObject(document, true);
  page->getAnnots()->append(PDFObjects::integer(7));
  page->getAnnots()->append(PDFObjects::integer(8));
  EXPECT_EQ(page->getAnnots()->size(), 2);
  // Asked before getResources, which would create the entry.
  EXPECT_FALSE(page->HasItem("Resources"));
  auto own = page->getResources();
  EXPECT_TRUE(own->isIndirect());
  // Compares object and generation numbers, so it proves identity; two separate empty dictionaries
  // would look equal by content.
  EXPECT_EQ(page->getResources()->object().getObjGen(), own->object().getObjGen());

  auto properties = PDFOCPropertiesDictionary::createObject(document, false);
  ASSERT_TRUE(properties->getD());
  EXPECT_EQ(properties->getD()->Find("Name").getUTF8Value(), "Layers");
  // Unlike the accessors above, getD does not make a new entry after the removal but returns null.
  properties->RemoveItem("D");
  EXPECT_FALSE(properties->getD());
}

// Checks that AddKids maintains the count, the order of the kids and each kid's link to its
// parent.
TEST(PdfDictionaries, PageTreeCountsAndParentsItsKids)
{
  PDFDocument document;
  auto tree = PDFPageNodeDictionary::createObject(document, true);
  EXPECT_EQ(tree->kidsCount(), 0);
  // An empty tree answers null for the first index.
  EXPECT_FALSE(tree->getKid(0));
  std::vector<PDFSmartPtr<PDFPageDictionary>> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(PDFPageDictionary::createObject(document, true));
    tree->AddKids(pages.back());
    // Checked after each addition, so a count brought up to date just at the end would fail.
    EXPECT_EQ(tree->Find("Count").getIntValue(), i + 1);
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(tree->getKid(i));
    // The wrappers may differ between calls, so the underlying object numbers are compared.
    EXPECT_EQ(tree->getKid(i)->object().getObjGen(), pages[i]->object().getObjGen());
    EXPECT_EQ(pages[i]->getParent()->object().getObjGen(), tree->object().getObjGen());
  }
  // With three kids the valid indexes are 0 to 2; one step beyond either end gives null.
  EXPECT_FALSE(tree->getKid(3));
  EXPECT_FALSE(tree->getKid(-1));
}

// Checks that colours added through the lookup table also raise the highest index held in the
// colour space array.
TEST(PdfDictionaries, IndexedColourSpaceTablesTriplesAndRaisesItsHighestIndex)
{
  PDFDocument document;
  auto space = PDFIndexedRGBColorSpace::createObject(document, true);
  // The highest index is 0 before any colour is added, and also with one colour, so it cannot tell
  // the two apart.
  EXPECT_EQ(space->at(2).getIntValue(), 0);
  space->getLookup().addRGB(0x99, 0x66, 0x33);
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
  // The second argument counts bytes, not colours: 6 bytes are two triples, which makes three
  // colours with the one above.
  space->getLookup().addRGB(bytes, 6);
  EXPECT_EQ(space->getLookup().colorCount(), 3u);
  EXPECT_EQ(space->at(0).unparse(), "/Indexed");
  EXPECT_EQ(space->at(1).unparse(), "/DeviceRGB");
  // Three colours have indexes 0, 1 and 2, so the highest is one less than the count.
  EXPECT_EQ(space->at(2).getIntValue(), 2);
  // Raw data is what the stream stores before any decoding, so this also expects the table to be
  // unfiltered, in the order added.
  std::shared_ptr<Buffer> lookup = space->at(3).getRawStreamData();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(lookup->getBuffer()), lookup->getSize()),
            std::string("\x99\x66\x33\x01\x02\x03\x04\x05\x06", 9));
}

// Builds a page with content, a link and a measuring viewport, then checks the file with outside
// tools, so that agreement between the toolkit's own writers and readers is not the sole proof.
TEST(PdfDictionaries, ADocumentBuiltThroughTheTypesIsReadBackByQpdf)
{
  PDFDocument document;
  auto tree = PDFPageNodeDictionary::createObject(document, true);
  auto page = PDFPageDictionary::createObject(document, true);
  // A direct rectangle, used both as the page's MediaBox and as the viewport's BBox.
  auto box = PDFRectangle::createObject(document, false);
  box->set(0, 0, 200, 100);
  page->AddItem("MediaBox", box);
  auto content = document.newContentStream();
  content->re(10, 10, 50, 50);
  content->f();
  page->getContents()->append(content->stream());
  tree->AddKids(page);
  // The result is dropped, as the call is made for its effect on the tree; in PDF, a page without
  // its own /Resources inherits those of its parent node.
  tree->getResources();
  auto catalog = PDFCatalogDictionary::createObject(document, true);
  catalog->AddItem("Pages", tree);
  // The catalog must be the root before ofDocument looks it up and before the document is written.
  document.setRoot(catalog->object());

  auto action = PDFActionDictionary::createObject(document, false);
  action->setURI("https://example.org/");
  auto link = PDFLinkAnnotationDictionary::createObject(document, true);
  link->setRect({10, 10, 60, 60});
  link->setPage(page);
  link->setNoBorder();
  link->setAction(action);
  page->getAnnots()->append(link);

  auto measure = PDFMeasureDictionary::createObject(document, false);
  measure->setRatio(L"1:100");
  auto format = PDFNumberFormatDictionary::createObject(document, false);
  format->setUnit(L"m");
  // 0.25 is exact in binary, so it can be looked for below as plain text.
  format->setConversionFactor(0.25);
  auto formats = PDFArray::createObject(document, false);
  formats->append(format);
  measure->AddItem("X", formats);
  auto viewport = PDFViewportDictionary::createObject(document, false);
  viewport->AddItem("BBox", box);
  viewport->setMeasure(measure);
  auto viewports = PDFArray::createObject(document, false);
  viewports->append(viewport);
  page->AddItem("VP", viewports);

  // Walks from the document's root through the page tree to the first kid, which must be the page
  // made above. An assert, because a broken structure would make the file checks pointless.
  ASSERT_EQ(PDFCatalogDictionary::ofDocument(document)->getPages()->getKid(0)->object().getObjGen(),
            page->object().getObjGen());
  const std::string path = PdfTest::writeFile("typed-dictionaries.pdf", document.write(SX_PDF::PDFVersion::v17));
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  // The expanded text is searched rather than the written bytes, where objects may be compressed.
  const std::string objects = PdfTest::objectsText(path);
  for (const char* expected : {"/Type /Pages", "/Count 1", "/Subtype /Link", "/URI (https://example.org/)",
                               "/Type /Viewport", "/C 0.25", "/R (1:100)"})
    EXPECT_NE(objects.find(expected), std::string::npos) << expected;
  // The expected text has 13 characters and 14 are taken, so a longer value, such as one with a
  // paper name after it, would not match.
  EXPECT_EQ(PdfTest::pdfinfoField(path, "Page size").substr(0, 14), "200 x 100 pts");
}
