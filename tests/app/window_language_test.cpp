// The language beyond the key table: Qt's own dialogs, the program's messages, and controls
// that grow to their translated texts.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextLayout>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/about_box.h"
#include "app/translators.h"
#include "base/error.h"
#include "base/profile_file.h"
#include "base/safe_file.h"
#include "convert/art_plan.h"
#include "convert/converter.h"
#include "i18n/language_keys.h"
#include "render/qt_font.h"
#include "support/modal_guard.h"
#include "window_test_support.h"

namespace tessitype {
namespace {

void ChooseLanguage(TForm1& f, const char* menuItem) {
  Find<QAction>(f, menuItem)->trigger();
  QCoreApplication::processEvents();
}

// The four shipped languages: the file's name and its menu item, in menu order.
const auto& kLanguages = LanguageMenuItems();

// A character as a failure names it: "U+0627 'ا'".
std::string CharacterName(char32_t c) {
  return QStringLiteral("U+%1 '%2'")
      .arg(QString::number(static_cast<uint>(c), 16).toUpper(), 4, QChar('0'))
      .arg(QString::fromUcs4(&c, 1))
      .toStdString();
}

// The characters of `text` that `font` draws as the missing-glyph box: the text is laid out as
// a widget lays it out (shaping, and fontconfig's fallback fonts where the font itself lacks a
// character), and a glyph index 0 is the box.
std::vector<std::string> Boxes(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::vector<std::string> boxes;
  for (int at = 0; at < text.size();) {
    const int length = text.at(at).isHighSurrogate() ? 2 : 1;
    for (const QGlyphRun& run : layout.glyphRuns(at, length))
      for (quint32 glyph : run.glyphIndexes())
        if (glyph == 0) boxes.push_back(CharacterName(text.mid(at, length).toUcs4().at(0)));
    at += length;
  }
  return boxes;
}

// Every text of every shipped language, and every language's own name, can be drawn by the
// window. The window draws its widgets in its own font and a menu's popup in the application's;
// neither names a family with Arabic letters: fontconfig resolves the platform's "Sans Serif"
// to a face, and for what that face lacks Qt asks fontconfig's fallbacks for the font.
// QFontMetrics::inFontUcs4 asks that whole chain, so it says what the window can draw here;
// the laid-out text must show no missing-glyph box either. Beside it, each character must be in
// a face of the package's font dependency (fonts-dejavu-core), installed, so that a clean
// install draws it too, not only a machine with more fonts. Invisible format characters (the
// isolates around an own name) are drawn as nothing and are left to the layout's check.
TEST(WindowLanguage, EveryLanguagesTextsCanBeDrawnByTheInterfaceFont) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  const QFont fonts[] = {f.font(), Find<QMenu>(f, "MLanguage")->font()};

  std::vector<QRawFont> dependency;
  for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}) {
    ASSERT_TRUE(QFontDatabase::families().contains(family)) << family << " is not installed";
    dependency.push_back(QRawFont::fromFont(QFont(family)));
    ASSERT_EQ(dependency.back().familyName(), family);
  }

  std::vector<std::pair<std::string, std::string>> texts;  // where, UTF-8 text
  for (const LanguageMenuItem& language : kLanguages) {
    ProfileFile file(h.Dir() + "language/" + language.languageName + ".ini");
    std::vector<const LanguageKey*> keys;
    for (const LanguageKey& key : LanguageKeys()) keys.push_back(&key);
    for (const LanguageKey& key : ProgramTextKeys()) keys.push_back(&key);
    for (const LanguageKey* key : keys) {
      const std::string value = file.readString("Interface", key->key, "");
      ASSERT_FALSE(value.empty()) << language.languageName << " " << key->key;
      texts.emplace_back(std::string(language.languageName) + " " + key->key, value);
    }
    texts.emplace_back(std::string("own name ") + language.ownName, language.ownName);
  }

  for (const auto& [where, utf8] : texts) {
    const QString text = QString::fromStdString(utf8);
    for (const QFont& font : fonts) {
      const std::vector<std::string> boxes = Boxes(font, text);
      EXPECT_TRUE(boxes.empty()) << where << ": " << boxes.front() << " shows as a box";
      const QFontMetrics metrics(font);
      for (char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Format) continue;
        EXPECT_TRUE(metrics.inFontUcs4(c))
            << where << ": " << CharacterName(c) << " is in no font the window draws with ("
            << QFontInfo(font).family().toStdString() << " and its fallbacks)";
      }
    }
    for (char32_t c : text.toUcs4()) {
      if (QChar::category(c) == QChar::Other_Format) continue;
      const bool covered = std::any_of(dependency.begin(), dependency.end(),
                                       [&](const QRawFont& r) { return r.supportsCharacter(c); });
      EXPECT_TRUE(covered) << where << ": " << CharacterName(c) << " is in no DejaVu face";
    }
  }
}

