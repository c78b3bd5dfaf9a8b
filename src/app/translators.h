#pragma once
// The translators the window installs on the application for as long as it lives: Qt's own
// texts (the buttons and labels of its open, save, colour, font and print preview dialogs and
// message boxes) in the language in use, and the program's messages from the language file.

#include <QString>
#include <QTranslator>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>

class QStatusBar;

namespace tessitype {

// The program's messages (keys "Messages->..." of ProgramTextKeys) as a translator of the
// context "Messages", so that they reach code that has no window at hand.
class MessageTranslator : public QTranslator {
  Q_OBJECT
 public:
  using QTranslator::QTranslator;
  void SetText(const char* key, const QString& text) { texts_[key] = text; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return texts_.empty(); }

 private:
  std::unordered_map<std::string, QString> texts_;
};

class LanguageTranslators {
 public:
  LanguageTranslators();
  ~LanguageTranslators();
  LanguageTranslators(const LanguageTranslators&) = delete;
  LanguageTranslators& operator=(const LanguageTranslators&) = delete;

  // Qt's texts for the language `name`, a language as Qt names it in English ("Russian",
  // "French", "Arabic", in any letter case), from Qt's translation files; the previous language's
  // are removed. English, and a name Qt knows no translation for, leave Qt's English texts.
  void UseQtLanguage(const std::string& name);
  // The language whose Qt texts are installed; empty for Qt's English.
  const std::string& QtLanguage() const { return qtLanguage_; }

  MessageTranslator& Messages() { return messages_; }

 private:
  MessageTranslator messages_;
  std::unique_ptr<QTranslator> qt_;
  std::string qtLanguage_;
};

// A message in the language in use: what the last language file applied gave it, or its
// English text (also while no window lives). `key` is one of ProgramTextKeys().
QString ProgramMessage(const char* key);

// What a message box says of a failure, in the language in use: an engine Error of a kind that
// has a program text is worded by it (and its reason by the reason's, where it has one); any
// other failure, or a kind without a text, shows its English message (what()).
QString ErrorMessage(const std::exception& error);

// Confirms a save in the status bar with the file's full name; an RTF set at `halfPoints`
// smaller than its font's `pointSize` (so that its lines fit the widest page) says so too.
void ShowSaved(QStatusBar* statusBar, const QString& path, int halfPoints = 0, int pointSize = 0);
// The status bar of the window `window` is, or null.
QStatusBar* StatusBarOf(QWidget* window);

}  // namespace tessitype
