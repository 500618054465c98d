// The application object and the program's modal messages.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

// A modal box with one text and an OK button. Tests install a hook that collects the texts
// instead, so that no box blocks an offscreen run.

namespace app {

enum class MessageKind { Plain, Information, Warning };
void showMessage(const QString& text, MessageKind kind = MessageKind::Plain);
using MessageHook = std::function<void(const QString&)>;
void setMessageHook(MessageHook hook);

// Runs one event handler; an exception that escapes it is shown by the general error display
// and the event loop goes on with whatever the handler changed before the error.
void runHandler(const std::function<void()>& handler);

// The general error display: the message of an escaped exception in a modal box.
void showError(const std::exception_ptr& error);

class QuillmarkApp : public QApplication {
public:
  QuillmarkApp(int& argc, char** argv);
  // Last line of defence for exceptions thrown inside event dispatch outside runHandler.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace app
