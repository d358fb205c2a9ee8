/*
 * Stores an instance's number and GlobalId as bytes in an entity's user data and reads them back.
 * recordInstanceLink writes through encode, and instanceLinkOf returns what decode makes of the
 * same bytes. The two share one byte layout, so a change to either must be matched in the other.
 */
#include "document/InstanceLinks.h"

#include "io/TextConversion.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"

#include <cstring>

namespace ifcimport {

const wchar_t* const kInstanceLinkApp = L"IfcInstance";

namespace {

// Eight bytes of instance number (little end first), then the GlobalId text.
HxSkByteUserData encode(const InstanceLink& link)
{
  std::vector<std::uint8_t> bytes(8);
  // Shifting fixes the byte order whatever the machine's own: label 300 gives the bytes 44, 1 and
  // then six zeros.
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<std::uint8_t>(link.label >> (8 * i));
  bytes.insert(bytes.end(), link.globalId.begin(), link.globalId.end());
  return HxSkByteUserData(std::move(bytes));
}

std::optional<InstanceLink> decode(const HxSkByteUserData& data)
{
  const std::vector<std::uint8_t>& bytes = data.getBytes();
  // Fewer than eight bytes hold no whole number; exactly eight are a link with an empty GlobalId.
  if (bytes.size() < 8)
    return std::nullopt;
  InstanceLink link;
  for (int i = 0; i < 8; ++i)
    link.label |= std::uint64_t(bytes[i]) << (8 * i);
  link.globalId.assign(bytes.begin() + 8, bytes.end());
  return link;
}

} // namespace

void recordInstanceLink(HxSkEntity& entity, HxSkRegAppId app, const IfcRecord& product)
{
  entity.setUserData(app, encode({product.label, textOf(product.arg(0))}));
}

std::optional<InstanceLink> instanceLinkOf(const HxSkEntityId& entity)
{
  HxSkSmartPtr<HxSkEntity> opened = entity.openObject(HxSk::kForRead);
  if (!opened)
    return std::nullopt;
  const HxSkRegAppId app = opened->getDatabase().openObject(HxSk::kForRead)->findRegisteredApp(kInstanceLinkApp);
  HxSkByteUserData data;
  if (app == 0 || !opened->getUserData(app, data))
    return std::nullopt;
  return decode(data);
}

} // namespace ifcimport
