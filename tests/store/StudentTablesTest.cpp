/*
 * Tests of the functions that keep each student as one table of (id, comp_name, value) rows in a
 * working-copy file. They cover saving, loading, listing, replacing and deleting those tables,
 * finding a free key for a student with no number, and reading one column of a query. Each test
 * makes data_tmp.tmp in a fresh data folder, calls the functions through one TDataStore, and
 * compares the results with rows read separately through sqlRows. Failures are checked with
 * expectFailure, which matches ErrorStream against the last error-log row. The final tests check
 * that the store's kept connection notices when the file beneath it is replaced or rewritten.
 */
#include "store/tables/StudentTables.h"

#include "StoreTestSupport.h"
#include "store/tables/CppSQLite3.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Builds one record from its three text fields; any other TDataRecord fields keep their defaults.
TDataRecord row(const std::string& id, const std::string& name, const std::string& value) {
  TDataRecord r;
  r.id = id;
  r.comp_name = name;
  r.value = value;
  return r;
}

// Flattens records into the same column order that stored() uses, so saved tables and loaded lists
// compare directly.
Rows asRows(const std::vector<TDataRecord>& list) {
  Rows rows;
  for (const TDataRecord& r : list) rows.push_back({r.id, r.comp_name, r.value});
  return rows;
}

// A student as the forms hand it over: personal data first, then a
// multi-line field whose lines must come back in this order.
std::vector<TDataRecord> student(const std::string& surname, const std::string& firstName) {
  // Six rows in three sections. The MEMO01 to MEMO03 rows check that row order is kept, and the
  // last value is empty.
  return {
      row("DANE UCZNIA", "Nazwisko_DATA_EDIT", surname),
      row("DANE UCZNIA", "Imie_DATA_EDIT", firstName),
      row("ARKUSZ OCEN STR 2b TARVEK", "ZMIENNA_Szczegolne_DATA_MEMO01", "zawody"),
      row("ARKUSZ OCEN STR 2b TARVEK", "ZMIENNA_Szczegolne_DATA_MEMO02", "bieg"),
      row("ARKUSZ OCEN STR 2b TARVEK", "ZMIENNA_Szczegolne_DATA_MEMO03", "autor"),
      row("KLASA Ia TARVEK", "ZMIENNA_Uwagi_STR2_DATA_EDIT", ""),
  };
}

class StudentTablesTest : public StoreTest {
 protected:
  TSystemPath file;
  void SetUp() override {
    file = TSystemPath::fromText(data) / "data_tmp.tmp";
    // Creating and then dropping a table makes SQLite write a real database file, so the working
    // copy exists and is empty before each test.
    sqlExec(file, "create table `dummy`( a TEXT ); drop table `dummy`;");
  }
  Rows stored(const std::string& table) const {
    // The table name is put between backquotes unchanged, so only names without backquotes are
    // passed here.
    return sqlRows(file, "select id, comp_name, value from `" + table + "` order by rowid");
  }
  std::vector<TDataRecord> load(const std::string& table) {
    std::vector<TDataRecord> list;
    // The ErrorStream text is attached to the expectation so that a failed load shows its reason.
    EXPECT_TRUE(bFunLoadCertData(&ds, file, table, list)) << ds.ErrorStream.str();
    return list;
  }
};

}  // namespace

// The function returns a new string with every single quote doubled and every other character
// kept. An empty string stays empty, and "''" becomes four quotes.
TEST(SqlEscapeValue, DoublesEveryQuoteIntoANewText) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"'", "''"}, {"O'Brien", "O''Brien"}, {"''", "''''"}, {"a'b'c", "a''b''c"}, {"bez", "bez"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(bFunSqlEscapeValue(in), out) << in;
}

