/*
 * Builds the tree of an imported drawing in memory and hands it to the database at the end. The
 * constructor makes the root, addLayout hangs a layout node with its entity nodes beneath it, and
 * store wraps that root in a model tree filed under the caption. Layouts are therefore added first
 * and store is called last.
 */
#include "scene/SourceTree.h"

#include "scene/DrawingText.h"

#include "pxm/HxRxModelTreeBaseNode.h"

namespace dxfimport {
namespace {

PropertyInfo property(const wchar_t* name, HxRxPropertyVariant value, float weight)
{
  PropertyInfo p;
  p.name = name;
  p.localizedName = name;
  p.sectionName = L"General";
  p.weight = weight;
  p.value = std::move(value);
  return p;
}

// The colour as the file gives it: by layer, by block, or its index.
std::wstring colorText(const DxfRecord& r)
{
  // A true colour in 420 wins over the index in 62. It packs red, green and blue into one number,
  // so 16744448 (0xFF8000) reads as "RGB 255,128,0".
  if (r.has(420))
    return L"RGB " + std::to_wstring(r.integer(420) >> 16 & 0xFF) + L"," + std::to_wstring(r.integer(420) >> 8 & 0xFF) +
           L"," + std::to_wstring(r.integer(420) & 0xFF);
  // A record without 62 counts as 256 and so reads "ByLayer".
  const long long index = r.integer(62, 256);
  return index == 0 ? L"ByBlock" : index >= 256 ? L"ByLayer" : std::to_wstring(index);
}

} // namespace

SourceTree::SourceTree(const std::wstring& caption, bool collectProperties)
    : m_root(HxSkPXMTreeNode::create(caption, HxRxModelTreeBaseNode::kDatabase)),
      m_caption(caption),
      m_collect(collectProperties)
{}

void SourceTree::addLayout(const std::wstring& name, const HxSkModelId& model, const HxSkGsViewId& view,
                           const std::vector<EntityWriter::Written>& entities, bool utf8)
{
  const HxSkPXMTreeNodePtr layout = HxSkPXMTreeNode::create(name, HxRxModelTreeBaseNode::kModel);
  layout->setLinkedModel(model);
  layout->setLinkedView(view);
  m_root->addChild(layout);
  for (const EntityWriter::Written& w : entities) {
    // The record pointer is followed unchecked, so it must not be null.
    const DxfRecord& r = *w.record;
    const bool insert = r.type == "INSERT";
    // Types and handles are decoded with false, names with the caller's utf8. An INSERT of block
    // Tag with handle 7A gets the caption "INSERT Tag [7A]".
    std::wstring caption = decodeText(r.type, false);
    if (insert)
      caption += L" " + decodeText(r.text(2), utf8);
    if (r.has(5))
      caption += L" [" + decodeText(r.text(5), false) + L"]";
    const HxSkPXMTreeNodePtr node = HxSkPXMTreeNode::create(caption, insert ? HxRxModelTreeBaseNode::kBlockReference
                                                                            : HxRxModelTreeBaseNode::kEntity);
    node->linkEntity(w.entity);
    node->setLinkedModel(model);
    if (m_collect) {
      node->addProperty(property(L"Type", HxRxPropertyVariant(HxString(decodeText(r.type, false))), 0.0f));
      node->addProperty(property(L"Handle", HxRxPropertyVariant(HxString(decodeText(r.text(5), false))), 1.0f));
      node->addProperty(property(L"Layer", HxRxPropertyVariant(HxString(decodeText(r.text(8, "0"), utf8))), 2.0f));
      node->addProperty(property(L"Color", HxRxPropertyVariant(HxString(colorText(r))), 3.0f));
      node->addProperty(
          property(L"Linetype", HxRxPropertyVariant(HxString(decodeText(r.text(6, "ByLayer"), utf8))), 4.0f));
      if (insert)
        node->addProperty(property(L"Block", HxRxPropertyVariant(HxString(decodeText(r.text(2), utf8))), 5.0f));
    }
    layout->addChild(node);
  }
}

void SourceTree::store(HxSkDatabase& database) const
{
  database.addPXMTreeStorage(m_caption, HxRxModelTree::create(m_root));
}

} // namespace dxfimport