// Each item of the Language menu shows the caption the current language's file gives, then the
// item's language's own name, once where the two are one; every item shows without a box.
TEST(WindowLanguage, TheLanguageMenuShowsEachLanguagesOwnNameBesideItsCaption) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  const QString isolate = QString(QChar(0x2068)), pop = QString(QChar(0x2069));
  for (const char* current : {"MLangRussian", "MLangArabic", "MLangFrench", "MLangEnglish"}) {
    SCOPED_TRACE(current);
    ChooseLanguage(f, current);
    const auto in = std::find_if(kLanguages.begin(), kLanguages.end(),
                                 [&](const auto& l) { return std::string(l.menuItem) == current; });
    ProfileFile file(h.Dir() + "language/" + in->languageName + ".ini");
    for (const LanguageMenuItem& item : kLanguages) {
      SCOPED_TRACE(item.menuItem);
      auto* action = Find<QAction>(f, item.menuItem);
      const QString caption = QString::fromStdString(
          file.readString("Interface", std::string(item.menuItem) + "->Caption", ""));
      const QString own = QString::fromUtf8(item.ownName);
      ASSERT_FALSE(caption.isEmpty());
      if (action == Find<QAction>(f, current)) {
        EXPECT_EQ(action->text(), own);
        EXPECT_EQ(caption, own);
      } else {
        EXPECT_EQ(action->text(), caption + " (" + isolate + own + pop + ")");
      }
      EXPECT_EQ(action->isChecked(), action == Find<QAction>(f, current));
      EXPECT_TRUE(Boxes(Find<QMenu>(f, "MLanguage")->font(), action->text()).empty());
    }
  }
}

TEST(WindowLanguage, QtDialogsAndStandardButtonsFollowTheLanguage) {
  auto h = std::make_unique<WindowHarness>();
  h->WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h->Start(true);
  const struct {
    const char* menuItem;
    const char* cancel;  // Qt's own translation of its Cancel button
  } cases[] = {{"MLangRussian", "Отмена"},
               {"MLangFrench", "Annuler"},
               {"MLangArabic", "ألغِ"},
               {"MLangEnglish", "Cancel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menuItem);
    ChooseLanguage(f, c.menuItem);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(), c.cancel);
    // Qt's Arabic texts do not turn the window right to left.
    EXPECT_EQ(f.layoutDirection(), Qt::LeftToRight);
  }
  // Switching straight from one translated language to another replaces Qt's texts.
  ChooseLanguage(f, "MLangFrench");
  ChooseLanguage(f, "MLangRussian");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Открыть");
  // Once the window is gone, so are its translations.
  h.reset();
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Open");
}

// A language name typed into the settings file: Qt's own texts change only with the window's,
// from a language file found whatever the letter case.
TEST(WindowLanguage, QtsTextsFollowOnlyALanguageTheProgramHasAFileFor) {
  const struct {
    const char* language;
    const char* menu;     // the File menu's caption
    const char* cancel;   // Qt's Cancel button
    const char* checked;  // the menu item ticked, "" for none
  } cases[] = {{"German", "File", "Cancel", ""},
               {"russian", "Файл", "Отмена", "MLangRussian"},
               {"FRENCH", "Fichier", "Annuler", "MLangFrench"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    WindowHarness h;
    h.WriteSettingsText(std::string("[Options]\r\nfirstStart=0\r\nLanguage=") + c.language +
                        "\r\n");
    TForm1& f = h.Start(true);
    EXPECT_EQ(Find<QMenu>(f, "MFile")->title().toStdString(), c.menu);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(), c.cancel);
    for (const char* item : {"MLangEnglish", "MLangRussian", "MLangArabic", "MLangFrench"})
      EXPECT_EQ(Find<QAction>(f, item)->isChecked(), std::string(item) == c.checked) << item;
  }
}

