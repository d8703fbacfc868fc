/*
 * Drives the framework's file-chooser dialog from tests. findChild and buttons walk a component
 * tree depth first, and openWindows lists the visible desktop windows of one type.
 * OpenDialog::find pairs the single showing FileChooserDialogBox with its browser. Dialogs open
 * and answer through the message loop, so each step that waits on them runs the loop before
 * looking.
 */
#pragma once

#include "rack/RackTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla::menuTest
{
    /* A pre-order, depth-first search that checks the root itself first and returns the first
       match, or nullptr when nothing matches. */
    template <typename ComponentType>
    ComponentType* findChild (juce::Component& root)
    {
        if (auto* match = dynamic_cast<ComponentType*> (&root))
            return match;

        for (auto* child : root.getChildren())
            if (auto* match = findChild<ComponentType> (*child))
                return match;

        return nullptr;
    }

    /** The desktop windows of a type that are showing now. */
    template <typename WindowType>
    juce::Array<WindowType*> openWindows()
    {
        juce::Array<WindowType*> windows;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = dynamic_cast<WindowType*> (desktop.getComponent (i)))
                if (window->isVisible())
                    windows.add (window);

        return windows;
    }

    /** The framework's file dialog showing now, with its browser; null when none is. */
    struct OpenDialog
    {
        juce::FileChooserDialogBox* box = nullptr;
        juce::FileBrowserComponent* browser = nullptr;

        /* The loop runs first so that a dialog launched asynchronously has time to appear. With no
           dialog showing, or with more than one, both pointers stay null. */
        static OpenDialog find()
        {
            rackTest::runMessageLoopFor (50);
            const auto boxes = openWindows<juce::FileChooserDialogBox>();
            OpenDialog dialog;
            if (boxes.size() == 1)
            {
                dialog.box = boxes.getFirst();
                dialog.browser = findChild<juce::FileBrowserComponent> (*dialog.box);
            }
            return dialog;
        }

        /** Clicks a button of the dialog by its text and lets the answer arrive. */
        void click (const juce::String& text) const
        {
            /* Does nothing when no dialog was found. */
            if (box == nullptr)
                return;

            /* Every button whose text matches is clicked, not only the first one. */
            for (auto* button : buttons (*box))
                if (button->getButtonText() == text)
                    button->triggerClick();

            rackTest::runMessageLoopFor (100);
        }

        /** Waits until the list shows `count` entries and selects them all. */
        bool selectAllListed (int count) const
        {
            /* Requires a found browser. list is null when the display is not a ListBox; otherwise
               the loop is polled up to 100 times until the rows reach count. */
            auto* list = dynamic_cast<juce::ListBox*> (browser->getDisplayComponent());
            for (int i = 0; i < 100 && list != nullptr && list->getModel()->getNumRows() < count; ++i)
                rackTest::runMessageLoopFor (20);

            /* The row count must match exactly, so extra entries also fail. */
            if (list == nullptr || list->getModel()->getNumRows() != count)
                return false;

            /* The range is inclusive, hence count - 1. */
            list->selectRangeOfRows (0, count - 1);
            return true;
        }

        /* Collects every TextButton in the tree, the root included, in pre-order. */
        static juce::Array<juce::TextButton*> buttons (juce::Component& root)
        {
            juce::Array<juce::TextButton*> found;
            if (auto* button = dynamic_cast<juce::TextButton*> (&root))
                found.add (button);
            for (auto* child : root.getChildren())
                found.addArray (buttons (*child));
            return found;
        }
    };
}
