/*
 * Draws an account's picture and encodes it as a PNG in memory, and turns PNG bytes back into
 * pixels. AvatarPng hashes the account number, fills an RGB buffer from the digest and hands it to
 * libpng row by row. DecodePng lets ReadPngSize judge the header first, so libpng only reads bytes
 * that claim an acceptable size. A failure is an empty vector when encoding and an empty optional
 * when reading.
 */
#include "services/AvatarPicture.h"

#include <openssl/sha.h>
#include <png.h>

#include <array>
#include <cstring>

namespace chicane::games {

namespace {

constexpr int kCells = 8;  // squares across; the right half mirrors the left
constexpr int kCellPixels = kAvatarPixels / kCells;
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// libpng calls this with each encoded piece; the io pointer is the vector AvatarPng gave to
// png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::vector<std::uint8_t> AvatarPng(std::uint32_t account) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  // Shifts lay the number out low byte first, so the hash does not depend on the machine's byte
  // order.
  const std::array<unsigned char, 4> seed{static_cast<unsigned char>(account), static_cast<unsigned char>(account >> 8),
                                          static_cast<unsigned char>(account >> 16),
                                          static_cast<unsigned char>(account >> 24)};
  SHA256(seed.data(), seed.size(), digest.data());
  // A bright colour from the first bytes, on a pale background.
  const std::array<std::uint8_t, 3> ink{static_cast<std::uint8_t>(64 + digest[0] % 160),
                                        static_cast<std::uint8_t>(64 + digest[1] % 160),
                                        static_cast<std::uint8_t>(64 + digest[2] % 160)};
  const std::array<std::uint8_t, 3> paper{240, 240, 240};
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kAvatarPixels * kAvatarPixels * 3));
  for (int y = 0; y < kAvatarPixels; ++y) {
    for (int x = 0; x < kAvatarPixels; ++x) {
      const int cellX = x / kCellPixels;
      const int column = cellX < kCells / 2 ? cellX : kCells - 1 - cellX;
      // For example, x 60, y 20 is cell 7 of row 2, mirrored to column 0: bit 8, the lowest bit of
      // digest[4]. The 32 bits fill digest[3] to digest[6], after the three ink bytes.
      const int bit = (y / kCellPixels) * (kCells / 2) + column;  // 32 cells, one bit each
      const bool on = (digest[3 + bit / 8] >> (bit % 8)) & 1;
      std::memcpy(&rgb[static_cast<std::size_t>((y * kAvatarPixels + x) * 3)], on ? ink.data() : paper.data(), 3);
    }
  }

  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero. The
  // vectors are built before it, so they are still destroyed on the way out.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, kAvatarPixels, kAvatarPixels, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kAvatarPixels; ++y) png_write_row(png, &rgb[static_cast<std::size_t>(y * kAvatarPixels * 3)]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> png) {
  // The signature, then the IHDR chunk: length 13, type, width, height.
  constexpr std::size_t kHeader = 8 + 4 + 4 + 4 + 4;
  // The length is tested first, because the reads below reach byte 23.
  if (png.size() < kHeader || !std::equal(kSignature.begin(), kSignature.end(), png.begin())) return std::nullopt;
  if (BigEndian(&png[8]) != 13 || std::memcmp(&png[12], "IHDR", 4) != 0) return std::nullopt;
  PngSize size{BigEndian(&png[16]), BigEndian(&png[20])};
  if (size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

std::optional<PicturePixels> DecodePng(std::span<const std::uint8_t> png) {
  const std::optional<PngSize> size = ReadPngSize(png);
  // A picture of exactly 1024 by 1024 passes and takes 1024 * 1024 * 4 = 4194304 bytes as RGBA.
  if (!size || size->width > kLargestPicture || size->height > kLargestPicture) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  // Set after the begin call, which fills in the file's own format; PNG_IMAGE_SIZE below counts
  // bytes for this one.
  image.format = PNG_FORMAT_RGBA;
  PicturePixels picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace chicane::games
