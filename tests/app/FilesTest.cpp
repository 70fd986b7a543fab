#include "StudentFixture.h"

#include "store/files/DocumentFiles.h"
#include "store/tables/StudentTables.h"
#include "support/OtherUsers.h"

#include <QCoreApplication>
#include <QAction>
#include <QKeyEvent>
#include <QToolButton>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

class FilesTest : public StudentTest {
 protected:
  std::string u(const std::string& path) const { return cp1250ToUtf8(path); }
  // The shared class file `path` (one student, Lis) opened, a student (Kot)
  // added, and a colleague's own version saved into the file meanwhile.
  void openAndChangeWhileAColleagueSaves(const std::string& path);
};

TEST_F(FilesTest, OpenFromTheMenuCopiesTheFileIntoTheWorkingCopy) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  script.fileNames = {chosenName(path)};
  FGlowna->OtworzPlikToolButtonClick();
  ASSERT_EQ(script.fileDialogs.size(), 1u);
  EXPECT_EQ(script.fileDialogs[0].title, "Wczytaj plik");
  EXPECT_EQ(script.fileDialogs[0].filter, "Tarvek(*.sqtvk)|*.sqtvk");
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), path);
  // The same tables and rows.
  EXPECT_EQ(stored("PESEL1"), sqlRows(path, "select id, comp_name, value from `PESEL1` order by rowid"));
  EXPECT_EQ(tables(), (std::vector<std::string> {"PESEL1"}));
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(FilesTest, AReadOnlyFileOpensWithoutAWordAndCanBeSavedAgain) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  fs::permissions(u(path), fs::perms::owner_read | fs::perms::group_read);
  open(path);
  EXPECT_TRUE(script.boxes.empty());
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), path);
  EXPECT_NE(fs::status(u(path)).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(fs::status(u(tmp())).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(FGlowna->Zapisz1Click());
}

TEST_F(FilesTest, AFileThatCannotBeReadChangesNothing) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  open(path);
  const std::string missing = documentPath("brak.sqtvk");
  script.fileNames = {chosenName(missing)};
  FGlowna->OtworzPlikToolButtonClick();
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, cp1250("Błąd kopiowania pliku\nz :") + missing + "\ndo :" + tmp() +
                                      cp1250("\nWybrany plik lub jego katalog już nie istnieje (został usunięty "
                                             "albo przeniesiony).\nKod błędu: 2\nDane świadectw nie zostały "
                                             "wczytane."));
  EXPECT_EQ(script.boxes[0].caption, cp1250("Błąd"));
  // The document open before stays open: file name, tree and working copy.
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), path);
  EXPECT_EQ(tables(), (std::vector<std::string> {"PESEL1"}));
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
  EXPECT_EQ(sqlRows(dirs.data() + "/logs.sqdb", "select fun from error"),
            (Rows {{"bFunWczytajPlikSwiadectw()"}}));
}

// A path that names no file (nothing there, a folder, a name below a file)
// leaves the status bar empty without a word, as one of 5 characters or
// fewer leaves it alone.
TEST_F(FilesTest, TheCommandLineOpensALongEnoughPathOfAFile) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  const std::string folder = documentPath(cp1250("klasy żółć 2b"));
  fs::create_directories(u(folder));
  const std::pair<std::string, std::string> cases[] = {
      {"a.sq", ""},          {documentPath("nie-ma.sqtvk"), ""}, {"\"" + path + "\"", ""},
      {folder, ""},          {folder + "/", ""},                  {path + "/klasa.sqtvk", ""},
      {path, path}};
  for (const auto& [argument, status] : cases) {
    FGlowna->StatusBar->setSimpleText("before");
    vFunOtworzPlikZLiniiPolecen(TSystemPath::fromText(argument));
    EXPECT_EQ(FGlowna->StatusBar->SimpleText(), argument.size() <= 5 ? "before" : status) << argument;
  }
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
  EXPECT_TRUE(script.boxes.empty()) << shownBoxes();
}

// Started in the class folder with the document's own name, as
// `./scripts/run.sh "klasa 2b.sqtvk"` starts it: the document opens, and the
// program knows its folder (shown whole, where "Zapisz jako" starts).
TEST_F(FilesTest, TheCommandLineOpensANameRelativeToTheFolderItWasStartedIn) {
  const std::string folder = dirs.root() + "/klasa 2b żółć";
  fs::create_directories(folder);
  fs::copy_file(u(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}})), folder + "/klasa 2b.sqtvk");
  const fs::path started = fs::current_path();
  fs::current_path(folder);
  vFunOtworzPlikZLiniiPolecen(TSystemPath("klasa 2b.sqtvk"));
  FGlowna->Zapiszjako1Click();  // cancelled
  fs::current_path(started);
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
  EXPECT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(folder + "/klasa 2b.sqtvk"));
  ASSERT_EQ(script.fileDialogs.size(), 1u);
  EXPECT_EQ(script.fileDialogs[0].folder, TSystemPath(folder));
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(FilesTest, SaveWritesTheWorkingCopyOverTheOpenFile) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  open(path);
  addStudent("Kot", "2");
  ASSERT_TRUE(FGlowna->bDataModified);
  EXPECT_TRUE(FGlowna->Zapisz1Click());
  EXPECT_FALSE(FGlowna->bDataModified);
  EXPECT_EQ(sqlRows(path, "select count(*) from sqlite_master where type='table'"), (Rows {{"2"}}));
  EXPECT_TRUE(script.fileDialogs.empty());
}

TEST_F(FilesTest, AFailedSaveSaysSoAndLeavesTheFileAndTheFlag) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  open(path);
  addStudent("Kot", "2");
  fs::remove(u(path));
  fs::create_directory(u(path));  // something no file can replace
  fs::create_directory(u(path) + "/inside");
  script.boxes.clear();
  EXPECT_FALSE(FGlowna->Zapisz1Click());
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0], (TShownBox {cp1250("Błąd kopiowania pliku z\n") + tmp() + "\ndo:\n" + path +
                                             cp1250("\nWybrana nazwa jest nazwą katalogu, a nie pliku. Wybierz plik.\nKod "
                                                    "błędu: 21\n\nDane nie zostały zapisane."),
                                         cp1250("Błąd"), MB_OK | MB_ICONSTOP}));
  EXPECT_TRUE(FGlowna->bDataModified);
  EXPECT_TRUE(fs::exists(u(path) + "/inside"));
  EXPECT_TRUE(fs::exists(u(tmp())));  // the work is still there to save elsewhere
}

TEST_F(FilesTest, SaveOfANewDocumentAsksForAFileAndCancelKeepsTheFlag) {
  addStudent("Kot", "2");
  script.fileNames = {std::nullopt};
  EXPECT_FALSE(FGlowna->Zapisz1Click());
  ASSERT_EQ(script.fileDialogs.size(), 1u);
  EXPECT_EQ(script.fileDialogs[0].title, "Zapisz");
  EXPECT_EQ(script.fileDialogs[0].fileName, "nowy");
  EXPECT_TRUE(FGlowna->bDataModified);

  const std::string target = documentPath("nowa.sqtvk");
  script.fileNames.push_back(chosenName(target));
  EXPECT_TRUE(FGlowna->Zapisz1Click());
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), target);
  EXPECT_EQ(sqlRows(target, "select name from sqlite_master"), (Rows {{"PESEL2"}}));
}

