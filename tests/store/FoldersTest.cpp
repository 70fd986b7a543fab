/*
 * Tests the folder routines of the store: folding Polish letters, building the user's data-folder
 * path under a common level, creating folders, deleting the tmp file, clearing attributes,
 * copying, and installing the files listed in pliki_kat.sqset from the program folder into the
 * data folder. Each test gets fresh TempFolders and a TDataStore. Failures are checked through
 * ds.ErrorStream and through the `error` table of logs.sqdb in the data folder. The routines take
 * and return CP1250 text, while std::filesystem and the helpers here take UTF-8, so paths are
 * converted at each crossing.
 */
#include "store/Folders.h"

#include "store/tables/Calibration.h"

#include "platform/Cp1250.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Turns CP1250 bytes returned by the routines into UTF-8 so std::filesystem and readText can open
// the same path.
std::string u(const std::string& cp) { return cp1250ToUtf8(cp); }
}  // namespace

// Only the eighteen Polish diacritics map to plain letters; ü, Š and á also exist in CP1250 but
// must pass through unchanged.
TEST(Folding, PolishLettersBecomePlainAndNothingElseChanges) {
  const std::pair<const char*, const char*> cases[] = {
      {"Księgowość", "Ksiegowosc"},
      {"ŻÓŁW ŹRÓDŁA", "ZOLW ZRODLA"},
      {"Büro", "Büro"},
      {"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", "ACELNOSZZacelnoszz"},
      {"Šárka", "Šárka"},
  };
  // The UTF-8 literals are converted to CP1250 before folding, and the input is streamed so a
  // failure names its case.
  for (const auto& [in, out] : cases) EXPECT_EQ(strFunFoldPolishLetters(cp1250(in)), cp1250(out)) << in;
}

// Replacing "a" with "aa" gives six letters, not an endless loop, so the scan resumes after each
// inserted text; an empty pattern leaves the string as it was.
TEST(Folding, ReplaceAllScansFromTheStart) {
  std::string s = "aaa";
  vFunReplaceAll(s, "a", "aa");
  EXPECT_EQ(s, "aaaaaa");
  vFunReplaceAll(s, "", "x");
  EXPECT_EQ(s, "aaaaaa");
}

class FoldersTest : public ::testing::Test {
 protected:
  TempFolders dirs;
  TDataStore ds;
  // Path of the error log in the data folder, in UTF-8 because dirs.data() is CP1250.
  std::string log() const { return u(dirs.data()) + "/logs.sqdb"; }
  // Returns the (fun, info) rows of the `error` table, or no rows when no log was written, so
  // tests can assert that nothing was logged.
  std::vector<std::vector<std::string>> logged() const {
    return fs::exists(log()) ? sqlRows(cp1250FromUtf8(log()), "select fun, info from `error`")
                             : std::vector<std::vector<std::string>> {};
  }
};

TEST_F(FoldersTest, DataFolderIsMadeLevelByLevelWithTheFoldedName) {
  // A user part with Polish letters; the folder must appear under its folded name.
  TempFolders polish("Księgowość");
  const std::string expected = cp1250FromUtf8(polish.common()) + "/Kestal-Tarvek/Ksiegowosc";
  // The Kestal-Tarvek level is absent beforehand, so the routine has to make each level itself.
  EXPECT_FALSE(fs::exists(polish.common() + "/Kestal-Tarvek"));
  EXPECT_EQ(strFunGetMainDirPath(&ds).text(), expected);
  EXPECT_TRUE(fs::is_directory(u(expected)));
  EXPECT_EQ(strFunGetMainDirPath(&ds).text(), expected);  // later calls find it
  EXPECT_TRUE(ds.ErrorStream.empty());
}

// The bool picks the folder: true gives the program folder, false the data folder. dirs.data() is
// already CP1250, while the program path needs converting.
TEST_F(FoldersTest, PathsAreFolderSlashName) {
  const std::string d = dirs.data(), p = cp1250FromUtf8(dirs.program());
  EXPECT_EQ(strFunGetProgramDirPath(&ds).text(), p);
  EXPECT_EQ(strFunGetTmpFilePath(&ds).text(), d + "/data_tmp.tmp");
  EXPECT_EQ(strFunGetSettingsFilePath(&ds, true).text(), p + "/ustawienia.sqset");
  EXPECT_EQ(strFunGetSettingsFilePath(&ds, false).text(), d + "/ustawienia.sqset");
  EXPECT_EQ(strFunGetCalibFilePath(&ds, true).text(), p + "/tvk_kalibracja.sqset");
  EXPECT_EQ(strFunGetCalibFilePath(&ds, false).text(), d + "/tvk_kalibracja.sqset");
}

