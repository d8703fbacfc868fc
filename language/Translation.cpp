/*
 * Translates Swedish interface texts to English through a hash map built once from the text table,
 * and walks component trees to translate them in place. tr() returns the text unchanged unless
 * English is in effect, then tries an exact lookup, then a lookup of the trimmed text with the
 * surrounding white space put back; the tree walk only calls tr() on each text a widget exposes.
 */
#include "language/Translation.h"
#include "language/TextTable.h"
#include "platform/Platform.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace vemla
{
namespace
{
    using TranslationTable = std::unordered_map<std::string, const char*>;

    // Built on the first translation that needs it; lives until the module unloads.
    const TranslationTable& translationTable()
    {
        static const TranslationTable table = []
        {
            TranslationTable t;
            t.reserve (textPairs().size());
            // emplace keeps the first row when a Swedish text repeats, so a later duplicate never
            // replaces an earlier translation.
            for (auto& row : textPairs())
                t.emplace (row.swedish, row.english);
            return t;
        }();
        return table;
    }

    /** The English text of a table row, or nothing when no row has this Swedish text. */
    std::optional<juce::String> englishFor (const juce::String& swedish)
    {
        auto& table = translationTable();
        auto found = table.find (swedish.toStdString());

        if (found == table.end())
            return std::nullopt;

        return found->second != nullptr ? juce::String::fromUTF8 (found->second) : juce::String();
    }

    void retranslateComboBox (juce::ComboBox& box)
    {
        // The id is read before any item text changes, so the same item can be selected again
        // afterwards.
        const auto selectedId = box.getSelectedId();

        for (int i = 0; i < box.getNumItems(); ++i)
            box.changeItemText (box.getItemId (i), tr (box.getItemText (i)));

        box.setTextWhenNothingSelected (tr (box.getTextWhenNothingSelected()));
        box.setTextWhenNoChoicesAvailable (tr (box.getTextWhenNoChoicesAvailable()));

        // Re-selecting by id keeps the selection even if two items now read the same.
        if (selectedId != 0 && box.indexOfItemId (selectedId) >= 0)
            box.setSelectedId (selectedId, juce::dontSendNotification);
        else
            box.setText (tr (box.getText()), juce::dontSendNotification);
    }

    void retranslateComponent (juce::Component& component)
    {
        if (auto* button = dynamic_cast<juce::Button*> (&component))
            button->setButtonText (tr (button->getButtonText()));

        if (auto* label = dynamic_cast<juce::Label*> (&component))
            label->setText (tr (label->getText()), juce::dontSendNotification);

        if (auto* box = dynamic_cast<juce::ComboBox*> (&component))
            retranslateComboBox (*box);

        // The casts are independent, not exclusive: a button that is also a tooltip client gets
        // both its text and its tooltip translated.
        if (auto* tooltipClient = dynamic_cast<juce::SettableTooltipClient*> (&component))
            tooltipClient->setTooltip (tr (tooltipClient->getTooltip()));

        for (auto* child : component.getChildren())
            retranslateComponent (*child);
    }
}

bool systemLanguageIsSwedish()
{
    return platform::isoLanguage().startsWithIgnoreCase ("sv")
        || platform::displayLanguage().startsWithIgnoreCase ("sv");
}

bool& englishLanguageFlag()
{
    // Set from the system language on the first call only; writes through the returned reference
    // then last for the process.
    static bool english = ! systemLanguageIsSwedish();
    return english;
}

juce::String tr (const juce::String& text)
{
    if (! englishInEffect() || text.isEmpty())
        return text;

    if (auto english = englishFor (text))
        return *english;

    const auto trimmed = text.trim();
    // A text that is all white space, or has none around it, was already looked up exactly, so
    // there is nothing more to try.
    if (trimmed.isEmpty() || trimmed == text)
        return text;

    auto english = englishFor (trimmed);
    if (! english)
        return text;

    // Keep the white space around the known text.
    const auto start = text.indexOf (trimmed);
    // Since trimmed begins with a non-space character, its first occurrence lies right after the
    // leading white space: for two spaces, a known text and one space, start is 2 and both margins
    // are copied unchanged.
    return text.substring (0, start) + *english + text.substring (start + trimmed.length());
}

juce::String tr (const char* utf8Text)
{
    if (utf8Text == nullptr)
        return {};
    return tr (juce::String::fromUTF8 (utf8Text));
}

void retranslateComponentTree (juce::Component* root)
{
    if (root == nullptr || ! englishInEffect())
        return;

    retranslateComponent (*root);
}
}
