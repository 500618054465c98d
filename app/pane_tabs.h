// The tabs that switch the panes sharing the structure viewer's place. At the default size they
// are small and sit in the strip under the record line, where the form has room for them; in a
// taller window they take a normal size and stand on the panes' top edge, as a tabbed view's do.
#pragma once

#include <QSize>
#include <QTabBar>

namespace app {

class PaneTabs : public QTabBar {
  Q_OBJECT
public:
  static constexpr int kCompactHeight = 17;
  static constexpr int kRoomyHeight = 28;
  // The extra height of the window from which the tabs stand on the panes.
  static constexpr int kRoomyFrom = 40;

  explicit PaneTabs(QWidget* parent = nullptr);

  static bool roomyAt(int extraHeight) { return extraHeight >= kRoomyFrom; }
  bool isRoomy() const { return m_roomy; }
  void setRoomy(bool on);
  // The size the small tabs want, whichever size they have now.
  QSize compactSizeHint();

private:
  bool m_roomy = false;
};

}  // namespace app
