/*
 * Maps a file extension to a built-in import function or to the name of an import module, and puts
 * the geometry of a single-geometry import under a new model and entity. Both lookups compare the
 * extension exactly as given, so upper case or a leading dot finds nothing.
 */
#include "lumiste/detail/Importers.h"

#include "lumiste/store/GeometryCheck.h"

#include <filesystem>
#include <map>

namespace lumiste {

ImportFunction builtInImporter(const std::wstring& extension)
{
  static const std::map<std::wstring, ImportFunction> table = {
    {L"stl", importStl},
    {L"pts", importPts},
    {L"xyz", importXyz},
    {L"obj", importObj},
  };
  const auto it = table.find(extension);
  return it == table.end() ? nullptr : it->second;
}

std::wstring importModuleName(const std::wstring& extension)
{
  static const std::map<std::wstring, std::wstring> table = {
    {L"dwg", L"Dwg2Lumiste"},  {L"dxf", L"Dwg2Lumiste"},  {L"drw", L"Dwg2Lumiste"},  {L"dgn", L"Dgn2Lumiste"},
    {L"nwd", L"Nw2Lumiste"},   {L"nwc", L"Nw2Lumiste"},   {L"nwf", L"Nw2Lumiste"},   {L"rvt", L"Bim2Lumiste"},
    {L"rfa", L"Bim2Lumiste"},  {L"ifc", L"Ifc2Lumiste"},  {L"prc", L"Prc2Lumiste"},  {L"u3d", L"Prc2Lumiste"},
    {L"dwf", L"Dwf2Lumiste"},  {L"dwfx", L"Dwf2Lumiste"}, {L"rcs", L"Rcs2Lumiste"},  {L"rcp", L"Rcs2Lumiste"},
    {L"step", L"Dtk2Lumiste"}, {L"stp", L"Dtk2Lumiste"},  {L"iges", L"Dtk2Lumiste"}, {L"igs", L"Dtk2Lumiste"},
    {L"x_t", L"Dtk2Lumiste"},  {L"x_b", L"Dtk2Lumiste"},  {L"jt", L"Dtk2Lumiste"},   {L"ipt", L"Dtk2Lumiste"},
    {L"iam", L"Dtk2Lumiste"},  {L"sldprt", L"Dtk2Lumiste"}, {L"sldasm", L"Dtk2Lumiste"}, {L"par", L"Dtk2Lumiste"},
    {L"asm", L"Dtk2Lumiste"},  {L"prt", L"Dtk2Lumiste"},  {L"catpart", L"Dtk2Lumiste"}, {L"catproduct", L"Dtk2Lumiste"},
    {L"3dm", L"Dtk2Lumiste"},
  };
  const auto it = table.find(extension);
  return it == table.end() ? std::wstring() : it->second;
}

Handle addImportEntity(DatabaseData& db, const std::wstring& path, GeometryRecord&& geometry, std::uint32_t color)
{
  SceneStore& store = db.store;
  const Handle model = store.addModel(L"Model");
  // The entity is named after the file without its folder and last extension: "parts/gear.v2.stl"
  // gives "gear.v2".
  const Handle entity = store.addEntity(model, std::filesystem::path(path).stem().wstring());
  // The mask drops the top byte: 0xFF102030 is stored as 0x00102030.
  store.entities.find(entity)->color = ColorValue{1, color & 0x00FFFFFF};
  // The check has to come before the move below, which gives the record away; functions that make
  // records leave checking to whoever stores them.
  if (!isGeometryConsistent(geometry))
    throw Failure(eHxSkInvalidInput, "the importer made inconsistent geometry");
  store.addGeometry(entity, std::move(geometry));
  return entity;
}

} // namespace lumiste
