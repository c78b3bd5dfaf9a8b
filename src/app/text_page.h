#pragma once
// The Text page: a line of text drawn as a banner in the art font, scanned into lines of
// characters, shown in an editable view and saved from there as rich text.

#include <QWidget>
#include <string>
#include <vector>

class QStatusBar;

#include "app/dialogs.h"
#include "banner/text_banner.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tessitype {

class LimitedEdit;
struct PageContext;
struct Settings;

class TextPage : public QWidget {
  Q_OBJECT

 public:
  // The page is "TabSheetText".
  // `statusBar`: where Save says what it had to change; none in a test that needs no word.
  explicit TextPage(PageContext& context, QStatusBar* statusBar = nullptr,
                    QWidget* parent = nullptr);

  // The banner's characters and fill mode as the last run stored them.
  void Start(const Settings& settings);
  void StoreSettings(Settings& settings) const;

  // Redraws the banner from the text, the characters, the selected mode and the art font.
  void BuildTextBanner();
  // After a change of the banner's text, characters, mode or font: BuildTextBanner, but where
  // the view holds changes made by hand, only once the user agrees to lose them.
  void Redraw();
  void TextChanged();  // rebuilds only while the text box has the keyboard focus
  void CharChanged();
  void CharBGChanged();
  void ModeChanged();
  void Save();
  // Gives the keyboard focus to the text box (when the page comes to the front).
  void TakeFocus();
  // Selects the mode in use in the list (after the list's texts changed).
  void ShowTextType();
  // The view's lines as they stand, edits included, as bytes in the code page.
  std::vector<std::string> BannerViewLines() const;

  const std::string& FillChar() const { return TextChar_; }
  const std::string& BackgroundChar() const { return TextCharBG_; }
  int TextType() const { return textType_; }
  // The random sequence as it stands (the next banner draws on from here).
  const BannerRandom& Random() const { return bannerRandom_; }

 private:
  // The controls, under their object names (by which tests and language files find them).
  QFrame* PanelTextTop = nullptr;
  QFrame* PanelText = nullptr;
  QLabel* LabelText = nullptr;
  QLineEdit* EditText = nullptr;
  QLabel* LabelChar = nullptr;
  LimitedEdit* EditChar = nullptr;
  QLabel* LabelCharBG = nullptr;
  LimitedEdit* EditCharBG = nullptr;
  QComboBox* cmbTextType = nullptr;
  QPushButton* ButtonSaveText = nullptr;
  QTextEdit* RichEditText = nullptr;

  void BuildControls();
  // Greys Char where the mode makes its own characters.
  void ShowFillCharInUse();
  void ViewContentsChanged(int position, int removed, int added);

  PageContext& context_;
  QStatusBar* statusBar_;
  FileDialogSettings SaveDialog3;
  std::string TextChar_;
  std::string TextCharBG_;
  int textType_ = 0;
  BannerRandom bannerRandom_;  // one sequence for the whole run
  // The bytes RichEditText shows, lines joined by "\n", kept in step with the user's edits:
  // bytes the code page leaves undefined all show alike, so the view alone cannot give them back.
  std::string viewBytes_;
  bool settingView_ = false;
  bool edited_ = false;  // the view holds changes made by hand since the banner was drawn
};

}  // namespace tessitype
