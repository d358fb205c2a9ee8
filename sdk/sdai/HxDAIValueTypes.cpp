/*
 * Defines the descriptors by which an HxRxValue tells which SDAI value, array or aggregate pointer
 * it holds. The macro lines each pair a name with a C++ type. Select has a descriptor class of its
 * own, because it must also make default values and convert a held select into a pointer to
 * itself. Descriptors are told apart by address, so there has to be one object for each type.
 */
#include "sdai/HxDAIValueTypes.h"

namespace {

// A select type makes default selects, and a select value hands out a
// pointer to itself, so the typed select aggregates can fill it in place.
class SelectValueType : public HxRxTypedValueType<HxDAI::Select> {
public:
  SelectValueType() : HxRxTypedValueType<HxDAI::Select>(L"HxDAI::Select") {}

  bool canMakeValue() const override { return true; }
  HxRxValue makeValue() const override { return HxRxValue(HxDAI::Select()); }

  bool convertTo(const HxRxValueType& targetType, const HxRxValue& source,
                 HxRxValue& destination) const override {
    // Comparing addresses is enough, as Desc::value() stands for one descriptor object per type.
    if (&targetType != &HxRxValueType::Desc<HxDAI::Select*>::value())
      return false;
    // The pointer leads into the storage of the source value: it holds only while the source lives
    // and keeps its select, and writing through it changes the source although that is passed as
    // const.
    destination = HxRxValue(const_cast<HxDAI::Select*>(static_cast<const HxDAI::Select*>(source.valuePtr())));
    return true;
  }
};

}  // namespace

const HxRxValueType& HxRxValueType::Desc<HxDAI::Select>::value() {
  // Built on the first call, so it is ready even when another file's static initialisation asks
  // for it.
  static const SelectValueType s_type;
  return s_type;
}

// The type is a macro argument: one with a comma outside parentheses would reach the macro as two
// arguments and needs an alias first.
HX_DEFINE_VALUE_TYPE(L"HxDAIObjectId", HxDAIObjectId)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Boolean", HxDAI::Boolean)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Logical", HxDAI::Logical)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Enum", HxDAI::Enum)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Enum*", HxDAI::Enum*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Select*", HxDAI::Select*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Aggr*", HxDAI::Aggr*)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxDAIObjectId>", HxArray<HxDAIObjectId>)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxDAI::Select>", HxArray<HxDAI::Select>)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxDAI::Enum>", HxArray<HxDAI::Enum>)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxArray<HxDAIObjectId>>", HxArray<HxArray<HxDAIObjectId> >)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Set<HxDAIObjectId>*", HxDAI::Set<HxDAIObjectId>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Set<HxDAI::Select>*", HxDAI::Set<HxDAI::Select>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Set<int>*", HxDAI::Set<int>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Set<HxDAI::Enum>*", HxDAI::Set<HxDAI::Enum>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Set<HxAnsiString>*", HxDAI::Set<HxAnsiString>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Bag<HxAnsiString>*", HxDAI::Bag<HxAnsiString>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::List<HxDAIObjectId>*", HxDAI::List<HxDAIObjectId>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::List<HxDAI::Select>*", HxDAI::List<HxDAI::Select>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::List<HxAnsiString>*", HxDAI::List<HxAnsiString>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::List<int>*", HxDAI::List<int>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::List<double>*", HxDAI::List<double>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::Array<double>*", HxDAI::Array<double>*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::List2d<HxDAI::List<double>>*", HxDAI::List2d<HxDAI::List<double> >*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::List2d<HxDAI::List<int>>*", HxDAI::List2d<HxDAI::List<int> >*)
HX_DEFINE_VALUE_TYPE(L"HxDAI::List2d<HxDAI::List<HxDAIObjectId>>*", HxDAI::List2d<HxDAI::List<HxDAIObjectId> >*)
