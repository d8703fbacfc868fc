#pragma once

/** The result ids of the track strip's popup menus. 0 always means the menu was dismissed;
    the families carry an index (sample, acid row, favourite, suggestion) above their base.
*/
namespace vemla::menuIds
{
    constexpr int loadFile = 1;          ///< open a plug-in file chooser
    constexpr int removePlugin = 2;      ///< unload the position's plug-in
    constexpr int showWindow = 5;        ///< open the effect's window
    constexpr int fromKit = 10;          ///< the sample the kit gives
    constexpr int ownSynth = 11;         ///< the track's built-in voice
    constexpr int randomSound = 12;      ///< another sound of the same kind
    constexpr int nudgeKnobs = 20;       ///< move the plug-in's knobs a little
    constexpr int randomiseKnobs = 21;   ///< move them wildly
    constexpr int undoRandomise = 22;    ///< undo the last of those
    constexpr int autoMapMacros = 23;    ///< map M1–M4 by parameter names

    constexpr int firstSample = 1000;
    constexpr int firstAcidRow = 2000;
    constexpr int firstFavourite = 3000;
    constexpr int firstSuggestion = 4000;
    constexpr int familySize = 100;      ///< favourites and suggestions per menu

    /** Macro menu of a mapped M button. */
    constexpr int relearnMacro = 1;
    constexpr int removeMacro = 2;
}
