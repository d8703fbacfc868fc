/*
 * Drives the panel's popup menus and file choosers as a user would: the panel is put on the
 * desktop, buttons are clicked, and menu items are pressed through their accessibility handlers,
 * then the tests check the processor, the rack and the panel's status line. Menu windows are found
 * by the dynamic type name of desktop components, so both openMenuWindow and pick rely on that
 * name containing MenuWindow. Each click and pick pumps the message loop because menus and
 * choosers open and act asynchronously. The fixture's destructor dismisses any menu still open, so
 * the next test starts with none.
 */
#include "editor/menus/PanelTestSupport.h"
#include "editor/Palette.h"
#include "editor/PixelChecks.h"
#include "editor/TrackStripLook.h"
#include "language/LetterCase.h"

#include "editor/menus/ChooserDriver.h"
#include "rack/RackTestSupport.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace vemla;
using namespace vemla::menuTest;

namespace
{
    juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

    /** The popup menu window showing now, or null. */
    juce::Component* openMenuWindow()
    {
        // Scans every desktop component and returns the first visible one whose type name marks it
        // as a menu window.
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i))
                if (c->isVisible() && juce::String (typeid (*c).name()).contains ("MenuWindow"))
                    return c;
        return nullptr;
    }

    /** A processor and its panel on the screen, in Swedish, with a home of their own. */
    struct PanelMenus : public PanelTest
    {
        PanelMenus()
        {
            // The panel must be on the desktop for its menus and choosers to open as real windows.
            panel.addToDesktop (0);
            panel.setVisible (true);

            // A menu closes itself while no window of the program has the focus.
            panel.toFront (true);
            // Gives the window system time to bring the panel to the front before any menu is
            // opened.
            rackTest::runMessageLoopFor (100);
        }

        ~PanelMenus() override { juce::PopupMenu::dismissAllActiveMenus(); }

        HostRack& rack() { return processor.rack(); }

        /** Clicks a button as the user does and waits for the menu or chooser it opens. */
        static void click (juce::Button& button)
        {
            // triggerClick posts the click, so the wait lets it run and lets the menu or chooser
            // appear.
            button.triggerClick();
            rackTest::runMessageLoopFor (150);
        }

        /** Picks the item of an open menu (or submenu) with this text, as a screen reader
            would press it; false when no open menu shows it. */
        static bool pick (const juce::String& text)
        {
            // Searches every menu window, submenus included, for a child whose accessibility title
            // equals the text exactly, and presses the first one found.
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = desktop.getComponent (i))
                    if (juce::String (typeid (*window).name()).contains ("MenuWindow"))
                        for (auto* item : window->getChildren())
                            if (auto* handler = item->getAccessibilityHandler())
                                if (handler->getTitle() == text)
                                {
                                    handler->getActions().invoke (juce::AccessibilityActionType::press);
                                    // Waits for the menu to close and its result to be handled
                                    // before the caller checks anything.
                                    rackTest::runMessageLoopFor (150);
                                    return true;
                                }

            return false;
        }
    };
}

TEST_F (PanelMenus, TheStripsStartPlainWithTheirSoundsAndDisabledPlugInButtons)
{
    for (int t = 0; t < VemlaPanel::tracks; ++t)
    {
        // With no plug-in the sound button shows the track's sound label in upper case, followed
        // by the same suffix the FX button has.
        EXPECT_EQ (access.soundButton (t).getButtonText(),
                   upperCaseText (processor.getTrackSoundLabel (t)) + utf8 (" \xe2\x96\xbe"));
        EXPECT_EQ (access.effectButton (t).getButtonText(), utf8 ("FX \xe2\x96\xbe"));
        // The show button and all four macro buttons stay disabled while the strip has no plug-in.
        EXPECT_FALSE (access.showButton (t).isEnabled());
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE (access.macroButton (t, k).isEnabled());
    }
}

