#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vemla
{
    /** Where every child of the main panel goes and the areas its painting uses, for one
        panel size. Pure data: computed without a window and applied by the panel.
    */
    struct PanelLayout
    {
        static constexpr int tracks = 6, lanes = 8, macros = 4;

        using Rect = juce::Rectangle<int>;

        // Areas the painting uses.
        Rect header, logo, arrangement, trackArea, page, pageContent, status;
        std::array<Rect, tracks> trackRows, patterns;

        // Header.
        Rect newIdea, similar, spark, prevIdea, nextIdea;

        // Track strips.
        std::array<Rect, tracks> lock, echo, level, sound, trackDice, effect, show;
        std::array<std::array<Rect, macros>, tracks> macro;

        // Page card.
        std::array<Rect, 3> pageTabs;
        Rect newLanes;
        std::array<Rect, lanes> lanePanels;

        // STÖK page.
        Rect kross, skev, ekoTid, ekoFb, ekoTon, ekoNiv;

        // DIRIGENT page; tempo and spela stay empty outside the standalone program.
        Rect seed, kaos, energi, svang, pump, volym, tempo;
        Rect seedDice, energiAuto, spela;
        Rect stil, kit, kitDice, fras, langd, rot, kanaler;
        Rect evighet, stilVandring, tonVandring, midiUt;
        Rect learnMidi, pin, unpin, exportMidi;

        Rect about;
    };

    /** The layout for a panel of the given size; the standalone program adds its tempo knob
        and play switch to the conductor page. */
    PanelLayout computePanelLayout (int width, int height, bool standalone);
}
