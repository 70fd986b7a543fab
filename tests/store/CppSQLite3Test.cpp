/*
 * Tests the CppSQLite3 wrapper around SQLite: exception codes and message text, and opening,
 * statements, scalar queries and table lookup on CppSQLite3DB. It also covers busy waits, file
 * descriptors, and CppSQLite3Query's stepping, column reads, release and move. thrownBy turns a
 * throw into a value, so each test compares code() and message(). SqliteTest gives each test a
 * fresh t.db with a table t of two rows, ('x', 1) then (NULL, NULL). Several tests end with
 * closeFile, which succeeds only after every query on the connection was released.
 */
#include "store/tables/CppSQLite3.h"

#include "support/TempFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Runs f and returns the exception it threw (code -1 when none).
template <class F>
CppSQLite3Exception thrownBy(F&& f) {
  // Only CppSQLite3Exception is caught; any other exception escapes and fails the test.
  try {
    f();
  } catch (const CppSQLite3Exception& e) {
    return e;
  }
  // The -1 code names UNKNOWN_ERROR, so a missing throw shows up as a mismatched message.
  return CppSQLite3Exception(-1, "nothing thrown");
}

class SqliteTest : public ::testing::Test {
 protected:
  TempFolders dirs;
  // path is initialised from dirs, which is declared first, so the temporary root already exists.
  std::string path = dirs.root() + "/t.db";
  CppSQLite3DB db;
  void SetUp() override {
    db.openFile(TSystemPath::fromText(path));
    db.runStatement("create table `t`( a TEXT, b INTEGER );"
                    "insert into `t` values( 'x', 1 ); insert into `t` values( NULL, NULL );");
  }
};

}  // namespace

TEST(CppSQLite3Exception, CodeNames) {
  // Primary codes and 1000 have names. 26, the extended SQLITE_BUSY_SNAPSHOT, -1 and 99 all read
  // as UNKNOWN_ERROR.
  const std::pair<int, const char*> cases[] = {
      {0, "SQLITE_OK"},         {1, "SQLITE_ERROR"},      {5, "SQLITE_BUSY"},   {8, "SQLITE_READONLY"},
      {14, "SQLITE_CANTOPEN"},  {19, "SQLITE_CONSTRAINT"}, {25, "SQLITE_RANGE"}, {26, "UNKNOWN_ERROR"},
      {100, "SQLITE_ROW"},      {101, "SQLITE_DONE"},     {1000, "CPPSQLITE_ERROR"}, {-1, "UNKNOWN_ERROR"},
      {SQLITE_BUSY_SNAPSHOT, "UNKNOWN_ERROR"}, {99, "UNKNOWN_ERROR"},
  };
  for (const auto& [code, name] : cases) EXPECT_STREQ(CppSQLite3Exception::codeName(code), name) << code;
}

TEST(CppSQLite3Exception, MessageFormatAndCopies) {
  CppSQLite3Exception e(5, "database is locked");
  EXPECT_EQ(e.code(), 5);
  // The message is the code's name, the number in brackets, ": " and the text.
  EXPECT_STREQ(e.message(), "SQLITE_BUSY[5]: database is locked");
  CppSQLite3Exception copy(e);
  EXPECT_STREQ(copy.message(), e.message());
  EXPECT_NE(copy.message(), e.message());  // its own text
  // A null text leaves only the prefix.
  CppSQLite3Exception none(1000, nullptr);
  EXPECT_STREQ(none.message(), "CPPSQLITE_ERROR[1000]: ");
  char* owned = sqlite3_mprintf("from exec");
  CppSQLite3Exception freed(1, owned, true);  // freed here; a leak checker would see otherwise
  EXPECT_STREQ(freed.message(), "SQLITE_ERROR[1]: from exec");
}

