#pragma once

#include "gi/HxGiConveyorNode.h"

// A conveyor node that is its own input geometry: a source linked to its input sends its
// primitives to the node, which hands what it makes of them to its output's destination.
class HxGiConveyorStage : public HxGiConveyorNode, public HxGiConveyorGeometry
{
public:
  HxGiConveyorInput& input() override { return m_input; }
  HxGiConveyorOutput& output() override { return m_output; }

protected:
  HxGiConveyorGeometry& destination() const { return m_output.destGeometry(); }

private:
  class Input : public HxGiConveyorInput
  {
  public:
    explicit Input(HxGiConveyorStage& owner) : m_owner(owner) {}
    void addSourceNode(HxGiConveyorOutput& source) override { source.setDestGeometry(m_owner); }
    // Only a source that feeds this node is unlinked.
    void removeSourceNode(HxGiConveyorOutput& source) override
    {
      if (&source.destGeometry() == &m_owner)
        source.setDestGeometry(HxGiEmptyGeometry::kVoid);
    }

  private:
    HxGiConveyorStage& m_owner;
  };
  class Output : public HxGiConveyorOutput
  {
  public:
    void setDestGeometry(HxGiConveyorGeometry& destination) override { m_pDestination = &destination; }
    HxGiConveyorGeometry& destGeometry() const override { return *m_pDestination; }

  private:
    HxGiConveyorGeometry* m_pDestination = &HxGiEmptyGeometry::kVoid;
  };

  Input m_input{*this};
  Output m_output;
};
