// The toolkit's shared fields: one record per program run, reached through the ToolkitState
// that every toolkit routine takes. Routines read their inputs from here and leave their
// outcomes here (exit codes such as dialogExit, flags such as databaseOpen); each field says
// who sets it and who reads it. Lists that count from 1 keep an unused entry 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/files.h"
#include "toolkit/code_page.h"

namespace toolkit {

inline constexpr char kNoCodeMark = '\xff';   // a field without a missing-value code

// Which program the toolkit is built into: it words the error report and the help call.
enum class Program { Plot, Front };

struct ColourPair {
  double foreground = 7;  // held as read from "QV3.ini"; rounded (halves to even) when applied
  double background = 0;
};

struct ColourScheme {
  ColourPair screen{7, 0};     // plain text and cleared screens
  ColourPair window{0, 7};     // frames, dialogs, list entries, status lines
  ColourPair hotKey{7, 0};     // "F1" of the status line, marked list entries
  ColourPair highlight{7, 0};  // the list menu's highlight bar
};

// The window being drawn. The frame covers rows top .. top + innerHeight + 1 and columns
// left .. left + innerWidth + 1; the shadow adds one column right and one row below.
struct WindowRect {
  int top = 0;
  int left = 0;
  int innerWidth = 0;
  int innerHeight = 0;
};

// The kinds of dBASE table the header reader opens, told apart by the version byte: they
// differ in the header's layout and in the binary field types they know.
enum class TableFamily {
  DbaseThree,     // 0x03, 0x83
  FoxBase,        // 0x02, 0xFB
  FoxPro,         // 0xF5
  VisualFoxPro,   // 0x30, 0x31, 0x32: 263 bytes of backlink after the descriptors
  DbaseFour,      // 0x7B, 0x8B and the SQL tables 0x43, 0x63, 0x8E, 0xCB
  DbaseSeven,     // 0x04, 0x8C: a 68-byte header and 48-byte descriptors
};

// How a field's bytes hold its value.
enum class FieldEncoding : std::uint8_t {
  Text,            // characters (dates, logicals and memo block numbers too)
  Digits,          // a number written out: "N", "F"
  IntegerLittle,   // Visual FoxPro "I": 4 bytes, two's complement, least significant first
  DoubleLittle,    // Visual FoxPro "B": an IEEE double, least significant byte first
  CurrencyLittle,  // Visual FoxPro "Y": an 8-byte integer of ten-thousandths, least significant first
  IntegerOrdered,  // dBASE 7 "I" and "+": 4 bytes, most significant first, sign bit inverted
  DoubleOrdered,   // dBASE 7 "O": an IEEE double, most significant first, ordered as its value
};

// What the header says about reading one field beyond its type letter and length.
struct FieldCoding {
  FieldEncoding encoding = FieldEncoding::Text;
  int nullBit = -1;     // Visual FoxPro: the bit of _NullFlags set when the value is null
  int lengthBit = -1;   // Visual FoxPro varchar: the bit set when its last byte holds its length
};

struct ToolkitState {
  ToolkitState(device::Device& device, Program which) : dev(&device), program(which) {}

  device::Device* dev;   // the console, mouse, files and commands of this run
  Program program;

  // --- configuration ("QV3.ini", read by each program's start-up) -----------------------
  std::string dataFolder;           // line 1: folder put directly in front of file names
  double configuredScreenMode = 2;  // line 2: 2 CGA, 3 Hercules, 9 EGA, 12 VGA (1: none)
  ColourScheme colours;             // lines 3-10
  std::string printerSetting;       // line 13, such as "LPT1:"
  double printerKind = 0;           // line 14: number after its first ":"
  double printerPort = 1;           // line 14: number after its first ","

  // --- frames (frames.h) ------------------------------------------------------------------
  WindowRect window;
  std::string windowTitle;    // set by callers; consumed (emptied) by drawListFrame
  std::string windowFooter;   // likewise

  // --- buttons and list entries (choice bar, plot bars, list menu) ------------------------
  std::vector<std::string> buttonLabels{""};  // from index 1
  int buttonCount = 0;
  int selectedButton = 1;           // in: default / highlight row; out: the choice
  int textOverlay = 1;              // 1 while the prompt or bar is shown; Space toggles
  std::vector<int> buttonStartColumns{0};  // from index 1; filled while a bar is drawn
  int barEndColumn = 1;             // column just after the last button drawn

  // --- dialogs (message_box.h, input_box.h, line_editor.h, list_menu.h) -------------------
  int dialogExit = 0;               // how the last dialog ended; each dialog sets it on entry
  std::string messageLine1;         // cleared by showMessage and askInput on return
  std::string messageLine2;
  std::string messageLine3;         // the yes/no dialog's buttons; it clears it
  bool noWait = false;              // drawMessage sets it for its call
  int yesAnswer = 0;                // askYesNo: 1 yes, 0 no
  std::string pendingKey;           // the last key read

  // line editor (editLine: the field starts where editText, already written, ends at the cursor)
  std::string editText;             // in: the text shown in the field; out: as the field shows it
  int fieldWidth = 1;               // set by the caller (askInput): the field's cells
  // out: the key that ended the edit (all false after Esc, which sets dialogExit 7)
  bool endedByEnter = false, endedByDown = false, endedByUp = false, endedByPgDn = false,
       endedByPgUp = false, endedByF1 = false, endedByF7 = false;
  int fieldRow = 1;                 // working values of the edit in progress
  int fieldStart = 1;

