#pragma once
// The crop kinds a seeder sows; a field tile maps each to its crop index and product.

enum class PlantsName { Wheat = 1, Rice = 2, Corn = 3 };
