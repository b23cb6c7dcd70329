#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quillbury {

// The row of a fixed table whose text field reads name; nullptr when no row does.
template <class Row, std::size_t N>
const Row* RowNamed(const std::array<Row, N>& table, const char* Row::*field,
                    std::string_view name) {
  for (const Row& row : table) {
    if (name == row.*field) return &row;
  }
  return nullptr;
}

}  // namespace quillbury
