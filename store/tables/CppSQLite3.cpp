#include "CppSQLite3.h"

#include "SqlText.h"
#include "platform/NativeFiles.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace {

const char* kNames[] = {
    "SQLITE_OK",     "SQLITE_ERROR",  "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
    "SQLITE_BUSY",   "SQLITE_LOCKED", "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
    "SQLITE_IOERR",  "SQLITE_CORRUPT", "SQLITE_NOTFOUND", "SQLITE_FULL",    "SQLITE_CANTOPEN",
    "SQLITE_PROTOCOL", "SQLITE_EMPTY", "SQLITE_SCHEMA",   "SQLITE_TOOBIG",  "SQLITE_CONSTRAINT",
    "SQLITE_MISMATCH", "SQLITE_MISUSE", "SQLITE_NOLFS",   "SQLITE_AUTH",    "SQLITE_FORMAT",
    "SQLITE_RANGE",
};

// Which descriptor a connection's main database file is open at. SQLite
// learns which file it has opened (or which descriptor it kept it can use
// again) by asking fstat about it, before it looks at any other file through
// a descriptor; the unix VFS lets a program stand in for its system calls,
// so fstat is passed through a function that notes, on the thread opening a
// connection, the first descriptor asked about. Every call goes on to the
// system unchanged.
using TFstat = int (*)(int, struct stat*);
TFstat gSystemFstat = nullptr;
thread_local int* tOpenedAt = nullptr;

int notingFstat(int fd, struct stat* st) {
  if (tOpenedAt && *tOpenedAt < 0) *tOpenedAt = fd;
  return gSystemFstat(fd, st);
}

bool standInForFstat() {
  sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
  if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
  gSystemFstat = reinterpret_cast<TFstat>(vfs->xGetSystemCall(vfs, "fstat"));
  return gSystemFstat &&
         vfs->xSetSystemCall(vfs, "fstat", reinterpret_cast<sqlite3_syscall_ptr>(&notingFstat)) == SQLITE_OK;
}

// Before main: no thread uses SQLite yet while its system calls change.
const bool gNotesDescriptors = standInForFstat();

// Runs `open`, noting in `fd` the descriptor the connection's main database
// file is open at (-1 when SQLite did not tell).
template <class Open>
int openNoting(int& fd, Open&& open) {
  fd = -1;
  tOpenedAt = gNotesDescriptors ? &fd : nullptr;
  const int rc = open();
  tOpenedAt = nullptr;
  if (rc != SQLITE_OK) fd = -1;
  return rc;
}

}  // namespace

// ---------------------------------------------------------------- exception

CppSQLite3Exception::CppSQLite3Exception(int errCode, const char* errMessage, bool deleteMessage)
    : mnErrCode(errCode),
      mpszErrMess(sqlite3_mprintf("%s[%d]: %s", codeName(errCode), errCode, errMessage ? errMessage : "")) {
  if (deleteMessage && errMessage) sqlite3_free(const_cast<char*>(errMessage));
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other)
    : mnErrCode(other.mnErrCode), mpszErrMess(other.mpszErrMess ? sqlite3_mprintf("%s", other.mpszErrMess) : nullptr) {}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& other) {
  if (this != &other) {
    char* copy = other.mpszErrMess ? sqlite3_mprintf("%s", other.mpszErrMess) : nullptr;
    sqlite3_free(mpszErrMess);
    mpszErrMess = copy;
    mnErrCode = other.mnErrCode;
  }
  return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() { sqlite3_free(mpszErrMess); }

const char* CppSQLite3Exception::codeName(int code) {
  if (code >= 0 && code <= 25) return kNames[code];
  switch (code) {
    case SQLITE_ROW: return "SQLITE_ROW";
    case SQLITE_DONE: return "SQLITE_DONE";
    case CPPSQLITE_ERROR: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
  }
}

// ---------------------------------------------------------------- query

CppSQLite3Query::CppSQLite3Query() : mpDB(nullptr), mpVM(nullptr), mbEof(true), mnCols(0), mbOwnVM(false) {}

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* vm, bool eof, bool ownVM)
    : mpDB(db), mpVM(vm), mbEof(eof), mnCols(sqlite3_column_count(vm)), mbOwnVM(ownVM) {}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : mpDB(other.mpDB),
      mpVM(other.mpVM),
      mbEof(other.mbEof),
      mnCols(other.mnCols),
      mbOwnVM(other.mbOwnVM),
      mColumnNames(std::move(other.mColumnNames)) {
  other.mpVM = nullptr;
  other.mColumnNames.clear();
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
  if (this != &other) {
    finalizeQuietly();
    mpVM = other.mpVM;
    mbEof = other.mbEof;
    mnCols = other.mnCols;
    mbOwnVM = other.mbOwnVM;
    mpDB = other.mpDB;
    mColumnNames = std::move(other.mColumnNames);
    other.mpVM = nullptr;
    other.mColumnNames.clear();
  }
  return *this;
}