// A student without a PESEL number gets the first key of the program's own
// that no table of the file has, whatever the letter case of its tables; a
// typed number never makes such a name.
TEST_F(StudentTablesTest, AStudentWithoutANumberGetsAKeyNoTableHas) {
  struct Case {
    const char* what;
    std::vector<std::string> tables;
    std::string key;
  };
  // Worked case: with PESEL_BRAK_1, pesel_brak_2 and PESEL_BRAK_4 present, keys 1 and 2 count as
  // taken regardless of letter case. The first free key is therefore PESEL_BRAK_3, even though 4
  // exists.
  const Case cases[] = {
      {"an empty file", {}, "PESEL_BRAK_1"},
      {"an earlier version's student without a number, and numbered ones", {"PESEL", "PESEL1", "PESEL85010112345"},
       "PESEL_BRAK_1"},
      {"keys taken, one in small letters", {"PESEL_BRAK_1", "pesel_brak_2", "PESEL_BRAK_4"}, "PESEL_BRAK_3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every table is dropped first, so each case sees only its own tables.
    for (const auto& t : sqlRows(file, "select name from sqlite_master where type='table'"))
      sqlExec(file, "drop table `" + t[0] + "`;");
    for (const std::string& t : c.tables) sqlExec(file, "create table `" + t + "`( id TEXT, comp_name TEXT, value TEXT );");
    std::string key;
    ASSERT_TRUE(bFunNewUnnumberedStudentTable(&ds, file, key)) << ds.ErrorStream.str();
    EXPECT_EQ(key, c.key);
    EXPECT_TRUE(bFunIsUnnumberedStudentTable(key));
  }
  // Plain PESEL, and PESEL_BRAK_ followed only by digits, count as unnumbered. A typed number, a
  // missing underscore, no digits, or trailing text do not.
  const std::pair<const char*, bool> names[] = {{"PESEL", true},          {"PESEL_BRAK_12", true}, {"PESEL85010112345", false},
                                                {"PESELBRAK1", false},    {"PESEL_BRAK_", false},  {"PESEL_BRAK_1x", false}};
  for (const auto& [name, unnumbered] : names) EXPECT_EQ(bFunIsUnnumberedStudentTable(name), unnumbered) << name;
}

// Table names match only with the same letter case. A missing file gives -1 and is not made when
// the last argument is false. With true, the file is made as an empty database and 0 is returned.
TEST_F(StudentTablesTest, CheckIsStudentExists) {
  sqlExec(file, "create table `PESEL90010112345`( id TEXT, comp_name TEXT, value TEXT )");
  EXPECT_EQ(iFunCheckIsStudentExists(&ds, file, "PESEL90010112345", false), 1);
  EXPECT_EQ(iFunCheckIsStudentExists(&ds, file, "pesel90010112345", false), 0);

  const std::string missing = data + "/nowy.sqtvk";
  EXPECT_EQ(iFunCheckIsStudentExists(&ds, TSystemPath::fromText(missing), "PESEL1", false), -1);
  expectFailure("Plik nie istnieje: \n" + missing, "iFunCheckIsStudentExists");
  EXPECT_FALSE(exists(missing));

  EXPECT_EQ(iFunCheckIsStudentExists(&ds, TSystemPath::fromText(missing), "PESEL1", true), 0);
  EXPECT_TRUE(exists(missing));
  EXPECT_TRUE(sqlRows(missing, "select * from sqlite_master").empty());
}

// A directory in place of the file cannot be opened even when creation is allowed, so the call
// returns -1 with the SQLITE_CANTOPEN message.
TEST_F(StudentTablesTest, CheckIsStudentExistsReportsAFileItCannotOpen) {
  const std::string folder = data + "/folder.sqtvk";
  fs::create_directory(cp1250ToUtf8(folder));
  EXPECT_EQ(iFunCheckIsStudentExists(&ds, TSystemPath::fromText(folder), "PESEL1", true), -1);
  expectFailure("SQLite exception: \nSQLITE_CANTOPEN", "iFunCheckIsStudentExists");
}

// Only tables are listed, so the index, the view and the sqlite_stat1 table that analyze creates
// are all left out. Names are added after whatever the vector already holds.
TEST_F(StudentTablesTest, TableListHoldsTablesOnlyAndAppends) {
  sqlExec(file,
          "create table `PESEL1`( id TEXT, comp_name TEXT, value TEXT );"
          "create index `i1` on `PESEL1`( id ); create view `v1` as select * from `PESEL1`;"
          "create table `PESEL2`( id TEXT, comp_name TEXT, value TEXT ); analyze;");
  std::vector<std::string> list = {"earlier"};
  EXPECT_TRUE(bFunGetTableList(&ds, file, list));
  EXPECT_EQ(list, (std::vector<std::string> {"earlier", "PESEL1", "PESEL2"}));

  const std::string missing = data + "/brak.sqtvk";
  EXPECT_FALSE(bFunGetTableList(&ds, TSystemPath::fromText(missing), list));
  expectFailure("Plik nie istnieje: \n:" + missing, "bFunGetTableList");
}

// A display name is the surname, a space, then the first name, with a missing part left empty.
// PESEL3 has no surname, so it shows " Ola". PESEL4's null surname and missing first name give "
// ". The entry passed in stays at the front, and the empty table with the long digit name yields
// no entry.
TEST_F(StudentTablesTest, StudentsListBuildsDisplayNamesAndSurvivesOddTableNames) {
  const std::string odd = "PESEL`1' or '1'='1";
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL2", student(cp1250("Żak"), "Ewa")));
  ASSERT_TRUE(bFunSaveCertData(&ds, file, odd, student("O'Hara", "Jan")));
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL3", {row("DANE UCZNIA", "Imie_DATA_EDIT", "Ola")}));
  sqlExec(file,
          "create table `PESEL4`( id TEXT, comp_name TEXT, value TEXT );"
          "insert into `PESEL4` values( 'DANE UCZNIA', 'Nazwisko_DATA_EDIT', NULL );"
          "create table `PESEL" + std::string(60, '9') + "`( id TEXT, comp_name TEXT, value TEXT );");
  std::vector<TStudentListRecord> list(1);
  ASSERT_TRUE(bFunGetStudentsList(&ds, file, list));
  Rows got;
  for (const TStudentListRecord& s : list) got.push_back({s.DisplayName, s.TableName});
  EXPECT_EQ(got, (Rows {{"", ""}, {cp1250("Żak Ewa"), "PESEL2"}, {"O'Hara Jan", odd}, {" Ola", "PESEL3"},
                        {" ", "PESEL4"}}));
}

// Names as a file made elsewhere may store them read as a text of them
// would: a number, a blob, a text up to a zero byte in it.
TEST_F(StudentTablesTest, StudentsListReadsNamesOfEveryStoredKind) {
  // PESEL5's value column has no declared type, so 12 and 1.5 stay numbers. PESEL6 holds a blob
  // and a text containing a zero byte. Each value is read as its text form, and the text ends
  // before the zero byte.
  sqlExec(file,
          "create table `PESEL5`( id, comp_name, value );"
          "insert into `PESEL5` values( 'DANE UCZNIA', 'Nazwisko_DATA_EDIT', 12 ),"
          "( 'DANE UCZNIA', 'Imie_DATA_EDIT', 1.5 );"
          "create table `PESEL6`( id TEXT, comp_name TEXT, value TEXT );"
          "insert into `PESEL6` values( 'DANE UCZNIA', 'Nazwisko_DATA_EDIT', x'4B6F74' ),"
          "( 'DANE UCZNIA', 'Imie_DATA_EDIT', 'Ala' || char(0) || 'x' );");
  std::vector<TStudentListRecord> list;
  ASSERT_TRUE(bFunGetStudentsList(&ds, file, list)) << ds.ErrorStream.str();
  Rows got;
  for (const TStudentListRecord& s : list) got.push_back({s.DisplayName, s.TableName});
  EXPECT_EQ(got, (Rows {{"12 1.5", "PESEL5"}, {"Kot Ala", "PESEL6"}}));
}

// An empty file lists nothing and still succeeds.
TEST_F(StudentTablesTest, StudentsListOfAnEmptyFileIsEmpty) {
  std::vector<TStudentListRecord> list;
  EXPECT_TRUE(bFunGetStudentsList(&ds, file, list));
  EXPECT_TRUE(list.empty());
}

// A table lacking the expected columns stops the listing with a failure, but the student read
// before it stays in the list. For a missing file, the failure is logged under bFunGetTableList
// with that function's message, not under bFunGetStudentsList.
TEST_F(StudentTablesTest, StudentsListFailureKeepsTheEntriesBeforeIt) {
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL1", student("Nowak", "Anna")));
  sqlExec(file, "create table `PESEL2`( a TEXT )");
  std::vector<TStudentListRecord> list;
  EXPECT_FALSE(bFunGetStudentsList(&ds, file, list));
  expectFailure("SQL exception: \nSQLITE_ERROR", "bFunGetStudentsList");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].DisplayName, "Nowak Anna");

  const std::string missing = data + "/brak.sqtvk";
  EXPECT_FALSE(bFunGetStudentsList(&ds, TSystemPath::fromText(missing), list));
  expectFailure("Plik nie istnieje: \n:" + missing, "bFunGetTableList");
}

