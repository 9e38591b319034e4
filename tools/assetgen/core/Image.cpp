// Image ownership and the PNG (through cairo) and JPEG (through libjpeg) codecs.
#include "core/Image.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

namespace assetgen {

// Holds pixels in a cairo surface, created here or adopted, and converts them to and from PNG and
// JPEG bytes in memory. The encoders flush the surface before its pixels are read, so pending
// drawing reaches the output, while the JPEG decoder writes rows directly and then marks the
// surface dirty. PNG data passes through stream callbacks that append to or read from a byte
// vector. libjpeg instead reports fatal errors through a callback that must not return, so both
// JPEG functions set a jump point first and give back an empty result when it is taken.
Image::Image(int width, int height) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

// Takes ownership even of a failed surface: cairo reports failure through a non-null surface with
// an error status, which is destroyed here and becomes null. decodePng relies on this to turn a
// failed read into an empty Image.
Image::Image(cairo_surface_t* adopted) : surface_(adopted) {
  if (surface_ && cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
}

Image::~Image() {
  if (surface_) cairo_surface_destroy(surface_);
}

Image::Image(Image&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

// Without the self check, moving an Image onto itself would destroy the surface and then store the
// dead pointer again.
Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

int Image::width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Image::height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

// The stride counts bytes and may exceed width * 4, so it is applied to the byte pointer before
// the cast. The caller must hold a non-empty Image and keep y within 0 to height - 1, as nothing
// is checked here.
uint32_t* Image::row(int y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_));
}

const uint32_t* Image::row(int y) const {
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_) +
                                           y * cairo_image_surface_get_stride(surface_));
}

void Image::flush() const {
  if (surface_) cairo_surface_flush(surface_);
}

void Image::markDirty() {
  if (surface_) cairo_surface_mark_dirty(surface_);
}

Image Image::copy() const {
  Image out(width(), height());
  cairo_t* cr = cairo_create(out.surface());
  cairo_set_source_surface(cr, surface_, 0, 0);
  // SOURCE stores the pixels with their alpha as they are instead of blending them over the
  // destination.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

struct ReadCursor {
  const Bytes* bytes;
  size_t offset;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* cursor = static_cast<ReadCursor*>(closure);
  // A request past the end fails as a whole instead of delivering a partial block, so a truncated
  // PNG ends in an error.
  if (cursor->offset + length > cursor->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, cursor->bytes->data() + cursor->offset, length);
  cursor->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

// The manager must stay the first member: jpegErrorExit gets only a pointer to it and casts that
// back to the whole trap.
struct JpegErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg's default handler ends the process; this one jumps back to the setjmp of the running
// encode or decode.
void jpegErrorExit(j_common_ptr info) {
  auto* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
  std::longjmp(trap->jump, 1);
}

// Drops warnings and trace messages, so recoverable damage in a JPEG prints nothing and decoding
// goes on.
void jpegQuiet(j_common_ptr, int) {}

}  // namespace

Bytes encodePng(const Image& image) {
  Bytes out;
  image.flush();
  // Bytes already appended before an error are dropped, since Output::writePng takes an empty
  // vector as the sign of failure.
  if (cairo_surface_write_to_png_stream(image.surface(), appendBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
  return out;
}

Bytes encodeJpeg(const Image& image, int quality) {
  image.flush();
  const int w = image.width();
  const int h = image.height();
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = image.row(y);
    for (int x = 0; x < w; ++x) {
      // Pixels are packed without row padding: at width 10, pixel (2, 1) starts at (1 * 10 + 2) *
      // 3 = 36.
      uint8_t* px = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      px[0] = (src[x] >> 16) & 0xff;  // premultiplied over black is the stored value itself
      px[1] = (src[x] >> 8) & 0xff;
      px[2] = src[x] & 0xff;
    }
  }
  jpeg_compress_struct info;
  JpegErrorTrap trap;
  // The error manager goes in before jpeg_create_compress, which can already report errors through
  // it.
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = jpegErrorExit;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = w;
  info.image_height = h;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first, and the quality follows
  // because this call resets the quantization tables.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rowPointer = &rgb[static_cast<size_t>(info.next_scanline) * w * 3];
    jpeg_write_scanlines(&info, &rowPointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

Image decodePng(const Bytes& bytes) {
  if (!isPng(bytes)) return {};
  ReadCursor cursor{&bytes, 0};
  return Image(cairo_image_surface_create_from_png_stream(readBytes, &cursor));
}

Image decodeJpeg(const Bytes& bytes) {
  if (!isJpeg(bytes)) return {};
  jpeg_decompress_struct info;
  JpegErrorTrap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = jpegErrorExit;
  trap.manager.emit_message = jpegQuiet;
  // Everything with a destructor lives outside the jump's reach, so an error jump skips no destructor.
  Image out;
  std::vector<uint8_t> line;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Reading the header picks a default output space, so the override has to sit between that call
  // and the start of decompression.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out = Image(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  line.resize(static_cast<size_t>(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    // The row index is taken before the read, because jpeg_read_scanlines advances
    // output_scanline.
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rowPointer = line.data();
    jpeg_read_scanlines(&info, &rowPointer, 1);
    uint32_t* dst = out.row(y);
    for (unsigned x = 0; x < info.output_width; ++x)
      dst[x] = 0xff000000u | (line[x * 3] << 16) | (line[x * 3 + 1] << 8) | line[x * 3 + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  out.markDirty();
  return out;
}

bool isPng(const Bytes& bytes) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes.size() > 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

bool isJpeg(const Bytes& bytes) {
  // The end marker must be the last two bytes, so a cut-off file or one with trailing data does
  // not count as a JPEG.
  return bytes.size() > 4 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[bytes.size() - 2] == 0xff &&
         bytes[bytes.size() - 1] == 0xd9;
}

}  // namespace assetgen
