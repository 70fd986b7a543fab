#pragma once
// What the student tables and the school template share: tables of three
// texts (id, comp_name, value) written row by row from TDataRecord lists.
#include "store/tables/CppSQLite3.h"
#include "store/tables/Records.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Called after each stored row with the rows stored so far and the total,
// so a wait window can move its bar.
using TProgress = std::function<void(std::size_t done, std::size_t total)>;

// "create table `<table>`( id TEXT, comp_name TEXT, value TEXT )"
std::string strFunDataTableCreate(std::string_view table);

// Runs, for every record in list order, the statement insert(statement,
// record) puts into one buffer kept from row to row, and reports progress.
// Returns the first statement that changed no row, or nothing when every
// row went in.
std::optional<std::string> optFunInsertRows(
    CppSQLite3DB& db, const std::vector<TDataRecord>& list,
    const std::function<void(std::string& statement, const TDataRecord& record)>& insert, const TProgress& progress);
