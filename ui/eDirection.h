#pragma once

// The side of its parent a panel slides in from or out to.
enum class eDirection { Left = 0, Right = 1, Top = 2, Bottom = 3 };
