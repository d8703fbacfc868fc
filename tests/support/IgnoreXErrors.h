#pragma once

#include <dlfcn.h>

namespace vemla::test
{
    /** Outside a JUCE application nobody installs an X error handler, and Xlib's default one
        ends the process at the first harmless error (a bare Xvfb has no window manager, so a
        window-state atom is missing when a window first appears). This ignores X errors as a
        host would; call it before the first window opens. */
    inline void ignoreXErrors()
    {
        static const bool installed = []
        {
            if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
                if (auto* setHandler = (void* (*) (int (*) (void*, void*))) dlsym (x11, "XSetErrorHandler"))
                    setHandler ([] (void*, void*) { return 0; });
            return true;
        }();
        (void) installed;
    }
}
