// A folder on a file system that offers no file locks (a network share
// without its lock service): this test program stands in for such a file
// system by answering every lock of a file or folder below one folder with
// ENOLCK, as such a file system does, for the program's own calls and for
// SQLite's. Every file command works there; a save holds the document by
// its lock file. The same program stands in for a folder whose flush fails
// (EIO), as a disk that does not confirm a change does.
#include "StudentFixture.h"

#include "app/Startup.h"
#include "platform/NativeFiles.h"
#include "store/Folders.h"
#include "store/files/DocumentFiles.h"
#include "support/StoppedSave.h"

#include <QAction>
#include <QToolButton>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <dlfcn.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string gNoLocksUnder;  // "" while every file system has its locks
// The end of the moment for which the locks there are refused (a kernel
// short of lock records); none: for as long as gNoLocksUnder is set.
std::chrono::steady_clock::time_point gNoLocksUntil {};
// One file whose locks the system refuses with ENOLCK (as a kernel short of
// lock records does) so many more times; -1 for ever.
std::string gRefusedFile;
int gRefusalsLeft = 0;

// Every lock of every file refused (the kernel short of lock records).
bool gNoLocksAnywhere = false;

bool refusedHere(int fd) {
  if (gNoLocksAnywhere) return true;
  if (gNoLocksUnder.empty()) return false;
  if (gNoLocksUntil != std::chrono::steady_clock::time_point {} && std::chrono::steady_clock::now() >= gNoLocksUntil)
    return false;
  char target[PATH_MAX];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  return n > 0 && std::string(target, static_cast<size_t>(n)).rfind(gNoLocksUnder, 0) == 0;
}

bool isLock(int command) {
  // F_GETLK, F_SETLK, F_SETLKW and their open-file-description kinds.
  return (command >= 5 && command <= 7) || (command >= 36 && command <= 38);
}

bool refusedOnce(int fd, int command) {
  if (gRefusedFile.empty() || gRefusalsLeft == 0 || !(command == 6 || command == 7 || command == 37 || command == 38))
    return false;
  char target[PATH_MAX];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  if (n <= 0 || std::string(target, static_cast<size_t>(n)) != gRefusedFile) return false;
  if (gRefusalsLeft > 0) --gRefusalsLeft;
  return true;
}

// A lock below the folder is refused as such a file system refuses it; any
// other call goes on to the C library's `name`.
int answered(const char* name, int fd, int command, void* argument) {
  if ((isLock(command) && refusedHere(fd)) || refusedOnce(fd, command)) {
    errno = ENOLCK;
    return -1;
  }
  using Call = int (*)(int, int, ...);
  const auto call = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
  return call(fd, command, argument);
}

}  // namespace

// The file calls of this program and of the SQLite library it loads come
// here first (the program exports them).
extern "C" int fcntl(int fd, int command, ...) {
  va_list list;
  va_start(list, command);
  void* argument = va_arg(list, void*);
  va_end(list);
  return answered("fcntl", fd, command, argument);
}

extern "C" int fcntl64(int fd, int command, ...) {
  va_list list;
  va_start(list, command);
  void* argument = va_arg(list, void*);
  va_end(list);
  return answered("fcntl64", fd, command, argument);
}

extern "C" int flock(int fd, int operation) {
  if (refusedHere(fd)) {
    errno = ENOLCK;
    return -1;
  }
  using Call = int (*)(int, int);
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "flock"))(fd, operation);
}

namespace {

// A folder whose flush the file system refuses (EIO): "" while every
// folder is flushed.
std::string gFlushFailsUnder;

bool flushRefused(int fd) {
  if (gFlushFailsUnder.empty()) return false;
  struct stat st {};
  char target[PATH_MAX];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && n > 0 &&
         std::string(target, static_cast<size_t>(n)).rfind(gFlushFailsUnder, 0) == 0;
}

}  // namespace

extern "C" int fsync(int fd) {
  if (flushRefused(fd)) {
    errno = EIO;
    return -1;
  }
  using Call = int (*)(int);
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "fsync"))(fd);
}

