#include "convert/picture_file.h"

#include <Magick++.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "base/atomic_file.h"
#include "base/error.h"

namespace tessitype {
namespace {

void InitMagick() {
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// ImageMagick's messages start with its own module name ("ImageMagick: ..."); keep the reason.
std::string Reason(const std::exception& e) {
  std::string what = e.what();
  auto colon = what.find(": ");
  if (colon != std::string::npos && what.compare(0, colon, "ImageMagick") == 0 ) what.erase(0, colon + 2);
  return what;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
  throw Error("Cannot open the picture " + Quoted(path) + ": " + reason);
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

RgbImage LoadPicture(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) Refuse(path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) Refuse(path, "it is a folder");
  if (st.st_size == 0) Refuse(path, "the file is empty");

  InitMagick();
  Magick::Image img;
  try {
    img.quiet(true);
    // Only the first frame of a multi-frame file.
    img.subImage(0);
    img.subRange(1);
    img.ping(path);
    if (static_cast<long long>(img.columns()) * static_cast<long long>(img.rows()) >
        kMaxPicturePixels)
      Refuse(path, "the picture has " + std::to_string(img.columns()) + " x " +
                       std::to_string(img.rows()) + " pixels, more than the limit of 100 megapixels");
    img.quiet(false);
    try {
      img.read(path);
    } catch (const Magick::WarningCorruptImage& w) {
      Refuse(path, "the file is damaged or incomplete (" + Reason(w) + ")");
    } catch (const Magick::Warning&) {
      // Harmless remarks (unknown tags, colour profiles): the picture is whole.
    }
    if (img.columns() == 0 || img.rows() == 0) Refuse(path, "the picture has no pixels");
    if (static_cast<long long>(img.columns()) * static_cast<long long>(img.rows()) >
        kMaxPicturePixels)
      Refuse(path, "the picture is larger than the limit of 100 megapixels");

    if (img.matte()) {
      img.backgroundColor(Magick::Color("white"));
      img.alphaChannel(MagickCore::RemoveAlphaChannel);
    }
    if (img.colorSpace() != MagickCore::sRGBColorspace &&
        img.colorSpace() != MagickCore::GRAYColorspace &&
        img.colorSpace() != MagickCore::RGBColorspace)
      img.colorSpace(MagickCore::sRGBColorspace);

    RgbImage out(static_cast<int>(img.columns()), static_cast<int>(img.rows()));
    img.write(0, 0, img.columns(), img.rows(), "RGB", Magick::CharPixel, out.pixels().data());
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

std::string EncodePicture(const RgbImage& image, const std::string& format) {
  if (image.empty()) throw Error("There is no picture to save");
  InitMagick();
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
