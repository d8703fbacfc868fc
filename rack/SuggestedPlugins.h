#pragma once

namespace vemla::suggestedPlugins
{
    /** Bundle base names of the maker's other instruments, offered when installed. */
    inline constexpr const char* instruments[] = {
        "Torvik Basgang", "Torvik Trumma", "Torvik Stab", "Torvik Syra", "Torvik Dimma",
        "Torvik Puls", "Torvik Glimt", "Torvik Malm", "Torvik Kol",
    };

    /** Bundle base names of the maker's other effects. */
    inline constexpr const char* effects[] = {
        "Torvik Eko", "Torvik Rost", "Torvik Rum", "Torvik Skev",
    };
}