// A caption longer than its place shows its start and "…", with the whole text as its tool
// tip, and the controls beside it keep their room; the next language shows its own texts whole.
TEST(WindowLayout, ACaptionLongerThanItsPlaceIsElidedWithTheWholeTextAsItsToolTip) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  const std::string longText(3000, 'W');
  {
    std::ofstream file(h.Dir() + "language/Long.ini", std::ios::binary);
    file << "[Interface]\r\nLabelBrightness->Caption=" << longText
         << "\r\nCheckBoxRandom->Caption=" << longText
         << "\r\nButtonEditorLoad->Caption=" << longText << "\r\nGroupBoxPos->Caption=" << longText
         << "\r\n";
  }
  TForm1& f = h.Start(true);
  auto* slider = Find<QSlider>(f, "TrackBarBrightness");
  const int sliderWidth = slider->width();
  const int panelWidth = Find<QWidget>(f, "PanelOptions")->width();
  f.SetLanguage("Long");
  QCoreApplication::processEvents();
  const struct {
    const char* name;
    QString (*caption)(QWidget*);
  } controls[] = {
      {"LabelBrightness", [](QWidget* w) { return static_cast<QLabel*>(w)->text(); }},
      {"CheckBoxRandom", [](QWidget* w) { return static_cast<QAbstractButton*>(w)->text(); }},
      {"ButtonEditorLoad", [](QWidget* w) { return static_cast<QAbstractButton*>(w)->text(); }},
      {"GroupBoxPos", [](QWidget* w) { return static_cast<QGroupBox*>(w)->title(); }}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    QWidget* w = Find<QWidget>(f, c.name);
    const QString shown = c.caption(w);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LT(shown.size(), 200);
    // The whole text as the file gives it: a value's first 2047 bytes.
    EXPECT_TRUE(w->toolTip().contains(QString(2047, 'W')));
    EXPECT_LT(w->width(), 300);
  }
  // The slider keeps room to be used: at least 80 pixels (123 in the design).
  EXPECT_GE(slider->width(), 80);
  EXPECT_LT(Find<QWidget>(f, "PanelOptions")->width(), 2 * panelWidth);

  f.SetLanguage("English");
  QCoreApplication::processEvents();
  EXPECT_EQ(Find<QLabel>(f, "LabelBrightness")->text(), "Brightness:");
  EXPECT_EQ(Find<QLabel>(f, "LabelBrightness")->toolTip(), "");
  EXPECT_EQ(Find<QGroupBox>(f, "GroupBoxPos")->title(), " Position ");
  EXPECT_EQ(slider->width(), sliderWidth);
}

// A language file past 1 MiB is damaged: no text changes, and the status bar says why.
TEST(WindowLanguage, ALanguageFileLargerThan1MiBChangesNoTextAndSaysWhy) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  {
    std::ofstream file(h.Dir() + "language/French.ini", std::ios::binary);
    file << "[Interface]\r\nMFile->Caption=Fichier\r\n" << std::string(5 << 20, '\n');
  }
  TForm1& f = h.Start(true);
  ChooseLanguage(f, "MLangFrench");
  EXPECT_EQ(Find<QMenu>(f, "MFile")->title(), "File");
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancel");
  EXPECT_TRUE(Find<QStatusBar>(f, "StatusBar1")->currentMessage().contains("French.ini"));
}

// The desktop's font dialog, taken with OK untouched, gives back the font it was shown, in
// every language (Qt's translated style names must not pick another style).
TEST(WindowLanguage, TheFontDialogTakenAsShownKeepsTheFontsStyle) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  QString shownStyle;
  const auto desktopDialog = [&](QWidget* parent, const QFont& initial) {
    test::OnNextModal<QFontDialog>([&](QFontDialog* dialog) {
      shownStyle = QFontInfo(dialog->currentFont()).styleName();
      dialog->accept();
    });
    return QtDialogs().ChooseFont(parent, initial);
  };
  const struct {
    bool bold, italic;
  } styles[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const char* language : {"MLangEnglish", "MLangRussian", "MLangFrench", "MLangArabic"}) {
    ChooseLanguage(f, language);
    for (const auto& style : styles) {
      SCOPED_TRACE(std::string(language) + (style.bold ? " bold" : "") +
                   (style.italic ? " italic" : ""));
      QFont font("Courier New", 8);
      font.setBold(style.bold);
      font.setItalic(style.italic);
      // The style is chosen first, then the desktop's dialog is taken as it opens.
      h.dialogs.fontDialog = nullptr;
      h.dialogs.fontAnswers.push_back(font);
      Find<QAction>(f, "MSetFont")->trigger();
      h.dialogs.fontDialog = desktopDialog;
      Find<QAction>(f, "MSetFont")->trigger();
      EXPECT_EQ(f.ArtFontSpec().family, "Courier New");
      EXPECT_EQ(f.ArtFontSpec().pointSize, 8);
      EXPECT_EQ(f.ArtFontSpec().bold, style.bold) << shownStyle.toStdString();
      EXPECT_EQ(f.ArtFontSpec().italic, style.italic) << shownStyle.toStdString();
    }
  }
}

