#pragma once
// Someone who may write the folder puts a thing of his own under the name a
// save has just chosen for its new file, before the save makes it: a link
// to `own` (a private file of the user's), or a file of his ("cudzy plik").
// Only the first "naming <path>" step whose text starts with `naming` is
// taken; `planted` is the path then used. The save's step hook is set for
// the planter's life.
#include "store/files/DocumentFiles.h"
#include "support/TempFolders.h"

#include <filesystem>
#include <string>

class TPlantedName {
 public:
  TPlantedName(const std::string& naming, const std::string& own, bool link) {
    vFunSetSaveStepHook([this, naming, own, link](const std::string& step) {
      if (!planted.empty() || step.rfind(naming, 0) != 0) return;
      planted = step.substr(std::string("naming ").size());
      if (link)
        std::filesystem::create_symlink(own, planted);
      else
        writeText(planted, "cudzy plik");
    });
  }
  ~TPlantedName() { vFunSetSaveStepHook({}); }
  TPlantedName(const TPlantedName&) = delete;
  TPlantedName& operator=(const TPlantedName&) = delete;

  std::string planted;
};
