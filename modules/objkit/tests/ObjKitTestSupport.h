#pragma once

#include "document/HxObjDbImpl.h"
#include "io/HxObjFiles.h"
#include "io/HxObjImportImpl.h"
#include "module/HxObjKitClasses.h"

#include "ExportFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace ObjKitTest
{

// Registers the toolkit's classes for one test, as the module's initApp does.
class RegisteredTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ObjKit::registerObjKitClasses();
    registerTestDatabase();
  }
  void TearDown() override
  {
    unregisterTestDatabase();
    ObjKit::unregisterObjKitClasses();
  }
};

// A rewound memory stream holding the text.
HxSmartPtr<HxStreamBuf> streamOf(const std::string& text);
// The whole content of a stream.
std::string textOf(HxStreamBuf* pStream);
std::string readFile(const HxString& path);
void writeFile(const HxString& path, const std::string& text);
// A new empty folder for one test, ending with a slash.
HxString freshFolder(const std::string& name);
// The document of an importer that read the text.
HxSmartPtr<ObjKit::HxObjDbImpl> importText(const std::string& text, HxResult* pResult = nullptr,
                                           ObjKit::HxObjImportOptions* pOptions = nullptr);
HxString dataPath(const char* name);

} // namespace ObjKitTest

// Readable output of kit strings in test failures.
inline void PrintTo(const HxString& text, std::ostream* os)
{
  *os << '"' << text.toStdString() << '"';
}
