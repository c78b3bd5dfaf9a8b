#include <Magick++.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/atomic_file.h"
#include "base/error.h"
#include "convert/picture_file.h"
#include "convert/picture_file_detail.h"

namespace tessitype {

namespace picture_detail {

void Refuse(const std::string& path, const std::string& reason) {
  throw Error("Cannot open the picture \"" + path + "\": " + reason);
}

void CheckPlainFile(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) Refuse(path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) Refuse(path, "it is a folder");
  if (st.st_size == 0) Refuse(path, "the file is empty");
}

std::string SizeText(long long w, long long h) {
  return "the picture has " + std::to_string(w) + " x " + std::to_string(h) +
         " pixels, more than the limit of 100 megapixels";
}

// RGBA rows to RGB, transparency over white.
void CompositeOverWhite(const uint8_t* rgba, Rgb* out, size_t count) {
  for (size_t i = 0; i < count; ++i, rgba += 4) {
    const unsigned a = rgba[3];
    auto over = [a](unsigned c) { return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255); };
    out[i] = a == 255 ? Rgb{rgba[0], rgba[1], rgba[2]} : Rgb{over(rgba[0]), over(rgba[1]), over(rgba[2])};
  }
}

}  // namespace picture_detail

using namespace picture_detail;

namespace {

void InitMagick() {
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// ImageMagick's messages read "program: reason `file' @ source/line"; keep the reason.
std::string Reason(const std::exception& e) {
  std::string what = e.what();
  auto colon = what.find(": ");
  if (colon != std::string::npos && what.find(' ') > colon) what.erase(0, colon + 2);
  auto quote = what.find(" `");
  if (quote != std::string::npos) what.erase(quote);
  return what;
}

std::string Extension(const std::string& path) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext;
}

}  // namespace

RgbImage LoadPictureWithMagick(const std::string& path) {
  CheckPlainFile(path);
  InitMagick();
  Magick::Image img;
  try {
    img.quiet(true);
    // Only the first frame of a multi-frame file.
    img.subImage(0);
    img.subRange(1);
    img.ping(path);
    const long long w = static_cast<long long>(img.columns()), h = static_cast<long long>(img.rows());
    if (w * h > kMaxPicturePixels) Refuse(path, SizeText(w, h));
    const long long side = static_cast<long long>(
        std::min(Magick::ResourceLimits::width(), Magick::ResourceLimits::height()));
    if (w > side || h > side)
      Refuse(path, "the picture has " + std::to_string(w) + " x " + std::to_string(h) +
                       " pixels; pictures of this format are read up to " + std::to_string(side) +
                       " pixels a side");
    img.quiet(false);
    try {
      img.read(path);
    } catch (const Magick::WarningCorruptImage& warning) {
      Refuse(path, "the file is damaged or incomplete (" + Reason(warning) + ")");
    } catch (const Magick::Warning&) {
      // Harmless remarks (unknown tags, colour profiles): the picture is whole.
    }
    if (img.columns() == 0 || img.rows() == 0)
      Refuse(path, "the picture library decoded no pixels from it (its limit is " +
                       std::to_string(std::min(Magick::ResourceLimits::width(),
                                               Magick::ResourceLimits::height())) +
                       " pixels a side)");
    if (static_cast<long long>(img.columns()) * static_cast<long long>(img.rows()) >
        kMaxPicturePixels)
      Refuse(path, SizeText(img.columns(), img.rows()));
    if (img.colorSpace() != MagickCore::sRGBColorspace &&
        img.colorSpace() != MagickCore::GRAYColorspace &&
        img.colorSpace() != MagickCore::RGBColorspace)
      img.colorSpace(MagickCore::sRGBColorspace);

    const size_t count = img.columns() * img.rows();
    RgbImage out(static_cast<int>(img.columns()), static_cast<int>(img.rows()), RgbImage::Unfilled{});
    if (!img.matte()) {
      // Without a matte the library does not keep the alpha values: read colours alone.
      img.write(0, 0, img.columns(), img.rows(), "RGB", Magick::CharPixel, out.pixels().data());
      return out;
    }
    std::vector<uint8_t> rgba(count * 4);
    img.write(0, 0, img.columns(), img.rows(), "RGBA", Magick::CharPixel, rgba.data());
    CompositeOverWhite(rgba.data(), out.pixels().data(), count);
    return out;
  } catch (const Error&) {
    throw;
  } catch (const Magick::Exception& e) {
    Refuse(path, Reason(e));
  } catch (const std::bad_alloc&) {
    Refuse(path, "not enough memory");
  }
}

std::string WritableFormatForName(const std::string& path) {
  std::string ext = Extension(path);
  if (ext.empty()) return "";
  InitMagick();
  try {
    Magick::CoderInfo info(ext);
    if (!info.isWritable()) return "";
    // Classic BMP keeps every Windows reader happy.
    if (info.name() == "BMP") return "BMP3";
    return info.name();
  } catch (const Magick::Exception&) {
    return "";
  }
}

namespace {

// ImageMagick aborts the process, instead of reporting, when a picture it is handed exceeds
// its resource policy; so the limits are checked first. A pixel takes 8 bytes in its cache,
// which lives in memory (up to the area limit), in a mapped file, or on disk.
void CheckPictureFitsMagick(const RgbImage& picture) {
  const auto w = static_cast<MagickCore::MagickSizeType>(picture.width());
  const auto h = static_cast<MagickCore::MagickSizeType>(picture.height());
  const MagickCore::MagickSizeType bytes = w * h * 8;
  const bool inMemory =
      w * h <= Magick::ResourceLimits::area() && bytes <= Magick::ResourceLimits::memory();
  const bool fits = w <= Magick::ResourceLimits::width() && h <= Magick::ResourceLimits::height() &&
                    (inMemory || bytes <= Magick::ResourceLimits::map() ||
                     bytes <= Magick::ResourceLimits::disk());
  if (!fits)
    throw Error("the picture of " + std::to_string(picture.width()) + " x " +
                std::to_string(picture.height()) +
                " pixels is larger than the picture library may hold here (at most " +
                std::to_string(std::min(Magick::ResourceLimits::width(),
                                        Magick::ResourceLimits::height())) +
                " pixels a side)");
}

}  // namespace

std::string EncodePicture(const RgbImage& image, const std::string& format) {
  if (image.empty()) throw Error("There is no picture to save");
  InitMagick();
  CheckPictureFitsMagick(image);
  try {
    Magick::Image img(static_cast<size_t>(image.width()), static_cast<size_t>(image.height()),
                      "RGB", Magick::CharPixel, image.pixels().data());
    img.quiet(true);
    img.magick(format);
    Magick::Blob blob;
    img.write(&blob);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
  } catch (const Magick::Exception& e) {
    throw Error("Cannot write a " + format + " picture: " + Reason(e));
  }
}

void SavePictureAs(const RgbImage& image, const std::string& path, const std::string& format) {
  std::string bytes;
  try {
    bytes = EncodePicture(image, format);
  } catch (const Error& e) {
    throw Error("Cannot write " + Quoted(path) + ": " + e.what());
  }
  WriteFileAtomically(path, bytes);
}

void SavePicture(const RgbImage& image, const std::string& path) {
  std::string format = WritableFormatForName(path);
  if (format.empty())
    throw Error("Cannot write " + Quoted(path) +
                ": its extension names no picture format that can be written");
  SavePictureAs(image, path, format);
}

}  // namespace tessitype
