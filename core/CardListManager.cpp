#include "core/CardListManager.h"

#include "core/DragableObject.h"
#include "core/GameManager.h"
#include "foundation/GPoolManager.h"

void CardListManager::ClearList(bool) { list.clear(); }

void CardListManager::Add(DragableObject* obj) {
  obj->DisableOutline();
  obj->DisableRig();
  GPoolManager::I()->Despawn(&obj->gameObject());
  --GameManager::I()->numPlayingEffect;
}
