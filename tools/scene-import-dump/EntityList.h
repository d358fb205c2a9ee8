#pragma once

#include "lumiste/HxSkDatabase.h"

#include <functional>
#include <string>
#include <vector>

// One entity a layout draws, as scene-import-dump --entities lists it: the source object it
// was made of, where it is drawn and the box it takes there; for texts, what they show.
struct ListedEntity
{
  std::string handle; // as the source file writes it; empty when the entity keeps none
  std::string layout;
  std::string kind; // the source object's type, else the scene's class of the entity
  std::string layer;
  // STEP and IGES parts: the name the file gives, and the colour shown ("#RRGGBB", resolved
  // through its layer and the references placing it; empty for none).
  std::string name;
  std::string color;
  bool hasBox = false;
  double box[6] = {}; // min x y z, max x y z in drawing units; zeros when empty
  // Texts, and the value texts of dimensions: their lines joined by line feeds, and the first
  // line's height, obliquing angle and rotation (degrees).
  bool isText = false;
  std::string text;
  double height = 0.0, oblique = 0.0, rotation = 0.0;
};

// The source object's type of the entity; empty when the source gives none.
using SourceKind = std::function<std::string(const HxSkEntityId&)>;

// The types the importer module of the file's format gives with an entity's native properties
// (a drawing's "Dwg2Lumiste"); none for other formats.
SourceKind importerKinds(const std::string& path);

// How block references (kind "INSERT", and a STEP or IGES assembly's placements) are listed:
// as themselves, or exploded into what they place, as other readers count a drawing's
// entities: each reference's attributes and then its block's entities, nested references
// exploded in turn, each where the references place it. Dimensions stay entities of their own
// showing their value, or are exploded too into what their blocks draw (tables stay).
enum class BlockReferences
{
  kListed,
  kExploded,
  kExplodedWithDimensions
};

// Every layout's entities, and each attribute text an insert draws (kind "ATTRIB"), with the
// handles the DXF import keeps for them.
std::vector<ListedEntity> listEntities(const HxSkDatabase& database, const SourceKind& kindOf,
                                       BlockReferences references = BlockReferences::kListed);

std::string entityListJson(const std::vector<ListedEntity>& entities);
