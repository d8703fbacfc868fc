#pragma once

/** The fifteen embedded loops: kept in the resources, never indexed or loaded. */
inline constexpr const char* embeddedLoopNames[] = {
    "Lp01_Perc_Swedish_130", "Lp02_Kick_Hat_128", "Lp03_Hat_Groove_126", "Lp04_Shaker_124",
    "Lp05_Perc_Tribal_122", "Lp06_Top_Loop_130", "Lp07_Industrial_135", "Lp08_Rumble_128",
    "Lp09_Dub_Chords_120", "Lp10_Break_Techno_132", "Lp11_Clap_Ride_126", "Lp12_Bongo_125",
    "Lp13_Metal_Loop_140", "Lp14_Minimal_Click_124", "Lp15_Full_Groove_128"
};
