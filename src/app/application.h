#pragma once
// The application object: a QApplication that catches any exception escaping an event
// handler, shows its message and lets the event loop go on.

#include <QApplication>
#include <functional>

namespace tessitype {

class TApplication : public QApplication {
 public:
  // How an escaped exception's message is shown; QMessageBox::critical unless replaced.
  using ErrorDisplay = std::function<void(const QString& message)>;

  TApplication(int& argc, char** argv);

  void SetErrorDisplay(ErrorDisplay display) { display_ = std::move(display); }
  // Shows the message of the exception being handled (call from inside a catch block).
  void ShowCurrentException();

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  ErrorDisplay display_;
};

}  // namespace tessitype
