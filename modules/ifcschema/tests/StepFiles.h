#pragma once
// Files through the IFC core in the step tests: reading a written file back,
// the errors of a read, and one instance's record as its module writes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ifchub/HxIfcModelFile.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxSpfFilerBase.h"

inline std::string readText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The errors among the diagnostics, one line each; warnings left out.
inline std::string errorsOf(const std::vector<HxDAI::HxSpfDiagnostic>& diagnostics)
{
  std::string text;
  for (const auto& d : diagnostics)
  {
    if (!d.warning)
      text += "#" + std::to_string(d.label) + ": " + d.message + "\n";
  }
  return text;
}

// Writes the model to `path` and answers the file's text.
inline std::string saved(const HxIfc::HxIfcOpenResult& opened, const std::string& path)
{
  std::vector<HxDAI::HxSpfDiagnostic> errors;
  EXPECT_TRUE(HxIfc::HxIfcModelFile::save(*opened.model, opened.header, path, errors)) << errorsOf(errors);
  return readText(path);
}

// The record of one instance as the module writes it: its entity, then its
// fields. Two instances with the same record hold equal attributes (SETs are
// kept in one order, so equal sets give equal text).
inline std::string recordOf(const HxDAI::ApplicationInstance& instance, const HxDAI::Model& model)
{
  std::string out = instance.getInstanceType()->lowerName().c_str();
  out += "(";
  HxDAI::HxSpfFilerBase filer;
  filer.setOutput(&out, &model);
  instance.outFields(&filer);
  return out + ")";
}

// Reads `path`, writes it, reads the written file and writes that again:
// both reads free of errors (warnings allowed), the same instances, the same
// bytes. `stem` names the written files.
inline void expectRoundTrip(const std::string& path, const std::string& module, const std::string& stem)
{
  using HxIfc::HxIfcModelFile;
  HxIfc::HxIfcOpenResult first = HxIfcModelFile::open(path);
  ASSERT_TRUE(first.model);
  EXPECT_EQ(first.schemaModule, module);
  EXPECT_EQ(errorsOf(first.errors), "");
  const std::string firstPath = ::testing::TempDir() + stem + "_first.ifc";
  const std::string firstText = saved(first, firstPath);

  HxIfc::HxIfcOpenResult second = HxIfcModelFile::open(firstPath);
  ASSERT_TRUE(second.model);
  EXPECT_EQ(errorsOf(second.errors), "");
  ASSERT_EQ(second.model->instanceCount(), first.model->instanceCount());
  for (const HxDAIObjectId& id : first.model->instanceIds())
  {
    const HxDAIObjectId other = second.model->findInstance(id.handle());
    ASSERT_TRUE(other.isValid()) << "#" << id.handle();
    EXPECT_EQ(recordOf(*other.instance(), *second.model), recordOf(*id.instance(), *first.model));
  }
  EXPECT_EQ(saved(second, ::testing::TempDir() + stem + "_second.ifc"), firstText);
}

// The ids that an inverse attribute of an instance holds.
inline std::vector<std::uint64_t> inverseOf(const HxDAI::Model& model, std::uint64_t number, const char* name)
{
  const HxRxValue value = model.findInstance(number).instance()->getAttr(name);
  std::vector<std::uint64_t> numbers;
  HxArray<HxDAIObjectId> ids;
  HxDAIObjectId single;
  if (value >> ids)
  {
    for (const HxDAIObjectId& id : ids)
      numbers.push_back(id.handle());
  }
  else if (value >> single && single.isValid())
    numbers.push_back(single.handle());
  return numbers;
}

// A file of the given DATA section under a FILE_SCHEMA name, read from memory.
inline HxIfc::HxIfcOpenResult openData(const std::string& data, const std::string& schema)
{
  return HxIfc::HxIfcModelFile::openBuffer(
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
      "FILE_SCHEMA(('" + schema + "'));\nENDSEC;\nDATA;\n" + data + "ENDSEC;\nEND-ISO-10303-21;\n");
}

// A test name from a file name: letters and digits kept, the rest '_'.
inline std::string testNameOf(const std::string& file)
{
  std::string name = file.substr(0, file.rfind('.'));
  for (char& c : name)
    c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}
