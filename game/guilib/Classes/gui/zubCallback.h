// How the toolkit runs a held call-back action: with the node it reports as its target, kept alive for the
// call, since a call-back often replaces itself or removes the widget that holds it.
#pragma once

#include "engine/core/Actions.h"
#include "engine/core/Ref.h"

inline void zub_RunCallback(eng::CallFunc* callback, eng::Node* node) {
  if (!callback) return;
  eng::RefPtr<eng::CallFunc> keep(callback);
  eng::Node* previous = callback->getTarget();
  callback->setTarget(node);
  callback->execute();
  callback->setTarget(previous);
}
