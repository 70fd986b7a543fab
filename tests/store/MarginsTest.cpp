/*
 * Checks margin settings kept in the margin table of a settings file: one row per named set, with
 * four edges for each of two pages. set builds a record from eight numbers in column order, and
 * fields turns a record back into strings, so read results compare directly with rows fetched by
 * SQL. The fixture creates the table in the user's settings file. The tests cover writing,
 * reading, deleting by name, restoring from the shipped file, and the message each operation
 * reports when the file or table is missing.
 */
#include "store/tables/Margins.h"

#include "StoreTestSupport.h"

#include <array>

namespace {

const char kMarginTable[] =
    "create table `margin`( `name` TEXT, `Page1X1` INTEGER, `Page1Y1` INTEGER, `Page1X2` INTEGER, "
    "`Page1Y2` INTEGER, `Page2X1` INTEGER, `Page2Y1` INTEGER, `Page2X2` INTEGER, `Page2Y2` INTEGER );";

// The eight numbers follow the table's column order. An empty braced list gives eight zeros, which
// calls like set("A", {}) rely on.
TMarginRecord set(const std::string& name, std::array<int, 8> e) {
  TMarginRecord r;
  r.name = name;
  r.Page1X1 = e[0];
  r.Page1Y1 = e[1];
  r.Page1X2 = e[2];
  r.Page1Y2 = e[3];
  r.Page2X1 = e[4];
  r.Page2Y1 = e[5];
  r.Page2X2 = e[6];
  r.Page2Y2 = e[7];
  return r;
}

std::vector<std::string> fields(const TMarginRecord& r) {
  std::vector<std::string> f = {r.name};
  for (int edge : {r.Page1X1, r.Page1Y1, r.Page1X2, r.Page1Y2, r.Page2X1, r.Page2Y1, r.Page2X2, r.Page2Y2})
    f.push_back(std::to_string(edge));
  return f;
}

class MarginsTest : public StoreTest {
 protected:
  TSystemPath file;
  void SetUp() override {
    // false selects the user's settings file; true, used below, selects the shipped one.
    file = strFunGetSettingsFilePath(&ds, false);
    sqlExec(file, kMarginTable);
  }
  Rows sets(const TSystemPath& path) const {
    return sqlRows(path, "select name, Page1X1, Page1Y1, Page1X2, Page1Y2, Page2X1, Page2Y1, Page2X2, Page2Y2 "
                         "from `margin` order by rowid");
  }
  Rows read() {
    // The list starts with three records, yet an empty table reads back as empty, so reading
    // replaces the list's contents instead of appending to it.
    std::vector<TMarginRecord> list(3);
    EXPECT_TRUE(bFunMarginReadData(&ds, file, list)) << ds.ErrorStream.str();
    Rows rows;
    for (const TMarginRecord& r : list) rows.push_back(fields(r));
    return rows;
  }
};

}  // namespace

TEST_F(MarginsTest, WrittenSetsReadBackIntoTheSameFields) {
  EXPECT_TRUE(read().empty());
  ASSERT_TRUE(bFunMarginWriteNewSettings(&ds, file, set("HP", {10, 15, 200, 287, 11, 16, 201, 288})));
  // Writing never merges by name: the second HP set becomes its own row.
  ASSERT_TRUE(bFunMarginWriteNewSettings(&ds, file, set("HP", {1, 2, 3, 4, 5, 6, 7, 8})));  // a second of that name
  EXPECT_EQ(sets(file), (Rows {{"HP", "10", "15", "200", "287", "11", "16", "201", "288"},
                               {"HP", "1", "2", "3", "4", "5", "6", "7", "8"}}));
  EXPECT_EQ(read(), sets(file));
}

TEST_F(MarginsTest, NullsReadAsZeroAndEmpty) {
  sqlExec(file, "insert into `margin`( `Page1X1` ) values( 5 )");
  // The row sets only Page1X1, so the NULL name reads as empty and each NULL edge as 0.
  EXPECT_EQ(read(), (Rows {{"", "5", "0", "0", "0", "0", "0", "0", "0"}}));
}

TEST_F(MarginsTest, DeleteRemovesEveryRowOfTheNameAndOnlyThose) {
  // The quoted name is stored and matched as plain text, so deleting it removes only its own row.
  for (const char* name : {"A", "x' or '1'='1", "A", "B"})
    ASSERT_TRUE(bFunMarginWriteNewSettings(&ds, file, set(name, {})));
  ASSERT_TRUE(bFunMarginDeleteSettings(&ds, file, "x' or '1'='1"));
  EXPECT_EQ(sets(file).size(), 3u);
  ASSERT_TRUE(bFunMarginDeleteSettings(&ds, file, "A"));
  EXPECT_EQ(sets(file), (Rows {{"B", "0", "0", "0", "0", "0", "0", "0", "0"}}));

  // Deleting a name with no rows left fails and reports its message.
  EXPECT_FALSE(bFunMarginDeleteSettings(&ds, file, "A"));
  expectFailure(cp1250("Błąd podczas próby skasowania ustawień A"), "bFunMarginDeleteSettings()");
}

TEST_F(MarginsTest, WriteThatStoresNoRowFails) {
  // The trigger silently drops every insert, so the write runs but stores nothing.
  sqlExec(file, "create trigger `ignore` before insert on `margin` begin select raise(ignore); end;");
  EXPECT_FALSE(bFunMarginWriteNewSettings(&ds, file, set("A", {})));
  expectFailure(cp1250("Bład podczas próby dodania wpisu."), "bFunMarginWriteNewSettings()");
}