// A null column reads as an empty string and returns true. An unknown column name returns false,
// leaves the text unchanged, and logs the library's error.
TEST_F(StudentTablesTest, GetValueReadsAColumnOrKeepsTheText) {
  sqlExec(file, "create table `t`( value TEXT ); insert into `t` values( NULL );");
  CppSQLite3DB db;
  db.openFile(file);
  CppSQLite3Query q = db.runQuery("select * from `t`");
  std::string text = "before";
  EXPECT_TRUE(bFunGetValue(&ds, q, "value", text));
  EXPECT_EQ(text, "");
  text = "kept";
  EXPECT_FALSE(bFunGetValue(&ds, q, "nie_ma", text));
  EXPECT_EQ(text, "kept");
  expectFailure("SQL exception: \nCPPSQLITE_ERROR", "bFunGetValue");
}

// The progress callback runs once per row with (done, total), so these seven rows end at (7, 7).
TEST_F(StudentTablesTest, SaveAndLoadRoundTripInInsertionOrder) {
  std::vector<TDataRecord> list = student("O'Brien", cp1250("Łucja"));
  list.push_back(row("X", "Apostrof", "'"));
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL1", list,
                               [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); }));
  EXPECT_EQ(progress.size(), list.size());
  EXPECT_EQ(progress.back(), std::make_pair(list.size(), list.size()));
  EXPECT_EQ(list[0].value, "O'Brien");  // the caller's rows are not touched
  // The stored rows match the list exactly, including the lone quote and the cp1250 first name.
  EXPECT_EQ(stored("PESEL1"), asRows(list));

  // With an index over every column that the statistics call cheap, a plain
  // scan follows the index; the load still gives the rows in saved order.
  sqlExec(file, "create index `by_value` on `PESEL1`( value, comp_name, id ); analyze;"
                "update sqlite_stat1 set stat = stat || ' sz=1' where idx = 'by_value';");
  EXPECT_EQ(asRows(load("PESEL1")), asRows(list));

  // The same list saved again is stored the same, not doubled again.
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL2", list));
  EXPECT_EQ(stored("PESEL2"), asRows(list));
}

