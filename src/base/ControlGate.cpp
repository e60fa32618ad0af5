#include "base/ControlGate.h"

#include <QAction>
#include <QActionGroup>
#include <QWidget>

namespace kirimo {

ControlGate::ControlGate(QObject* owner) : QObject(owner), actions_(new QActionGroup(this)) {
  // A group of check items would otherwise keep only one of them checked.
  actions_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
}

void ControlGate::Add(QWidget* widget) {
  if (!widget) return;
  widgets_.push_back({widget, true});
  if (shut_) {
    widgets_.back().wasEnabled = !widget->testAttribute(Qt::WA_ForceDisabled);
    widget->setEnabled(false);
  }
}

void ControlGate::Add(QAction* action) {
  // The group takes over the disabling: an action the program enables
  // while the group is disabled stays disabled, and gets that state when
  // the group is enabled again.
  if (action) actions_->addAction(action);
}

void ControlGate::Shut() {
  if (shut_) return;
  shut_ = true;
  actions_->setEnabled(false);
  for (Held& held : widgets_) {
    if (!held.widget) continue;
    held.wasEnabled = !held.widget->testAttribute(Qt::WA_ForceDisabled);
    held.widget->setEnabled(false);
  }
}

void ControlGate::Open() {
  if (!shut_) return;
  shut_ = false;
  for (const Held& held : widgets_)
    if (held.widget) held.widget->setEnabled(held.wasEnabled);
  actions_->setEnabled(true);
}

}  // namespace kirimo