namespace {

class NoLocksTest : public StudentTest {
 protected:
  std::string share;
  void SetUp() override {
    StudentTest::SetUp();
    share = dirs.root() + "/udział bez blokad";
    fs::create_directories(share);
  }
  // The class file of "Lis Anna" in the share, opened from the menu.
  std::string openedClass() {
    const std::string document = share + "/klasa 2b żółć.sqtvk";
    fs::rename(cp1250ToUtf8(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}})), document);
    script.fileNames = {chosenSystemName(document)};
    FGlowna->OtworzPlikToolButtonClick();
    EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
    return document;
  }
  void TearDown() override {
    gNoLocksUnder.clear();
    gNoLocksUntil = {};
    gNoLocksAnywhere = false;
    gRefusedFile.clear();
    gFlushFailsUnder.clear();
    StudentTest::TearDown();
  }
};

}  // namespace

// Open, "Zapisz" (twice), "Zapisz jako" and the calibration export (a new
// file, then over it) in the folder without locks: no "in use", no word at
// all, and every file holds what it should.
TEST_F(NoLocksTest, EveryFileCommandWorksUnlockedWhereTheFileSystemHasNoLocks) {
  const std::string document = share + "/klasa 2b żółć.sqtvk";
  fs::rename(cp1250ToUtf8(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}})), document);
  gNoLocksUnder = share;
  ASSERT_TRUE(platform::native::offersNoLocks(TSystemPath(document)));
  ASSERT_FALSE(platform::native::offersNoLocks(TSystemPath::fromText(tmp())));

  script.fileNames = {chosenSystemName(document)};
  FGlowna->OtworzPlikToolButtonClick();
  EXPECT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(document));
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
  for (const auto& [surname, pesel] : {std::pair {"Kot", "2"}, std::pair {"Sowa", "3"}}) {
    addStudent(surname, pesel);
    FGlowna->SaveButton->click();
    EXPECT_FALSE(FGlowna->bDataModified);
  }
  const std::string copy = share + "/klasa 2b kopia";
  script.fileNames = {chosenSystemName(copy)};
  FGlowna->findComponentAs<QAction>("Zapiszjako1")->trigger();
  const std::string exported = share + "/kalibracja szkoły";
  for (int round = 0; round < 2; ++round) {
    if (round == 1) script.answers = {IDYES};  // "Wybrany plik już istnieje."
    script.fileNames = {chosenSystemName(exported)};
    FGlowna->findComponentAs<QAction>("Eksportujustawieniakalibracji1")->trigger();
  }
  ASSERT_EQ(script.boxes.size(), 1u) << shownBoxes();
  EXPECT_EQ(script.boxes[0].text, cp1250("Wybrany plik już istnieje.\nCzy chcesz zastąpić istniejący plik ?"));

  gNoLocksUnder.clear();
  const Rows all {{"PESEL1"}, {"PESEL2"}, {"PESEL3"}};
  const std::string tables = "select name from sqlite_master where type='table' order by name";
  EXPECT_EQ(sqlRowsAt(document, tables, false), all);
  EXPECT_EQ(sqlRowsAt(copy + ".sqtvk", tables, false), all);
  EXPECT_EQ(readText(exported + ".sqset"), readText(cp1250ToUtf8(dirs.data()) + "/tvk_kalibracja.sqset"));
}

