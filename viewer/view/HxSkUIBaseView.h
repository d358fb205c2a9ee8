#pragma once

#include "lumiste/HxSkObjectIds.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGridOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"
#include "view/ViewGrid.h"

#include <QGLWidget>
#include <QString>
#include <vector>

// The view widget of one GS device of a file's database. On its first paint it sets up
// its device (a database without one gets a new device and view) and pushes the option
// sets to it; it clears to the background colour. Drawing the scene comes with the
// render module.
class HxSkUIBaseView : public QGLWidget
{
  Q_OBJECT

public:
  struct DeviceEntry
  {
    HxSkGsDeviceId device;
    QString name;
  };

  // One entry per GS device of the database; one entry with a null device when it has none.
  static std::vector<DeviceEntry> devicesOf(const HxSkDatabaseId& database);

  HxSkUIBaseView(const HxSkDatabaseId& database, const HxSkGsDeviceId& device,
                 QWidget* parent = nullptr);

  const HxSkDatabaseId& databaseId() const { return m_database; }
  const HxSkGsDeviceId& deviceId() const { return m_device; }
  bool isDeviceSetUp() const { return m_deviceSetUp; }
  // The device's active view, else its first; null without a device.
  HxSkGsViewId getActiveSkViewId() const;

  void setOptions(const HxSkUIGeneralOptions& general, const HxSkUIPerformanceOptions& performance,
                  const HxSkUIGridOptions& grid, const HxSkUIAppearanceOptions& appearance);
  void setGeneralOptions(const HxSkUIGeneralOptions& options);
  void setPerformanceOptions(const HxSkUIPerformanceOptions& options);
  void setGridOptions(const HxSkUIGridOptions& options);
  void setAppearanceOptions(const HxSkUIAppearanceOptions& options);
  const HxSkUIGeneralOptions& generalOptions() const { return m_general; }
  const HxSkUIPerformanceOptions& performanceOptions() const { return m_performance; }
  const HxSkUIGridOptions& gridOptions() const { return m_grid; }
  // The grid set; with the grid on and both axis points at the origin, its automatic axis
  // length is first taken from the grid built.
  const HxSkUIGridOptions& getGridOptions();
  // Builds, updates or removes the grid by the general set's grid switch.
  void updateGrid();

  // The device's highlight style; null without a device.
  HxSkHighlightStyleId getHighlightStyle() const;
  // Makes the style the device's; does nothing without a device or for a null id.
  void setHighlightStyle(const HxSkHighlightStyleId& style);
  const HxSkUIAppearanceOptions& appearanceOptions() const { return m_appearance; }

  // Sets up the device now (the first paint does it otherwise).
  void setupDevice();

protected:
  void initializeGL() override;
  void paintGL() override;

private:
  void pushOptions();
  HxSkSmartPtr<HxSkGsDevice> openDevice() const;

  HxSkDatabaseId m_database;
  HxSkGsDeviceId m_device;
  bool m_deviceSetUp = false;
  HxSkUIGeneralOptions m_general;
  HxSkUIPerformanceOptions m_performance;
  HxSkUIGridOptions m_grid;
  HxSkUIAppearanceOptions m_appearance;
  ViewGrid m_viewGrid;
};
