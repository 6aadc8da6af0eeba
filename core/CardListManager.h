#pragma once

#include <vector>

#include "foundation/MonoSingleton.h"

class DragableObject;

// The row of collected objects shown in collection mode. Until the row itself is
// built, a collected object goes straight back to the pool and its flight counts
// as landed, so nothing is left on the field and the clear never waits forever.
class CardListManager : public MonoSingleton<CardListManager> {
 public:
  void UpdateOriginPoint() {}
  void ClearList(bool immediately);
  void Add(DragableObject* obj);

  std::vector<DragableObject*> list;
};
