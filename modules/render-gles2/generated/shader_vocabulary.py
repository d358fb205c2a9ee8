"""The shader vocabulary: stages, options, values, attributes and uniforms, in index order,
and the usage that each stage's template must reach. The generator checks the templates
against these tables and fails the build when they differ."""

STAGES = ["vertex", "fragment", "geometry", "tesscontrol", "tesseval", "compute"]

OPTIONS = [
    "colors", "texture", "lighting", "opacityMap", "bumpMap", "tint", "fading", "stippling",
    "sectioning", "crease", "overhang", "multipass", "jitter", "sprites", "lineweight", "flatten",
    "depthOffset", "antiAlias", "fog", "colorMod", "backFacing", "discardTransparency", "oitEffect",
    "oitPostprocess", "oitMultipass", "textureTransform", "sphereMap", "ssaoEffect", "ssaoPostprocess",
    "ssaoBlur", "fxaaEffect", "depthMerge", "fragmentLighting", "twoSidedMtl", "attenuationLimits",
    "shadowMaps", "vsmShadows", "depthColor", "normalsColor", "secondaryNormal", "combinedLighting",
    "combinedFading", "texturePalette", "textureModulate", "textureBlur", "textureOverlay", "cubeMap",
    "goochLighting", "flattenAttribute", "vshadLineweight", "fragDepth", "softAlphaDiscard",
    "xformNormals", "sectionAccum", "sectionApply", "gsTrianglesInput", "gsAdjacencyInput",
    "gsPointsInput", "layeredRender", "geometryShader", "desktop",
]
DEFAULT_OPTIONS = ["fragmentLighting", "twoSidedMtl"]

# (name, type, default): type 0 integer, 1 float, 2 text
VALUES = [
    ("numLights", 0, 2), ("numPlanes", 0, 1), ("aaLevels", 0, 1), ("numLayers", 0, 6),
    ("depthColorTarget", 0, 0), ("normalsColorTarget", 0, 0), ("ssaoKernelSize", 0, 32),
    ("fxaaPreset", 0, 2), ("fxaaDebugPreset", 0, 0), ("blurRadius", 0, 2), ("blurMinVal", 1, 0.1),
    ("blurPower", 1, 1.0), ("selectionLevel", 0, 0),
]

ATTRIBS = [
    "a_VertPosition", "a_VertColor", "a_TexCoord", "a_OpacityTexCoord", "a_BumpTexCoord",
    "a_BumpTNormal", "a_BumpBNormal", "a_StippleCoord", "a_SpriteCoord", "a_FlattenDepth", "a_Normal",
    "a_Normal2", "a_Selection",
]

UNIFORMS = [
    "u_XformMatrix", "u_TextureXformMatrix", "u_DepthTextureUnit", "u_ShadowMapTransforms", "u_Lighting",
    "u_AmbientLight", "u_Material", "u_Lights", "u_ShadowMapUnits", "u_VsmShadowsAmount",
    "u_ExtendedLights", "u_ExtendedMaterial", "u_DepthSourcePosition", "u_OverhangLength",
    "u_CurrentPass", "u_JitterUnit", "u_JitterLength", "u_SpriteSize", "u_AntiAliasLevel",
    "u_FlattenRange", "u_FlattenDepth", "u_ViewPosition", "u_ModelMatrix", "u_ViewportDims",
    "u_NormalMatrix", "u_LayerTransforms", "u_LinestripPointsCount", "u_LineJoinAndEndStyle",
    "u_ColorVec", "u_TextureUnit", "u_TextureLut", "u_TexturePaletteUnit", "u_NormalsColorMatrix",
    "u_FogEffect", "u_SectionPlanes", "u_SectionApplyRange", "u_SectionAccumUnit", "u_BackFaceColor",
    "u_OpacityTextureUnit", "u_BumpMapTextureUnit", "u_Fading", "u_FadingColor", "u_StippleUnit",
    "u_StippleColor", "u_StippleSize", "u_ColorModState", "u_ColorModValue", "u_CreaseFilter",
    "u_TransparencyDiscardFunc", "u_WindowDims", "u_TextureBlurDirection", "u_SSAOProjection",
    "u_OverlayTextureUnit", "u_SphereMapUnits", "u_SSAOTextureUnits", "u_OITPass", "u_OITAccumUnits",
]

EXPECTED_COUNTS = {"stages": 6, "options": 61, "values": 13, "attribs": 13, "uniforms": 57}

