#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ComputerLevel.h"

namespace quillbury {

// What the command line of quillbury-server asks for.
struct ServerOptions {
  struct Seat {
    bool Remote = true;  // else a computer of Level
    ComputerLevel Level = ComputerLevel::Classic;
    std::string Name;
  };
  quint16 Port = 4747;
  std::vector<Seat> Seats;  // a new game's; empty with Load
  std::int32_t StartMoney = 5000000;
  std::int32_t Rounds = 0;  // 0: until one player is left
  QString Load;
  QString Save;
  int StandInSeconds = 0;  // 0: the game waits for a player who is away
  std::optional<std::uint64_t> Seed;
  int WalkPaceMs = 400;
  bool Help = false;
  bool Version = false;
};

// The help text, as --help prints it.
extern const char* const kServerUsage;

// Reads the arguments after the program's name. Empty, with the reason in *error, for an
// unknown argument, a value out of its range or options that do not go together.
std::optional<ServerOptions> ParseServerOptions(const QStringList& arguments, QString* error);

}  // namespace quillbury
