#pragma once
// Drives a modal dialog from a test. The dialog runs its own event loop, so the test's code
// for it runs from a timer; a failed assertion there returns early, and the dialog would then
// stay open for ever. The guard closes it in every case, so the test fails instead of hanging.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace tessitype::test {

// Once the event loop runs, calls `act` with the visible top-level Dialog (a QFileDialog, a
// QMessageBox ...), then closes that dialog if `act` left it open. With no such dialog it
// records a failure and closes whatever modal widget is showing.
template <typename Dialog>
void OnNextModal(std::function<void(Dialog*)> act) {
  QTimer::singleShot(0, [act] {
    Dialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) dialog = d;
    if (dialog == nullptr) {
      ADD_FAILURE() << "no dialog of the expected kind is showing";
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      return;
    }
    QPointer<Dialog> guard(dialog);
    act(dialog);
    // After anything `act` queued (an accept, say) has had its turn.
    QTimer::singleShot(0, [guard] {
      if (guard && guard->isVisible()) {
        if (auto* d = qobject_cast<QDialog*>(guard.data()))
          d->reject();
        else
          guard->close();
      }
    });
  });
}

}  // namespace tessitype::test