TEST_F(FilesTest, SaveAsAsksBeforeReplacingAFile) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  const std::string other = makeDocumentFile({{"9", personalRows("Inny", "Ktos", "9")}}, "inny.sqtvk");
  open(path);
  const TShownBox question {cp1250("Wybrany plik już istnieje.\nCzy chcesz zastąpić istniejący plik ?"), "Zapisz",
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2};
  script.fileNames = {chosenName(other), chosenName(other)};
  script.answers = {IDNO, IDYES};
  EXPECT_FALSE(FGlowna->bFunZapiszNowyPlikSwiadectw());
  EXPECT_EQ(sqlRows(other, "select name from sqlite_master"), (Rows {{"PESEL9"}}));
  FGlowna->Zapiszjako1Click();
  EXPECT_EQ(script.boxes, (std::vector<TShownBox> {question, question}));
  EXPECT_EQ(sqlRows(other, "select name from sqlite_master"), (Rows {{"PESEL1"}}));
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), other);
}

TEST_F(FilesTest, ANewDocumentWithoutStudentsSavesAsAnEmptyDatabase) {
  const std::string target = documentPath("pusty.sqtvk");
  script.fileNames = {chosenName(target)};
  EXPECT_TRUE(FGlowna->bFunZapiszNowyPlikSwiadectw());
  EXPECT_TRUE(fs::exists(u(target)));
  EXPECT_TRUE(sqlRows(target, "select name from sqlite_master").empty());
}

TEST_F(FilesTest, NewDocumentAsksToSaveAndACancelledSaveResetsNothing) {
  open(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}));
  FGlowna->StatusBar->setSimpleText("");  // as after "Nowy plik": no file yet
  FGlowna->bDataModified = true;
  script.answers = {IDYES};
  script.fileNames = {std::nullopt};
  FGlowna->NowyPlikToolButtonClick();
  EXPECT_EQ(script.boxes[0],
            (TShownBox {cp1250("Czy chcesz zapisać zmiany ?"), "Edycja", MB_YESNOCANCEL | MB_ICONQUESTION}));
  EXPECT_EQ(FGlowna->TreeView->topLevelItemCount(), 1);
  EXPECT_TRUE(fs::exists(u(tmp())));

  script.answers = {IDNO};
  FGlowna->NowyPlikToolButtonClick();
  EXPECT_EQ(FGlowna->TreeView->topLevelItemCount(), 0);
  EXPECT_FALSE(fs::exists(u(tmp())));
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), "");
  EXPECT_TRUE(FGlowna->bDataModified);  // the reset leaves the flag as it was
}

TEST_F(FilesTest, OpenStopsWhenTheWantedSaveDoesNotHappen) {
  open(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}));
  FGlowna->StatusBar->setSimpleText("");
  FGlowna->bDataModified = true;
  const std::string other = makeDocumentFile({{"9", personalRows("Inny", "Ktos", "9")}}, "inny.sqtvk");
  script.answers = {IDYES};
  script.fileNames = {std::nullopt, chosenName(other)};  // the save-as is cancelled
  FGlowna->OtworzPlikToolButtonClick();
  EXPECT_EQ(script.fileDialogs.size(), 1u);  // no open dialog followed
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
  EXPECT_TRUE(fs::exists(u(tmp())));
}

TEST_F(FilesTest, ClosingWithChangesOffersTheSaveFirst) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  open(path);
  addStudent("Kot", "2");
  script.boxes.clear();
  script.answers = {IDYES, IDNO};
  FGlowna->show();
  FGlowna->close();
  ASSERT_EQ(script.boxes.size(), 2u);
  EXPECT_EQ(script.boxes[1].caption, "Koniec");
  EXPECT_FALSE(FGlowna->bDataModified);  // saved; the exit was refused
  EXPECT_EQ(sqlRows(path, "select count(*) from sqlite_master"), (Rows {{"2"}}));
  EXPECT_TRUE(FGlowna->isVisible());
}

// SQLite's code for it (26) would read as a system error: none is shown.
TEST_F(FilesTest, AFileThatIsNoDocumentIsRefusedAndChangesNothing) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  open(path);
  const std::string text = documentPath("notatki.sqtvk");
  writeText(u(text), "To nie jest plik z danymi uczniów.\n");
  script.fileNames = {chosenName(text)};
  FGlowna->OtworzPlikToolButtonClick();
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0], (TShownBox {cp1250("Wybrany plik nie jest plikiem świadectw albo jest uszkodzony:\n") +
                                             text + cp1250("\nDane świadectw nie zostały wczytane."),
                                         cp1250("Błąd"), MB_OK | MB_ICONSTOP}));
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), path);
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
  EXPECT_EQ(tables(), (std::vector<std::string> {"PESEL1"}));
}

// A class file whose tables are all in order but one row of which is
// damaged (its record says its value is 8 letters longer than it is): its
// students are listed while the whole file is checked, and never shown, as
// the check refuses the file. The document open before stays open.
TEST_F(FilesTest, AClassFileWithADamagedRowIsRefusedAndItsStudentsNeverShow) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  open(path);
  Rows rows = personalRows("Kot", "Jan", "2");
  rows.push_back({"DANE UCZNIA", "Pole1", std::string(200, 'x')});
  const std::string damaged =
      makeDocumentFile({{"2", rows}, {"3", personalRows(cp1250("Żak"), "Ola", "3")}}, cp1250("klasa 3b – uszkodzona.sqtvk"));
  {
    std::fstream file(u(damaged), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Header: its size, the serial types of 'DANE UCZNIA', 'Pole1' and 200 letters.
    const std::size_t at = bytes.find(std::string("\x05\x23\x17\x83\x1d", 5) + "DANE UCZNIAPole1");
    ASSERT_NE(at, std::string::npos);
    file.seekp(static_cast<std::streamoff>(at + 4));
    file.put('\x2d');
  }
  script.fileNames = {chosenName(damaged)};
  FGlowna->OtworzPlikToolButtonClick();
  ASSERT_EQ(script.boxes.size(), 1u);
  const std::string refused = cp1250("Wybrany plik nie jest plikiem świadectw albo jest uszkodzony:\n") + damaged;
  EXPECT_EQ(script.boxes[0].text.substr(0, refused.size()), refused);
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), path);
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
  EXPECT_EQ(tables(), (std::vector<std::string> {"PESEL1"}));
  EXPECT_EQ(FGlowna->StudentsList.size(), 1u);
}