TEST_F(MarginsTest, FailuresOfEachOperation) {
  const std::string missing = data + "/brak.sqset";
  std::vector<TMarginRecord> list(2);
  struct Case {
    bool result;
    std::string message, fun;
  };
  // Records each result together with the stream text as that call left it.
  const auto run = [&](bool result, const std::string& fun) {
    return Case {result, ds.ErrorStream.str(), fun};
  };
  const Case missingFile[] = {
      run(bFunMarginReadData(&ds, TSystemPath::fromText(missing), list), "bFunMarginReadData()"),
      run(bFunMarginDeleteSettings(&ds, TSystemPath::fromText(missing), "A"), "bFunMarginDeleteSettings()"),
      run(bFunMarginWriteNewSettings(&ds, TSystemPath::fromText(missing), set("A", {})),
          "bFunMarginWriteNewSettings()"),
      run(bFunMarginRestoreOriginal(&ds, TSystemPath::fromText(missing), file), "bFunMarginRestoreOriginal()"),
      run(bFunMarginRestoreOriginal(&ds, file, TSystemPath::fromText(missing)), "bFunMarginRestoreOriginal()"),
  };
  const Rows log = logged();
  // There is one log entry per failing call, in call order, each under its own function name with
  // the same message.
  ASSERT_EQ(log.size(), std::size(missingFile));
  for (std::size_t k = 0; k < std::size(missingFile); ++k) {
    EXPECT_FALSE(missingFile[k].result) << k;
    EXPECT_EQ(missingFile[k].message, "Plik nie istnieje.\n" + missing) << k;
    EXPECT_EQ(log[k], (std::vector<std::string> {missingFile[k].fun, missingFile[k].message})) << k;
  }
  // A failed read leaves the list as it was, and no call creates the missing file.
  EXPECT_EQ(list.size(), 2u);
  EXPECT_FALSE(exists(missing));

  sqlExec(file, "drop table `margin`");
  // Read and delete report a missing table as "SqlException" and a newline; write reports it as
  // "Sql exception:".
  const std::pair<bool, std::string> noTable[] = {
      {bFunMarginReadData(&ds, file, list), "SqlException\nSQLITE_ERROR"},
      {bFunMarginDeleteSettings(&ds, file, "A"), "SqlException\nSQLITE_ERROR"},
      {bFunMarginWriteNewSettings(&ds, file, set("A", {})), "Sql exception: SQLITE_ERROR"},
  };
  const Rows after = logged();
  for (std::size_t k = 0; k < std::size(noTable); ++k) {
    EXPECT_FALSE(noTable[k].first) << k;
    // The index skips past the entries logged earlier in this test.
    EXPECT_EQ(after[log.size() + k][1], noTable[k].second) << k;
  }
}

TEST_F(MarginsTest, RestoreLeavesExactlyTheShippedSets) {
  dirs.shipFromBuild("ustawienia.sqset");
  const TSystemPath shipped = strFunGetSettingsFilePath(&ds, true);
  sqlExec(shipped, "insert into `margin` values( 'Druga', 1, 2, 3, 4, 5, 6, 7, 8 );"
                   "insert into `margin`( `name` ) values( NULL );");
  ASSERT_TRUE(bFunMarginWriteNewSettings(&ds, file, set("moje", {9, 9, 9, 9, 9, 9, 9, 9})));
  // Restore copies from the shipped file into the user's file, and the user's own set does not
  // survive.
  ASSERT_TRUE(bFunMarginRestoreOriginal(&ds, shipped, file));
  Rows expected = sets(shipped);
  // The shipped row with a NULL name arrives as an empty name with zero edges.
  expected.back() = {"", "0", "0", "0", "0", "0", "0", "0", "0"};  // NULLs come over as "" and 0
  EXPECT_EQ(sets(file), expected);
  EXPECT_EQ(expected.front(), (std::vector<std::string> {cp1250("Domyślne A4"), "0", "0", "210", "297", "0", "0",
                                                         "210", "297"}));
}

TEST_F(MarginsTest, FailedRestoreLeavesTheUsersSets) {
  dirs.shipFromBuild("ustawienia.sqset");
  const TSystemPath shipped = strFunGetSettingsFilePath(&ds, true);
  ASSERT_TRUE(bFunMarginWriteNewSettings(&ds, file, set("moje", {9, 9, 9, 9, 9, 9, 9, 9})));
  const Rows before = sets(file);
  // The trigger aborts any insert, so the restore fails, and the user's sets must survive
  // unchanged.
  sqlExec(file, "create trigger `refuse` before insert on `margin` begin select raise(abort, 'no'); end;");
  EXPECT_FALSE(bFunMarginRestoreOriginal(&ds, shipped, file));
  expectFailure("Sql exception: SQLITE_CONSTRAINT", "bFunMarginRestoreOriginal()");
  EXPECT_EQ(sets(file), before);

  // With no table in the shipped file the restore also fails, and the user's sets again stay as
  // they were.
  sqlExec(shipped, "drop table `margin`");
  EXPECT_FALSE(bFunMarginRestoreOriginal(&ds, shipped, file));
  expectFailure("Sql exception: SQLITE_ERROR", "bFunMarginRestoreOriginal()");
  EXPECT_EQ(sets(file), before);
}