// The common level is set below a regular file, so the data folder cannot exist.
TEST_F(FoldersTest, WithoutADataFolderItsPathsAreEmpty) {
  writeText(dirs.root() + "/file", "x");
  ::setenv("TARVEK_COMMON_DATA_DIR", (dirs.root() + "/file/below").c_str(), 1);
  EXPECT_EQ(strFunGetMainDirPath(&ds).text(), "");
  // Code 20 matches ENOTDIR on Linux: a path component is a file.
  EXPECT_EQ(ds.ErrorStream.str(), cp1250("Błąd uzyskania ścieżki głównego katalagu.\nKod błędu: 20"));
  EXPECT_EQ(strFunGetTmpFilePath(&ds).text(), "");
  EXPECT_EQ(strFunGetSettingsFilePath(&ds, false).text(), "");
  EXPECT_EQ(strFunGetCalibFilePath(&ds, false).text(), "");
  // The program-folder settings path does not depend on the data folder and still resolves.
  EXPECT_NE(strFunGetSettingsFilePath(&ds, true).text(), "");
  EXPECT_TRUE(bFunDeleteTmpFile(&ds));  // nothing there to delete
  // Deleting with an empty folder must not fall back to a file named from the root.
  EXPECT_FALSE(fs::exists("/data_tmp.tmp"));
}

TEST_F(FoldersTest, ALevelThatCannotBeMadeIsReported) {
  // A regular file occupies the Kestal-Tarvek level, so making it fails with code 17, EEXIST; the
  // message names that level, not the full path.
  writeText(dirs.common() + "/Kestal-Tarvek", "a file in the way");
  EXPECT_EQ(strFunGetMainDirPath(&ds).text(), "");
  EXPECT_EQ(ds.ErrorStream.str(), cp1250("Błąd podczas tworzenia katalogu:\n") + cp1250FromUtf8(dirs.common()) +
                                      cp1250("/Kestal-Tarvek\nKod błędu: 17"));
}

TEST_F(FoldersTest, CreateDirReportsUnderTheDataFolderRoutine) {
  const std::string d = strFunGetMainDirPath(&ds).text();
  // An existing folder counts as success, so a second call also returns true.
  EXPECT_TRUE(bFunCreateDir(&ds, TSystemPath::fromText(d + "/grafika")));
  EXPECT_TRUE(bFunCreateDir(&ds, TSystemPath::fromText(d + "/grafika")));
  // Parents are not made, so a/b fails with code 2, ENOENT.
  EXPECT_FALSE(bFunCreateDir(&ds, TSystemPath::fromText(d + "/a/b")));
  EXPECT_EQ(ds.ErrorStream.str(), cp1250("Błąd podczas tworzenia katalogu:\n") + d + cp1250("/a/b\nKod błędu: 2"));
  // The failure is logged under the name of the data-folder routine, not bFunCreateDir.
  EXPECT_EQ(logged().back()[0], "strFunGetMainDirPath()");
}

TEST_F(FoldersTest, DeleteTmpFile) {
  // Text already in the stream shows that a successful delete neither adds nor clears a message.
  ds.ErrorStream << "before";
  EXPECT_TRUE(bFunDeleteTmpFile(&ds));
  EXPECT_EQ(ds.ErrorStream.str(), "before");
  const std::string tmp = strFunGetTmpFilePath(&ds).text();
  writeText(u(tmp), "x");
  EXPECT_TRUE(bFunDeleteTmpFile(&ds));
  EXPECT_FALSE(fs::exists(u(tmp)));

  // A folder at the tmp path makes unlinking fail with code 21, EISDIR.
  fs::create_directories(u(tmp) + "/inside");  // something that cannot be deleted as a file
  EXPECT_FALSE(bFunDeleteTmpFile(&ds));
  EXPECT_EQ(ds.ErrorStream.str(), cp1250("Błąd podczas próby kasowania pliku\n") + tmp + cp1250("\nKod błędu: 21"));
  EXPECT_EQ(logged().back()[0], "bFunDeleteTmpFile()");
}

