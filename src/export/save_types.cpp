#include "export/save_types.h"

#include <strings.h>

namespace tessitype {

const SaveType kSaveTypes[kSaveTypeCount] = {
    {1, "HTML Files (*.htm)", ".htm", std::nullopt},
    {2, "TXT Files (*.txt)", ".txt", std::nullopt},
    {3, "Rich Text (*.rtf)", ".rtf", std::nullopt},
    {4, "BMP Image (*.bmp)", ".bmp", PictureFormat::kBmp},
    {5, "JPG Image (*.jpg)", ".jpg", PictureFormat::kJpeg},
    {6, "GIF Image (*.gif)", ".gif", PictureFormat::kGif},
    {7, "PNG Image (*.png)", ".png", PictureFormat::kPng},
    {8, "Compact HTML (*.htm)", ".htm", std::nullopt},
    {9, "ANSI Art (*.ans)", ".ans", std::nullopt},
    {10, "ANSI for Terminals (*.ansi)", ".ansi", std::nullopt},
    {11, "SVG Picture (*.svg)", ".svg", std::nullopt},
};

const char kSaveFilter[] =
    "HTML Files (*.htm)|*.htm|TXT Files (*.txt)|*.txt|Rich Text (*.rtf)|*.rtf|"
    "BMP Image (*.bmp)|*.bmp|JPG Image (*.jpg)|*.jpg|GIF Image (*.gif)|*.gif|"
    "PNG Image (*.png)|*.png|Compact HTML (*.htm)|*.htm|ANSI Art (*.ans)|*.ans|"
    "ANSI for Terminals (*.ansi)|*.ansi|SVG Picture (*.svg)|*.svg";

const SaveType* SaveTypeAt(int index) {
  return index >= 1 && index <= kSaveTypeCount ? &kSaveTypes[index - 1] : nullptr;
}

const SaveType* SaveTypeForName(const std::string& name) {
  if (const std::optional<PictureFormat> picture = PictureFormatForName(name))
    for (const auto& type : kSaveTypes)
      if (type.format == picture) return &type;
  for (const auto& type : kSaveTypes) {
    size_t n = std::char_traits<char>::length(type.extension);
    if (name.size() >= n && strcasecmp(name.c_str() + name.size() - n, type.extension) == 0)
      return &type;
  }
  return nullptr;
}

std::optional<PictureFormat> ArtPictureFormat(const std::string& path, int typeIndex) {
  const SaveType* type = SaveTypeAt(typeIndex);
  if (type == nullptr || !type->format) return std::nullopt;
  const std::optional<PictureFormat> named = PictureFormatForName(path);
  return named ? named : type->format;
}

std::string ChangeExtension(const std::string& name, const std::string& extension) {
  size_t folderEnd = name.rfind('/');
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || (folderEnd != std::string::npos && dot < folderEnd))
    return name + extension;
  return name.substr(0, dot) + extension;
}

std::string TitleFromFileName(const std::string& name) {
  size_t folderEnd = name.rfind('/');
  std::string base = folderEnd == std::string::npos ? name : name.substr(folderEnd + 1);
  size_t dot = base.find('.');
  return dot == std::string::npos ? std::string() : base.substr(0, dot);
}

}  // namespace tessitype