CppSQLite3Query::~CppSQLite3Query() { finalizeQuietly(); }

void CppSQLite3Query::finalizeQuietly() noexcept {
  if (mpVM && mbOwnVM) sqlite3_finalize(mpVM);
  mpVM = nullptr;
}

void CppSQLite3Query::requireStatement() const {
  if (!mpVM) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
}

bool CppSQLite3Query::atEnd() {
  requireStatement();
  return mbEof;
}

int CppSQLite3Query::columnCount() {
  requireStatement();
  return mnCols;
}

void CppSQLite3Query::step() {
  requireStatement();
  const int rc = sqlite3_step(mpVM);
  if (rc == SQLITE_DONE) {
    mbEof = true;
  } else if (rc != SQLITE_ROW) {
    const int frc = sqlite3_finalize(mpVM);
    mpVM = nullptr;
    throw CppSQLite3Exception(frc, sqlite3_errmsg(mpDB));
  }
}

void CppSQLite3Query::release() {
  if (mpVM && mbOwnVM) {
    const int rc = sqlite3_finalize(mpVM);
    mpVM = nullptr;
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(mpDB));
  }
}

int CppSQLite3Query::columnIndex(const std::string& name) {
  requireStatement();
  if (mColumnNames.empty()) {
    // Kept only when SQLite gives every name (it gives none when out of memory).
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(mnCols));
    for (int i = 0; i < mnCols; ++i) {
      const char* col = sqlite3_column_name(mpVM, i);
      if (!col) break;
      names.emplace_back(col);
    }
    if (names.size() == static_cast<std::size_t>(mnCols)) mColumnNames = std::move(names);
  }
  if (!mColumnNames.empty()) {
    for (int i = 0; i < mnCols; ++i)
      if (name == mColumnNames[static_cast<std::size_t>(i)]) return i;
  } else {
    for (int i = 0; i < mnCols; ++i) {
      const char* col = sqlite3_column_name(mpVM, i);
      if (col && name == col) return i;
    }
  }
  throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field name requested");
}

int CppSQLite3Query::columnType(int index) {
  requireStatement();
  if (index < 0 || index > mnCols - 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
  return sqlite3_column_type(mpVM, index);
}

std::string CppSQLite3Query::textByName(const std::string& name) {
  const int i = columnIndex(name);
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(mpVM, i));
  return t ? std::string(t) : std::string();
}

std::string CppSQLite3Query::textAt(int index, const std::string& nullValue) {
  if (columnType(index) == SQLITE_NULL) return nullValue;
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(mpVM, index));
  return t ? std::string(t) : std::string();
}

std::string CppSQLite3Query::textOrDefaultByName(const std::string& name, const std::string& nullValue) {
  return textAt(columnIndex(name), nullValue);
}

int CppSQLite3Query::intAt(int index, int nullValue) {
  if (columnType(index) == SQLITE_NULL) return nullValue;
  return sqlite3_column_int(mpVM, index);
}

int CppSQLite3Query::intByName(const std::string& name, int nullValue) { return intAt(columnIndex(name), nullValue); }

sqlite3_int64 CppSQLite3Query::int64At(int index) {
  requireStatement();
  return sqlite3_column_int64(mpVM, index);
}

// ---------------------------------------------------------------- database

CppSQLite3DB::CppSQLite3DB() : mpDB(nullptr), mnBusyTimeoutMs(60000), mnFileFd(-1) {}

CppSQLite3DB::~CppSQLite3DB() {
  if (mpDB) sqlite3_close_v2(mpDB);
  mpDB = nullptr;
}

