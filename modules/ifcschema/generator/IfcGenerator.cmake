# Build-time runs of the IFC schema generator. Included by the IFC core (code
# tables) and by the schema modules (their generated sources).

set(IFCGEN_DIR ${CMAKE_CURRENT_LIST_DIR})
set(IFCGEN_SCRIPT ${IFCGEN_DIR}/ifcgen.py)
file(GLOB_RECURSE IFCGEN_INPUTS CONFIGURE_DEPENDS
  ${IFCGEN_DIR}/*.py ${IFCGEN_DIR}/templates/* ${IFCGEN_DIR}/codes/*.txt)

set(IFCGEN_CODE_SCHEMAS
  ${HFN_SCHEMA_DIR}/IFC4x1.exp ${HFN_SCHEMA_DIR}/IFC2X3_TC1.exp ${HFN_SCHEMA_DIR}/IFC2X_FINAL.exp)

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

# ifcgen_schema_module(<config> <out dir> <var>): generates a schema module's
# sources from its module file (JSON beside the schema text); sets <var> to
# the generated files. The list of outputs is fixed by the module's units.
function(ifcgen_schema_module config out_dir var)
  file(READ ${config} json)
  string(JSON prefix GET ${json} prefix)
  string(JSON schema_file GET ${json} schema_file)
  string(JSON units LENGTH ${json} expect units)
  get_filename_component(config_dir ${config} DIRECTORY)
  set(outputs)
  foreach(suffix Entities.h Registration.h Registration.cpp Enum.h Enum.cpp SelectTypes.h
                 SelectTypes.cpp InstanceFactory.h InstanceFactory.cpp SchemaBinding.h
                 SchemaBinding.cpp SchemaText.cpp Module.h Module.cpp)
    list(APPEND outputs ${out_dir}/${prefix}${suffix})
  endforeach()
  foreach(index RANGE 1 ${units})
    list(APPEND outputs ${out_dir}/${prefix}RxInit${index}.cpp)
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND Python3::Interpreter ${IFCGEN_SCRIPT} module --out ${out_dir} ${config}
    DEPENDS ${IFCGEN_INPUTS} ${config} ${config_dir}/${schema_file}
    COMMENT "Generating the ${prefix} schema module sources"
    VERBATIM)
  set(${var} ${outputs} PARENT_SCOPE)
endfunction()