  // input box
  int inputWidth = 0;               // callers set it every time; 0 derives it from the prompts
  std::string inputPreset;          // callers: the text the field starts with ...
  int inputPresetSet = 0;           // ... when this is 1; reset to 0 when the box returns
  std::string inputResult;          // out: the text typed ("" after Esc)

  // list menu (runListMenu: the entries are buttonLabels 1 .. menuItemCount; selectedButton is
  // the bar's row in and out; dialogExit 1 Esc, 2 an entry chosen, 7 a sideways move)
  int menuItemCount = 0;            // set by callers before each menu
  int letterSelect = 0;             // callers: 1 lets a typed letter choose; reset when the menu ends
  std::string functionKeyMask = "0000000000";  // callers: digit k '1' lets Fk end the menu
  double initialFirstItem = 0;      // callers: the first entry shown (0: the top); reset once used
  double chosenItem = 0;            // out: the entry chosen by Enter, a click or a letter
  double functionKeyPressed = 0;    // out: k of the function key that ended the menu, else 0
  double menuBarIndex = 0;          // which menu of the menu bar: moved by +-1 with dialogExit 7
  double firstVisibleItem = 1;      // out: the entry shown in the first row when the menu ended

  // --- error report and help (error_report.h, help_launch.h) ------------------------------
  std::string helpTopic;            // "" for none; the front program sets "##GRAF"

  // --- file chooser (file_chooser.h) ------------------------------------------------------
  std::string currentFolder;        // starts as dataFolder; the user may change it
  bool reopenSilently = false;      // set only by reopenDatabase, for its call
  bool plotFileMode = false;        // callers: true chooses a saved plot (no database opened)
  std::string fileMask;             // plot-file mode ("*.GRF"); otherwise "*.DBF"
  bool showFileTitles = false;      // callers: list each file with its title (saved plots)
  std::string chosenEntry;          // out: the entry chosen or the name typed ("" for none)
  bool chosenFromList = false;      // out: chosenEntry is a listed file's name without its
                                    //      extension (not a name typed by the user)
  std::vector<std::string> fileList{""};  // from index 1, at most 250; built by buildFileList
  int fileCount = 0;
  std::string programHeading;       // row 1 above the list
  int chooserSelectedButton = 1;    // where the last list left its highlight ...
  double chooserFirstItem = 0;      // ... and its first visible entry

  // --- the open database (dbf_header.h) ---------------------------------------------------
  std::string databasePath;
  int databaseOpen = 0;
  std::int32_t recordCount = 0;     // the header's full 32-bit count
  std::int32_t headerLength = 0;
  std::int32_t storedRecordLength = 0;
  int fieldCount = 0;
  std::vector<std::string> fieldNames{""};  // from index 1
  std::vector<std::string> fieldTypes{""};
  std::vector<int> fieldLengths{0};
  std::vector<int> fieldDecimals{0};
  std::vector<int> fieldOffsets{0};  // deletion byte = position 0
  std::int32_t recordLength = 1;     // 1 + the field lengths: the bytes of a record that are read
  std::int64_t dataStart = 0;        // byte offset of record 1; records lie storedRecordLength apart
  std::int32_t recordsInFile = 0;    // whole records the file really holds (<= recordCount)
  // The table's family and what its fields need beyond the dBASE III reading, all set by
  // openDatabase and read by the field decoding (dbf_fields.h).
  TableFamily tableFamily = TableFamily::DbaseThree;
  std::vector<FieldCoding> fieldCodings{FieldCoding{}};  // from index 1
  // Bytes of fields kept out of the field list (Visual FoxPro's _NullFlags) before field i,
  // from index 1; index fieldCount + 1 holds those after the last field. computeFieldOffsets
  // steps over them.
  std::vector<int> hiddenBytesBefore{0, 0};
  int nullFlagsOffset = 0;           // _NullFlags' position in a record (deletion byte = 0); 0: none
  int nullFlagsLength = 0;
  CodePage tableCodePage;            // the table's text into code page 437 (none: bytes as they are)
  device::files::BlockFile databaseFile;  // open for 32-byte block reads while databaseOpen

  // --- missing-value codes of the open database (dbf_records.h) ---------------------------
  // Set by loadMissingCodes (the front program after choosing or reopening a table, the plot
  // program before it tells why a record is not plotted); read by isMissing.
  std::vector<std::string> missingCodes{""};  // from index 1; kNoCodeMark alone for none
  int missingCodesLoaded = 0;

  // --- monitor choice (monitor_choice.h) --------------------------------------------------
  double screenMode = 12;           // the result: 2, 3, 9 or 12

  // --- print utility (print_command.h) ----------------------------------------------------
  int captureMode = 0;              // 1 while the utility runs for a capture
  std::string pcxFileName;          // set by the plot's printing: the file a capture saves to
  int printSize = 0;                // 0 none, 1 large, 2 medium, 3 small
  bool printUnattended = false;     // set by the plot's "/P" print for its one call: where the
                                    // print went is shown without a wait

  device::Device& device() { return *dev; }
  device::Console& console() { return dev->console(); }
  device::Mouse& mouse() { return dev->mouse(); }
};

}  // namespace toolkit
