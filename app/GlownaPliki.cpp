// The main window's document-file commands. A document file is never edited
// in place: opening copies it into a new working copy (and checks it
// there) before the working copy is replaced, every change goes
// to the working copy, and saving copies the working copy's committed state
// into the file through SQLite beside it and renames it into place. Paths
// of document files are the system's own (UTF-8); they become Windows-1250
// only inside a message.
#include <algorithm>
#include <cerrno>
#include <regex>

#include <QAction>
#include <QToolButton>
#include <QTreeWidget>

#include "app/DaneUczniaUnit.h"
#include "app/GlownaUnit.h"
#include "forms/DocumentForms.h"
#include "platform/Cp1250.h"
#include "platform/NativeFiles.h"
#include "platform/Platform.h"
#include "store/files/DocumentFiles.h"
#include "store/files/OpenedFile.h"
#include "store/files/Temporaries.h"
#include "store/files/WorkingCopy.h"

namespace {

const char* const kFilter = TFGlowna::kDocumentFilter;

std::string code() { return std::to_string(platform::lastError()); }

// A path inside a message.
std::string shown(const TSystemPath& path) { return path.text(); }

// "Kod błędu: " and the number, after a sentence that says what to do where
// the cause has a plainer name.
std::string codeLines(const TFileFailure& why) { return "\n" + strFunFailureLines(why); }

// A file command's failure: the message goes into the error text and the
// log under the command's name, and the user sees it.
void report(TDataStore& DataStore, const std::string& fun, const std::string& message, const std::string& caption,
            int flags) {
  vFunReportError(&DataStore, message, fun);
  MessageBox(DataStore.ErrorStream.str(), caption, flags);
}

TSystemPath workingCopy(TDataStore& DataStore) { return strFunGetTmpFilePath(&DataStore); }

// Saves the working copy into the file (with `expected`: only while the
// file is still that one) and records the file as saved, for the next
// "Zapisz" and for the working copy offered back after a crash.
// A save whose file is in place while the disk did not confirm it (the
// flush of its folder failed) is a save, and the user is told so.
bool saveInto(TDataStore& DataStore, const std::string& fun, const TSystemPath& file, TFileFailure& why,
              const TOpenedFile* expected = nullptr, bool replaceChanged = false) {
  TOpenedFile saved;
  // A working copy that is not this session's is refused before the file is
  // looked at: it is never written into one, whatever the file.
  if (!bFunSessionsWorkingCopyAt(workingCopy(DataStore), why)) return false;
  if (!bFunSaveDocument(workingCopy(DataStore), file, why, expected, &saved, replaceChanged)) {
    // Someone else's file is named with its owner and what would let the
    // user save.
    why.vFunNameOwnerOf(file);
    return false;
  }
  bFunRecordOpenedFile(workingCopy(DataStore), saved);
  if (why.notConfirmed)
    report(DataStore, fun,
           cp1250("Dane zostały zapisane w pliku:\n") + shown(file) +
               cp1250("\nale dysk nie potwierdził zapisu: po awarii komputera plik mógłby się okazać taki jak "
                      "przed zapisem. Sprawdź dysk i zapisz dane ponownie.") +
               codeLines(why),
           "Zapisz", MB_OK | MB_ICONWARNING);
  return true;
}

// The question about a file that changed since it was opened or saved
// here, up to its "?"; whoever asks adds what the answers do.
std::string changedFileQuestion(const TSystemPath& file) {
  return cp1250("Plik:\n") + shown(file) +
         cp1250("\nzmienił się od chwili, gdy został tu otwarty lub ostatnio zapisany (na przykład zapisał go inny "
                "użytkownik). Jeśli go zastąpisz, tamte zmiany zostaną utracone.\n\nCzy chcesz zastąpić ten plik "
                "swoimi danymi ?");
}

// A name beside `file` that no file has: "klasa 1b (2).sqtvk", "(3)", ...
// (a name that has such a number already counts on from it).
TSystemPath freeNameBeside(const TSystemPath& file) {
  const std::string name = file.name();
  const std::size_t dot = name.rfind('.');
  std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ending = stem.size() == name.size() ? "" : name.substr(stem.size());
  int number = 2;
  static const std::regex numbered(R"((.*) \(([0-9]{1,8})\))");
  if (std::smatch parts; std::regex_match(stem, parts, numbered)) {
    number = std::stoi(parts[2]) + 1;
    stem = parts[1];
  }
  for (;; ++number) {
    const TSystemPath candidate = file.folder() / (stem + " (" + std::to_string(number) + ")" + ending);
    if (!platform::native::exists(candidate)) return candidate;
  }
}

// Another program holds the document: said at once, with what to do.
std::string inUse(const TSystemPath& path) {
  return cp1250("Plik jest używany przez inny program:\n") + shown(path) +
         cp1250("\nZamknij program, który go używa, i spróbuj ponownie.");
}

}  // namespace