// Load appends to the list it is given, so the old row stays at index 0. A null comp_name reads as
// empty, and only the first 2047 of 3000 characters of a value are kept. An empty table appends
// nothing and still returns true.
TEST_F(StudentTablesTest, LoadAppendsAndReadsNullAsEmptyAndCutsLongTexts) {
  sqlExec(file, "create table `PESEL1`( id TEXT, comp_name TEXT, value TEXT );"
                "insert into `PESEL1` values( 'DANE UCZNIA', NULL, '" + std::string(3000, 'v') + "' );"
                "create table `PESEL2`( id TEXT, comp_name TEXT, value TEXT );");
  std::vector<TDataRecord> list = {row("stary", "wiersz", "")};
  ASSERT_TRUE(bFunLoadCertData(&ds, file, "PESEL1", list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].comp_name, "");
  EXPECT_EQ(list[1].value, std::string(2047, 'v'));

  std::vector<TDataRecord> empty;
  EXPECT_TRUE(bFunLoadCertData(&ds, file, "PESEL2", empty));
  EXPECT_TRUE(empty.empty());
}

// A value of exactly 2047 characters, all quotes, comes back unchanged. The quotes are therefore
// neither cut nor doubled in what is stored.
TEST_F(StudentTablesTest, LongValueFullOfQuotesIsStoredWhole) {
  const std::string value(2047, '\'');
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL1", {row("T", "N", value)}));
  const std::vector<TDataRecord> back = load("PESEL1");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].value, value);
}

