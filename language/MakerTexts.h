#pragma once

/** Swedish texts written by the maker for two tooltips and the about card. They live here,
    beside the text table that translates them, so the editor and the table share one copy.
    All are UTF-8.
*/
namespace vemla::makerTexts
{
    /** Tooltip of the kit choice: where the kit sounds come from and what AUTO does. */
    inline constexpr const char* kitBoxTooltip =
        "Kitens ljud är inspelade och syntade i studion BRASKLUND. "
        "AUTO väljer ett kit som passar stilen och byter kit när stilen vandrar.";

    /** Tooltip of each track's effect button. */
    inline constexpr const char* effectButtonTooltip =
        "Spårets effektplats: lägg en effektplugg efter spårets ljud.";

    /** The about card's heading: the studio's name, the same in every language. */
    inline constexpr const char* aboutHeading = "BRASKLUND";

    /** The about card's line under the heading. */
    inline constexpr const char* aboutMakerLine = "Torvik · instrumentmakare";

    /** The about card's one-line tagline. */
    inline constexpr const char* aboutTagline = "Musik som skriver sig själv medan du lyssnar.";

    /** The about card's paragraph: plain, name, plain, name, plain. The names are not
        translated; the plain segments carry their own spaces. */
    inline constexpr const char* aboutBody[5] =
    {
        "Torvik bygger små instrument som komponerar medan de spelar, i studion ",
        "BRASKLUND",
        ". Det här är ",
        "VEMLA",
        ": en techno-dirigent som bygger låten takt för takt. Samma seed ger alltid samma musik."
    };
}