void TFGlowna::vFunConnectFileCommands() {
  vFunOnClick(actionNamed("Nowyplik1"), [this] { NowyPlikToolButtonClick(); });
  vFunOnClick(NowyPlikToolButton, [this] { NowyPlikToolButtonClick(); });
  vFunOnClick(actionNamed("Otwrzplik1"), [this] { OtworzPlikToolButtonClick(); });
  vFunOnClick(OtworzPlikToolButton, [this] { OtworzPlikToolButtonClick(); });
  vFunOnClick(actionNamed("Zapisz1"), [this] { Zapisz1Click(); });
  vFunOnClick(SaveButton, [this] { Zapisz1Click(); });
  vFunOnClick(actionNamed("Zapiszjako1"), [this] { Zapiszjako1Click(); });
}

TSystemPath TFGlowna::strFunOtwartyPlik() const { return StatusBar->SimplePath(); }

bool TFGlowna::bFunWczytajPlikSwiadectw(const TSystemPath& path) {
  // The window takes no click until the tree shows the file (or a box says
  // why it does not): a file of many students takes seconds.
  const TBusyCursor busy;
  const std::string fun = "bFunWczytajPlikSwiadectw()";
  const TSystemPath tmp = workingCopy(DataStore);
  // The file is copied and checked beside the working copy; only a good
  // copy takes its place, so a failure leaves the open document as it was.
  vFunDokonczPrzerwanyZapis();
  TFileFailure why;
  TOpenedFile read;
  // The students are listed and their nodes made while SQLite reads the
  // whole copy; they are shown only when the file is a good document.
  std::vector<TStudentListRecord> students;
  QList<QTreeWidgetItem*> nodes;
  bool listed = false;
  const auto listStudents = [&](const TSystemPath& copy) {
    listed = bFunGetStudentsList(&DataStore, copy, students);
    if (listed) nodes = lstFunWezlyUczniow(students);
  };
  TWorkingCopyReplacement replacing(DataStore.WorkingCopy, tmp);
  if (!bFunLoadDocument(path, tmp, why, &read, listStudents)) {
    qDeleteAll(nodes);
    const std::string codeLine = why.strFunCode().empty() && why.strFunAdvice().empty() ? "" : codeLines(why);
    if (why.inUse)
      report(DataStore, fun, inUse(path) + cp1250("\nDane świadectw nie zostały wczytane."), cp1250("Błąd"),
             MB_OK | MB_ICONSTOP);
    else if (why.interruptedSave)
      report(DataStore, fun,
             cp1250("Nie można teraz otworzyć pliku:\n") + shown(path) + "\n" + strFunFailureLines(why) +
                 cp1250("\nDane świadectw nie zostały wczytane."),
             "Uwaga", MB_OK | MB_ICONWARNING);
    else if (why.notDocument || why.systemError == EISDIR)
      // The sentence already says what the file is not; what it is instead
      // (a folder, a pipe) is said too.
      report(DataStore, fun,
             cp1250("Wybrany plik nie jest plikiem świadectw albo jest uszkodzony:\n") + shown(path) +
                 (why.notRegular || why.systemError == EISDIR ? codeLines(why)
                  : why.strFunCode().empty()                   ? ""
                                                               : cp1250("\nKod błędu: ") + why.strFunCode()) +
                 cp1250("\nDane świadectw nie zostały wczytane."),
             cp1250("Błąd"), MB_OK | MB_ICONSTOP);
    else
      report(DataStore, fun,
             cp1250("Błąd kopiowania pliku\nz :") + shown(path) + "\ndo :" + shown(tmp) + codeLine +
                 cp1250("\nDane świadectw nie zostały wczytane."),
             cp1250("Błąd"), MB_OK | MB_ICONSTOP);
    return false;
  }
  replacing.vFunReplaced();
  // The working copy belongs to this file, as it was read.
  bFunRecordOpenedFile(tmp, read);
  if (!platform::native::resetAttributes(path)) {
    report(DataStore, fun,
           cp1250("Uwaga\nJeśli plik posiada atrybut \"tylko do odczytu\" zapis danych nie będzie możliwy.") +
               "\nKod: " + code(),
           "Uwaga", MB_OK | MB_ICONWARNING);
  }
  if (!bFunClearFileAttributes(&DataStore, tmp)) {
    report(DataStore, fun,
           cp1250("Błąd podczas próby sprawdzenia atrybutów pliku.\n") + shown(tmp) +
               cp1250("\nJeśli plik posiada atrybut \"tylko do odczytu\" zapis danych nie będzie możliwy.") +
               cp1250("\nKod błędu: ") + code(),
           cp1250("Błąd"), MB_OK | MB_ICONSTOP);
  }
  if (listed) {
    StudentsList = std::move(students);
    vFunPokazWezlyUczniow(nodes);
  } else {
    qDeleteAll(nodes);
    bFunWczytajListeUczniow();
  }
  return true;
}