// A document in a folder whose file system keeps locks, while the system
// refuses its lock with ENOLCK for a moment or for good (a kernel short of
// lock records). "Zapisz" asks again within its wait and never goes on
// unheld: it saves once the lock is granted, is told "in use" while another
// copy of the program (on another machine, say) holds the document, and
// fails with what happened when the lock never comes.
TEST_F(NoLocksTest, ALockTheSystemRefusesIsAskedForAgainNeverDropped) {
  const std::string document = share + "/klasa 2b żółć.sqtvk";
  fs::rename(cp1250ToUtf8(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}})), document);
  ASSERT_FALSE(platform::native::offersNoLocks(TSystemPath(document)));
  script.fileNames = {chosenSystemName(document)};
  FGlowna->OtworzPlikToolButtonClick();
  ASSERT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
  const std::string tables = "select name from sqlite_master where type='table' order by name";
  const std::string saveFailed = cp1250("Błąd kopiowania pliku z\n") + tmp() + "\ndo:\n" + TSystemPath(document).text() +
                                 "\n" +
                                 cp1250("System nie zablokował pliku przed innymi użytkownikami (zabrakło mu blokad "
                                        "albo dysk ich nie przyjął). Spróbuj ponownie za chwilę.\nKod błędu: 37") +
                                 cp1250("\n\nDane nie zostały zapisane.");
  const std::string inUse = cp1250("Plik jest używany przez inny program:\n") + TSystemPath(document).text() +
                            cp1250("\nZamknij program, który go używa, i spróbuj ponownie.\nMożesz też zapisać dane w "
                                   "innym pliku (\"Zapisz jako\").\n\nDane nie zostały zapisane.");
  struct Case {
    const char* what;
    int refusals;
    bool heldElsewhere;
    bool inPlace;       // the document has a second name, so it is written where it is
    std::string shown;  // "" for no message: saved
  } cases[] = {
      {"refused once", 1, false, false, ""},
      {"refused once while another copy holds it", 1, true, false, inUse},
      {"refused once while another copy writes into it", 1, true, true, inUse},
      {"refused once, written into", 1, false, true, ""},
      {"refused for good", -1, false, false, saveFailed},
  };
  int pesel = 2;
  const std::string secondName = share + "/klasa 2b – druga nazwa.sqtvk";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(secondName);
    if (c.inPlace) fs::create_hard_link(document, secondName);
    addStudent("Kot", std::to_string(pesel++));
    const Rows before = sqlRowsAt(document, tables, false);
    // The other copy of the program is saving the document: it holds it
    // while its new file is made.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    struct TOtherCopy {
      pid_t pid = -1;
      void end() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
      }
      ~TOtherCopy() { end(); }
    } other;
    pid_t& holder = other.pid;
    if (c.heldElsewhere) {
      const std::string otherCopy = dirs.root() + "/druga kopia programu.tmp";
      fs::copy_file(document, otherCopy, fs::copy_options::overwrite_existing);
      holder = ::fork();
      if (holder == 0) {
        vFunSetSaveStepHook([&](const std::string& step) {
          const char held = 1;
          if (step == (c.inPlace ? "kept" : "made") && ::write(ready[1], &held, 1) == 1) ::pause();
        });
        TFileFailure why;
        ::_exit(bFunSaveDocument(TSystemPath(otherCopy), TSystemPath(document), why) ? 2 : 10 + why.systemError);
      }
    }
    ::close(ready[1]);
    if (holder > 0) {
      char held = 0;
      const bool standing = ::read(ready[0], &held, 1) == 1;
      if (!standing) {
        int status = 0;
        ::waitpid(holder, &status, 0);
        holder = -1;
        FAIL() << "the other copy's save ended with " << status;
      }
    }
    ::close(ready[0]);
    script.boxes.clear();
    gRefusedFile = document;
    gRefusalsLeft = c.refusals;
    FGlowna->SaveButton->click();
    gRefusedFile.clear();
    other.end();
    if (c.shown.empty()) {
      EXPECT_TRUE(script.boxes.empty()) << shownBoxes();
      EXPECT_EQ(sqlRowsAt(document, tables, false).size(), roots().size());  // every student of the window
      EXPECT_FALSE(FGlowna->bDataModified);
    } else {
      ASSERT_EQ(script.boxes.size(), 1u) << shownBoxes();
      EXPECT_EQ(script.boxes[0].text, c.shown);
      EXPECT_EQ(sqlRowsAt(document, tables, false), before);
      EXPECT_TRUE(FGlowna->bDataModified);
    }
  }
}

