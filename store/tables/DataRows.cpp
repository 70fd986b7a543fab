/*
 * Builds the create statement for a table of three texts, and runs one caller-built insert per
 * record, stopping at the first that changes no row.
 */
#include "DataRows.h"

#include "store/tables/SqlText.h"

std::string strFunDataTableCreate(std::string_view table) {
  return "create table " + sqlTable(table) + "( id TEXT, comp_name TEXT, value TEXT )";
}

std::optional<std::string> optFunInsertRows(
    CppSQLite3DB& db, const std::vector<TDataRecord>& list,
    const std::function<void(std::string& statement, const TDataRecord& record)>& insert, const TProgress& progress) {
  std::size_t done = 0;
  std::string statement;
  for (const TDataRecord& record : list) {
    insert(statement, record);
    // A zero change count ends the loop: that statement's text goes back to the caller, and rows
    // already inserted are not undone here.
    if (db.runStatement(statement) == 0) return statement;
    ++done;
    // An empty progress function is skipped.
    if (progress) progress(done, list.size());
  }
  return std::nullopt;
}
