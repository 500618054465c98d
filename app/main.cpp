#include "large_pages.h"
#include "main_window.h"
#include "quillmark_app.h"

// quillmark [TABLE [SDFILE]]: with a table the window opens it (and the SD file) and starts.
int main(int argc, char** argv) {
  results::keepFreedBuffers();
  app::QuillmarkApp application(argc, argv);
  app::MainWindow window;
  window.restoreWindowState();
  window.show();
  window.openFromCommandLine(application.arguments().mid(1));
  return application.exec();
}
