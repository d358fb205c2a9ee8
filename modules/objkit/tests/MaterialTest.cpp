/*
 * Reads material libraries from short texts and from files and checks what the resulting material
 * objects report, then tests the material database and the setters on their own. The table pairs a
 * text with a check; the parameterized test imports the text, insists on exactly one material and
 * hands that material to the check. Small helpers turn the getters with several output arguments
 * into one value a check can look into. The remaining tests cover result codes, the order and
 * merging of a database, and values the setters must refuse.
 */
#include "ObjKitTestSupport.h"

#include "io/HxMtlImportImpl.h"
#include "material/HxMtlDbImpl.h"

#include <functional>

#include <sys/stat.h>

using namespace ObjKit;
using namespace ObjKitTest;

namespace {
// Holds what one reflectivity getter reports: form is its return value and tells whether the
// numbers are RGB, XYZ or absent, or whether file and factor apply. The numbers have no initial
// value here, so a check relies on the getter filling them, also for kFormNone.
struct Color
{
  unsigned form;
  double x, y, z;
  HxString file;
  double factor;
};

Color specular(const HxMtl& m)
{
  Color c;
  c.form = m.getSpecularReflectivity(c.x, c.y, c.z, c.file, c.factor);
  return c;
}

Color ambient(const HxMtl& m)
{
  Color c;
  c.form = m.getAmbientReflectivity(c.x, c.y, c.z, c.file, c.factor);
  return c;
}

Color diffuse(const HxMtl& m)
{
  Color c;
  c.form = m.getDiffuseReflectivity(c.x, c.y, c.z, c.file, c.factor);
  return c;
}

// The text under test must contain a map statement for the token, because the options pointer is
// followed at once. A check for an absent map asks getOptions(token).isNull() instead.
double optionOf(const HxMtl& m, HxMtlTokens token, HxMtlOptVal kind)
{
  return m.getOptions(token)->getOption(kind).asDouble();
}

HxString fileOf(const HxMtl& m, HxMtlTokens token)
{
  return m.getOptions(token)->getOption(kOptFileName).asString();
}

// The text has to define exactly one material, or the test stops before it calls check.
struct MtlCase
{
  const char* text;
  std::function<void(const HxMtl&)> check;
};

const MtlCase kCases[] = {
    {"NEWMTL two words\n", [](const HxMtl& m) { EXPECT_EQ(m.getName(), HxString(L"two words")); }},
    {"newmtl m\nKa 0.1 0.2 0.3\n",
     [](const HxMtl& m) {
       const Color c = ambient(m);
       EXPECT_EQ(c.form, unsigned(kFormRgb));
       EXPECT_DOUBLE_EQ(c.y, 0.2);
     }},
    {"newmtl m\nKd xyz 0.5 0.6 0.7\n",
     [](const HxMtl& m) {
       const Color c = diffuse(m);
       EXPECT_EQ(c.form, unsigned(kFormXyz));
       EXPECT_DOUBLE_EQ(c.z, 0.7);
     }},
    {"newmtl m\nKs spectral curve.rfl 2.0\n",
     [](const HxMtl& m) {
       const Color c = specular(m);
       EXPECT_EQ(c.form, unsigned(kFormSpectral));
       EXPECT_EQ(c.file, HxString(L"curve.rfl"));
       EXPECT_DOUBLE_EQ(c.factor, 2.0);
     }},
    {"newmtl m\nKa 0.1 0.2\n", [](const HxMtl& m) { EXPECT_EQ(ambient(m).form, unsigned(kFormNone)); }},
    {"newmtl m\nillum 300\nsharpness 70000\n",
     [](const HxMtl& m) {
       // Numbers too large for the stored type wrap round instead of failing: 300 - 256 = 44 for
       // the illumination and 70000 - 65536 = 4464 for the sharpness.
       EXPECT_EQ(m.getIllumination(), 44);
       EXPECT_EQ(m.getSharpness(), 4464);
     }},
    {"newmtl m\n",
     [](const HxMtl& m) {
       // A getter answers with a default when the library gave no value; the matching has method
       // is what tells a default from a value that was read.
       EXPECT_EQ(m.getSharpness(), 60);
       EXPECT_FALSE(m.hasSharpness());
       EXPECT_DOUBLE_EQ(m.getOpacity(), 1.0);
       EXPECT_FALSE(m.hasOpacity());
       const Color c = diffuse(m);
       EXPECT_EQ(c.form, unsigned(kFormNone));
       EXPECT_DOUBLE_EQ(c.x, 1.0);
     }},
    {"newmtl m\nd -halo 0.4\n",
     [](const HxMtl& m) {
       // The number after -halo still becomes the dissolve value, but the halo itself is not
       // recorded.
       EXPECT_DOUBLE_EQ(m.getD(), 0.4);
       EXPECT_FALSE(m.hasDHalo());
     }},
    {"newmtl m\nd 0.5\nTr 0.3\n", [](const HxMtl& m) { EXPECT_DOUBLE_EQ(m.getOpacity(), 0.7); }},
    {"newmtl m\nmap_Kd -o 0.1 0.2 0.3 -clamp on my texture.png\n",
     [](const HxMtl& m) {
       // With all three numbers of -o present, the second is the V offset. Whatever follows the
       // last option is the file name, spaces included.
       EXPECT_DOUBLE_EQ(optionOf(m, kMapKd, kOptOffsetV), 0.2);
       EXPECT_TRUE(m.getOptions(kMapKd)->getOption(kOptClamp).asBool());
       EXPECT_EQ(fileOf(m, kMapKd), HxString(L"my texture.png"));
     }},
    // The second and third values of -o, -s and -t may be left out.
    {"newmtl m\nmap_Kd -o 0.1 diffuse.jpg\nmap_Ks -s 0.1 0.2 -clamp on specular.jpg\n",
     [](const HxMtl& m) {
       EXPECT_EQ(fileOf(m, kMapKd), HxString(L"diffuse.jpg"));
       EXPECT_DOUBLE_EQ(optionOf(m, kMapKd, kOptOffsetU), 0.1);
       EXPECT_EQ(fileOf(m, kMapKs), HxString(L"specular.jpg"));
       EXPECT_DOUBLE_EQ(optionOf(m, kMapKs, kOptScaleV), 0.2);
       EXPECT_TRUE(m.getOptions(kMapKs)->getOption(kOptClamp).asBool());
     }},
    {"newmtl m\nmap_Ka -boost 2 tex.png\n",
     [](const HxMtl& m) {
       // Both -boost and its value are passed over: the 2 neither becomes part of the file name
       // nor is stored as kOptBm.
       EXPECT_EQ(fileOf(m, kMapKa), HxString(L"tex.png"));
       EXPECT_TRUE(m.getOptions(kMapKa)->getOption(kOptBm).isEmpty());
     }},
    {"newmtl m\nmap_Kd textures\\wood.png\nmap_Kd -s 2 2 2 other.png\n",
     [](const HxMtl& m) {
       // A repeated map statement replaces the earlier one, file name and options together.
       EXPECT_EQ(fileOf(m, kMapKd), HxString(L"other.png"));
       EXPECT_DOUBLE_EQ(optionOf(m, kMapKd, kOptScaleU), 2.0);
     }},
    // Every backslash is a separator, also one before a space.
    {"newmtl m\nbump C:\\textures\\wood\\ grain.png\nNs 5\n",
     [](const HxMtl& m) {
       EXPECT_EQ(fileOf(m, kBump), HxString(L"C:/textures/wood/ grain.png"));
       EXPECT_TRUE(m.hasNs());
     }},
    {"newmtl m\nmap_aat ON\n", [](const HxMtl& m) { EXPECT_TRUE(m.getAntiAliasing()); }},
    {"newmtl m\nmap_aat off\n",
     [](const HxMtl& m) {
       // An explicit off must stay distinguishable from a statement that was never given.
       EXPECT_FALSE(m.getAntiAliasing());
       EXPECT_TRUE(m.hasAntiAliasing());
     }},
    {"Ns 5\nnewmtl m\nmap_Kd1 x.png\nabcdefghij 4\n",
     [](const HxMtl& m) {
       // The Ns stands before any newmtl, so it belongs to no material. map_Kd1 must not pass for
       // map_Kd, and unknown keywords are skipped without failing the import.
       EXPECT_FALSE(m.hasNs());
       EXPECT_TRUE(m.getOptions(kMapKd).isNull());
     }},
};

class MtlImportCaseTest : public RegisteredTest, public ::testing::WithParamInterface<MtlCase>
{};

TEST_P(MtlImportCaseTest, ReadsTheMaterial)
{
  HxSmartPtr<HxMtlImportImpl> pImporter = HxMtlImportImpl::createObject();
  ASSERT_EQ(pImporter->importFile(streamOf(GetParam().text)), kOk);
  // The check gets the iterator's first element, so a missing material has to stop the test here.
  ASSERT_EQ(pImporter->getMtlDb()->getMaterialsCount(), 1u);
  HxSmartPtr<HxMtlIterator> pIterator = pImporter->getMtlDb()->createMtlIterator();
  GetParam().check(*pIterator->element());
}

INSTANTIATE_TEST_SUITE_P(Statements, MtlImportCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MtlCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the index serves and not the statement text.
                           return "case" + std::to_string(info.index);
                         });