// Two copies of the program save one class file at once while the kernel
// refuses every lock in its folder, for a moment or for longer than a save
// waits (short of lock records): the folder granted this copy its locks when
// it opened the file, so the refusal is waited out and told, never taken for
// a file system without locks. The other copy holds the file meanwhile:
// this copy's "Zapisz" says the file is in use, or that the system did not
// lock it, and only the other copy's save is told "saved". Once the
// shortage is over, "Zapisz" saves.
TEST_F(NoLocksTest, TwoSavesAtOnceWhileTheKernelIsShortOfLocksAreNeverBothSaved) {
  const std::string document = openedClass();
  ASSERT_FALSE(HasFailure());
  const std::string tables = "select name from sqlite_master where type='table' order by name";
  const std::string tail = cp1250("\n\nDane nie zostały zapisane.");
  const std::string notLocked = cp1250("Błąd kopiowania pliku z\n") + tmp() + "\ndo:\n" + TSystemPath(document).text() +
                                "\n" +
                                cp1250("System nie zablokował pliku przed innymi użytkownikami (zabrakło mu blokad "
                                       "albo dysk ich nie przyjął). Spróbuj ponownie za chwilę.\nKod błędu: 37") +
                                tail;
  const std::string inUse = cp1250("Plik jest używany przez inny program:\n") + TSystemPath(document).text() +
                            cp1250("\nZamknij program, który go używa, i spróbuj ponownie.\nMożesz też zapisać dane w "
                                   "innym pliku (\"Zapisz jako\").") +
                            tail;
  struct Case {
    const char* what;
    int momentMs;
    std::string shown;
  } cases[] = {
      {"a moment shorter than the save's wait", 100, inUse},
      {"longer than the save's wait", 2000, notLocked},
  };
  const std::string otherCopy = dirs.root() + "/druga kopia programu.tmp";
  fs::copy_file(cp1250ToUtf8(makeDocumentFile({{"7", personalRows("Sowa", "Ewa", "7")}})), otherCopy);
  int pesel = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    addStudent("Kot", std::to_string(pesel++));
    // The other copy of the program (its working copy holds student "7"):
    // its save holds the class file while it makes its new file.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t other = ::fork();
    if (other == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      vFunSetSaveStepHook([&](const std::string& step) {
        char held = 1;
        if (step == "made" && (::write(ready[1], &held, 1) != 1 || ::read(go[0], &held, 1) < 0)) ::_exit(5);
      });
      TFileFailure why;
      ::_exit(bFunSaveDocument(TSystemPath(otherCopy), TSystemPath(document), why) ? 0 : 10 + why.systemError);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1) << "the other copy's save ended early";
    ::close(ready[0]);

    script.boxes.clear();
    gNoLocksUnder = share;
    gNoLocksUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(c.momentMs);
    FGlowna->SaveButton->click();
    const bool savedHere = script.boxes.empty();
    ::close(go[1]);
    int status = 0;
    ::waitpid(other, &status, 0);
    const bool savedThere = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    gNoLocksUnder.clear();
    gNoLocksUntil = {};
    EXPECT_FALSE(savedHere && savedThere) << "both copies were told \"saved\"";
    EXPECT_TRUE(savedThere) << "the other copy ended with " << status;
    ASSERT_EQ(script.boxes.size(), 1u) << shownBoxes();
    EXPECT_EQ(script.boxes[0].text, c.shown);
    EXPECT_TRUE(FGlowna->bDataModified);
    EXPECT_EQ(sqlRowsAt(document, tables, false), (Rows {{"PESEL7"}}));
    EXPECT_FALSE(platform::native::offersNoLocks(TSystemPath(document)));
  }
  // The shortage is over: "Zapisz jako" onto the file (the other copy saved
  // it meanwhile), "Tak" to replacing it, saves.
  script.boxes.clear();
  script.answers = {IDYES};
  script.fileNames = {chosenSystemName(document)};
  FGlowna->findComponentAs<QAction>("Zapiszjako1")->trigger();
  EXPECT_EQ(sqlRowsAt(document, tables, false).size(), roots().size());
}

// While the kernel refuses every lock of every file (short of lock
// records), no folder is taken for one without locks, and nothing is kept
// of that: once the shortage is over the folder is asked again, and a
// folder whose file system refuses locks for good is found to be one.
TEST_F(NoLocksTest, NoFolderIsJudgedWhileTheKernelRefusesEveryLock) {
  const std::string document = share + "/klasa 2b żółć.sqtvk";
  gNoLocksAnywhere = true;
  EXPECT_FALSE(platform::native::offersNoLocks(TSystemPath(document)));
  gNoLocksAnywhere = false;
  gNoLocksUnder = share;
  EXPECT_TRUE(platform::native::offersNoLocks(TSystemPath(document)));
}