# What each stage's stream must be able to reach (options, values, attributes, uniforms).
EXPECTED_USAGES = {
    "vertex": dict(
        options=["colors", "texture", "lighting", "opacityMap", "bumpMap", "stippling", "sectioning", "crease",
                 "overhang", "multipass", "jitter", "sprites", "lineweight", "flatten", "depthOffset",
                 "antiAlias", "fog", "textureTransform", "depthMerge", "fragmentLighting", "twoSidedMtl",
                 "attenuationLimits", "shadowMaps", "vsmShadows", "depthColor", "secondaryNormal",
                 "combinedLighting", "goochLighting", "flattenAttribute", "vshadLineweight", "fragDepth",
                 "xformNormals", "sectionAccum", "gsTrianglesInput", "gsAdjacencyInput", "gsPointsInput",
                 "geometryShader", "desktop"],
        values=["numLights", "selectionLevel"],
        attribs=ATTRIBS,
        uniforms=UNIFORMS[0:25]),
    "fragment": dict(
        options=["colors", "texture", "lighting", "opacityMap", "bumpMap", "tint", "fading", "stippling",
                 "sectioning", "crease", "sprites", "lineweight", "flatten", "depthOffset", "antiAlias", "fog",
                 "colorMod", "backFacing", "discardTransparency", "oitEffect", "oitPostprocess",
                 "oitMultipass", "sphereMap", "ssaoEffect", "ssaoPostprocess", "ssaoBlur", "fxaaEffect",
                 "fragmentLighting", "twoSidedMtl", "attenuationLimits", "shadowMaps", "vsmShadows",
                 "depthColor", "normalsColor", "combinedLighting", "combinedFading", "texturePalette",
                 "textureModulate", "textureBlur", "textureOverlay", "cubeMap", "goochLighting", "fragDepth",
                 "softAlphaDiscard", "sectionAccum", "sectionApply", "geometryShader", "desktop"],
        values=[v[0] for v in VALUES if v[0] != "numLayers"],
        attribs=[],
        uniforms=[UNIFORMS[2]] + UNIFORMS[4:13] + ["u_SpriteSize", "u_AntiAliasLevel", "u_ViewportDims"]
                 + UNIFORMS[28:57]),
    "geometry": dict(
        options=["colors", "texture", "lighting", "opacityMap", "bumpMap", "stippling", "sectioning", "crease",
                 "overhang", "sprites", "lineweight", "flatten", "depthOffset", "antiAlias", "fog",
                 "fragmentLighting", "shadowMaps", "depthColor", "fragDepth", "sectionAccum",
                 "gsTrianglesInput", "gsAdjacencyInput", "gsPointsInput", "layeredRender", "geometryShader",
                 "desktop"],
        values=["numLights", "numLayers", "selectionLevel"],
        attribs=[],
        uniforms=["u_OverhangLength", "u_SpriteSize", "u_AntiAliasLevel", "u_ViewportDims", "u_LayerTransforms",
                  "u_LinestripPointsCount", "u_LineJoinAndEndStyle"]),
}
EXPECTED_OPTION_COUNTS = {"vertex": 38, "fragment": 48, "geometry": 26}

# The messages that op streams hand to the error handler, each at its own row of the fragment
# table.
MESSAGES = {
    "Lineweights generation geometry shader can't process point primitive input.": 137,
    "Pass-through geometry shader can't process adjacency primitive input.": 140,
    "[:texture] option must be enabled for SSAO postprocessing too.": 401,
}

# The fragment table: each text once, in the order the stages first use them (the vertex stage,
# then the geometry stage, then the fragment stage), and a null row after the last.
FRAGMENT_ROWS = 406
TABLE_ORDER = ["vertex", "geometry", "fragment", "tesscontrol", "tesseval", "compute"]
STAGE_ROWS = {"vertex": (0, 130), "geometry": (131, 202), "fragment": (203, 405)}
# Rows that more stages than the one that brings them use: the version lines, the precision
# block, array and statement ends and the opening and closing of main serve all three; the
# vertex stage shares declarations and the light loop with the fragment stage and three
# uniform declarations with the geometry stage.
SHARED_ROWS = {
    ("vertex", "geometry", "fragment"): [0, 1, 2, 11, 13, 51, 130],
    ("vertex", "fragment"): [8, 9, 12, *range(14, 23), 24, 28, 34, 35, 36, 41, 42, *range(82, 101), 102],
    ("vertex", "geometry"): [29, 37, 45],
}
# Rows that reach a source only through a text register (the high-precision qualifier).
REGISTER_ROWS = [207]

# The op count of each stage's stream, its end op counted.
OP_COUNTS = {"vertex": 417, "fragment": 945, "geometry": 244, "tesscontrol": 1, "tesseval": 1, "compute": 1}