class MaterialModelTest : public RegisteredTest
{};

TEST_F(MaterialModelTest, ImportResultsAndLibraryFolder)
{
  HxSmartPtr<HxMtlImportImpl> pImporter = HxMtlImportImpl::createObject();
  // A path that is empty or ends in a slash has no file name and gives 51; a full path to a file
  // that does not exist gives kFileAccessError.
  EXPECT_EQ(pImporter->importFile(HxString()), HxResult(51));
  EXPECT_EQ(pImporter->importFile(HxString(L"folder/")), HxResult(51));
  EXPECT_EQ(pImporter->importFile(dataPath("absent.mtl")), kFileAccessError);
  // An empty library is valid input: it imports without error and yields no materials.
  EXPECT_EQ(pImporter->importFile(streamOf("")), kOk);
  EXPECT_EQ(pImporter->getMtlDb()->getMaterialsCount(), 0u);
  ASSERT_EQ(pImporter->importFile(dataPath("texture-options-issue-85.mtl")), kOk);
  HxSmartPtr<HxMtl> pMaterial = pImporter->getMtlDb()->getMaterial(L"default");
  ASSERT_FALSE(pMaterial.isNull());
  EXPECT_EQ(pMaterial->getPath(), dataPath(""));
  Color c = specular(*pMaterial);
  EXPECT_EQ(c.file, dataPath(""));
  EXPECT_DOUBLE_EQ(optionOf(*pMaterial, kMapNs, kOptTurbW), 0.3);
}

