#pragma once

#include "io/IfcRecordTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace ifcimport {

bool isDifference(const IfcRecord& item);
bool isUnion(const IfcRecord& item);
bool isHalfSpace(const IfcRecord& item);
// A boolean or clipping result, whatever its operator.
bool isBoolean(const IfcRecord& item);

// An operand a boolean lacks: unset, or naming a record the file does not hold (one it lacks,
// or one it could not read).
struct MissingOperand
{
  const IfcRecord* link = nullptr; // the boolean
  std::uint64_t named = 0;         // the record it names, 0 where it names none
  bool first = false;              // its first operand
  bool body = false;               // the solid the others cut: without it nothing is made
};

// Unions and differences written out flat, as the union of their pieces each less the
// cutters that follow it on the way out: ((A ∪ B) − C) ∪ D is (A − C) ∪ (B − C) ∪ D. Exporters
// join a member's parts and take away its cuts one boolean at a time, a link for each however
// many, in chains of differences, of unions, or of both by turns.
struct FlatBoolean
{
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  // A cut, and the next one out that applies wherever it does.
  struct Cut
  {
    const IfcRecord* cutter = nullptr;
    std::size_t outer = kNone;
    std::size_t alike = 0; // the innermost cut whose cutter is written alike, itself where none is
  };
  struct Piece
  {
    const IfcRecord* solid = nullptr;
    std::size_t innermostCut = kNone; // the first of the cuts that follow it
    bool body = false;                // reached through first operands of differences alone
  };

  std::vector<Piece> pieces;           // in the file's order, first operands first, each once
  std::vector<Cut> cuts;               // the outermost first
  std::vector<const IfcRecord*> links; // the unions and differences, the outermost first
  std::vector<MissingOperand> missing;

  // The cuts that follow the piece, innermost first, each written alike once (by the
  // innermost of those written alike).
  std::vector<std::size_t> cutsOf(const Piece& piece) const;
  // Every cutter, innermost first, each written alike once.
  std::vector<const IfcRecord*> cutters() const;
  // Whether every piece is followed by every cut: the union of the pieces less the cutters.
  bool allCutsFollowAllPieces() const;
};

// Whether the kernel has made the record for the product already, or failed to: the walks
// take it as it is, and go no further down it.
using MadeAlready = std::function<bool(const IfcRecord& item)>;

// The booleans that meet in an item, and the order they are made in, innermost first, each
// once: however deep the file nests them, none waits on another down the stack, and a link
// that many share (a tree of shared links is exponential in its depth) is made once. Each
// boolean made on its own is a group: the item, the booleans its groups cut with, the links
// several booleans share, and the intersections and CSG solids among the pieces. A group of
// unions and differences is made flat.
class BooleanTree
{
public:
  BooleanTree(const IfcRecordTable& table, const IfcRecord& item, MadeAlready made);

  // The groups below the item, innermost first, and the item last. NestingTooDeep where the
  // booleans go round in a circle.
  std::vector<const IfcRecord*> innermostFirst() const;
  // A group of unions and differences written out flat, to the groups within it. NestingTooDeep
  // where its links come back to one of their own.
  FlatBoolean flat(const IfcRecord& group) const;

private:
  // Whether the record is a piece of the group's flat form: no union or difference, or one made
  // on its own (made already, or shared).
  bool isPiece(const IfcRecord& record, const IfcRecord& group) const;
  // The groups a group takes as operands, pieces or cutters.
  std::vector<const IfcRecord*> operandGroups(const IfcRecord& group) const;

  const IfcRecordTable& m_table;
  const IfcRecord& m_item;
  MadeAlready m_made;
  // How many booleans below the item name each boolean not made yet.
  std::unordered_map<std::uint64_t, unsigned> m_named;
};

} // namespace ifcimport
