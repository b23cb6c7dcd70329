#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/NamedRow.h"

namespace quillbury {

// How a computer player decides; a person has no level. A new level is a seat of its own
// (core/<Level>Computer) plus a row here and a line in MakeComputerSeat.
enum class ComputerLevel { Classic, Strong };

inline constexpr int kComputerLevelCount = 2;

struct ComputerLevelInfo {
  ComputerLevel Level;
  const char* Name;      // on the simulator's command line and in its report: "classic"
  const char* FileName;  // in a saved game's ComputerLevel element: "Classic"
  // The New Game dialog's English caption, its key in the language file's [StartGame]
  // section, and a hint (nullptr: none) with its key.
  const char* Caption;
  const char* CaptionKey;
  const char* Hint;
  const char* HintKey;
  // The Host network game dialog's English caption and its key in [Network].
  const char* HostCaption;
  const char* HostCaptionKey;
};

inline constexpr std::array<ComputerLevelInfo, kComputerLevelCount> kComputerLevels = {{
    {ComputerLevel::Classic, "classic", "Classic", "CPU", "CPU", nullptr, nullptr,
     "Computer (Classic)", "ComputerClassic"},
    {ComputerLevel::Strong, "strong", "Strong", "CPU (Strong)", "StrongCPU",
     "A computer player that borrows, builds and sells as a person may", "StrongCPUHint",
     "Computer (Strong)", "ComputerStrong"},
}};

inline const ComputerLevelInfo& InfoOf(ComputerLevel level) {
  return kComputerLevels[static_cast<std::size_t>(level)];
}

// The level of a command-line name ("strong"); nothing for a name that is none.
inline std::optional<ComputerLevel> LevelNamed(std::string_view name) {
  const ComputerLevelInfo* row = RowNamed(kComputerLevels, &ComputerLevelInfo::Name, name);
  return row != nullptr ? std::optional(row->Level) : std::nullopt;
}

// The level of a saved game's name for it ("Strong"); nothing for a name that is none.
inline std::optional<ComputerLevel> LevelInFile(std::string_view name) {
  const ComputerLevelInfo* row = RowNamed(kComputerLevels, &ComputerLevelInfo::FileName, name);
  return row != nullptr ? std::optional(row->Level) : std::nullopt;
}

}  // namespace quillbury
