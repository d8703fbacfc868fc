/*
 * Tests retranslateComponentTree, which walks a component and its children and turns their Swedish
 * texts into English when English is in effect. SmallPanel holds a button, a toggle, labels, two
 * combo boxes and a card with nested children, each built with Swedish texts and some tooltips.
 * textsOf joins every text of a panel, each combo box item as id=text, into one string, so a whole
 * panel can be compared before and after a pass. The tests cover translation, kept selections, a
 * word left as it is, a second pass, the Swedish cases and a null root.
 */
#include "language/Translation.h"
#include "LanguageFlagsGuard.h"

#include <gtest/gtest.h>

using namespace vemla;
using vemla::test::LanguageFlagsGuard;

namespace
{
    // Texts with letters such as Å or Ö are decoded as UTF-8, since the plain const char*
    // constructor of juce::String is meant for ASCII.
    juce::String utf8 (const char* text)  { return juce::String::fromUTF8 (text); }

    /** A small panel as the editor builds one: Swedish texts everywhere, a few nested. */
    struct SmallPanel : juce::Component
    {
        juce::TextButton playButton { "SPELA" };
        juce::ToggleButton lockToggle { utf8 ("LÅS") };
        juce::Label caption { {}, "KAOS" };
        // A text that must come through unchanged.
        juce::Label unknownCaption { {}, "SEED" };
        juce::ComboBox trackBox;
        juce::ComboBox emptyBox;
        juce::Component card;
        juce::TextButton nestedButton { "VISA" };
        // The trailing space must survive translation, as "ECHO ".
        juce::Label nestedLabel { {}, "EKO " };

        // Counts onChange calls, so a test can show that retranslating sends no change
        // notification.
        int trackBoxChanges = 0;

        SmallPanel()
        {
            playButton.setTooltip ("Skickar noterna ut ur VEMLA.");
            caption.setTooltip (utf8 ("Takter per låtbåge."));

            trackBox.addItem ("KICK", 1);
            trackBox.addItem ("BAS", 2);
            // Id 7 rather than 3, so the kept selection is checked by id, not by position.
            trackBox.addItem ("ALLA", 7);
            trackBox.setTextWhenNothingSelected (utf8 ("SPÅR"));
            trackBox.setTextWhenNoChoicesAvailable ("LJUD");
            trackBox.setTooltip (utf8 ("Vilket spår banan verkar på."));
            // dontSendNotification, so trackBoxChanges starts at zero.
            trackBox.setSelectedId (7, juce::dontSendNotification);
            trackBox.onChange = [this] { ++trackBoxChanges; };

            emptyBox.setTextWhenNothingSelected ("SYNT");
            emptyBox.setTextWhenNoChoicesAvailable (utf8 ("MÅL"));

            nestedButton.setTooltip (utf8 ("Öppna pluggens fönster"));

            // card is added here and gets its own two children below, so the walk must go down
            // past the first level.
            for (auto* c : std::initializer_list<juce::Component*> { &playButton, &lockToggle, &caption, &unknownCaption,
                                                                     &trackBox, &emptyBox, &card })
                addAndMakeVisible (c);

            card.addAndMakeVisible (nestedButton);
            card.addAndMakeVisible (nestedLabel);
        }
    };

    juce::String textsOf (SmallPanel& p)
    {
        juce::StringArray texts { p.playButton.getButtonText(), p.playButton.getTooltip(), p.lockToggle.getButtonText(),
                                  p.caption.getText(), p.caption.getTooltip(), p.unknownCaption.getText(),
                                  p.trackBox.getText(), p.trackBox.getTooltip(), p.trackBox.getTextWhenNothingSelected(),
                                  p.trackBox.getTextWhenNoChoicesAvailable(), p.emptyBox.getTextWhenNothingSelected(),
                                  p.emptyBox.getTextWhenNoChoicesAvailable(), p.nestedButton.getButtonText(),
                                  p.nestedButton.getTooltip(), p.nestedLabel.getText() };

        // Items go in as id=text, so a change to either shows up in the comparison.
        for (int i = 0; i < p.trackBox.getNumItems(); ++i)
            texts.add (juce::String (p.trackBox.getItemId (i)) + "=" + p.trackBox.getItemText (i));

        return texts.joinIntoString ("|");
    }
}