// The open lists the students of the copy it checks, beside the working
// copy in the data folder: under a home folder with Polish letters it finds
// that copy as well, so the log gets no word of a missing file.
TEST_F(PolishHomeTest, OpenListsTheStudentsWithoutAWordInTheLog) {
  ASSERT_NE(dirs.data().find(cp1250("józef")), std::string::npos);
  const std::string path = makeDocumentFile(
      {{"1", personalRows("Lis", "Anna", "1")}, {"2", personalRows(cp1250("Żak"), cp1250("Łucja"), "2")}},
      cp1250("klasa 2b żółć.sqtvk"));
  script.fileNames = {chosenName(path)};
  FGlowna->OtworzPlikToolButtonClick();
  EXPECT_TRUE(script.boxes.empty()) << shownBoxes();
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), path);
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna", cp1250("Żak Łucja")}));
  EXPECT_EQ(loggedErrors(), Rows {});
}

// A student whose name row holds megabytes (a file made elsewhere): the
// open reads of each name no more than a stored value can hold, and lists
// the student by the start of it.
TEST_F(PolishHomeTest, AnOpenReadsOfANameNoMoreThanAValueHolds) {
  const std::string path =
      makeDocumentFile({{"1", personalRows(std::string(3 << 20, 'W'), "Anna", "1")},
                        {"2", personalRows("Lis", cp1250("Łucja"), "2")}},
                       cp1250("klasa 2b żółć.sqtvk"));
  struct TNameReads {
    std::vector<std::size_t> bytes;
    TNameReads() {
      vFunSetStudentNameReadHook([this](std::size_t read) { bytes.push_back(read); });
    }
    ~TNameReads() { vFunSetStudentNameReadHook({}); }
  } reads;
  script.fileNames = {chosenName(path)};
  FGlowna->OtworzPlikToolButtonClick();
  EXPECT_TRUE(script.boxes.empty()) << shownBoxes();
  EXPECT_EQ(roots(), (std::vector<std::string> {cp1250("Lis Łucja"), std::string(99, 'W')}));
  ASSERT_FALSE(reads.bytes.empty());
  EXPECT_LE(*std::max_element(reads.bytes.begin(), reads.bytes.end()), decltype(TDataRecord::value)::capacity);
}

TEST_F(FilesTest, NamesInAnyScriptOpenAndSaveUnderExactlyThatName) {
  const fs::path folder = fs::path(dirs.root()) / "Классы";
  fs::create_directories(folder);
  const std::string path = (folder / "3а Иванова.sqtvk").string();
  fs::copy_file(u(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}})), path);
  script.fileNames = {chosenSystemName(path)};
  FGlowna->OtworzPlikToolButtonClick();
  EXPECT_TRUE(script.boxes.empty());
  EXPECT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(path));
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));

  addStudent("Kot", "2");
  EXPECT_TRUE(FGlowna->Zapisz1Click());
  const std::string copy = (folder / "копия").string();  // the extension is added
  script.fileNames = {chosenSystemName(copy)};
  FGlowna->Zapiszjako1Click();
  EXPECT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(copy + ".sqtvk"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string> {"3а Иванова.sqtvk", "копия.sqtvk"}));
  for (const std::string& name : names) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folder / name).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select count(*) from sqlite_master", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2) << name;  // both students in each file
    sqlite3_finalize(st);
    sqlite3_close(db);
  }

  // The command line gives the name as the system does, too.
  vFunOtworzPlikZLiniiPolecen(TSystemPath(path));
  EXPECT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(path));
}

TEST_F(FilesTest, AStudentNamedInLettersTheFilesCannotHoldIsRefusedAsTyped) {
  QLineEdit* surname = FDaneUcznia->Nazwisko_DATA_EDIT;
  bFunSetText(surname, "Lis");
  surname->setCursorPosition(3);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("Ж"));
  QCoreApplication::sendEvent(surname, &press);
  EXPECT_EQ(text(surname), "Lis");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].caption, "Uwaga");
}

TEST_F(FilesTest, TheNormalEndDeletesTheWorkingCopyAndItsJournal) {
  open(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}));
  writeText(u(tmp()) + "-journal", "");
  vFunKoniecPracy();
  EXPECT_FALSE(fs::exists(u(tmp())));
  EXPECT_FALSE(fs::exists(u(tmp()) + "-journal"));
}

// A named pipe under a document's name, from the dialog and from the
// command line: refused as no document at once, never waited on.
TEST_F(FilesTest, APipeNamedAsADocumentIsRefusedAtOnce) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  open(path);
  const std::string pipe = documentPath("x.sqtvk");
  ASSERT_EQ(::mkfifo(u(pipe).c_str(), 0666), 0);
  ::alarm(20);  // a blocking open would end the test here
  script.fileNames = {chosenName(pipe)};
  FGlowna->OtworzPlikToolButtonClick();
  vFunOtworzPlikZLiniiPolecen(TSystemPath::fromText(pipe));
  ::alarm(0);
  const TShownBox refused {cp1250("Wybrany plik nie jest plikiem świadectw albo jest uszkodzony:\n") + pipe +
                               cp1250("\nWybrana nazwa nie jest zwykłym plikiem, tylko potokiem, urządzeniem albo "
                                      "gniazdem. Wybierz plik.\nDane świadectw nie zostały wczytane."),
                           cp1250("Błąd"), MB_OK | MB_ICONSTOP};
  ASSERT_EQ(script.boxes.size(), 2u);
  EXPECT_EQ(script.boxes[0], refused);
  EXPECT_EQ(script.boxes[1], refused);
}

