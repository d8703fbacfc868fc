/*
 * Shows a hosted plug-in's editor in a window owned by its slot. Pressing close posts onClose to
 * the message thread, where closeWindowIfStill deletes the window only if the slot still holds
 * that same window. The weak liveness pointer makes a close that runs after the rack is gone do
 * nothing.
 */
#include "rack/PluginWindow.h"

namespace vemla
{
    namespace
    {
        /** The main editor's background, so a plug-in window sits in the same dark room. */
        const juce::Colour kWindowBackground { 0xFF121314 };
    }

    HostRack::PluginWindow::PluginWindow (const juce::String& title, juce::AudioProcessor& plugin)
        : juce::DocumentWindow (title, kWindowBackground, juce::DocumentWindow::closeButton, true)
    {
        setUsingNativeTitleBar (true);

        // A plug-in without its own editor gets a generic list of its parameters.
        juce::Component* content = plugin.createEditorIfNeeded();
        if (content == nullptr)
            content = new juce::GenericAudioProcessorEditor (plugin);

        // The window takes ownership of the editor and resizes to it, so centreWithSize keeps the
        // editor's size.
        setContentOwned (content, true);
        setResizable (false, false);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    HostRack::PluginWindow::~PluginWindow()
    {
        onClose = nullptr;
        clearContentComponent();
    }

    void HostRack::PluginWindow::closeButtonPressed()
    {
        if (onClose)
            juce::MessageManager::callAsync (onClose);
    }

    //==============================================================================
    void HostRack::showPluginWindow (int track, bool position)
    {
        if (! isTrack (track))
            return;

        auto& slot = getSlot (track, position);
        if (slot.instance == nullptr)
            return;

        // One window per slot: asking again only brings the existing one to the front.
        if (slot.window != nullptr)
        {
            slot.window->toFront (true);
            return;
        }

        auto window = std::make_unique<PluginWindow> (slot.description.name, *slot.instance);

        std::weak_ptr<HostRack*> alive = liveness;
        // SafePointer turns null if the window is deleted before the posted close runs, and a null
        // window is never reset.
        juce::Component::SafePointer<PluginWindow> which (window.get());

        window->onClose = [alive, track, position, which]
        {
            if (auto rack = alive.lock())
                (*rack)->closeWindowIfStill (track, position, which.getComponent());
        };

        slot.window = std::move (window);
    }

    void HostRack::closeWindowIfStill (int track, bool position, PluginWindow* window)
    {
        auto& slot = getSlot (track, position);

        // A window replaced since the close was posted stays open.
        if (window != nullptr && slot.window.get() == window)
            slot.window.reset();
    }
}
