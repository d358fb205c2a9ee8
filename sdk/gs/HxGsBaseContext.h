#pragma once

class HxGiConveyorContext;
class HxGiConveyorGeometry;
class HxGsBaseModel;

// Where cached graphics are played: the conveyor geometry that takes them, the conveyor
// context their records read, and the model they were cached in.
class HxGsBaseContext
{
public:
  HxGsBaseContext(HxGsBaseModel* pModel, HxGiConveyorGeometry& destination, HxGiConveyorContext* pContext)
      : m_pModel(pModel), m_destination(destination), m_pContext(pContext)
  {}
  HxGsBaseModel* model() const { return m_pModel; }
  HxGiConveyorGeometry& destination() const { return m_destination; }
  HxGiConveyorContext* conveyorContext() const { return m_pContext; }

private:
  HxGsBaseModel* m_pModel;
  HxGiConveyorGeometry& m_destination;
  HxGiConveyorContext* m_pContext;
};