TEST_F(FoldersTest, ClearAttributesOfAMissingFileSaysNothing) {
  // Makes the data folder first, so only the file itself is missing.
  strFunGetMainDirPath(&ds);
  ds.ErrorStream << "before";
  EXPECT_FALSE(bFunClearFileAttributes(&ds, TSystemPath::fromText(dirs.data() + "/missing")));
  EXPECT_EQ(ds.ErrorStream.str(), "before");
  // A missing file returns false with no message and no log entry.
  EXPECT_TRUE(logged().empty());
  const std::string f = dirs.data() + "/f";
  writeText(u(f), "x");
  // With every permission removed, clearing must give the owner write access back.
  fs::permissions(u(f), fs::perms::none);
  EXPECT_TRUE(bFunClearFileAttributes(&ds, TSystemPath::fromText(f)));
  EXPECT_TRUE((fs::status(u(f)).permissions() & fs::perms::owner_write) != fs::perms::none);
}

TEST_F(FoldersTest, CopyFailureNamesBothFilesAndTheCode) {
  const std::string d = strFunGetMainDirPath(&ds).text();
  writeText(u(d) + "/a", "new");
  writeText(u(d) + "/b", "old");
  // The last argument true refuses to overwrite; the existing target gives code 17 and keeps its
  // old content.
  EXPECT_FALSE(bFunCopyFile(&ds, TSystemPath::fromText(d + "/a"), TSystemPath::fromText(d + "/b"), true));
  EXPECT_EQ(ds.ErrorStream.str(),
            cp1250("Błąd podczas kopiowania pliku.\n\nZ: ") + d + "/a\ndo: " + d + cp1250("/b\n\n Kod błędu: 17"));
  EXPECT_EQ(logged().back()[0], "bFunCopyFile()");
  EXPECT_EQ(readText(u(d) + "/b"), "old");
  // With false the target is overwritten.
  EXPECT_TRUE(bFunCopyFile(&ds, TSystemPath::fromText(d + "/a"), TSystemPath::fromText(d + "/b"), false));
  EXPECT_EQ(readText(u(d) + "/b"), "new");
}

// ------------------------------------------------------------ installation

class InstallTest : public FoldersTest {
 protected:
  // The install list lives in the program folder; the path is CP1250 for sqlExec and sqlRows.
  std::string list() const { return cp1250FromUtf8(dirs.program()) + "/pliki_kat.sqset"; }
  void makeList(const std::string& rows) {
    // Creates the two tables the installer reads, `dir` with folder names and `files` with names
    // and an `update` flag, then runs the given inserts.
    sqlExec(list(), "create table `dir`( name TEXT ); create table `files`( name TEXT, `update` INTEGER );" + rows);
  }
  void ship(const std::string& name, const std::string& text) { writeText(dirs.program() + "/" + name, text); }
  std::string installed(const std::string& name) const { return readText(u(dirs.data()) + "/" + name); }
  // Snapshot of the shipped flags, used to show the program folder is never written.
  std::vector<std::vector<std::string>> flags() const { return sqlRows(list(), "select name, `update` from `files`"); }
};

TEST_F(InstallTest, MissingListIsReported) {
  // Without the list the check fails, names the missing list and logs under its own routine name.
  EXPECT_FALSE(bFunCheckFilesDir(&ds));
  EXPECT_EQ(ds.ErrorStream.str(),
            cp1250("Błąd podczas próby sprawdzenia wymaganych plików / katalogów.\nPlik nie istnieje: ") + list());
  EXPECT_EQ(logged().back()[0], "bFunCheckFilesDir()");
}

