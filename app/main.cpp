#include "main_window.h"
#include "quillmark_app.h"

int main(int argc, char** argv) {
  QuillmarkApp app(argc, argv);
  MainWindow window;
  window.show();
  return app.exec();
}