bool CppSQLite3DB::isIdle() const {
  return mpDB && sqlite3_get_autocommit(mpDB) != 0 && sqlite3_next_stmt(mpDB, nullptr) == nullptr;
}

void CppSQLite3DB::openFile(const TSystemPath& path, bool make) {
  const std::string& utf8 = path.bytes();
  // The program's own files (working copy, settings, log, ...) hold
  // students' data: one that is made here is the user's alone.
  if (make) platform::native::makePrivateFile(path);
  const int rc = openNoting(mnFileFd, [&] {
    return sqlite3_open_v2(utf8.c_str(), &mpDB, SQLITE_OPEN_READWRITE | (make ? SQLITE_OPEN_CREATE : 0), nullptr);
  });
  if (rc != SQLITE_OK) {
    const std::string msg = mpDB ? sqlite3_errmsg(mpDB) : "";
    if (mpDB) sqlite3_close(mpDB);
    mpDB = nullptr;
    throw CppSQLite3Exception(rc, msg.c_str());
  }
  setBusyWait(mnBusyTimeoutMs);
}

const char* sqliteVfsFor(const TSystemPath& systemPath) {
  return platform::native::offersNoLocks(systemPath) ? "unix-none" : nullptr;
}

void CppSQLite3DB::openSystemPath(const TSystemPath& path, int flags) {
  if (mpDB) closeFile();
  const int rc =
      openNoting(mnFileFd, [&] { return sqlite3_open_v2(path.c_str(), &mpDB, flags, sqliteVfsFor(path)); });
  if (rc != SQLITE_OK) {
    const std::string msg = mpDB ? sqlite3_errmsg(mpDB) : "";
    if (mpDB) sqlite3_close(mpDB);
    mpDB = nullptr;
    throw CppSQLite3Exception(rc, msg.c_str());
  }
  sqlite3_extended_result_codes(mpDB, 1);
  setBusyWait(mnBusyTimeoutMs);
}

void CppSQLite3DB::copyDatabaseFrom(CppSQLite3DB& source) {
  requireOpen();
  source.requireOpen();
  sqlite3_backup* backup = sqlite3_backup_init(mpDB, "main", source.mpDB, "main");
  if (!backup) throw CppSQLite3Exception(sqlite3_extended_errcode(mpDB), sqlite3_errmsg(mpDB));
  const int rc = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    // The failing side carries the message: a source that is no database, or a full target.
    const bool sourceFailed = sqlite3_extended_errcode(source.mpDB) == rc;
    throw CppSQLite3Exception(rc, sqlite3_errmsg(sourceFailed ? source.mpDB : mpDB));
  }
  if (finished != SQLITE_OK) throw CppSQLite3Exception(finished, sqlite3_errmsg(mpDB));
}

int sqlite3SystemErrno(sqlite3* db) {
  if (!db) return 0;
  if (const int e = sqlite3_system_errno(db)) return e;
  int last = 0;
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &last) == SQLITE_OK ? last : 0;
}

TJournalKind journalKindOf(const unsigned char versions[2]) {
  if (versions[0] == 1 && versions[1] == 1) return TJournalKind::Rollback;
  if (versions[0] == 2 && versions[1] == 2) return TJournalKind::Wal;
  return TJournalKind::Other;
}

sqlite3* sqlite3OpenBytes(const std::string& bytes) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size() + 1));
  if (copy) std::memcpy(copy, bytes.data(), bytes.size());
  // SQLite keeps no WAL in memory and refuses a header that asks for one:
  // the copy says rollback journal instead, which reads the same pages.
  if (copy && bytes.size() >= 100 && std::memcmp(copy, "SQLite format 3", 16) == 0 &&
      journalKindOf(copy + kHeaderVersionsAt) == TJournalKind::Wal)
    copy[kHeaderVersionsAt] = copy[kHeaderVersionsAt + 1] = 1;
  if (!copy || sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                                   static_cast<sqlite3_int64>(bytes.size()) + 1,
                                   SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    sqlite3_close(db);  // SQLite freed the copy, or it was never made
    return nullptr;
  }
  return db;
}

void CppSQLite3DB::openBytes(const std::string& bytes) {
  if (mpDB) closeFile();
  mpDB = sqlite3OpenBytes(bytes);
  if (!mpDB) throw CppSQLite3Exception(SQLITE_NOMEM, "deserialize");
  sqlite3_extended_result_codes(mpDB, 1);
}

