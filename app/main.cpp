#include "quillmarkapp.h"
#include "unitconfmafrm.h"

int main(int argc, char** argv) {
  TQuillmarkApp app(argc, argv);
  TConfMaFrm window;
  ConfMaFrm = &window;
  window.show();
  const int rc = app.exec();
  ConfMaFrm = nullptr;
  return rc;
}
