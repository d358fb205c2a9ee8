#!/bin/sh
# Holds every public IFC sample against web-ifc with both modelers, through
# compare_with_webifc.js: WEBIFC_DIR=DIR check_samples.sh BUILD_DIR [SAMPLES_DIR]
# (PEER_DUMP=TOOL instead of WEBIFC_DIR holds them against that second peer).
# (BUILD_DIR holds bin/ifc-import-dump; SAMPLES_DIR defaults to the tests' public samples,
# tests/samples/public). Exit status 1 when any file differs or fails on either side.
set -u
build=${1:?usage: WEBIFC_DIR=DIR check_samples.sh BUILD_DIR [SAMPLES_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
samples=${2:-$here/../../tests/samples/public}
files=$(find "$samples/ifc" "$samples/ifc2x3" -name '*.ifc' | sort)
status=0
for modeler in 0 2; do
  echo "== modeler $modeler"
  # shellcheck disable=SC2086 # one argument per file
  MODELER=$modeler node "$here/compare_with_webifc.js" "$build/bin/ifc-import-dump" $files || status=1
done
exit $status