// Another program holds the document: the open and the save say so at once.
TEST_F(FilesTest, ADocumentAnotherProgramHoldsIsRefusedAtOnceWithWhatToDo) {
  const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  open(path);
  addStudent("Kot", "2");
  // The other program is a process of its own: the locks of this one's
  // own connections end with any descriptor of the file it closes.
  int held[2], done[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t otherProgram = ::fork();
  if (otherProgram == 0) {
    ::close(held[0]);
    ::close(done[1]);
    sqlite3* other = nullptr;
    char c = 0;
    if (sqlite3_open(u(path).c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr) != SQLITE_OK)
      ::_exit(1);
    if (::write(held[1], &c, 1) != 1 || ::read(done[0], &c, 1) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(held[1]);
  ::close(done[0]);
  char c = 0;
  ASSERT_EQ(::read(held[0], &c, 1), 1);
  // Both come back while the other program still holds the document: they
  // give up instead of waiting for it (how soon: store_bench).
  EXPECT_FALSE(FGlowna->Zapisz1Click());
  script.answers = {IDNO};  // "Czy chcesz zapisać zmiany ?": the changes stay in the working copy
  script.fileNames = {chosenName(path)};
  FGlowna->OtworzPlikToolButtonClick();
  ::close(done[1]);
  int status = 0;
  ::waitpid(otherProgram, &status, 0);
  ::close(held[0]);
  const std::string inUse = cp1250("Plik jest używany przez inny program:\n") + path +
                            cp1250("\nZamknij program, który go używa, i spróbuj ponownie.");
  ASSERT_GE(script.boxes.size(), 3u);
  EXPECT_EQ(script.boxes[0], (TShownBox {inUse + cp1250("\nMożesz też zapisać dane w innym pliku (\"Zapisz jako\").\n\n"
                                                        "Dane nie zostały zapisane."),
                                         cp1250("Błąd"), MB_OK | MB_ICONSTOP}));
  EXPECT_EQ(script.boxes.back(),
            (TShownBox {inUse + cp1250("\nDane świadectw nie zostały wczytane."), cp1250("Błąd"), MB_OK | MB_ICONSTOP}));
  EXPECT_TRUE(FGlowna->bDataModified);
  EXPECT_EQ(roots(), (std::vector<std::string> {"Kot Jan", "Lis Anna"}));
}

namespace {

// A colleague on another account of the machine (daemon when the tests run
// as root) saves his own version of the shared document, one student of
// PESEL 7, in a process of his own.
void colleagueSaves(const std::string& document, const std::string& colleagueFolder) {
  fs::create_directories(colleagueFolder);
  ::chmod(colleagueFolder.c_str(), 0777);
  const std::string copy = colleagueFolder + "/data_tmp.tmp";
  fs::remove(copy);
  sqlExec(copy, "create table `PESEL7`( id TEXT, comp_name TEXT, value TEXT );"
                "insert into `PESEL7` values('DANE UCZNIA', 'Nazwisko_DATA_EDIT', 'Kolega');");
  ::chmod(copy.c_str(), 0666);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const struct passwd* colleague = ::getpwnam("daemon");
    if (::geteuid() == 0 && (!colleague || ::setgid(colleague->pw_gid) != 0 || ::setuid(colleague->pw_uid) != 0))
      ::_exit(3);
    TFileFailure why;
    ::_exit(bFunSaveDocument(TSystemPath(copy), TSystemPath(document), why) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

Rows tablesIn(const std::string& path) {
  return sqlRows(path, "select name from sqlite_master where type='table' order by name");
}

// The question of "Zapisz" about a file that changed since it was opened.
bool asksAboutAChangedFile(const TShownBox& box, const std::string& path) {
  return box.caption == "Zapisz" && box.flags == (MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) &&
         box.text.rfind(cp1250("Plik:\n") + path + cp1250("\nzmienił się od chwili, gdy został tu otwarty"), 0) == 0;
}

}  // namespace

void FilesTest::openAndChangeWhileAColleagueSaves(const std::string& path) {
  makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}, path.substr(path.rfind('/') + 1));
  ::chmod(u(path).c_str(), 0666);
  script.answers.clear();
  if (FGlowna->bDataModified) script.answers.push_back(IDNO);  // the last round's work is not saved
  script.fileNames = {chosenName(path)};
  FGlowna->OtworzPlikToolButtonClick();
  ASSERT_EQ(FGlowna->StatusBar->SimpleText(), path);
  addStudent("Kot", "2");
  colleagueSaves(u(path), dirs.root() + "/kolega");
}

// The user opens a shared class file, adds a student; a colleague saves his
// version into the file; the user presses "Zapisz". Nothing is written
// until the user answers: "Anuluj" keeps the colleague's save and the
// user's work, "Nie" saves under another name ("Zapisz jako"), "Tak"
// replaces the colleague's save. A save that went through is the file's
// state from then on: the next "Zapisz" asks nothing.
TEST_F(FilesTest, SaveAfterAColleaguesSaveAsksAndOverwritesNothingUnasked) {
  ::chmod(dirs.root().c_str(), 0755);
  const std::string path = documentPath(cp1250("klasa 2b żółć.sqtvk"));
  const std::string mine = documentPath(cp1250("klasa 2b żółć moja.sqtvk"));
  struct Case {
    const char* answer;
    int id;
    Rows fileTables;  // what the shared file holds afterwards
    bool saved;
    bool savedAs;
  } cases[] = {{"Anuluj", IDCANCEL, {{"PESEL7"}}, false, false},
               {"Nie", IDNO, {{"PESEL7"}}, true, true},
               {"Tak", IDYES, {{"PESEL1"}, {"PESEL2"}}, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fs::remove(u(path));
    fs::remove(u(mine));
    ASSERT_NO_FATAL_FAILURE(openAndChangeWhileAColleagueSaves(path));

    script.boxes.clear();
    script.answers = {c.id};
    script.fileNames = {chosenName(mine)};
    const std::size_t dialogs = script.fileDialogs.size();
    FGlowna->SaveButton->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(asksAboutAChangedFile(script.boxes[0], path)) << script.boxes[0].text;
    EXPECT_EQ(tablesIn(path), c.fileTables);
    EXPECT_EQ(FGlowna->bDataModified, !c.saved);
    EXPECT_EQ(script.fileDialogs.size(), dialogs + (c.savedAs ? 1 : 0));
    EXPECT_EQ(fs::exists(u(mine)), c.savedAs);
    if (c.savedAs) {
      EXPECT_EQ(tablesIn(mine), (Rows {{"PESEL1"}, {"PESEL2"}}));
    }
    EXPECT_EQ(FGlowna->StatusBar->SimpleText(), c.savedAs ? mine : path);
    if (!c.saved) continue;
    addStudent("Sowa", "3");
    script.boxes.clear();
    FGlowna->SaveButton->click();
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_FALSE(FGlowna->bDataModified);
    EXPECT_EQ(tablesIn(c.savedAs ? mine : path), (Rows {{"PESEL1"}, {"PESEL2"}, {"PESEL3"}}));
  }
}

// A colleague saved the shared class file while the user worked on it; the
// user saves with the keyboard and answers every question with Enter (and
// takes the name the save dialog proposes): the colleague's save stays,
// and the user's work lands in a free name beside it. Choosing the changed
// file itself says that it changed, and Enter keeps it.
TEST_F(FilesTest, EnterAtEveryQuestionKeepsAColleaguesSave) {
  ::chmod(dirs.root().c_str(), 0755);
  const std::string path = documentPath(cp1250("klasa 2b żółć.sqtvk"));
  const std::string second = documentPath(cp1250("klasa 2b żółć (2).sqtvk"));
  const std::string third = documentPath(cp1250("klasa 2b żółć (3).sqtvk"));
  const QString enter = TScriptedDialogs::kEnter;
  struct Case {
    const char* what;
    Qt::KeyboardModifiers keys;  // with S
    std::vector<std::optional<QString>> fileNames;
    bool secondTaken;            // "(2)" is there already
    std::string savedIn;         // where the work went; "" nowhere
    // Per question of "Zapisz jako": about the changed file (else "already exists").
    std::vector<bool> changedAsked;
  };
  const Case cases[] = {
      {"Zapisz, the proposed name", Qt::ControlModifier, {enter}, false, second, {}},
      {"Zapisz, the proposed name with (2) taken", Qt::ControlModifier, {enter}, true, third, {}},
      {"Zapisz, the changed file chosen", Qt::ControlModifier, {chosenName(path)}, false, "", {true}},
      {"Zapisz jako, the file proposed", Qt::ControlModifier | Qt::ShiftModifier, {enter}, false, "", {true}},
      {"Zapisz jako, another file", Qt::ControlModifier | Qt::ShiftModifier, {chosenName(second)}, true, "",
       {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& file : {path, second, third}) fs::remove(u(file));
    if (c.secondTaken) makeDocumentFile({{"5", personalRows("Sowa", "Ewa", "5")}}, cp1250("klasa 2b żółć (2).sqtvk"));
    ASSERT_NO_FATAL_FAILURE(openAndChangeWhileAColleagueSaves(path));

    script.boxes.clear();
    script.answers = {IDPRESSENTER, IDPRESSENTER, IDPRESSENTER, IDPRESSENTER};
    script.fileNames = c.fileNames;
    showActive(FGlowna);
    FGlowna->TreeView->setFocus();
    press(FGlowna, Qt::Key_S, c.keys);
    EXPECT_EQ(tablesIn(path), (Rows {{"PESEL7"}}));  // the colleague's save
    const bool plainSave = c.keys == Qt::ControlModifier;
    ASSERT_EQ(script.boxes.size(), c.changedAsked.size() + (plainSave ? 1 : 0)) << shownBoxes();
    if (plainSave) {
      EXPECT_TRUE(asksAboutAChangedFile(script.boxes[0], path)) << script.boxes[0].text;
    }
    for (std::size_t i = 0; i < c.changedAsked.size(); ++i) {
      const TShownBox& box = script.boxes[i + (plainSave ? 1 : 0)];
      EXPECT_EQ(box.flags & (0x0F | MB_DEFBUTTON2), MB_YESNO | MB_DEFBUTTON2) << box.text;
      EXPECT_EQ(box.caption, "Zapisz");
      EXPECT_EQ(box.text.rfind(cp1250("Plik:\n") + path + cp1250("\nzmienił się od chwili"), 0) == 0,
                c.changedAsked[i])
          << box.text;
    }
    if (c.secondTaken) {
      EXPECT_EQ(tablesIn(second), (Rows {{"PESEL5"}}));
    }
    if (!c.savedIn.empty()) {
      EXPECT_EQ(tablesIn(c.savedIn), (Rows {{"PESEL1"}, {"PESEL2"}}));
      EXPECT_EQ(FGlowna->StatusBar->SimpleText(), c.savedIn);
    } else {
      EXPECT_EQ(FGlowna->StatusBar->SimpleText(), path);
      EXPECT_TRUE(FGlowna->bDataModified);
      EXPECT_FALSE(fs::exists(u(third)));
    }
    EXPECT_EQ(tables(), (std::vector<std::string> {"PESEL1", "PESEL2"}));  // the work is kept
  }
}

// A session that was killed leaves its working copy; the next start offers
// it back with the file it belongs to in the status bar, and "Zapisz"
// checks that file as it checks one opened in this run.
TEST_F(FilesTest, DataTakenBackAfterAKilledSessionKeepTheirFileAndItsCheck) {
  ::chmod(dirs.root().c_str(), 0755);
  const std::string path =
      makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}, cp1250("klasa 2b żółć.sqtvk"));
  ::chmod(u(path).c_str(), 0666);
  script.fileNames = {chosenName(path)};
  FGlowna->OtworzPlikToolButtonClick();
  addStudent("Kot", "2");
  script.answers = {IDYES};  // "Znaleziono niezapisane dane z poprzedniej sesji programu."
  start();
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), path);
  EXPECT_EQ(roots(), (std::vector<std::string> {"Kot Jan", "Lis Anna"}));

  colleagueSaves(u(path), dirs.root() + "/kolega");
  script.boxes.clear();
  script.answers = {IDCANCEL};
  const std::size_t dialogs = script.fileDialogs.size();
  FGlowna->SaveButton->click();
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_TRUE(asksAboutAChangedFile(script.boxes[0], path)) << script.boxes[0].text;
  EXPECT_EQ(script.fileDialogs.size(), dialogs);
  EXPECT_EQ(tablesIn(path), (Rows {{"PESEL7"}}));
  EXPECT_TRUE(FGlowna->bDataModified);
}

// A session killed while its working copy holds byte for byte the file it
// belongs to (opened and not changed, or changed and saved) has nothing
// unsaved: the next start offers nothing and starts empty. One killed with
// a change not saved is offered back.
TEST_F(FilesTest, AKilledSessionWithNothingUnsavedIsNotOfferedBack) {
  const std::string path =
      makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}, cp1250("klasa 2b żółć.sqtvk"));
  const TShownBox question {
      cp1250("Znaleziono niezapisane dane z poprzedniej sesji programu. Czy chcesz je przywrócić ?"),
      cp1250("Przywracanie danych"), MB_YESNO | MB_ICONQUESTION | MB_YESKEEPS};
  struct Case {
    const char* what;
    bool change, save;
  } cases[] = {
      {"opened, nothing changed", false, false},
      {"changed and saved", true, true},
      {"changed, not saved", true, false},
  };
  int pesel = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.fileNames = {chosenName(path)};
    FGlowna->OtworzPlikToolButtonClick();
    ASSERT_EQ(FGlowna->StatusBar->SimpleText(), path);
    if (c.change) addStudent("Kot", std::to_string(pesel++));
    if (c.save) FGlowna->SaveButton->click();
    ASSERT_EQ(FGlowna->bDataModified, c.change && !c.save);
    const bool unsaved = c.change && !c.save;
    script.boxes.clear();
    script.answers = {IDNO};
    start();  // the killed session's working copy is still there
    EXPECT_EQ(std::count(script.boxes.begin(), script.boxes.end(), question), unsaved ? 1 : 0) << shownBoxes();
    EXPECT_EQ(FGlowna->StatusBar->SimpleText(), "");
    EXPECT_FALSE(FGlowna->bDataModified);
    EXPECT_EQ(FGlowna->TreeView->topLevelItemCount(), 0);
    EXPECT_FALSE(fs::exists(cp1250ToUtf8(tmp())));
  }
}