// The data folder itself on such a file system (a network home without its
// lock service): the single-instance lock cannot be had, so nothing would
// keep a second copy (another login, another machine) off the same working
// copy. The start says so, with the lock file and the system's code, and
// the program does not run on; the same where the lock file cannot be made
// at all.
TEST_F(NoLocksTest, ADataFolderWithoutLocksIsToldAtStartAndTheProgramDoesNotRunUnguarded) {
  struct Case {
    const char* what;
    int code;
  };
  for (const Case& c : {Case {"no locks", ENOLCK}, Case {"a folder under the lock's name", EISDIR}}) {
    SCOPED_TRACE(c.what);
    ::setenv("TARVEK_COMMON_DATA_DIR", (dirs.root() + "/" + c.what).c_str(), 1);
    TSystemPath own;
    std::string message;
    ASSERT_TRUE(bFunFindMainDir(own, message));
    if (c.code == ENOLCK)
      gNoLocksUnder = own.bytes();
    else
      fs::create_directory(own.bytes() + "/KESTAL-TARVEK.lock");
    script.boxes.clear();
    EXPECT_TRUE(bFunProgramJuzUruchomiony());
    gNoLocksUnder.clear();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].caption, cp1250("Błąd"));
    EXPECT_EQ(script.boxes[0].flags, MB_OK | MB_ICONSTOP);
    const std::string text = cp1250ToUtf8(script.boxes[0].text);
    EXPECT_TRUE(text.starts_with("Nie można założyć blokady w katalogu danych programu:\n" + own.bytes() +
                                 "/KESTAL-TARVEK.lock\n"))
        << text;
    EXPECT_TRUE(text.ends_with("Kod błędu: " + std::to_string(c.code))) << text;
  }
  ::setenv("TARVEK_COMMON_DATA_DIR", dirs.common().c_str(), 1);
}

