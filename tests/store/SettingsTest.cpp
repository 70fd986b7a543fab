/*
 * Tests of the settings store kept in the data store's settings file: reading and writing named
 * integer and text values, and adding and listing cities and provinces. Each test gets fresh
 * temporary folders and a settings file that SetUp fills with empty `settings`, `city` and
 * `province` tables. The test then calls the store's functions through one shared TDataStore and
 * checks the file's rows directly with sqlRows. Failures are checked in two places: the text left
 * in the store's ErrorStream, and the rows the store appends to the `error` table of logs.sqdb in
 * the data folder.
 */
#include "store/tables/Settings.h"

#include "platform/Cp1250.h"
#include "store/Folders.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

class SettingsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dirs is in place before ds is constructed and is
  // destroyed after it.
  TempFolders dirs;
  TDataStore ds;
  std::string file;
  void SetUp() override {
    // Every test starts from these three empty tables. The settings table has one text column and
    // one integer column per name, and the tests below show that these two columns are filled
    // independently.
    file = strFunGetSettingsFilePath(&ds, false).text();
    sqlExec(file,
            "create table `settings`( name TEXT, text_value TEXT, int_value INTEGER );"
            "create table `city`( name TEXT ); create table `province`( name TEXT );");
  }
  // Rows come back in insertion order, so a test can check both that no second row was added and
  // which row a write changed.
  Rows settings() const { return sqlRows(file, "select name, text_value, int_value from `settings` order by rowid"); }
  Rows logged() const {
    const std::string log = dirs.data() + "/logs.sqdb";
    // While no log file exists nothing has been logged, so an empty list is returned instead of
    // querying the log file.
    return fs::exists(cp1250ToUtf8(log)) ? sqlRows(log, "select fun, info from `error`") : Rows {};
  }
};

// A name with no row is not a failure. Both reads return true and overwrite the caller's value, so
// 7 becomes 0 and "x" becomes empty.
TEST_F(SettingsTest, MissingNamesReadAsZeroAndEmpty) {
  int i = 7;
  std::string t = "x";
  EXPECT_TRUE(bFunSqlGetSettingsValue(&ds, "nothing", i));
  EXPECT_TRUE(bFunSqlGetSettingsValue(&ds, "nothing", t));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(t, "");
}

// An int write and a text write under one name share a single row, and each sets only its own
// column. Reading the other kind of value from a row that holds only one kind gives 0 or an empty
// text.
TEST_F(SettingsTest, EachWriteFillsItsOwnColumnOfOneRow) {
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "word_wrap", 1));
  // The text column was never set, so sqlRows reports it as a null.
  EXPECT_EQ(settings(), (Rows {{"word_wrap", "<NULL>", "1"}}));
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "word_wrap", 0));
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "word_wrap", std::string("tekst")));
  EXPECT_EQ(settings(), (Rows {{"word_wrap", "tekst", "0"}}));

  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "only_text", std::string("abc")));
  int i = 9;
  EXPECT_TRUE(bFunSqlGetSettingsValue(&ds, "only_text", i));
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "only_int", 3));
  std::string t = "x";
  EXPECT_TRUE(bFunSqlGetSettingsValue(&ds, "only_int", t));
  EXPECT_EQ(t, "");
}

// A negative integer and cp1250-encoded text both come back byte for byte.
TEST_F(SettingsTest, NegativeIntegersAndPolishTextsRoundTrip) {
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "n", -5));
  int i = 0;
  EXPECT_TRUE(bFunSqlGetSettingsValue(&ds, "n", i));
  EXPECT_EQ(i, -5);
  const std::string polish = cp1250("Zespół Szkół nr 1");
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "szkola", polish));
  std::string t;
  EXPECT_TRUE(bFunSqlGetSettingsValue(&ds, "szkola", t));
  EXPECT_EQ(t, polish);
}

// Quotes in a name or value are stored as plain characters. The third write adds its own row
// instead of matching or changing rows a and b, and reading by that name finds only its own value.
TEST_F(SettingsTest, QuotesInNamesAndValuesChangeOnlyTheirOwnRow) {
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "a", std::string("1")));
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "b", std::string("2")));
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "x' or '1'='1", std::string("it's")));
  EXPECT_EQ(settings(), (Rows {{"a", "1", "<NULL>"}, {"b", "2", "<NULL>"}, {"x' or '1'='1", "it's", "<NULL>"}}));
  std::string t;
  EXPECT_TRUE(bFunSqlGetSettingsValue(&ds, "x' or '1'='1", t));
  EXPECT_EQ(t, "it's");
}

