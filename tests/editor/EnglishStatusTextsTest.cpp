/*
 * Checks that, once English is chosen, each status text and caption produced by the processor and
 * its plug-in rack matches a whole-string English pattern and keeps no Swedish. It also checks
 * that Swedish stays until English is chosen. Each produced text goes through matchesWhole and
 * then through swedishLeftIn. swedishLeftIn first strips kit, style, preset, track and key names
 * with withoutNames. It then looks for the listed accented letters, or for words used only on the
 * Swedish side of textPairs. EnglishScene supplies a fresh home folder, English and a processor
 * for each row.
 */
#include "editor/PanelActions.h"
#include "editor/TrackStripLook.h"
#include "language/LanguageFlagsGuard.h"
#include "language/TestEnvironment.h"
#include "language/TextTable.h"
#include "conductor/StyleTable.h"
#include "processor/KitTable.h"
#include "processor/VemlaProcessor.h"
#include "voices/AcidPatchTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

// Every status text and caption the processor and the rack hand the editor, shown in English.
using namespace vemla;

namespace
{
    // Table strings and the literals here hold UTF-8 bytes, so they go through fromUTF8 rather
    // than a plain char conversion.
    juce::String utf8 (const char* text)   { return juce::String::fromUTF8 (text); }

    /** The fixture instrument the build makes for the rack's tests. */
    juce::PluginDescription fixtureSynth()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, VEMLA_FIXTURE_SYNTH_BUNDLE);
        // An empty description comes back when nothing is found in the bundle, and the rows that
        // load it then get a failure text instead.
        return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
    }

    // Splits text into unique runs of letters and digits, in first-seen order, where any other
    // character ends a run; for example "Lane 8 randomized." gives Lane, 8 and randomized.
    juce::StringArray wordsOf (const juce::String& text)
    {
        juce::StringArray words;
        juce::String word;
        for (auto c : text)
        {
            if (juce::CharacterFunctions::isLetterOrDigit (c))
            {
                word << c;
                continue;
            }
            // Two separators in a row add an empty word here, which removeEmptyStrings drops at
            // the end.
            words.addIfNotAlreadyThere (word);
            word.clear();
        }
        // The text may end inside a word, which the loop never flushed.
        words.addIfNotAlreadyThere (word);
        words.removeEmptyStrings();
        return words;
    }

    /** Words of the table's Swedish side that no English text uses. */
    const std::set<juce::String>& swedishOnlyWords()
    {
        // Built once from the whole text table on first use and kept for every later call.
        static const auto words = []
        {
            std::set<juce::String> swedish, english;
            for (const auto& row : textPairs())
            {
                for (auto& w : wordsOf (utf8 (row.swedish)))  swedish.insert (w);
                for (auto& w : wordsOf (utf8 (row.english)))  english.insert (w);
            }
            // Words that any English text uses are removed, so only words found solely on the
            // Swedish side count as Swedish and shared words never raise an alarm.
            for (auto& w : english)
                swedish.erase (w);
            return swedish;
        }();
        return words;
    }

    /** The text less the names it may carry (kits, styles, synth presets, tracks), which are
        the same in both languages, and the key. */
    juce::String withoutNames (juce::String text)
    {
        juce::StringArray names;
        for (const auto& kit : kitTable)            names.add (utf8 (kit.name));
        for (const auto& style : styleTable)        names.add (utf8 (style.name));
        for (const auto& patch : acidPatchTable)    names.add (utf8 (patch.name));
        for (int t = 0; t < 6; ++t)                 names.add (utf8 (trackName (t)));
        // Twelve pitch names with "m" appended give keys such as "C#m", the form an idea caption
        // ends with (see ideaCaption).
        for (auto* note : { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" })
            names.add (juce::String (note) + "m");   // the key an idea is in

        // Longest first, so a name that holds a shorter one goes whole.
        std::sort (names.begin(), names.end(), [] (auto& a, auto& b) { return a.length() > b.length(); });
        // Each name becomes "#", so a kit or style name that is a Swedish word or holds accented
        // letters is not taken as leftover Swedish.
        for (auto& name : names)
            text = text.replace (name, "#");
        return text;
    }

    /** The Swedish left in a text once its names are taken out, empty when there is none. */
    juce::String swedishLeftIn (const juce::String& text)
    {
        const auto rest = withoutNames (text);
        // Any listed letter anywhere counts at once, and the whole rest is returned so the failure
        // message shows it.
        if (rest.containsAnyOf (utf8 ("åäöÅÄÖéÉ")))
            return rest;
        // Otherwise the first Swedish-only word is returned; finding none gives the empty string
        // the tests expect.
        for (auto& word : wordsOf (rest))
            if (swedishOnlyWords().count (word) > 0)
                return word;
        return {};
    }

    bool matchesWhole (const juce::String& text, const std::string& pattern)
    {
        // regex_match needs the whole text to match, not just a part, and the default ECMAScript
        // grammar is why literal dots are written escaped in the rows.
        return std::regex_match (text.toStdString(), std::regex (pattern));
    }

    /** A processor with English chosen, as after the editor chose it. */
    struct EnglishScene
    {
        // Members are built top to bottom, so the temporary home and the English choice exist
        // before the processor is constructed and outlast it.
        test::TemporaryHome home;
        test::EnglishChosen english;
        VemlaProcessor processor;
    };

    // The tail of an idea caption after "IDEA n/m": the same fixed byte sequence padded by two
    // spaces sits before any text, before "kit " and a name, and before a key such as "Am" or
    // "F#m".
    const std::string ideaCaption = "  \xc2\xb7  .+  \xc2\xb7  kit .+  \xc2\xb7  [A-G]#?m";
    // Any of the six track names, as the spark texts print them.
    const std::string anyTrack = "(KICK|HAT|CLICK|PERC|BAS|STAB)";
}

TEST (EnglishStatusTexts, EveryProcessorAndRackTextReadsAsTheTablesEnglish)
{
    // One produced text: a label for failure output, a function that drives the scene's processor,
    // and the pattern the whole text must match.
    struct Row
    {
        const char* what;
        std::function<juce::String (VemlaProcessor&)> produce;
        std::string english;   // the whole text, as a pattern
    };

    // With a fresh processor per row, NEW IDEA and SIMILAR both land on "IDEA 2/2", and one NEW
    // IDEA followed by a step back lands on "IDEA 1/2".
    const Row rows[] =
    {
        { "idea arrow without ideas", [] (VemlaProcessor& p) { return p.stepIdea (1); },
          "No ideas yet\\. Press NEW IDEA\\." },
        { "new idea", [] (VemlaProcessor& p) { return p.newIdea(); },
          "IDEA 2/2" + ideaCaption },
        { "similar idea", [] (VemlaProcessor& p) { return p.similarIdea(); },
          "IDEA 2/2" + ideaCaption },
        { "idea arrow", [] (VemlaProcessor& p) { p.newIdea(); return p.stepIdea (-1); },
          "IDEA 1/2" + ideaCaption },
        { "new lanes", [] (VemlaProcessor& p) { return p.newLanes(); },
          "New lanes: [345] running\\." },
        { "sound caption of the built-in synth", [] (VemlaProcessor& p)
          {
              // Track 2 gets the built-in synth, and its strip's sound caption is read the way the
              // editor draws it.
              p.setTrackSound (2, "synt");
              return trackStripLook (readTrackStrip (p, p.rack(), 2), 0).soundCaption;
          },
          "SYNTH \xe2\x96\xbe" },
        { "rack: a file without a plug-in", [] (VemlaProcessor& p)
          {
              return p.rack().loadInstrumentFromFile (0, "/nowhere/Nothing.vst3");
          },
          "No plugin found in the file\\." },
        { "rack: a plug-in that cannot start", [] (VemlaProcessor& p)
          {
              auto gone = fixtureSynth();
              gone.fileOrIdentifier = "/nowhere/Gone.vst3";
              // The fixture's description, with its file pointed at a path that does not exist,
              // makes the plug-in fail to start.
              return p.rack().loadPluginIntoSlot (0, gone, {}, false);
          },
          "Could not start the plugin\\." },
        { "rack: knobs nudged by the track dice", [] (VemlaProcessor& p)
          {
              // A non-empty result is a load error; returning "no fixture" then fails the pattern
              // and shows the cause in the output.
              if (p.rack().loadPluginIntoSlot (3, fixtureSynth(), {}, false).isNotEmpty())
                  return juce::String ("no fixture");
              auto report = panelActions::diceTrack (p, 3).status;
              // Slot 3 is emptied before the scene is destroyed.
              p.rack().unloadSlot (3, false);
              return report;
          },
          ".+: \\d+ knobs nudged\\. Undo is in the menu\\." },
    };

    for (const auto& row : rows)
    {
        // A new scene per row, so no row sees ideas, sounds or plug-ins another row left behind.
        EnglishScene scene;
        const auto text = row.produce (scene.processor);
        EXPECT_TRUE (matchesWhole (text, row.english)) << row.what << ": " << text;
        EXPECT_EQ (swedishLeftIn (text), juce::String()) << row.what << ": " << text;
    }
}

TEST (EnglishStatusTexts, EverySparkOutcomeReadsAsTheTablesEnglish)
{
    const std::string outcomes[] =
    {
        "SPARK: new sound on " + anyTrack,
        "SPARK: lane [1-8] got a new rhythm on (" + anyTrack + "|ALL)",
        "SPARK: echo on " + anyTrack,
        "SPARK: kit .+",
        "SPARK: CHAOS \\d+%",
        "SPARK: GROOVE \\d+%",
        "SPARK: CRUSH \\d+%",
        "SPARK: SKEW \\d+%",
    };

    EnglishScene scene;
    // Seeding the system generator fixes its sequence for this test, so the 300 rounds repeat from
    // run to run.
    juce::Random::getSystemRandom().setSeed (2024);
    std::set<size_t> seen;

    for (int round = 0; round < 300; ++round)
    {
        const auto text = scene.processor.spark();
        // The eight patterns must not overlap: each text has to match exactly one, and the index
        // it matched is recorded.
        int matched = 0;
        for (size_t i = 0; i < std::size (outcomes); ++i)
            if (matchesWhole (text, outcomes[i]))
                seen.insert (i), ++matched;

        ASSERT_EQ (matched, 1) << text;
        ASSERT_EQ (swedishLeftIn (text), juce::String()) << text;
    }

    // The 300 rounds must have produced each of the eight kinds at least once.
    EXPECT_EQ (seen.size(), std::size (outcomes)) << "every kind of spark came up";
}

TEST (EnglishStatusTexts, SwedishStaysSwedishUntilEnglishIsChosen)
{
    const test::TemporaryHome home;
    // The guard holds the language flags for this scope with English not chosen, so every text
    // below stays Swedish.
    const test::LanguageFlagsGuard notChosen (false, true);
    VemlaProcessor processor;

    EXPECT_EQ (processor.stepIdea (1), utf8 ("Inga idéer än. Tryck NY IDÉ."));
    EXPECT_TRUE (processor.newLanes().startsWith ("Nya banor: "));
    processor.setTrackSound (0, "synt");
    // Swedish label for the built-in synth, where the English caption reads "SYNTH".
    EXPECT_EQ (processor.getTrackSoundLabel (0), "SYNT");
}