TEST(WindowLanguage, TheProgramsMessagesFollowTheLanguageFile) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  // A wide picture in a large art font makes an art picture wider than is drawn.
  h.dialogs.openAnswers.push_back(h.WritePicture("wide.png", TestPicture(300, 4)));
  Find<QPushButton>(f, "ButtonOpenImage")->click();
  h.dialogs.fontAnswers.push_back(QFont("Courier New", 72));
  Find<QAction>(f, "MSetFont")->trigger();
  auto* status = Find<QStatusBar>(f, "StatusBar1");
  ASSERT_TRUE(status->currentMessage().startsWith("The art picture is cut at 16384 pixels"));

  // A file without the program's keys shows them in English, not in the previous language.
  {
    std::ofstream file(h.Dir() + "language/Old.ini", std::ios::binary);
    file << "[Interface]\r\nMFile->Caption=Fichier\r\n";
  }
  const struct {
    const char* language;
    const char* notice;
    const char* unknownError;
    const char* contact;
  } cases[] = {
      {"Russian", "Картинка обрезана до 16384 пикселей", "Неизвестная ошибка",
       "Связь: через веб-страницу"},
      {"Old", "The art picture is cut at 16384 pixels", "Unknown error",
       "Contact: through the web page"},
      {"French", "L'image est coupée à 16384 pixels", "Erreur inconnue",
       "Contact : par la page web"},
      {"Arabic", "الصورة مقصوصة عند 16384 بكسل", "خطأ غير معروف", "للتواصل: عبر صفحة الويب"},
      {"English", "The art picture is cut at 16384 pixels", "Unknown error",
       "Contact: through the web page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    f.SetLanguage(c.language);
    EXPECT_TRUE(status->currentMessage().startsWith(QString::fromUtf8(c.notice)))
        << status->currentMessage().toStdString();
    TestErrors().clear();
    TestApp().ShowException(std::make_exception_ptr(42));
    ASSERT_EQ(TestErrors().size(), 1u);
    EXPECT_EQ(TestErrors()[0].toStdString(), c.unknownError);
    EXPECT_EQ(Find<QLabel>(*f.AboutBox(), "LabelEmail")->text().toStdString(), c.contact);
  }
  TestErrors().clear();
}

// The width a control's text is drawn in, and the width the text takes.
std::pair<int, int> TextRoom(QWidget* w) {
  if (auto* button = qobject_cast<QPushButton*>(w)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect label = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w);
    return {label.width(),
            button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width()};
  }
  if (auto* label = qobject_cast<QLabel*>(w))
    return {label->contentsRect().width(), label->fontMetrics().size(0, label->text()).width()};
  // Check boxes, radio buttons, and the Style drop-down (its longest entry).
  return {w->width(), w->sizeHint().width()};
}

// The engine's refusals reach the message box in the language in use.
TEST(WindowLanguage, ARefusedPictureIsReportedInTheLanguageInUse) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start(true);
  const std::string empty = h.Dir() + "empty.png";
  std::ofstream(empty, std::ios::binary).close();
  const struct {
    const char* language;
    std::string message;
  } cases[] = {
      {"Russian", "Не удаётся открыть изображение «" + empty + "»: файл пуст"},
      {"French", "Impossible d'ouvrir l'image « " + empty + " » : le fichier est vide"},
      {"Arabic", "تعذّر فتح الصورة \"" + empty + "\": الملف فارغ"},
      {"English", "Cannot open the picture \"" + empty + "\": the file is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    f.SetLanguage(c.language);
    TestErrors().clear();
    h.dialogs.openAnswers.push_back(QString::fromStdString(empty));
    Find<QPushButton>(f, "ButtonOpenImage")->click();
    ASSERT_EQ(TestErrors().size(), 1u);
    EXPECT_EQ(TestErrors()[0].toStdString(), c.message);
  }
  TestErrors().clear();
}

