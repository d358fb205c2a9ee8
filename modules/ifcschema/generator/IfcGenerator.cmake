# Build-time runs of the IFC schema generator. Included by the IFC core (code
# tables) and by the schema modules (their generated sources).

set(IFCGEN_DIR ${CMAKE_CURRENT_LIST_DIR})
set(IFCGEN_SCRIPT ${IFCGEN_DIR}/ifcgen.py)
file(GLOB_RECURSE IFCGEN_INPUTS CONFIGURE_DEPENDS
  ${IFCGEN_DIR}/*.py ${IFCGEN_DIR}/templates/* ${IFCGEN_DIR}/codes/*.txt)

set(IFCGEN_CODE_SCHEMAS
  ${HFN_SCHEMA_DIR}/ifc4x1/IFC4x1.exp ${HFN_SCHEMA_DIR}/ifc2x3/IFC2X3_TC1.exp
  ${HFN_SCHEMA_DIR}/ifc2x_final/IFC2X_FINAL.exp)

# ifcgen_code_tables(<out dir> <var>): generates ifchub/HxIfcEntityType.h and
# ifchub/HxIfcAttribute.h under <out dir>; sets <var> to the two headers.
function(ifcgen_code_tables out_dir var)
  set(headers ${out_dir}/ifchub/HxIfcEntityType.h ${out_dir}/ifchub/HxIfcAttribute.h)
  add_custom_command(OUTPUT ${headers}
    COMMAND Python3::Interpreter ${IFCGEN_SCRIPT} codes --out ${out_dir} ${IFCGEN_CODE_SCHEMAS}
    DEPENDS ${IFCGEN_INPUTS} ${IFCGEN_CODE_SCHEMAS}
    COMMENT "Generating the IFC entity-type and attribute codes"
    VERBATIM)
  set(${var} ${headers} PARENT_SCOPE)
endfunction()

# ifcgen_schema_module(<config> <out dir> <var> [TEST_TABLE]): generates a
# schema module's sources from its module file (JSON beside the schema text),
# or with TEST_TABLE the tests' class table; sets <var> to the generated
# files, which the generator itself names when the build is configured.
function(ifcgen_schema_module config out_dir var)
  cmake_parse_arguments(A "TEST_TABLE" "" "" ${ARGN})
  get_filename_component(config ${config} ABSOLUTE)
  set(mode)
  if(A_TEST_TABLE)
    set(mode --test-table)
  endif()
  file(READ ${config} json)
  string(JSON schema_file GET ${json} schema_file)
  get_filename_component(config_dir ${config} DIRECTORY)
  # The generator names its files from its own code too: a change to it
  # configures again, so the build compiles what it now writes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${config} ${config_dir}/${schema_file} ${IFCGEN_INPUTS})
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${IFCGEN_SCRIPT} module ${mode} --print-outputs --out ${out_dir} ${config}
    OUTPUT_VARIABLE outputs ERROR_VARIABLE errors RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "The IFC schema generator refused ${config}:\n${errors}")
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND Python3::Interpreter ${IFCGEN_SCRIPT} module ${mode} --out ${out_dir} ${config}
    DEPENDS ${IFCGEN_INPUTS} ${config} ${config_dir}/${schema_file}
    COMMENT "Generating from ${config}"
    VERBATIM)
  set(${var} ${outputs} PARENT_SCOPE)
endfunction()
