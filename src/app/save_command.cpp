// The Image page's Save command: the save dialog with its seven types, and the art written in
// the chosen one.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "app/application.h"
#include "app/image_page.h"
#include "app/page_context.h"
#include "app/text_bytes.h"
#include "app/translators.h"
#include "base/code_page.h"
#include "export/ansi_art_writer.h"
#include "export/ansi_writer.h"
#include "export/html_writer.h"
#include "export/plain_text_writer.h"
#include "export/rtf_file.h"
#include "export/save_types.h"
#include "export/svg_writer.h"
#include "pictures/picture_save.h"
#include "render/art_renderer.h"
#include "render/qt_font.h"

namespace tessitype {

void ImagePage::Save(const std::string& caption, const std::string& webAddress) {
  SaveDialog1.initialDir = QString::fromStdString(context_.SavesDir());
  // The picture's name with the extension of the type chosen last time (".htm" at first).
  std::string proposed = imageFileName_;
  if (const SaveType* type = SaveTypeAt(SaveDialog1.filterIndex))
    proposed = ChangeExtension(proposed, type->extension);
  SaveDialog1.fileName = QString::fromStdString(proposed);
  const std::optional<FileChoice> choice = context_.dialogs.SaveFile(
      context_.window, SaveDialog1, [this](int filterIndex, const QString& nameText) {
        return SaveTypeChange(filterIndex, nameText);
      });
  if (!choice) return;
  SaveDialog1.filterIndex = choice->filterIndex;
  SaveDialog1.fileName = choice->path;
  const std::string path = choice->path.toStdString();
  artTitle_ = TakeBytes(QString::fromStdString(TitleFromFileName(path)));
  const BusyCursor busy;
  SaveArt(path, choice->filterIndex, caption, webAddress);
}

QString ImagePage::SaveTypeChange(int filterIndex, const QString& nameText) const {
  const SaveType* type = SaveTypeAt(filterIndex);
  if (!type) return nameText;
  return QString::fromStdString(ChangeExtension(nameText.toStdString(), type->extension));
}

std::optional<ConvertResult> ImagePage::MosaicOver(MosaicSymbols symbols) {
  ConvertOptions options = GatherConvertOptions();
  if (artStyle_ != ArtStyle::kMosaic || options.symbols == symbols) return std::nullopt;
  options.symbols = symbols;
  return tessitype::ConvertImage(MosaicSamples(), options, false);
}

ConvertResult ImagePage::ConvertAgain(bool withCells, std::optional<MosaicSymbols> symbols) {
  ConvertOptions options = GatherConvertOptions();
  if (symbols && artStyle_ == ArtStyle::kMosaic) options.symbols = *symbols;
  return tessitype::ConvertImage(ArtSource(), options, withCells);
}

void ImagePage::WriteArtHtml(ByteSink& sink, const std::string& caption,
                             const std::string& webAddress, bool compact) {
  // A page is drawn by its reader's font, which may have no sextants: a page keeps them where
  // the art font has them, and otherwise the mosaic is matched again over the blocks every
  // common font has, as the converter does.
  std::optional<PageMosaicSymbols> page;
  if (artStyle_ == ArtStyle::kMosaic)
    page = ChoosePageMosaicSymbols(context_.artFont.family, FontHasSextants(context_.artFont));
  const std::optional<ConvertResult> again =
      page ? MosaicOver(page->symbols) : std::optional<ConvertResult>();
  HtmlPageTexts texts;
  texts.title = artTitle_;
  texts.bgColor = bgColor_;
  texts.fontSize = fontSize_;
  texts.fontFamily = context_.artFont.family;
  texts.codePage = CodePage::System().number();
  texts.caption = caption;
  texts.address = webAddress;
  texts.compact = compact;
  if (page) texts.fontNote = page->note;
  const std::vector<std::string>& lines = again ? again->artLines : artLines_;
  const RgbImage& text = again ? again->foreground : fillText_;
  const RgbImage& box = again ? again->background : fillBox_;
  if (box.empty()) {
    WriteHtml(sink, workView_.picture(), lines, texts);
  } else {
    HtmlCellBoxes boxes;
    boxes.colors = &box;
    boxes.blocks = artStyle_ == ArtStyle::kBlocks;
    boxes.mosaic = artStyle_ == ArtStyle::kMosaic;
    boxes.characters = artStyle_ == ArtStyle::kShapes;
    WriteHtml(sink, text, lines, texts, &boxes);
  }
}

QString ImagePage::ArtHtmlFragment() {
  StringSink sink;
  WriteArtHtml(sink, kProgramCaption, kProgramWebAddress, true);
  const std::string& page = sink.bytes;
  // The page's bytes are UTF-8 where it says so, else the code page's.
  const bool utf8 = page.find("<META charset=\"utf-8\">") != std::string::npos;
  const QString html = utf8 ? QString::fromStdString(page) : ShowBytes(page);
  // The art's table, with the style its boxes need: what a document or a message takes in.
  const qsizetype style = html.indexOf("<STYLE>"), styleEnd = html.indexOf("</STYLE>");
  const qsizetype table = html.indexOf("<table"), tableEnd = html.indexOf("</table>");
  if (table < 0 || tableEnd < table) return html;
  QString fragment;
  if (style >= 0 && styleEnd > style) fragment += html.mid(style, styleEnd + 8 - style);
  fragment += html.mid(table, tableEnd + 8 - table);
  return fragment;
}

void ImagePage::SaveArt(const std::string& path, int typeIndex, const std::string& caption,
                        const std::string& webAddress) {
  // A document is drawn by its reader's font, which may have no sextants: the mosaic is
  // matched again over the blocks every common font has, as the converter does.
  const bool mosaic = artStyle_ == ArtStyle::kMosaic;
  const std::optional<ConvertResult> blocksMosaic =
      typeIndex == kSaveTypeRtf ? MosaicOver(MosaicSymbols::kBlocks) : std::nullopt;
  const std::vector<std::string>& lines = blocksMosaic ? blocksMosaic->artLines : artLines_;
  const RgbImage& text = blocksMosaic ? blocksMosaic->foreground : fillText_;
  const RgbImage& box = blocksMosaic ? blocksMosaic->background : fillBox_;
  switch (typeIndex) {
    case kSaveTypeHtml:
      WriteFileSafely(path, [&](ByteSink& sink) { WriteArtHtml(sink, caption, webAddress); });
      break;
    case kSaveTypeCompactHtml:
      WriteFileSafely(path, [&](ByteSink& sink) { WriteArtHtml(sink, caption, webAddress, true); });
      break;
    case kSaveTypeAnsiArt: {
      // Code page 437 has no sextants: a mosaic goes over the blocks, whose shapes it has.
      AnsiArtOptions options;
      options.background = bgColor_;
      options.dither = CheckBoxDither->isChecked();
      options.title = ShowBytes(artTitle_).toStdString();
      const ConvertResult art = ConvertAgain(false, MosaicSymbols::kBlocks);
      WriteFileSafely(path, BuildAnsiArt(art, ArtSourcePicture(), options));
      break;
    }
    case kSaveTypeTerminalAnsi: {
      const ConvertResult art = ConvertAgain(false);
      WriteFileSafely(path, BuildAnsi(art, ArtSourcePicture(), bgColor_,
                                      // A word of no colours writes 24-bit colour.
                                      AnsiColorsNamed(ansiColors_).value_or(AnsiColors::kTrueColor),
                                      CheckBoxDither->isChecked()));
      break;
    }
    case kSaveTypeSvg: {
      SvgPage page;
      page.bgColor = bgColor_;
      page.font = context_.artFont;
      page.cell = ArtFontCellsOf(context_.artFont);
      if (layout_) {
        page.width = layout_->CellExtent().width;
        page.height = layout_->CellExtent().height;
      }
      page.title = artTitle_;
      WriteFileSafely(path, BuildSvg(ConvertAgain(true), page));
      break;
    }
    case kSaveTypeText:
      SavePlainText(path, artLines_, caption, webAddress);
      break;
    case kSaveTypeRtf: {
      // RichEdit1 holds the art lines in the art font; the file is made from the same lines.
      UpdateRichEdit1();
      const bool blocks = artStyle_ == ArtStyle::kBlocks;
      const RtfCellColors colors{&text, &box, blocks, mosaic, artStyle_ == ArtStyle::kShapes};
      const int halfPoints = SaveRtf(
          path, lines, context_.artFont, CodePage::System().number(),
          blocks || mosaic ? CharacterAdvanceMilliEm(context_.artFont, u'\u2580')
                           : WidestAdvanceMilliEm(context_.artFont, artLines_, CodePage::System()),
          box.empty() ? nullptr : &colors);
      ShowSaved(statusBar_, QString::fromStdString(path), halfPoints, context_.artFont.pointSize);
      return;
    }
    case kSaveTypeBmp:
    case kSaveTypeJpeg:
    case kSaveTypeGif:
    case kSaveTypePng: {
      const PictureFormat format = *ArtPictureFormat(path, typeIndex);
      if (layout_) {
        // Drawn band by band as the encoder takes the rows; the art alone, not the view's margins.
        ArtPictureRows rows(*layout_, layout_->CellExtent());
        SaveArtPicture(rows, path, format);
      } else {
        SaveArtPicture(ArtOwnPicture(), path, format);
      }
      break;
    }
    default:
      return;
  }
  ShowSaved(statusBar_, QString::fromStdString(path));
}

}  // namespace tessitype
