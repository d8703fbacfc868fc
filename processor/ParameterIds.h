#pragma once

#include <juce_core/juce_core.h>

namespace vemla
{

/** The ids of the instrument's host parameters.

    The processor, the ideas, the plug-in state and the editor reach every parameter by
    these ids; they are compared case-sensitively and must never change, because hosts
    store automation and projects under them.
*/
namespace ParameterIds
{
    inline constexpr const char* seed = "seed";
    inline constexpr const char* stil = "stil";
    inline constexpr const char* kaos = "kaos";
    inline constexpr const char* fras = "fras";
    inline constexpr const char* langd = "langd";
    inline constexpr const char* energiAuto = "energiAuto";
    inline constexpr const char* energi = "energi";
    inline constexpr const char* svang = "svang";
    inline constexpr const char* pump = "pump";
    inline constexpr const char* rot = "rot";
    inline constexpr const char* volym = "volym";
    inline constexpr const char* tempo = "tempo";
    inline constexpr const char* spela = "spela";
    inline constexpr const char* midiUt = "midiUt";
    inline constexpr const char* kanaler = "kanaler";
    inline constexpr const char* evighet = "evighet";
    inline constexpr const char* stilVandring = "stilVandring";
    inline constexpr const char* tonVandring = "tonVandring";
    inline constexpr const char* kit = "kit";
    inline constexpr const char* kross = "kross";
    inline constexpr const char* skev = "skev";
    inline constexpr const char* ekoTid = "ekoTid";
    inline constexpr const char* ekoFb = "ekoFb";
    inline constexpr const char* ekoTon = "ekoTon";
    inline constexpr const char* ekoNiv = "ekoNiv";

    /** Per-track fields; the id is the field followed by the track index 0..5 ("lvl0"). */
    inline constexpr const char* trackEcho = "eko";
    inline constexpr const char* trackLevel = "lvl";
    inline constexpr const char* trackLock = "las";

    /** Per-lane fields; the id is "b", the lane number 1..8 and the field ("b1mal"). */
    inline constexpr const char* laneFields[] = { "mal", "spar", "steg", "slag", "rot", "takt", "djup", "decay" };
    inline constexpr int laneFieldCount = 8;

    /** The id of a track parameter, e.g. track ("lvl", 0) is "lvl0". */
    inline juce::String track (const char* field, int trackIndex)
    {
        return juce::String (field) + juce::String (trackIndex);
    }

    /** The id of a lane parameter, e.g. lane (1, "mal") is "b1mal"; laneNumber counts from 1. */
    inline juce::String lane (int laneNumber, const char* field)
    {
        return "b" + juce::String (laneNumber) + field;
    }
}

} // namespace vemla
