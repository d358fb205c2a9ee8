#pragma once

#include "app/ThreadTask.h"

#include "lumiste/HxSkObjectIds.h"
#include "lumiste/params/HxSkPdfExportParams.h"

#include <QString>

// Exports a database's 3D views with a copy of the PDF parameters the export dialog filled,
// and keeps how long it took. A failed export raises the viewer's error with the reason.
class ExportPdfTaskImpl : public ThreadTask
{
public:
  ExportPdfTaskImpl(const HxSkDatabaseId& database, const HxSkPdfExportParams& params)
      : m_database(database), m_params(params)
  {}

  Kind kind() const override { return Kind::ExportPdf; }
  void run() override;

  const HxSkPdfExportParams& params() const { return m_params; }
  int milliseconds() const { return m_milliseconds; }
  // What a written file lacks (entities left out, by name); empty when it is whole.
  const QString& notes() const { return m_notes; }

private:
  HxSkDatabaseId m_database;
  HxSkPdfExportParams m_params;
  int m_milliseconds = 0;
  QString m_notes;
};
