#include "main_window.h"
#include "quillmark_app.h"

// quillmark [TABLE [SDFILE]]: with a table the window opens it (and the SD file) and starts.
int main(int argc, char** argv) {
  QuillmarkApp app(argc, argv);
  MainWindow window;
  window.restoreWindowState();
  window.show();
  window.openFromCommandLine(app.arguments().mid(1));
  return app.exec();
}
