/*
 * Chooses which hosted-plug-in parameters the four macros drive, and the range a learned macro
 * gets. Names are lower-cased and keywords are passed through tr before a substring match, so
 * words are matched in the translated language. An exclusion word vetoes a name even when a macro
 * keyword matches it.
 */
#include "rack/MacroRules.h"

#include "language/LetterCase.h"
#include "language/Translation.h"
#include "rack/MacroKeywords.h"

namespace vemla
{
    namespace
    {
        // Half-width of a learned range: value 0.5 gives 0.15..0.85, and value 0.9 gives
        // 0.55..1.0.
        constexpr float kLearnWindow = 0.35f;

        bool containsTranslatedWord (const juce::String& lowerCaseName, const char* word)
        {
            return lowerCaseName.contains (tr (word));
        }
    }

    juce::String lowerCaseParameterName (const juce::String& name)
    {
        return lowerCaseText (name);
    }

    bool isExcludedParameterName (const juce::String& lowerCaseName)
    {
        for (auto* word : macroKeywords::excluded)
            if (containsTranslatedWord (lowerCaseName, word))
                return true;

        // These are compared against the whole name only.
        for (auto* whole : macroKeywords::excludedWholeNames)
            if (lowerCaseName == whole)
                return true;

        return false;
    }

    std::array<int, 4> chooseAutoMapParameters (const juce::Array<MacroCandidate>& parameters,
                                                const std::array<int, 4>& mapped)
    {
        std::array<int, 4> chosen { -1, -1, -1, -1 };

        // Indices that are already mapped count as taken, so no parameter is chosen twice.
        juce::Array<int> used;
        for (auto index : mapped)
            if (index >= 0)
                used.addIfNotAlreadyThere (index);

        juce::StringArray names;
        for (auto& p : parameters)
            names.add (lowerCaseParameterName (p.name.substring (0, 64)));

        for (int k = 0; k < 4; ++k)
        {
            if (mapped[(size_t) k] >= 0)
                continue;

            // Keywords are tried in table order, and the first one that hits an eligible parameter
            // wins, so an earlier keyword beats a later one. Within a keyword, the lowest
            // parameter index wins.
            for (auto* keyword : macroKeywords::byMacro[k])
            {
                if (keyword == nullptr || chosen[(size_t) k] >= 0)
                    break;

                const auto word = tr (keyword);

                for (int i = 0; i < parameters.size(); ++i)
                {
                    const auto& p = parameters.getReference (i);

                    if (used.contains (i) || ! p.automatable || p.discrete || p.meta)
                        continue;

                    if (! names[i].contains (word) || isExcludedParameterName (names[i]))
                        continue;

                    chosen[(size_t) k] = i;
                    used.add (i);
                    break;
                }
            }
        }

        return chosen;
    }

    MacroMapping macroWindowAround (int parameterIndex, float value, float lastSent)
    {
        return { parameterIndex,
                 juce::jmax (value - kLearnWindow, 0.0f),
                 juce::jmin (value + kLearnWindow, 1.0f),
                 lastSent };
    }
}
