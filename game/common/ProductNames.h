#pragma once
// The products of the farm's stock and the warehouses. The names double as the labels of the
// stock panels, so they are spelt as the player sees them.

#include <array>
#include <string_view>

enum class ProductNames { Wheat = 0, Corn = 1, Rice = 2, Milk = 3, Meat = 4, Null = 5 };

/// The names in declaration order.
inline constexpr std::array<std::string_view, 6> kProductNames{"Wheat", "Corn", "Rice", "Milk", "Meat", "Null"};

/// The value's name, or empty for a value that has none (a number cast into the type).
constexpr std::string_view ProductName(ProductNames value) {
  const auto i = static_cast<int>(value);
  return i >= 0 && i < static_cast<int>(kProductNames.size()) ? kProductNames[static_cast<std::size_t>(i)]
                                                              : std::string_view{};
}
