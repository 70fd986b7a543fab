#pragma once
// A new file that takes a name beside other files (a document saved beside
// the one it replaces or under a new name, an exported calibration, a
// record of the data folder): where others may write the folder, anyone may
// rename anything there at any moment, so the file is worked on through
// descriptors alone. It is made from the folder's descriptor under a name
// no other process uses ("<stem>.<process id>.<random part>"), exclusively,
// never through a symbolic link, private (0600) from the moment it exists;
// its final mode, owner and group are set on its descriptor before its
// first byte; it is written and read through its descriptor, recorded in
// the data folder while it is at work (a killed process leaves it to the
// next start) and held against every cleanup (bFunHoldOwnTemporary); it
// takes its name by a rename from the folder's descriptor, after which the
// name is checked to lead to this very file. Paths are the system's own.
#include "store/files/FileFailures.h"
#include "store/files/Temporaries.h"

#include <optional>
#include <string>
#include <sys/types.h>

struct TNewFileMode {
  mode_t mode = 0600;
  uid_t owner = static_cast<uid_t>(-1);  // -1: the user's own
  gid_t group = static_cast<gid_t>(-1);  // -1: what the folder gives a new file
};

class TNewFile {
 public:
  // Makes the file in the folder open at `folder` (the caller keeps that
  // descriptor open while this lives), whose name is `folderPath`, for the
  // record in `dataFolder` (none when empty). made() is false when no such
  // file could be made or given its mode; error() then gives the reason.
  TNewFile(const TSystemPath& dataFolder, int folder, const TSystemPath& folderPath, const std::string& stem,
           const TNewFileMode& mode);
  // Not placed, it goes, while its name still leads to it.
  ~TNewFile();
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  bool made() const { return fd_ >= 0; }
  int error() const { return error_; }
  // Its descriptor, open for reading and writing.
  int fd() const { return fd_; }
  // Its name in the folder, and its whole path (for messages).
  const std::string& name() const { return name_; }
  TSystemPath path() const { return TSystemPath(folderPath_.bytes() + "/" + name_); }
  // The file opened anew by its name from the folder, so that what is read
  // is what the disk gives back (a stick's cached pages are dropped at an
  // open): its descriptor, or -1 with errno set (EIO when the name leads to
  // another file now).
  int openedAnew() const;
  // True while its own name still leads to it.
  bool stillNamed() const { return isThis(name_); }
  // Takes the name `target` in the folder: over whatever is there
  // (`replace`), or only where nothing is (a name taken meanwhile is kept:
  // `otherFileFound`; on a file system without a rename that keeps what is
  // there, the name is claimed by an empty file of its own first, which a
  // save killed at that moment leaves behind), and flushes the folder.
  // Before the rename its own name must still lead to it, and after it
  // `target` must: else `why` says that another file was put in its place
  // (`otherFileFound`: nothing was replaced; `otherFilePut`: that other
  // file now stands under `target`). Any other failure: the system's
  // reason. Once the rename went through, a flush of the folder that fails
  // leaves it placed (true) with `why.notConfirmed` and the system's reason.
  bool place(const std::string& target, bool replace, TFileFailure& why);

 private:
  int placeWhereNothingIs(const std::string& target);
  bool isThis(const std::string& name) const;
  std::optional<TTemporaryRecord> record_;
  int folder_ = -1;
  int fd_ = -1;
  int error_ = 0;
  bool placed_ = false;
  TSystemPath folderPath_;
  std::string name_;
};
