#pragma once
// Who drives a vehicle that carries an AI driver.

enum class AIStatus { AI = 0, Player = 1 };
