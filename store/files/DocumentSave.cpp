// The save of the working copy into a document the user named. The name is
// resolved once (native::TResolvedName: a link only where it is the user's
// own); from then on the document's folder is worked on through its
// descriptor, and "Zapisz" works in it only while it is the folder the
// document was opened from or last saved into. Where the folder takes a new
// file, the save writes one beside the document (TNewFile, with the
// document's mode from its first byte) and renames it into its place; else
// it writes into the document itself (DocumentSaveInPlace.cpp).
#include "DocumentFiles.h"

#include "store/files/DocumentFileParts.h"
#include "store/files/DocumentLocks.h"
#include "store/files/NewFile.h"
#include "platform/NativeFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace native = platform::native;
using namespace docfiles;

namespace {

// The group's and others' permission bits of what a save makes never go
// past those of the document the working copy came from (a private class
// file saved under another name stays private); the owner's own are left.
mode_t noMoreOpenThanItsSource(const TSystemPath& workingCopy, mode_t mode) {
  TOpenedFile source;
  if (!bFunOpenedFileOf(workingCopy, source) || source.mode == 0) return mode;
  return mode & (static_cast<mode_t>(source.mode) | S_IRWXU);
}

// True when `st` is the very file the working copy was read from or last
// saved to.
bool isItsSource(const TSystemPath& workingCopy, const struct stat& st) {
  TOpenedFile source;
  return bFunOpenedFileOf(workingCopy, source) && source.device == static_cast<std::uint64_t>(st.st_dev) &&
         source.inode == static_cast<std::uint64_t>(st.st_ino);
}

// What the new document is given before its first byte: the mode, owner and
// group of the document it replaces (where the system allows them; its owner
// may read and write it, as a save always leaves a document), or for a new
// name the mode of a new file of the user's; never more open than its
// source.
TNewFileMode modeOfNewDocument(const TSystemPath& workingCopy, const struct stat* replaced) {
  TNewFileMode mode;
  if (replaced) {
    mode.mode = (replaced->st_mode & 07777) | S_IRUSR | S_IWUSR;
    mode.owner = replaced->st_uid;
    mode.group = replaced->st_gid;
  } else {
    mode.mode = native::newFileMode();
  }
  mode.mode = noMoreOpenThanItsSource(workingCopy, mode.mode);
  return mode;
}

// A document of the user's own that a save writes into itself but that its
// owner may not write (read-only) is made writable first, through a
// descriptor of the very file the save looked at (`st`), and with `expected`
// only while it is still the file opened or last saved: nothing reached by
// its name is changed.
bool writableForItsOwner(const native::TResolvedName& name, const struct stat& st, const TOpenedFile* expected,
                         TFileFailure& why) {
  if (st.st_uid != ::geteuid() || (st.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR)) return true;
  const TFile file(
      ::openat(name.folder(), name.leaf().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat now {};
  if (file.fd < 0 || ::fstat(file.fd, &now) != 0) return fromErrno(why, errno);
  if (!native::sameFile(now, st) || (expected && !bFunSameFile(file.fd, *expected))) {
    // Another file took the name meanwhile.
    (expected ? why.changedSinceOpened : why.otherFileFound) = true;
    return false;
  }
  return native::resetAttributesOf(file.fd, name.at()) || fromSystem(why);
}

bool saveResolved(const native::TResolvedName& name, const TSystemPath& workingCopy, const TSystemPath& document,
                  TFileFailure& why, const TOpenedFile* expected, TOpenedFile* written, bool replaceChanged);

}  // namespace

bool bFunSaveDocument(const TSystemPath& workingCopy, const TSystemPath& document, TFileFailure& why,
                      const TOpenedFile* expected, TOpenedFile* written, bool replaceChanged) {
  const native::TResolvedName name(document);
  if (name.foreignLink()) {
    why.foreignLink = true;
    return false;
  }
  if (name.error() != 0) return fromErrno(why, name.error());
  // "Zapisz" works only in the folder the document was opened from or last
  // saved into, as the name reached it then. Where the name now ends in
  // another folder (it, or a folder above it, was replaced: by a link to
  // another folder, say), nothing is written there, even where a file of
  // the same content lies in it (a copy of the document the user keeps
  // elsewhere). Only the same place with its folders numbered afresh (a
  // stick mounted again) goes on, while the document there is still the
  // very one opened, and the user's "Tak" to replacing a changed file never
  // reaches into it.
  const bool otherFolder =
      expected && (expected->folderDevice != 0 || expected->folderInode != 0) &&
      (name.folderDevice() != expected->folderDevice || name.folderInode() != expected->folderInode);
  if (saveResolved(name, workingCopy, document, why, expected, written, replaceChanged && !otherFolder)) return true;
  if (otherFolder && why.changedSinceOpened) {
    why.changedSinceOpened = false;
    why.folderReplaced = true;
  }
  return false;
}

namespace {

bool saveResolved(const native::TResolvedName& name, const TSystemPath& workingCopy, const TSystemPath& document,
                  TFileFailure& why, const TOpenedFile* expected, TOpenedFile* written, bool replaceChanged) {
  // "Zapisz" writes only where the name led when the document was opened or
  // last saved: a name that leads to another file now (a link put in its
  // place) fails with `leadsElsewhere` before anything is written, with or
  // without `replaceChanged`.
  const std::string leadsTo = name.followedLink() ? name.path().bytes() : std::string();
  if (expected && !expected->path.empty() && leadsTo != expected->leadsTo) {
    why.leadsElsewhere = true;
    why.otherFile = name.path().bytes();
    return false;
  }
  // A folder that lies elsewhere than the one opened or last saved into is
  // never written into, whatever it holds (see bFunSaveDocument).
  if (expected && !expected->folderPlace.empty() &&
      (name.folderDevice() != expected->folderDevice || name.folderInode() != expected->folderInode) &&
      name.folderPlace() != expected->folderPlace) {
    why.folderReplaced = true;
    return false;
  }
  // The document as its folder's descriptor reaches it, for the calls that
  // take a path; nothing below names it otherwise.
  const TSystemPath target = name.at();
  struct stat st {};
  const bool there = ::fstatat(name.folder(), name.leaf().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (there && S_ISDIR(st.st_mode)) return fromErrno(why, EISDIR);
  if (there && S_ISLNK(st.st_mode)) {  // put there since the name was resolved
    why.foreignLink = true;
    return false;
  }
  if (there && !S_ISREG(st.st_mode)) return fromErrno(why, EINVAL);  // a pipe or a device is never written into

  // A file put in its place is this user's: where the document is someone
  // else's (a shared folder), or in a group the user is not in, it is written
  // where it is, so its owner and the group's access stay. Where every file
  // is the mount's (a FAT stick), there is no owner to keep and the new file
  // goes in its place as the owner's would.
  // A document with more than one name (a hard link) is written where it
  // is too, so every name keeps the content.
  const bool linked = there && st.st_nlink > 1;
  const bool beside = !linked && native::folderTakesNewFiles(target) &&
                      (!there || native::ownershipCopyable(target) || native::folderTraits(target).noOwners);
  if (there && !beside && !writableForItsOwner(name, st, replaceChanged ? nullptr : expected, why)) return false;
  if (!beside && !(there && native::fileWritable(target))) {
    // Why not, as the system says it: no permission, a read-only disk, a
    // folder that is gone (a file that is not there: its folder's answer).
    if (there || !native::folderTakesNewFiles(target)) return fromSystem(why);
    return fromErrno(why, EACCES);
  }
  if (!beside) {
    // A copy never ends more open than the document it came from: someone
    // else's file that others may read or write more is not written into,
    // unless it is that very document (its owner chose who may write it).
    const mode_t mode = st.st_mode & 0777;
    if (st.st_uid != ::geteuid() && !isItsSource(workingCopy, st) &&
        noMoreOpenThanItsSource(workingCopy, mode) != mode) {
      why.moreOpenThanSource = true;
      return false;
    }
    if (!saveInPlace(workingCopy, target, name.path(), why, replaceChanged ? nullptr : expected, written, document))
      return false;
    if (written) {
      written->leadsTo = leadsTo;
      written->folderDevice = name.folderDevice();
      written->folderInode = name.folderInode();
      written->folderPlace = name.folderPlace();
    }
    return true;
  }

  // What earlier saves that were killed left goes first.
  removeUnheldLeftover(target);
  // The document is held from before it is checked until the new file has
  // taken its name: another save of it (here, by a colleague, from another
  // machine) waits or is refused, and so does any writer through SQLite.
  TDocumentHold held;
  if (there && !held.takeToReplace(target, kDocumentBusyWaitMs, why)) return false;
  if (expected && !replaceChanged) {
    // Before anything is made: still the very file opened or last saved
    // here (and under its name), and not another user's save left half-way?
    if (!there) {
      why.changedSinceOpened = true;
      return false;
    }
    if (refusedAsMarked(held.fd(), why)) return false;
    if (!bFunSameFile(held.fd(), *expected)) {
      why.changedSinceOpened = true;
      return false;
    }
  }
  // The save's own file, held until it takes the document's name: another
  // save of the same name (another user of a shared folder, another
  // process) writes its own and leaves this one alone, and so does an open
  // of the document. Killed before the rename, the save leaves it in the
  // folder: the next start removes it by its record, the next open of the
  // document too.
  TNewFile made(dataFolderOf(workingCopy), name.folder(), name.folderPath(),
                strFunSaveInProgressPath(TSystemPath(name.leaf())).bytes(),
                modeOfNewDocument(workingCopy, there ? &held.file() : nullptr));
  if (!made.made()) return fromErrno(why, made.error());
  if (!copyCommittedBytes(workingCopy, made.fd(), why)) return false;
  saveStep("made");
  if (::fsync(made.fd()) != 0) return fromErrno(why, errno);
  saveStep("copied");
  // What the document is once renamed: the same file, with the same
  // content. Read back whole first: a disk that does not give back all it
  // took (a stick that lost part of the file) never has it take the
  // document's place.
  TOpenedFile saved;
  errno = 0;
  const TFile file(made.openedAnew());
  if (file.fd < 0 && !made.stillNamed()) {
    why.otherFileFound = true;  // someone put another file under its name
    return false;
  }
  if (file.fd < 0 || !bFunFileNow(file.fd, saved)) return fromErrno(why, errno != 0 ? errno : EIO);
  saved.path = document.bytes();
  saved.leadsTo = leadsTo;
  saved.folderDevice = name.folderDevice();
  saved.folderInode = name.folderInode();
  saved.folderPlace = name.folderPlace();
  saveStep("read back");
  if (!made.place(name.leaf(), there, why)) return false;
  // The rename changed the file too: its change time is the one to know.
  struct stat renamed {};
  if (::fstat(file.fd, &renamed) == 0) vFunTakeIdentity(renamed, saved);
  if (written) *written = saved;
  // What SQLite kept beside the old file (its owner's journal or WAL) now
  // lies beside the new one, which has none of its own: it goes. Anything
  // else there (someone else's file) never counts and is left.
  TFileFailure ignored;
  removeOwnCompanions(target, ignored);
  return true;
}

}  // namespace