// Two rows share one name here. A read returns the first row's value (1, not 2), while a write
// sets the integer of every row with that name and leaves their text columns alone.
TEST_F(SettingsTest, FirstOfSeveralRowsWinsAndEveryRowIsUpdated) {
  sqlExec(file, "insert into `settings` values('d', 'one', 1); insert into `settings` values('d', 'two', 2);");
  int i = 0;
  EXPECT_TRUE(bFunSqlGetSettingsValue(&ds, "d", i));
  EXPECT_EQ(i, 1);
  EXPECT_TRUE(bFunSqlSettingWriteValue(&ds, "d", 5));
  EXPECT_EQ(settings(), (Rows {{"d", "one", "5"}, {"d", "two", "5"}}));
}

// With the settings file removed, every function returns false and leaves the caller's variables
// as they were. Each call also logs one row: the function name and a message ending with the file
// path.
TEST_F(SettingsTest, MissingFileFailsEveryOperationWithItsMessage) {
  fs::remove(cp1250ToUtf8(file));
  std::vector<std::string> items = {"kept"};
  int i = 4;
  std::string t = "kept";
  struct Case {
    bool result;
    std::string message, fun;
  };
  const Case cases[] = {
      {bFunSqlSettingWriteValue(&ds, "a", 1), "Plik nie istnieje.\n\n", "bFunSqlSettingWriteValue()"},
      {bFunSqlSettingWriteValue(&ds, "a", std::string("t")), "Plik nie istnieje.\n\n", "bFunSqlSettingWriteValue()"},
      {bFunSqlGetSettingsValue(&ds, "a", i), "Plik nie istnieje:\n", "bFunSqlGetSettingsValue()"},
      {bFunSqlGetSettingsValue(&ds, "a", t), "Plik nie istnieje:\n", "bFunSqlGetSettingsValue()"},
      {bFunStudentDataLoadCityList(&ds, items), "Plik nie istnieje.\n", "bFunStudentDataLoadCityList()"},
      {bFunStudentDataLoadProvinceList(&ds, items), "Plik nie istnieje.\n", "bFunStudentDataLoadProvinceList()"},
      {bFunStudentDataAddCity(&ds, "a"), "Plik nie istnieje.\n", "bFunStudentDataAddCity()"},
      {bFunStudentDataAddProvince(&ds, "a"), "Plik nie istnieje.\n", "bFunStudentDataAddProvince()"},
  };
  // Evaluated in order above; compare each with its log row.
  const Rows log = logged();
  // Eight failing calls make exactly eight log rows, so no call logs twice or not at all.
  ASSERT_EQ(log.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_FALSE(cases[k].result) << k;
    EXPECT_EQ(log[k][0], cases[k].fun);
    EXPECT_EQ(log[k][1], cases[k].message + file);
  }
  // ErrorStream ends up holding just the last call's message, so each failure replaces the text
  // rather than adding to it.
  EXPECT_EQ(ds.ErrorStream.str(), "Plik nie istnieje.\n" + file);
  EXPECT_EQ(items, std::vector<std::string> {"kept"});
  EXPECT_EQ(i, 4);
  EXPECT_EQ(t, "kept");
}

// Without the settings table, the write fails with its own message but adds no log row. The read
// fails, logs its message, and leaves i at 3.
TEST_F(SettingsTest, MissingSettingsTableFailsWriteUnloggedAndReadLogged) {
  sqlExec(file, "drop table `settings`");
  EXPECT_FALSE(bFunSqlSettingWriteValue(&ds, "word_wrap", 1));
  EXPECT_EQ(ds.ErrorStream.str(), "SQLite exception: SQLITE_ERROR");
  EXPECT_TRUE(logged().empty());
  int i = 3;
  EXPECT_FALSE(bFunSqlGetSettingsValue(&ds, "word_wrap", i));
  EXPECT_EQ(ds.ErrorStream.str(), "SqlException:\n\nSQLITE_ERROR");
  EXPECT_EQ(logged(), (Rows {{"bFunSqlGetSettingsValue()", "SqlException:\n\nSQLITE_ERROR"}}));
  EXPECT_EQ(i, 3);
}

