#pragma once

#include "gs/HxGsEntityNode.h"

// The node of a drawable that places a block. Registered as a protocol extension of a
// drawable class, it marks that class's drawables as block references before any of them
// has a node.
class HxGsBlockReferenceNode : public HxGsEntityNode
{
  HX_DECLARE_MEMBERS(HxGsBlockReferenceNode);

public:
  NodeType nodeType() const override { return kBlockReferenceNode; }
  // Whether the drawable places its block as a reference (its entities take the reference's
  // layer); false for one that was cached as plain geometry of its own.
  bool isReference() const { return m_bReference; }
  void setReference(bool reference) { m_bReference = reference; }
  // The drawable's class carries this class as a protocol extension.
  static bool isExtensionOf(const HxGiDrawable* pDrawable);

private:
  bool m_bReference = true;
};

typedef HxSmartPtr<HxGsBlockReferenceNode> HxGsBlockReferenceNodePtr;