// A missing table and a missing file each fail with their own message naming it.
TEST_F(StudentTablesTest, LoadFailures) {
  std::vector<TDataRecord> list;
  EXPECT_FALSE(bFunLoadCertData(&ds, file, "PESEL1", list));
  expectFailure("Tablica nie istnieje: \nPESEL1", "bFunLoadCertData");

  const std::string missing = data + "/brak.sqtvk";
  EXPECT_FALSE(bFunLoadCertData(&ds, TSystemPath::fromText(missing), "PESEL1", list));
  expectFailure("Plik nie istnieje: \n" + missing, "bFunLoadCertData");

  // A column missing from the table leaves its field empty; the load goes on.
  sqlExec(file, "create table `PESEL2`( id TEXT, value TEXT ); insert into `PESEL2` values( 'A', 'B' );");
  EXPECT_TRUE(bFunLoadCertData(&ds, file, "PESEL2", list));
  EXPECT_EQ(asRows(list), (Rows {{"A", "", "B"}}));
  EXPECT_EQ(logged().back()[0], "bFunGetValue");
}

// A directory in place of the file fails with SQLITE_CANTOPEN and logs under the name with
// parentheses.
TEST_F(StudentTablesTest, LoadReportsAFileItCannotRead) {
  const std::string folder = data + "/folder.sqtvk";
  fs::create_directory(cp1250ToUtf8(folder));
  std::vector<TDataRecord> list;
  EXPECT_FALSE(bFunLoadCertData(&ds, TSystemPath::fromText(folder), "PESEL1", list));
  expectFailure("SQL exception: \nSQLITE_CANTOPEN", "bFunLoadCertData()");
}

// A name containing a backquote and a quote is dropped correctly. Dropping a table that is already
// gone still succeeds, a missing file fails, and a read-only database fails with SQLITE_READONLY.
TEST_F(StudentTablesTest, DeleteTable) {
  const std::string odd = "PESEL`1'";
  ASSERT_TRUE(bFunSaveCertData(&ds, file, odd, student("A", "B")));
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL2", student("C", "D")));
  EXPECT_TRUE(bFunDeleteTable(&ds, file, odd));
  EXPECT_TRUE(bFunDeleteTable(&ds, file, odd));  // gone already: no failure
  std::vector<std::string> tables;
  ASSERT_TRUE(bFunGetTableList(&ds, file, tables));
  EXPECT_EQ(tables, std::vector<std::string> {"PESEL2"});

  const std::string missing = data + "/brak.sqtvk";
  EXPECT_FALSE(bFunDeleteTable(&ds, TSystemPath::fromText(missing), "PESEL2"));
  expectFailure("Plik nie istnieje: \n" + missing, "bFunDeleteTable");

  // The fixture edits the header so that SQLite opens the file read only, which makes the drop
  // fail.
  markReadOnly(file.text());
  EXPECT_FALSE(bFunDeleteTable(&ds, file, "PESEL2"));
  expectFailure("SQL exception: \nSQLITE_READONLY", "bFunDeleteTable()");
}

