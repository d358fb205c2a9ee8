#pragma once
// The shared IFC2X3 sample files, the reader's edge files among them, under
// the samples' ifc2x3 folder.
#include <string>
#include <vector>

const std::vector<std::string> kIfc2x3Samples = {
    "ios_297_door.ifc",
    "ios_510_curtainWall.ifc",
    "ios_IfcIShapeProfileDef.ifc",
    "webifc_Sample_entities.ifc",
    "xbim_4walls1floorSite.ifc",
    "xbim_Roof-01_BCAD.ifc",
    "edge/xbim_DoubleBackSlashName.ifc",
    "edge/xbim_EmptyMultibyteString.ifc",
    "edge/xbim_InvalidMultiByte.ifc",
    "edge/xbim_Large_entity_label.ifc",
    "edge/xbim_NewlinesInStrings.ifc",
    "edge/xbim_RealWithExponent.ifc",
    "edge/xbim_SpecicalSolidusEscape.ifc",
    "edge/xbim_ifc2x3_final_wall.ifc",
};