// A class file as a save into it that was killed leaves it until its user's
// next start puts it back: its header marked. A colleague's "Otwórz plik"
// refuses it with what happened and keeps the document open before.
TEST_F(FilesTest, AFileOfAnInterruptedSaveIsRefusedWithWhatHappened) {
  const std::string before = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}});
  open(before);
  const std::string path =
      makeDocumentFile({{"2", personalRows("Kot", "Jan", "2")}}, cp1250("klasa 2b żółć.sqtvk"));
  {
    std::fstream file(u(path), std::ios::binary | std::ios::in | std::ios::out);
    file.write("Tarvek zapis 3\0\0", 16);
  }
  script.boxes.clear();
  script.fileNames = {chosenName(path)};
  FGlowna->OtworzPlikToolButtonClick();
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0],
            (TShownBox {cp1250("Nie można teraz otworzyć pliku:\n") + path +
                            cp1250("\nZapis tego dokumentu (przez innego użytkownika albo w innej sesji programu) "
                                   "został przerwany i plik nie jest teraz kompletny. Program tamtego użytkownika "
                                   "przywraca go przy następnym uruchomieniu; jeśli nie może, zachowuje jego stan "
                                   "sprzed zapisu i mówi o tym temu użytkownikowi.\nDane świadectw nie zostały "
                                   "wczytane."),
                        "Uwaga", MB_OK | MB_ICONWARNING}));
  EXPECT_EQ(FGlowna->StatusBar->SimpleText(), before);
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna"}));
}

