// Linked into every test program: no test may send a job to a real printer. Before any test
// runs, the print queue variable is set empty, so every printout of the programs under test
// (and of the programs they start, which inherit the environment) becomes a numbered picture
// file in the test's folder. A test that wants a print queue names a stand-in itself.
#include <cstdlib>

#include "device/print_screen.h"

namespace {

[[maybe_unused]] const bool kNoPrintQueue = ::setenv(device::kPrintQueueVariable, "", 1) == 0;

}  // namespace