// A file that ends before the size it reports (a kernel attribute file claims a page and
// holds a few bytes) is read to its end as the kit's reader of named files reads it: what it
// holds, here no materials, and no error.
TEST_F(MaterialModelTest, AFileThatEndsBeforeItsSizeIsReadToItsEnd)
{
  const HxString path(L"/sys/devices/system/cpu/online");
  struct stat info;
  // Skipped where the file is absent or reports 16 bytes or less, since the reported size must
  // clearly exceed the contents for the test to mean anything.
  if (::stat(path.toStdString().c_str(), &info) != 0 || info.st_size <= 16)
    GTEST_SKIP() << "no kernel attribute file to read";
  HxSmartPtr<HxMtlImportImpl> pImporter = HxMtlImportImpl::createObject();
  EXPECT_EQ(pImporter->importFile(path), kOk);
  EXPECT_TRUE(pImporter->mtlDb()->createMtlIterator()->done());
}

TEST_F(MaterialModelTest, DatabaseOrderIterationAndMerge)
{
  HxSmartPtr<HxMtlDbImpl> pDb = HxMtlDbImpl::createObject();
  HxSmartPtr<HxMtlIterator> pEarly = pDb->createMtlIterator();
  for (const wchar_t* name : {L"b", L"B", L"a"})
    pDb->addMaterial(name, HxString());
  EXPECT_EQ(pDb->currentMaterial()->getName(), HxString(L"a"));
  // An iterator made while the database was empty stays at its end, even after materials are
  // added.
  EXPECT_TRUE(pEarly->done());
  std::wstring order;
  for (HxSmartPtr<HxMtlIterator> pIt = pDb->createMtlIterator(); !pIt->done(); pIt->step()) {
    order += pIt->item().first.c_str();
    EXPECT_EQ(pIt->item().second.get(), pIt->element().get());
  }
  // Names differing in case are separate materials, ordered by character code: B (66), a (97), b
  // (98).
  EXPECT_EQ(order, L"Bab");
  EXPECT_TRUE(pDb->getMaterial(L"c", false).isNull());
  // Passing true creates the missing material, which raises the count from 3 to 4 but leaves the
  // current material as it was.
  EXPECT_FALSE(pDb->getMaterial(L"c", true).isNull());
  EXPECT_EQ(pDb->getMaterialsCount(), 4u);
  EXPECT_EQ(pDb->currentMaterial()->getName(), HxString(L"a"));

  // Appending a database to itself must move nothing and keep its contents.
  EXPECT_EQ(pDb->appendMaterials(pDb.get()), 0u);
  HxSmartPtr<HxMtlDbImpl> pOther = HxMtlDbImpl::createObject();
  HxSmartPtr<HxMtlImpl> pNewA = pOther->addMaterial(L"a", L"other/");
  pOther->addMaterial(L"z", HxString());
  // Both materials are taken over, but the count grows only from 4 to 5, because the incoming a
  // replaces the one already there. The object itself moves: the target returns the same pointer
  // and the source no longer finds it.
  EXPECT_EQ(pDb->appendMaterials(pOther.get()), 2u);
  EXPECT_EQ(pDb->getMaterialsCount(), 5u);
  EXPECT_EQ(pDb->findMaterial(L"a").get(), pNewA.get());
  EXPECT_TRUE(pOther->findMaterial(L"a").isNull());
}

