#pragma once
// Everything the data store offers the windows.
#include "store/tables/Calibration.h"
#include "store/tables/CppSQLite3.h"
#include "store/tables/DataRows.h"
#include "store/tables/DataStore.h"
#include "store/Folders.h"
#include "store/tables/Import.h"
#include "store/tables/Margins.h"
#include "store/tables/Records.h"
#include "store/tables/Settings.h"
#include "store/tables/StudentTables.h"
#include "store/tables/Templates.h"
