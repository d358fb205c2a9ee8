/*
 * Keeps one list of sample file names, without their folder, for tests to expand into one test per
 * file; being a namespace-scope constant, it exists separately in each translation unit that
 * includes it.
 */
#pragma once
// The shared sample files that the IfcSchema4x1 module reads.
#include <string>
#include <vector>

// Test names are made from these entries, so they must stay distinct: a repeated one would
// register two tests under the same name.
const std::vector<std::string> kIfc4x1Samples = {
    "IFC4--Advanced_geometric_shape--Basin_tessellation.ifc",
    "IFC4--Basic_geometric_shape--Brep_model.ifc",
    "IFC4--Basic_geometric_shape--Extruded_solid.ifc",
    "IFC4--Basic_geometric_shape--Tessellated_item.ifc",
    "IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc",
    "IFC4--Building_element_standard_case--Column_extruded_solid.ifc",
    "IFC4--Building_element_standard_case--Slab_standard_case.ifc",
    "IFC4--Mapped_geometric_shape--Mapped_shape_with_transformation.ifc",
    "IFC4--Placements_and_GIS_referencing--Grid_placement.ifc",
    "IFC4X1--Alignment--Horizontal_Alignment.ifc",
    "IFC4X1--Alignment--Sectioned_Solid.ifc",
    "IFC4X1--Alignment--Vertical_Alignment.ifc",
};
