/*
 * Runs commands and single tests of this program under other accounts through runuser, and can
 * switch this process's own identity for a scope. runAs forks, redirects output and reports the
 * exit status; runTestAs and readableBy are built on it. runTestAs stages this test executable and
 * a copy of the built program folder in a folder every account may enter, then points the run at
 * that copy.
 */
#include "OtherUsers.h"

#include "TempFolders.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

bool runAs(const char* user, std::vector<std::string> command, const std::string& output) {
  command.insert(command.begin(), {"runuser", "-u", user, "--"});
  std::vector<char*> argv;
  // The pointers refer into command's strings, which stay unchanged until exec, so they remain
  // valid.
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Standard output and errors share one descriptor; exit code 127 means exec failed, which the
    // parent reports as false.
    const int out = output.empty() ? ::open("/dev/null", O_WRONLY)
                                   : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A command killed by a signal, or ending with a nonzero code, counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runTestAs(const char* user, const std::string& test, const std::vector<std::string>& environment,
               const std::string& output) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "tarvek-as-user-XXXXXX").string();
  // mkdtemp makes the folder for its owner only, hence the wider permissions set next.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  const fs::path folder(tmpl);
  const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                    fs::perms::others_exec;
  fs::permissions(folder, open);
  const fs::path built(builtProgramFolder()), program = folder / "program";
  fs::create_directory(program);
  fs::permissions(program, open);
  for (const auto& entry : fs::recursive_directory_iterator(built)) {
    const fs::path target = program / fs::relative(entry.path(), built);
    if (entry.is_directory()) {
      fs::create_directory(target);
      fs::permissions(target, open);
    } else if (entry.is_regular_file()) {
      linkOrCopy(entry.path().string(), target.string());
    }
  }
  const fs::path tests = folder / "tests";
  linkOrCopy(fs::read_symlink("/proc/self/exe").string(), tests.string());
  std::vector<std::string> command {"env"};
  command.insert(command.end(), environment.begin(), environment.end());
  // TARVEK_TEST_BUILT_PROGRAM_DIR makes builtProgramFolder() in the other account's run return the
  // copy.
  command.insert(command.end(), {"TARVEK_TEST_BUILT_PROGRAM_DIR=" + program.string(), tests.string(),
                                 "--gtest_filter=" + test});
  const bool passed = runAs(user, command, output);
  std::error_code ec;
  fs::remove_all(folder, ec);
  return passed;
}

bool readableBy(const char* user, const std::string& path) { return runAs(user, {"cat", path}); }

TAsUser::TAsUser(uid_t uid) {
  const gid_t group = uid;
  // Groups and group id change first: once the user id is no longer root, they can no longer be
  // changed. The saved id stays 0.
  active_ = ::setgroups(1, &group) == 0 && ::setresgid(group, group, 0) == 0 && ::setresuid(uid, uid, 0) == 0;
}

TAsUser::~TAsUser() {
  const gid_t root = 0;
  // The user id comes back first, through the saved id 0, because only root may then restore the
  // group id and groups.
  if (::setresuid(0, 0, 0) == 0 && ::setresgid(0, 0, 0) == 0) ::setgroups(1, &root);
}