// Saving to an existing table fails and leaves its rows as they were. A missing file is not
// created. A read-only file fails even when there are no rows to save.
TEST_F(StudentTablesTest, SaveFailures) {
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL1", student("A", "B")));
  EXPECT_FALSE(bFunSaveCertData(&ds, file, "PESEL1", {row("X", "Y", "Z")}));
  expectFailure(cp1250("Tablica już istnieje: PESEL1"), "bFunSaveCertData()");
  EXPECT_EQ(stored("PESEL1"), asRows(student("A", "B")));

  const std::string missing = data + "/brak.sqtvk";
  EXPECT_FALSE(bFunSaveCertData(&ds, TSystemPath::fromText(missing), "PESEL1", {}));
  expectFailure("Plik nie istnieje: \n" + missing, "bFunSaveCertData()");
  EXPECT_FALSE(exists(missing));

  markReadOnly(file.text());
  EXPECT_FALSE(bFunSaveCertData(&ds, file, "PESEL2", {}));
  expectFailure("SQLite exception: SQLITE_READONLY", "bFunSaveCertData()");
}

// With an empty former key, the student's table is replaced in place and the callback runs once
// per new row, six times. With a different former key, the old table is dropped and the new one is
// created last, while other tables stay untouched.
TEST_F(StudentTablesTest, ReplaceSwapsTheRowsOfAStudent) {
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL1", student("Stary", "Wpis")));
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL9", student("Inny", "Uczen")));
  std::size_t steps = 0;
  ASSERT_TRUE(bFunReplaceStudent(&ds, file, "", "PESEL1", student("Nowy", "Wpis"),
                                 [&](std::size_t, std::size_t) { ++steps; }));
  EXPECT_EQ(stored("PESEL1"), asRows(student("Nowy", "Wpis")));
  EXPECT_EQ(steps, student("", "").size());

  // A changed PESEL number: the former table goes, the new one holds the rows.
  ASSERT_TRUE(bFunReplaceStudent(&ds, file, "PESEL1", "PESEL2", student("Nowy", "Pesel")));
  std::vector<std::string> tables;
  ASSERT_TRUE(bFunGetTableList(&ds, file, tables));
  EXPECT_EQ(tables, (std::vector<std::string> {"PESEL9", "PESEL2"}));
  EXPECT_EQ(stored("PESEL2"), asRows(student("Nowy", "Pesel")));
  EXPECT_EQ(stored("PESEL9"), asRows(student("Inny", "Uczen")));
}

TEST_F(StudentTablesTest, FailedReplaceLeavesTheOldRows) {
  // Built before any writing, so it is the reference for both failures below.
  const Rows old = asRows(student("Stary", "Wpis"));
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL1", student("Stary", "Wpis")));

  // The new table cannot be made (an index holds its name) after the
  // former table was dropped: the drop is undone.
  sqlExec(file, "create table `inna`( a TEXT ); create index `PESEL2` on `inna`( a );");
  // Code 1 is SQLite's generic error, raised here by the name clash with the index.
  EXPECT_FALSE(bFunReplaceStudent(&ds, file, "PESEL1", "PESEL2", student("Nowy", "Wpis")));
  expectFailure(cp1250("Kod błędu: 1"), "bFunReplaceStudent()");
  EXPECT_EQ(stored("PESEL1"), old);

  // A failure halfway through the rows (the disk filling up, here raised
  // from the progress step) leaves the former rows, not half the new ones.
  const auto failHalfway = [](std::size_t done, std::size_t) {
    // The third progress call throws SQLITE_FULL, whose code 13 appears in the message, so the
    // replace stops partway through the rows.
    if (done == 3) throw CppSQLite3Exception(SQLITE_FULL, "database or disk is full");
  };
  EXPECT_FALSE(bFunReplaceStudent(&ds, file, "", "PESEL1", student("Nowy", "Wpis"), failHalfway));
  expectFailure(cp1250("Na dysku zabrakło miejsca. Zwolnij miejsce na dysku i spróbuj ponownie.\nKod błędu: 13"),
                "bFunReplaceStudent()");
  EXPECT_EQ(stored("PESEL1"), old);

  const std::string missing = data + "/brak.sqtvk";
  // A missing file fails before anything is written.
  EXPECT_FALSE(bFunReplaceStudent(&ds, TSystemPath::fromText(missing), "", "PESEL1", {}));
  expectFailure("Plik nie istnieje: \n" + missing, "bFunReplaceStudent()");
}

