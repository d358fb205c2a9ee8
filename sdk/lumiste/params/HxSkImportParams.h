#pragma once

// Every format's import parameters.
#include "lumiste/params/HxSkBaseAppendParams.h"
#include "lumiste/params/HxSkBaseImportParams.h"
#include "lumiste/params/HxSkBimImportParams.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"
#include "lumiste/params/HxSkDgnImportParams.h"
#include "lumiste/params/HxSkDwfImportParams.h"
#include "lumiste/params/HxSkDwgImportParams.h"
#include "lumiste/params/HxSkIfcImportParams.h"
#include "lumiste/params/HxSkMCADImportParams.h"
#include "lumiste/params/HxSkNwImportParams.h"
#include "lumiste/params/HxSkObjImportParams.h"
#include "lumiste/params/HxSkPointCloudImportParams.h"
#include "lumiste/params/HxSkPrcImportParams.h"
#include "lumiste/params/HxSkRcsImportParams.h"
#include "lumiste/params/HxSkStlImportParams.h"
