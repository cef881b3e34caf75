// The swap file "QVSWAP.ACE" read into the plot state: names, grouping, database, record
// count, data records (its format: front/swap_file.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/thread_pool.h"
#include "plot/plot_state.h"

namespace plot {

// Error codes and locations shown by the error report for a bad swap file.
inline constexpr int kErrorPastEnd = 62;        // input past the end of the file
inline constexpr int kErrorMalformed = 13;      // an item that is no number
inline constexpr int kErrorSubscript = 9;       // too many labels, a record beyond the count
inline constexpr int kErrorOverflow = 6;        // a number outside its range
inline constexpr int kErrorOutOfMemory = 7;
inline constexpr int kLocationSwapHead = 110;   // names, grouping, database, record count
inline constexpr int kLocationSwapLabels = 120;
inline constexpr int kLocationSwapRecords = 130;

// The grouping field's name in the swap file when there is no grouping.
inline constexpr std::string_view kNoGrouping = "~~NONE";

// The most group labels the reader has room for.
inline constexpr int kMaxGroupLabels = 20;

// Reads the swap file's whole text into the state; throws toolkit::ProgramError on a
// malformed or short file, more than 20 labels, a negative record count, a record beyond the
// stated count, a value beyond single precision or a record number outside the 32-bit range.
// A grouping name is "no grouping" only when it is a bare "~~NONE" (a field of that name
// comes quoted).
void readSwapFile(PlotState& st, std::string text);

// The same from the file `name`, read a piece at a time and its records parsed in slices on
// the pool's threads, so that the text is never held whole: the same state, and on a bad file
// the same error at the same place, as readSwapFile on its whole text. False when the file
// cannot be opened, or cannot be read at some point (the state then holds what was read before
// it): as when the whole text cannot be read. `pieceBytes` is how much of the file one slice
// reads (tests make it small, to put the cuts everywhere). On success st.swapPlaces says where
// the records lie, so that one can be read again (readSwapRecord).
inline constexpr std::size_t kSwapPieceBytes = 1 << 20;
bool loadSwapFile(PlotState& st, const std::string& name, device::ThreadPool& pool,
                  std::size_t pieceBytes = kSwapPieceBytes);

// Where loadSwapFile takes the file's bytes from: the file it opened, or a stand-in (a test's,
// that fails to read at a chosen place).
class SwapSource {
 public:
  virtual ~SwapSource() = default;
  // The file's size when it was opened.
  virtual std::uint64_t sizeBytes() const = 0;
  // The bytes at offset .. offset + length - 1 into `out`; `given` is how many the file gave
  // (fewer when it ends sooner, having shrunk since it was opened). False when the file cannot
  // be read there. Called by several threads at once.
  virtual bool read(std::uint64_t offset, std::size_t length, std::uint8_t* out, std::size_t& given) const = 0;
};
// loadSwapFile's reading of a file it opened.
bool readSwapSource(PlotState& st, const SwapSource& source, device::ThreadPool& pool,
                    std::size_t pieceBytes = kSwapPieceBytes);

// One point read again from the swap file (the record box's values when the table cannot be
// read): `name` is where the file is found now; it must be the very file st.swapPlaces was
// made from, unchanged since. Read: `point` holds the point's values as the file gives them
// (before any scaling), and the file gives that point's record number and group.
enum class SwapRecordRead { Read, Gone, Changed, Unreadable };
SwapRecordRead readSwapRecord(const PlotState& st, const std::string& name, std::int32_t pointNumber,
                              PlotPoint& point);

}  // namespace plot
