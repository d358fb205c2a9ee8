#pragma once

#include <Message_ProgressRange.hxx>
#include <Quantity_Color.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>

#include <optional>
#include <set>
#include <string>
#include <vector>

class IGESControl_Reader;

namespace dtkimport {

// What Open CASCADE's transfer made of an IGES file, kept apart from the file's entities so
// that they can go before the document is filled: the root shapes in their order, and for
// each entity that made a shape, what it gives that shape.
struct IgesShapes
{
  struct Styled
  {
    TopoDS_Shape shape;
    std::optional<Quantity_Color> color;
    std::string name;                // the entity's own name, trimmed; empty for none
    std::vector<std::string> layers; // its level numbers
    std::string subfigureName;       // a subfigure definition's name; empty for other entities
    bool isSubfigure = false;
  };
  std::vector<TopoDS_Shape> roots;
  std::vector<Styled> entities;
  std::size_t healed = 0; // roots whose shapes Open CASCADE's transfer healed
};

// The reader's roots transferred into shapes, as its TransferRoots transfers them but without
// the record of each root's result that it keeps beside the shapes (a fifth of what a line of
// a wireframe costs there, which nothing here reads), with what each entity gives its shape.
// Open CASCADE heals each root's shape whole, so that every instance of a subfigure healed
// the definition's shape again (41 instances of 4 definitions took it three quarters of a
// second): an instance whose definition holds the shape an earlier instance's healing left is
// placed as Open CASCADE places it, without the healing. Roots among `leftOut` are not
// transferred.
IgesShapes transferIgesShapes(IGESControl_Reader& reader, const std::set<const Standard_Transient*>& leftOut,
                              const Message_ProgressRange& progress);

// Puts the shapes into the document with their colours, names and layers as Open CASCADE's
// IGESCAFControl_Reader::Transfer puts them: composite roots as assemblies, the rest as
// parts, an entity's colour and layers on the sub-shape it made where it made no part, its
// name only on its part. A root that is a single curve or point is given a label that holds
// only its shape: Open CASCADE's gives each also a map of its sub-shapes (1.6 KB, most of
// what a line of a wireframe costs), which only a shape that holds other entities' shapes
// needs. False when there are no shapes.
bool addIgesShapes(const IgesShapes& shapes, const Handle(TDocStd_Document) & document);

} // namespace dtkimport
