// The picture loader on any bytes. Built twice: fuzz_picture_qt calls LoadPicture (Qt's
// readers first, needing a QGuiApplication) and LoadPictureForWork for art of a few columns,
// which takes the scaled JPEG decoder and the reduction for anything wider than 60 pixels,
// from the file and as a stream;
// fuzz_picture_magick calls LoadPictureWithMagick.
// An Error is the loader turning the file down, which is fine; anything else is a finding.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/error.h"
#include "fuzz_support.h"
#include "pictures/picture_file.h"

#ifdef TESSITYPE_FUZZ_QT
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Its own arguments, so that Qt never eats libFuzzer's.
  static int argc = 1;
  static char name[] = "fuzz_picture_qt";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // TGA and WBMP carry no signature and are known by their names alone; the last byte picks
  // the name so that their readers are reached too.
  static const char* const kNames[] = {"picture", "picture.tga", "picture.wbmp"};
  const char* name = kNames[size == 0 ? 0 : data[size - 1] % 3];
  const std::string path = fuzz::WriteInput(name, data, size);
  try {
#ifdef TESSITYPE_FUZZ_QT
    const tessitype::RgbImage image = tessitype::LoadPicture(path);
#else
    const tessitype::RgbImage image = tessitype::LoadPictureWithMagick(path);
#endif
    FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    FUZZ_CHECK(static_cast<long long>(image.width()) * image.height() <=
               tessitype::kMaxPicturePixels);
    FUZZ_CHECK(image.pixels().size() == static_cast<size_t>(image.width()) * image.height());
  } catch (const tessitype::Error&) {
  }
#ifdef TESSITYPE_FUZZ_QT
  try {
    const tessitype::WorkingPicture work = tessitype::LoadPictureForWork(path, 10);
    FUZZ_CHECK(work.picture.width() > 0 && work.picture.height() > 0);
    FUZZ_CHECK(work.picture.width() <= work.width && work.picture.height() <= work.height);
    FUZZ_CHECK(static_cast<long long>(work.width) * work.height <= tessitype::kMaxPicturePixels);
  } catch (const tessitype::Error&) {
  }
  // The same bytes as a stream (standard input), judged by their first kilobytes.
  const int fd = open(path.c_str(), O_RDONLY);
  FUZZ_CHECK(fd >= 0);
  try {
    const tessitype::WorkingPicture work =
        tessitype::LoadPictureForWorkFromDescriptor("standard input", fd, 10);
    FUZZ_CHECK(work.picture.width() > 0 && work.picture.height() > 0);
    FUZZ_CHECK(work.picture.width() <= work.width && work.picture.height() <= work.height);
  } catch (const tessitype::Error&) {
  }
  close(fd);
#endif
  return 0;
}