TEST_F (PanelMenus, TheSoundButtonsMenuSetsTheTracksSound)
{
    click (access.soundButton (1));
    ASSERT_NE (openMenuWindow(), nullptr);

    // Picking an item also closes the menu, so no menu window is left afterwards.
    ASSERT_TRUE (pick ("VEMLAs synt"));
    EXPECT_EQ (openMenuWindow(), nullptr);
    EXPECT_EQ (processor.getTrackSoundSource (1), "synt");
    EXPECT_EQ (access.soundButton (1).getButtonText(), utf8 ("SYNT \xe2\x96\xbe"));
    EXPECT_EQ (access.soundButton (1).findColour (juce::TextButton::buttonColourId), juce::Colour (0xFF7D420Du));
    EXPECT_EQ (panel.getStatus(), "");
}

TEST_F (PanelMenus, TheFxButtonsMenuOpensAndDismissingItChangesNothing)
{
    click (access.effectButton (0));
    EXPECT_NE (openMenuWindow(), nullptr);
    // dismissAllActiveMenus returns true only when a menu was actually open.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    rackTest::runMessageLoopFor (100);

    EXPECT_EQ (rack().getEffectName (0), "");
    EXPECT_EQ (panel.getStatus(), "");
}

TEST_F (PanelMenus, WithAnInstrumentTheStripLightsUpAndMArmsALearnThatBlinks)
{
    // An empty return means the load succeeded; the synth goes into the instrument position of
    // track 4 and the effect into its effect position.
    ASSERT_EQ (rack().loadPluginIntoSlot (4, rackTest::describe (rackTest::synthBundle()), {}, false), "");
    ASSERT_EQ (rack().loadPluginIntoSlot (4, rackTest::describe (rackTest::effectBundle()), {}, true), "");
    // The strips show the rack's state only after a refresh.
    panel.refreshTrackStrips();

    EXPECT_EQ (access.soundButton (4).getButtonText(), utf8 ("VEMLA FIXTURE SYNTH \xe2\x96\xbe"));
    EXPECT_EQ (access.soundButton (4).findColour (juce::TextButton::buttonColourId), juce::Colour (0xFF1E6F78u));
    // The FX button shows only the first eight letters of the upper-cased effect name.
    EXPECT_EQ (access.effectButton (4).getButtonText(), "VEMLA FI");
    EXPECT_TRUE (access.showButton (4).isEnabled());
    EXPECT_TRUE (access.macroButton (4, 1).isEnabled());

    // The macro button's colour depends on tickCount, so the count is set before each refresh to
    // pin the blink phase.
    access.tickCount() = 0;
    click (access.macroButton (4, 1));
    EXPECT_EQ (panel.getStatus(), utf8 ("L\xc3\x84R M2: vrid nu en ratt i Vemla Fixture Synth (VISA \xc3\xb6ppnar f\xc3\xb6nstret)."));
    EXPECT_EQ (rack().getSlot (4, false).learnMacro.load(), 1);

    access.tickCount() = 0;
    panel.refreshTrackStrips();
    EXPECT_EQ (access.macroButton (4, 1).findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFC96A16u));
    // At a count of 8 the armed button shows the other blink colour.
    access.tickCount() = 8;
    panel.refreshTrackStrips();
    EXPECT_EQ (access.macroButton (4, 1).findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFFF8A1Fu));

    // A knob turned in the plug-in completes it; the button then names the knob.
    rackTest::parameter (*rack().getSlot (4, false).instance, "Amp Decay")->setValueNotifyingHost (0.4f);
    // The refresh picks up the completed learn and shows the mapped colour.
    panel.refreshTrackStrips();
    EXPECT_EQ (access.macroButton (4, 1).findColour (juce::TextButton::buttonColourId), juce::Colour (0xFF2EA7B5u));
    EXPECT_EQ (access.macroButton (4, 1).getTooltip(), "M2 (klang 1) styr: Amp Decay");

    // A click on the mapped button opens its menu; "Ta bort koppling" frees it silently.
    rackTest::runMessageLoopFor (100);   // the timer's report of the learn comes first
    // Cleared so the check below sees only what the macro menu does.
    panel.setStatus ({});
    click (access.macroButton (4, 1));
    ASSERT_TRUE (pick ("Ta bort koppling"));
    // Removing the link frees the macro, the button goes back to its plain colour and the status
    // line stays empty.
    EXPECT_FALSE (rack().getMacro (4, 1).isMapped());
    EXPECT_EQ (access.macroButton (4, 1).findColour (juce::TextButton::buttonColourId), juce::Colour (0xFF232527u));
    EXPECT_EQ (panel.getStatus(), "");
}