// A city already present is not added again, so five adds give four names. The list is ordered by
// raw cp1250 bytes: capital letters come before small ones, and letters with diacritics come after
// both. Loading replaces the items passed in.
TEST_F(SettingsTest, PlacesAreAddedOnceAndListedByTheirBytes) {
  for (const char* city : {"Zabrze", "Łódź", "opole", "Białystok", "Łódź"})
    EXPECT_TRUE(bFunStudentDataAddCity(&ds, cp1250(city)));
  std::vector<std::string> items = {"old"};
  EXPECT_TRUE(bFunStudentDataLoadCityList(&ds, items));
  EXPECT_EQ(items, (std::vector<std::string> {cp1250("Białystok"), "Zabrze", "opole", cp1250("Łódź")}));

  // An empty name is a valid entry, and it too is added only once.
  EXPECT_TRUE(bFunStudentDataAddProvince(&ds, ""));
  EXPECT_TRUE(bFunStudentDataAddProvince(&ds, ""));
  EXPECT_TRUE(bFunStudentDataAddProvince(&ds, cp1250("śląskie")));
  EXPECT_TRUE(bFunStudentDataLoadProvinceList(&ds, items));
  EXPECT_EQ(items, (std::vector<std::string> {"", cp1250("śląskie")}));
}

// Each name is stored once. The quoted name neither matches nor changes the other row.
TEST_F(SettingsTest, AQuoteInATownIsStoredAndMatchesOnlyItself) {
  EXPECT_TRUE(bFunStudentDataAddCity(&ds, cp1250("Kraków")));
  EXPECT_TRUE(bFunStudentDataAddCity(&ds, cp1250("Kraków")));  // found by the update
  EXPECT_TRUE(bFunStudentDataAddCity(&ds, "x' or '1'='1"));
  EXPECT_TRUE(bFunStudentDataAddCity(&ds, "x' or '1'='1"));
  EXPECT_EQ(sqlRows(file, "select name from `city` order by rowid"), (Rows {{cp1250("Kraków")}, {"x' or '1'='1"}}));
}

// When the query fails, the list is left as it was; a successful load would have replaced it.
TEST_F(SettingsTest, FailedListLoadKeepsTheItems) {
  sqlExec(file, "drop table `province`");
  std::vector<std::string> items = {"a", "b"};
  EXPECT_FALSE(bFunStudentDataLoadProvinceList(&ds, items));
  EXPECT_EQ(items, (std::vector<std::string> {"a", "b"}));
  EXPECT_EQ(ds.ErrorStream.str(), "Sql exception: SQLITE_ERROR");
  EXPECT_EQ(logged().back()[0], "bFunStudentDataLoadProvinceList()");
}

// The settings file shipped with the program is copied over the test file. This ties the shipped
// defaults to the names the program reads: five flags, sixteen provinces with the expected one
// first, at least sixteen cities, and three margin rows.
TEST_F(SettingsTest, ShippedSettingsHoldWhatTheProgramReads) {
  dirs.shipFromBuild("ustawienia.sqset");
  fs::copy_file(dirs.program() + "/ustawienia.sqset", cp1250ToUtf8(file), fs::copy_options::overwrite_existing);
  const std::pair<const char*, int> expected[] = {
      {"import_alert", 1}, {"create_school_data_template", 1}, {"strike_empty_fields", 1},
      {"print_without_dots", 0}, {"word_wrap", 0}};
  for (const auto& [name, value] : expected) {
    // -1 is not among the expected values, so a read that left v untouched fails the check.
    int v = -1;
    EXPECT_TRUE(bFunSqlGetSettingsValue(&ds, name, v));
    EXPECT_EQ(v, value) << name;
  }
  std::vector<std::string> provinces;
  EXPECT_TRUE(bFunStudentDataLoadProvinceList(&ds, provinces));
  EXPECT_EQ(provinces.size(), 16u);
  EXPECT_EQ(provinces.front(), cp1250("dolnośląskie"));
  std::vector<std::string> cities;
  EXPECT_TRUE(bFunStudentDataLoadCityList(&ds, cities));
  EXPECT_GE(cities.size(), 16u);
  EXPECT_EQ(sqlRows(file, "select count(*) from `margin`")[0][0], "3");
}
