// The application object and the program's modal messages.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

// A modal box with one text and an OK button. Tests install a hook that collects the texts
// instead, so that no box blocks an offscreen run.
enum class TMessageKind { Plain, Information, Warning };
void ShowMessage(const QString& text, TMessageKind kind = TMessageKind::Plain);
using TMessageHook = std::function<void(const QString&)>;
void SetMessageHook(TMessageHook hook);

// Runs one event handler; an exception that escapes it is shown by the general error display
// and the event loop goes on with whatever the handler changed before the error.
void RunHandler(const std::function<void()>& handler);

// The general error display: the message of an escaped exception in a modal box.
void ShowError(const std::exception_ptr& error);

class TQuillmarkApp : public QApplication {
public:
  TQuillmarkApp(int& argc, char** argv);
  // Last line of defence for exceptions thrown inside event dispatch outside RunHandler.
  bool notify(QObject* receiver, QEvent* event) override;
};
