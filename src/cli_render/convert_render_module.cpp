// The Qt side of tessitype-convert, built as a module (see cli/convert_render.h).

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "base/error.h"
#include "cli/convert_render.h"
#include "render/art_renderer.h"
#include "render/qt_font.h"
#include "render/shape_masks.h"

namespace {

// Qt's remarks about the session (no runtime folder, no screen) mean nothing to a user of a
// command-line tool; only its errors are shown.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "tessitype-convert: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void TessitypeStartGui(int* argc, char** argv) {
  // A command-line program has no screen of its own.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(QuietMessages);
  static QGuiApplication* app = new QGuiApplication(*argc, argv);
  (void)app;
}

extern "C" __attribute__((visibility("default"))) void TessitypeRender(
    const std::vector<tessitype::ArtCell>* cells, const tessitype::FontSpec* font,
    tessitype::TColor background, tessitype::RenderedArt* out) {
  *out = tessitype::RenderArt(*cells, *font, background, 1, 1);
}

extern "C" __attribute__((visibility("default"))) void TessitypeArtSize(
    const std::vector<tessitype::ArtCell>* cells, const tessitype::FontSpec* font,
    tessitype::ArtPictureExtent* out) {
  *out = tessitype::ArtPictureSize(*cells, *font, 1, 1);
}

extern "C" __attribute__((visibility("default"))) void TessitypeShapeGlyphs(
    const tessitype::FontSpec* font, const std::string* set, tessitype::ShapeGlyphs* out) {
  *out = tessitype::MakeShapeGlyphs(*font, *set);
}

extern "C" __attribute__((visibility("default"))) void TessitypeFontHasSextants(
    const tessitype::FontSpec* font, bool* out) {
  *out = tessitype::FontHasSextants(*font);
}

extern "C" __attribute__((visibility("default"))) void TessitypeArtFontCells(
    const tessitype::FontSpec* font, tessitype::ArtFontCells* out) {
  *out = tessitype::ArtFontCellsOf(*font);
}