TEST_F(InstallTest, FlaggedRowOverwritesOnceThenOnlyMissingCopiesComeBack) {
  // Folder rows go parent first, since bFunCreateDir does not make parents; the settings row is
  // flagged 1, the image row NULL.
  makeList("insert into `dir` values('grafika'); insert into `dir` values('grafika/male');"
           "insert into `files` values('ustawienia.sqset', 1);"
           "insert into `files` values('grafika/orzel.bmp', NULL);");
  fs::create_directories(dirs.program() + "/grafika");
  ship("ustawienia.sqset", "v2");
  ship("grafika/orzel.bmp", "eagle");
  fs::create_directories(u(dirs.data()));
  // An existing user copy that the flagged row must replace on first run.
  writeText(u(dirs.data()) + "/ustawienia.sqset", "v1 with the user's changes");
  const auto shippedFlags = flags();

  ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
  EXPECT_TRUE(fs::is_directory(u(dirs.data()) + "/grafika/male"));
  EXPECT_EQ(installed("ustawienia.sqset"), "v2");
  EXPECT_EQ(installed("grafika/orzel.bmp"), "eagle");
  // What was installed is not recorded in the program list, which stays as shipped.
  EXPECT_EQ(flags(), shippedFlags);  // the program folder is only read

  // On the second run the flagged file is not overwritten again, but the missing unflagged image
  // is copied back.
  writeText(u(dirs.data()) + "/ustawienia.sqset", "changed again");
  fs::remove(u(dirs.data()) + "/grafika/orzel.bmp");
  ASSERT_TRUE(bFunCheckFilesDir(&ds));
  EXPECT_EQ(installed("ustawienia.sqset"), "changed again");
  EXPECT_EQ(installed("grafika/orzel.bmp"), "eagle");

  // A deleted flagged file comes back; a new version of it is installed once.
  fs::remove(u(dirs.data()) + "/ustawienia.sqset");
  // A deleted flagged file is brought back.
  ASSERT_TRUE(bFunCheckFilesDir(&ds));
  EXPECT_EQ(installed("ustawienia.sqset"), "v2");
  // New shipped content is installed once over the user's copy, then the user's next edit
  // survives.
  ship("ustawienia.sqset", "v3");
  writeText(u(dirs.data()) + "/ustawienia.sqset", "the user's own");
  ASSERT_TRUE(bFunCheckFilesDir(&ds));
  EXPECT_EQ(installed("ustawienia.sqset"), "v3");
  writeText(u(dirs.data()) + "/ustawienia.sqset", "the user's own again");
  ASSERT_TRUE(bFunCheckFilesDir(&ds));
  EXPECT_EQ(installed("ustawienia.sqset"), "the user's own again");
  EXPECT_EQ(flags(), shippedFlags);
}

// One program folder, installed for everyone: each user gets the flagged
// file once, whoever started first, and keeps their own copy afterwards.
TEST_F(InstallTest, EveryUserGetsAFlaggedFileOnceFromAProgramFolderThatIsNeverWritten) {
  // The trigger aborts any UPDATE of `files`, so an install that tried to mark rows in the shared
  // list would fail.
  makeList("insert into `files` values('tvk_kalibracja.sqset', 1);"
           "create trigger no_writes before update on `files` begin select raise(abort, 'read only'); end;");
  ship("tvk_kalibracja.sqset", "shipped");
  const std::string listBytes = readText(u(list()));
  // Each user name gives its own data folder; one has Polish letters and a space.
  for (const char* user : {"Księgowość", "nauczyciel 2a"}) {
    SCOPED_TRACE(user);
    ::setenv("TARVEK_USER_NAME", user, 1);
    // bytes() gives the path in the form writeText takes directly.
    const std::string calib = strFunGetMainDirPath(&ds).bytes() + "/tvk_kalibracja.sqset";
    // A copy from an earlier version is replaced on the first run for each user.
    writeText(calib, "of an earlier version");
    ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
    EXPECT_EQ(readText(calib), "shipped");
    writeText(calib, "the user's calibration");
    ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
    EXPECT_EQ(readText(calib), "the user's calibration");
  }
  ::setenv("TARVEK_USER_NAME", "nauczyciel", 1);
  // The shared list is byte for byte unchanged after both users installed.
  EXPECT_EQ(readText(u(list())), listBytes);
  EXPECT_TRUE(logged().empty());
}

TEST_F(InstallTest, FileInAFolderNoRowMakesFailsWithTheCopyMessage) {
  // A file in brak/ with no `dir` row for brak.
  makeList("insert into `files` values('brak/plik.txt', 0);");
  fs::create_directories(dirs.program() + "/brak");
  ship("brak/plik.txt", "x");
  EXPECT_FALSE(bFunCheckFilesDir(&ds));
  // rfind at position 0 checks that the message starts with the copy text; code 2 shows the target
  // folder was missing.
  EXPECT_EQ(ds.ErrorStream.str().rfind(cp1250("Błąd podczas kopiowania pliku.\n\nZ: "), 0), 0u);
  EXPECT_NE(ds.ErrorStream.str().find(cp1250("\n\n Kod błędu: 2")), std::string::npos);
}

