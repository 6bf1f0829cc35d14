// plinda: prepares Kolvander's data for the import into Mardo. Takes no
// arguments; the dialogue runs on standard input and output.
#include "preparation_run.h"
#include "terminal_console.h"

int main() {
  kit::prep::TerminalConsole console;
  return kit::prep::RunPreparation(console);
}