// The working copy is worked on through one connection the data store
// keeps; a file put in its place (renamed over it, as an open does, or made
// anew after a deletion) is the one read and written from then on, never
// the one the connection held.
TEST_F(StudentTablesTest, AWorkingCopyPutInPlaceAnewIsTheOneWorkedOn) {
  const std::pair<const char*, std::function<void()>> replacements[] = {
      {"renamed over it",
       [this] {
         // The replacement is built beside the working copy and renamed over it, so the path stays
         // the same but the file is new.
         const TSystemPath next(file.bytes() + ".next");
         sqlExec(next, "create table `PESEL9`( id TEXT, comp_name TEXT, value TEXT );");
         fs::rename(next.bytes(), file.bytes());
       }},
      {"deleted and made anew",
       [this] {
         fs::remove(file.bytes());
         sqlExec(file, "create table `PESEL9`( id TEXT, comp_name TEXT, value TEXT );");
       }},
  };
  for (const auto& [how, replace] : replacements) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL1", student("A", "B")));
    // iFunOpened is read before and after, to see whether the store opened a new connection.
    const int opened = ds.WorkingCopy.iFunOpened();
    EXPECT_EQ(load("PESEL1").size(), student("A", "B").size());
    EXPECT_EQ(ds.WorkingCopy.iFunOpened(), opened);  // the same connection

    replace();
    ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL2", student("C", "D")));
    std::vector<std::string> tables;
    ASSERT_TRUE(bFunGetTableList(&ds, file, tables));
    EXPECT_EQ(tables, (std::vector<std::string> {"PESEL9", "PESEL2"}));
    EXPECT_EQ(stored("PESEL2"), asRows(student("C", "D")));
    // Exactly one reopen follows the replacement, and through it PESEL9 from the new file is
    // visible.
    EXPECT_EQ(ds.WorkingCopy.iFunOpened(), opened + 1);
    // The new file holds no PESEL1, so dropping these two tables leaves it empty and the next case
    // can save PESEL1 again.
    ASSERT_TRUE(bFunDeleteTable(&ds, file, "PESEL2"));
    ASSERT_TRUE(bFunDeleteTable(&ds, file, "PESEL9"));
  }
}

// Bytes written into the working copy in place other than through SQLite
// (a copy made over it, a backup put back), its header left as it was so
// that SQLite's change counter tells its connections nothing, are what the
// next operation reads: the kept connection is opened anew, never read
// from pages it kept of the file as it was.
TEST_F(StudentTablesTest, BytesWrittenIntoTheWorkingCopyOtherThanThroughSqliteAreReadAnew) {
  ASSERT_TRUE(bFunSaveCertData(&ds, file, "PESEL1", student("Adamska", "Ola")));
  ASSERT_EQ(asRows(load("PESEL1")), asRows(student("Adamska", "Ola")));  // its pages now kept
  const int opened = ds.WorkingCopy.iFunOpened();

  std::string bytes;
  {
    std::ifstream in(file.bytes(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The first 100 bytes are SQLite's file header, which holds the change counter. Keeping them
  // unchanged means the header shows no sign of the edit.
  const std::string header = bytes.substr(0, 100);
  // Both names have seven letters, so replacing one with the other keeps every page's size and
  // layout.
  for (std::size_t at = 0; (at = bytes.find("Adamska", at)) != std::string::npos;) bytes.replace(at, 7, "Kowalik");
  ASSERT_EQ(bytes.substr(0, 100), header);
  {
    std::fstream out(file.bytes(), std::ios::binary | std::ios::in | std::ios::out);  // the same file, in place
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The load returns the new name, and exactly one reconnection took place.
  EXPECT_EQ(asRows(load("PESEL1")), asRows(student("Kowalik", "Ola")));
  EXPECT_EQ(ds.WorkingCopy.iFunOpened(), opened + 1);
}
