// The structure viewer the window places over PanelMOL. Without the viewer widget in the build,
// an empty stand-in with the same operations keeps the window whole.
#pragma once

#ifdef QM_HAVE_MOL2DVIEW
#include "MolDraw.h"
#else
#include <QString>
#include <QWidget>
#include <functional>

namespace molview {
enum class TMsgBoxKind { Plain, Information, Warning };
class TMol2DView : public QWidget {
public:
  using TMessageSink = std::function<void(TMsgBoxKind, const QString&)>;
  explicit TMol2DView(QWidget* parent = nullptr) : QWidget(parent) {}
  void LoadSDFile(const QString&) {}
  void ShowMol(int) {}
  void SetDoubleBoundSpace(int) {}
  void SetStereoBoundWidth(int) {}
  void SetMessageSink(TMessageSink) {}
};
}  // namespace molview
#endif