TEST_F(InstallTest, AFolderThatCannotBeMadeStopsTheInstallation) {
  // Without a row for a, making a/b fails and stops the run.
  makeList("insert into `dir` values('a/b');");
  EXPECT_FALSE(bFunCheckFilesDir(&ds));
  EXPECT_EQ(ds.ErrorStream.str().rfind(cp1250("Błąd podczas tworzenia katalogu:\n"), 0), 0u);
}

TEST_F(InstallTest, ListWithoutItsTablesIsAnSqlFailure) {
  // The list lacks `files`, so the query fails and the SQLite error code is reported.
  sqlExec(list(), "create table `dir`( name TEXT );");
  EXPECT_FALSE(bFunCheckFilesDir(&ds));
  EXPECT_EQ(ds.ErrorStream.str(), "Sql exception: SQLITE_ERROR");
}

TEST_F(InstallTest, NamesWithQuotesAreRecordedAsThemselves) {
  // A quote in a name must survive the round trip through the record.
  makeList("insert into `files` values('it''s.txt', 1); insert into `files` values('other.txt', 1);");
  ship("it's.txt", "q");
  ship("other.txt", "o");
  ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
  EXPECT_EQ(installed("it's.txt"), "q");
  writeText(u(dirs.data()) + "/it's.txt", "mine");
  writeText(u(dirs.data()) + "/other.txt", "mine too");
  // If the quoted name were recorded differently, it's.txt would look new and the user's copy
  // would be overwritten.
  ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
  EXPECT_EQ(installed("it's.txt"), "mine");
  EXPECT_EQ(installed("other.txt"), "mine too");
}

TEST_F(InstallTest, TheBuiltListInstallsEveryShippedFile) {
  // Uses the real list from the build and ships each file it names.
  dirs.shipFromBuild("pliki_kat.sqset");
  const auto rows = sqlRows(list(), "select `name` from `files`");
  // At least two rows, so the loop below really compares files.
  ASSERT_GE(rows.size(), 2u);
  for (const auto& row : rows) dirs.shipFromBuild(row[0]);
  ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
  EXPECT_TRUE(fs::is_directory(u(dirs.data()) + "/grafika"));
  EXPECT_TRUE(fs::is_directory(u(dirs.data()) + "/aktualizacja"));
  for (const auto& row : rows) EXPECT_EQ(installed(row[0]), readText(dirs.program() + "/" + row[0])) << row[0];
}

// The shipped settings and calibration are readable by all in the program
// folder; the user's copies, installed or brought back, are the user's alone.
TEST_F(InstallTest, TheUsersSettingsAndCalibrationAreClosedToOthersWhateverTheShippedMode) {
  // Both flagged files are shipped readable by all.
  makeList("insert into `files` values('ustawienia.sqset', 1); insert into `files` values('tvk_kalibracja.sqset', 1);");
  for (const char* name : {"ustawienia.sqset", "tvk_kalibracja.sqset"}) {
    ship(name, name);
    fs::permissions(dirs.program() + "/" + name, fs::perms(0644));
  }
  ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
  for (const char* name : {"ustawienia.sqset", "tvk_kalibracja.sqset"})
    EXPECT_EQ(static_cast<unsigned>(fs::status(u(dirs.data()) + "/" + name).permissions()) & 07777, 0600u) << name;
  // Opening the calibration copy up again, then restoring it, must close it to 0600 again.
  fs::permissions(strFunGetCalibFilePath(&ds, false).bytes(), fs::perms(0644));
  ASSERT_TRUE(bFunPrzywrocPlikKalibracji(&ds)) << ds.ErrorStream.str();
  EXPECT_EQ(static_cast<unsigned>(fs::status(strFunGetCalibFilePath(&ds, false).bytes()).permissions()) & 07777, 0600u);
}

// ------------------------------------------------------- whose folder it is

namespace {
// Permission bits including setuid, setgid and sticky, so 01777 can be told from 0777.
unsigned modeOf(const std::string& path) { return static_cast<unsigned>(fs::status(path).permissions()) & 07777; }
}  // namespace

