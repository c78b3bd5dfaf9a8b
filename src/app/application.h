#pragma once
// The application object: a QApplication that catches any exception escaping an event
// handler, shows its message and lets the event loop go on.

#include <QApplication>
#include <exception>
#include <functional>

namespace tessitype {

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // How an escaped exception's message is shown; ShowErrorBox unless replaced.
  using ErrorDisplay = std::function<void(const QString& message)>;

  TApplication(int& argc, char** argv);

  void SetErrorDisplay(ErrorDisplay display) { display_ = std::move(display); }
  // Shows the exception's message ("Unknown error", in the language in use, for one that is no
  // std::exception).
  void ShowException(std::exception_ptr error);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  ErrorDisplay display_;
};

// From inside a catch block: shows the exception being handled as the application object
// does, or rethrows it when the application is not a TApplication. Handlers connected with
// Guarded use it, so that no exception unwinds through the toolkit's own code.
void ReportEscapedException();

// The busy cursor for as long as it lives, over every window of the program: for commands that
// may take a while (opening, saving, printing). Not across a dialog the user must answer.
// Qt::BusyCursor for work that goes on in the background while the window stays usable.
class BusyCursor {
 public:
  explicit BusyCursor(Qt::CursorShape shape = Qt::WaitCursor);
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// A handler of `form` as a slot that reports what escapes it.
template <typename Form>
auto Guarded(Form* form, void (Form::*handler)()) {
  return [form, handler]() {
    try {
      (form->*handler)();
    } catch (...) {
      ReportEscapedException();
    }
  };
}

}  // namespace tessitype