// Two sessions of one account (two machines with a shared home) save one
// class file at once in the folder without locks: the other session holds
// the file by its lock file beside it while it makes its new file, so this
// session's "Zapisz" says the file is in use and the other's save stands.
// A lock file left by a save that was killed is taken over: "Zapisz" saves
// without a word; one of a save on another machine is respected. No lock
// file is left beside the file.
TEST_F(NoLocksTest, TwoSessionsSavingAtOnceWithoutLocksAreNeverBothSaved) {
  gNoLocksUnder = share;
  const std::string document = openedClass();
  ASSERT_FALSE(HasFailure());
  // The tables of the document, as a reader with locks reads them.
  auto tablesNow = [&] {
    gNoLocksUnder.clear();
    const Rows tables = sqlRowsAt(document, "select name from sqlite_master where type='table' order by name", false);
    gNoLocksUnder = share;
    return tables;
  };
  const std::string inUse = cp1250("Plik jest używany przez inny program:\n") + TSystemPath(document).text() +
                            cp1250("\nZamknij program, który go używa, i spróbuj ponownie.\nMożesz też zapisać dane w "
                                   "innym pliku (\"Zapisz jako\").\n\nDane nie zostały zapisane.");
  const std::string otherCopy = dirs.root() + "/druga sesja/data_tmp.tmp";
  fs::create_directories(dirs.root() + "/druga sesja");
  const std::string lockFile = share + "/.~lock.klasa 2b żółć.sqtvk#";
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  const struct passwd* account = ::getpwuid(::geteuid());
  ASSERT_NE(account, nullptr);
  enum class Other { Saving, Killed, OnAnotherMachine };
  struct Case {
    const char* what;
    Other other;
    std::string shown;  // "" for no message: saved
  } cases[] = {
      {"the other session's save at work", Other::Saving, inUse},
      {"left by the other session's save, killed", Other::Killed, ""},
      {"a save at work on another machine", Other::OnAnotherMachine, inUse},
  };
  int pesel = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    addStudent("Kot", std::to_string(pesel++));
    const Rows before = tablesNow();
    fs::copy_file(document, otherCopy, fs::copy_options::overwrite_existing);
    std::optional<StoppedSave> other;
    if (c.other == Other::OnAnotherMachine) {
      writeText(lockFile, std::string(account->pw_name) + "\ninny komputer\n" + std::to_string(::getpid()) +
                              "\n2026-12-13 08:15:02\n");
    } else {
      other.emplace("copied", c.other == Other::Killed, [&] {
        TFileFailure why;
        return bFunSaveDocument(TSystemPath(otherCopy), TSystemPath(document), why) ? 0 : 10 + why.systemError;
      });
    }
    if (c.other == Other::Killed) {
      ASSERT_TRUE(WIFSIGNALED(other->finish()));
      EXPECT_TRUE(fs::exists(lockFile)) << "the killed save left no lock file";
    } else if (c.other == Other::Saving) {
      ASSERT_TRUE(other->standing()) << "the other session's save ended early";
      // Who holds it and since when, in four lines.
      const std::string holder = readText(lockFile);
      EXPECT_TRUE(holder.starts_with(std::string(account->pw_name) + "\n" + host + "\n")) << holder;
      EXPECT_EQ(std::count(holder.begin(), holder.end(), '\n'), 4) << holder;
    }
    script.boxes.clear();
    FGlowna->SaveButton->click();
    if (c.shown.empty()) {
      EXPECT_TRUE(script.boxes.empty()) << shownBoxes();
      EXPECT_EQ(tablesNow().size(), roots().size());
      EXPECT_FALSE(FGlowna->bDataModified);
    } else {
      ASSERT_EQ(script.boxes.size(), 1u) << shownBoxes();
      EXPECT_EQ(script.boxes[0].text, c.shown);
      EXPECT_TRUE(FGlowna->bDataModified);
      if (other) {
        const int status = other->finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      } else {
        fs::remove(lockFile);  // by hand, once that machine's save is known to be over
      }
      EXPECT_EQ(tablesNow(), before);
      // The other session's save is the file now: this one opens it again.
      script.fileNames = {chosenSystemName(document)};
      script.answers = {IDNO};  // "Czy chcesz zapisać zmiany ?"
      FGlowna->OtworzPlikToolButtonClick();
    }
    EXPECT_FALSE(fs::exists(lockFile));
  }
}

// The folder's flush fails once the save's file has taken the document's
// name: the data are in the file, so "Zapisz" is a save; it says that the
// disk did not confirm it, with the system's code, and the next "Zapisz"
// saves at once, asking nothing about its own save.
TEST_F(NoLocksTest, ASaveWhoseFolderFlushFailsIsASaveThatTheDiskDidNotConfirm) {
  const std::string document = openedClass();
  ASSERT_FALSE(HasFailure());
  const std::string tables = "select name from sqlite_master where type='table' order by name";
  addStudent("Kot", "2");
  gFlushFailsUnder = share;
  script.boxes.clear();
  FGlowna->SaveButton->click();
  gFlushFailsUnder.clear();
  ASSERT_EQ(script.boxes.size(), 1u) << shownBoxes();
  EXPECT_EQ(script.boxes[0].text,
            cp1250("Dane zostały zapisane w pliku:\n") + TSystemPath(document).text() +
                cp1250("\nale dysk nie potwierdził zapisu: po awarii komputera plik mógłby się okazać taki jak przed "
                       "zapisem. Sprawdź dysk i zapisz dane ponownie.\nKod błędu: 5"));
  EXPECT_EQ(script.boxes[0].flags, MB_OK | MB_ICONWARNING);
  EXPECT_FALSE(FGlowna->bDataModified);
  EXPECT_EQ(sqlRowsAt(document, tables, false), (Rows {{"PESEL1"}, {"PESEL2"}}));

  addStudent("Sowa", "3");
  script.boxes.clear();
  FGlowna->SaveButton->click();
  EXPECT_TRUE(script.boxes.empty()) << shownBoxes();
  EXPECT_FALSE(FGlowna->bDataModified);
  EXPECT_EQ(sqlRowsAt(document, tables, false), (Rows {{"PESEL1"}, {"PESEL2"}, {"PESEL3"}}));
}
