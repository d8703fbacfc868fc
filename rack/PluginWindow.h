#pragma once

#include "rack/HostRack.h"

namespace vemla
{
    /** The top-level window in which a hosted plug-in shows its own editor (or a generic
        one listing its parameters). Its slot owns it; the close button asks the rack,
        later, to delete it, because a window must not delete itself in its own callback. */
    class HostRack::PluginWindow : public juce::DocumentWindow
    {
    public:
        PluginWindow (const juce::String& title, juce::AudioProcessor& plugin);
        ~PluginWindow() override;

        void closeButtonPressed() override;

        /** Posted to the message thread when the close button is pressed. */
        std::function<void()> onClose;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindow)
    };
}
