#pragma once
// The landscape the scenery switch dresses the scene as.

enum class kr_EName { Snow = 0, Forest = 1 };
