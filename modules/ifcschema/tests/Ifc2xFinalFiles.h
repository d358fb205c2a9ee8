#pragma once
// The IFC2X_FINAL files written by hand from the schema, beside the tests.
#include <string>
#include <vector>

const std::vector<std::string> kIfc2xFinalFiles = {"aggregates.ifc", "older_names.ifc"};

inline std::string ifc2xFinalPath(const std::string& name) { return std::string(HFN_IFC2X_FINAL_FILES) + "/" + name; }
