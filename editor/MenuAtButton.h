#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vemla
{
    /** Shows a menu at the button that opened it and returns at once; the callback gets the
        chosen id (0 when dismissed).

        The menu is drawn with the button's look and feel, the panel's: a menu opens in a
        window of its own on the desktop, which would otherwise take the framework's default
        look rather than that of the component it belongs to.
    */
    void showMenuAtButton (juce::PopupMenu menu, juce::Component& button, std::function<void (int)> callback);
}
