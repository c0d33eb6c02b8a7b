#pragma once
// The turn an AI driver makes at the end of a row: One backs up once (a three-point turn), Two
// swings out and round in a loop.

enum class AITurns { One = 0, Two = 1 };
