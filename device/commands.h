// The command interpreter: run a command line and wait, or start a program in place of this
// one. The first word of the line is the program, looked for case-insensitively in the
// current folder, then in the folder of the running program, then on PATH; the rest of the
// line reaches it verbatim (double blanks kept) as its one argument. No shell is involved,
// so no text a user typed can start another command.
//
// The child inherits the environment: QV3_DISPLAY, the key script (it continues the same
// script where this program stopped, and this program goes on after the child's last item)
// and QV3_SCREEN, the file that holds this program's screen as the child starts.
//
// Set for the child: QV3_DISPLAY (this run's backend), QV3_NOMOUSE=1 without a mouse driver,
// QV3_SCREEN, QV3_KEYS (the script file, or a copy of a script given as text) and
// QV3_KEYS_STATE (a file of "position idleLeft" through which the child reports where it left
// the script), and with a window QV3_WINDOW (where this program's window stands, for the
// child's to open there) and QV3_WINDOW_STATE (a file where the child leaves where its window
// stood at its end, which this program's window then takes: full screen chosen in a child
// stays chosen). A program started in place is given QV3_WINDOW and keeps the
// QV3_WINDOW_STATE it inherited, and also QV3_HANDOVER_FILES, the temporary files it removes
// at its end. All of them live in $TMPDIR (else /tmp) as "gyro-*".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace device {

class Device;

inline constexpr const char* kWindowPlaceVariable = "QV3_WINDOW";
inline constexpr const char* kWindowStateVariable = "QV3_WINDOW_STATE";

// Variables set for one child beyond those the interpreter sets (name, value).
using ChildEnvironment = std::vector<std::pair<std::string, std::string>>;

// Runs the line and waits for its end. Returns the exit status, or -1 when the program
// cannot be found or started (reported on standard error, and in `whyNotStarted` when given:
// one line a message box can show).
int runCommand(Device& device, std::string_view commandLine, const ChildEnvironment& extra = {},
               std::string* whyNotStarted = nullptr);

// Set for the print utility by a run that prints and ends at once (the plot program's "/P"):
// the utility shows where the print went without waiting for a key.
inline constexpr const char* kUnattendedVariable = "QV3_UNATTENDED";

// Replaces this program by the one the line names; returns only when it cannot be started
// (reported on standard error).
void startInPlace(Device& device, std::string_view commandLine);

// The full path of a program as runCommand would find it, or "" when there is none.
std::string findProgram(std::string_view name);

// A program's own command line: its one argument, or several arguments joined by blanks.
std::string programCommandLine(int argc, char** argv);

}  // namespace device