namespace {

constexpr uid_t kNobody = 65534;

// The program of a user who is not root (TAsUser), started once the test
// has become that user.
class FilesAsUserTest : public FilesTest {
 protected:
  void SetUp() override { AppTest::SetUp(); }
};

// A disk that gives back something else than a save into the document
// itself wrote, at its first `times` reads back: a letter of a student's
// name read otherwise, so the document still reads as one (a stick that
// put a write elsewhere).
class TMisplacingDisk {
 public:
  TMisplacingDisk(const std::string& document, int times) {
    vFunSetSaveStepHook([document, times](const std::string& step) mutable {
      if (step != "checking" || times == 0) return;
      --times;
      std::fstream file(document, std::ios::binary | std::ios::in | std::ios::out);
      const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      file.seekp(static_cast<std::streamoff>(bytes.rfind("Anna") + 1));
      file.put('m');
    });
  }
  ~TMisplacingDisk() { vFunSetSaveStepHook(nullptr); }
  TMisplacingDisk(const TMisplacingDisk&) = delete;
  TMisplacingDisk& operator=(const TMisplacingDisk&) = delete;
};

}  // namespace

// A secretary's class files in a folder she may not add files to, so
// "Zapisz" writes into the document itself, on a disk that does not give
// back what the save wrote: once (the save's own writes), or twice (its
// put-back of the old state too). She is told once that the data were not
// saved, and where the old state is kept when the document could not get it
// back; the old content is whole in the document or in that file. The next
// start, "Zapisz" and "Otwórz plik" say nothing more of that save: the
// program never takes its own writes for someone else's.
TEST_F(FilesAsUserTest, ASaveIntoTheDocumentTheDiskDoesNotKeepIsToldOnceAndPutBack) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  const std::string folder = dirs.root() + "/klasa 2b żółć";
  struct Case {
    const char* what;
    const char* name;
    int misplaced;  // how many reads back find something else
    bool kept;      // the old state is kept beside the working copy
  } cases[] = {{"the save's writes", "klasa 2b żółć", 1, false},
               {"the save's and its put-back's", "klasa 2c źdźbło", 2, true}};
  fs::create_directories(folder);
  const std::string model = u(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}));
  for (const Case& c : cases) {
    const std::string doc = folder + "/" + c.name + ".sqtvk";
    fs::copy_file(model, doc);
    ASSERT_EQ(::chown(doc.c_str(), kNobody, kNobody), 0);
  }
  ::chmod(folder.c_str(), 0555);
  ::chmod(dirs.root().c_str(), 0755);
  ASSERT_EQ(::chown(dirs.common().c_str(), kNobody, kNobody), 0);
  const std::string before = readText(model);

  TAsUser secretary(kNobody);
  ASSERT_TRUE(secretary.active());
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string doc = folder + "/" + c.name + ".sqtvk";
    const std::string kept = u(dirs.data()) + "/" + c.name + " - stan sprzed przerwanego zapisu.sqtvk";
    script.fileNames = {chosenSystemName(doc)};
    FGlowna->OtworzPlikToolButtonClick();
    ASSERT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(doc));
    addStudent("Kot", "2");
    script.boxes.clear();
    {
      const TMisplacingDisk stick(doc, c.misplaced);
      FGlowna->SaveButton->click();
    }
    ASSERT_EQ(script.boxes.size(), 1u) << shownBoxes();
    const std::string told = cp1250ToUtf8(script.boxes[0].text);
    EXPECT_NE(told.find("Dane nie zostały zapisane."), std::string::npos) << told;
    EXPECT_EQ(told.find("Pliku nie udało się też przywrócić do stanu sprzed zapisu") != std::string::npos &&
                  told.find("\n" + kept + "\n") != std::string::npos,
              c.kept)
        << told;
    EXPECT_TRUE(FGlowna->bDataModified);
    EXPECT_EQ(fs::exists(kept), c.kept);
    const std::string old = c.kept ? kept : doc;
    EXPECT_EQ(readText(old), before);
    EXPECT_EQ(sqlRowsAt(old, "pragma quick_check", false), (Rows {{"ok"}}));

    script.boxes.clear();
    script.answers = {IDYES};  // "Znaleziono niezapisane dane z poprzedniej sesji programu."
    start();
    FGlowna->SaveButton->click();
    script.fileNames = {chosenSystemName(doc)};
    FGlowna->OtworzPlikToolButtonClick();
    ASSERT_EQ(script.boxes.size(), 1u) << shownBoxes();
    EXPECT_EQ(script.boxes[0].caption, cp1250("Przywracanie danych"));
    EXPECT_FALSE(FGlowna->bDataModified);
    EXPECT_EQ(tablesIn(cp1250FromUtf8(doc)), (Rows {{"PESEL1"}, {"PESEL2"}}));
  }
}