TEST_F (PanelMenus, EveryMenuIsDrawnInThePanelsLook)
{
    ASSERT_EQ (rack().loadPluginIntoSlot (4, rackTest::describe (rackTest::synthBundle()), {}, false), "");
    // Mapping M1 makes its button open the mapped macro's menu instead of arming a learn.
    rack().setMacro (4, 0, { 0 });
    panel.refreshTrackStrips();

    const std::pair<const char*, juce::Button*> buttons[] {
        { "sound", &access.soundButton (2) },
        { "FX", &access.effectButton (2) },
        { "M1", &access.macroButton (4, 0) },
        { "export", &access.exportMidiButton() },
    };
    // The framework's default menu colours, which must not appear anywhere in the drawn menus.
    const auto frameworkMenuBackground = juce::Colour (0xFF323E44u), frameworkMenuText = juce::Colours::white;

    for (const auto& [what, button] : buttons)
    {
        SCOPED_TRACE (what);
        click (*button);
        auto* window = openMenuWindow();
        ASSERT_NE (window, nullptr);
        EXPECT_NE (dynamic_cast<VemlaLnF*> (&window->getLookAndFeel()), nullptr);

        const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        const auto all = window->getLocalBounds();
        // The pixel at the left edge, halfway down, must be the card colour, away from items drawn
        // in the middle.
        EXPECT_EQ (image.getPixelAt (2, image.getHeight() / 2), palette::card) << "background";
        // More than half of the window must be card-coloured, so the background really is the
        // panel's.
        EXPECT_GT (test::countPixels (image, all, palette::card, 0), all.getWidth() * all.getHeight() / 2);
        EXPECT_EQ (test::countPixels (image, all, frameworkMenuBackground), 0);
        // Counted with a tolerance of 8, so nearly white pixels are caught too.
        EXPECT_EQ (test::countPixels (image, all, frameworkMenuText, 8), 0) << "text and headers are not white";
        // Saves the snapshot under the button's name when the test fails, for inspection.
        test::keepImageIfFailed (image, juce::String ("menu-") + what);

        // Closes this menu before the next button is clicked, so openMenuWindow finds the new one.
        juce::PopupMenu::dismissAllActiveMenus();
        rackTest::runMessageLoopFor (100);
    }
}

TEST_F (PanelMenus, ExportMidiAsksForBarsThenAFileAndSavesIt)
{
    click (access.exportMidiButton());
    // Picking a bar count opens the save chooser with a proposed file name.
    ASSERT_TRUE (pick ("64 takter (~2 min)"));

    const auto dialog = OpenDialog::find();
    ASSERT_NE (dialog.browser, nullptr);
    const auto proposed = dialog.browser->getSelectedFile (0);
    // The proposed name starts with the seed and ends with the chosen number of bars.
    EXPECT_TRUE (proposed.getFileName().startsWith ("VEMLA_seed")) << proposed.getFullPathName();
    EXPECT_TRUE (proposed.getFileName().endsWith ("_64takter.mid")) << proposed.getFullPathName();
    // Pressing Save writes the proposed file and the status line reports its name.
    dialog.click ("Save");

    EXPECT_TRUE (proposed.existsAsFile());
    EXPECT_EQ (panel.getStatus(), "Sparad: " + proposed.getFileName());
}

TEST_F (PanelMenus, LearnMidiOpensTheLoopChooserAtHome)
{
    // The learn button opens the loop chooser with no menu in between, rooted at the fixture's
    // home folder.
    click (access.learnMidiButton());

    const auto dialog = OpenDialog::find();
    ASSERT_NE (dialog.browser, nullptr);
    EXPECT_EQ (dialog.box->getName(), utf8 ("V\xc3\xa4lj MIDI-loopar att l\xc3\xa4ra av"));
    EXPECT_EQ (dialog.browser->getRoot(), home.root);
    dialog.click ("Cancel");
    EXPECT_EQ (panel.getStatus(), "");
}
