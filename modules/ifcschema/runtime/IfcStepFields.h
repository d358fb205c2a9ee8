#pragma once
#include "IfcAggregateFields.h"
#include "aggregates/HxDAIAggregates.h"
#include "ifchub/HxIfcGUID.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxSpfFilerBase.h"

// Reading and writing one attribute of an entity's STEP record, by the kind
// of member that holds it. The generated inFields and outFields call these in
// the order of the record's parameters.
namespace HxIfcSchema
{
using Filer = HxDAI::HxSpfFilerBase;

inline void readField(Filer& f, HxAnsiString& v, bool optional, bool comma) { f.rdHxAnsiString(v, optional, comma); }
inline void readField(Filer& f, double& v, bool optional, bool comma) { f.rdDouble(v, optional, comma); }
inline void readField(Filer& f, int& v, bool optional, bool comma) { f.rdInt(v, optional, comma); }
inline void readField(Filer& f, HxDAI::Boolean& v, bool optional, bool comma) { f.rdBoolean(v, optional, comma); }
inline void readField(Filer& f, HxDAI::Logical& v, bool optional, bool comma) { f.rdLogical(v, optional, comma); }
inline void readField(Filer& f, HxDAI::Select& v, bool optional, bool comma) { f.rdSelect(v, optional, comma); }
inline void readField(Filer& f, HxDAIObjectId& v, bool, bool comma) { f.rdReference(v, comma); }
void readField(Filer& f, HxDAI::Enum& v, bool optional, bool comma);
void readField(Filer& f, HxIfcGUID& v, bool optional, bool comma);

inline void writeField(Filer& f, const HxAnsiString& v, bool optional, bool comma) { f.wrHxAnsiString(v, optional, comma); }
inline void writeField(Filer& f, const double& v, bool optional, bool comma) { f.wrDouble(v, optional, comma); }
inline void writeField(Filer& f, const int& v, bool optional, bool comma) { f.wrInt(v, optional, comma); }
inline void writeField(Filer& f, const HxDAI::Boolean& v, bool optional, bool comma) { f.wrBoolean(v, optional, comma); }
inline void writeField(Filer& f, const HxDAI::Logical& v, bool optional, bool comma) { f.wrLogical(v, optional, comma); }
inline void writeField(Filer& f, const HxDAI::Select& v, bool optional, bool comma) { f.wrSelect(v, optional, comma); }
inline void writeField(Filer& f, const HxDAIObjectId& v, bool, bool comma) { f.wrReference(v, comma); }
void writeField(Filer& f, const HxDAI::Enum& v, bool optional, bool comma);
void writeField(Filer& f, const HxIfcGUID& v, bool optional, bool comma);

// Reads a field, or leaves an OPTIONAL member unset when the record ends
// before it: files of an earlier schema version omit the trailing optional
// attributes that a later version added.
template <class M>
void readOptionalTail(Filer& f, M& member, bool optional, bool comma)
{
  if (optional && comma && f.readHelper()->atEnd())
    return;
  readField(f, member, optional, comma);
}

// BINARY values keep their literal (the hex digits in double quotes) as
// read; they are written back as that literal, never as a string.
void writeBinaryField(Filer& f, const HxAnsiString& v, bool optional, bool comma);
void writeBinaryListField(Filer& f, const HxDAI::List<HxAnsiString>& v, bool optional, bool comma);
// The "*" of an inherited attribute that the entity redeclares as derived.
inline void readDerived(Filer& f, bool comma) { f.rdDerive(comma); }
inline void writeDerived(Filer& f, bool comma) { f.wrDerive(comma); }
}