TEST (RetranslateComponentTree, TranslatesButtonsLabelsComboBoxesAndTooltips)
{
    LanguageFlagsGuard flags (true, true);
    SmallPanel panel;

    retranslateComponentTree (&panel);

    EXPECT_EQ (panel.playButton.getButtonText(), "PLAY");
    EXPECT_EQ (panel.playButton.getTooltip(), "Sends the notes out of VEMLA.");
    EXPECT_EQ (panel.lockToggle.getButtonText(), "LOCK");
    EXPECT_EQ (panel.caption.getText(), "CHAOS");
    EXPECT_EQ (panel.caption.getTooltip(), "Bars per song arc.");
    EXPECT_EQ (panel.unknownCaption.getText(), "SEED");

    EXPECT_EQ (panel.trackBox.getItemText (0), "KICK");
    EXPECT_EQ (panel.trackBox.getItemText (1), "BAS");   // a track name, not the sound category "Bas"
    EXPECT_EQ (panel.trackBox.getItemText (2), "ALL");
    EXPECT_EQ (panel.trackBox.getText(), "ALL");
    EXPECT_EQ (panel.trackBox.getSelectedId(), 7);
    EXPECT_EQ (panel.trackBox.getTextWhenNothingSelected(), "TRACK");
    EXPECT_EQ (panel.trackBox.getTextWhenNoChoicesAvailable(), "SOUND");
    EXPECT_EQ (panel.trackBox.getTooltip(), "Which track the lane acts on.");
    EXPECT_EQ (panel.emptyBox.getTextWhenNothingSelected(), "SYNTH");
    EXPECT_EQ (panel.emptyBox.getTextWhenNoChoicesAvailable(), "TARGET");

    EXPECT_EQ (panel.nestedButton.getButtonText(), "SHOW");
    EXPECT_EQ (panel.nestedButton.getTooltip(), "Open the plugin's window");
    EXPECT_EQ (panel.nestedLabel.getText(), "ECHO ");
}

TEST (RetranslateComponentTree, KeepsEveryComboBoxSelection)
{
    LanguageFlagsGuard flags (true, true);
    SmallPanel panel;

    // The selected index is read before the pass, and afterwards the shown text must be that same
    // item's text, now translated.
    for (int id : { 1, 2, 7 })
    {
        panel.trackBox.setSelectedId (id, juce::dontSendNotification);
        const auto index = panel.trackBox.getSelectedItemIndex();

        retranslateComponentTree (&panel);

        EXPECT_EQ (panel.trackBox.getSelectedId(), id);
        EXPECT_EQ (panel.trackBox.getText(), panel.trackBox.getItemText (index));
    }

    // No pass may have fired onChange.
    EXPECT_EQ (panel.trackBoxChanges, 0);
}

TEST (RetranslateComponentTree, ShownTextOfABoxWithoutSelectionIsTranslated)
{
    LanguageFlagsGuard flags (true, true);
    juce::ComboBox box;
    // Editable, so setText can show a text that matches no item while the selected id stays 0.
    box.setEditableText (true);
    box.addItem ("KICK", 1);
    box.setText ("ALLA", juce::dontSendNotification);

    retranslateComponentTree (&box);

    EXPECT_EQ (box.getText(), "ALL");
    EXPECT_EQ (box.getSelectedId(), 0);
}

TEST (RetranslateComponentTree, SecondPassChangesNothingMore)
{
    LanguageFlagsGuard flags (true, true);
    SmallPanel panel;

    retranslateComponentTree (&panel);
    const auto once = textsOf (panel);
    // The second pass sees only English texts, so "CHAOS", for one, must not change again.
    retranslateComponentTree (&panel);

    EXPECT_EQ (textsOf (panel), once);
}

TEST (RetranslateComponentTree, LeavesTheTreeSwedishUnlessEnglishIsInEffect)
{
    struct Flags { bool chosen, english; };
    // English set but not chosen, Swedish chosen, and neither: all three must leave every text as
    // built.
    for (auto f : { Flags { false, true }, Flags { true, false }, Flags { false, false } })
    {
        LanguageFlagsGuard flags (f.chosen, f.english);
        SmallPanel panel;
        const auto before = textsOf (panel);

        retranslateComponentTree (&panel);

        EXPECT_EQ (textsOf (panel), before) << "chosen " << f.chosen << ", english " << f.english;
    }
}

TEST (RetranslateComponentTree, NullRootDoesNothing)
{
    LanguageFlagsGuard flags (true, true);
    // Passes when the call returns without crashing.
    retranslateComponentTree (nullptr);
}
