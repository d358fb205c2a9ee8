#include "IfcStepFields.h"

namespace HxIfcSchema
{
void readField(Filer& f, HxDAI::Enum& v, bool optional, bool comma)
{
  const HxAnsiString text = f.rdEnumerationToStr(optional, comma);
  if (text.isEmpty())
    v.nullify();
  else
    v.setTextValue(text);
}

void writeField(Filer& f, const HxDAI::Enum& v, bool optional, bool comma)
{
  f.wrEnumerationStr(v.getTextValue(), optional, comma);
}

void readField(Filer& f, HxIfcGUID& v, bool optional, bool comma)
{
  char text[HxIfcGUID::kLength + 1] = {};
  f.rdLimitedString(text, static_cast<int>(HxIfcGUID::kLength), optional, comma);
  v = text;
}

void writeField(Filer& f, const HxIfcGUID& v, bool optional, bool comma)
{
  // The unset GUID's text is the unset string, which is written as "$".
  f.wrHxAnsiString(HxAnsiString(v.c_str()), optional, comma);
}
}
