/*
 * Reads and writes named settings and the `city` and `province` name lists in the settings
 * database file. Each public function passes a column or table name to one of four helpers. Each
 * helper finds the settings file path and returns false when bFunRequireFile refuses it. Otherwise
 * it runs its statements through bFunRunOnDatabase and returns what that returns. Writes try an
 * update first and insert only when no row changed, and every text spliced between single quotes
 * goes through sqlQuoted.
 */
#include "Settings.h"

#include "store/Folders.h"
#include "store/tables/Operation.h"
#include "store/tables/SqlText.h"
#include "platform/Cp1250.h"

namespace {

bool writeSetting(TDataStore* DataStore, const std::string& name, const std::string& column,
                  const std::string& value) {
  const std::string fun = "bFunSqlSettingWriteValue()";
  const TSystemPath path = strFunGetSettingsFilePath(DataStore, false);
  if (!bFunRequireFile(DataStore, path, "Plik nie istnieje.\n\n", fun)) return false;
  // An access-layer failure of the write is reported but not logged.
  return bFunRunOnDatabase(DataStore, path, "SQLite exception: ", "", [&](CppSQLite3DB& db) {
    // A count above zero means a row of that name already exists and now holds the value.
    // Otherwise a new row is inserted that sets only `name` and this one column.
    if (db.runStatement("update `settings` set `" + column + "`='" + sqlQuoted(value) + "' where `name`='" +
                        sqlQuoted(name) + "'") > 0)
      return true;
    return db.runStatement("insert into `settings`(`name`, `" + column + "`) values( '" + sqlQuoted(name) + "', '" +
                           sqlQuoted(value) + "')") > 0;
  });
}

// The read lambda is called only when the query yields a row, and only on the first matching row,
// so a name stored twice reads as whichever row the query returns first.
template <class Value, class Read>
bool readSetting(TDataStore* DataStore, const std::string& name, Value& value, Read read) {
  const std::string fun = "bFunSqlGetSettingsValue()";
  const TSystemPath path = strFunGetSettingsFilePath(DataStore, false);
  if (!bFunRequireFile(DataStore, path, "Plik nie istnieje:\n", fun)) return false;
  return bFunRunOnDatabase(DataStore, path, "SqlException:\n\n", fun, [&](CppSQLite3DB& db) {
    CppSQLite3Query q = db.runQuery("select * from `settings` where `name`='" + sqlQuoted(name) + "'");
    Value result {};
    if (!q.atEnd()) result = read(q);
    // The query is released before value is assigned, so value changes only after the whole read
    // has run without an exception.
    q.release();
    value = result;
    return true;
  });
}

bool loadPlaces(TDataStore* DataStore, const std::string& table, const std::string& fun,
                std::vector<std::string>& items) {
  const TSystemPath path = strFunGetSettingsFilePath(DataStore, false);
  if (!bFunRequireFile(DataStore, path, "Plik nie istnieje.\n", fun)) return false;
  return bFunRunOnDatabase(DataStore, path, "Sql exception: ", fun, [&](CppSQLite3DB& db) {
    // The table is spliced between backquotes without sqlName, so it must be one of the fixed
    // names passed by the wrappers below.
    CppSQLite3Query q = db.runQuery("select * from `" + table + "` order by `name` ASC");
    std::vector<std::string> names;
    while (!q.atEnd()) {
      names.push_back(q.textByName("name"));
      q.step();
    }
    q.release();
    items = std::move(names);
    return true;
  });
}

bool addPlace(TDataStore* DataStore, const std::string& table, const std::string& fun, const std::string& name) {
  const TSystemPath path = strFunGetSettingsFilePath(DataStore, false);
  if (!bFunRequireFile(DataStore, path, "Plik nie istnieje.\n", fun)) return false;
  // Quoted once and used in both statements.
  const std::string quoted = sqlQuoted(name);
  return bFunRunOnDatabase(DataStore, path, "Sql exception: ", fun, [&](CppSQLite3DB& db) {
    // The update sets `name` to itself, which changes nothing. It serves only to tell, by a count
    // above zero, that the name already exists, and then no insert follows. For example, adding an
    // existing city updates one row and returns true without adding a second row.
    if (db.runStatement("update `" + table + "` set `name`='" + quoted + "' where `name`='" + quoted + "'") > 0)
      return true;
    return db.runStatement("insert into `" + table + "`( `name` ) values( '" + quoted + "' )") > 0;
  });
}

}  // namespace

bool bFunSqlSettingWriteValue(TDataStore* DataStore, const std::string& name, const std::string& value) {
  return writeSetting(DataStore, name, "text_value", value);
}

bool bFunSqlSettingWriteValue(TDataStore* DataStore, const std::string& name, int value) {
  // The number is written as its decimal text into `int_value`, so 42 is sent as '42'.
  return writeSetting(DataStore, name, "int_value", std::to_string(value));
}

bool bFunSqlGetSettingsValue(TDataStore* DataStore, const std::string& name, std::string& value) {
  return readSetting(DataStore, name, value, [](CppSQLite3Query& q) { return q.textByName("text_value"); });
}

bool bFunSqlGetSettingsValue(TDataStore* DataStore, const std::string& name, int& value) {
  return readSetting(DataStore, name, value, [](CppSQLite3Query& q) { return q.intByName("int_value", 0); });
}

bool bFunStudentDataLoadCityList(TDataStore* DataStore, std::vector<std::string>& items) {
  return loadPlaces(DataStore, "city", "bFunStudentDataLoadCityList()", items);
}

bool bFunStudentDataLoadProvinceList(TDataStore* DataStore, std::vector<std::string>& items) {
  return loadPlaces(DataStore, "province", "bFunStudentDataLoadProvinceList()", items);
}

bool bFunStudentDataAddCity(TDataStore* DataStore, const std::string& name) {
  return addPlace(DataStore, "city", "bFunStudentDataAddCity()", name);
}

bool bFunStudentDataAddProvince(TDataStore* DataStore, const std::string& name) {
  return addPlace(DataStore, "province", "bFunStudentDataAddProvince()", name);
}
