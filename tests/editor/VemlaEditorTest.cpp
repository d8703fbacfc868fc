/*
 * Tests VemlaEditor's fixed window, its language button, and the language choice kept in the
 * settings file. The fixture opens editors on one processor and resets the language flags. store
 * writes a language value before an editor opens, and conductorTabText reads the first page tab to
 * tell which language the panel was built in. A language toggle writes the setting at once, but
 * the panel rebuild runs later, so the tests pump the message loop before looking at the new
 * panel.
 */
#include "EditorTestSupport.h"
#include "PanelTestAccess.h"
#include "editor/VemlaEditor.h"
#include "editor/Palette.h"
#include "language/SettingsFile.h"

namespace vemla
{
namespace
{
    struct EditorFixture : ::testing::Test
    {
        test::TemporaryHome home;
        test::LanguageFlagsGuard flags { false, false };
        VemlaProcessor processor;

        std::unique_ptr<VemlaEditor> open()   { return std::make_unique<VemlaEditor> (processor); }

        // The first tab reads DIRIGENT or CONDUCTOR, which tells the language the panel was built
        // in.
        static juce::String conductorTabText (VemlaEditor& editor)
        {
            return VemlaPanelTestAccess (*editor.getPanel()).pageTab (0).getButtonText();
        }

        void store (const juce::String& value)
        {
            // ASSERT_TRUE inside this void helper ends only the helper when the save fails, not
            // the calling test.
            juce::PropertiesFile file (settingsFileOptions());
            file.setValue (languageSettingKey, value);
            ASSERT_TRUE (file.save());
        }
    };
}

TEST_F (EditorFixture, OpensAtItsFixedSizeWithThePanelAndTheLanguageButtonOnTop)
{
    test::ScopedSystemLanguage system ("sv_SE.UTF-8");
    auto editor = open();

    EXPECT_EQ (editor->getWidth(), 1260);
    EXPECT_EQ (editor->getHeight(), 820);
    EXPECT_FALSE (editor->isResizable());
    ASSERT_NE (editor->getPanel(), nullptr);
    EXPECT_EQ (editor->getPanel()->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (editor->getLanguageButton().getBounds(), juce::Rectangle<int> (430, 22, 38, 14));
    // The last child is drawn topmost, so this checks that the language button sits over the
    // panel.
    EXPECT_EQ (editor->getChildComponent (editor->getNumChildComponents() - 1), &editor->getLanguageButton());
    EXPECT_EQ (editor->getLanguageButton().getColours().active, palette::accent);
}

TEST_F (EditorFixture, WithNothingStoredTheSystemLanguageDecides)
{
    {
        test::ScopedSystemLanguage system ("sv_SE.UTF-8");
        auto editor = open();
        EXPECT_EQ (conductorTabText (*editor), "DIRIGENT");
    }
    {
        test::ScopedSystemLanguage system ("en_GB.UTF-8");
        auto editor = open();
        EXPECT_EQ (conductorTabText (*editor), "CONDUCTOR");
    }
}

TEST_F (EditorFixture, AStoredChoiceOtherThanEnOpensInSwedish)
{
    test::ScopedSystemLanguage system ("en_US.UTF-8");

    struct Case { const char* stored; const char* tab; };
    // Only the exact lowercase "en" opens in English. Uppercase "EN" and unknown "xx" give
    // Swedish, even though the system language is English.
    for (const auto c : { Case { "sv", "DIRIGENT" }, Case { "EN", "DIRIGENT" }, Case { "xx", "DIRIGENT" }, Case { "en", "CONDUCTOR" } })
    {
        SCOPED_TRACE (c.stored);
        store (c.stored);
        auto editor = open();
        EXPECT_EQ (conductorTabText (*editor), c.tab);
    }
}

TEST_F (EditorFixture, TheLanguageButtonStoresTheChoiceAtOnceAndRebuildsInTheOtherLanguage)
{
    test::ScopedSystemLanguage system ("sv_SE.UTF-8");
    auto editor = open();

    // Settings the rebuild must keep.
    test::PanelFixture::setPlainIn (processor, "kaos", 0.8f);
    // Style index 3 should appear as box ID 4 after the rebuild, because box IDs start at 1.
    test::PanelFixture::setPlainIn (processor, "stil", 3.0f);
    test::PanelFixture::setPlainIn (processor, "evighet", 0.0f);
    // Page 2 is chosen so the test can see that the rebuilt panel does not keep it.
    editor->getPanel()->setPage (2);

    editor->getLanguageButton().triggerClick();
    // The rebuild is posted, so the loop must run before the new panel is read.
    test::runMessageLoopFor (30);
    EXPECT_EQ (readLanguageSetting(), "en");

    // getPanel is called again because the rebuild replaces the panel.
    auto* newPanel = editor->getPanel();
    ASSERT_NE (newPanel, nullptr);
    EXPECT_EQ (newPanel->getCurrentPage(), 0) << "a fresh panel starts on its first page";
    VemlaPanelTestAccess access (*newPanel);
    EXPECT_EQ (access.pageTab (0).getButtonText(), "CONDUCTOR");
    EXPECT_EQ (access.newIdeaButton().getButtonText(), "NEW IDEA");
    EXPECT_TRUE (access.newIdeaButton().getTooltip().startsWith ("A whole new idea")) << access.newIdeaButton().getTooltip();
    EXPECT_FLOAT_EQ ((float) access.kaosKnob().getSlider().getValue(), 0.8f);
    EXPECT_EQ (access.stilBox().getSelectedId(), 4);
    EXPECT_EQ (access.aboutOverlay().subtitle, juce::String::fromUTF8 ("Techno conductor · builds the song while it plays"));
    EXPECT_FALSE (access.evighetToggle().getToggleState());
    EXPECT_EQ (newPanel->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (editor->getChildComponent (editor->getNumChildComponents() - 1), &editor->getLanguageButton())
        << "the language button stays above the new panel";

    editor->getLanguageButton().triggerClick();
    test::runMessageLoopFor (30);
    EXPECT_EQ (readLanguageSetting(), "sv");
    EXPECT_EQ (conductorTabText (*editor), "DIRIGENT");

    // A later editor follows the last choice.
    editor.reset();
    auto reopened = open();
    EXPECT_EQ (conductorTabText (*reopened), "DIRIGENT");
}

TEST_F (EditorFixture, ClosingTheEditorBeforeThePostedRebuildRunsIsSafe)
{
    test::ScopedSystemLanguage system ("sv_SE.UTF-8");
    auto editor = open();

    // Two toggles store en and then sv. The editor is destroyed while the posted rebuilds are
    // still queued, and the loop then runs them with no editor left.
    editor->toggleLanguage();
    editor->toggleLanguage();
    editor.reset();
    test::runMessageLoopFor (30);

    EXPECT_EQ (readLanguageSetting(), "sv") << "both choices were written before the editor closed";
}
}
