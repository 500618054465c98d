// The structure viewer the window places over PanelMOL. Until the viewer widget is part of the
// build, an empty stand-in with the same operations keeps the window whole.
#pragma once

#ifdef QM_HAVE_MOL2DVIEW
#include "MolDraw.h"
#else
#include <QString>
#include <QWidget>

class TMol2DView : public QWidget {
public:
  explicit TMol2DView(QWidget* parent = nullptr) : QWidget(parent) {}
  void LoadSDFile(const QString&) {}
  void ShowMol(int) {}
  void SetDoubleBoundSpace(int) {}
  void SetStereoBoundWidth(int) {}
};
#endif