bool TFGlowna::bFunZapiszIstniejacyPlikSwiadectw() {
  const std::string fun = "bFunZapiszIstniejacyPlikSwiadectw()";
  const TSystemPath file = strFunOtwartyPlik();
  const TSystemPath tmp = workingCopy(DataStore);
  // Nothing of the file is changed by its name before the save: a read-only
  // document of the user's own is made writable by the save itself, on the
  // very file it checked.
  vFunDokonczPrzerwanyZapis();
  TFileFailure why;
  // Written only while the file is still the one opened or last saved here.
  TOpenedFile opened;
  if (!bFunOpenedFileOf(tmp, opened) || opened.path != file.bytes()) opened = TOpenedFile();
  if (saveInto(DataStore, fun, file, why, &opened)) return true;
  if (why.changedSinceOpened) {
    // Someone else saved it (or another file took its name) since it was
    // opened or saved here: nothing was written, and nothing is overwritten
    // unless the user says so.
    const int answer = MessageBox(changedFileQuestion(file) +
                                      cp1250("\n\nTak - zastąp plik.\nNie - zapisz dane w innym pliku (\"Zapisz "
                                             "jako\").\nAnuluj - nie zapisuj teraz."),
                                  "Zapisz", MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer == IDNO) return bFunZapiszNowyPlikSwiadectw(file);
    if (answer != IDYES) return false;
    why = TFileFailure();
    // Replaced as the user chose, but only where the name led when it was
    // opened or last saved here.
    if (saveInto(DataStore, fun, file, why, &opened, true)) return true;
  }
  if (why.inUse) {
    report(DataStore, fun, inUse(file) + cp1250("\nMożesz też zapisać dane w innym pliku (\"Zapisz jako\").") +
                               cp1250("\n\nDane nie zostały zapisane."),
           cp1250("Błąd"), MB_OK | MB_ICONSTOP);
    return false;
  }
  report(DataStore, fun,
         cp1250("Błąd kopiowania pliku z\n") + shown(tmp) + "\ndo:\n" + shown(file) + codeLines(why) +
             cp1250("\n\nDane nie zostały zapisane."),
         cp1250("Błąd"), MB_OK | MB_ICONSTOP);
  return false;
}