// A colleague's copy of the class file (made under umask 022: 0644) in the
// shared class folder (2775): the secretary may read it but not write it.
// "Zapisz" names its owner and what would let her save: another name, or
// the owner letting her group write the file (where she is in its group;
// else the owner or an administrator giving her the right). Once the owner
// lets the group write it, the same "Zapisz" goes through.
TEST_F(FilesAsUserTest, SavingIntoAColleaguesFileSheMayNotWriteNamesTheOwnerAndTheWayOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  constexpr uid_t kDaemon = 1;
  const std::string folder = dirs.root() + "/klasy wspólne żółć";
  fs::create_directories(folder);
  ::chmod(dirs.root().c_str(), 0755);
  ASSERT_EQ(::chown(folder.c_str(), 0, kNobody), 0);
  ::chmod(folder.c_str(), 02775);
  ASSERT_EQ(::chown(dirs.common().c_str(), kNobody, kNobody), 0);
  const std::string model = u(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}));
  struct Case {
    const char* what;
    const char* name;
    gid_t group;
    const char* advice;
  } cases[] = {
      {"a file of her group", "klasa 1b.sqtvk", kNobody,
       ", aby pozwolił grupie zapisywać ten plik (we właściwościach pliku: zapis dla grupy)."},
      {"a file of another group", "klasa 1c źdźbło.sqtvk", kDaemon,
       " lub administratora o prawo zapisu do tego pliku."},
  };
  for (const Case& c : cases) {
    const std::string doc = folder + "/" + c.name;
    fs::copy_file(model, doc);
    ASSERT_EQ(::chown(doc.c_str(), kDaemon, c.group), 0);
    ::chmod(doc.c_str(), 0644);
  }
  std::optional<TAsUser> secretary(std::in_place, kNobody);
  ASSERT_TRUE(secretary->active());
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string doc = folder + "/" + c.name;
    script.answers = {IDNO};  // the last round's work is not saved
    script.fileNames = {chosenSystemName(doc)};
    FGlowna->OtworzPlikToolButtonClick();
    ASSERT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(doc));
    addStudent("Kot", "2");
    script.boxes.clear();
    showActive(FGlowna);
    FGlowna->TreeView->setFocus();
    press(FGlowna, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(script.boxes.size(), 1u) << shownBoxes();
    EXPECT_EQ(script.boxes[0],
              (TShownBox {cp1250("Błąd kopiowania pliku z\n") + tmp() + "\ndo:\n" + cp1250FromUtf8(doc) +
                              cp1250("\nBrak uprawnień do zapisu w tym pliku: należy on do użytkownika daemon. Zapisz "
                                     "dane pod inną nazwą (\"Zapisz jako\") albo poproś użytkownika daemon") +
                              cp1250(c.advice) + cp1250("\nKod błędu: 13\n\nDane nie zostały zapisane."),
                          cp1250("Błąd"), MB_OK | MB_ICONSTOP}))
        << shownBoxes();
    EXPECT_TRUE(FGlowna->bDataModified);
    EXPECT_EQ(tablesIn(cp1250FromUtf8(doc)), (Rows {{"PESEL1"}}));
    if (c.group != kNobody) continue;
    // The owner lets the group write the file.
    secretary.reset();
    ::chmod(doc.c_str(), 0664);
    secretary.emplace(kNobody);
    script.boxes.clear();
    press(FGlowna, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(script.boxes.empty()) << shownBoxes();
    EXPECT_FALSE(FGlowna->bDataModified);
    EXPECT_EQ(tablesIn(cp1250FromUtf8(doc)), (Rows {{"PESEL1"}, {"PESEL2"}}));
  }
}

// A private class file (0600) saved under a new name ("Zapisz jako"), under
// umask 022, in a folder others may enter and in a shared sticky one: the
// copy is as private as the document, nobody else reads it. A new document
// that was never a file gets the mode of any new file of the user's.
TEST_F(FilesTest, SaveAsOfAPrivateDocumentGivesAFileNoMoreOpenThanIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to try the file as another user";
  ::chmod(dirs.root().c_str(), 0755);
  const std::string document =
      u(makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}, cp1250("klasa 2b żółć.sqtvk")));
  ::chmod(document.c_str(), 0600);
  struct Case {
    const char* folder;
    mode_t folderMode;
    bool opened;  // else a new document
    unsigned mode;
  } cases[] = {{"katalog domowy", 0755, true, 0600},
               {"wspólny z bitem lepkim", 01777, true, 0600},
               {"wspólny – nowy dokument", 01777, false, 0644}};
  const mode_t mask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = dirs.root() + "/" + c.folder, copy = folder + "/kopia klasy 2b źdźbło";
    fs::create_directories(folder);
    ::chmod(folder.c_str(), c.folderMode);
    if (c.opened) {
      script.fileNames = {chosenSystemName(document)};
      FGlowna->OtworzPlikToolButtonClick();
    } else {
      FGlowna->NowyPlikToolButtonClick();
      addStudent("Kot", "2");
    }
    script.boxes.clear();
    script.fileNames = {chosenSystemName(copy)};  // the extension is added
    FGlowna->findComponentAs<QAction>("Zapiszjako1")->trigger();
    EXPECT_TRUE(script.boxes.empty()) << shownBoxes();
    EXPECT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(copy + ".sqtvk"));
    EXPECT_EQ(static_cast<unsigned>(fs::status(copy + ".sqtvk").permissions()) & 07777, c.mode);
    EXPECT_EQ(readableBy("nobody", copy + ".sqtvk"), c.mode == 0644);
  }
  ::umask(mask);
}

// Another file takes the working copy's name while a class file is open: a
// second copy of the program on the same data folder, another program, or
// the working copy deleted and made anew by the next student's save. The
// file under that name is not the one this session made, so neither
// "Zapisz" nor "Zapisz jako" writes it into a class file: each says why, the
// open class file keeps its students, no new file is made, and the changes
// flag stays.
TEST_F(FilesTest, AWorkingCopyAnotherFileReplacedIsNeverWrittenIntoAClassFile) {
  const std::string refusal =
      cp1250("Kopii roboczej, którą program utworzył w tej sesji, nie ma już pod jej nazwą (usunął ją albo podłożył "
             "w jej miejsce inny plik inny program lub inna kopia tego programu). Program nie zapisze w pliku klasy "
             "tego, co jest teraz pod tą nazwą, aby nie zastąpić jego uczniów cudzymi danymi. Otwórz plik klasy "
             "ponownie i wprowadź zmiany jeszcze raz.");
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted and made anew" : "another class's working copy put in its place");
    const std::string name = deleted ? "klasa 2b żółć" : "klasa 3a żółć";
    const std::string path = makeDocumentFile({{"1", personalRows("Lis", "Anna", "1")}}, cp1250(name + ".sqtvk"));
    open(path);
    addStudent("Kot", "2");
    if (deleted) {
      fs::remove(u(tmp()));
      addStudent("Sowa", "3");
    } else {
      const std::string other = makeDocumentFile({{"8", personalRows("Wrona", "Ewa", "8")}}, "inna klasa.sqtvk");
      fs::rename(u(other), u(tmp()));
    }
    const std::string copy = documentPath(cp1250(name + " kopia.sqtvk"));
    script.boxes.clear();
    script.fileNames = {chosenName(copy)};
    FGlowna->SaveButton->click();
    FGlowna->findComponentAs<QAction>("Zapiszjako1")->trigger();
    ASSERT_EQ(script.boxes.size(), 2u) << shownBoxes();
    SCOPED_TRACE(shownBoxes());
    EXPECT_EQ(script.boxes[0], (TShownBox {cp1250("Błąd kopiowania pliku z\n") + tmp() + "\ndo:\n" + path + "\n" +
                                               refusal + cp1250("\n\nDane nie zostały zapisane."),
                                           cp1250("Błąd"), MB_OK | MB_ICONSTOP}));
    EXPECT_EQ(script.boxes[1].text, cp1250("Funkcja: vFunZapiszNowyPlikSwiadectw()\n\nBłąd podczas próby kopiowania "
                                           "pliku\nz\n") +
                                        tmp() + "\ndo\n" + copy + "\n" + refusal +
                                        cp1250("\n\nDane nie zostały zapisane."));
    EXPECT_EQ(sqlRows(path, "select name from sqlite_master"), (Rows {{"PESEL1"}}));
    EXPECT_FALSE(fs::exists(u(copy)));
    EXPECT_TRUE(FGlowna->bDataModified);
    script.answers = {IDNO};  // the next round's open: the changes are not saved
  }
}

