/*
 * Reads, deletes, appends and restores named margin sets kept in the `margin` table of a settings
 * file. Each public function first checks that the file exists with bFunRequireFile, then does its
 * work inside bFunRunOnDatabase, which opens the connection and turns any access-layer exception
 * into the given prefix plus a code name. kEdges fixes the edge order once, and it is used both
 * for reading rows and for building insert values. Restoring reads the source's sets completely
 * before it opens the target.
 */
#include "Margins.h"

#include "store/tables/Operation.h"
#include "store/tables/SqlText.h"
#include "platform/Cp1250.h"

namespace {

// bFunRequireFile appends the missing path after this line break.
const char kFileMissing[] = "Plik nie istnieje.\n";

// The edges in the order of the columns of `margin` and of its inserts.
const TIntColumn<TMarginRecord> kEdges[] = {
    {"Page1X1", &TMarginRecord::Page1X1}, {"Page1Y1", &TMarginRecord::Page1Y1},
    {"Page1X2", &TMarginRecord::Page1X2}, {"Page1Y2", &TMarginRecord::Page1Y2},
    {"Page2X1", &TMarginRecord::Page2X1}, {"Page2Y1", &TMarginRecord::Page2Y1},
    {"Page2X2", &TMarginRecord::Page2X2}, {"Page2Y2", &TMarginRecord::Page2Y2},
};

// The edges are filled through kEdges, and a NULL edge reads as 0.
TMarginRecord marginFromRow(CppSQLite3Query& q) {
  TMarginRecord r;
  r.name = q.textByName("name");
  vFunReadIntColumns(q, r, kEdges);
  return r;
}

// Appends every set of `margin`, in stored order.
void appendSets(CppSQLite3DB& db, std::vector<TMarginRecord>& sets) {
  CppSQLite3Query q = db.runQuery("select * from `margin`");
  while (!q.atEnd()) {
    sets.push_back(marginFromRow(q));
    q.step();
  }
  // Ends the statement inside the body, so the connection can be closed or kept without an open
  // query.
  q.release();
}

// The values of an insert: "'<name>', '<Page1X1>', ... '<Page2Y2>' )".
std::string marginValues(const TMarginRecord& r) {
  // For the name "x" with every edge 5 this gives "'x', '5', '5', '5', '5', '5', '5', '5', '5' )";
  // the " )" closes the "values( " written by the callers.
  std::string text = "'" + sqlQuoted(r.name) + "'";
  for (const auto& edge : kEdges) text += ", '" + std::to_string(r.*edge.second) + "'";
  return text + " )";
}

// The column list must follow kEdges' order, because marginValues writes its values in that order.
const char kMarginInsert[] =
    "insert into `margin`( `name`, `Page1X1`, `Page1Y1`, `Page1X2`, `Page1Y2`, `Page2X1`, `Page2Y1`, `Page2X2`, "
    "`Page2Y2` ) ";

}  // namespace

bool bFunMarginReadData(TDataStore* DataStore, const TSystemPath& file, std::vector<TMarginRecord>& list) {
  const std::string fun = "bFunMarginReadData()";
  if (!bFunRequireFile(DataStore, file, kFileMissing, fun)) return false;
  list.clear();
  return bFunRunOnDatabase(DataStore, file, "SqlException\n", fun, [&](CppSQLite3DB& db) {
    appendSets(db, list);
    return true;
  });
}

bool bFunMarginDeleteSettings(TDataStore* DataStore, const TSystemPath& file, const std::string& name) {
  const std::string fun = "bFunMarginDeleteSettings()";
  if (!bFunRequireFile(DataStore, file, kFileMissing, fun)) return false;
  return bFunRunOnDatabase(DataStore, file, "SqlException\n", fun, [&](CppSQLite3DB& db) {
    // Zero deleted rows means no set has this name, and that is reported as a failure.
    if (db.runStatement("delete from `margin` where `name`='" + sqlQuoted(name) + "'") > 0) return true;
    vFunReportError(DataStore, cp1250("Błąd podczas próby skasowania ustawień ") + name, fun);
    return false;
  });
}

bool bFunMarginWriteNewSettings(TDataStore* DataStore, const TSystemPath& file, const TMarginRecord& record) {
  const std::string fun = "bFunMarginWriteNewSettings()";
  if (!bFunRequireFile(DataStore, file, kFileMissing, fun)) return false;
  return bFunRunOnDatabase(DataStore, file, "Sql exception: ", fun, [&](CppSQLite3DB& db) {
    if (db.runStatement(std::string(kMarginInsert) + "values( " + marginValues(record)) > 0) return true;
    vFunReportError(DataStore, cp1250("Bład podczas próby dodania wpisu."), fun);
    return false;
  });
}

bool bFunMarginRestoreOriginal(TDataStore* DataStore, const TSystemPath& source, const TSystemPath& target) {
  const std::string fun = "bFunMarginRestoreOriginal()";
  if (!bFunRequireFile(DataStore, source, kFileMissing, fun)) return false;
  if (!bFunRequireFile(DataStore, target, kFileMissing, fun)) return false;
  // The shipped sets are read whole before the target is touched, so the
  // target's transaction never waits on a reader of the source.
  std::vector<TMarginRecord> shipped;
  if (!bFunRunOnDatabase(DataStore, source, "Sql exception: ", fun, [&](CppSQLite3DB& db) {
        appendSets(db, shipped);
        return true;
      }))
    return false;
  return bFunRunOnDatabase(DataStore, target, "Sql exception: ", fun, [&](CppSQLite3DB& db) {
    TTransaction transaction(db);
    // If an insert throws, TTransaction's destructor rolls back this delete too, and
    // bFunRunOnDatabase reports the exception.
    db.runStatement("delete from `margin` where 1");
    for (const TMarginRecord& set : shipped) db.runStatement(std::string(kMarginInsert) + "values (" + marginValues(set));
    // The commit is reached only after every shipped set has been inserted.
    transaction.commit();
    return true;
  });
}
