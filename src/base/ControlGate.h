#pragma once
// Keeps a set of controls and menu items inert for a while: while the gate
// is shut none of them can be clicked, pressed through the accessibility bus
// (what a screen reader, or any program of the session, uses) or reached by
// a key, and each shows as disabled. When it opens, each gets back exactly
// the enabled state the program has given it, before or meanwhile: Qt
// keeps an item's own state apart from its group's, and a child widget's
// apart from its window's.

#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QActionGroup;
class QWidget;

namespace kirimo {

class ControlGate : public QObject {
  Q_OBJECT

 public:
  explicit ControlGate(QObject* owner);

  // A widget with all its child widgets (a whole window may be added).
  void Add(QWidget* widget);
  // An action in no other gate. A menu's own action takes its menu along
  // only for showing; its items are added one by one.
  void Add(QAction* action);

  void Shut();
  void Open();
  bool IsShut() const { return shut_; }

 private:
  struct Held {
    QPointer<QWidget> widget;
    // The widget's own state when the gate shut, for a widget the program
    // had disabled itself.
    bool wasEnabled = true;
  };
  QActionGroup* actions_;
  std::vector<Held> widgets_;
  bool shut_ = false;
};

}  // namespace kirimo
