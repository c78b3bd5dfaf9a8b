#include "app/application.h"

#include <malloc.h>

#include <exception>

#include "app/dialogs.h"
#include "app/translators.h"

namespace tessitype {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Every slider step makes a new art picture of tens of megabytes. Served from the heap, the
  // memory of the last one is reused; mapped afresh, the kernel would clear every page first.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  display_ = [](const QString& message) { ShowErrorBox(activeWindow(), message); };
}

void TApplication::ShowException(std::exception_ptr error) {
  QString message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = ErrorMessage(e);
  } catch (...) {
    message = ProgramMessage("Messages->UnknownError");
  }
  display_(message);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    // The event counts as handled: the interrupted handler has done what it could.
    return true;
  }
}

void ReportEscapedException() {
  if (auto* app = qobject_cast<TApplication*>(QCoreApplication::instance())) {
    app->ShowException(std::current_exception());
  } else {
    throw;
  }
}

BusyCursor::BusyCursor(Qt::CursorShape shape) {
  QGuiApplication::setOverrideCursor(shape);
}

BusyCursor::~BusyCursor() {
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace tessitype
