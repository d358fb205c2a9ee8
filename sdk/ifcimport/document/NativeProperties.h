#pragma once

#include "ifchub/HxIfcModelFile.h"
#include "lumiste/HxSkObjectIds.h"
#include "pxm/PropertyInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ifcimport {

struct InstanceLink;

// The reflection properties of the IFC instance an entity was drawn for. Of the file an
// entity's database was imported from, only what the instance's page shows is read (the
// instance, the instances that name it and those they name), through the schema module its
// schema names; the last instance read is kept while that database is open. The properties
// come from the "RxPropKit" service, which the schema modules load when the IFC core asks
// for properties.
class NativeProperties
{
public:
  // With a module name, files are read with that schema module whatever their schema.
  explicit NativeProperties(std::string schemaModule = std::string()) : m_schemaModule(std::move(schemaModule)) {}

  // Each property with a section, sections in the order the property service gives them
  // (the topmost class first), a section's properties by weight. Empty when the entity has
  // no instance link, the file or its schema module is missing, the instance is gone or its
  // GlobalId changed since the import, or no property service is loaded.
  std::vector<PropertyInfo> of(const HxSkEntityId& entity);
  // The properties of the instance with that number in the file the database was imported
  // from, drawn or not (a storey, a property set a reference names). Empty as above.
  std::vector<PropertyInfo> ofInstance(const HxSkDatabaseId& database, std::uint64_t label);

  // The properties of the instance with that number in a file read (whole or around that
  // instance); with a link, only while its GlobalId is the link's. Empty without a model,
  // an instance of that number or a property service.
  static std::vector<PropertyInfo> ofModel(const HxIfc::HxIfcOpenResult& file, std::uint64_t label,
                                           const InstanceLink* link = nullptr);

  // How many files are kept; those of closed databases are let go at the next call.
  std::size_t keptFiles() const { return m_files.size(); }
  // How many instances the kept reads hold together.
  std::size_t keptInstances() const;
  // Lets every kept file go (before the schema modules end).
  void clear() { m_files.clear(); }

private:
  struct KeptFile
  {
    std::weak_ptr<lumiste::DatabaseData> database;
    std::uint64_t label = 0; // the instance the file was read around
    HxIfc::HxIfcOpenResult opened;
  };

  // The instance's properties; with a link, only while its GlobalId is the link's.
  std::vector<PropertyInfo> read(const std::shared_ptr<lumiste::DatabaseData>& database, const HxString& path,
                                 std::uint64_t label, const InstanceLink* link);
  // The file read around the instance, kept until another instance of it is asked for.
  const HxIfc::HxIfcOpenResult& fileAround(const std::shared_ptr<lumiste::DatabaseData>& database,
                                           const std::string& path, std::uint64_t label);

  std::string m_schemaModule;
  std::map<const lumiste::DatabaseData*, KeptFile> m_files;
};

// Has schema modules that start from now on attach their reflection properties, so that
// "RxPropKit" is loaded with them: an importer that offers native properties asks before
// the first file is read. Quietly does nothing without the IFC core.
void askForReflectionProperties();

} // namespace ifcimport
