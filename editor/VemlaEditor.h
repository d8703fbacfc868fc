#pragma once

#include "editor/VemlaPanel.h"
#include "language/LanguageButton.h"
#include "processor/VemlaProcessor.h"

namespace vemla
{
    /** The plug-in's editor window: a fixed 1260 × 820 frame holding the main panel and the
        SV | EN button. Switching the language rebuilds the whole panel in the other language;
        the panel reads all its state from the processor, so only the texts change.
    */
    class VemlaEditor : public juce::AudioProcessorEditor
    {
    public:
        explicit VemlaEditor (VemlaProcessor& processor);
        ~VemlaEditor() override;

        /** Replaces the panel by a fresh one in the current language. */
        void rebuildPanel();

        /** The language button's action: switches and stores the language, then rebuilds the
            panel on a later turn of the message loop (never in an editor closed meanwhile). */
        void toggleLanguage();

        VemlaPanel* getPanel() const noexcept               { return panel.get(); }
        sprak::Knapp& getLanguageButton() noexcept          { return languageButton; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        VemlaProcessor& processor;
        std::unique_ptr<VemlaPanel> panel;
        sprak::Knapp languageButton;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VemlaEditor)
    };
}
