// The smallest fenced process: it makes the system's console, which sets the
// program's filter, and exits. bench/processo.sh times the program against
// it, built as the program is, so that what a dialogue costs beyond starting
// a process and setting the filter shows.
#include "Console.h"

int main() {
    consoleDiSistema();
    return 0;
}
