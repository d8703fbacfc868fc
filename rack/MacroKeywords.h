#pragma once

namespace vemla::macroKeywords
{
    /** Words searched in parameter names for each macro M1..M4, earlier words first. */
    inline constexpr const char* byMacro[4][8] = {
        { "cutoff", "filter", "freq", "bright", "ljus", "tone", "ton", nullptr },
        { "reso", "drive", "rost", "dist", "grit", "q", nullptr, nullptr },
        { "decay", "release", "length", "l\xc3\xa4ngd", "env", "tail", nullptr, nullptr },
        { "mix", "send", "amount", "depth", "djup", "fx", "wet", nullptr },
    };

    /** Parameters whose name contains one of these are never mapped nor randomised:
        levels, routing and transport belong to the user, not to the dice. */
    inline constexpr const char* excluded[] = {
        "volume", "volym", "gain", "level", "niv\xc3\xa5", "master", "output", "out ", "bypass",
        "mix", "dry", "wet", "tempo", "bpm", "midi", "channel", "kanal", "spela", "play",
        "seed", "preset", "program",
    };

    /** Whole names that are excluded although they contain no excluded word. */
    inline constexpr const char* excludedWholeNames[] = { "ut", "out" };
}
