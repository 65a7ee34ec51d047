// The song's three sections, one pattern per order: the opening (orders 0-1),
// the room with its groove (orders 2-9) and the sky (orders 10-12).
#pragma once

#include "score.h"

namespace music {

constexpr int OPENING_ORDERS = 2;
constexpr int ROOM_ORDERS = 8;
constexpr int SKY_ORDERS = 3;
constexpr int ORDER_COUNT = OPENING_ORDERS + ROOM_ORDERS + SKY_ORDERS;

// part: the order's index within its section.
Score openingPattern(int part);
Score roomPattern(int part);
Score skyPattern(int part);

}  // namespace music