// The user's own folder is closed to everyone else (an earlier version's,
// open for reading, too); a folder that others may write, or that belongs
// to someone else, is refused with a sentence that says why; the common
// level may be shared, but then only as /tmp is (others' entries are theirs).
TEST_F(FoldersTest, TheDataFolderIsTheUsersAloneAndOneOthersMayChangeIsRefused) {
  // data is the user's level in UTF-8; app is the common level.
  const std::string data = u(dirs.data()), app = dirs.common() + "/Kestal-Tarvek";
  const std::string refused = cp1250("Program nie będzie go używał: ktoś inny mógłby podłożyć w nim pliki");
  struct Case {
    const char* what;
    std::function<void()> prepare;
    // Expected message fragment; empty means the folder is accepted.
    std::string said;  // "" when the folder is taken
  };
  const Case cases[] = {
      {"made afresh", [] {}, ""},
      {"an earlier version's, readable by all", [&] { fs::create_directories(data); ::chmod(data.c_str(), 0755); }, ""},
      {"open to all", [&] { fs::create_directories(data); ::chmod(data.c_str(), 0777); },
       cp1250("\nmogą zmieniać także inni użytkownicy (uprawnienia 777).\n")},
      {"open to its group", [&] { fs::create_directories(data); ::chmod(data.c_str(), 0770); },
       cp1250("\nmogą zmieniać także inni użytkownicy (uprawnienia 770).\n")},
      {"someone else's",
       [&] {
         fs::create_directories(data);
         ::chmod(data.c_str(), 0700);
         // Giving the folder to uid 65534 needs root.
         EXPECT_EQ(::chown(data.c_str(), 65534, 65534), 0);
       },
       cp1250("\nnależy do innego użytkownika (")},
      {"a shared level as /tmp is", [&] { fs::create_directories(app); ::chmod(app.c_str(), 01777); }, ""},
      {"a shared level anyone may empty", [&] { fs::create_directories(app); ::chmod(app.c_str(), 0777); },
       cp1250("\nmogą zmieniać także inni użytkownicy (uprawnienia 777), a nie chroni on katalogów")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without root the chown above cannot succeed, so this case is skipped.
    if (std::string(c.what) == "someone else's" && ::geteuid() != 0) continue;  // only root can give it away
    // Removing the common level keeps each case from seeing the previous one's folders.
    fs::remove_all(app);
    c.prepare();
    const std::string path = strFunGetMainDirPath(&ds).text();
    if (c.said.empty()) {
      EXPECT_EQ(path, dirs.data());
      // An accepted folder is tightened to 0700, even one left 0755.
      EXPECT_EQ(modeOf(data), 0700u);
      EXPECT_TRUE(ds.ErrorStream.empty()) << ds.ErrorStream.str();
    } else {
      EXPECT_EQ(path, "");
      EXPECT_NE(ds.ErrorStream.str().find(c.said), std::string::npos) << cp1250ToUtf8(ds.ErrorStream.str());
      EXPECT_NE(ds.ErrorStream.str().find(refused), std::string::npos);
      // Once refused, paths inside the data folder are empty too.
      EXPECT_EQ(strFunGetTmpFilePath(&ds).text(), "");  // nothing is read or written there
    }
    // Cleared so the next case starts with an empty stream.
    ds.ErrorStream.clear();
  }
}

// The record of what was installed is written only when it changes, so a
// start writes nothing; a record that cannot be read keeps the user's own
// copies of flagged files (a calibration made since) and is made afresh.
TEST_F(InstallTest, TheRecordIsWrittenOnlyWhenItChangesAndAnUnreadableOneKeepsTheUsersFiles) {
  // A folder row and a flagged calibration, so the data folder gets a record of the install.
  makeList("insert into `dir` values('grafika'); insert into `files` values('tvk_kalibracja.sqset', 1);");
  ship("tvk_kalibracja.sqset", "shipped");
  ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
  const std::string record = u(dirs.data()) + "/pliki_kat.sqset";
  // The record's inode, or -1 when it is missing; a file made anew would get a different inode.
  const auto inode = [&] {
    struct stat st {};
    return ::stat(record.c_str(), &st) == 0 ? static_cast<long>(st.st_ino) : -1L;
  };
  const long first = inode();
  ASSERT_NE(first, -1L);
  ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
  // A second run with nothing changed keeps the same file.
  EXPECT_EQ(inode(), first);  // nothing changed: not written again

  writeText(u(dirs.data()) + "/tvk_kalibracja.sqset", "the user's calibration");
  // Both a non-database file and an empty file count as unreadable.
  for (const char* broken : {"not a database at all", ""}) {
    SCOPED_TRACE(broken);
    writeText(record, broken);
    ASSERT_TRUE(bFunCheckFilesDir(&ds)) << ds.ErrorStream.str();
    // An unreadable record must not cause the flagged file to overwrite the user's calibration.
    EXPECT_EQ(installed("tvk_kalibracja.sqset"), "the user's calibration");
    // The record is rebuilt, holding the single `files` row.
    EXPECT_EQ(sqlRows(dirs.data() + "/pliki_kat.sqset", "select count(*) from `files`"),
              (std::vector<std::vector<std::string>> {{"1"}}));  // made afresh
  }
  // A later shipped version is still installed once.
  ship("tvk_kalibracja.sqset", "shipped, version 2");
  ASSERT_TRUE(bFunCheckFilesDir(&ds));
  EXPECT_EQ(installed("tvk_kalibracja.sqset"), "shipped, version 2");
}

// Under umask 002 (every user with a private group of her own, as Ubuntu and
// Fedora make new accounts) the program's folders come out as it requires
// them: its common level 0755, the user's level 0700, the shipped folders
// inside 0755. A folder an earlier start (or the user) made there with the
// umask's 0775 is hers when it lies in her home and only her private group
// could write it; the user's level is then closed to the group. Outside
// her home, or with a group of others, it is refused as before.
TEST_F(FoldersTest, UnderUmask002TheFoldersAreMadeAsRequiredAndAPrivateGroupIsNoStranger) {
  // The primary group is private when it has the user's name and lists no members.
  const passwd* pw = ::getpwuid(::geteuid());
  const group* own = pw ? ::getgrgid(pw->pw_gid) : nullptr;
  const bool privateGroup = own && std::string(own->gr_name) == pw->pw_name && !own->gr_mem[0];
  const std::string data = u(dirs.data()), app = dirs.common() + "/Kestal-Tarvek";
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  // Umask 002 makes new folders 0775 unless the routine sets modes itself; the old mask is
  // restored below.
  const mode_t savedMask = ::umask(002);
  struct Case {
    const char* what;
    std::string home;
    bool earlier;  // both levels made 0775 by an earlier start, in the user's primary group
    gid_t group;   // given to both levels when not the user's own
    bool taken;
  };
  // Case fields: HOME, whether both levels were made 0775 beforehand, a foreign group id or 0, and
  // whether the folder should be taken.
  const Case cases[] = {
      {"made afresh", "/nonexistent", false, 0, true},
      {"made earlier, in her home, her private group", dirs.root(), true, 0, privateGroup},
      {"made earlier, outside her home", "/nonexistent", true, 0, false},
      {"made earlier, in her home, a group of others", dirs.root(), true, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only root can give the levels another group, so that case is skipped otherwise.
    if (c.group != 0 && ::geteuid() != 0) continue;  // only root can give a folder another group
    fs::remove_all(app);
    ::setenv("HOME", c.home.c_str(), 1);
    if (c.earlier) {
      // chmod after mkdir sets exactly 0775 regardless of the umask.
      for (const std::string& level : {app, data}) {
        ::mkdir(level.c_str(), 0775);
        ::chmod(level.c_str(), 0775);
        // uid -1 keeps the owner; only the group is changed.
        ASSERT_EQ(::chown(level.c_str(), static_cast<uid_t>(-1), c.group != 0 ? c.group : pw->pw_gid), 0);
      }
    }
    ds.ErrorStream.clear();
    const std::string path = strFunGetMainDirPath(&ds).text();
    if (c.taken) {
      EXPECT_EQ(path, dirs.data()) << cp1250ToUtf8(ds.ErrorStream.str());
      // An earlier common level keeps its 0775; a fresh one is made 0755.
      EXPECT_EQ(modeOf(app), c.earlier ? 0775u : 0755u);
      EXPECT_EQ(modeOf(data), 0700u);
      ASSERT_TRUE(bFunCreateDir(&ds, TSystemPath::fromText(dirs.data() + "/grafika")));
      // A subfolder comes out 0755 despite the umask.
      EXPECT_EQ(modeOf(data + "/grafika"), 0755u);
    } else {
      EXPECT_EQ(path, "");
      // Refusal reports the 775 mode that lets others write.
      EXPECT_NE(ds.ErrorStream.str().find(cp1250("mogą zmieniać także inni użytkownicy (uprawnienia 775)")),
                std::string::npos)
          << cp1250ToUtf8(ds.ErrorStream.str());
    }
  }
  ::umask(savedMask);
  // HOME is restored, or unset if it was absent.
  if (home)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}
