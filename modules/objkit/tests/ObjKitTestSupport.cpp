/*
 * Builds the in-memory streams, scratch files and imported documents that the tests work on. Text
 * goes in through streamOf and comes back through textOf, so a test can compare plain strings, and
 * importText uses the same stream to feed an importer.
 */
#include "ObjKitTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ObjKitTest
{

HxSmartPtr<HxStreamBuf> streamOf(const std::string& text)
{
  HxSmartPtr<HxStreamBuf> pStream = ObjKit::HxObjFiles::newMemoryStream();
  pStream->putBytes(text.data(), static_cast<std::uint32_t>(text.size()));
  pStream->rewind();
  return pStream;
}

std::string textOf(HxStreamBuf* pStream)
{
  // A stream that was just written stands at its end, so reading from there would miss the
  // content.
  pStream->rewind();
  std::string text(static_cast<std::size_t>(pStream->length()), '\0');
  if (!text.empty())
    pStream->getBytes(&text[0], static_cast<std::uint32_t>(text.size()));
  return text;
}

std::string readFile(const HxString& path)
{
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const HxString& path, const std::string& text)
{
  std::ofstream out(path.toStdString(), std::ios::binary);
  out << text;
}

HxString freshFolder(const std::string& name)
{
  const std::filesystem::path folder = std::filesystem::path(HFN_TEST_OUTPUT_DIR) / name;
  // Output left by an earlier run goes first; a folder that does not exist yet is no error here.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return HxString((folder.string() + "/").c_str());
}

HxSmartPtr<ObjKit::HxObjDbImpl> importText(const std::string& text, HxResult* pResult,
                                           ObjKit::HxObjImportOptions* pOptions)
{
  HxSmartPtr<ObjKit::HxObjImportImpl> pImporter = ObjKit::HxObjImportImpl::createObject();
  const HxResult result = pImporter->importFile(streamOf(text), pOptions);
  if (pResult)
    *pResult = result;
  // The document is returned whatever the result was, so a test of failing input has to pass
  // pResult.
  return HxSmartPtr<ObjKit::HxObjDbImpl>(pImporter->getObjDb());
}

HxString dataPath(const char* name)
{
  return HxString((std::string(HFN_TEST_DATA_DIR) + "/" + name).c_str());
}

} // namespace ObjKitTest
