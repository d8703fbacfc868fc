/*
 * Holds the main panel and a language button in the processor's editor, rebuilding the panel
 * whenever the language is toggled.
 */
#include "editor/VemlaEditor.h"
#include "editor/Palette.h"
#include "language/LanguageChoice.h"
#include "language/Translation.h"

namespace vemla
{
VemlaEditor::VemlaEditor (VemlaProcessor& processorToShow)
    : juce::AudioProcessorEditor (processorToShow),
      processor (processorToShow),
      languageButton ({ palette::accent, palette::dim, palette::line })
{
    chooseLanguageForNewEditor();
    rebuildPanel();

    languageButton.onClick = [this] { toggleLanguage(); };
    addAndMakeVisible (languageButton);

    setSize (VemlaPanel::panelWidth, VemlaPanel::panelHeight);
}

VemlaEditor::~VemlaEditor() = default;

void VemlaEditor::rebuildPanel()
{
    panel.reset();
    panel = std::make_unique<VemlaPanel> (processor);
    retranslateComponentTree (panel.get());
    addAndMakeVisible (*panel);

    // The panel was added after the button and would cover it, so the button is brought back to
    // the front.
    languageButton.toFront (false);
    languageButton.repaint();

    // The constructor calls this before setSize, while the width is still 0; later rebuilds lay
    // out the new panel at once.
    if (getWidth() > 0)
        resized();
}

void VemlaEditor::toggleLanguage()
{
    switchLanguage();

    juce::Component::SafePointer<juce::Component> editor (this);
    // The rebuild runs on a later turn of the message loop; the SafePointer is null if the editor
    // was deleted meanwhile, and then nothing happens.
    juce::MessageManager::callAsync ([editor]
    {
        if (auto* live = dynamic_cast<VemlaEditor*> (editor.getComponent()))
            live->rebuildPanel();
    });
}

void VemlaEditor::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}

void VemlaEditor::resized()
{
    if (panel != nullptr)
        panel->setBounds (getLocalBounds());
    languageButton.setBounds (430, 22, 38, 14);
}
}
