// Whatever the input, every operation answers with a result code or fails with the errors
// the toolkit gives for an index that names nothing (the standard out-of-range error for a
// vertex, parameter vertex or 2D curve, HxError_InvalidIndex for a texture point or normal);
// nothing else leaves it and nothing crashes.
#include "ObjKitTestSupport.h"

#include "io/HxMtlImportImpl.h"
#include "io/HxObjExportImpl.h"
#include "module/HxObjKitResults.h"

#include "br/HxBrBrep.h"

#include <random>
#include <stdexcept>
#include <set>

using namespace ObjKit;
using namespace ObjKitTest;

namespace {
const std::set<int> kImportResults = {kOk, kSyntaxError};

// Runs the call, which may fail only with an index that names nothing.
template <class Call>
void answersOrNamesTheIndex(Call call)
{
  try {
    call();
  } catch (const std::out_of_range&) {
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kInvalidIndex);
  } catch (...) {
    ADD_FAILURE() << "another exception";
  }
}

// Imports the text and runs every reading and writing operation over the document.
void exercise(const std::string& text)
{
  HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
  HxResult result = kOk;
  try {
    result = pImporter->importFile(streamOf(text), nullptr);
  } catch (const std::out_of_range&) {
    // A control point that names no vertex ends the import.
  } catch (...) {
    ADD_FAILURE() << "another exception";
  }
  EXPECT_TRUE(kImportResults.count(result)) << result;
  HxSmartPtr<HxObjDbImpl> pDb(pImporter->getObjDb());
  for (const auto& pGroup : std::vector<HxSmartPtr<HxObjGroupImpl>>(pDb->m_groups)) {
    HxArray<HxGePoint3d> vertices;
    HxArray<HxGePoint2d> texCoords;
    HxArray<HxGeVector3d> normals;
    HxArray<unsigned> faces;
    HxArray<HxSmartPtr<HxMtl>> materials;
    HxSmartPtr<HxObjGroup> pInterface(pGroup.get());
    answersOrNamesTheIndex([&] { pDb->getGroupShell(pInterface, vertices, texCoords, normals, faces, materials); });
    answersOrNamesTheIndex([&] { pDb->calculateVertexNormals(pInterface); });
    for (const HxObjGeomEntity* pEntity : pGroup->m_entities)
      if (pEntity->type() == kObjSurface) {
        HxBrBrep brep;
        answersOrNamesTheIndex([&] { pDb->getBrep(brep, static_cast<const HxObjSurface*>(pEntity)); });
      }
  }
  HxSmartPtr<HxObjExportImpl> pWriter = HxObjExportImpl::createObject();
  pWriter->setObjDb(HxSmartPtr<HxObjDb>(pDb.get()));
  unsigned written = 0;
  EXPECT_NO_THROW(written = pWriter->exportFile(HxObjFiles::newMemoryStream(), L""));
  // A document that kept an index beyond its pools fails to write with kWriteFailed.
  EXPECT_TRUE(written == kOk || written == kWriteFailed || written == kNothingToWrite) << written;

  HxSmartPtr<HxMtlImportImpl> pMtl = HxMtlImportImpl::createObject();
  EXPECT_EQ(pMtl->importFile(streamOf(text)), kOk);
}

class MalformedInputTest : public RegisteredTest
{};

TEST_F(MalformedInputTest, HandWrittenCases)
{
  const char* cases[] = {
      "f 1 2 3\n",
      "v 0 0 0\nf 0 -1 -99999999999\n",
      "v 1e400 -1e400 nan\nf 1 1 1\nvn inf 0 0\nf 1//1 1//1 1//1\n",
      "vt 0 0\nv 0 0 0\nl 1/5 1/1\np -3\n",
      "cstype bspline\ndeg 300 300\nv 0 0 0\nsurf 0 1 0 1 1\nparm u\nparm v 1 0\ntrim 0 1 -1\nend\n",
      "cstype rat bspline\ndeg 1\nvp 0 0\ncurv2 1 1\nparm u 0 0 1 1\nend\ncstype bspline\ndeg 1 1\nv 0 0 0\n"
      "surf 0 1 0 1 1 1 1 1\nparm u 0 0 1 1\nparm v 0 0 1 1\ntrim 0 1 1\nend\n",
      "mtllib ../../../../etc/passwd.mtl\nusemtl \x01\x02\n",
      "g \xFF\xFE\nf 1\n",
      "\\\n\\\n\\",
      "#\n#\n",
      "",
      "newmtl a\nKa spectral\nmap_Kd -o\nmap_Kd -mm 1\nd\nillum -5\nsharpness x\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    exercise(text);
  }
}

TEST_F(MalformedInputTest, FixturesAndMutatedFiles)
{
  for (const char* file : {"sczerwinski_bad_indices_curv2_hole.obj", "invalid-relative-vertex-index.obj", "cube.obj",
                           "texture-options-issue-85.mtl"}) {
    SCOPED_TRACE(file);
    exercise(readFile(dataPath(file)));
  }
  const std::string original = readFile(dataPath("cornell_box.obj"));
  std::mt19937 random(20261217);
  const char alphabet[] = "0123456789-/ \n\\#.vfltpg";
  for (int round = 0; round < 150; ++round) {
    std::string text = original.substr(0, random() % original.size());
    for (int k = 0; k < 12 && !text.empty(); ++k)
      text[random() % text.size()] = alphabet[random() % (sizeof(alphabet) - 1)];
    SCOPED_TRACE(round);
    exercise(text);
  }
}
} // namespace
