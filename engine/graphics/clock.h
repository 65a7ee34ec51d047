// The one time base of the application: seconds since the last reset, from
// the high-resolution counter, or from the millisecond timer where there is
// none. Usable after the first reset (the Graphics constructor makes it).
#pragma once

class Clock {
public:
    static void reset();
    static double seconds();
};
