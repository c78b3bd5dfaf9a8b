// The Text page: its controls, the banner drawn in the art font, scanned into lines, shown in
// RichEditText, and saved from there as rich text.

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "app/application.h"
#include "app/controls.h"
#include "app/layout_helpers.h"
#include "app/page_context.h"
#include "app/text_bytes.h"
#include "app/text_page.h"
#include "app/translators.h"
#include "app/widget_texts.h"
#include "base/code_page.h"
#include "export/rtf_file.h"
#include "render/banner_raster.h"
#include "render/qt_font.h"
#include "settings/settings.h"

namespace tessitype {

using layout::Label;
using layout::Named;

TextPage::TextPage(PageContext& context, QStatusBar* statusBar, QWidget* parent)
    : QWidget(parent), context_(context), statusBar_(statusBar) {
  setObjectName("TabSheetText");
  SaveDialog3.filters = ParseFilterText("Rich Text Files (*.rtf)|*.rtf");
  BuildControls();
}

void TextPage::BuildControls() {
  QWidget* page = layout::PageContent(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  PanelTextTop = Named(new QFrame(page), "PanelTextTop");
  PanelTextTop->setFixedHeight(49);
  layout->addWidget(PanelTextTop);
  auto* top = new QHBoxLayout(PanelTextTop);
  top->setContentsMargins(8, 8, 8, 8);
  top->setSpacing(7);
  LabelText = Label(PanelTextTop, "LabelText", "Text:", 0, 0);
  EditText = Named(new QLineEdit("ASCII", PanelTextTop), "EditText");
  EditText->setMinimumWidth(200);
  LabelChar = Label(PanelTextTop, "LabelChar", "Char:", 0, 0);
  EditChar = Named(new LimitedEdit(1, PanelTextTop), "EditChar");
  EditChar->setText("@");
  EditChar->setFixedWidth(28);
  LabelCharBG = Label(PanelTextTop, "LabelCharBG", "BG Char:", 0, 0);
  EditCharBG = Named(new LimitedEdit(1, PanelTextTop), "EditCharBG");
  EditCharBG->setFixedWidth(28);
  cmbTextType = Named(new QComboBox(PanelTextTop), "cmbTextType");
  cmbTextType->addItems({"one char", "row step", "col step", "random"});
  cmbTextType->setMinimumWidth(145);
  ButtonSaveText = Named(new QPushButton("Save", PanelTextTop), "ButtonSaveText");
  ButtonSaveText->setMinimumWidth(75);
  LabelText->setBuddy(EditText);
  LabelChar->setBuddy(EditChar);
  LabelCharBG->setBuddy(EditCharBG);
  // The mode list has no label: its hint's first words name it.
  NameFromHint(cmbTextType);
  top->addWidget(LabelText);
  top->addWidget(EditText, 1);
  top->addWidget(LabelChar);
  top->addWidget(EditChar);
  top->addWidget(LabelCharBG);
  top->addWidget(EditCharBG);
  top->addWidget(cmbTextType);
  top->addSpacing(6);
  top->addWidget(ButtonSaveText);

  PanelText = Named(new QFrame(page), "PanelText");
  layout->addWidget(PanelText, 1);
  auto* textLayout = new QVBoxLayout(PanelText);
  textLayout->setContentsMargins(0, 0, 0, 0);
  RichEditText = Named(new QTextEdit(PanelText), "RichEditText");
  RichEditText->setLineWrapMode(QTextEdit::NoWrap);
  RichEditText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEditText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // SimSun's Latin letters are all one width; where it is missing, the system's fixed font.
  RichEditText->setFont(layout::DesignFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)));
  textLayout->addWidget(RichEditText);
  NameFromHint(RichEditText);
  connect(RichEditText->document(), &QTextDocument::contentsChange, this,
          &TextPage::ViewContentsChanged);
}

void TextPage::Start(const Settings& settings) {
  TextChar_ = settings.TextChar;
  TextCharBG_ = settings.TextCharBG;
  // The change handlers store the same values back and draw the banner, in the one-char mode:
  // a stored random mode takes effect afterwards, so that the banner the start-up draws last,
  // the first one shown, starts the random sequence.
  textType_ = kBannerOneChar;
  ShowTextType();
  EditChar->setText(ShowBytes(TextChar_));
  EditCharBG->setText(ShowBytes(TextCharBG_));
  textType_ = settings.textType;
  ShowTextType();
}

void TextPage::StoreSettings(Settings& settings) const {
  settings.TextChar = TextChar_;
  settings.TextCharBG = TextCharBG_;
  settings.textType = textType_;
}

void TextPage::TakeFocus() {
  EditText->setFocus();
}

void TextPage::ShowTextType() {
  {
    const QSignalBlocker block(cmbTextType);
    cmbTextType->setCurrentIndex(textType_ >= 0 && textType_ < cmbTextType->count() ? textType_
                                                                                    : -1);
  }
  ShowFillCharInUse();
}