// What `failing` throws.
template <typename F>
Error Thrown(F failing) {
  try {
    failing();
  } catch (const Error& e) {
    return e;
  }
  throw std::runtime_error("nothing was refused");
}

// Each kind, with a known reason or the engine's own words, worded from the Russian file; in
// English the same texts give the engine's messages byte for byte.
TEST(WindowLanguage, EachKindOfRefusalIsWordedFromTheLanguageFile) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start();
  const std::string dir = h.Dir();
  const Error mosaic = Thrown(
      [] { CheckMosaicSamples(20000, 20000, ErrorCause(ErrorReason::kChooseNarrowerArt, {})); });
  ASSERT_EQ(mosaic.fields().size(), 4u);
  const struct {
    Error error;
    std::string russian;
  } cases[] = {
      {mosaic, "Мозаика прочитала бы " + mosaic.fields()[0] + " x " + mosaic.fields()[1] +
                   " отсчётов, больше предела в 32000000; выберите рисунок поуже"},
      {Thrown([&] { ReadWholeFile(dir + "missing.txt"); }),
       "Не удаётся прочитать «" + dir + "missing.txt»: нет такого файла или папки"},
      {Thrown([&] { ReadWholeFile(dir + "language"); }),
       "Не удаётся прочитать «" + dir + "language»: это папка"},
      {Thrown([&] { WriteFileSafely(dir + "language", "x"); }),
       "Не удаётся записать «" + dir + "language»: это папка"},
      {Thrown([&] { WriteFileSafely(dir + "none/art.txt", "x"); }),
       "Не удаётся записать «" + dir + "none/art.txt»: нет такого файла или папки"},
      {Thrown([] { CheckWorkingSize(100, 100, 5000, 4000); }),
       "Рисунок был бы шириной 5000 знакомест, больше предела в 4000"},
      {Thrown([] { CheckRotatedArt(20000, 10, 90, 4000); }),
       "После поворота в рисунке было бы 20000 строк, больше предела в 16384 строк"},
      {Error::OverLimit(ErrorKind::kArtTooTall, {"16500", "22", "16384"}, kMaxArtRows),
       "При ширине 22 знакомест в рисунке было бы 16500 строк, больше предела в 16384 строк"},
      {Error::OverLimit(ErrorKind::kTurnedPictureTooLarge, {"12000", "9000"}, kMaxPicturePixels),
       "Повёрнутое изображение было бы размером 12000 x 9000 пикселей, больше предела в 100 "
       "мегапикселей"},
      {Error::AboutFile(ErrorKind::kOpenPicture, "a%2.png",
                        {ErrorReason::kTooManyPixels, {"20000", "10000"}}, kMaxPicturePixels),
       "Не удаётся открыть изображение «a%2.png»: в изображении 20000 x 10000 пикселей, больше "
       "предела в 100 мегапикселей"},
      {Error::AboutFile(ErrorKind::kOpenPicture, "b.jpg", {ErrorReason::kDamaged, {"bad marker"}}),
       "Не удаётся открыть изображение «b.jpg»: файл повреждён или неполон (bad marker)"},
      {Error::AboutFile(ErrorKind::kWriteFile, "c.txt", ErrorCause::OfErrno(ENOSPC)),
       "Не удаётся записать «c.txt»: на устройстве не осталось места"},
      {Error::AboutFile(ErrorKind::kWriteFile, "d.txt",
                        {ErrorReason::kCanvasTooLarge, {"9", "8", "7", "6"}}),
       "Не удаётся записать «d.txt»: Холст 9 на 8 клеток слишком велик для сохранения (7 байт; не "
       "более 6)"},
      {Error::AboutFile(ErrorKind::kOpenPicture, "clip.avi",
                        {ErrorReason::kVideoFile, {"AVI", "ffmpeg"}}),
       "Не удаётся открыть изображение «clip.avi»: это видеофайл (AVI), который может прочитать "
       "только сторонняя программа (ffmpeg), а изображения никогда её не запускают"},
      // A reason of no known kind keeps the engine's words inside the translated lead.
      {Error::AboutFile(ErrorKind::kOpenPicture, "e.gif", "the GIF reader gave up"),
       "Не удаётся открыть изображение «e.gif»: the GIF reader gave up"},
      {Error(ErrorKind::kSettingsNotWritten, {"/etc/tessitype.ini"}),
       "Не удаётся записать настройки в /etc/tessitype.ini"},
  };
  f.SetLanguage("Russian");
  for (const auto& c : cases) EXPECT_EQ(ErrorMessage(c.error).toStdString(), c.russian);
  f.SetLanguage("English");
  for (const auto& c : cases) EXPECT_EQ(ErrorMessage(c.error).toStdString(), c.error.what());
}

