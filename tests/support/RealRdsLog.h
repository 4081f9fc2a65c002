#pragma once
// A log as RDS tools on listeners' PCs save it: a header, comments, time
// stamps and counters after "@", tabs, blocks written together, lower case,
// CR LF and LF lines, lost blocks. What the groups in it say:
//   PI D3A3, PTY 10, TP 1, PS "RADIO 7 ", AF 94.3 97.1 104.6 (method A).
// Line 11 carries C and D without the A and B of its line: they must change
// nothing (they would add 98.9 and 102.0). Line 12 lost its A: its B, C and
// D count where they stand.
// The last line is stamped 2019/05/04 20:15:23.01.

#include <string_view>

namespace farlo::test {

inline constexpr std::string_view kRealRdsLog =
    "RDS log 94.3 MHz\r\n"                              // 1: a header
    "% antenna east, 120 km\r\n"                        // 2
    "D3A3 0548 E344 5241 @2019/05/04 20:15:21.79\r\n"   // 3: PS "RA", AF list of 3 headed by 94.3
    "D3A3 0549 60AB 4449 @2019/05/04 20:15:21.88\r\n"   // 4: "DI", AF 97.1 104.6
    "D3A3 054A E344 4F20 @2019/05/04 20:15:21.96\r\n"   // 5: "O " (the PI is taken here)
    "d3a3 054f 60ab 3720 @2019/05/04 20:15:22.05\r\n"   // 6: "7 "
    "D3A3\t0548\tE344\t5241\t@0475\n"                   // 7: a counter
    "D3A3 0549 ---- ---- @0476\n"                       // 8
    "D3A30549E3444449\n"                                // 9: "DI", written together
    "D3A3 054A 44CD ----\n"                             // 10: AF 94.3 and a filler
    "---- ---- 9172 0D20\n"                             // 11: no A, no B: nothing
    "---- 054F 60AB 3720\n"                             // 12: "7 ", without its A
    "---- ---- ---- ----\n"                             // 13
    "\n"                                                // 14
    "%\n"                                               // 15
    "D3A3 054F 60AB 3720 @2019/05/04 20:15:23.01\r\n";  // 16

inline constexpr std::string_view kRealRdsLogPs = "RADIO 7 ";
inline constexpr std::string_view kRealRdsLogAf = "94.3 97.1 104.6 ";

}  // namespace farlo::test
