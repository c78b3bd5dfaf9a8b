// ImageMagick's part of the picture files: every format the direct decoders do not read, the
// GIF writer and its size limits. A module of its own, loaded on first use, so that programs
// that never meet such a file never load ImageMagick and its thirty-odd libraries.

#include <Magick++.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/safe_file.h"
#include "pictures/magick.h"
#include "pictures/picture_file.h"
#include "pictures/picture_file_detail.h"

namespace tessitype::picture_detail {
namespace {

// No outside program is ever started for a picture (ImageMagick hands video to ffmpeg and
// camera raw to ufraw-batch), and no pixel cache goes to a file in the temporary folder, where
// a killed program would leave it. Limits lowered later by the caller stay lowered.
void InitMagick() {
  static std::once_flag once;
  std::call_once(once, [] {
    Magick::InitializeMagick(nullptr);
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::SetMagickSecurityPolicy(
        "<policymap><policy domain=\"delegate\" rights=\"none\" pattern=\"*\"/></policymap>",
        exception);
    MagickCore::DestroyExceptionInfo(exception);
    Magick::ResourceLimits::disk(0);
  });
}

// Whether ImageMagick may start `delegate` (as "video:decode"): never, once InitMagick ran.
bool DelegatesOff() {
  return !MagickCore::IsRightsAuthorized(MagickCore::DelegatePolicyDomain,
                                         MagickCore::ExecutePolicyRights, "video:decode");
}

using MagickSize = MagickCore::MagickSizeType;

// Whether a picture of `pixels` pixels gets its pixel cache, 10 bytes a pixel at most (colours
// and a colour index), in memory: it never goes to disk.
bool CacheFits(MagickSize pixels) {
  return pixels < Magick::ResourceLimits::area() &&
         10 * pixels <= Magick::ResourceLimits::memory() + Magick::ResourceLimits::disk();
}

// ImageMagick's messages read "program: reason `file' @ source/line"; the reason alone.
std::string MagickReason(const std::exception& e) {
  std::string what = e.what();
  auto colon = what.find(": ");
  if (colon != std::string::npos && what.find(' ') > colon) what.erase(0, colon + 2);
  auto quote = what.find(" `");
  if (quote != std::string::npos) what.erase(quote);
  return what;
}

RgbImage Decode(const std::string& path, PictureBytes picture, int& orientation) {
  orientation = 1;
  InitMagick();
  if (!DelegatesOff())
    Refuse(path, "the picture library could not be kept from starting outside programs");
  Magick::Image img;
  unsigned long long w = 0, h = 0;
  try {
    Magick::Blob blob(picture.bytes.data(), picture.bytes.size());
    std::string().swap(picture.bytes);
    img.quiet(true);
    // The format found in the bytes, never one the name could pick (such as "msl:" or "x:").
    img.magick(picture.format);
    // Only the first frame of a multi-frame file.
    img.subImage(0);
    img.subRange(1);
    img.ping(blob);
    w = img.columns();
    h = img.rows();
    CheckDimensions(path, w, h);
    const unsigned long long side =
        std::min(Magick::ResourceLimits::width(), Magick::ResourceLimits::height());
    if (w > side || h > side)
      Refuse(path, {ErrorReason::kOverSideLimit,
                    {std::to_string(w), std::to_string(h), std::to_string(side)}});
    if (!CacheFits(w * h)) {
      char megapixels[32];
      std::snprintf(megapixels, sizeof megapixels, "%.1f",
                    static_cast<double>(Magick::ResourceLimits::memory() / 10 / 100'000) / 10);
      Refuse(path, "the picture has " + PixelSize(w, h) +
                       " pixels; pictures of this format are read up to " + megapixels +
                       " megapixels here (the picture library's memory limit, " +
                       std::to_string(Magick::ResourceLimits::memory() >> 20) +
                       " MiB; it keeps no cache on disk)");
    }
    img.quiet(false);
    try {
      img.read(blob);
    } catch (const Magick::WarningCorruptImage& warning) {
      Refuse(path, {ErrorReason::kDamaged, {MagickReason(warning)}});
    } catch (const Magick::Warning&) {
      // Harmless remarks (unknown tags, colour profiles): the picture is whole.
    }
    if (img.columns() == 0 || img.rows() == 0)
      Refuse(path, "the picture library decoded no pixels from it (its limit is " +
                       std::to_string(side) + " pixels a side)");
    // Only JPEG's EXIF and TIFF's own tag ask for a turn; other readers report the order their
    // format stores rows in (a TGA from the bottom) after already putting the rows upright.
    const int stored = static_cast<int>(img.orientation());
    if ((picture.format == "JPEG" || picture.format == "TIFF") && stored >= 1 && stored <= 8)
      orientation = stored;
    if (orientation >= 5)
      CheckDimensions(path, img.rows(), img.columns());
    else
      CheckDimensions(path, img.columns(), img.rows());
    if (img.colorSpace() != MagickCore::sRGBColorspace &&
        img.colorSpace() != MagickCore::GRAYColorspace &&
        img.colorSpace() != MagickCore::RGBColorspace)
      img.colorSpace(MagickCore::sRGBColorspace);

    const size_t count = img.columns() * img.rows();
    RgbImage out(static_cast<int>(img.columns()), static_cast<int>(img.rows()),
                 RgbImage::Unfilled{});
    if (!img.matte()) {
      // Without a matte the library does not keep the alpha values: read colours alone.
      img.write(0, 0, img.columns(), img.rows(), "RGB", Magick::CharPixel, out.pixels().data());
      return out;
    }
    std::vector<uint8_t> rgba(count * 4);
    img.write(0, 0, img.columns(), img.rows(), "RGBA", Magick::CharPixel, rgba.data());
    std::vector<uint8_t> alpha(count);
    CompositeOverWhite(rgba.data(), out.pixels().data(), count, alpha.data());
    out.setAlpha(std::move(alpha));
    return out;
  } catch (const Error&) {
    throw;
  } catch (const Magick::Exception& e) {
    Refuse(path, MagickReason(e));
  } catch (const std::bad_alloc&) {
    if (w) RefuseForMemory(path, ErrorReason::kNoMemoryToDecode, w, h);
    RefuseForMemory(path, "decode it");
  }
}

void EncodeGif(const RgbImage& image, const std::string& name, ByteSink& sink) {
  Magick::Blob blob;
  try {
    Magick::Image picture(static_cast<size_t>(image.width()), static_cast<size_t>(image.height()),
                          "RGB", Magick::CharPixel, image.pixels().data());
    picture.quiet(true);
    picture.magick("GIF");
    picture.write(&blob);
  } catch (const Magick::Exception& e) {
    RefuseWrite(name, "the GIF encoder failed: " + MagickReason(e));
  } catch (const std::bad_alloc&) {
    RefuseWrite(name, "the GIF encoder failed: not enough memory");
  }
  sink.write(blob.data(), blob.length());
}

// Whether ImageMagick's GIF writer gets the pixel caches it needs for `pixels` pixels: the
// picture's colours (8 bytes a pixel) and, once reduced to a palette, a second cache with
// the colour indexes (10 bytes a pixel), both at once. Each is held in memory while the area
// and memory limits allow, else in a file within the disk limit.
bool GifCachesFit(MagickSize pixels) {
  MagickSize memoryLeft = Magick::ResourceLimits::memory();
  MagickSize diskLeft = Magick::ResourceLimits::disk();
  for (const MagickSize bytes : {8 * pixels, 10 * pixels}) {
    if (pixels < Magick::ResourceLimits::area() && bytes <= memoryLeft)
      memoryLeft -= bytes;
    else if (bytes <= diskLeft)
      diskLeft -= bytes;
    else
      return false;
  }
  return true;
}

std::string MiB(MagickSize bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

std::string GifSizeLimit(long long width, long long height) {
  InitMagick();
  const MagickSize maxW = Magick::ResourceLimits::width(), maxH = Magick::ResourceLimits::height();
  if (static_cast<MagickSize>(width) > maxW || static_cast<MagickSize>(height) > maxH)
    return maxW == maxH
               ? "GIF pictures can be written up to " + std::to_string(maxW) + " pixels a side here"
               : "GIF pictures can be written up to " + std::to_string(maxW) + " x " +
                     std::to_string(maxH) + " pixels here";
  const MagickSize pixels = static_cast<MagickSize>(width) * static_cast<MagickSize>(height);
  if (GifCachesFit(pixels)) return "";
  MagickSize most = 0, over = pixels;  // the largest count that fits lies in [most, over)
  while (over - most > 1) {
    const MagickSize mid = most + (over - most) / 2;
    (GifCachesFit(mid) ? most : over) = mid;
  }
  char megapixels[32];
  std::snprintf(megapixels, sizeof megapixels, "%.1f", static_cast<double>(most / 100'000) / 10);
  const MagickSize disk = Magick::ResourceLimits::disk();
  return std::string("GIF pictures can be written up to ") + megapixels +
         " megapixels here (the picture library holds them twice, within its " +
         (disk ? "limits of " + MiB(Magick::ResourceLimits::memory()) + " in memory and " +
                     MiB(disk) + " on disk)"
               : "limit of " + MiB(Magick::ResourceLimits::memory()) +
                     " in memory; it keeps nothing on disk)");
}

}  // namespace
}  // namespace tessitype::picture_detail

extern "C" __attribute__((visibility("default"))) const tessitype::picture_detail::MagickFunctions*
TessitypeMagickFunctions() {
  using namespace tessitype::picture_detail;
  static const MagickFunctions functions{Decode, EncodeGif, GifSizeLimit};
  return &functions;
}
