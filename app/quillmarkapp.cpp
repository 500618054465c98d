/*
 * Routes user messages either to an installed hook or to a modal QMessageBox. Exceptions that
 * escape event handlers or event dispatch become such a message, so the event loop keeps running.
 */
#include "quillmarkapp.h"

#include <QMessageBox>
#include <exception>

namespace {
// A function-local static, so the hook exists on first use whatever the order of static
// initialisation. While it is empty, boxes are shown.
TMessageHook& Hook() {
  static TMessageHook hook;
  return hook;
}
}  // namespace

void SetMessageHook(TMessageHook hook) { Hook() = std::move(hook); }

void ShowMessage(const QString& text, TMessageKind kind) {
  if (Hook()) {
    Hook()(text);
    return;
  }
  const QMessageBox::Icon icon = kind == TMessageKind::Warning       ? QMessageBox::Warning
                                 : kind == TMessageKind::Information ? QMessageBox::Information
                                                                     : QMessageBox::NoIcon;
  QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void ShowError(const std::exception_ptr& error) {
  try {
    // Rethrowing is how the stored exception's type is reached. A std::exception shows its what()
    // text, and anything else shows a fixed text.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowMessage(QStringLiteral("Unknown error."));
  }
}

void RunHandler(const std::function<void()>& handler) {
  // Qt does not let exceptions pass through its own frames safely, so handlers are fenced here,
  // at the boundary between a signal and the window's code.
  try {
    handler();
  } catch (...) {
    ShowError(std::current_exception());
  }
}

TQuillmarkApp::TQuillmarkApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("quillmark"));
  setApplicationDisplayName(QStringLiteral("Quillmark"));
}

bool TQuillmarkApp::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowError(std::current_exception());
    return false;
  }
}
