// What `travin --help` says, in every window's build.
#pragma once

namespace kit {

inline constexpr char kTravinUsage[] =
    "Usage: travin [--choose-folder]\n"
    "\n"
    "Imports the transfer files that plinda wrote into Mardo's database. Started in\n"
    "the Mardo folder (the folder that holds Mardo.db), it opens one window: type\n"
    "the Kolvander folder there, pick the customer settings and import. travin\n"
    "never creates a database; without Mardo.db it says so and stops.\n"
    "\n"
    "Options:\n"
    "  --choose-folder   ask for the Mardo folder in a folder dialog first, then run\n"
    "                    as if started there; cancelling the dialog ends travin\n"
    "  -h, --help        show this text\n"
    "  --version         show the version\n";

}  // namespace kit
