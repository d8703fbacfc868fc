#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/PanelValues.h"

#include <array>

/** The main panel's painting, one helper per part of the panel. Each draws into the area it
    is given from a PanelValues copy, so every one can be checked from a scripted state.
    Every Swedish text passes through tr(); every text that does not fit ends in an ellipsis.
*/
namespace vemla::panelPainting
{
    /** The colour of a section type (INTRO .. SLÄPP); other types are dim. */
    juce::Colour sectionColour (int sectionType);

    /** The translated name of a section type; "?" for a type outside 0..4. */
    juce::String sectionName (int sectionType);

    /** The key's note name ("C" .. "B") for a MIDI note number, negative numbers included. */
    const char* noteName (int key);

    /** The rounded card that frames the arrangement strip, the track rows and the page. */
    void drawCard (juce::Graphics&, juce::Rectangle<int> r);

    /** Title, style and kit, the style's description, the energy and CPU meters, the section
        name (or VÄNTAR PÅ PLAY) and the position line. */
    void drawHeader (juce::Graphics&, juce::Rectangle<int> headerArea, const PanelValues&);

    /** The sections of the current cycle as coloured segments with the playhead. */
    void drawArrangement (juce::Graphics&, juce::Rectangle<int> arrangementArea, const PanelValues&);

    /** Where a track row draws its name and its step count: the row's first 64 pixels. */
    juce::Rectangle<int> trackNameArea (juce::Rectangle<int> rowArea);

    /** One track's name, its step count when not 16, and its step cells. */
    void drawTrackRow (juce::Graphics&, int track, juce::Rectangle<int> rowArea,
                       juce::Rectangle<int> patternArea, const PanelValues&);

    /** The track card and every row whose area the clip region touches. */
    void drawTrackRows (juce::Graphics&, juce::Rectangle<int> trackArea,
                        const std::array<juce::Rectangle<int>, 6>& rowAreas,
                        const std::array<juce::Rectangle<int>, 6>& patternAreas, const PanelValues&);

    /** The page card with the page's help line. */
    void drawPageCard (juce::Graphics&, juce::Rectangle<int> pageArea, const PanelValues&);

    /** The STÖK page's group labels above its knobs and echo time box. */
    void drawNoisePageLabels (juce::Graphics&, juce::Rectangle<int> pageContentArea,
                              juce::Rectangle<int> krossKnobBounds, juce::Rectangle<int> ekoTidBoxBounds);

    /** A label right-aligned left of a visible component; nothing for a hidden one. */
    void drawComboLabel (juce::Graphics&, const juce::Component&, const char* swedishText);

    /** The status text in cyan, or the pin count line when there is none. */
    void drawStatusLine (juce::Graphics&, juce::Rectangle<int> statusArea, const PanelValues&);
}