void CppSQLite3DB::closeFile() {
  if (mpDB) {
    if (sqlite3_close(mpDB) != SQLITE_OK) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to close database");
    mpDB = nullptr;
    mnFileFd = -1;
  }
}

void CppSQLite3DB::setBusyWait(int milliseconds) {
  mnBusyTimeoutMs = milliseconds;
  if (mpDB) sqlite3_busy_timeout(mpDB, mnBusyTimeoutMs);
}

void CppSQLite3DB::requireOpen() const {
  if (!mpDB) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Database not open");
}

// A table of the main database (not a view, not SQLite's own schema) of
// exactly this name, letter case included. Asked of the schema SQLite keeps
// in memory rather than by a scan of sqlite_master, which at thousands of
// tables costs more than the statements that follow the question: SQLite
// finds the table without regard to case, and the name it was made with is
// that of its first column's table.
bool CppSQLite3DB::hasTable(const std::string& table) {
  requireOpen();
  if (table.find('\0') != std::string::npos) return false;  // no name holds one
  if (sqlite3_stricmp(table.c_str(), "sqlite_master") == 0 || sqlite3_stricmp(table.c_str(), "sqlite_schema") == 0)
    return false;
  const int rc =
      sqlite3_table_column_metadata(mpDB, "main", table.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // A table not found is told apart from a schema that could not be read.
    const char* message = sqlite3_errmsg(mpDB);
    if (rc == SQLITE_ERROR && std::strncmp(message, "no such table", 13) == 0) return false;
    throw CppSQLite3Exception(rc, message);
  }
  sqlite3_stmt* vm = prepare("select * from main." + sqlTable(table));
  const char* made = sqlite3_column_count(vm) > 0 ? sqlite3_column_table_name(vm, 0) : nullptr;
  const bool same = made && table == made;
  sqlite3_finalize(vm);
  return same;
}

int CppSQLite3DB::runStatement(const std::string& sql) {
  requireOpen();
  char* err = nullptr;
  const int rc = sqlite3_exec(mpDB, sql.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, err, true);
  return sqlite3_changes(mpDB);
}

sqlite3_stmt* CppSQLite3DB::prepare(const std::string& sql) {
  requireOpen();
  sqlite3_stmt* vm = nullptr;
  const int rc = sqlite3_prepare_v2(mpDB, sql.c_str(), -1, &vm, nullptr);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(mpDB));
  return vm;
}

CppSQLite3Query CppSQLite3DB::runQuery(const std::string& sql) {
  sqlite3_stmt* vm = prepare(sql);
  if (!vm) throw CppSQLite3Exception(SQLITE_MISUSE, "No statement in query");
  const int rc = sqlite3_step(vm);
  if (rc == SQLITE_DONE) return CppSQLite3Query(mpDB, vm, true);
  if (rc == SQLITE_ROW) return CppSQLite3Query(mpDB, vm, false);
  const int frc = sqlite3_finalize(vm);
  throw CppSQLite3Exception(frc, sqlite3_errmsg(mpDB));
}

std::string CppSQLite3DB::readValueStart(const std::string& table, const std::string& column, sqlite3_int64 rowid,
                                         std::size_t most) {
  requireOpen();
  sqlite3_blob* blob = nullptr;
  int rc = sqlite3_blob_open(mpDB, "main", table.c_str(), column.c_str(), rowid, 0, &blob);
  std::string bytes;
  if (rc == SQLITE_OK) {
    bytes.resize(std::min(most, static_cast<std::size_t>(sqlite3_blob_bytes(blob))));
    rc = sqlite3_blob_read(blob, bytes.data(), static_cast<int>(bytes.size()), 0);
  }
  if (rc != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(mpDB);
    sqlite3_blob_close(blob);
    throw CppSQLite3Exception(rc, message.c_str());
  }
  sqlite3_blob_close(blob);
  return bytes;
}

int CppSQLite3DB::runIntQuery(const std::string& sql, int nullValue) {
  CppSQLite3Query q = runQuery(sql);
  if (q.atEnd() || q.columnCount() < 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid scalar query");
  const int v = q.intAt(0, nullValue);
  q.release();
  return v;
}
