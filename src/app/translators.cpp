#include "app/translators.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>
#include <cstring>

#include "base/error.h"
#include "i18n/language_keys.h"

namespace tessitype {

namespace {

constexpr char kMessageContext[] = "Messages";

// Qt names its languages in English, as the language files are named (whatever the case).
QLocale::Language QtLanguageNamed(const QString& name) {
  for (int i = QLocale::AnyLanguage + 1; i <= QLocale::LastLanguage; ++i) {
    const auto language = static_cast<QLocale::Language>(i);
    if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0)
      return language;
  }
  return QLocale::AnyLanguage;
}

}  // namespace

QString MessageTranslator::translate(const char* context, const char* sourceText, const char*,
                                     int) const {
  if (!context || !sourceText || std::strcmp(context, kMessageContext) != 0) return {};
  const auto found = texts_.find(sourceText);
  return found == texts_.end() ? QString() : found->second;
}

LanguageTranslators::LanguageTranslators() {
  QCoreApplication::installTranslator(&messages_);
}

LanguageTranslators::~LanguageTranslators() {
  if (qt_) QCoreApplication::removeTranslator(qt_.get());
  QCoreApplication::removeTranslator(&messages_);
}

void LanguageTranslators::UseQtLanguage(const std::string& name) {
  if (name == qtLanguage_) return;
  if (qt_) {
    QCoreApplication::removeTranslator(qt_.get());
    qt_.reset();
  }
  qtLanguage_.clear();
  const QLocale::Language language = QtLanguageNamed(QString::fromStdString(name));
  if (language == QLocale::AnyLanguage || language == QLocale::English) return;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  // Qt's Arabic texts would turn the whole window right to left; the window keeps its design
  // direction in every language, as the language files keep their texts' bytes.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  QCoreApplication::installTranslator(translator.get());
  qt_ = std::move(translator);
  qtLanguage_ = name;
}

QString ProgramMessage(const char* key) {
  const QString text = QCoreApplication::translate(kMessageContext, key);
  if (text != QLatin1String(key)) return text;
  const LanguageKey* entry = FindLanguageKey(key);
  return entry ? QString::fromUtf8(entry->englishText) : text;
}

QString ErrorMessage(const std::exception& failure) {
  const auto* error = dynamic_cast<const Error*>(&failure);
  const char* key = error ? ErrorKindKey(error->kind()) : nullptr;
  if (!key) return QString::fromUtf8(failure.what());
  // Filled in one pass, so that a file name holding "%2" stays as it is.
  const auto filled = [](const char* text, const std::vector<std::string>& fields) {
    return QString::fromStdString(FillFields(ProgramMessage(text).toStdString(), fields));
  };
  if (!IsAboutFile(error->kind())) {
    std::vector<std::string> fields = error->fields();
    // An advice, the last field, in the language in use too.
    if (const char* adviceKey = ErrorReasonKey(error->reasonKind()); adviceKey && !fields.empty())
      fields.back() = ProgramMessage(adviceKey).toStdString();
    return filled(key, fields);
  }
  const char* reasonKey = ErrorReasonKey(error->reasonKind());
  const std::string reason =
      reasonKey ? filled(reasonKey, error->fields()).toStdString() : error->reason();
  return filled(key, {error->path(), reason});
}

void ShowSaved(QStatusBar* statusBar, const QString& path, int halfPoints, int pointSize) {
  if (!statusBar) return;
  QString message = ProgramMessage("Messages->Saved").arg(QDir::toNativeSeparators(path));
  if (halfPoints > 0 && halfPoints < pointSize * 2)
    message += ' ' + ProgramMessage("Messages->RtfFontSmaller")
                         .arg(QLocale().toString(halfPoints / 2.0))
                         .arg(pointSize);
  statusBar->showMessage(message);
}

QStatusBar* StatusBarOf(QWidget* window) {
  auto* main = qobject_cast<QMainWindow*>(window);
  return main ? main->statusBar() : nullptr;
}

}  // namespace tessitype
