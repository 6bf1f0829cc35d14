// The resource ID of a program's icon, for the resource script that embeds
// it and for the code that loads it. A program with an icon has it as its
// icon resource KIT_PROGRAM_ICON; the windows of win32_ui's classes show it
// in their title bar and on the task bar (RegisterWindowClass, controls.h).
// A macro, not a constant: resource scripts know no C++.
#pragma once

#define KIT_PROGRAM_ICON 1
