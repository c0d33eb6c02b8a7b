#pragma once
// The weather chosen in the menu for the next game; the gameplay scene shows rain or snow.

enum class WeatherType { Sunny = 0, Rain = 1, Snow = 2 };
