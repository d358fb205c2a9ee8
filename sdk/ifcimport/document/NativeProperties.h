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

// The reflection properties of the IFC instance an entity was drawn for. The file an
// entity's database was imported from is read once, through the schema module its schema
// names, and kept while that database is open; the properties come from the "RxPropKit"
// service, which the schema modules load when the IFC core asks for properties.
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

  // How many files are kept; those of closed databases are let go at the next call.
  std::size_t keptFiles() const { return m_files.size(); }
  // Lets every kept file go (before the schema modules end).
  void clear() { m_files.clear(); }

private:
  struct KeptFile
  {
    std::weak_ptr<lumiste::DatabaseData> database;
    HxIfc::HxIfcOpenResult opened;
  };

  // The instance's properties; with a link, only while its GlobalId is the link's.
  std::vector<PropertyInfo> read(const std::shared_ptr<lumiste::DatabaseData>& database, const HxString& path,
                                 std::uint64_t label, const InstanceLink* link);
  const HxIfc::HxIfcOpenResult& fileOf(const std::shared_ptr<lumiste::DatabaseData>& database, const std::string& path);

  std::string m_schemaModule;
  std::map<const lumiste::DatabaseData*, KeptFile> m_files;
};

// Has schema modules that start from now on attach their reflection properties, so that
// "RxPropKit" is loaded with them: an importer that offers native properties asks before
// the first file is read. Quietly does nothing without the IFC core.
void askForReflectionProperties();

} // namespace ifcimport
