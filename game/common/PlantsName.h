#pragma once
// The crop kinds a seeder sows; a field tile maps each to its crop index and product.

#include <string_view>

enum class PlantsName { Wheat = 1, Rice = 2, Corn = 3 };

/// The crop's name as the player reads it, or empty for a value that names no crop.
constexpr std::string_view PlantName(PlantsName value) {
  switch (value) {
    case PlantsName::Wheat: return "Wheat";
    case PlantsName::Rice: return "Rice";
    case PlantsName::Corn: return "Corn";
  }
  return {};
}
