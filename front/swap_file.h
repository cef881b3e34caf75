// From the chosen fields to the plot: the group table, the swap file "QVSWAP.ACE" and the
// start of the plot program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "front/front_state.h"
#include "front/group_table.h"

namespace front {

inline constexpr const char* kSwapFileName = "QVSWAP.ACE";
inline constexpr int kMaxGroups = 10;

// The whole step: the extraction (extractPlotData), then launchPlotProgram.
void runPlot(FrontContext& f);
// The extraction alone (what runPlot does before the plot program starts): true when the
// swap file was written, false when the grouping field has too many groups (message shown).
// The table is read once, in chunks of records on the device's worker threads, and the swap
// file written in record order as it goes; a grouped extraction collects the labels in the
// same reading and keeps each written record's values and label until the labels are sorted
// and numbered, then writes. What it gives is what collectGroups and writeSwapFile give one
// after the other, byte for byte, failures included. `swapName` is where the file goes (a
// tool's own folder, say): the current folder's "QVSWAP.ACE" unless given.
bool extractPlotData(FrontContext& f, std::string_view swapName = kSwapFileName);

// Fills groupLabels and groupCount, sorted; false (with the message) past kMaxGroups.
bool collectGroups(FrontContext& f);
// Writes the swap file for the chosen fields and the groups collected, from the open database
// (replacing any old file, never leaving a half-written one) as it goes, and closes the
// database. A value beyond single precision throws an overflow (the error report), as the
// plot program's reading of such a file would.
void writeSwapFile(FrontContext& f);
// "QV3PLOTS " + grfPath + " " + optionTail, run and waited for; then the front program is
// restored (or ends, for a plot named on its command line).
void launchPlotProgram(FrontContext& f);
std::string plotCommandLine(const FrontContext& f);

// A text item of the swap file, written so that the plot program reads it back
// (toolkit::textItem: line ends and Ctrl+Z as blanks, quoted where a bare item would not
// come back whole).
std::string swapTextItem(std::string_view text);
// The grouping field's name: quoted as well when it reads "~~NONE", which bare would mean
// no grouping at all.
std::string swapGroupNameItem(std::string_view name);
// The data line of one record, without its line end: X, Y, Z, group number, record number.
std::string swapDataLine(float x, float y, float z, int group, std::int32_t record);
void appendSwapDataLine(std::string& out, float x, float y, float z, int group, std::int32_t record);

}  // namespace front