TEST(CppSQLite3, OwnFailuresCarryCode1000AndTheirMessages) {
  // A default-constructed connection is not open. Statements and queries throw code 1000, while
  // closeFile does nothing and does not throw.
  CppSQLite3DB closed;
  const auto notOpen = thrownBy([&] { closed.runStatement("select 1"); });
  EXPECT_EQ(notOpen.code(), CPPSQLITE_ERROR);
  EXPECT_STREQ(notOpen.message(), "CPPSQLITE_ERROR[1000]: Database not open");
  EXPECT_STREQ(thrownBy([&] { closed.runQuery("select 1"); }).message(), "CPPSQLITE_ERROR[1000]: Database not open");

  // A default query holds no statement, so every read on it throws.
  CppSQLite3Query empty;
  EXPECT_STREQ(thrownBy([&] { empty.atEnd(); }).message(), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
  EXPECT_STREQ(thrownBy([&] { empty.textByName("a"); }).message(),
               "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
  EXPECT_NO_THROW(closed.closeFile());
}

TEST_F(SqliteTest, ScalarQueries) {
  // This returns column 0 of the first row. The second argument stands in for a NULL (row 2's b
  // gives 42), but no row at all throws.
  EXPECT_EQ(db.runIntQuery("select count(*) from t"), 2);
  EXPECT_EQ(db.runIntQuery("select b from t where a is null", 42), 42);
  const auto noRow = thrownBy([&] { db.runIntQuery("select b from t where 0"); });
  EXPECT_EQ(noRow.code(), CPPSQLITE_ERROR);
  EXPECT_STREQ(noRow.message(), "CPPSQLITE_ERROR[1000]: Invalid scalar query");
}

TEST_F(SqliteTest, HasTableIsExactAndSafe) {
  // The match is exact: "T" misses "t", the quoted text is taken literally, and a name containing
  // a quote is found.
  EXPECT_TRUE(db.hasTable("t"));
  EXPECT_FALSE(db.hasTable("T"));
  EXPECT_FALSE(db.hasTable("x' or '1'='1"));
  db.runStatement("create table `it's` ( a )");
  EXPECT_TRUE(db.hasTable("it's"));
  EXPECT_FALSE(db.hasTable(std::string(5000, 'n')));  // no buffer to overrun
}

TEST_F(SqliteTest, HasTableAnswersForTablesOfTheMainDatabaseOnly) {
  db.runStatement(
      "create table `Kl` ( a ); create index `idx` on t ( a ); create view `widok` as select * from t;"
      "create trigger `wyzwalacz` after insert on t begin select 1; end;"
      "create table `auto` ( id integer primary key autoincrement ); insert into `auto` default values;"
      "create temp table `tymczasowa` ( a )");
  // Only tables of the main schema count, including sqlite_sequence, which autoincrement creates.
  // Indexes, views, triggers, the schema tables, temp tables and "" are all missed.
  const std::pair<const char*, bool> cases[] = {
      {"Kl", true},           {"kl", false},          {"KL", false},           {"auto", true},
      {"sqlite_sequence", true}, {"idx", false},      {"widok", false},        {"wyzwalacz", false},
      {"sqlite_master", false}, {"sqlite_schema", false}, {"tymczasowa", false}, {"", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(db.hasTable(name), expected) << name;
  // Bytes after an embedded NUL keep the name from matching "Kl".
  EXPECT_FALSE(db.hasTable(std::string("Kl\0x", 4)));
  // Each call reads the schema as it is at that moment, not as it was at an earlier call.
  db.runStatement("drop table `Kl`; create table `kL` ( a )");
  EXPECT_FALSE(db.hasTable("Kl"));  // the schema as it is now
  EXPECT_TRUE(db.hasTable("kL"));
}

TEST_F(SqliteTest, StatementsReportChangesAndSqliteFailures) {
  // This returns the number of changed rows: both rows of t, so 2.
  EXPECT_EQ(db.runStatement("update t set b = 7"), 2);
  const auto bad = thrownBy([&] { db.runStatement("select * from nowhere"); });
  EXPECT_EQ(bad.code(), SQLITE_ERROR);
  EXPECT_STREQ(bad.message(), "SQLITE_ERROR[1]: no such table: nowhere");
  EXPECT_EQ(thrownBy([&] { db.runQuery("select from"); }).code(), SQLITE_ERROR);
}

TEST_F(SqliteTest, QueryReadsRowsColumnsAndNulls) {
  CppSQLite3Query q = db.runQuery("select a, b from t order by rowid");
  ASSERT_FALSE(q.atEnd());
  EXPECT_EQ(q.columnCount(), 2);
  EXPECT_EQ(q.columnIndex("b"), 1);
  EXPECT_EQ(q.textByName("a"), "x");
  EXPECT_EQ(q.intByName("b"), 1);
  q.step();
  ASSERT_FALSE(q.atEnd());
  // Row 2 is all NULL. Text reads give "" or the supplied default, and int reads give the supplied
  // default.
  EXPECT_EQ(q.columnType(0), SQLITE_NULL);
  EXPECT_EQ(q.textByName("a"), "");
  EXPECT_EQ(q.textOrDefaultByName("a", "dflt"), "dflt");
  EXPECT_EQ(q.intByName("b", -3), -3);
  EXPECT_EQ(q.textAt(1, "n"), "n");
  // Column names match case-sensitively. Index 2 (past the two columns) and -1 are both rejected.
  EXPECT_STREQ(thrownBy([&] { q.columnIndex("A"); }).message(), "CPPSQLITE_ERROR[1000]: Invalid field name requested");
  EXPECT_STREQ(thrownBy([&] { q.intAt(2); }).message(), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
  EXPECT_STREQ(thrownBy([&] { q.intAt(-1); }).message(), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
  q.step();
  EXPECT_TRUE(q.atEnd());
  q.release();
  EXPECT_STREQ(thrownBy([&] { q.atEnd(); }).message(), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
  db.closeFile();  // every statement was finalized, so the close succeeds
  EXPECT_FALSE(db.isOpen());
}

TEST_F(SqliteTest, AssignmentMovesTheStatement) {
  CppSQLite3Query a = db.runQuery("select a from t");
  CppSQLite3Query b = db.runQuery("select b from t");
  // Move assignment finalises b's old statement and takes a's, leaving a with none.
  b = std::move(a);
  EXPECT_EQ(b.textByName("a"), "x");
  EXPECT_STREQ(thrownBy([&] { a.atEnd(); }).message(), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
  b.release();
  db.closeFile();  // the replaced statement of b was finalized too
}

TEST_F(SqliteTest, CloseWithAnOpenStatementFailsAndKeepsTheConnection) {
  CppSQLite3Query q = db.runQuery("select a from t");
  // Closing with an unreleased query throws and keeps the connection open.
  const auto e = thrownBy([&] { db.closeFile(); });
  EXPECT_STREQ(e.message(), "CPPSQLITE_ERROR[1000]: Unable to close database");
  EXPECT_TRUE(db.isOpen());
  q.release();
  db.closeFile();
}

TEST_F(SqliteTest, BusyTimeoutWaitsForAnotherWriter) {
  CppSQLite3DB other;
  other.openFile(TSystemPath::fromText(path));
  other.runStatement("begin exclusive transaction;");
  // The other connection's exclusive transaction makes the insert wait 50 ms and then fail with
  // SQLITE_BUSY. After the commit, the same insert changes one row.
  db.setBusyWait(50);
  EXPECT_EQ(thrownBy([&] { db.runStatement("insert into t values('y', 2)"); }).code(), SQLITE_BUSY);
  other.runStatement("commit transaction;");
  EXPECT_EQ(db.runStatement("insert into t values('y', 2)"), 1);
}

// A connection tells the descriptor SQLite holds its file open at: that
// very file's, whether SQLite opened it now or took one it kept from a
// connection closed while another held a lock on the file, and on any
// thread; none once closed.
TEST_F(SqliteTest, AConnectionTellsTheDescriptorItsFileIsOpenAt) {
  // The check compares device and inode, so it tests the file's identity rather than the
  // descriptor number.
  const auto sameFile = [](int fd, const std::string& name) {
    struct stat open {}, named {};
    return fd >= 0 && ::fstat(fd, &open) == 0 && ::stat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
  };
  EXPECT_TRUE(sameFile(db.fileDescriptor(), path));
  const std::string other = dirs.root() + "/inny plik ż.db";
  CppSQLite3DB second;
  // The name contains a space and a non-ASCII letter, and the flags create the file.
  second.openSystemPath(TSystemPath(other), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  EXPECT_TRUE(sameFile(second.fileDescriptor(), other));
  EXPECT_NE(second.fileDescriptor(), db.fileDescriptor());

  // Closed while `db` holds a read lock on the file, a connection's
  // descriptor is kept by SQLite and handed to the next one opened on it.
  db.runStatement("begin");
  db.runIntQuery("select count(*) from `t`");
  int kept = -1;
  {
    CppSQLite3DB closed;
    closed.openFile(TSystemPath::fromText(path));
    kept = closed.fileDescriptor();
    closed.closeFile();
    EXPECT_EQ(closed.fileDescriptor(), -1);
    EXPECT_NE(::fcntl(kept, F_GETFD), -1);  // still open, SQLite's
  }
  CppSQLite3DB reopened;
  // The open runs on another thread and is joined before the checks.
  std::thread([&] { reopened.openFile(TSystemPath::fromText(path)); }).join();
  EXPECT_EQ(reopened.fileDescriptor(), kept);
  EXPECT_TRUE(sameFile(reopened.fileDescriptor(), path));
  EXPECT_NE(reopened.fileDescriptor(), db.fileDescriptor());
  // This ends the read lock taken by the begin above.
  db.runStatement("commit");
}