// A refusal of no kind the window words, and a language file without the texts, keep the
// engine's English message.
TEST(WindowLanguage, ARefusalWithoutItsTextShowsTheEnginesEnglish) {
  WindowHarness h;
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\n");
  TForm1& f = h.Start();
  {
    std::ofstream file(h.Dir() + "language/Old.ini", std::ios::binary);
    file << "[Interface]\r\nMFile->Caption=Fichier\r\n";
  }
  const Error picture = Thrown([&] { ReadWholeFile(h.Dir() + "missing.png"); });
  const Error samples = Error::OverLimit("The mosaic would read 9 x 9 samples", 80);
  const Error lead = Error::AboutFile("Cannot print", "f.txt", ErrorCause::OfErrno(ENOENT));
  const std::runtime_error plain("Something else");
  f.SetLanguage("Russian");
  for (const std::exception* e :
       {static_cast<const std::exception*>(&samples), static_cast<const std::exception*>(&lead),
        static_cast<const std::exception*>(&plain)})
    EXPECT_EQ(ErrorMessage(*e).toStdString(), e->what());
  EXPECT_NE(ErrorMessage(picture).toStdString(), picture.what());
  f.SetLanguage("Old");
  EXPECT_EQ(ErrorMessage(picture).toStdString(), picture.what());
}

TEST(WindowLayout, EveryTextFitsItsControlInEveryLanguageAndNothingOverlaps) {
  WindowHarness h;
  // Russian from the start: the texts are fitted before the window first shows, too.
  h.WriteSettingsText("[Options]\r\nfirstStart=0\r\nLanguage=Russian\r\n");
  TForm1& f = h.Start(true);
  auto* pages = Find<QTabWidget>(f, "PageControl2");
  auto* adjustments = Find<QTabWidget>(f, "PageControl1");

  for (const char* item : {"", "MLangFrench", "MLangArabic", "MLangEnglish"}) {
    if (*item) ChooseLanguage(f, item);
    for (const char* pageName : {"TabSheetImage", "TabSheetText", "TabSheetEditor"}) {
      pages->setCurrentWidget(Find<QWidget>(f, pageName));
      for (int tab = 0; tab < (std::string(pageName) == "TabSheetImage" ? 2 : 1); ++tab) {
        adjustments->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        int checked = 0;
        for (QWidget* w : Find<QWidget>(f, pageName)->findChildren<QWidget*>()) {
          const bool text = qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w) ||
                            qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) ||
                            w->objectName() == "ComboBoxStyle";
          if (!text || !w->isVisible()) continue;
          ++checked;
          const std::string where = std::string(*item ? item : "start") + " " +
                                    w->objectName().toStdString() + " \"" +
                                    w->property("text").toString().toStdString() + "\"";
          const auto [room, needed] = TextRoom(w);
          EXPECT_GE(room, needed) << where;
          EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << where;
          for (QWidget* other :
               w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == w || !other->isVisible()) continue;
            EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                << where << " overlaps " << other->objectName().toStdString();
          }
        }
        EXPECT_GE(checked, 4) << pageName;
      }
    }
  }
  // Back in English, the design places and sizes are there again.
  EXPECT_EQ(Find<QPushButton>(f, "ButtonEditorLoad")->geometry(), QRect(8, 40, 65, 25));
  EXPECT_EQ(Find<QPushButton>(f, "ButtonEditorSave")->geometry(), QRect(80, 40, 65, 25));
  EXPECT_EQ(Find<QWidget>(f, "PanelEditorLeft")->width(), 153);
}

}  // namespace
}  // namespace tessitype
