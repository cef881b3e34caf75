// PNG files, written with libpng: snaps of the screen as shown (RGB, straight to a file) and
// exports of the screen's indexed picture (a 16-colour palette, through memory).
#include "device/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "device/files.h"

namespace device {

namespace {

// A libpng writer with its info, destroyed together however the writing ends.
struct PngWriter {
  // The null error handlers leave libpng's own in place, which end a failed call by jumping to
  // png_jmpbuf, so a function using this writer must call setjmp before its first write. `png`
  // must stay declared ahead of `info`, whose initializer reads it.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  PngWriter() = default;
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
  // libpng accepts null pointers here, so a writer that failed half way, with `png` made but
  // `info` null, is released the same way.
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
  bool ok() const { return png != nullptr && info != nullptr; }
};

}  // namespace

bool writePng(const RgbImage& image, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Refused before the file is opened, because mode "wb" would already have emptied an existing
  // file at `path`.
  if (image.width <= 0 || image.height <= 0) return fail("empty picture");
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return fail("cannot create " + path);

  PngWriter writer;
  if (!writer.ok()) return fail("out of memory");
  png_structp png = writer.png;
  png_infop info = writer.info;
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
  // Every object with a destructor is built above this line: libpng's error jump lands here
  // without unwinding, and the return then closes the file and frees the writer and the row.
  if (setjmp(png_jmpbuf(png))) return fail("cannot write " + path);
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* src = &image.pixels[static_cast<std::size_t>(y) * image.width];
    for (int x = 0; x < image.width; ++x) {
      // Pixels are 0xRRGGBB and each cast keeps the low byte: 0x123456 becomes 0x12, 0x34, 0x56,
      // the order PNG wants.
      row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(src[x] >> 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  // The last bytes may still sit in the stdio buffer, so a full disk can show up only here; the
  // close in `file` reports nothing.
  if (std::fflush(file.get()) != 0) return fail("cannot write " + path);
  return true;
}

IndexedImage monitorShape(const IndexedImage& image, int scale) {
  IndexedImage out;
  out.palette = image.palette;
  if (image.width <= 0 || image.height <= 0 || scale < 1) return out;
  out.width = image.width * scale;
  // The height follows from the enlarged width, not from the screen's rows: 640 x 200 at scale 2
  // becomes 1280 x 960, and 720 x 348 at scale 1 becomes 720 x 540.
  out.height = monitorHeight(out.width);
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  std::vector<std::uint8_t> wide(static_cast<std::size_t>(out.width));
  int widened = -1;   // the screen row `wide` holds
  for (int y = 0; y < out.height; ++y) {
    // From 200 rows to 480, output rows 0 to 2 show screen row 0, rows 3 and 4 show row 1, and row
    // 5 shows row 2.
    const int source = monitorSourceRow(y, image.height, out.height);
    // Source rows never go backwards, so one widened row serves all its repeats; the starting -1
    // matches no row and forces the first fill.
    if (source != widened) {
      const std::uint8_t* in = image.pixels.data() + static_cast<std::size_t>(source) * image.width;
      for (int x = 0; x < image.width; ++x)
        for (int k = 0; k < scale; ++k) wide[static_cast<std::size_t>(x * scale + k)] = in[x];
      widened = source;
    }
    std::copy(wide.begin(), wide.end(), out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return out;
}

namespace {

// The I/O pointer is the string given to png_set_write_fn, so that call must pass a std::string
// and nothing else.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Needed although it is empty: given a null flush function, libpng would use its stdio one and
// treat the string as a FILE.
void flushNothing(png_structp) {}

// The libpng calls of an indexed picture into `bytes`; false when libpng gave up. Only plain
// values live in this frame, which libpng's error path jumps back to.
bool writeIndexedRows(png_structp png, png_infop info, const IndexedImage& image, png_byte* row, std::size_t rowBytes,
                      std::string* bytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, bytes, &appendToString, &flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = image.palette[static_cast<std::size_t>(i)];
    palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
  }
  // The palette has to be set before png_write_info, which writes it out ahead of the pixel rows.
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    // The row buffer is reused and its pixels are ORed in, so bits of the row above would
    // otherwise remain.
    std::memset(row, 0, rowBytes);
    for (int x = 0; x < image.width; ++x) {
      // The mask keeps a large value out of its neighbour's half: pixels 3 and 10 pack into 0x3A.
      // With an odd width the last low half stays 0.
      const auto nibble = static_cast<png_byte>(src[x] & 15);
      row[x / 2] |= static_cast<png_byte>((x & 1) ? nibble : nibble << 4);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string encodeIndexedPng(const IndexedImage& image, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return std::string();
  };
  // The size check also guarantees that the row pointers taken while writing stay inside `pixels`.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    return fail("empty picture");
  PngWriter writer;
  if (!writer.ok()) return fail("out of memory");
  // Two pixels a byte, the left one in the high half.
  std::vector<png_byte> row(static_cast<std::size_t>(image.width + 1) / 2);
  std::string bytes;
  // After a failure `bytes` may hold the start of a file; it is dropped, and the caller gets an
  // empty string.
  if (!writeIndexedRows(writer.png, writer.info, image, row.data(), row.size(), &bytes))
    return fail("the picture could not be encoded");
  return bytes;
}

bool writeIndexedPngFile(const IndexedImage& image, std::string_view name, std::string* error) {
  const std::string bytes = encodeIndexedPng(image, error);
  // A finished PNG is never empty, so empty means failure; the encoder has already set `error`,
  // and no file has been touched.
  if (bytes.empty()) return false;
  return files::writeFileAtomically(name, bytes, error);
}

}  // namespace device
