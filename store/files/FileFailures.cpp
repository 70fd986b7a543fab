/*
 * Turns a failed file operation into the Polish text the user reads, encoded as Windows-1250
 * through cp1250. A TFileFailure is filled by ofPickedFile, by bFunSqliteFailure or by callers
 * setting its flags, and vFunNameOwnerOf may then add the owner of a file whose write was refused.
 * strFunFailureLines joins strFunAdvice's sentence with strFunCode's number. strFunAdvice returns
 * the sentence of the first flag set, in a fixed order. If no flag is set, it falls back to the
 * system error and then to SQLite's primary code.
 */
#include "FileFailures.h"

#include "store/tables/CppSQLite3.h"
#include "platform/Cp1250.h"
#include "platform/NativeFiles.h"
#include "platform/SystemPath.h"

#include <cerrno>

// Only EINVAL is read as "not a regular file"; every other code, including 0, is kept as the
// system error.
TFileFailure TFileFailure::ofPickedFile(int error) {
  TFileFailure why;
  // A named pipe or a device has no error of the system's to show.
  if (error == EINVAL)
    why.notRegular = true;
  else
    why.systemError = error;
  return why;
}

void TFileFailure::vFunNameOwnerOf(const TSystemPath& path) {
  // An extended SQLite code keeps its primary code in the low byte. For example, 266 & 0xFF gives
  // 10, which is SQLITE_IOERR.
  const int primary = sqliteCode & 0xFF;
  // SQLite's refusal counts only when no system error was recorded, so a set errno such as ENOSPC
  // decides alone.
  const bool refused = systemError == EACCES || systemError == EPERM ||
                       (systemError == 0 && (primary == SQLITE_READONLY || primary == SQLITE_PERM));
  // Only a refusal is looked into. When the file proves not to be someone else's unwritable file,
  // the owner name is cleared and strFunAdvice falls through to the plain permission sentence.
  // When there was no refusal, the name is left as it was.
  if (refused && !platform::native::othersUnwritableFile(path, othersFileOwner, userInFilesGroup))
    othersFileOwner.clear();
}

bool bFunSqliteFailure(TFileFailure& why, const CppSQLite3Exception& e, const CppSQLite3DB* db) {
  why.sqliteCode = e.code();
  // Without a connection there is no system error, so strFunCode falls back to SQLite's code.
  why.systemError = db ? db->systemError() : 0;
  const int primary = e.code() & 0xFF;
  why.inUse = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  // SQLite's generic error is grouped with the formats that mark the file as not holding a
  // document.
  why.notDocument = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
                    primary == SQLITE_ERROR;
  // Returns false unconditionally; the failure reaches the caller only through `why`.
  return false;
}

std::string strFunFailureLines(const TFileFailure& why) {
  const std::string code = why.strFunCode();
  std::string lines = why.strFunAdvice();
  // The advice ends in "\n", which puts the code on its own line. For example, "X.\n" plus "28"
  // gives "X.\nKod błędu: 28".
  if (!code.empty()) lines += cp1250("Kod błędu: ") + code;
  // With no code to show, the advice's trailing newline is dropped, so neither end carries a line
  // break.
  if (!lines.empty() && lines.back() == '\n') lines.pop_back();
  return lines;
}

std::string TFileFailure::strFunCode() const {
  // A system error wins over SQLite's code, even when both are set.
  if (systemError != 0) return std::to_string(systemError);
  // A file that holds no document has no code to show: SQLite's number would
  // read as one of the system's.
  const int primary = sqliteCode & 0xFF;
  // This checks only the primary code, so every extended variant of these two results also shows
  // no number.
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return {};
  // The full extended code is shown, for example 266 rather than 10.
  return sqliteCode != 0 ? std::to_string(sqliteCode) : std::string();
}

std::string strFunSystemErrorAdvice(int systemError) {
  // Quota exhaustion shares the full-disk sentence, and EPERM shares EACCES's. Unlisted codes give
  // "", which lets strFunAdvice try SQLite's code.
  switch (systemError) {
    case ENOSPC:
    case EDQUOT: return cp1250("Na dysku zabrakło miejsca. Zwolnij miejsce na dysku i spróbuj ponownie.\n");
    case EROFS:
      return cp1250("Ten dysk lub katalog jest tylko do odczytu (na przykład pendrive z włączoną blokadą zapisu). "
                    "Zapisz dane na innym dysku albo w innym katalogu.\n");
    case EACCES:
    case EPERM:
      return cp1250("Brak uprawnień do tego pliku lub katalogu. Wybierz inny katalog albo poproś administratora o "
                    "uprawnienia.\n");
    case EFBIG:
      return cp1250("Plik przekroczył największy rozmiar, na jaki system pozwala. Poproś administratora o "
                    "zwiększenie tego limitu albo zapisz dane na innym dysku.\n");
    case EISDIR: return cp1250("Wybrana nazwa jest nazwą katalogu, a nie pliku. Wybierz plik.\n");
    case ENOENT:
      return cp1250("Wybrany plik lub jego katalog już nie istnieje (został usunięty albo przeniesiony).\n");
    case ENOSYS:
    case EOPNOTSUPP:
      return cp1250("System plików tego dysku nie pozwala na tę operację. Zapisz dane na innym dysku.\n");
    case ENOLCK:
      return cp1250("System nie zablokował pliku przed innymi użytkownikami (zabrakło mu blokad albo dysk ich nie "
                    "przyjął). Spróbuj ponownie za chwilę.\n");
    case ELOOP:
      return cp1250("Nazwa prowadzi przez zbyt wiele dowiązań symbolicznych (albo przez dowiązanie, które wskazuje "
                    "samo na siebie). Wybierz sam plik.\n");
    default: return {};
  }
}

