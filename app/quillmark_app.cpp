/*
 * Brings messages and exceptions to the user: showMessage opens a modal box over the active window
 * unless a hook is set, which then gets the text alone. showError turns a caught exception into
 * such a message, and runHandler and notify catch whatever a handler or event delivery throws so
 * that it ends as a message instead of leaving through Qt's frames.
 */
#include "quillmark_app.h"

#include <QMessageBox>
#include <exception>

namespace app {

namespace {
MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}
}  // namespace

// An empty hook brings back the message box.
void setMessageHook(MessageHook hook) { Hook() = std::move(hook); }

void showMessage(const QString& text, MessageKind kind) {
  if (Hook()) {
    Hook()(text);
    return;
  }
  // Warning and Information pick their icons; any other kind shows none.
  const QMessageBox::Icon icon = kind == MessageKind::Warning       ? QMessageBox::Warning
                                 : kind == MessageKind::Information ? QMessageBox::Information
                                                                    : QMessageBox::NoIcon;
  QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void showError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    showMessage(QString::fromUtf8(e.what()));
  } catch (...) {
    // Exceptions not derived from std::exception have no text of their own.
    showMessage(QStringLiteral("Unknown error."));
  }
}

void runHandler(const std::function<void()>& handler) {
  // Qt does not let exceptions pass through its own frames safely, so handlers are fenced here,
  // at the boundary between a signal and the window's code.
  try {
    handler();
  } catch (...) {
    showError(std::current_exception());
  }
}

QuillmarkApp::QuillmarkApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("quillmark"));
  setApplicationDisplayName(QStringLiteral("Quillmark"));
}

bool QuillmarkApp::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    showError(std::current_exception());
    // The event counts as not handled once its handler threw.
    return false;
  }
}

}  // namespace app
