/*
 * Stores a school template as one SQLite table in a file in the data folder. The path function
 * makes an empty database there when the file is missing. The write function drops the named
 * table, recreates it and inserts the records inside one transaction. The read function loads the
 * rows back in rowid order. Both first check that the file exists and then run their work through
 * bFunRunOnDatabase, reporting failures under the function's name.
 */
#include "Templates.h"

#include "store/tables/DataRows.h"
#include "store/Folders.h"
#include "store/tables/Operation.h"
#include "store/tables/SqlText.h"
#include "platform/Cp1250.h"
#include "platform/Platform.h"

#include <cerrno>
#include <optional>

namespace {

// What stopped a change of the file, in words the user can act on.
std::string reasonOf(const CppSQLite3Exception& e, const CppSQLite3DB& db) {
  // The low byte of an extended SQLite result code is its primary code, so any extended variant of
  // SQLITE_READONLY is handled like plain SQLITE_READONLY.
  const int primary = e.code() & 0xff;
  const int system = db.systemError();
  std::string reason;
  // The full-disk test runs first, so a write that fails with ENOSPC counts as a full disk even
  // when SQLite's primary code is a generic I/O error.
  if (primary == SQLITE_FULL || system == ENOSPC || system == EDQUOT || system == EFBIG)
    reason = "Brak miejsca na dysku. Zwolnij miejsce na dysku i spróbuj ponownie.";
  else if (primary == SQLITE_READONLY || primary == SQLITE_PERM || system == EACCES || system == EROFS)
    reason = "Plik jest tylko do odczytu albo program nie ma prawa go zmienić.";
  else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    reason = "Plik jest używany przez inny program. Zamknij go i spróbuj ponownie.";
  else
    reason = std::string("Przyczyna: ") + sqlite3_errstr(e.code()) + ".";
  // Appends the primary code's name and, only when the system reported an errno, its number.
  return cp1250(reason) + " (" + CppSQLite3Exception::codeName(primary) +
         (system != 0 ? cp1250(", kod błędu ") + std::to_string(system) : std::string()) + ")";
}

std::string templateInsert(const std::string& table, const TDataRecord& r) {
  return "insert into " + sqlTable(table) + "( `id`, `comp_name`, `value` ) values( '" + sqlQuoted(r.id) + "', '" +
         sqlQuoted(r.comp_name) + "', '" + sqlQuoted(r.value) + "')";
}

}  // namespace

TSystemPath strFunGetTemplatesFilePath(TDataStore* DataStore) {
  const TSystemPath folder = strFunGetMainDirPath(DataStore);
  if (folder.empty()) return {};
  const TSystemPath path = folder / "szablony.sqset";
  // Opening a missing path makes an empty database. If that fails, the path is still returned.
  if (!platform::fileExists(path)) {
    try {
      CppSQLite3DB db;
      db.openFile(path);
      db.closeFile();
    } catch (const CppSQLite3Exception&) {
      // The path is still given; the read or write that follows reports the missing file.
    }
  }
  return path;
}

bool bFunSqlTemplateWriteData(TDataStore* DataStore, const TSystemPath& file, const std::string& table,
                              const std::vector<TDataRecord>& list) {
  const std::string fun = "bFunSqlTemplateWriteData()";
  if (!bFunRequireFile(DataStore, file, "Plik nie istnieje.\n\n", fun)) return false;
  return bFunRunOnDatabase(DataStore, file, "SqlException\n", fun, [&](CppSQLite3DB& db) {
    TTransaction transaction(db);
    try {
      // Dropping and recreating the table makes it hold exactly the list. A failed drop is
      // reported and returns before commit.
      if (db.hasTable(table)) db.runStatement("drop table " + sqlTable(table));
    } catch (const CppSQLite3Exception& e) {
      vFunReportError(DataStore, cp1250("Błąd podczas próby kasowania tablicy \"") + table + "\"\n" + reasonOf(e, db),
                      fun);
      return false;
    }
    db.runStatement(strFunDataTableCreate(table));
    const std::optional<std::string> failed =
        optFunInsertRows(db, list, [&](std::string& sql, const TDataRecord& r) { sql = templateInsert(table, r); }, {});
    if (failed) {
      vFunReportError(DataStore, cp1250("Błąd zapisu danych.\n\n") + *failed, fun);
      return false;
    }
    transaction.commit();
    return true;
  });
}

bool bFunSqlTemplateReadData(TDataStore* DataStore, const TSystemPath& file, const std::string& table,
                             std::vector<TDataRecord>& list) {
  const std::string fun = "bFunSqlTemplateReadData()";
  if (!bFunRequireFile(DataStore, file, "Plik nie istnieje.\n", fun)) return false;
  // The list is cleared only after the file check, so a missing file leaves the caller's list
  // untouched.
  list.clear();
  return bFunRunOnDatabase(DataStore, file, "SqlException\n", fun, [&](CppSQLite3DB& db) {
    if (!db.hasTable(table)) return true;
    // Rows come back in rowid order, which is the order the write inserted them.
    CppSQLite3Query q = db.runQuery("select * from " + sqlTable(table) + " order by rowid");
    while (!q.atEnd()) {
      TDataRecord r;
      r.id = q.textByName("id");
      r.comp_name = q.textByName("comp_name");
      r.value = q.textByName("value");
      list.push_back(std::move(r));
      q.step();
    }
    q.release();
    return true;
  });
}