std::string TFileFailure::strFunAdvice() const {
  // The flags are tested in a fixed order and only the first one set is told. For example,
  // notPutBack together with ENOSPC shows only the kept-copy sentence, while the number still
  // comes from strFunCode.
  if (interruptedSave)
    return cp1250("Zapis tego dokumentu (przez innego użytkownika albo w innej sesji programu) został przerwany i "
                  "plik nie jest teraz kompletny. Program tamtego użytkownika przywraca go przy następnym "
                  "uruchomieniu; jeśli nie może, zachowuje jego stan sprzed zapisu i mówi o tym temu "
                  "użytkownikowi.\n");
  if (notPutBack)
    return cp1250("Pliku nie udało się też przywrócić do stanu sprzed zapisu, bo dysk nie oddaje tego, co program "
                  "na nim zapisał. Stan pliku sprzed zapisu jest zachowany w pliku:\n") +
           TSystemPath(keptCopy).text() +
           cp1250("\nMożna go otworzyć poleceniem \"Otwórz plik\" i zapisać poleceniem \"Zapisz jako\" na miejsce "
                  "tamtego pliku (albo na innym dysku).\n");
  if (foreignLink)
    return cp1250("Wybrana nazwa jest dowiązaniem symbolicznym, które założył inny użytkownik w katalogu, do którego "
                  "mogą pisać także inni. Program nie zapisuje danych przez takie dowiązanie (mogłoby prowadzić do "
                  "innego Twojego pliku albo do cudzego katalogu). Wybierz inną nazwę albo poproś o usunięcie "
                  "dowiązania.\n");
  if (otherFileFound)
    return cp1250("W trakcie zapisu ktoś, kto może zmieniać pliki w tym katalogu, podłożył inny plik pod nazwą, której "
                  "używał program. Program niczego nie zastąpił: wybrany plik jest taki, jak przed zapisem (albo go "
                  "nie ma). Zapisz dane ponownie, najlepiej w katalogu, do którego tylko Ty możesz pisać.\n");
  if (otherFilePut)
    return cp1250("W trakcie zapisu ktoś, kto może zmieniać pliki w tym katalogu, podłożył inny plik w miejsce pliku, "
                  "który zapisywał program, i pod nazwą wybranego pliku jest teraz tamten plik, a nie Twoje dane. Nie "
                  "otwieraj go. Zapisz dane ponownie, najlepiej w katalogu, do którego tylko Ty możesz pisać.\n");
  if (folderReplaced)
    return cp1250("Katalog tego pliku został zastąpiony innym katalogiem (na przykład dowiązaniem do innego katalogu) "
                  "od chwili, gdy plik został tu otwarty lub ostatnio zapisany, więc program niczego w nim nie "
                  "zapisał, a otwarte dane możesz zapisać w innym pliku (\"Zapisz jako\").\n");
  if (leadsElsewhere)
    return cp1250("Pod nazwą tego pliku jest teraz dowiązanie do innego pliku:\n") + TSystemPath(otherFile).text() +
           cp1250("\nProgram nie zapisał w nim danych, aby nie zastąpić innego dokumentu. Zapisz dane w innym pliku "
                  "(\"Zapisz jako\").\n");
  if (moreOpenThanSource)
    return cp1250("Wybrany plik należy do innego użytkownika i inni mogą go czytać albo zmieniać, a dane pochodzą z "
                  "dokumentu, do którego inni mają mniejszy dostęp. Program nie zapisał ich w tym pliku, aby nie "
                  "udostępnić ich szerzej niż tamten dokument. Wybierz inną nazwę pliku.\n");
  if (notSessionsWorkingCopy)
    return cp1250("Kopii roboczej, którą program utworzył w tej sesji, nie ma już pod jej nazwą (usunął ją albo "
                  "podłożył w jej miejsce inny plik inny program lub inna kopia tego programu). Program nie zapisze "
                  "w pliku klasy tego, co jest teraz pod tą nazwą, aby nie zastąpić jego uczniów cudzymi danymi. "
                  "Otwórz plik klasy ponownie i wprowadź zmiany jeszcze raz.\n");
  if (notRegular)
    return cp1250("Wybrana nazwa nie jest zwykłym plikiem, tylko potokiem, urządzeniem albo gniazdem. Wybierz "
                  "plik.\n");
  // The owner is named twice. The hint about group write permission is added only when the user is
  // in the file's group; otherwise the user is pointed to the owner or the administrator.
  if (!othersFileOwner.empty())
    return cp1250("Brak uprawnień do zapisu w tym pliku: należy on do użytkownika ") + othersFileOwner +
           cp1250(". Zapisz dane pod inną nazwą (\"Zapisz jako\") albo poproś użytkownika ") + othersFileOwner +
           (userInFilesGroup
                ? cp1250(", aby pozwolił grupie zapisywać ten plik (we właściwościach pliku: zapis dla grupy).\n")
                : cp1250(" lub administratora o prawo zapisu do tego pliku.\n"));
  // The system error's own sentence takes precedence; SQLite's code is consulted only when that
  // sentence is empty.
  if (const std::string advice = strFunSystemErrorAdvice(systemError); !advice.empty()) return advice;
  // SQLite results are mapped onto the matching system sentences: SQLITE_FULL reads as ENOSPC, and
  // SQLITE_READONLY or SQLITE_PERM read as EACCES.
  switch (sqliteCode & 0xFF) {
    case SQLITE_FULL: return strFunSystemErrorAdvice(ENOSPC);
    case SQLITE_READONLY:
    case SQLITE_PERM: return strFunSystemErrorAdvice(EACCES);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return cp1250("Wybrany plik nie jest plikiem świadectw tego programu.\n");
    default: return {};
  }
}
