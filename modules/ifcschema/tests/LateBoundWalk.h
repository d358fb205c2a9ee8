#pragma once
// The late-bound walk over every explicit attribute of every instance of a
// read model, for any schema module's class table: by name and by code each
// attribute tests as its written field, reads as its typed accessor and puts
// back to the same value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ifchub/HxIfcEntity.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxSpfReader.h"
#include "sdai/HxSpfWriter.h"

namespace LateBoundWalk
{
template <class ClassInfo, class Match>
const ClassInfo& findClass(const std::vector<ClassInfo>& classes, Match match)
{
  for (const auto& cls : classes)
  {
    if (match(cls))
      return cls;
  }
  throw std::out_of_range("no such class");
}

// Every explicit attribute of a class in record order: the root's first.
template <class ClassInfo>
using AttributesOf = std::vector<const typename decltype(ClassInfo::attributes)::value_type*>;

template <class ClassInfo>
AttributesOf<ClassInfo> recordAttributes(const std::vector<ClassInfo>& classes, const ClassInfo& cls)
{
  AttributesOf<ClassInfo> attributes;
  if (*cls.supertype)
    attributes = recordAttributes(classes, findClass(classes, [&](const ClassInfo& c) { return !std::strcmp(c.name, cls.supertype); }));
  for (const auto& a : cls.attributes)
    attributes.push_back(&a);
  return attributes;
}

// The top-level fields of each record of a written file, by instance number.
inline std::map<std::uint64_t, std::vector<std::string>> recordFields(const std::string& text)
{
  std::map<std::uint64_t, std::vector<std::string>> records;
  std::size_t at = text.find("DATA;");
  while ((at = text.find("\n#", at)) != std::string::npos)
  {
    const std::uint64_t number = std::stoull(text.substr(at + 2));
    std::size_t i = text.find('(', at);
    std::vector<std::string>& fields = records[number];
    std::string field;
    int depth = 0;
    bool quoted = false;
    for (++i; i < text.size(); ++i)
    {
      const char c = text[i];
      if (quoted)
        quoted = c != '\'';
      else if (c == '\'')
        quoted = true;
      else if (c == '(')
        ++depth;
      else if (c == ')' && depth-- == 0)
        break;
      else if (c == ',' && depth == 0)
      {
        fields.push_back(field);
        field.clear();
        continue;
      }
      field += c;
    }
    fields.push_back(field);
    at = i;
  }
  return records;
}


// Walks the model written as `before`; answers how many attributes it checked.
template <class ClassInfo>
std::size_t checkEveryAttribute(const std::vector<ClassInfo>& classes, HxDAI::Model& model, const std::string& before)
{
  const auto records = recordFields(before);
  std::size_t checked = 0;
  for (const HxDAIObjectId& id : model.instanceIds())
  {
    auto* instance = dynamic_cast<HxIfc::HxIfcEntity*>(id.instance());
    if (!instance)
    {
      ADD_FAILURE() << "#" << id.handle() << " is no IFC entity";
      return checked;
    }
    const ClassInfo& cls = findClass(classes, [&](const ClassInfo& c) { return c.code == instance->type(); });
    const auto attributes = recordAttributes(classes, cls);
    const std::vector<std::string>& fields = records.at(id.handle());
    if (fields.size() != attributes.size())
    {
      ADD_FAILURE() << cls.name << " #" << id.handle() << ": " << fields.size() << " fields";
      continue;
    }
    for (std::size_t i = 0; i < attributes.size(); ++i)
    {
      const auto& a = *attributes[i];
      SCOPED_TRACE(std::string(cls.name) + "." + a.lowerName + " #" + std::to_string(id.handle()));
      const bool set = fields[i] != "$" && fields[i] != "*";
      EXPECT_EQ(instance->testAttr(a.lowerName), set);
      EXPECT_EQ(instance->testAttr(a.code), set);
      if (fields[i] != "*")
      {
        // A subtype's DERIVE redeclaration answers by name with the derived
        // value and by code with the empty value.
        EXPECT_TRUE(a.readsAsAccessor(*instance, instance->getAttr(a.lowerName)));
        EXPECT_TRUE(a.readsAsAccessor(*instance, instance->getAttr(a.code)));
        const bool byName = instance->putAttr(a.lowerName, instance->getAttr(a.lowerName));
        const bool byCode = instance->putAttr(a.code, instance->getAttr(a.code));
        EXPECT_TRUE((byName && byCode) || !set);
      }
      ++checked;
    }
  }
  return checked;
}

// Reads the file at `path` into the model through the factory; false, with
// the failure reported, when it cannot be read without errors.
inline bool readSample(HxDAI::Model& model, HxDAI::InstanceFactory& factory, const std::string& path,
                       HxDAI::HxSpfHeader& header)
{
  HxDAI::HxSpfReader reader;
  if (!reader.openFile(path) || !reader.readHeader())
  {
    ADD_FAILURE() << "cannot read " << path;
    return false;
  }
  header = reader.header();
  const auto errors = reader.readData(model, factory);
  EXPECT_EQ(errors, 0u) << path;
  return errors == 0;
}

// Reads the file at `path` into the model through the factory, walks every
// attribute and checks that the walk left the model as it was written.
template <class ClassInfo>
void checkSample(const std::vector<ClassInfo>& classes, HxDAI::Model& model, HxDAI::InstanceFactory& factory,
                 const std::string& path)
{
  HxDAI::HxSpfHeader header;
  ASSERT_TRUE(readSample(model, factory, path, header));
  HxDAI::HxSpfWriter writer;
  const std::string before = writer.write(model, header);
  EXPECT_GT(checkEveryAttribute(classes, model, before), 0u);
  EXPECT_EQ(writer.write(model, header), before);
}
}