bool TFGlowna::bFunZapiszNowyPlikSwiadectw(const TSystemPath& changed) {
  const std::string fun = "bFunZapiszNowyPlikSwiadectw()";
  const std::string header = "Funkcja: vFunZapiszNowyPlikSwiadectw()\n\n";
  SaveDialog->Title = "Zapisz";
  SaveDialog->Filter = kFilter;
  SaveDialog->DefaultExt = "sqtvk";
  // The open document's own name in its folder; a new one is "nowy" in the
  // folder of the documents chosen last. After a file that changed since it
  // was opened, a free name beside it: Enter never leads back to that file.
  if (!changed.empty())
    SaveDialog->Propose(freeNameBeside(changed));
  else if (const TSystemPath open = strFunOtwartyPlik(); !open.empty())
    SaveDialog->Propose(open);
  else
    SaveDialog->FileName = "nowy";
  if (!SaveDialog->Execute()) return false;
  const TSystemPath file = SaveDialog->Path;
  const TSystemPath tmp = workingCopy(DataStore);
  const bool exists = platform::native::exists(file);
  // The file the working copy was read from or last saved to is written
  // only while it is still that file, unless the user chose to replace it
  // knowing it changed.
  TOpenedFile opened;
  const bool openDocument = exists && bFunOpenedFileOf(tmp, opened) && opened.path == file.bytes();
  bool replaceChanged = openDocument && bFunChangedSince(file, opened);
  // Replacing a file is never the answer Enter or Escape gives.
  if (replaceChanged ? MessageBox(changedFileQuestion(file), "Zapisz", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES
                     : !bFunZastapicIstniejacy(file, "Zapisz"))
    return false;
  // A new document that has no student yet is saved as an empty database
  // (the save makes the working copy as one).
  vFunDokonczPrzerwanyZapis();
  TFileFailure why;
  bool saved = saveInto(DataStore, fun, file, why, openDocument ? &opened : nullptr, replaceChanged);
  if (!saved && why.changedSinceOpened && !replaceChanged) {
    // Saved by someone else while the question was open.
    if (MessageBox(changedFileQuestion(file), "Zapisz", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
      return false;
    why = TFileFailure();
    saved = saveInto(DataStore, fun, file, why, &opened, true);
  }
  if (saved) {
    StatusBar->setSimplePath(file);
    return true;
  }
  if (why.inUse) {
    report(DataStore, fun, header + inUse(file) + cp1250("\n\nDane nie zostały zapisane."), "Atrybuty",
           MB_OK | MB_ICONWARNING);
    return false;
  }
  report(DataStore, fun,
         header + cp1250("Błąd podczas próby kopiowania pliku\nz\n") + shown(tmp) + "\ndo\n" + shown(file) +
             codeLines(why) + cp1250("\n\nDane nie zostały zapisane."),
         "Atrybuty", MB_OK | MB_ICONWARNING);
  return false;
}

bool TFGlowna::bFunZastapicIstniejacy(const TSystemPath& file, const std::string& caption) {
  return !platform::native::exists(file) ||
         MessageBox(cp1250("Wybrany plik już istnieje.\nCzy chcesz zastąpić istniejący plik ?"), caption,
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void TFGlowna::vFunNowyPlikSwiadectw() {
  vFunWyczyscDrzewo();
  StatusBar->setSimpleText("");
  StatusBar->repaint();
  bFunDeleteTmpFile(&DataStore);
  for (TDocumentForm* form : vFunDocumentForms()) form->vFunClearFormData();
  FDaneUcznia->vFunClearFormData();
  // The preview shows the empty first certificate on its blank.
  vFunRysujSwiadectwo(frmFunFormOfKind(dkKlasaI), false, dkKlasaI, 2);
}

void TFGlowna::vFunDokonczPrzerwanyZapis() {
  const TSystemPath tmp = workingCopy(DataStore);
  if (tmp.empty()) return;
  TSystemPath document, kept;
  TFileFailure why;
  const int restored = iFunRestoreInterruptedSave(tmp, document, kept, why);
  if (restored == 0) return;
  const std::string unfinished =
      cp1250("Zapis pliku:\n") + shown(document) +
      cp1250("\nnie został dokończony (program przerwał pracę w trakcie zapisu albo zabrakło miejsca na dysku).\n");
  const std::string keptIn = cp1250("\nStan pliku sprzed zapisu jest zachowany w pliku:\n") +
                             shown(kept);
  if (restored == 1)
    report(DataStore, "vFunDokonczPrzerwanyZapis()",
           unfinished + cp1250("Plik przywrócono do stanu sprzed tego zapisu. Zmiany, które miały być w nim "
                               "zapisane, trzeba zapisać ponownie."),
           "Uwaga", MB_OK | MB_ICONWARNING);
  else if (restored > 1) {
    // The document is left as it is; its old state is where the user can open it.
    const char* const reason[] = {
        "Od tego czasu plik został zmieniony (na przykład zapisał go inny użytkownik) albo pod jego nazwą jest "
        "teraz inny plik, więc program go nie przywrócił, aby nie utracić tych zmian.",
        "Ten plik już nie istnieje, więc program nie utworzył go ponownie.",
        "Nie wiadomo, czy plik zmienił się od tego czasu, więc program go nie przywrócił. "
        "Sprawdź jego zawartość.",
        "Pliku nie udało się przywrócić do stanu sprzed tego zapisu, bo dysk nie oddaje tego, co program na nim "
        "zapisał.",
    };
    report(DataStore, "vFunDokonczPrzerwanyZapis()",
           unfinished + cp1250(reason[std::min(restored, 5) - 2]) +
               (why.strFunCode().empty() ? "" : codeLines(why)) + keptIn +
               cp1250("\nMożna go otworzyć poleceniem \"Otwórz plik\". Zmiany, które miały być zapisane, "
                      "trzeba zapisać ponownie."),
           "Uwaga", MB_OK | MB_ICONWARNING);
  } else
    report(DataStore, "vFunDokonczPrzerwanyZapis()",
           cp1250("Zapis pliku:\n") + shown(document) +
               cp1250("\nnie został dokończony, a pliku nie udało się przywrócić do stanu sprzed tego zapisu.") +
               codeLines(why) + keptIn +
               cp1250("\nSprawdź, czy plik nie jest używany i czy jest miejsce na dysku; program spróbuje ponownie "
                      "przy następnym uruchomieniu albo otwarciu pliku."),
           cp1250("Błąd"), MB_OK | MB_ICONSTOP);
}

void TFGlowna::vFunPrzywrocDaneSesji() {
  const TSystemPath tmp = workingCopy(DataStore);
  if (tmp.empty()) return;
  // What an import killed half-way wrote is never a document of anyone's,
  // nor is what a killed save, open or calibration import left, wherever
  // it lies, nor half a record of the program's own.
  TFileFailure ignored;
  bFunDeleteDatabaseFiles(TSystemPath(tmp.bytes() + ".import"), ignored);
  const TSystemPath dataFolder = tmp.folder();
  iFunRemoveLeftTemporaries(dataFolder);
  iFunRemoveUnfinishedRecords(dataFolder);
  if (!platform::native::exists(tmp)) {
    vFunLetGoWorkingCopy(tmp);  // none yet: the session makes its own
    return;
  }
  // Only a readable working copy with students in it is worth offering,
  // and only when it holds something its file does not.
  int tables = 0;
  TFileFailure why;
  if (!bFunHoldsItsFile(tmp) && bFunCheckDocument(tmp, tables, why) && tables > 0 &&
      // "Nie" deletes them: Escape and closing the box take them back.
      MessageBox(cp1250("Znaleziono niezapisane dane z poprzedniej sesji programu. Czy chcesz je przywrócić ?"),
                 cp1250("Przywracanie danych"), MB_YESNO | MB_ICONQUESTION | MB_YESKEEPS) == IDYES) {
    // The data come back with the file they belong to; "Zapisz" writes
    // there only while it is still the file they were read from or saved to.
    TOpenedFile belongs;
    bFunTakeBackWorkingCopy(tmp);
    StatusBar->setSimplePath(bFunOpenedFileOf(tmp, belongs) ? TSystemPath(belongs.path) : TSystemPath());
    bDataModified = true;
    bFunWczytajListeUczniow();
    return;
  }
  bFunDeleteTmpFile(&DataStore);
}

void TFGlowna::vFunSprawdzMiejsceNaDysku() {
  const TSystemPath folder = strFunGetMainDirPath(&DataStore);
  if (folder.empty()) return;
  const long long free = platform::native::freeBytes(folder);
  if (free < 0 || free >= kMinFreeBytes) return;
  // The start writes nothing, so the program comes up; what it cannot do
  // until space is freed is said here, with what it still can.
  report(DataStore, "vFunSprawdzMiejsceNaDysku()",
         cp1250("Na dysku z katalogiem danych programu zabrakło miejsca:\n") + shown(folder) +
             cp1250("\nProgram nie zapisze zmian (danych uczniów, ustawień, kalibracji), dopóki nie zwolnisz miejsca "
                    "na tym dysku.\nOtwarte dane, także niezapisane dane z poprzedniej sesji, możesz zapisać w "
                    "pliku na innym dysku (\"Plik\" / \"Zapisz jako\")."),
         "Uwaga", MB_OK | MB_ICONWARNING);
}

bool TFGlowna::bFunZapytajOZmiany() {
  if (!bDataModified) return true;
  switch (MessageBox(cp1250("Czy chcesz zapisać zmiany ?"), "Edycja", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return Zapisz1Click();  // a failed or cancelled save keeps the work too
    case IDNO: return true;
    default: return false;
  }
}

void TFGlowna::NowyPlikToolButtonClick() {
  if (bFunZapytajOZmiany()) vFunNowyPlikSwiadectw();
}

void TFGlowna::OtworzPlikToolButtonClick() {
  // Changes that the user wants kept are saved first; when that save fails
  // or is cancelled the open stops and the working copy stays.
  if (!bFunZapytajOZmiany()) return;
  OpenDialog->Filter = kFilter;
  OpenDialog->Title = "Wczytaj plik";
  if (!OpenDialog->Execute()) return;
  const TSystemPath path = OpenDialog->Path;
  // A file that cannot be opened changes nothing: the document open before
  // stays, with its tree and its name in the status bar.
  if (!bFunWczytajPlikSwiadectw(path)) return;
  StatusBar->setSimplePath(path);
  StatusBar->repaint();
}

bool TFGlowna::Zapisz1Click() {
  const bool saved = platform::native::exists(strFunOtwartyPlik()) ? bFunZapiszIstniejacyPlikSwiadectw()
                                                                   : bFunZapiszNowyPlikSwiadectw();
  if (saved) bDataModified = false;
  return saved;
}

void TFGlowna::Zapiszjako1Click() { bFunZapiszNowyPlikSwiadectw(); }
