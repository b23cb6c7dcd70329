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
};

inline constexpr std::array<ComputerLevelInfo, kComputerLevelCount> kComputerLevels = {{
    {ComputerLevel::Classic, "classic", "Classic"},
    {ComputerLevel::Strong, "strong", "Strong"},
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
