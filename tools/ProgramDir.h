#pragma once

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace quillbury {

// The folder of the running program, with a trailing "/".
inline std::string ProgramDir() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "./";
  const std::string p(path, static_cast<std::size_t>(n));
  return p.substr(0, p.find_last_of('/') + 1);
}

// The folder of the game's data (database.dat, Lang/, pictures/, ...), with a trailing "/".
// Installed, it lies at fromProgram (the relative path that CMake computed from the programs'
// folder to the data folder, QUILLBURY_DATA_FROM_PROGRAM); in the build tree the data lie beside
// the program, which is the answer when the installed place holds no database.dat.
inline std::string DataDir(const std::string& fromProgram) {
  const std::string program = ProgramDir();
  const std::string installed = program + fromProgram + "/";
  if (::access((installed + "database.dat").c_str(), F_OK) != 0) return program;
  char real[PATH_MAX];
  if (::realpath(installed.c_str(), real) == nullptr) return installed;
  const std::string dir = real;
  return dir.back() == '/' ? dir : dir + "/";
}

}  // namespace quillbury
