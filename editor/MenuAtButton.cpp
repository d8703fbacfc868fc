/*
 * Shows a menu at a button in the button's own look and feel, then calls back asynchronously with
 * the chosen item id.
 */
#include "editor/MenuAtButton.h"

namespace vemla
{
void showMenuAtButton (juce::PopupMenu menu, juce::Component& button, std::function<void (int)> callback)
{
    menu.setLookAndFeel (&button.getLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button), std::move (callback));
}
}