TEST_F(MaterialModelTest, SettersRefuseWhatTheyDoNotHold)
{
  HxSmartPtr<HxMtlImpl> pMaterial = HxMtlImpl::createObject();
  const bool on = true;
  // The return value tells whether the setter took the value; a refused one must leave the
  // material unchanged, as the halo flag shows.
  EXPECT_TRUE(pMaterial->setValue(kMapAat, &on));
  EXPECT_FALSE(pMaterial->setValue(kDHalo, &on));
  EXPECT_FALSE(pMaterial->hasDHalo());
  const double value = 0.5;
  EXPECT_FALSE(pMaterial->setValue(kNs, kValX, &value));
  EXPECT_FALSE(pMaterial->setOptions(kMapKd, nullptr));
  HxSmartPtr<HxMtlOptionsImpl> pOptions = HxMtlOptionsImpl::createObject();
  EXPECT_TRUE(pOptions->setOption(kOptImfChan, L"rgb"));
  // This option keeps a single character, so only the first of rgb remains.
  EXPECT_EQ(pOptions->getOption(kOptImfChan).asString(), HxString(L"r"));
  EXPECT_TRUE(pOptions->setOption(kOptTexRes, L" -12x"));
  // Leading space is skipped and reading stops at the first character that is no digit.
  EXPECT_EQ(pOptions->getOption(kOptTexRes).asInt64(), -12);
  EXPECT_FALSE(pOptions->setOption(static_cast<HxMtlOptVal>(22), L"1"));
  HxSmartPtr<HxMtlDbImpl> pNotOptions = HxMtlDbImpl::createObject();
  // The cast hides the real class from the compiler, so only a class check at run time can turn
  // the object down.
  EXPECT_THROW(pMaterial->setOptions(kMapKd, reinterpret_cast<HxMtlOptions*>(static_cast<HxMtlDb*>(pNotOptions.get()))),
               HxError_NotThatKindOfClass);
}
} // namespace
