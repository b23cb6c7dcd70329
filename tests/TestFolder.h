#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace quillbury::testing {

// A fresh folder in the temporary folder, named after the running test. A parameterised test's
// name holds a "/", which in a path would make a parent folder that nobody removes.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" + name);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace quillbury::testing