void TextPage::ShowFillCharInUse() {
  // The steps and the random mode make their own characters: Char changes nothing there.
  const int mode = cmbTextType->currentIndex() >= 0 ? cmbTextType->currentIndex() : textType_;
  EditChar->setEnabled(mode != kBannerRowStep && mode != kBannerColStep && mode != kBannerRandom);
}

void TextPage::BuildTextBanner() {
  BannerOptions options;
  options.fillChar = TextChar_;
  options.backgroundChar = TextCharBG_;
  // The mode is the list's selection; none selected fills with TextChar_.
  options.mode = cmbTextType->currentIndex() >= 0 ? cmbTextType->currentIndex() : textType_;
  const RgbImage raster = RasterizeBannerText(TakeBytes(EditText->text()), context_.artFont);
  const std::vector<std::string> lines = tessitype::BuildTextBanner(raster, options, bannerRandom_);
  TextCharBG_ = options.backgroundChar;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += ReplaceControlCodes(lines[i]);
  }
  {
    const QScopedValueRollback<bool> own(settingView_, true);
    RichEditText->setPlainText(ShowBytes(text));
  }
  viewBytes_ = std::move(text);
  edited_ = false;
}

void TextPage::Redraw() {
  if (edited_ &&
      !context_.dialogs.Confirm(context_.window, ProgramMessage("Messages->BannerEdited")))
    return;
  BuildTextBanner();
}

void TextPage::TextChanged() {
  // Only what the user types or pastes rebuilds the banner.
  if (EditText->hasFocus()) Redraw();
}

void TextPage::CharChanged() {
  TextChar_ = TakeBytesKeeping(EditChar->text(), TextChar_, EditChar->cursorPosition());
  Redraw();
}

void TextPage::CharBGChanged() {
  TextCharBG_ = TakeBytesKeeping(EditCharBG->text(), TextCharBG_, EditCharBG->cursorPosition());
  Redraw();
}

void TextPage::ModeChanged() {
  textType_ = cmbTextType->currentIndex();
  ShowFillCharInUse();
  Redraw();
}

void TextPage::ViewContentsChanged(int position, int removed, int added) {
  if (settingView_) return;
  // A document position is a byte of viewBytes_; a paragraph or line break is its "\n". The
  // counts may take in the document's closing paragraph break, which has no byte.
  QTextDocument* document = RichEditText->document();
  const int size = static_cast<int>(viewBytes_.size());
  position = std::clamp(position, 0, size);
  removed = std::clamp(removed, 0, size - position);
  added = std::clamp(added, 0, std::max(0, document->characterCount() - 1 - position));
  QTextCursor cursor(document);
  cursor.setPosition(position);
  cursor.setPosition(position + added, QTextCursor::KeepAnchor);
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
  // A change that leaves the characters as they were (of format only) keeps the bytes too.
  const std::string before =
      viewBytes_.substr(static_cast<size_t>(position), static_cast<size_t>(removed));
  const std::string after = TakeBytesKeeping(text, before);
  if (after == before) return;
  viewBytes_.replace(static_cast<size_t>(position), static_cast<size_t>(removed), after);
  edited_ = true;
}

std::vector<std::string> TextPage::BannerViewLines() const {
  QString view;
  for (QTextBlock block = RichEditText->document()->begin(); block.isValid();
       block = block.next()) {
    if (block != RichEditText->document()->begin()) view += '\n';
    // A line break typed inside a paragraph starts a line of its own in the file, too.
    view += block.text().replace(QChar::LineSeparator, '\n');
  }
  // viewBytes_ follows every edit; should it ever be out of step with the view, only the
  // stretch where they differ is taken afresh.
  const std::string bytes = TakeBytesKeeping(view, viewBytes_);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(bytes.substr(start, end - start));
  lines.push_back(bytes.substr(start));
  return lines;
}

void TextPage::Save() {
  SaveDialog3.initialDir = QString::fromStdString(context_.SavesDir());
  SaveDialog3.fileName = "ascii.rtf";
  const std::optional<FileChoice> choice =
      context_.dialogs.SaveFile(context_.window, SaveDialog3, {});
  if (!choice) return;
  // The view's own font: the family it really shows (a generic name such as "monospace" means
  // nothing to a word processor), and its pixel height as points on a 96-dpi screen.
  const QFont viewFont = RichEditText->font();
  FontSpec font;
  font.family = QFontInfo(viewFont).family().toStdString();
  font.pointSize = FontPointSize(viewFont);
  const BusyCursor busy;
  const std::vector<std::string> lines = BannerViewLines();
  const CodePage& codePage = CodePage::System();
  const int halfPoints = SaveRtf(choice->path.toStdString(), lines, font, codePage.number(),
                                 WidestAdvanceMilliEm(font, lines, codePage));
  ShowSaved(statusBar_, choice->path, halfPoints, font.pointSize);
}

}  // namespace tessitype
