#pragma once

#include "editor/MidiFileMenus.h"
#include "processor/VemlaProcessor.h"

#include <functional>
#include <memory>

namespace vemla
{
    /** EXPORT MIDI... and LÄR MIDI...: the bar-count menu, the save chooser and the export,
        and the chooser of MIDI loops a style is learned from. Each reports in the status line.
        Message thread only; callbacks that arrive after it is gone do nothing.
    */
    class MidiFileActions
    {
    public:
        MidiFileActions (VemlaProcessor& processor, std::unique_ptr<juce::FileChooser>& chooserSlot,
                         std::function<void (const juce::String&)> setStatus);
        ~MidiFileActions();

        /** Shows the bar-count menu at the button; a chosen count opens the save chooser. */
        void showMidiExportMenu (juce::Component& button);

        /** Opens the save chooser proposing a file named after the seed and the bar count. */
        void chooseMidiExportFile (int bars);

        /** Exports to the file the save chooser returned (nothing for a cancelled one),
            giving it the extension ".mid"; asks before replacing a different file that
            the extension led to. */
        void saveMidiExport (int bars, const juce::File& chosen);

        /** Writes the export and reports the saved file's name or the error. */
        void writeMidiExport (int bars, const juce::File& file);

        /** Opens the chooser of MIDI loops; the chosen files are learned from together. */
        void chooseMidiLoops();

        /** Learns a style from the files and reports the learner's text; no files, nothing. */
        void learnFromMidiFiles (const juce::Array<juce::File>& files);

        /** The seed (truncated) and the tempo the export menu and name use now. */
        int currentSeed() const;
        double currentTempo() const;

    private:
        void report (const juce::String& text) const;
        void askBeforeReplacing (int bars, const juce::File& file);

        VemlaProcessor& processor;
        std::unique_ptr<juce::FileChooser>& chooser;
        std::function<void (const juce::String&)> setStatus;
        juce::Component::SafePointer<juce::Component> anchor;   ///< the export button, for the question's place and look

        /** The question before replacing a file; it goes with this object, so it never
            outlives the panel it asks for. */
        std::unique_ptr<juce::AlertWindow> replaceQuestion;

        JUCE_DECLARE_WEAK_REFERENCEABLE (MidiFileActions)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiFileActions)
    };
}
