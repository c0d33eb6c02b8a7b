#pragma once
// The reward kinds the game asks the advert service for; the service passes them through.

enum class AdRewardKind { None = 0, Cash = 1, AddCoins = 2, ColorLock = 3, RainLock = 4, SnowLock = 5, NightLock = 6, DoubleSpeed = 7 };
