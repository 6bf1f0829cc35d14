// What `travin --help` says, in every window's build.
#pragma once

namespace kit {

// Holds the command-line help as one constant array: the compiler joins the adjacent literals into
// a single null-terminated string, so sizeof counts one byte more than the text. Each output line
// needs its own \n, because line breaks in the source add nothing and a missing one would run two
// lines together. The text already ends with \n. Being inline, the array is one object however
// many sources include it. Options and exit statuses are plain text here, so changes to them must
// be repeated by hand.
inline constexpr char kTravinUsage[] =
    "Usage: travin [--choose-folder]\n"
    "\n"
    "Imports the transfer files that plinda wrote into Mardo's database. Started in\n"
    "the Mardo folder (the folder that holds Mardo.db), it opens one window: type\n"
    "the Kolvander folder there, pick the customer settings and import. travin\n"
    "never creates a database; without Mardo.db it says so and stops. Started in\n"
    "its own folder (the folder that holds travin) without Mardo.db, as a\n"
    "double-click starts it, it asks for the Mardo folder as --choose-folder does.\n"
    "\n"
    "Options:\n"
    "  --choose-folder   ask for the Mardo folder in a folder dialog first, then run\n"
    "                    as if started there; cancelling the dialog ends travin\n"
    "  -h, --help        show this text\n"
    "  --version         show the version\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed, or the folder dialog was cancelled\n"
    "  1  Mardo.db is missing or cannot be opened, the chosen folder cannot be\n"
    "     opened, there is no display, or a wrong command line\n"
    "\n"
    "Files:\n"
    "  Mardo.db  Mardo's database, in the Mardo folder: the imports add rows to it\n"
    "  WinKlant.dta, WinAbon.dta, WinArtik.dta, WinAfrek.dta, WinRonde.dta\n"
    "            the transfer files that plinda wrote, read from the Kolvander folder\n"
    "\n"
    "Examples:\n"
    "  cd mardo && travin\n"
    "            opens the Mardo.db of the folder mardo; type the Kolvander folder in\n"
    "            the window\n"
    "  travin --choose-folder\n"
    "            asks for the Mardo folder first, as the desktop menu starts it\n";

}  // namespace kit