namespace {

// A class file of one student made by the program's fixture, moved to
// `path` (UTF-8) and given to `owner`, `mode`.
void placeClassFile(const std::string& made, const std::string& path, uid_t owner, mode_t mode) {
  fs::rename(cp1250ToUtf8(made), path);
  if (::chown(path.c_str(), owner, owner) != 0) throw std::runtime_error("chown " + path);
  ::chmod(path.c_str(), mode);
}

}  // namespace

// A secretary opens a class file in a class folder a colleague made in the
// staff's shared folder, and adds a student. The colleague then replaces the
// class folder with a link to a private folder of hers that holds a class
// file of the same name (another class's, or her own copy of this one, byte
// for byte). "Zapisz" writes nothing there, not even when every question is
// answered "Tak": one box says the folder was replaced and the data are
// still open to save elsewhere, and "Zapisz jako" then puts them into a file
// of her choice.
TEST_F(FilesTest, ZapiszIntoAClassFolderReplacedSinceTheOpenSaysSoAndWritesNothingThere) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a colleague";
  ::chmod(dirs.root().c_str(), 0755);
  const std::string shared = dirs.root() + "/pokój nauczycielski", klass = shared + "/klasa 2b żółć";
  const std::string own = dirs.root() + "/moje prywatne", name = "/świadectwa 2b.sqtvk";
  const struct {
    const char* what;
    bool copyOfIt;
  } cases[] = {{"another class's file", false}, {"her copy of the class file", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(shared);
    fs::remove_all(own);
    fs::create_directories(klass);
    fs::create_directories(own);
    ::chmod(shared.c_str(), 0777);
    ASSERT_EQ(::chown(klass.c_str(), 1, 1), 0);  // the colleague's (daemon)
    ::chmod(klass.c_str(), 0777);
    ::chmod(own.c_str(), 0700);
    const std::string doc = klass + name, privateDoc = own + name;
    placeClassFile(makeDocumentFile({{"7", personalRows("Lis", "Anna", "7")}}, "a.sqtvk"), doc, 0, 0644);
    if (c.copyOfIt)
      fs::copy_file(doc, privateDoc);
    else
      placeClassFile(makeDocumentFile({{"9", personalRows("Sowa", "Ewa", "9")}}, "b.sqtvk"), privateDoc, 0, 0600);
    const std::string privateBefore = readText(privateDoc);

    script.answers.clear();
    if (FGlowna->bDataModified) script.answers = {IDNO};  // the last round's work is saved elsewhere
    script.fileNames = {chosenSystemName(doc)};
    FGlowna->OtworzPlikToolButtonClick();
    ASSERT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(doc));
    addStudent("Kot", "2");
    ASSERT_TRUE(runAs("daemon", {"sh", "-c", "mv \"$0\" \"$0.stary\" && ln -s \"$1\" \"$0\"", klass, own}));

    script.boxes.clear();
    script.answers = {IDYES, IDYES};
    FGlowna->SaveButton->click();
    ASSERT_EQ(script.boxes.size(), 1u) << shownBoxes();
    EXPECT_EQ(script.boxes[0],
              (TShownBox {cp1250("Błąd kopiowania pliku z\n") + tmp() + "\ndo:\n" + cp1250FromUtf8(doc) + "\n" +
                              cp1250("Katalog tego pliku został zastąpiony innym katalogiem (na przykład dowiązaniem "
                                     "do innego katalogu) od chwili, gdy plik został tu otwarty lub ostatnio "
                                     "zapisany, więc program niczego w nim nie zapisał, a otwarte dane możesz "
                                     "zapisać w innym pliku (\"Zapisz jako\").\n\nDane nie zostały zapisane."),
                          cp1250("Błąd"), MB_OK | MB_ICONSTOP}));
    EXPECT_TRUE(readText(privateDoc) == privateBefore) << "the private class file changed";
    EXPECT_TRUE(FGlowna->bDataModified);

    const std::string elsewhere = dirs.root() + "/świadectwa 2b kopia.sqtvk";
    fs::remove(elsewhere);
    script.boxes.clear();
    script.answers.clear();
    script.fileNames = {chosenSystemName(elsewhere)};
    FGlowna->findComponentAs<QAction>("Zapiszjako1")->trigger();
    EXPECT_TRUE(script.boxes.empty()) << shownBoxes();
    EXPECT_EQ(tablesIn(cp1250FromUtf8(elsewhere)), (Rows {{"PESEL2"}, {"PESEL7"}}));
  }
}

// A colleague who may write the shared folder puts a link in place of the
// class file the secretary has open, to a read-only class file of hers in a
// private folder. Neither "Zapisz" nor "Zapisz jako" onto that name (its
// replacement confirmed) changes anything of the file the link leads to,
// its mode included: each refuses the link and the work stays unsaved.
TEST_F(FilesTest, ALinkPutInPlaceOfTheOpenClassFileChangesNothingOfTheFileItLeadsTo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a colleague";
  ::chmod(dirs.root().c_str(), 0755);
  const std::string shared = dirs.root() + "/pokój nauczycielski", own = dirs.root() + "/moje prywatne";
  fs::create_directories(shared);
  fs::create_directories(own);
  ::chmod(shared.c_str(), 0777);
  ::chmod(own.c_str(), 0700);
  const std::string doc = shared + "/klasa 2b żółć.sqtvk", privateDoc = own + "/oceny 3c.sqtvk";
  placeClassFile(makeDocumentFile({{"7", personalRows("Lis", "Anna", "7")}}, "a.sqtvk"), doc, 0, 0644);
  placeClassFile(makeDocumentFile({{"9", personalRows("Sowa", "Ewa", "9")}}, "b.sqtvk"), privateDoc, 0, 0400);
  const std::string privateBefore = readText(privateDoc);

  script.fileNames = {chosenSystemName(doc)};
  FGlowna->OtworzPlikToolButtonClick();
  ASSERT_EQ(FGlowna->StatusBar->SimplePath(), TSystemPath(doc));
  addStudent("Kot", "2");
  ASSERT_TRUE(runAs("daemon", {"sh", "-c", "ln -s \"$1\" \"$0.podmiana\" && mv -f \"$0.podmiana\" \"$0\"", doc,
                               privateDoc}));
  const struct {
    const char* command;
    std::function<void()> run;
  } commands[] = {{"Zapisz", [] { FGlowna->SaveButton->click(); }},
                  {"Zapisz jako", [] { FGlowna->findComponentAs<QAction>("Zapiszjako1")->trigger(); }}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    script.boxes.clear();
    script.answers = {IDYES};  // "Wybrany plik już istnieje."
    script.fileNames = {chosenSystemName(doc)};
    c.run();
    ASSERT_FALSE(script.boxes.empty());
    EXPECT_NE(script.boxes.back().text.find(cp1250("Wybrana nazwa jest dowiązaniem symbolicznym")), std::string::npos)
        << shownBoxes();
    struct stat st {};
    ASSERT_EQ(::stat(privateDoc.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0400u);
    EXPECT_TRUE(readText(privateDoc) == privateBefore) << "the private class file changed";
    EXPECT_TRUE(FGlowna->bDataModified);
  }
}
